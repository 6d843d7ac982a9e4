// Tab settings of fields: the columns in which a field lays out tabbed text, the
// field's own copy, the default settings of a crosstab field, the column arithmetic
// that the run uses, and the report's table of settings in the report file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// Bytes of a record: count x 10 + 4 (4 for none).
uint32_t GreTabsSize(const GreTabSettings* tabs);
// 1 valid, 0 not: no negative count, positions or widths, alignments 0 to 2.
int GreTabsValidate(const GreTabSettings* tabs);

// WM_GRE_FIELD_SET_TABS: a copy of the record, or none for a null record or count 0.
int GreFieldSetTabs(GreEngineContext* ctx, uint32_t field, const GreTabSettings* tabs);
// WM_GRE_FIELD_GET_TAB_COUNT.
int32_t GreFieldGetTabCount(GreEngineContext* ctx, uint32_t field);
// WM_GRE_FIELD_GET_TABS: 1, 0 when the buffer's count word is below the count.
int GreFieldGetTabs(GreEngineContext* ctx, uint32_t field, GreTabSettings* buffer);
// The field's settings, or null.
const GreTabSettings* GreFieldTabs(GreEngineContext* ctx, uint32_t field);

// The largest position + width, 0 for none.
int32_t GreTabsRightEdge(const GreTabSettings* tabs);
// The number of the column whose end first exceeds x; without repeat the count when
// none does.
int32_t GreTabsFindColumn(const GreTabSettings* tabs, int32_t x);
// Column n (from 0): 1 with its position, width and alignment; 0 and zeros when the
// record has no such column.
int GreTabsColumnPosition(const GreTabSettings* tabs, int32_t n, int32_t* position, int32_t* width,
                          uint16_t* alignment);
// Rows end at a carriage return; the largest number of tabs in a row, the rows, and
// whether a row holds anything other than tabs.
void GreTabsScanText(const char* text, int32_t* maxTabs, int32_t* rows, bool* hasText);

// WM_GRE_FILL_TAB_LIST: one list line per column. 1, 0 for a list that is no window.
int GreFillTabList(GreEngineContext* ctx, HWND list, const GreTabSettings* tabs);
// WM_GRE_FIELD_DEFAULT_TABS: settings for a field that shows the crosstab its formula
// names (the field's own formula when none is given). 1, also when the field has
// settings already; 0 without such a crosstab.
int GreTabsDefaultForCrosstab(GreEngineContext* ctx, uint32_t field, uint32_t formula);

// The report's table for the file: the size of all fields' records, numbering each
// field that has settings from 1; then the records one after another in that order.
uint32_t GreTabsTableSize(GreEngineContext* ctx);
int GreTabsTableFill(GreEngineContext* ctx, void* buffer, uint32_t size);
// The index-th record (from 1) of a loaded table, or null.
const GreTabSettings* GreTabsTableEntry(const void* table, uint32_t size, uint32_t index);
// A table of the older form (8-byte entries) in the current form: a new block of the
// tools allocator and its size, or null when the table is damaged or memory is short.
void* GreTabsConvertOld(const void* table, uint32_t size, uint32_t* newSize);
