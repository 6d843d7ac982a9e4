// Helpers of the engine messages that read and set values kept in the engine context.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "greclip.h"

// The record or buffer that lParam points at.
template <typename T>
T* GreArgOut(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

// Copies a text into a fixed buffer, cutting what does not fit.
inline void GreCopyTextCut(char* to, size_t size, const char* from) {
    size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

// Stores a flag as 0 or 1; a change lets go of the clipboard data and marks the
// report. Answers the previous value.
inline uint32_t GreSetReportFlag(GreEngineContext* ctx, int32_t& flag, WPARAM wParam) {
    const int32_t old = flag;
    GreEditValue(ctx, flag, wParam ? 1 : 0);
    return static_cast<uint32_t>(old);
}
