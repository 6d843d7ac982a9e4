// The folder a sample program writes into, made with every missing folder above it
// before the program's first output, and files written there that say why when they
// cannot be: a program over a folder that is not there yet makes it, and one that cannot
// make it (a file where a folder should be, no such drive) ends at once, naming the
// folder and the reason, before it has printed or pictured anything.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace demo {

// The system's words for an error code, without the closing full stop and line end.
inline std::string ReasonOf(DWORD error) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.' ||
                               reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Makes the folder and each folder above it that is missing; false with the reason when
// one of them cannot be made or a file stands in its place. Paths may take either
// separator, a drive ("Z:/tmp/out") or none (relative to the current folder).
inline bool MakeFolder(const std::string& folder, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (folder.empty()) return true;
    // The levels below the root: a drive ("Z:"), a share (\\server\share) or a
    // leading separator are no folders to make.
    size_t root = 0;
    if (folder.size() >= 2 && folder[1] == ':') root = 2;
    if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
        const size_t server = folder.find_first_of("\\/", 2);
        root = server == std::string::npos ? folder.size() : folder.find_first_of("\\/", server + 1);
        if (root == std::string::npos) root = folder.size();
    }
    for (size_t end = root + 1; end <= folder.size(); ++end) {
        if (end < folder.size() && !IsSeparator(folder[end])) continue;
        if (IsSeparator(folder[end - 1])) continue;
        const std::string level = folder.substr(0, end);
        const DWORD attributes = GetFileAttributesA(level.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return fail(level + " is a file, not a folder");
            continue;
        }
        if (CreateDirectoryA(level.c_str(), nullptr)) continue;
        // Made meanwhile by another program: as good as made here.
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return fail(level + ": " + ReasonOf(error));
    }
    return true;
}

// The folder a program writes into, made when it is missing; when it cannot be made the
// program is told so on its error output, and should end.
inline bool OutputFolder(const std::string& folder) {
    std::string why;
    if (MakeFolder(folder, &why)) return true;
    std::fprintf(stderr, "the folder %s cannot be made: %s\n", folder.c_str(), why.c_str());
    return false;
}

// The folder of an output file, made as OutputFolder makes it.
inline bool OutputFolderOf(const std::string& file) {
    const size_t last = file.find_last_of("\\/");
    if (last == std::string::npos || last == 0) return true;
    return OutputFolder(file.substr(0, last));
}

// The bytes written to the file, replacing it; the path said when they are all there,
// else the file and the reason.
inline bool WriteOutputFile(const std::string& path, const std::string& bytes, const char* label = nullptr) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (ok) std::printf("%s%s\n", label ? label : "", path.c_str());
    else std::fprintf(stderr, "%s could not be written: %s\n", path.c_str(), ReasonOf(error).c_str());
    return ok;
}

}  // namespace demo
