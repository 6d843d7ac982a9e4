// Totals: named aggregates of a formula over the rows of a run, reset at a break
// level, at each page or only at the start of the run. Their names are number items
// of the report's expression context. One list of the context, new totals at its end.
//
// The model side (gretotal.cpp) keeps the records and their settings; the run side
// (gretotalrun.cpp) holds the functions that a run calls: begin, take in a row, reset
// by level, keep the values across a page break, the pre-pass, end.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;

enum GreAggregateKind : uint16_t {
    GRE_AGGREGATE_VALUE = 0,
    GRE_AGGREGATE_AVERAGE = 1,
    GRE_AGGREGATE_COUNT = 2,
    GRE_AGGREGATE_MAXIMUM = 3,
    GRE_AGGREGATE_MINIMUM = 4,
    GRE_AGGREGATE_COUNT_NULL = 5,
    GRE_AGGREGATE_SUM = 6,
    GRE_AGGREGATE_COUNT_UNIQUE = 7,
};
constexpr uint16_t GRE_AGGREGATE_KINDS = 8;

// Whether a statistic totals a formula of the data type (GEE_TYPE_...). A total's value is
// a number: every statistic totals a number; Count, CountNull, CountUnique, Maximum and
// Minimum a date (a day number) too; only the counts a text, whose rows have no number.
bool GreAggregateTakes(uint32_t aggregate, int dataType);

// Break levels of a total besides 1 to 8.
constexpr uint16_t GRE_TOTAL_FIRST_FETCH = 0;  // reset only at the start of the run
constexpr uint16_t GRE_TOTAL_PAGE = 65535;     // reset at each page

// Model ------------------------------------------------------------------------------

// WM_GRE_TOTAL_CREATE: a name of 1 to 64 characters that no input, variable, total or
// crosstab has. The new total's handle, or 0.
uint32_t GreTotalCreate(GreEngineContext* ctx, const char* name);
// Unlinks and frees the total; answers 0 (the handle when it is not a total).
uint32_t GreTotalDelete(GreEngineContext* ctx, uint32_t total);
int GreTotalsDeleteAll(GreEngineContext* ctx);

GreTotalRec* GreFindTotalByName(GreEngineContext* ctx, const char* name);
uint32_t GreTotalCount(GreEngineContext* ctx);
// Copies the name with its terminator (at most 65 bytes). 1, or 0.
int GreTotalGetName(GreEngineContext* ctx, uint32_t total, char* buffer);
int GreTotalSetName(GreEngineContext* ctx, uint32_t total, const char* name);
// The setters answer 1 when the value is stored (or was the value already), 0 when
// refused: an expression the report's context does not know, a kind above 7, a
// level other than 0, 1 to 8 and 65535.
int GreTotalSetFormula(GreEngineContext* ctx, uint32_t total, uint32_t formula);
uint32_t GreTotalGetFormula(GreEngineContext* ctx, uint32_t total);
int GreTotalSetPrepass(GreEngineContext* ctx, uint32_t total, int prepass);
int GreTotalGetPrepass(GreEngineContext* ctx, uint32_t total);
int GreTotalSetKind(GreEngineContext* ctx, uint32_t total, uint32_t kind);
uint16_t GreTotalGetKind(GreEngineContext* ctx, uint32_t total);
// A break level 1 to 8 remembers the group that has that level now, and follows that
// group when break groups are inserted, deleted or moved.
int GreTotalSetBreakLevel(GreEngineContext* ctx, uint32_t total, uint32_t level);
uint16_t GreTotalGetBreakLevel(GreEngineContext* ctx, uint32_t total);

// A break group is deleted: the totals that reset on it reset at the start only.
void GreTotalsClearGroup(GreEngineContext* ctx, uint32_t group);
// Each total with a group takes that group's level; one with a level 1 to 8 but no
// group takes the group that has its level now, when there is one.
void GreTotalsFollowGroups(GreEngineContext* ctx);
// Break groups changed levels: totals and crosstabs take the levels of their groups.
void GreBreakGroupsRenumbered(GreEngineContext* ctx);

// Lists for dialogs: each empties the box and adds with the list-box or combo-box
// add message. 1, or 0 for a box that is not a window.
int GreFillTotalList(GreEngineContext* ctx, HWND box, bool combo);          // the names
int GreFillTotalFunctionList(GreEngineContext* ctx, HWND box, bool combo);  // "Value" ... "CountUnique"
// "First Fetch", "Page Break", then the break input of each break level in use
// (level 1 first; the empty text for a level without one), so that entry k stands
// for level k - 1 from entry 2 on.
int GreFillTotalResetList(GreEngineContext* ctx, HWND box, bool combo);
// The aggregate kind of a name, -1 for none; the name of a kind (1, or 0 above 7).
int GreTotalFunctionFromName(GreEngineContext* ctx, const char* name);
int GreTotalFunctionGetName(GreEngineContext* ctx, uint32_t kind, char* buffer);

// Run --------------------------------------------------------------------------------
// All of these work on the totals that the reference scan marked used.

// Starts every total from its initial value; notes whether some total needs the
// pre-pass (the context's totalsPrepass). 1.
int GreTotalsBeginRun(GreEngineContext* ctx);
// Takes the current row into every total that has a formula and no pre-pass. 1.
int GreAccumulateTotals(GreEngineContext* ctx);
// A break at a level: 0 resets every total; 1 to 8 the totals of that level and the
// levels inside it; 65535 the page totals, which take in the current row at once. 1.
int GreResetTotals(GreEngineContext* ctx, uint32_t level);
// Around a page break: store keeps each result and shows the one before the row that
// starts the new page; restore brings the kept result back. 1.
int GreStoreTotalValues(GreEngineContext* ctx, int store);
// One row of the pre-pass: newGroup holds eight words, non-zero where a group of
// that level starts with this row. 1.
int GreTotalsPrepassRow(GreEngineContext* ctx, const uint16_t* newGroup, uint32_t row);
// The pre-pass result of the group that holds the row: 1, or 0 with the null value.
int GreTotalPrepassValue(GreEngineContext* ctx, uint32_t total, uint32_t row, unsigned char* value);
// Frees what the run made. 1.
int GreTotalsEndRun(GreEngineContext* ctx);
// The value that formulas see: the pre-pass result of the current row's group for a
// pre-pass total of a break level, else the running result. 1, or 0 for no total.
int GreTotalValue(GreEngineContext* ctx, uint32_t total, unsigned char* value);

// Handlers of the total messages.
LRESULT GreOnFillTotalList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFindTotal(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalGetName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalSetFormula(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalGetFormula(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalSetPrepass(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalGetPrepass(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalSetKind(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalGetKind(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalSetBreakLevel(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalGetBreakLevel(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalSetName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillTotalFunctionCombo(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillTotalResetCombo(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalFunctionFromName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnTotalFunctionGetName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
