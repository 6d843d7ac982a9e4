// How the engine messages carry their arguments: an object handle in lParam, or
// lParam pointing at an object block {object; second; value or pointer at 8; ...} or
// at an object-values block {object; first; second}; a window in wParam. Results
// narrower than 32 bits travel in the low word.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

inline uint32_t GreArgHandle(LPARAM lParam) { return static_cast<uint32_t>(lParam); }
// Whether lParam can be a pointer at all. Windows never maps the first 64 KiB of an
// address space: a value there is a handle or a number that a caller sent in place of
// a block, which the engine refuses instead of reading from it.
inline bool GreArgIsPointer(LPARAM lParam) { return static_cast<uintptr_t>(lParam) >= 0x10000; }
// lParam points at a block or is null (the messages whose block may be left out).
inline bool GreArgIsPointerOrNull(LPARAM lParam) { return lParam == 0 || GreArgIsPointer(lParam); }
inline const GreObjectBlock* GreArgBlock(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }
inline const GreObjectValues* GreArgValues(LPARAM lParam) { return reinterpret_cast<const GreObjectValues*>(lParam); }
// The 32-bit value at 8 of an object block.
inline uint32_t GreArgValue(LPARAM lParam) { return static_cast<uint32_t>(GreArgBlock(lParam)->value); }
// The pointer at 8 of an object block.
template <typename T>
T* GreArgPointer(LPARAM lParam) {
    return static_cast<T*>(GreArgBlock(lParam)->pointer);
}
inline HWND GreArgWindow(WPARAM wParam) { return reinterpret_cast<HWND>(wParam); }
inline LRESULT GreLowWord(uint32_t value) { return static_cast<LRESULT>(value & 0xFFFF); }
