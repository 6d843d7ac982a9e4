// Shared by the exported functions: no exception leaves the library.
#pragma once
#include <windows.h>

#include <string>

#include "exvoral.h"

namespace exv {

template <class R, class F>
R guarded(R fallback, F&& f) {
    try {
        return f();
    } catch (...) {
        SetLastError(GEE_ERR_NO_MEMORY);
        return fallback;
    }
}

// Copies s into a caller's buffer of size bytes, cut to fit with its NUL; the characters copied.
LONG copyOut(const std::string& s, LONG size, LPSTR buffer);

// Text of an error code for messages (errors.cpp).
const char* errorText(long code);

}  // namespace exv
