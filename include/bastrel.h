// Bastrel, the host developer kit: host strings, host arrays and the host's application
// outline (items, their parts and properties, the live windows shown for them), the
// host's statement model and the start of programs. Exported by ordinal (bastrel.def).
//
// Every handle is a 32-bit id on both widths and is never given again once its object
// is gone, so a dead or forged handle is refused (FALSE, 0 or null) instead of reaching
// another object. Strings that a call fills through a HostString* are made when the
// handle there is 0 and belong to the caller, who frees them.
#pragma once
#include <windows.h>

#ifndef BASTREL_API
#define BASTREL_API __declspec(dllimport)
#endif

extern "C" {

// A host string, array, outline and outline item: 32-bit handles; 0 is none.
typedef DWORD HostString;
typedef DWORD HostArray;
typedef DWORD HostOutline;
typedef DWORD HostItem;

// ---------------------------------------------------------------------------------
// Strings

// The handle's zero-terminated text and its length; null (length 0) for a handle that
// names no string. The text stays where it is until the string is resized or freed.
BASTREL_API LPSTR WINAPI BastrelStringLock(HostString string, LONG* length);

// Gives the string a buffer of at least size bytes, its text kept; a 0 handle at
// *string becomes a new empty string whose handle is written back. FALSE for a null
// pointer, a negative size or a handle that names no string.
BASTREL_API BOOL WINAPI BastrelStringSetLength(HostString* string, LONG size);

// Frees a string; FALSE for a handle that names none. Its handle is never given again.
BASTREL_API BOOL WINAPI BastrelStringFree(HostString string);

// Hands a string's text on to a receiver that keeps it (an array put): *string becomes
// a new handle of the text that nothing holds yet. The text moves without a copy and
// the giver's handle stays the giver's, empty; a string that an array holds keeps its
// text and the receiver gets a copy. FALSE (nothing changes) for a null pointer or a
// handle that names no string.
BASTREL_API BOOL WINAPI BastrelStringHandOff(HostString* string);

// ---------------------------------------------------------------------------------
// Arrays: one dimension (numbered 1); a new or emptied array has bounds 0 and -1.

// Array kinds; a string array (5) owns the strings put into it.
enum { BASTREL_ARRAY_DATE = 2, BASTREL_ARRAY_NUMBER = 3, BASTREL_ARRAY_STRING = 5 };

// A new empty array of the kind (1 to 5), or 0.
BASTREL_API HostArray WINAPI BastrelArrayCreate(LONG kind);
// Frees the array and the strings it holds.
BASTREL_API BOOL WINAPI BastrelArrayFree(HostArray array);
// Sets the bounds of dimension 1 (lower >= 0, upper >= lower - 1); strings past the new
// upper bound are freed, new elements are empty.
BASTREL_API BOOL WINAPI BastrelArraySetBounds(HostArray array, LONG lower, LONG upper);
BASTREL_API BOOL WINAPI BastrelArrayGetLowerBound(HostArray array, LONG dimension, LONG* bound);
BASTREL_API BOOL WINAPI BastrelArrayGetUpperBound(HostArray array, LONG dimension, LONG* bound);
// The string at the index, still the array's; an element never put reads as a string
// the array makes for it. FALSE outside the bounds or for an array of another kind.
BASTREL_API BOOL WINAPI BastrelArrayGetString(HostArray array, HostString* string, LONG index, LONG dimension);
// Puts the string at the index (at least the lower bound), growing the array to take
// it; the array owns the string from then on and frees the one it replaces. A string
// that an array holds already (this one elsewhere, or another) is refused.
BASTREL_API BOOL WINAPI BastrelArrayPutString(HostArray array, HostString string, LONG index, LONG dimension);
// Empties the string array, then cuts the text into tokens put at 0, 1, ...: before a
// token the characters of `skip` are passed over; a token ends at a character of `end`
// (which is consumed) or at the end of the text. The number of tokens, or -1.
BASTREL_API LONG WINAPI BastrelStrTokenize(LPCSTR text, LPCSTR skip, LPCSTR end, HostArray array);

// ---------------------------------------------------------------------------------
// The outline: a tree of items under a root whose first child is the application item
// (type 29). An item has a type code, a text of one or more lines (line feeds between
// them), inline parts (texts under a part type, such as sizes and the data type of a
// window), named binary data, a modified flag and, while it is shown, a live window.

BASTREL_API LONG WINAPI BastrelItemGetType(HostOutline outline, HostItem item);
// The display name of an item type ("Form Window", "If", "Function", ...; statement
// types are named by their keyword); FALSE for a type the host does not know.
BASTREL_API BOOL WINAPI BastrelTypeGetName(LONG type, HostString* name);
// The item's text (lines > 0: all its lines).
BASTREL_API BOOL WINAPI BastrelItemGetText(HostOutline outline, HostItem item, LONG lines, HostString* text);
// Sets the text; lines must be its line count (1 + its line feeds).
BASTREL_API BOOL WINAPI BastrelItemSetText(HostOutline outline, HostItem item, LPCSTR text, LONG lines);
// The part of that type: the item itself when it carries the part inline, else its first
// child item of that type; 0 when there is neither.
BASTREL_API HostItem WINAPI BastrelItemFindChild(HostOutline outline, HostItem item, LONG type, LONG flag);
BASTREL_API BOOL WINAPI BastrelItemGetChildText(HostOutline outline, HostItem item, LONG part, LONG lines,
                                                HostString* text);
// Writes an inline part the item carries; FALSE for one it does not.
BASTREL_API BOOL WINAPI BastrelItemSetChildText(HostOutline outline, HostItem item, LONG part, LPCSTR text,
                                                LONG lines);
// Redraws the item (or its part) where it is shown.
BASTREL_API BOOL WINAPI BastrelItemRefresh(HostOutline outline, HostItem item, LONG part);
// The item named `name` (its text up to the first ':', '!', blank or tab, without regard
// to case) among the children of the item's first child of the section type; section 0
// searches the item's own children.
BASTREL_API HostItem WINAPI BastrelItemFind734(HostOutline outline, HostItem item, LONG section, LPCSTR name);
BASTREL_API HostItem WINAPI BastrelItemGetFirstChild(HostOutline outline, HostItem item);
BASTREL_API HostItem WINAPI BastrelItemGetLastChild(HostOutline outline, HostItem item);
BASTREL_API HostItem WINAPI BastrelItemGetNextSibling(HostOutline outline, HostItem item);
BASTREL_API HostItem WINAPI BastrelItemGetParent(HostOutline outline, HostItem item);
// A new child of the type after the child `after` (0: first); 0 when refused.
BASTREL_API HostItem WINAPI BastrelItemInsert(HostOutline outline, HostItem parent, HostItem after, LONG type);
// Deletes the item with everything under it; the root is not deleted.
BASTREL_API BOOL WINAPI BastrelItemDelete(HostOutline outline, HostItem item);
// Named data: the bytes set under the name, copied into the string (its buffer holds
// exactly those bytes and a terminator after them); FALSE when there is none.
BASTREL_API BOOL WINAPI BastrelItemGetData(HostOutline outline, HostItem item, LPCSTR name, HostString* data);
BASTREL_API BOOL WINAPI BastrelItemSetData(HostOutline outline, HostItem item, LPCSTR name, const void* bytes,
                                           LONG size);
// Removes the named data; FALSE when the item has none under the name.
BASTREL_API BOOL WINAPI BastrelItemDeleteData(HostOutline outline, HostItem item, LPCSTR name);
// The numeric property `property` (the inline part of that type read as a decimal
// number); `missing` when the item has no such part. *kind must be 5 (a long value).
BASTREL_API LONG WINAPI BastrelItemGetNumber(HostOutline outline, HostItem item, LONG property, LONG missing,
                                             LONG* kind);
// Sets or clears the item's modified flag; a set flag marks the outline changed too.
BASTREL_API BOOL WINAPI BastrelItemSetModified(HostOutline outline, HostItem item, LONG modified, LONG a, LONG b);
// The line before `line` among its siblings; 0 for the first.
BASTREL_API HostItem WINAPI BastrelItemQuery330(HostOutline outline, HostItem line);
// Non-zero when nothing may be inserted under the item (a locked item).
BASTREL_API LONG WINAPI BastrelItemQuery427(HostOutline outline, HostItem item);
// Sets the class of an item that is an object of a class (its part 287).
BASTREL_API LONG WINAPI BastrelItemQuery564(HostOutline outline, HostItem item, LPCSTR className);
// The included library check: non-zero when the library item names a file.
BASTREL_API LONG WINAPI BastrelItemQuery603(HostOutline outline, HostItem item);
// Gives an unnamed window item its default name: a short prefix of its type ("df" for a
// data field, else the type name without blanks) and the first number that no item of
// its top-level window (else of its parent) is named with.
BASTREL_API LONG WINAPI BastrelItemQuery661(HostOutline outline, HostItem item);
// Brings a class definition up to date after its base classes changed.
BASTREL_API LONG WINAPI BastrelItemQuery739(HostOutline outline, HostItem item);
// The display text of a return-type item: the name of its data type.
BASTREL_API BOOL WINAPI BastrelValueQuery478(HostOutline outline, HostItem item, HostString* text);

// The outline is open (620) and may be written (621).
BASTREL_API LONG WINAPI BastrelOutlineQuery620(HostOutline outline);
BASTREL_API LONG WINAPI BastrelOutlineQuery621(HostOutline outline);
// Brackets an update of the host's views (1 begins, 0 ends); the nesting before.
BASTREL_API LONG WINAPI BastrelOutlineQuery561(HostOutline outline, LONG begin);
BASTREL_API HostItem WINAPI BastrelOutlineGetRoot(HostOutline outline);
// Closes the outline: it and its items are gone.
BASTREL_API BOOL WINAPI BastrelOutlineClose(HostOutline outline);

// The item type of a type name in a section: the data types ("Boolean" 37, "Date/Time"
// 58, "Long String" 154, "Number" 172, "Sql Handle" 204, "String" 206, "Window Handle"
// 234) and 261 for a class defined in the class section (244); else 0.
BASTREL_API LONG WINAPI BastrelQuery731(LONG section, LPCSTR typeName);
// The host's statement model: the line's leading keyword ("If", "Else If", "Call",
// "Set", "Return", "!" ...) gives the statement type, written to *type; the rest of the
// line, blanks trimmed, is the line's text, answered as a new string (the caller's).
// 0 when the line starts with no keyword.
BASTREL_API HostString WINAPI BastrelLineGetType(LPCSTR text, HostOutline outline, HostItem item, LONG* type);
// A new string (the caller's) holding the text in the outline's form: line ends as
// single line feeds, trailing blanks of each line dropped.
BASTREL_API HostString WINAPI BastrelTextConvert(LPCSTR text);

// ---------------------------------------------------------------------------------
// Windows shown for items, and positions: the outline keeps positions in inches
// (texts such as `1.5"`), shown in pixels of a reference window (its LOGPIXELSX/Y).

BASTREL_API BOOL WINAPI BastrelItemSetWindow(HostOutline outline, HostItem item, HWND window);
BASTREL_API HWND WINAPI BastrelItemGetWindow(HostOutline outline, HostItem item);
BASTREL_API HostItem WINAPI BastrelWindowGetItem(HWND window);
BASTREL_API HostOutline WINAPI BastrelWindowGetOutline(HWND window);
// A number of inches as a host number (the 13-byte decimal cell).
BASTREL_API BOOL WINAPI BastrelNumberQuery914(double value, BYTE* number);
// Inches (a host number) to pixels of the reference window on one axis.
BASTREL_API BOOL WINAPI BastrelTextToNumber(HWND reference, const BYTE* number, LONG vertical, LONG* pixels);
// Pixels of the reference window on one axis to inches (a host number).
BASTREL_API BOOL WINAPI BastrelValueQuery360(BYTE* number, HWND reference, LONG pixels, LONG vertical);
// A host number as a floating-point number.
BASTREL_API BOOL WINAPI BastrelValueQuery919(const BYTE* number, double* value);

// ---------------------------------------------------------------------------------
// Starting the application under design

// Marks the host as starting a program (1) and done (0).
BASTREL_API BOOL WINAPI BastrelSetLaunchState(LONG launching);
// Starts the command line (program and arguments; a quoted program path may hold
// blanks) in its own process; *result gets the process id. FALSE when it cannot start.
BASTREL_API BOOL WINAPI BastrelProgramStart(LPCSTR command, LONG wait, LONG show, LONG* result);

}  // extern "C"
