// A file copied to a new one whole or not at all: the copy never takes the place of a
// file that is there, and one that fails part-way (a full disk) leaves nothing of itself.
// Shared by the libraries that hand files over (the store's attachment files, the mail
// library's saved attachments).
#pragma once
#include <windows.h>

// False on failure, with the last error of the copy (ERROR_DISK_FULL for a full disk).
inline bool CopyWholeOrNothing(const char* from, const char* to) {
    if (CopyFileA(from, to, TRUE)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) DeleteFileA(to);
    SetLastError(error);
    return false;
}

// Whether the error says that the disk (or the user's share of it) is full.
inline bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }
