#include "unfinished.h"

#include <atomic>
#include <vector>

#include "folderturn.h"
#include "storefiles.h"

namespace mailstore {

namespace {

std::string RecordsFolder() { return Root() + "\\unfinished"; }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A name of the store that is one plain name: nothing that climbs or separates paths.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

// A folder of the store as a record names it: one or two plain names.
bool PlainFolder(const std::string& relative) {
    const auto parts = Split(relative, '\\');
    if (parts.empty() || parts.size() > 2) return false;
    for (const auto& part : parts)
        if (!PlainName(part)) return false;
    return true;
}

struct Item {
    std::string kind, folder, name, more;
};

// The record's state and items; false for a record that is not whole (its program died
// while writing it, before it changed anything) or not one of ours.
bool ParseRecord(const std::string& text, std::string& state, std::vector<Item>& items) {
    auto lines = Split(text, '\n');
    if (lines.size() < 3 || lines.back() != "" || lines[lines.size() - 2] != "end") return false;
    state = lines[0];
    for (size_t i = 1; i + 2 < lines.size(); ++i) {
        const auto f = Split(lines[i], '\t');
        if (f.size() < 3 || !PlainFolder(f[1]) || !PlainName(f[2])) return false;
        items.push_back({f[0], f[1], f[2], f.size() > 3 ? f[3] : ""});
    }
    return state == "staging" || state == "placing" || state == "removing";
}

// Removes each file of a delete (all of one folder), in the folder's turn: all or,
// while another program holds one, none for now.
bool RemoveFiles(const std::vector<Item>& items) {
    if (items.empty()) return true;
    const std::string folder = StoreFolder(items.front().folder);
    const FolderTurn turn(folder);
    if (!turn.held()) return false;
    std::vector<Handle> files;
    for (const auto& item : items) {
        if (item.kind != "file" || item.folder != items.front().folder) return false;
        files.push_back(OpenForDelete(folder + "\\" + item.name));
        if (files.back().open()) continue;
        if (!Missing(GetLastError())) return false;
        files.pop_back();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (MarkForDelete(files[i], true)) continue;
        for (size_t k = 0; k < i; ++k) MarkForDelete(files[k], false);
        return false;
    }
    files.clear();
    CountChange(folder);
    return true;
}

// Finishes one record's change; false when it must wait for a later program.
bool Finish(const std::string& state, const std::vector<Item>& items) {
    if (state == "removing") return RemoveFiles(items);
    bool finished = true;
    for (const auto& item : items) {
        if (item.kind != "copy") continue;
        const std::string folder = StoreFolder(item.folder);
        const std::string staged = folder + "\\" + item.more;
        if (GetFileAttributesA(staged.c_str()) == INVALID_FILE_ATTRIBUTES) continue;  // placed, or never made
        if (state == "placing") {
            finished = PlaceStaged(staged, folder, item.name) && finished;
        } else if (!DeleteFileA(staged.c_str()) && !Missing(GetLastError())) {
            finished = false;
        }
    }
    // A send undone takes its attachment files with it; one completed keeps them.
    if (state == "staging") {
        for (const auto& item : items) {
            if (item.kind != "file") continue;
            const std::string path = StoreFolder(item.folder) + "\\" + item.name;
            if (!DeleteFileA(path.c_str()) && !Missing(GetLastError())) finished = false;
        }
    }
    return finished;
}

}  // namespace

std::string RelativeFolder(const std::string& folder) {
    const std::string root = Root() + "\\";
    return folder.size() > root.size() && SameText(folder.substr(0, root.size()), root) ? folder.substr(root.size())
                                                                                       : folder;
}

std::string StoreFolder(const std::string& relative) { return Root() + "\\" + relative; }

std::string ChangeRecord::Item(const char* kind, const std::string& folder, const std::string& name,
                               const std::string& more) {
    return std::string(kind) + "\t" + folder + "\t" + name + (more.empty() ? "" : "\t" + more) + "\n";
}

bool ChangeRecord::Begin(const std::string& state, const std::string& items) {
    static std::atomic<unsigned long> made{0};
    const std::string folder = RecordsFolder();
    CreateDirectoryA(folder.c_str(), nullptr);
    // Held open with reading shared only: while its program lives, no other can open
    // it for removing, which is how the others tell that its change is under way.
    for (int attempt = 0; attempt < 100 && !file_.open(); ++attempt) {
        const std::string path = folder + "\\" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetCurrentThreadId()) + "-" + std::to_string(GetTickCount()) + "-" +
                                 std::to_string(++made) + ".txt";
        file_ = Handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file_.open() && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!file_.open()) return false;
    if (WriteAt(file_.h, 0, state + "\n" + items + "end\n")) return true;
    const DWORD error = GetLastError();
    End();
    SetLastError(error);
    return false;
}

bool ChangeRecord::Commit() { return file_.open() && WriteAt(file_.h, 0, "placing"); }

void ChangeRecord::End() {
    if (!file_.open()) return;
    MarkForDelete(file_, true);
    file_.Close();
}

void FinishUnfinishedChanges() {
    const std::string folder = RecordsFolder();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    for (const auto& name : names) {
        // Held the way its program held it: while that program (or another finishing
        // it) lives, the open fails and the record is left alone.
        const Handle record(CreateFileA((folder + "\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!record.open()) continue;
        std::string text, state;
        std::vector<Item> items;
        if (!ReadOpen(record.h, text)) continue;
        // A record not whole changed nothing yet; one that is not ours is left as it is.
        const bool whole = ParseRecord(text, state, items);
        if (!whole && text.find("end\n") != std::string::npos) continue;
        if (!whole || Finish(state, items)) MarkForDelete(record, true);
    }
}

}  // namespace mailstore
