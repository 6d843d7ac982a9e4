// Rows of a run: the host's callbacks, the row slots, the comparison of values and
// the detection of breaks, and the read-ahead of all rows that totals with a pre-pass
// need, served again from the cache on every pass.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

#pragma pack(push, 1)
// One row of the read-ahead cache: its links, the break levels that change at it
// (bit L-1 for level L), then one value cell per input.
struct GreCachedRow {
    GreCachedRow* next;
    GreCachedRow* previous;
    uint32_t breakBits;
};
// The read-ahead cache, with the host's callbacks that the replay ones stand in for.
struct GrePrefetchCache {
    GreEngineContext* ctx;
    uint32_t savedRecordCode;    // 1 or 5, 0 when nothing was replaced
    uint32_t savedValueVariant;  // 2, 3 or 4
    FARPROC savedRecord;
    FARPROC savedValue;
    uint32_t rowsRead;
    uint32_t rowCount;
    GreCachedRow* first;
    GreCachedRow* last;
    GreCachedRow* cursor;        // the row being replayed
    int32_t inProgress;          // rows are being read from the host
};
#pragma pack(pop)
#if defined(__i386__)
static_assert(sizeof(GreCachedRow) == 12 && sizeof(GrePrefetchCache) == 44);
#endif

inline GreValueCell* GreCachedCells(GreCachedRow* row) {
    return reinterpret_cast<GreValueCell*>(reinterpret_cast<char*>(row) + sizeof(GreCachedRow));
}

// Which callbacks in place are the engine's own, served without the window.
enum GreOwnFetch : uint16_t {
    GRE_OWN_FETCH_NONE = 0,       // the host's
    GRE_OWN_FETCH_DATA_FILE = 1,  // the report's data file (GreInputFileOpen)
    GRE_OWN_FETCH_REPLAY = 2,     // the rows read ahead
};

// -1, 0 or 1. Cells of different types differ (-1). Dates and numbers by value, a
// null one below any other; texts by the locale's order, no text below any text;
// objects and longs by their 4-byte value.
int GreCompareValues(const GreValueCell* a, const GreValueCell* b);
// The outermost break level (1 to 8, among the levels that have a group) whose break
// input differs between the two rows; 1 without a previous row; 0 when none differs
// or there are no break groups.
uint32_t GreFirstChangedLevel(GreEngineContext* ctx, const GreValueCell* previous, const GreValueCell* row);

// The positioner's answer for mode 1 (first row) or 2 (next row); 0 without one.
int GreCallFetch(GreEngineContext* ctx, uint32_t mode);
// A new row of the host's values for every input the run fetches, or null (the row
// was refused; *fault and *input say why). Without a getter the row is all zero.
GreValueCell* GreFetchRow(GreEngineContext* ctx, uint32_t* fault, uint32_t* input);
// The listeners hear of a value of the row being read: the action (a GreNoticeAction),
// the input's handle and the detail.
void GreValueNotice(GreEngineContext* ctx, uint32_t action, uint32_t input, uint32_t detail);
// The row being read cannot be had (fault, and the input when one is to blame): the
// data end before it and the listeners are told which row it was.
void GreRowRefused(GreEngineContext* ctx, uint32_t input, uint32_t fault);
// Releases a row's texts and objects (objects only when the row owns them) and the row.
void GreFreeRow(GreEngineContext* ctx, GreValueCell* row);
// A block that the engine's allocator messages reallocated or freed: when it is the
// string buffer lent to the host's getter, the engine no longer gives it back itself.
void GreFetchBufferGone(void* block);
// Moves to the first (1) or next (2) row and takes it: 1, or 0 at the end of the data.
int GreFetchNext(GreEngineContext* ctx, uint32_t mode);
// Takes a fetched row: the first row of the data, a row that starts new groups (it
// waits as the look-ahead row) or the next row of the same groups.
void GreAcceptRow(GreEngineContext* ctx, GreValueCell* row, uint32_t number);
// The look-ahead row becomes current: 1, or 0 when there is none.
int GreAdvanceRow(GreEngineContext* ctx);
// The previous row stands in for the current one (when there is one), and back.
void GreUsePreviousRow(GreEngineContext* ctx);
void GreRestoreCurrentRow(GreEngineContext* ctx);
// Frees the previous, current and look-ahead rows.
void GreFreeRowSlots(GreEngineContext* ctx);
// The data start again from the first row: end of data cleared, the slots freed.
void GreRestartData(GreEngineContext* ctx);
// Totals and crosstabs: reset at a break level (0 the whole run), and the current row
// taken into them; each only when the report has some.
void GreRunResetLevel(GreEngineContext* ctx, uint32_t level);
void GreRunAccumulate(GreEngineContext* ctx);

// Reads every row ahead for the totals' pre-pass and installs the replay callbacks.
// 1, or 0 when memory ran out. A refused row ends the rows read, as it ends the data.
int GrePrefetchAllRows(GreEngineContext* ctx);
// Puts the host's callbacks back and frees the cache with its values.
void GreEndPrefetch(GreEngineContext* ctx);
// While the rows are read ahead: the cell of the input (from 0) of the row just read;
// null otherwise.
const GreValueCell* GrePrefetchCell(GreEngineContext* ctx, uint32_t index);
// For the expression callbacks: the data ended before the first row; the current
// row's cell of the input (from 0), null without one; the current row's number.
bool GreRunEndedEmpty(GreEngineContext* ctx);
const GreValueCell* GreRowCell(GreEngineContext* ctx, uint32_t index);
uint32_t GreRunRowNumber(GreEngineContext* ctx);

// The smallest average character width and line height over the fields' realized
// fonts, in thousandths of an inch: the cell of plain-text output. A field visitor of
// GreForEachField whose user value is a GreCharCell; answers 1.
struct GreCharCell {
    int32_t width;
    int32_t height;
    int32_t measured;  // 0 until a field set both values
};
int GreCharCellMeasure(GreEngineContext* ctx, uint32_t field, void* cell);
