// Bastrel, the host developer kit: host strings (and, with later work, host arrays and
// the host's application outline). Exported by ordinal (bastrel.def).
#pragma once
#include <windows.h>

#ifndef BASTREL_API
#define BASTREL_API __declspec(dllimport)
#endif

extern "C" {

// A host string: a 32-bit handle of the host kit on both widths; 0 is no string.
typedef DWORD HostString;

// The handle's zero-terminated text and its length; null (length 0) for a handle that
// names no string. The text stays where it is until the string is resized or freed.
BASTREL_API LPSTR WINAPI BastrelStringLock(HostString string, LONG* length);

// Gives the string a buffer of at least size bytes, its text kept; a 0 handle at
// *string becomes a new empty string whose handle is written back. FALSE for a null
// pointer, a negative size or a handle that names no string.
BASTREL_API BOOL WINAPI BastrelStringSetLength(HostString* string, LONG size);

// Frees a string; FALSE for a handle that names none. Its handle is never given again.
BASTREL_API BOOL WINAPI BastrelStringFree(HostString string);

}  // extern "C"
