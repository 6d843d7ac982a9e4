// Wendrix, the tools library: memory, numbers in the 13-byte cell, text, pictures,
// dialog helpers, message boxes, printers and fonts. Exported by ordinal (wendrix.def).
#pragma once
#include <windows.h>

#include <cstdint>

#ifndef WENDRIX_API
#define WENDRIX_API __declspec(dllimport)
#endif

extern "C" {

// Memory: zero-filled blocks that know their size.
WENDRIX_API void* WINAPI ToolsMemAlloc(uint32_t bytes);
WENDRIX_API void* WINAPI ToolsMemRealloc(void* block, uint32_t bytes);
WENDRIX_API void WINAPI ToolsMemFree(void* block);
WENDRIX_API uint32_t WINAPI ToolsMemSize(const void* block);

}  // extern "C"
