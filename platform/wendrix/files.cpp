// Opening files for the library's callers.
#include "wendrix.h"

extern "C" {

HANDLE WINAPI ToolsFileOpen(const char* path, int32_t mode) {
    if (!path || !*path) return INVALID_HANDLE_VALUE;
    // Creating empties an existing file and lets others only read it meanwhile. Reading also
    // tolerates a writer, so a file still held by a create handle can be opened. Failure is
    // INVALID_HANDLE_VALUE, not null.
    if (mode == TOOLS_FILE_CREATE)
        return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (mode == TOOLS_FILE_READ)
        return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return INVALID_HANDLE_VALUE;
}

}  // extern "C"
