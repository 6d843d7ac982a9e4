/*
 * Builds a throwaway mail store on disk for one test and gives the test ways to look at it. The
 * constructor makes a fresh root folder, points VELMORA_MAILSTORE at it and writes the two text
 * files; the destructor undoes both. That variable belongs to the whole process, so of two stores
 * alive at once the later one is in force, and the end of either clears it.
 */
#include "storefixture.h"

#include <cstdio>

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closed first, so a short write still releases the file; closing flushes, so its failure
    // counts too.
    return std::fclose(f) == 0 && written;
}

std::string ReadFileBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Contents go first, since RemoveDirectoryA takes only an empty folder. Failures are ignored.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // An open search holds the folder and would keep it from being removed below.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string NewTemporaryFolder(const char* prefix) {
    static int made = 0;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    for (;;) {
        const std::string folder =
            std::string(temp) + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
        // Fails on a name already taken; the next number is then tried, such as
        // mailstore-test-1234-2 after mailstore-test-1234-1.
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    }
}

TestStore::TestStore(const char* profiles, const char* addressBook) : root(NewTemporaryFolder("mailstore-test")) {
    SetEnvironmentVariableA("VELMORA_MAILSTORE", root.c_str());
    // Only null selects the default; an empty string writes an empty file.
    WriteFileBytes(Path("profiles.txt"), profiles ? profiles
                                                  : "alice\tsecret\talice@velmora.test\n"
                                                    "bob\t\tbob@velmora.test\n"
                                                    "carol\tc\tcarol@velmora.test\n");
    WriteFileBytes(Path("addressbook.txt"), addressBook ? addressBook
                                                        : "Alice Archer\talice@velmora.test\n"
                                                          "Bob Baker\tbob@velmora.test\n"
                                                          "Carol Cole\tcarol@velmora.test\n"
                                                          "Pat Doe\tpat.one@velmora.test\n"
                                                          "Pat Doe\tpat.two@velmora.test\n");
}

TestStore::~TestStore() {
    RemoveTree(root);
    SetEnvironmentVariableA("VELMORA_MAILSTORE", nullptr);
}

std::string TestStore::Read(const std::string& relative) const { return ReadFileBytes(Path(relative)); }

int CountMatching(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    // The search has already found the first match, so it is counted before asking for the next.
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

int ReadFoldersOf(DWORD process) {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    // Test roots, named mailstore-test-..., don't match, as the process number must follow
    // "mailstore-" directly.
    return CountMatching(std::string(temp) + "mailstore-" + std::to_string(process) + "-*");
}

// Count("bob", true) counts root\bob\sent\*.msg; a missing folder gives 0.
int TestStore::Count(const std::string& profile, bool sent) const {
    return CountMatching(Path(profile + (sent ? "\\sent\\*.msg" : "\\inbox\\*.msg")));
}

std::string ListEntries(HWND dialog, int id) {
    std::string entries;
    const HWND list = GetDlgItem(dialog, id);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        // The length leaves out the terminating null, so 511 characters still fit; a longer entry
        // becomes an empty line, keeping one line per entry.
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries += std::string(text) + "\n";
    }
    return entries;
}
