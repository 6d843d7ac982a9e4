// Export files written beside their target and put in its place when complete.
#include "grefilebeside.h"

#include "grebeside.h"
#include "wendrix.h"

// Writes a file under a temporary name in the target's own folder and moves it over the target at
// the end. GreFileBeside holds the handle from opening until commit or discard, and an invalid
// handle means that nothing is left to write, commit or drop. Commit must clear the deletion mark,
// close the handle and then move the file, in that order.
bool GreMakeFileBeside(const char* target, std::string* full, std::string* temporary, HANDLE* file) {
    *file = INVALID_HANDLE_VALUE;
    if (!target || !*target) return false;
    char path[MAX_PATH];
    char* filePart = nullptr;
    const DWORD length = GetFullPathNameA(target, sizeof path, path, &filePart);
    // A length of sizeof path or more means the name did not fit and path is not filled; a name
    // ending in a backslash has no file part.
    if (length == 0 || length >= sizeof path || !filePart || !*filePart) return false;
    const DWORD attributes = GetFileAttributesA(path);
    // A read-only target is refused before anything is written (not every system
    // refuses to replace it).
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const std::string folder(path, static_cast<size_t>(filePart - path));
    char name[MAX_PATH];
    // With 0 as its number the call also creates the empty file, so the name is taken from here on
    // and a later failure has to delete it.
    if (!GetTempFileNameA(folder.c_str(), "rtf", 0, name)) {
        // A folder that is not there answers "invalid directory name".
        if (GetLastError() == ERROR_DIRECTORY) SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // Marking a file for deletion through its handle needs DELETE access besides writing.
    const HANDLE opened = CreateFileA(name, GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE || !GreMarkForDeletion(opened, true)) {
        // Read first, since closing and deleting can overwrite the last error.
        const DWORD error = GetLastError();
        if (opened != INVALID_HANDLE_VALUE) CloseHandle(opened);
        DeleteFileA(name);
        SetLastError(error);
        return false;
    }
    *full = path;
    *temporary = name;
    *file = opened;
    return true;
}

bool GreKeepFileBeside(HANDLE file) { return GreMarkForDeletion(file, false); }

bool GrePlaceFileBeside(const std::string& temporary, const std::string& full) {
    // A program reading the target for a moment is waited for, as a save waits.
    const DWORD error =
        GreReplaceTarget(temporary.c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    if (!error) return true;
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return false;
}

bool GreFileBeside::write(const void* bytes, uint32_t size) {
    if (failed_ || file_ == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Size 0 succeeds without a call; 100 bytes written of 4096 is a failure.
    if (size && !(WriteFile(file_, bytes, size, &written, nullptr) && written == size)) failed_ = true;
    return !failed_;
}

bool GreFileBeside::commit() {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    const bool kept = !failed_ && GreKeepFileBeside(file_);
    // CloseHandle stands first in the condition so that the handle is closed even when the file is
    // not kept.
    const bool closed = CloseHandle(file_) != 0 && kept;
    // Cleared before the move, so that the destructor's discard finds nothing to do.
    file_ = INVALID_HANDLE_VALUE;
    if (failed_ || !closed) {
        DeleteFileA(temporary_.c_str());
        return false;
    }
    return GrePlaceFileBeside(temporary_, full_);
}

void GreFileBeside::discard() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileA(temporary_.c_str());
}
