// The host kit's test-control calls: what a host's design environment would do (build
// an outline from text, make records before a library is called with them) and what
// tests inspect (live strings and arrays, calls that named a dead item, the kit's table
// entries, the last program started, the modal depth) or make fail. bastrel.dll stands
// in for the kit that a real host's environment supplies, and nothing here exists in
// that kit: the libraries of the product never call these, and a host program that
// includes only bastrel.h, bastrelhost.h and bastrelrecords.h does not see them. Tests
// and the sample hosts, which have no design environment to build outlines with, do.
#pragma once
#include "bastrel.h"
#include "bastrelhost.h"
#include "bastrelrecords.h"

extern "C" {

// Outline building.
//
// Outline text: one item per line, two blanks of indent per level under the root;
// a line is the type code, then '*' when modified and '^' when locked, then optionally
// a blank and the item's text, then its parts as " |<type>=<text>" and its named data
// as " |@<name>=<bytes>". Texts escape '\' as \\, line feeds as \n and '|' as \|; data
// bytes below 32, above 126 and '\' '|' are written \xHH.

// A new outline built from the text; 0 when the text is not well formed.
BASTREL_API HostOutline WINAPI BastrelTestOutlineFromText(LPCSTR text);
// The outline as text in the form above (parts by type, data by name), into *text.
BASTREL_API BOOL WINAPI BastrelTestOutlineDump(HostOutline outline, HostString* text);
// Makes the nth next call of an operation fail (1 insert, 2 set text or part, 3 delete,
// 4 string lock);
// n 0 clears it.
BASTREL_API BOOL WINAPI BastrelTestFailNth(LONG operation, LONG n);
// Live strings and arrays: to find leaks.
BASTREL_API LONG WINAPI BastrelTestLiveStrings(void);
BASTREL_API LONG WINAPI BastrelTestLiveArrays(void);
// How many calls named an item that is gone (or never was): stale handles in callers.
BASTREL_API LONG WINAPI BastrelTestDeadItemCalls(void);
// The entries of the kit's outline tables: open outlines, items, and what is kept beside
// items (data-source columns, control placements, document blocks). Back where it was
// once what a test made is gone.
BASTREL_API LONG WINAPI BastrelTestKitEntries(void);
// The last command line BastrelProgramStart was given, and how often it was asked.
BASTREL_API LONG WINAPI BastrelTestLastStart(HostString* command);

// Records, before a library is called with them.
// A zeroed record of size bytes, its three words written to words.
BASTREL_API BOOL WINAPI BastrelTestRecordNew(LONG size, DWORD* words);
// An empty array of records of elementSize bytes.
BASTREL_API HostArray WINAPI BastrelTestRecordArrayNew(LONG elementSize);
// Frees a record (its first word) or a record array.
BASTREL_API BOOL WINAPI BastrelTestRecordFree(DWORD handle);

// The current depth of modal states.
BASTREL_API LONG WINAPI BastrelTestModalDepth(void);

}  // extern "C"
