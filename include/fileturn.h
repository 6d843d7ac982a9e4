// The turn to change a file or a folder, shared by the threads of every program: one
// changer at a time, whichever path each reached it by (a mapped drive and the full path,
// a short name). A changer reads what is there and writes it back changed in its turn, so
// that no change of another program made meanwhile is written over.
//
// The turn is a mutex named after the place's identity: a folder's file index (its times
// will not do: a folder's change time moves with every file made in it); a file's is its
// folder's identity and its own name, so that a file not made yet has the same turn as
// the one another program is making. Two folders of two disks that share an index share a
// turn, which costs a wait, never a fault. Where the folder cannot be opened, the full
// path, letter case aside. A changer that died leaves the mutex abandoned, which the next
// one takes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fileturn {

// A folder's identity: its file index, else its full path in capitals.
inline std::string FolderIdentity(const std::string& folder) {
    const HANDLE f = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = GetFileInformationByHandle(f, &info) && (info.nFileIndexHigh || info.nFileIndexLow);
        CloseHandle(f);
        if (known) {
            char name[32];
            std::snprintf(name, sizeof name, "%08lx%08lx", info.nFileIndexHigh, info.nFileIndexLow);
            return name;
        }
    }
    char full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    std::string path = n > 0 && n < sizeof full ? std::string(full, n) : folder;
    CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

// A file's identity: its folder's, and its long name in capitals.
inline std::string FileIdentity(const std::string& file) {
    char full[MAX_PATH * 2];
    char* name = nullptr;
    const DWORD n = GetFullPathNameA(file.c_str(), sizeof full, full, &name);
    if (n == 0 || n >= sizeof full || !name) return FolderIdentity(file);
    std::string leaf = name;
    // The long form of a short name ("REPORT~1.GSP"), where the file is there.
    char longer[MAX_PATH * 2];
    const DWORD m = GetLongPathNameA(full, longer, sizeof longer);
    if (m > 0 && m < sizeof longer) {
        const std::string whole(longer, m);
        const size_t slash = whole.find_last_of("\\/");
        leaf = slash == std::string::npos ? whole : whole.substr(slash + 1);
    }
    CharUpperBuffA(leaf.data(), static_cast<DWORD>(leaf.size()));
    return FolderIdentity(std::string(full, name)) + "\\" + leaf;
}

// The name of the turn's mutex. kind: what the place holds ("ChartSettings");
// identity: FolderIdentity or FileIdentity of the place.
inline std::string TurnName(const char* kind, const std::string& identity) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : identity) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[96];
    std::snprintf(name, sizeof name, "Velmora:%s:%016llx", kind, static_cast<unsigned long long>(hash));
    return name;
}

// The event a changer that finds the turn held sets before it waits, where the holder (or
// whoever steps two programs against each other) has made one: the holder learns that its
// turn keeps another waiting, rather than guessing it from time.
inline std::string WaitingName(const std::string& turnName) { return turnName + ":waiting"; }

// The turn over a place, taken for the object's life: `held()` false when it could not be
// had within the bound (a holder that never ends is a fault of its own, answered as a
// failure rather than a wait for ever).
class Turn {
public:
    Turn(const char* kind, const std::string& identity, DWORD boundMs) {
        const std::string name = TurnName(kind, identity);
        mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
        if (!mutex_) return;
        DWORD waited = WaitForSingleObject(mutex_, 0);
        if (waited == WAIT_TIMEOUT) {
            if (const HANDLE waiting = OpenEventA(EVENT_MODIFY_STATE, FALSE, WaitingName(name).c_str())) {
                SetEvent(waiting);
                CloseHandle(waiting);
            }
            waited = WaitForSingleObject(mutex_, boundMs);
        }
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~Turn() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

}  // namespace fileturn
