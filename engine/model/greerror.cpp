// The internal-error box: the report of a broken invariant, after which the
// caller goes on.
#include "greerror.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "greheld.h"

void GreInternalError(const char* file, int line) {
    // The module name without its two-character extension, the line right behind.
    char name[64] = {};
    if (file) {
        size_t n = std::strlen(file);
        n = n >= 2 ? n - 2 : 0;
        if (n >= sizeof name) n = sizeof name - 1;
        std::memcpy(name, file, n);
    }
    char text[96];
    std::snprintf(text, sizeof text, "Internal Error: %s%d", name, line);
    GreMessageBox(GetActiveWindow(), text, "Velmora", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
}
