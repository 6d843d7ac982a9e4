/*
 * Cuts a path into drive, directory, name and extension, which joined in that order give the path
 * again.
 */
#include "splitpath.h"

#include <windows.h>

#include <cstring>

SplitPathParts SplitPath(const char* path) {
    SplitPathParts parts;
    if (!path || !*path) return parts;
    const char* rest = path;
    if (path[0] && !IsDBCSLeadByte(static_cast<BYTE>(path[0])) && path[1] == ':') {
        parts.drive = CString(path, 2);
        rest = path + 2;
    }
    // The last separator ends the directory; the last '.' after it starts the extension.
    const char* lastSeparator = nullptr;
    const char* lastDot = nullptr;
    // CharNextA steps over whole double-byte characters, whose second byte can equal a backslash.
    for (const char* c = rest; *c; c = CharNextA(c)) {
        if (*c == '\\' || *c == '/') {
            lastSeparator = c;
            // A dot in a directory name starts no extension.
            lastDot = nullptr;
        } else if (*c == '.') {
            lastDot = c;
        }
    }
    const char* name = lastSeparator ? lastSeparator + 1 : rest;
    parts.directory = CString(rest, static_cast<int>(name - rest));
    const char* end = rest + std::strlen(rest);
    const char* dot = lastDot ? lastDot : end;
    // "C:\docs\a.tar.gz" gives "C:", "\docs\", "a.tar" and ".gz"; without a dot, the extension is
    // empty.
    parts.name = CString(name, static_cast<int>(dot - name));
    parts.extension = CString(dot, static_cast<int>(end - dot));
    return parts;
}
