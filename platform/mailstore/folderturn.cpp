#include "folderturn.h"

#include <cstdint>
#include <cstdio>

#include "storeio.h"

namespace mailstore {

namespace {

// The folder as one name whatever path reaches it (a mapped drive, the full path, a
// short name): its file index (its times will not do: a folder's change time moves with
// every file made in it). Two folders of two disks that share an index share a turn,
// which costs a wait, never a fault. The full path, letter case aside, when the folder
// cannot be opened.
std::string FolderIdentity(const std::string& folder) {
    const Handle f(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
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

}  // namespace

FolderTurn::FolderTurn(const std::string& folder) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : FolderIdentity(folder)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[64];
    std::snprintf(name, sizeof name, "Velmora:MailStore:%016llx", static_cast<unsigned long long>(hash));
    mutex_ = CreateMutexA(nullptr, FALSE, name);
    if (!mutex_) return;
    const DWORD waited = WaitForSingleObject(mutex_, kLongestTurnMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

FolderTurn::~FolderTurn() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
}

}  // namespace mailstore
