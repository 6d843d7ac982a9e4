// Rows of a run from the host: the positioner moves the host's data to the first or
// the next row, the getter fills one value cell per input. A row becomes current, or
// waits as the look-ahead row while the footers of the groups it ends are output.
#include "grefetch.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "ferrity.h"
#include "gman.h"
#include "greblockcache.h"
#include "grectx.h"
#include "greerror.h"
#include "greinfile.h"
#include "grenotif.h"
#include "grerec.h"
#include "grergxtb.h"
#include "grestats.h"
#include "gretotal.h"
#include "textorder.h"
#include "wendrix.h"

namespace {
// The string buffer lent to the host's getter while it runs, else null.
void* g_lent = nullptr;
}  // namespace

void GreFetchBufferGone(void* block) {
    if (block && block == g_lent) g_lent = nullptr;
}

namespace {

constexpr char kModule[] = "GREFETCH.C";
constexpr uint32_t kStringBuffer = 64;         // the least room of an engine string buffer
constexpr uint32_t kLongestDeclared = 0xFFFF;  // declared lengths beyond this get no more room

template <typename F>
F callbackAs(FARPROC proc) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(proc));
}

char* textOf(const GreValueCell& cell) {
    char* text = nullptr;
    std::memcpy(&text, cell.value, sizeof text);
    return text;
}

void setText(GreValueCell& cell, const char* text) { std::memcpy(cell.value, &text, sizeof text); }

uint32_t objectOf(const GreValueCell& cell) {
    uint32_t object = 0;
    std::memcpy(&object, cell.value, sizeof object);
    return object;
}

// Texts of rows are blocks of the tools allocator, whether they came from the pool or
// from the host: the pool keeps them for reuse while the host takes engine buffers.
void releaseText(GreEngineContext* ctx, char* text) {
    if (!text) return;
    if (ctx->engineStrings && ctx->stringPool)
        GmanRelease(ctx->stringPool, text);
    else
        ToolsMemFree(text);
}

// A decimal cell as the host may hand it: no value, or 1 to 12 stored bytes whose
// digits are base-100 digits (a negative number's complements end with 101).
bool validDecimal(const unsigned char* cell) {
    const uint32_t length = cell[0];
    if (length == 0) return true;
    if (length > 12) return false;
    if (cell[1] & 0x80) {
        for (uint32_t i = 2; i <= length; ++i)
            if (cell[i] > 99) return false;
        return true;
    }
    if (length < 2 || cell[length] != 101) return false;
    for (uint32_t i = 2; i < length; ++i)
        if (cell[i] < 1 || cell[i] > 100) return false;
    return true;
}

// Objects of rows replayed from the read-ahead cache belong to the cache.
bool rowsOwnObjects(const GreEngineContext* ctx) { return !ctx->prefetch || ctx->prefetch->inProgress; }

void freeSlot(GreEngineContext* ctx, GreRowSlot& slot) {
    if (slot.cells) GreFreeRow(ctx, slot.cells);
    slot = GreRowSlot{};
}

// The row becomes current; the current one becomes the previous one.
void makeCurrent(GreEngineContext* ctx, GreValueCell* row, uint32_t number) {
    freeSlot(ctx, ctx->previousRow);
    ctx->previousRow = ctx->currentRow;
    ctx->currentRow = GreRowSlot{row, number};
}

// The data ended before the row of that number: the host is told why.
void endEarly(GreEngineContext* ctx, uint32_t number, uint32_t input, uint32_t fault) {
    ctx->rowFault = fault;
    GreNotify(ctx, 0, GRE_NOTE_DATA_ENDED_EARLY, number, input, 0, fault);
}

// The number of the row being read: of the read-ahead while it reads, else of the run.
uint32_t rowBeingRead(const GreEngineContext* ctx) {
    const GrePrefetchCache* cache = ctx->prefetch;
    return cache && cache->inProgress ? cache->rowsRead + 1 : ctx->rowsFetched + 1;
}

// No row at all: totals and crosstabs start and take in the empty values once.
void startWithoutRows(GreEngineContext* ctx) {
    GreRunResetLevel(ctx, 0);
    GreRunAccumulate(ctx);
}

// The cell holds no value (all zero is no value of every type) and the listeners hear
// of the row, the input and why.
void dropValue(GreEngineContext* ctx, const GreInputRec* input, GreValueCell& cell, uint32_t why) {
    std::memset(cell.value, 0, sizeof cell.value);
    GreValueNotice(ctx, GRE_NOTE_VALUE_DROPPED, input->head.handle, why);
}

BOOL replayValueOf(GreEngineContext* ctx, GreValueCell* cell, uint32_t index);
BOOL replayRowOf(GreEngineContext* ctx, uint32_t mode);

BOOL callGetter(GreEngineContext* ctx, const GreInputRec* input, GreValueCell* cell, uint32_t index) {
    if (ctx->ownFetch == GRE_OWN_FETCH_DATA_FILE) return GreInputFileValue(ctx, cell, index);
    if (ctx->ownFetch == GRE_OWN_FETCH_REPLAY) return replayValueOf(ctx, cell, index);
    const uint32_t report = ctx->report;
    const uint32_t handle = input->head.handle;
    const uint32_t hostWord = input->head.user;
    const uintptr_t user = reinterpret_cast<uintptr_t>(ctx->windowInstance);
    FARPROC getter = ctx->fetchValue[ctx->fetchVariant - 2];
    switch (ctx->fetchVariant) {
    case 2: return callbackAs<GreValueProc2>(getter)(ctx->window, report, handle, cell, index);
    case 3: return callbackAs<GreValueProc3>(getter)(ctx->window, report, handle, cell, index, hostWord);
    default: return callbackAs<GreValueProc4>(getter)(ctx->window, report, handle, cell, index, hostWord, user);
    }
}

// Checks the value the getter left in a cell; 0 when it can be taken, else the fault.
// A refused cell keeps nothing that the row would free wrongly. The cell's type is the
// input's again whatever the getter wrote, so a value of another type, or a number or
// date whose bytes are no decimal cell, is only a bad value: it becomes no value, the
// listeners are told of the row and the input, and the row stays. Type 0 left in the
// cell is such another type: the bytes are no value of the input's type.
uint32_t checkCell(GreEngineContext* ctx, const GreInputRec* input, GreValueCell& cell, uint16_t leftType,
                   char* buffer) {
    if (leftType != cell.type) {
        // The bytes are of another type: never read as this one (a number's bytes are no
        // text address, a text's address no number). What the getter put there is its
        // own; only the engine's lent buffer goes back.
        if (buffer) releaseText(ctx, buffer);
        dropValue(ctx, input, cell, GRE_ROW_WRONG_TYPE);
        return 0;
    }
    switch (cell.type) {
    case GRE_TYPE_DATE:
    case GRE_TYPE_NUMBER:
        if (!validDecimal(cell.value)) dropValue(ctx, input, cell, GRE_ROW_BAD_NUMBER);
        return 0;
    case GRE_TYPE_STRING: {
        const char* text = textOf(cell);
        // The getter gave no value or a block of its own: the engine's buffer goes back.
        if (buffer && text != buffer) releaseText(ctx, buffer);
        if (text && !std::memchr(text, 0, ToolsMemSize(text))) return GRE_ROW_TEXT_UNTERMINATED;
        return 0;
    }
    default: return 0;
    }
}

// The replay callbacks: the cached rows in place of the host's.
BOOL replayRowOf(GreEngineContext* ctx, uint32_t mode) {
    GrePrefetchCache* cache = ctx->prefetch;
    if (!cache) return FALSE;
    if ((mode & 0xFFFF) == GRE_FETCH_FIRST)
        cache->cursor = cache->first;
    else
        cache->cursor = cache->cursor ? cache->cursor->next : nullptr;
    return cache->cursor != nullptr;
}

BOOL CALLBACK replayRecord(HWND engine, uint32_t, uint32_t mode) {
    GreEngineContext* ctx = GreContextOf(engine);
    return ctx ? replayRowOf(ctx, mode) : FALSE;
}

char* copyText(const char* text) {
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length + 1)));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

BOOL replayValueOf(GreEngineContext* ctx, GreValueCell* cell, uint32_t index) {
    GrePrefetchCache* cache = ctx->prefetch;
    if (!cache || !cache->cursor || !cell || index == 0 || index > ctx->inputCount) return FALSE;
    const GreValueCell& from = GreCachedCells(cache->cursor)[index - 1];
    switch (cell->type) {
    case GRE_TYPE_STRING: {
        const char* text = textOf(from);
        char* buffer = ctx->engineStrings ? textOf(*cell) : nullptr;
        if (!text) {
            // No value stays no value, as the host gave it.
            setText(*cell, nullptr);
            return TRUE;
        }
        const size_t length = std::strlen(text);
        if (buffer && length < ToolsMemSize(buffer)) {
            std::memcpy(buffer, text, length + 1);
            return TRUE;
        }
        char* copy = copyText(text);
        if (!copy) {
            if (ctx->engineStrings) GreInternalError(kModule, 1004);
            return FALSE;
        }
        setText(*cell, copy);
        return TRUE;
    }
    default:
        std::memcpy(cell->value, from.value, sizeof cell->value);
        return TRUE;
    }
}

BOOL CALLBACK replayValue(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t) {
    GreEngineContext* ctx = GreContextOf(engine);
    return ctx ? replayValueOf(ctx, cell, index) : FALSE;
}

void freeCachedRows(GreEngineContext* ctx, GrePrefetchCache* cache) {
    for (GreCachedRow* row = cache->first; row;) {
        GreCachedRow* next = row->next;
        GreValueCell* cells = GreCachedCells(row);
        for (uint32_t i = 0; i < ctx->inputCount; ++i) {
            if (cells[i].type == GRE_TYPE_STRING) releaseText(ctx, textOf(cells[i]));
            if (cells[i].type == GRE_TYPE_OBJECT && objectOf(cells[i])) GoomDeleteObject(objectOf(cells[i]));
        }
        ToolsMemFree(row);
        row = next;
    }
    cache->first = cache->last = cache->cursor = nullptr;
    cache->rowCount = 0;
}

}  // namespace

// Comparison and breaks ------------------------------------------------------------------

int GreCompareValues(const GreValueCell* a, const GreValueCell* b) {
    if (!a || !b || a->type != b->type) return -1;
    switch (a->type) {
    case GRE_TYPE_DATE:
    case GRE_TYPE_NUMBER: {
        // By value: a date with a time of day and one without order by their day numbers.
        const int32_t order = ToolsNumCompare(a->value, b->value);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    case GRE_TYPE_STRING: {
        const char* ta = textOf(*a);
        const char* tb = textOf(*b);
        if (ta && tb) {
            // The same bytes are equal in every locale; only texts that differ ask the
            // user's order (the break test runs on every row).
            if (std::strcmp(ta, tb) == 0) return 0;
            return ToolsStrCollate(ta, tb);
        }
        return ta ? 1 : tb ? -1 : 0;
    }
    case GRE_TYPE_OBJECT: {
        const uint32_t va = objectOf(*a), vb = objectOf(*b);
        return va < vb ? -1 : va > vb ? 1 : 0;
    }
    default: return -1;
    }
}

uint32_t GreFirstChangedLevel(GreEngineContext* ctx, const GreValueCell* previous, const GreValueCell* row) {
    if (!ctx || !row) return 0;
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level) {
        const auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->runBlocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP);
        if (!group) continue;
        if (!previous) return level;
        const uint32_t position = group->breakPosition;
        if (position == 0 || position > ctx->inputCount) continue;
        if (GreCompareValues(&previous[position - 1], &row[position - 1]) != 0) return level;
    }
    return 0;
}

// Fetching -------------------------------------------------------------------------------

int GreCallFetch(GreEngineContext* ctx, uint32_t mode) {
    if (ctx->ownFetch == GRE_OWN_FETCH_DATA_FILE) return GreInputFileRow(ctx, mode) ? 1 : 0;
    if (ctx->ownFetch == GRE_OWN_FETCH_REPLAY) return replayRowOf(ctx, mode) ? 1 : 0;
    if (ctx->fetchRecord) return callbackAs<GreRecordProc>(ctx->fetchRecord)(ctx->window, ctx->report, mode) ? 1 : 0;
    if (ctx->fetchRecordUser)
        return callbackAs<GreRecordUserProc>(ctx->fetchRecordUser)(ctx->window, ctx->report, mode & 0xFFFF,
                                                                   reinterpret_cast<uintptr_t>(ctx->windowInstance))
                   ? 1
                   : 0;
    GreInternalError(kModule, 1593);
    return 0;
}

GreValueCell* GreFetchRow(GreEngineContext* ctx, uint32_t* fault, uint32_t* badInput) {
    *fault = 0;
    *badInput = 0;
    const uint32_t n = ctx->inputCount;
    auto* row = static_cast<GreValueCell*>(GreCacheAlloc(ctx, n * static_cast<uint32_t>(sizeof(GreValueCell))));
    if (!row) {
        *fault = GRE_ROW_NO_MEMORY;
        return nullptr;
    }
    const uint16_t variant = ctx->fetchVariant;
    if (variant < 2 || variant > 4 || !ctx->fetchValue[variant - 2]) return row;
    uint32_t i = 0;
    for (uint32_t h = ctx->firstInput; auto* input = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT);
         h = input->next, ++i) {
        if (i >= n) break;
        if (!(input->flags & GRE_INPUT_FETCHED)) continue;
        GreValueCell& cell = row[i];
        const uint16_t type = input->dataType;
        cell.type = type;
        char* buffer = nullptr;
        if (type == GRE_TYPE_STRING && ctx->engineStrings) {
            // Room for the declared length, and never less than the customary 64 bytes.
            uint32_t size = std::max(kStringBuffer, std::min(input->length, kLongestDeclared) + 1);
            buffer = static_cast<char*>(GmanAlloc(ctx->stringPool, &size));
            if (!buffer) {
                *fault = GRE_ROW_NO_MEMORY;
                *badInput = input->head.handle;
                break;
            }
            setText(cell, buffer);
        }
        // A getter may grow the buffer it was lent (WM_GRE_MEM_REALLOC) or free it: the
        // cell then holds what the getter left, and the first buffer is not the engine's
        // to give back any more.
        g_lent = buffer;
        const BOOL ok = callGetter(ctx, input, &cell, i + 1);
        if (buffer && !g_lent) buffer = nullptr;
        g_lent = nullptr;
        const uint16_t left = cell.type;
        cell.type = type;
        if (!ok) {
            // What a failed getter left is not a value.
            if (buffer) releaseText(ctx, buffer);
            std::memset(cell.value, 0, sizeof cell.value);
            *fault = GRE_ROW_GETTER_FAILED;
        } else {
            *fault = checkCell(ctx, input, cell, left, buffer);
        }
        if (*fault) {
            *badInput = input->head.handle;
            break;
        }
    }
    if (*fault) {
        GreFreeRow(ctx, row);
        return nullptr;
    }
    return row;
}

void GreValueNotice(GreEngineContext* ctx, uint32_t action, uint32_t input, uint32_t detail) {
    GreNotify(ctx, 0, action, rowBeingRead(ctx), input, 0, detail);
}

void GreRowRefused(GreEngineContext* ctx, uint32_t input, uint32_t fault) { endEarly(ctx, rowBeingRead(ctx), input, fault); }

void GreFreeRow(GreEngineContext* ctx, GreValueCell* row) {
    if (!row) return;
    const bool ownsObjects = rowsOwnObjects(ctx);
    for (uint32_t i = 0; i < ctx->inputCount; ++i) {
        if (row[i].type == GRE_TYPE_STRING) releaseText(ctx, textOf(row[i]));
        if (row[i].type == GRE_TYPE_OBJECT && ownsObjects && objectOf(row[i])) GoomDeleteObject(objectOf(row[i]));
    }
    GreCacheFree(ctx, row);
}

void GreRunResetLevel(GreEngineContext* ctx, uint32_t level) {
    if (ctx->firstTotal) GreResetTotals(ctx, level);
    if (ctx->firstCrosstab) GreCrosstabsResetLevel(ctx, level);
}

void GreRunAccumulate(GreEngineContext* ctx) {
    if (ctx->firstTotal) GreAccumulateTotals(ctx);
    if (ctx->firstCrosstab) GreCrosstabsAccumulate(ctx);
}

int GreFetchNext(GreEngineContext* ctx, uint32_t mode) {
    if (!ctx || ctx->endOfData) return 0;
    if (mode != GRE_FETCH_FIRST && mode != GRE_FETCH_NEXT) {
        ctx->endOfData = 1;
        return 0;
    }
    if (mode == GRE_FETCH_FIRST) {
        ctx->groupCounter = 0;
        ctx->rowsFetched = 0;
    }
    // A report without inputs is one record, whatever the host has.
    if (ctx->inputCount == 0) {
        ctx->endOfData = 1;
        if (mode == GRE_FETCH_FIRST) startWithoutRows(ctx);
        return 0;
    }
    if (!ctx->fetchRecord && !ctx->fetchRecordUser) {
        ctx->endOfData = 1;
        endEarly(ctx, 0, 0, GRE_ROW_NO_POSITIONER);
        if (mode == GRE_FETCH_FIRST) startWithoutRows(ctx);
        return 0;
    }
    if (!GreCallFetch(ctx, mode)) {
        ctx->endOfData = 1;
        if (mode == GRE_FETCH_FIRST) startWithoutRows(ctx);
        return 0;
    }
    const uint32_t number = ctx->rowsFetched + 1;
    uint32_t fault = 0, input = 0;
    GreValueCell* row = GreFetchRow(ctx, &fault, &input);
    if (!row) {
        ctx->endOfData = 1;
        endEarly(ctx, number, input, fault);
        if (mode == GRE_FETCH_FIRST) startWithoutRows(ctx);
        return 0;
    }
    ctx->rowsFetched = number;
    GreAcceptRow(ctx, row, number);
    return 1;
}

void GreAcceptRow(GreEngineContext* ctx, GreValueCell* row, uint32_t number) {
    if (ctx->groupCounter == 0) {
        ctx->firstChangedLevel = GRE_GROUP_BREAK_FIRST;
        ctx->breakPhase = 0;
        ctx->groupCounter = 1;
        makeCurrent(ctx, row, number);
        freeSlot(ctx, ctx->aheadRow);
        GreReportAccumulatorsStart(ctx);
        GreRunResetLevel(ctx, 0);
        GreRunAccumulate(ctx);
        return;
    }
    if (const uint32_t level = GreFirstChangedLevel(ctx, ctx->currentRow.cells, row)) {
        // The current row stays until the footers of the ended groups are out.
        ctx->firstChangedLevel = level;
        ctx->breakPhase = 2;
        ctx->footerLevel = GRE_GROUP_BREAK_LAST;
        freeSlot(ctx, ctx->aheadRow);
        ctx->aheadRow = GreRowSlot{row, number};
        return;
    }
    makeCurrent(ctx, row, number);
    freeSlot(ctx, ctx->aheadRow);
    GreReportAccumulatorsAdd(ctx);
    GreRunAccumulate(ctx);
}

int GreAdvanceRow(GreEngineContext* ctx) {
    if (!ctx->aheadRow.cells) return 0;
    makeCurrent(ctx, ctx->aheadRow.cells, ctx->aheadRow.number);
    ctx->aheadRow = GreRowSlot{};
    return 1;
}

void GreUsePreviousRow(GreEngineContext* ctx) {
    if (ctx->savedRow.cells || !ctx->currentRow.cells || !ctx->previousRow.cells) return;
    ctx->savedRow = ctx->currentRow;
    ctx->currentRow = ctx->previousRow;
}

void GreRestoreCurrentRow(GreEngineContext* ctx) {
    if (!ctx->savedRow.cells) return;
    ctx->currentRow = ctx->savedRow;
    ctx->savedRow = GreRowSlot{};
}

void GreFreeRowSlots(GreEngineContext* ctx) {
    GreRestoreCurrentRow(ctx);
    freeSlot(ctx, ctx->previousRow);
    freeSlot(ctx, ctx->currentRow);
    freeSlot(ctx, ctx->aheadRow);
}

void GreRestartData(GreEngineContext* ctx) {
    GreFreeRowSlots(ctx);
    ctx->endOfData = 0;
    ctx->rowFault = 0;
    ctx->rowsFetched = 0;
    ctx->groupCounter = 0;
    ctx->firstChangedLevel = GRE_GROUP_BREAK_FIRST;
    ctx->breakPhase = 0;
    ctx->footerLevel = GRE_GROUP_BREAK_LAST;
}

// Reading ahead ---------------------------------------------------------------------------

int GrePrefetchAllRows(GreEngineContext* ctx) {
    auto* cache = static_cast<GrePrefetchCache*>(ToolsMemAlloc(sizeof(GrePrefetchCache)));
    if (!cache) return 0;
    cache->ctx = ctx;
    ctx->prefetch = cache;
    if (ctx->inputCount == 0) return 1;

    cache->inProgress = 1;
    if (!ctx->fetchRecord && !ctx->fetchRecordUser) endEarly(ctx, 0, 0, GRE_ROW_NO_POSITIONER);
    const uint32_t cellBytes = ctx->inputCount * static_cast<uint32_t>(sizeof(GreValueCell));
    for (uint32_t mode = GRE_FETCH_FIRST; (ctx->fetchRecord || ctx->fetchRecordUser) && GreCallFetch(ctx, mode);
         mode = GRE_FETCH_NEXT) {
        const uint32_t number = cache->rowsRead + 1;
        uint32_t fault = 0, input = 0;
        GreValueCell* row = GreFetchRow(ctx, &fault, &input);
        auto* cached = row ? static_cast<GreCachedRow*>(ToolsMemAlloc(sizeof(GreCachedRow) + cellBytes)) : nullptr;
        if (!cached) {
            // The rows read so far are the data, as they would be without reading ahead.
            GreFreeRow(ctx, row);
            endEarly(ctx, number, input, row ? GRE_ROW_NO_MEMORY : fault);
            break;
        }
        cache->rowsRead = number;
        // The values move into the cache, strings and objects with them.
        std::memcpy(GreCachedCells(cached), row, cellBytes);
        GreCacheFree(ctx, row);
        GreCachedRow* before = cache->last;
        cached->previous = before;
        (before ? before->next : cache->first) = cached;
        cache->last = cached;
        ++cache->rowCount;

        uint16_t newGroup[8] = {};
        if (const uint32_t level =
                GreFirstChangedLevel(ctx, before ? GreCachedCells(before) : nullptr, GreCachedCells(cached)))
            for (uint32_t l = level; l <= GRE_GROUP_BREAK_LAST; ++l)
                if (ctx->runBlocks[l][GRE_GROUP_COLUMN]) {
                    newGroup[l - 1] = 1;
                    cached->breakBits |= 1u << (l - 1);
                }
        GreTotalsPrepassRow(ctx, newGroup, number);
    }
    cache->inProgress = 0;

    // The host's callbacks are kept in the cache while the replay ones serve the run.
    cache->savedRecordCode = ctx->fetchRecord || !ctx->fetchRecordUser ? GRE_FETCH_RECORD : GRE_FETCH_RECORD_USER;
    cache->savedRecord = ctx->fetchRecord ? ctx->fetchRecord : ctx->fetchRecordUser;
    cache->savedValueVariant = ctx->fetchVariant;
    cache->savedValue = ctx->fetchVariant >= 2 && ctx->fetchVariant <= 4 ? ctx->fetchValue[ctx->fetchVariant - 2] : nullptr;
    ctx->fetchRecord = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&replayRecord));
    ctx->fetchRecordUser = nullptr;
    std::fill(std::begin(ctx->fetchValue), std::end(ctx->fetchValue), nullptr);
    ctx->fetchValue[1] = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&replayValue));
    ctx->fetchVariant = 3;
    ctx->ownFetchSaved = ctx->ownFetch;
    ctx->ownFetch = GRE_OWN_FETCH_REPLAY;
    return 1;
}

void GreEndPrefetch(GreEngineContext* ctx) {
    GrePrefetchCache* cache = ctx ? ctx->prefetch : nullptr;
    if (!cache) return;
    if (cache->savedRecordCode) {
        ctx->fetchRecord = cache->savedRecordCode == GRE_FETCH_RECORD ? cache->savedRecord : nullptr;
        ctx->fetchRecordUser = cache->savedRecordCode == GRE_FETCH_RECORD_USER ? cache->savedRecord : nullptr;
        std::fill(std::begin(ctx->fetchValue), std::end(ctx->fetchValue), nullptr);
        ctx->fetchVariant = static_cast<uint16_t>(cache->savedValueVariant);
        if (ctx->fetchVariant >= 2 && ctx->fetchVariant <= 4) ctx->fetchValue[ctx->fetchVariant - 2] = cache->savedValue;
        ctx->ownFetch = ctx->ownFetchSaved;
        ctx->ownFetchSaved = GRE_OWN_FETCH_NONE;
    }
    freeCachedRows(ctx, cache);
    ctx->prefetch = nullptr;
    ToolsMemFree(cache);
}

const GreValueCell* GrePrefetchCell(GreEngineContext* ctx, uint32_t index) {
    const GrePrefetchCache* cache = ctx ? ctx->prefetch : nullptr;
    if (!cache || !cache->inProgress || !cache->last || index >= ctx->inputCount) return nullptr;
    return &GreCachedCells(cache->last)[index];
}

// What the expression callbacks read --------------------------------------------------------

bool GreRunEndedEmpty(GreEngineContext* ctx) {
    return ctx && ctx->runOpen && ctx->endOfData && ctx->rowsFetched == 0;
}

const GreValueCell* GreRowCell(GreEngineContext* ctx, uint32_t index) {
    if (!ctx || !ctx->currentRow.cells || index >= ctx->inputCount) return nullptr;
    return &ctx->currentRow.cells[index];
}

uint32_t GreRunRowNumber(GreEngineContext* ctx) {
    return ctx && ctx->currentRow.cells ? ctx->currentRow.number : 0;
}
