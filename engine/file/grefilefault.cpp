// Why a file could not be written, in words a user can act on: the reason that every
// message about a file that was not saved or written gives after the file's name.
#include <cstring>
#include <string>

#include "grefile.h"

namespace {

bool IsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsReadOnlyFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// Whether another handle keeps the existing file from being written: opening it for
// writing (nothing is changed) is refused for sharing.
bool IsHeldOpen(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION;
}

// A path the system cannot take whole: longer than its limit, or a name in it longer
// than a folder holds (255).
bool IsTooLong(const char* path) {
    if (std::strlen(path) >= MAX_PATH) return true;
    size_t name = 0;
    for (const char* p = path; *p; ++p) {
        name = (*p == '\\' || *p == '/') ? 0 : name + 1;
        if (name > 255) return true;
    }
    return false;
}

bool FolderExists(const char* path) {
    std::string folder = path;
    const size_t slash = folder.find_last_of("\\/");
    if (slash == std::string::npos) return true;
    folder.resize(slash == 2 && folder[1] == ':' ? slash + 1 : slash);
    return IsFolder(folder.c_str());
}

}  // namespace

std::string GreSystemErrorText(DWORD error) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                   sizeof text, nullptr);
    std::string s(text, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.' || s.back() == ' ')) s.pop_back();
    if (s.empty()) return "the system refused it (error " + std::to_string(error) + ")";
    return s;
}

std::string GreFileFaultReason(const char* path, DWORD error) {
    const bool named = path && *path;
    // What the path is tells more than the code: the system answers "access denied" for a
    // folder given as the file, a read-only file and a file held open alike.
    if (named && IsFolder(path)) return "it is a folder";
    switch (error) {
    case ERROR_ACCESS_DENIED:
        if (named && IsReadOnlyFile(path)) return "the file is read-only";
        if (named && IsHeldOpen(path)) return "another program holds it open";
        return "writing in its folder is not allowed";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "another program holds it open";
    case ERROR_BUSY: return "another program is saving it and did not finish in time";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        if (named && IsTooLong(path)) return "the path or a name in it is too long";
        if (error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME) return "it is no valid file name";
        if (named && !FolderExists(path)) return "its folder does not exist";
        // A folder that is there and takes no new file (a system folder).
        return "writing in its folder is not allowed";
    case ERROR_INVALID_DRIVE: return "its drive does not exist";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case NO_ERROR: return "the system gave no reason";
    default: return GreSystemErrorText(error);
    }
}

std::string GreFileReadFaultReason(const char* path, DWORD error) {
    const bool named = path && *path;
    if (named && IsFolder(path)) return "it is a folder";
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return named && !FolderExists(path) ? "its folder does not exist" : "there is no such file";
    case ERROR_PATH_NOT_FOUND:
        if (named && IsTooLong(path)) return "the path or a name in it is too long";
        return "its folder does not exist";
    case ERROR_FILENAME_EXCED_RANGE: return "the path or a name in it is too long";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return named && IsTooLong(path) ? "the path or a name in it is too long" : "it is no valid file name";
    case ERROR_ACCESS_DENIED: return "reading it is not allowed";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "another program holds it open";
    case ERROR_INVALID_DRIVE: return "its drive does not exist";
    case NO_ERROR: return "the system gave no reason";
    default: return GreSystemErrorText(error);
    }
}

std::string GreFileReadFaultText(const char* path, DWORD error) {
    return std::string(path ? path : "") + ": " + GreFileReadFaultReason(path, error) + ".";
}

std::string GreFileFaultText(const char* path, DWORD error) {
    return std::string(path ? path : "") + ": " + GreFileFaultReason(path, error) + ".";
}
