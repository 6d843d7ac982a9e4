// Ordered writers of one file: the turn's file beside the target and the replacing step.
#include "grebeside.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kStepMs = 20;

// Errors that pass when another program lets the file go.
bool Passing(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// A name's hash, upper and lower case alike (the system's file names are).
uint32_t NameHash(const char* name) {
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

}  // namespace

bool GreBesideNames(const char* target, char* temporary, char* turn, size_t size) {
    if (!target || !*target || !temporary || !turn || !size) return false;
    size_t folder = 0;
    for (size_t i = 0; target[i]; ++i)
        if (target[i] == '\\' || target[i] == '/' || target[i] == ':') folder = i + 1;
    char name[24];
    std::snprintf(name, sizeof name, "hvl%08X", static_cast<unsigned>(NameHash(target + folder)));
    if (folder + std::strlen(name) + 5 > size) return false;
    std::memcpy(temporary, target, folder);
    std::snprintf(temporary + folder, size - folder, "%s.tmp", name);
    std::memcpy(turn, target, folder);
    std::snprintf(turn + folder, size - folder, "%s.lck", name);
    return true;
}

GreWriteTurn::~GreWriteTurn() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

DWORD GreWriteTurn::acquire(const char* turnPath, DWORD waitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Shared with no one, and gone with its last handle: a program killed while it
        // holds the turn leaves nothing behind.
        file_ = CreateFileA(turnPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file_ != INVALID_HANDLE_VALUE) return NO_ERROR;
        const DWORD error = GetLastError();
        // Access is denied as well while the last holder's file is being removed; a
        // folder that takes no file denies it with no turn's file there.
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && GetFileAttributesA(turnPath) != INVALID_FILE_ATTRIBUTES);
        if (!held) return error;
        if (GetTickCount() - start >= waitMs) return ERROR_BUSY;
        Sleep(kStepMs);
    }
}

DWORD GreReplaceTarget(const char* temporary, const char* target, DWORD flags, DWORD waitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExA(temporary, target, flags)) return NO_ERROR;
        const DWORD error = GetLastError();
        // A folder or a read-only file in the target's place does not pass with time.
        const DWORD attributes = GetFileAttributesA(target);
        const bool lasting = attributes == INVALID_FILE_ATTRIBUTES ||
                             (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
        if (lasting || !Passing(error) || GetTickCount() - start >= waitMs) {
            SetLastError(error);
            return error;
        }
        Sleep(kStepMs);
    }
}

namespace {

// The second name of a complete temporary file: the first with "~" after it.
bool PlacingName(const char* temporary, char* placing, size_t size) {
    const size_t n = std::strlen(temporary);
    if (n + 2 > size) return false;
    std::memcpy(placing, temporary, n);
    placing[n] = '~';
    placing[n + 1] = '\0';
    return true;
}

// A copy of the file under the second name, where the file system has no links.
bool CopyAside(const char* from, const char* to) {
    HANDLE in = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    HANDLE out = CreateFileA(to, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool copied = out != INVALID_HANDLE_VALUE;
    char buffer[64 * 1024];
    for (DWORD got = 0; copied && ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got;) {
        DWORD put = 0;
        copied = WriteFile(out, buffer, got, &put, nullptr) && put == got;
    }
    const DWORD error = GetLastError();
    CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) {
        copied = CloseHandle(out) && copied;
        if (!copied) DeleteFileA(to);
    }
    SetLastError(error);
    return copied;
}

}  // namespace

GreTemporaryFile::~GreTemporaryFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

DWORD GreTemporaryFile::create(const char* temporary) {
    if (std::strlen(temporary) >= sizeof path_) return ERROR_FILENAME_EXCED_RANGE;
    // What a save killed between its link and its replace left goes first.
    char placing[MAX_PATH + 2];
    if (PlacingName(temporary, placing, sizeof placing)) DeleteFileA(placing);
    file_ = CreateFileA(temporary, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return GetLastError();
    std::strcpy(path_, temporary);
    return NO_ERROR;
}

DWORD GreTemporaryFile::place(const char* target, DWORD flags, DWORD waitMs) {
    char placing[MAX_PATH + 2];
    if (!PlacingName(path_, placing, sizeof placing)) return ERROR_FILENAME_EXCED_RANGE;
    if (!CreateHardLinkA(placing, path_, nullptr) && !CopyAside(path_, placing)) return GetLastError();
    const DWORD error = GreReplaceTarget(placing, target, flags, waitMs);
    if (error) {
        DeleteFileA(placing);
        SetLastError(error);
    }
    return error;
}

bool GreMarkForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}
