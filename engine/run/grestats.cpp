// Statistics of the inputs over the rows of a run: one row of counters per input for
// the whole report and for each break level, each with the copy it had before the
// last record, so that a page footer can show the values above a break.
#include "grestats.h"

#include <cstring>

#include "gman.h"
#include "grectx.h"
#include "grefetch.h"
#include "grerec.h"
#include "wendrix.h"

namespace {

// A row is an array with one entry per input, so this size is right only while inputCount stays
// what it was when the row was allocated; save copies as many bytes.
uint32_t rowBytes(const GreEngineContext* ctx) { return ctx->inputCount * static_cast<uint32_t>(sizeof(GreInputStats)); }

// Guards every use of level - 1 as an index into levelStats: 0 and the report kinds fail here.
bool isBreakLevel(uint32_t level) { return level >= GRE_GROUP_BREAK_FIRST && level <= GRE_GROUP_BREAK_LAST; }

// Entries follow the order of the input list. The input's use marks move down one bit to become
// the GRE_STATS_ flags: input flags 0x12 give 0x9, fetched and sum. Only the flags are set here;
// start fills in the counters.
GreInputStats* newRow(GreEngineContext* ctx) {
    uint32_t size = rowBytes(ctx);
    auto* row = static_cast<GreInputStats*>(GmanAlloc(ctx->statsPool, &size));
    if (!row) return nullptr;
    uint32_t i = 0;
    for (uint32_t h = ctx->firstInput; auto* input = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT) ;
         h = input->next, ++i) {
        // An input list longer than inputCount would otherwise be written past the end of the row.
        if (i >= ctx->inputCount) break;
        // Fetched, kept maximum, minimum and sum: the use marks of the reference scan.
        row[i].flags = (input->flags >> 1) & 0xF;
    }
    return row;
}

// The caller's pointer is cleared, so freeing again, or freeing a row that was not made, does
// nothing.
void freeRow(GreEngineContext* ctx, GreInputStats*& row) {
    if (row) GmanRelease(ctx->statsPool, row);
    row = nullptr;
}

// The number cell of the input on the current row, or null for any other value.
const GreValueCell* numberOf(GreEngineContext* ctx, const GreInputStats& s, uint32_t index) {
    // An input without the fetched mark has no cell looked up; its rows are still counted by the
    // callers.
    if (!(s.flags & GRE_STATS_FETCHED)) return nullptr;
    const GreValueCell* cell = GreRowCell(ctx, index);
    return cell && cell->type == GRE_TYPE_NUMBER ? cell : nullptr;
}

// The current row is the first one counted, so count begins at 1. The flags are carried across the
// clearing, because without them later rows would collect no numbers.
void start(GreEngineContext* ctx, GreInputStats* row) {
    for (uint32_t i = 0; i < ctx->inputCount; ++i) {
        GreInputStats& s = row[i];
        const uint32_t flags = s.flags;
        std::memset(&s, 0, sizeof s);
        s.flags = flags;
        s.count = 1;
        const GreValueCell* cell = numberOf(ctx, s, i);
        if (!cell) continue;
        // A null number is copied as well; add then lets the next number take its place.
        if (flags & GRE_STATS_MAXIMUM) s.maximum = *cell;
        if (flags & GRE_STATS_MINIMUM) s.minimum = *cell;
        if (flags & GRE_STATS_SUM) std::memcpy(s.sum, cell->value, sizeof s.sum);
        if (ToolsNumIsNull(cell->value)) s.nullCount = 1;
    }
}

void add(GreEngineContext* ctx, GreInputStats* row) {
    for (uint32_t i = 0; i < ctx->inputCount; ++i) {
        GreInputStats& s = row[i];
        // Counted before the cell is looked at, so that rows without a number cell count too.
        ++s.count;
        const GreValueCell* cell = numberOf(ctx, s, i);
        if (!cell) continue;
        const unsigned char* value = cell->value;
        const bool null = ToolsNumIsNull(value) != 0;
        if (null) ++s.nullCount;
        // A null extreme gives way to whatever comes, but a null never displaces a number: null,
        // 5, null, 3 leaves maximum 5 and minimum 3.
        if ((s.flags & GRE_STATS_MAXIMUM) &&
            (ToolsNumIsNull(s.maximum.value) || (!null && ToolsNumCompare(value, s.maximum.value) > 0)))
            s.maximum = *cell;
        if ((s.flags & GRE_STATS_MINIMUM) &&
            (ToolsNumIsNull(s.minimum.value) || (!null && ToolsNumCompare(value, s.minimum.value) < 0)))
            s.minimum = *cell;
        if (s.flags & GRE_STATS_SUM) {
            // Nulls are passed over and the first number is copied, not added to a null: null, 4,
            // null, 6 gives sum 10, count 4 and null count 2.
            if (ToolsNumIsNull(s.sum))
                std::memcpy(s.sum, value, sizeof s.sum);
            else if (!null)
                ToolsNumAdd(s.sum, s.sum, value);
        }
    }
}

// Must run before start or add changes rows[0], since rows[1] has to keep the values without the
// current row.
void save(GreEngineContext* ctx, GreInputStats* const (&rows)[2]) {
    if (rows[0] && rows[1]) std::memcpy(rows[1], rows[0], rowBytes(ctx));
}

// The innermost break level that has a group, 0 for none.
uint32_t innermostLevel(const GreEngineContext* ctx) {
    for (uint32_t level = GRE_GROUP_BREAK_LAST; level >= GRE_GROUP_BREAK_FIRST; --level)
        if (ctx->runBlocks[level][GRE_GROUP_COLUMN]) return level;
    return 0;
}

}  // namespace

// Relies on runBlocks being filled and the stats pool being made, as GreReportOpen does first.
// Only levels with a group get rows, so the other levels stay null.
int GreLevelAccumulatorsAlloc(GreEngineContext* ctx) {
    GreLevelAccumulatorsFree(ctx);
    // Having no inputs is a success without rows; starting, adding and updating then return at
    // once on the null report row.
    if (ctx->inputCount == 0) return 1;
    bool ok = (ctx->reportStats[0] = newRow(ctx)) && (ctx->reportStats[1] = newRow(ctx));
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; ok && level <= GRE_GROUP_BREAK_LAST; ++level)
        if (ctx->runBlocks[level][GRE_GROUP_COLUMN])
            ok = (ctx->levelStats[level - 1][0] = newRow(ctx)) && (ctx->levelStats[level - 1][1] = newRow(ctx));
    if (!ok) GreLevelAccumulatorsFree(ctx);
    return ok ? 1 : 0;
}

// Has to run before the stats pool is destroyed, because the rows go back to it; releaseRun keeps
// that order.
void GreLevelAccumulatorsFree(GreEngineContext* ctx) {
    for (GreInputStats*& row : ctx->reportStats) freeRow(ctx, row);
    for (auto& level : ctx->levelStats)
        for (GreInputStats*& row : level) freeRow(ctx, row);
    std::memset(ctx->levelStarted, 0, sizeof ctx->levelStarted);
}

void GreReportAccumulatorsStart(GreEngineContext* ctx) {
    if (!ctx->reportStats[0]) return;
    save(ctx, ctx->reportStats);
    start(ctx, ctx->reportStats[0]);
}

void GreReportAccumulatorsAdd(GreEngineContext* ctx) {
    if (!ctx->reportStats[0]) return;
    save(ctx, ctx->reportStats);
    add(ctx, ctx->reportStats[0]);
}

const GreInputStats* GreLevelAccumulators(GreEngineContext* ctx, uint16_t kind) {
    const int which = ctx->formatWithPrevious ? 1 : 0;
    // Without groups the innermost level is 0, which is no break level, so a detail falls through
    // to the report's row.
    const uint32_t level = kind == GRE_GROUP_DETAIL ? innermostLevel(ctx) : kind;
    if (isBreakLevel(level)) return ctx->levelStats[level - 1][which];
    return ctx->reportStats[which];
}

// A header already counts the current row, so the first detail after it only clears the started
// mark. With a header and details on rows 1 and 2, the count goes 1, 1, 2. Saving again at that
// first detail would overwrite the ended group's values in the saved copy.
void GreLevelAccumulatorsUpdate(GreEngineContext* ctx, uint16_t kind, uint16_t slot) {
    if (!ctx->reportStats[0]) return;
    if (slot == GRE_SLOT_HEADER) {
        if (!isBreakLevel(kind) || !ctx->levelStats[kind - 1][0]) return;
        save(ctx, ctx->levelStats[kind - 1]);
        start(ctx, ctx->levelStats[kind - 1][0]);
        ctx->levelStarted[kind - 1] = 1;
        return;
    }
    if (slot != GRE_SLOT_DETAIL || kind != GRE_GROUP_DETAIL) return;
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level) {
        GreInputStats* const(&rows)[2] = ctx->levelStats[level - 1];
        if (!rows[0]) continue;
        if (ctx->levelStarted[level - 1]) {
            ctx->levelStarted[level - 1] = 0;
            continue;
        }
        save(ctx, rows);
        add(ctx, rows[0]);
    }
}

const void* GreStatisticsRow(GreEngineContext* ctx, bool reportLevel) {
    if (!ctx || !ctx->runOpen) return nullptr;
    return GreLevelAccumulators(ctx, reportLevel ? static_cast<uint16_t>(GRE_GROUP_REPORT) : ctx->runBlockKind);
}

int GreAccumulatorValue(GreEngineContext* ctx, const void* row, uint32_t index, int kind, unsigned char* value) {
    const auto* stats = static_cast<const GreInputStats*>(row);
    if (!ctx || !stats || !value || index >= ctx->inputCount) return 0;
    const GreInputStats& s = stats[index];
    switch (kind) {
    case 1:
    case 8:
        // The divisor leaves out null rows: sum 10 over 4 rows with 2 nulls gives 5. When every
        // row was null the average is zero, not null.
        if (s.count != 0 && s.count != s.nullCount) {
            if (ToolsNumIsNull(s.sum)) {
                ToolsNumSetNull(value);
            } else {
                GreNumber divisor = {};
                ToolsNumFromLong(divisor, static_cast<int32_t>(s.count - s.nullCount));
                ToolsNumDiv(value, s.sum, divisor);
            }
        } else {
            ToolsNumSetZero(value, 0);
        }
        return 1;
    case 2: ToolsNumFromLong(value, static_cast<int32_t>(s.count)); return 1;
    case 5:
    // Only the number is copied out, not the cell's type.
    case 10: std::memcpy(value, s.maximum.value, sizeof s.maximum.value); return 1;
    case 6:
    case 11: std::memcpy(value, s.minimum.value, sizeof s.minimum.value); return 1;
    // Kinds 7 and 9 come from the context, not from the row, yet they still need a row and a valid
    // index to get past the checks above.
    case 7: ToolsNumFromLong(value, ctx->fillPage); return 1;
    case 9: ToolsNumFromLong(value, static_cast<int32_t>(ctx->groupCounter)); return 1;
    case 12:
    case 13: std::memcpy(value, s.sum, sizeof s.sum); return 1;
    default: return 0;
    }
}
