#include "storefiles.h"

#include <mapi.h>

#include <algorithm>
#include <charconv>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace mailstore {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The handle of an open file, closed when it goes.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(Handle&& other) noexcept : h(other.h) { other.h = INVALID_HANDLE_VALUE; }
    Handle& operator=(Handle&&) = delete;
    Handle(const Handle&) = delete;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    bool open() const { return h != INVALID_HANDLE_VALUE; }
};

// Read with every sharing allowed: a reader never stands in the way of a writer that
// replaces the file or of a delete.
bool ReadWhole(const std::string& path, std::string& bytes) {
    const Handle f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.open()) return false;
    bytes.clear();
    char buffer[4096];
    DWORD n = 0;
    for (;;) {
        if (!ReadFile(f.h, buffer, sizeof buffer, &n, nullptr)) return false;
        if (n == 0) return true;
        bytes.append(buffer, n);
    }
}

// Written beside the target under a name of this writer's own (programs and threads
// write into one folder at once), so that a reader never meets half a file; "" when the
// bytes could not all be written.
std::string WriteBeside(const std::string& path, const std::string& bytes) {
    static std::atomic<unsigned long> written{0};
    const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(GetCurrentThreadId()) + "-" + std::to_string(++written) + ".new";
    bool whole = false;
    {
        File f(std::fopen(temporary.c_str(), "wb"));
        if (!f) return "";
        whole = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() && std::fflush(f.get()) == 0;
    }
    if (whole) return temporary;
    DeleteFileA(temporary.c_str());
    return "";
}

// A new file never takes the place of one that is there.
bool WriteWhole(const std::string& path, const std::string& bytes, bool replace) {
    const std::string temporary = WriteBeside(path, bytes);
    if (temporary.empty()) return false;
    if (MoveFileExA(temporary.c_str(), path.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) return true;
    DeleteFileA(temporary.c_str());
    return false;
}

// The folder as one name whatever path reaches it (a mapped drive, the full path, a
// short name): its file index (its times will not do: a folder's change time moves with
// every file made in it). Two folders of two disks that share an index share a turn,
// which costs a wait, never a fault. The full path, letter case aside, when the folder
// cannot be opened.
std::string FolderIdentity(const std::string& folder) {
    const Handle f(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (f.open() && GetFileInformationByHandle(f.h, &info) && (info.nFileIndexHigh || info.nFileIndexLow)) {
        char name[32];
        std::snprintf(name, sizeof name, "%08lx%08lx", info.nFileIndexHigh, info.nFileIndexLow);
        return name;
    }
    char full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    std::string path = n > 0 && n < sizeof full ? std::string(full, n) : folder;
    CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

// One changer of a folder at a time, among the threads of every program, whichever path
// each reached the folder by: a mutex named after the folder's identity. A changer that
// died leaves it abandoned, which the next one takes.
class FolderTurn {
public:
    explicit FolderTurn(const std::string& folder) {
        uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (const char c : FolderIdentity(folder)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char name[64];
        std::snprintf(name, sizeof name, "Velmora:MailStore:%016llx", static_cast<unsigned long long>(hash));
        mutex_ = CreateMutexA(nullptr, FALSE, name);
        if (!mutex_) return;
        const DWORD waited = WaitForSingleObject(mutex_, kLongestTurnMs);
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~FolderTurn() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;
    bool held() const { return held_; }

private:
    // A turn is a few reads and writes of small files; one that never ends is a fault
    // of its own, answered as a failure rather than a wait for ever.
    static constexpr DWORD kLongestTurnMs = 60000;
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

// Numbers in the store's files are plain decimal digits, written and read the same
// whatever the host's C locale.
std::string Decimal(unsigned long long value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// The value of a field of digits only; 0 for anything else, as an absent field reads.
unsigned long Count(const std::string& text) {
    unsigned long value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size() ? value : 0;
}

// An id: eight digits, with leading zeros.
std::string Decimal8(unsigned long value) {
    std::string digits = Decimal(value);
    return digits.size() < 8 ? std::string(8 - digits.size(), '0') + digits : digits;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// One-line fields keep tabs, line ends and backslashes as escapes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Ids are eight digits: nothing else reaches a path.
bool ValidId(const std::string& id) {
    return id.size() == 8 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string MessagePath(const std::string& folder, const std::string& id) { return folder + "\\" + id + ".msg"; }

std::string RecipientLine(const char* key, const StoredRecipient& r) {
    return std::string(key) + ": " + Decimal(r.recipClass) + "\t" + Escape(r.name) + "\t" + Escape(r.address) +
           "\n";
}

bool ParseRecipient(const std::string& value, StoredRecipient& r) {
    const auto fields = Fields(value);
    if (fields.size() != 3) return false;
    r.recipClass = Count(fields[0]);
    r.name = Unescape(fields[1]);
    r.address = Unescape(fields[2]);
    return true;
}

std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return L"";
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// A path past MAX_PATH as the wide file calls take it: the full path behind "\\?\".
std::wstring LongPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return L"";
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) return L"";
    full.resize(written);
    for (wchar_t& c : full)
        if (c == L'/') c = L'\\';
    return full.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

}  // namespace

HMODULE StoreModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&StoreModule), &module);
    return module;
}

std::string Root() {
    char buffer[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableA("VELMORA_MAILSTORE", buffer, sizeof buffer);
    std::string root;
    if (n > 0 && n < sizeof buffer) {
        root = buffer;
    } else {
        const DWORD m = GetModuleFileNameA(StoreModule(), buffer, sizeof buffer);
        root.assign(buffer, m < sizeof buffer ? m : 0);
        const size_t slash = root.find_last_of("\\/");
        root = (slash == std::string::npos ? std::string(".") : root.substr(0, slash)) + "\\mailstore";
    }
    while (root.size() > 3 && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    return root;
}

std::vector<Profile> Profiles() {
    std::vector<Profile> profiles;
    std::string text;
    if (!ReadWhole(Root() + "\\profiles.txt", text)) return profiles;
    for (const auto& line : Lines(text)) {
        const auto f = Fields(line);
        if (f.size() >= 3 && !f[0].empty()) profiles.push_back({f[0], f[1], f[2]});
    }
    return profiles;
}

std::vector<Person> AddressBook() {
    std::vector<Person> people;
    std::string text;
    if (!ReadWhole(Root() + "\\addressbook.txt", text)) return people;
    for (const auto& line : Lines(text)) {
        const auto f = Fields(line);
        if (f.size() >= 2 && !f[0].empty()) people.push_back({f[0], f[1]});
    }
    return people;
}

std::string MailboxFolder(const std::string& profile, bool sent) {
    // A profile name becomes one folder name: nothing that climbs or separates paths.
    if (profile.empty() || profile == "." || profile == ".." ||
        profile.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return "";
    const std::string root = Root();
    const std::string box = root + "\\" + profile;
    const std::string folder = box + (sent ? "\\sent" : "\\inbox");
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA(box.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
    return folder;
}

std::vector<std::string> MessageIds(const std::string& folder) {
    std::vector<std::string> ids;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.msg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return ids;
    do {
        std::string name = found.cFileName;
        if (name.size() == 12 && name.compare(8, 4, ".msg") == 0 && ValidId(name.substr(0, 8)))
            ids.push_back(name.substr(0, 8));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(ids.begin(), ids.end());
    return ids;
}

namespace {

// What tells that a folder's listing may have changed: the folder's last change (a file
// made, renamed or removed by anyone) and its last id given (every new message of this
// store takes one, however quickly they follow each other).
struct ListingStamp {
    unsigned long long changed = 0;
    std::string lastId;
    bool operator==(const ListingStamp&) const = default;
};

ListingStamp StampOf(const std::string& folder) {
    ListingStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data))
        stamp.changed = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
    ReadWhole(folder + "\\last-id.txt", stamp.lastId);
    return stamp;
}

// A folder's time of change is kept coarsely (a clock tick, two seconds on some disks):
// two changes close together may show one time. A listing is kept only when the folder's
// last change was longer ago than that, so that any later change shows a new time.
bool Settled(const ListingStamp& stamp) {
    constexpr unsigned long long kCoarsest = 3ull * 10000000ull;  // 3 s in 100 ns
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long at = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return stamp.changed != 0 && at > stamp.changed + kCoarsest;
}

}  // namespace

std::shared_ptr<const std::vector<std::string>> ListedIds(const std::string& folder) {
    struct Listing {
        ListingStamp stamp;
        std::shared_ptr<const std::vector<std::string>> ids;
    };
    static std::mutex lock;
    static std::map<std::string, Listing> listings;
    std::string key = folder;
    CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
    const ListingStamp stamp = StampOf(folder);
    {
        std::lock_guard guard(lock);
        const auto it = listings.find(key);
        if (it != listings.end() && it->second.stamp == stamp) return it->second.ids;
    }
    auto ids = std::make_shared<const std::vector<std::string>>(MessageIds(folder));
    std::lock_guard guard(lock);
    if (Settled(stamp))
        listings[key] = Listing{stamp, ids};
    else
        listings.erase(key);
    return ids;
}

bool MessageThere(const std::string& folder, const std::string& id) {
    return ValidId(id) && GetFileAttributesA(MessagePath(folder, id).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadMessage(const std::string& folder, const std::string& id, StoredMessage& m) {
    if (!ValidId(id)) return false;
    std::string text;
    if (!ReadWhole(MessagePath(folder, id), text)) return false;
    m = StoredMessage{};
    m.id = id;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A header line saved with CR LF (as a Windows editor saves it) reads as with LF:
        // a field's own line ends are escaped, so a CR before the LF is never a field's.
        const size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        const std::string line = text.substr(start, cut - start);
        start = end + 1;
        const size_t colon = line.find(": ");
        const std::string key = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
        if (key == "Originator") {
            if (!ParseRecipient(value, m.originator)) return false;
        } else if (key == "Recipient") {
            StoredRecipient r;
            if (!ParseRecipient(value, r)) return false;
            m.recipients.push_back(r);
        } else if (key == "Subject") {
            m.subject = Unescape(value);
        } else if (key == "Type") {
            m.type = Unescape(value);
        } else if (key == "Date") {
            m.date = Unescape(value);
        } else if (key == "Flags") {
            m.flags = Count(value);
        } else if (key == "Conversation") {
            m.conversation = Unescape(value);
        } else if (key == "Attachment") {
            const auto f = Fields(value);
            if (f.size() != 4) return false;
            m.attachments.push_back({Count(f[0]), Count(f[1]), Unescape(f[2]), Unescape(f[3])});
        } else if (key == "Note") {
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
            const size_t length = Count(value);
            if (start > text.size() || text.size() - start < length) return false;
            m.note = text.substr(start, length);
            return true;
        }
    }
    // The writer puts the note last: a file that ends before it was cut short.
    return false;
}

namespace {

std::string MessageText(const StoredMessage& m) {
    std::string text = RecipientLine("Originator", m.originator);
    for (const auto& r : m.recipients) text += RecipientLine("Recipient", r);
    text += "Subject: " + Escape(m.subject) + "\n";
    text += "Type: " + Escape(m.type) + "\n";
    text += "Date: " + Escape(m.date) + "\n";
    text += "Flags: " + Decimal(m.flags) + "\n";
    text += "Conversation: " + Escape(m.conversation) + "\n";
    for (const auto& a : m.attachments)
        text += "Attachment: " + Decimal(a.position) + "\t" + Decimal(a.flags) + "\t" + Escape(a.fileName) + "\t" +
                Escape(a.storedName) + "\n";
    text += "Note: " + Decimal(m.note.size()) + "\n" + m.note;
    return text;
}

}  // namespace

bool WriteMessage(const std::string& folder, const StoredMessage& m, bool replace) {
    if (!ValidId(m.id)) return false;
    return WriteWhole(MessagePath(folder, m.id), MessageText(m), replace);
}

std::string StageMessage(const std::string& folder, const StoredMessage& m) {
    if (!ValidId(m.id)) return "";
    return WriteBeside(MessagePath(folder, m.id), MessageText(m));
}

bool PlaceStaged(const std::string& staged, const std::string& folder, const std::string& id) {
    return ValidId(id) && MoveFileExA(staged.c_str(), MessagePath(folder, id).c_str(), 0);
}

bool PlainStoredName(const std::string& storedName) {
    return !storedName.empty() && storedName != "." && storedName != ".." &&
           storedName.find_first_of("\\/:") == std::string::npos;
}

bool CopyStoredFile(const std::string& stored, const std::string& to) {
    if (CopyFileA(stored.c_str(), to.c_str(), TRUE)) return true;
    if (stored.size() < MAX_PATH || GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const std::wstring from = LongPath(stored);
    return !from.empty() && CopyFileW(from.c_str(), Wide(to).c_str(), TRUE);
}

namespace {

// A file opened for deleting: it fails while another program holds the file open
// without letting it be deleted (a viewer, an indexer, a backup); once open, nobody can
// open it so any more. A path past MAX_PATH is reached by its long form.
Handle OpenForDelete(const std::string& path) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileA(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && path.size() >= MAX_PATH && GetLastError() != ERROR_SHARING_VIOLATION) {
        const std::wstring wide = LongPath(path);
        if (!wide.empty())
            h = CreateFileW(wide.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return Handle(h);
}

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool MarkForDelete(const Handle& file, bool remove) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file.h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

StoreChange MarkRead(const std::string& folder, const std::string& id) {
    const FolderTurn turn(folder);
    if (!turn.held()) return StoreChange::Failed;
    // Read again in the turn: what another program changed or deleted since the
    // caller's read counts, and a deleted message is never written back.
    StoredMessage m;
    if (!ReadMessage(folder, id, m)) return StoreChange::NoMessage;
    if (!(m.flags & MAPI_UNREAD)) return StoreChange::Done;
    m.flags &= ~static_cast<ULONG>(MAPI_UNREAD);
    return WriteMessage(folder, m, true) ? StoreChange::Done : StoreChange::Failed;
}

StoreChange DeleteMessage(const std::string& folder, const std::string& id) {
    if (!ValidId(id)) return StoreChange::NoMessage;
    const FolderTurn turn(folder);
    if (!turn.held()) return StoreChange::Failed;
    // The message and every file of it are opened for deleting first; only when all
    // could be is any removed, so a delete that cannot be done leaves the message whole.
    std::vector<Handle> files;
    files.push_back(OpenForDelete(MessagePath(folder, id)));
    if (!files.back().open()) return Missing(GetLastError()) ? StoreChange::NoMessage : StoreChange::InUse;
    // A message cut short goes too, with the attachment files it names before the cut.
    StoredMessage m;
    ReadMessage(folder, id, m);
    for (const auto& a : m.attachments) {
        if (!PlainStoredName(a.storedName)) continue;
        files.push_back(OpenForDelete(folder + "\\" + a.storedName));
        if (files.back().open()) continue;
        if (!Missing(GetLastError())) return StoreChange::InUse;
        files.pop_back();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (MarkForDelete(files[i], true)) continue;
        for (size_t k = 0; k < i; ++k) MarkForDelete(files[k], false);
        return StoreChange::InUse;
    }
    return StoreChange::Done;  // the files go as their handles close
}

std::string NewId(const std::string& folder) {
    const FolderTurn turn(folder);
    if (!turn.held()) return "";
    const std::string counterPath = folder + "\\last-id.txt";
    std::string text;
    // The counter names the last id given; messages past it (a counter put back, or
    // one lost) are stepped over. Only without a counter is the folder listed, so that a
    // send into a full inbox costs no listing.
    unsigned long last = 0;
    if (ReadWhole(counterPath, text)) {
        last = Count(text.substr(0, text.find_first_not_of("0123456789")));
        while (last < 99999999 && MessageThere(folder, Decimal8(last + 1))) ++last;
    } else {
        for (const auto& id : MessageIds(folder)) last = std::max(last, Count(id));
    }
    if (last >= 99999999) return "";
    const std::string id = Decimal8(last + 1);
    if (!WriteWhole(counterPath, id + "\n", true)) return "";
    return id;
}

bool SameText(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

std::string Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[32];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

}  // namespace mailstore
