// Bastrel, the host developer kit: what a report control asks of the host's outline
// (its own item, named data of an item, the block kept with an item in the host's
// document) and, by name, what a host program uses to stand a form around a control.
// Outlines and items are 32-bit ids, never reused; a stale id is refused.
#pragma once
#include <windows.h>

#include "bastrel.h"

extern "C" {

// The outline item of a control placed on a form (found by the form window and the
// control's child id, so it answers while the control handles WM_CREATE; from then on
// the item's window is the control, and BastrelWindowGetOutline answers too); 0 for
// none.
BASTREL_API HostItem WINAPI BastrelControlGetItem(HWND control);
// The block kept with the item in the host document: its bytes (valid until the next
// put for the item) and size; null (size 0) when none is kept.
BASTREL_API const void* WINAPI BastrelDocumentGetData(HostOutline outline, HostItem item, LONG* size);
// Keeps a copy of size bytes with the item (size 0 keeps an empty block).
BASTREL_API BOOL WINAPI BastrelDocumentPutData(HostOutline outline, HostItem item, LPCSTR text, const void* bytes,
                                               LONG size);

// Date (kind 2) and number (kind 3) arrays: one 13-byte cell per element, from the
// array's lower bound on; a put grows the array. A get of an element never put gives a
// zero cell (no value). FALSE for another kind, an index outside the array or a stale
// handle.
BASTREL_API BOOL WINAPI BastrelArrayPutNumber(HostArray array, const BYTE* number, LONG index);
BASTREL_API BOOL WINAPI BastrelArrayGetNumber(HostArray array, BYTE* number, LONG index);
BASTREL_API BOOL WINAPI BastrelArrayPutDate(HostArray array, const BYTE* date, LONG index);
BASTREL_API BOOL WINAPI BastrelArrayGetDate(HostArray array, BYTE* date, LONG index);

// Data sources: items of the outline whose parts are typed columns (2 date/time,
// 3 number, 5 text, 7 long text), found by name in the outline of a window.
BASTREL_API HostItem WINAPI BastrelWindowFindItem(HWND window, LPCSTR name);
// Kind 7: the source's part names into the string array (emptied first); their count.
BASTREL_API LONG WINAPI BastrelItemListNames(HostItem item, LONG kind, HostArray names);
// Kind 1: the names of the data sources of the form item's outline into the string
// array (emptied first), in the order they were made; their count. 0 for another kind
// or a stale item.
BASTREL_API LONG WINAPI BastrelFormListNames(DWORD form, LONG kind, HostArray names);
// The part of that exact name, or 0.
BASTREL_API DWORD WINAPI BastrelItemFindPart(HostItem item, LPCSTR name);
// The part's type, 0 for a stale part.
BASTREL_API LONG WINAPI BastrelValueGetType(DWORD part);
// The part's values into the array (emptied first; a string array for texts, a date or
// number array for those), from index 0; the number of values put.
BASTREL_API LONG WINAPI BastrelValueFetch(DWORD part, HostArray array);

// For host programs, by name.
// A new empty outline (BastrelOutlineClose frees it); a new item with that text at the
// end of the outline's top level.
BASTREL_API HostOutline WINAPI BastrelHostOutlineNew(void);
BASTREL_API HostItem WINAPI BastrelHostItemNew(HostOutline outline, LPCSTR text);
// Places a control item on a form: a control made on the form window with the child id
// belongs to the item. FALSE for a stale outline or item.
BASTREL_API BOOL WINAPI BastrelHostControlPlace(HWND form, int childId, HostOutline outline, HostItem item);
// A data source named so at the outline's top level; a typed column added to it; the
// column's values taken from a host array of its kind.
BASTREL_API HostItem WINAPI BastrelHostDataSourceNew(HostOutline outline, LPCSTR name);
BASTREL_API DWORD WINAPI BastrelHostColumnNew(HostItem source, LPCSTR name, LONG type);
BASTREL_API BOOL WINAPI BastrelHostColumnSetValues(DWORD part, HostArray values);
// 1 when the item is marked changed, 0 when not, -1 for a stale item.
BASTREL_API LONG WINAPI BastrelHostItemModified(HostOutline outline, HostItem item);

// The host's modal state around a library's own modal window: the token of the begin
// goes to its end; only the innermost state ends.
BASTREL_API LONG WINAPI BastrelModalBegin(LONG flags);
BASTREL_API BOOL WINAPI BastrelModalEnd(LONG token);

}  // extern "C"

