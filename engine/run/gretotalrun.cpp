// Totals during a run: begin, take in each row, reset by break level, keep the values
// across a page break, the pre-pass per group, end. All arithmetic is the decimal
// number's.
#include <algorithm>
#include <cstring>

#include "grectx.h"
#include "gregee.h"
#include "grefetch.h"
#include "gretotal.h"
#include "unique.h"
#include "wendrix.h"

namespace {

// The total's own run-time marks: its last pre-pass group got no entry (no memory),
// so the rows of that group must not overwrite the entry of the group before; its
// distinct list holds texts (a text formula at the start of the run), whose copies
// are freed with the list's values.
constexpr uint32_t kPrepassLost = 0x4;
constexpr uint32_t kDistinctTexts = 0x8;
// Entries of a new buffer; a full one doubles, so that a run of many groups copies
// each entry a few times at most.
constexpr uint32_t kPrepassFirst = 100;

template <typename Visit>
void forEachUsed(GreEngineContext* ctx, Visit&& visit) {
    for (uint32_t h = ctx->firstTotal; auto* rec = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = rec->next)
        if (rec->flags & GRE_TOTAL_USED) visit(rec);
}

bool isPrepass(const GreTotalRec* rec) { return (rec->flags & GRE_TOTAL_PREPASS) != 0; }
bool isNull(const unsigned char* cell) { return ToolsNumIsNull(cell) != 0; }
void copy(unsigned char* to, const unsigned char* from) { std::memcpy(to, from, sizeof(GreNumber)); }
bool keepsSum(const GreTotalRec* rec) {
    return rec->aggregate == GRE_AGGREGATE_AVERAGE || rec->aggregate == GRE_AGGREGATE_SUM;
}

// Counting kinds start at zero, the others without a value.
void setInitial(GreTotalRec* rec) {
    switch (rec->aggregate) {
    case GRE_AGGREGATE_COUNT:
    case GRE_AGGREGATE_COUNT_NULL:
    case GRE_AGGREGATE_COUNT_UNIQUE: ToolsNumSetZero(rec->result, 0); break;
    default: ToolsNumSetNull(rec->result); break;
    }
}

void emptyDistinct(GreTotalRec* rec) {
    if (rec->flags & kDistinctTexts)
        GreUniqueListFreeTexts(rec->distinct);
    else
        GreUniqueListReset(rec->distinct);
}

void reset(GreTotalRec* rec) {
    rec->nullCount = 0;
    rec->rowCount = 0;
    if (keepsSum(rec)) ToolsNumSetNull(rec->runningSum);
    if (rec->aggregate == GRE_AGGREGATE_COUNT_UNIQUE) emptyDistinct(rec);
    setInitial(rec);
}

int typeOf(const GreEngineContext* ctx, const GreTotalRec* rec) {
    return GEEGetExpressionDataType(ctx->expressions, GreHexp(rec->formula));
}

// A text row: it counts, an empty text (the expression library's null) as a null row,
// and CountUnique counts the distinct texts. A text gives no number: the statistics of
// numbers keep no value.
void takeText(GreEngineContext* ctx, GreTotalRec* rec) {
    const HEXP formula = GreHexp(rec->formula);
    uint32_t length = 0;
    if (!GEEEvaluateExpression(ctx->expressions, formula, 0, &length)) return;
    ToolsNumSetNull(rec->current);
    ++rec->rowCount;
    if (length == 0) ++rec->nullCount;
    switch (rec->aggregate) {
    case GRE_AGGREGATE_COUNT: ToolsNumFromLong(rec->result, static_cast<int32_t>(rec->rowCount)); break;
    case GRE_AGGREGATE_COUNT_NULL: ToolsNumFromLong(rec->result, static_cast<int32_t>(rec->nullCount)); break;
    case GRE_AGGREGATE_COUNT_UNIQUE: {
        if (length == 0 || !(rec->flags & kDistinctTexts)) break;
        auto* text = static_cast<char*>(ToolsMemAlloc(length + 1));
        if (!text) break;
        if (GEEEvaluateExpression(ctx->expressions, formula, static_cast<LONG>(length + 1), text))
            ToolsNumFromLong(rec->result, static_cast<int32_t>(GreUniqueListAddText(rec->distinct, text)));
        ToolsMemFree(text);
        break;
    }
    default: break;
    }
}

// The formula's value (a number or a date) on the current row into the total's current
// value; false when the evaluation fails.
bool evaluate(GreEngineContext* ctx, GreTotalRec* rec, int type) {
    switch (type) {
    case GEE_TYPE_NUMBER:
    case GEE_TYPE_DATETIME:
        return GEEEvaluateExpression(ctx->expressions, GreHexp(rec->formula), sizeof(GreNumber), rec->current) != 0;
    default: return false;
    }
}

void takeRow(GreEngineContext* ctx, GreTotalRec* rec) {
    copy(rec->previous, rec->result);
    const int type = typeOf(ctx, rec);
    if (type == GEE_TYPE_STRING) {
        takeText(ctx, rec);
        return;
    }
    if (!evaluate(ctx, rec, type)) return;
    const unsigned char* value = rec->current;
    const bool null = isNull(value);
    ++rec->rowCount;
    if (null) ++rec->nullCount;
    if (keepsSum(rec)) {
        if (rec->rowCount == 1 || isNull(rec->runningSum))
            copy(rec->runningSum, value);
        else if (!null)
            ToolsNumAdd(rec->runningSum, rec->runningSum, value);
    }
    switch (rec->aggregate) {
    case GRE_AGGREGATE_VALUE: copy(rec->result, value); break;
    case GRE_AGGREGATE_AVERAGE:
        if (!isNull(rec->runningSum)) {
            GreNumber divisor;
            ToolsNumFromLong(divisor, static_cast<int32_t>(rec->rowCount - rec->nullCount));
            ToolsNumDiv(rec->result, rec->runningSum, divisor);
        }
        break;
    case GRE_AGGREGATE_COUNT: ToolsNumFromLong(rec->result, static_cast<int32_t>(rec->rowCount)); break;
    case GRE_AGGREGATE_MAXIMUM:
        if (isNull(rec->result) || (!null && ToolsNumCompare(value, rec->result) > 0)) copy(rec->result, value);
        break;
    case GRE_AGGREGATE_MINIMUM:
        if (isNull(rec->result) || (!null && ToolsNumCompare(value, rec->result) < 0)) copy(rec->result, value);
        break;
    case GRE_AGGREGATE_COUNT_NULL: ToolsNumFromLong(rec->result, static_cast<int32_t>(rec->nullCount)); break;
    case GRE_AGGREGATE_SUM: copy(rec->result, rec->runningSum); break;
    case GRE_AGGREGATE_COUNT_UNIQUE:
        // A list of texts takes no numbers (the formula's type changed during the run).
        if (!(rec->flags & kDistinctTexts))
            ToolsNumFromLong(rec->result, static_cast<int32_t>(GreUniqueListAdd(rec->distinct, value)));
        break;
    default: break;
    }
}

bool appendEntry(GreTotalRec* rec, uint32_t row) {
    if (rec->prepassCount == rec->prepassCapacity) {
        const uint64_t capacity = rec->prepassCapacity ? uint64_t{rec->prepassCapacity} * 2 : kPrepassFirst;
        const uint64_t bytes = capacity * sizeof(GreTotalPrepassEntry);
        if (bytes > UINT32_MAX) return false;
        auto* grown =
            static_cast<GreTotalPrepassEntry*>(ToolsMemRealloc(rec->prepass, static_cast<uint32_t>(bytes)));
        if (!grown) return false;
        rec->prepass = grown;
        rec->prepassCapacity = static_cast<uint32_t>(capacity);
    }
    GreTotalPrepassEntry& entry = rec->prepass[rec->prepassCount++];
    entry.row = row;
    copy(entry.result, rec->result);
    return true;
}

// One row of a total that keeps a result per group of its level.
void prepassGroupRow(GreEngineContext* ctx, GreTotalRec* rec, bool newGroup, uint32_t row) {
    if (newGroup || rec->prepassCount == 0) {
        // Every group gets its own entry and starts from nothing, also when its
        // first row cannot be evaluated.
        reset(rec);
        takeRow(ctx, rec);
        if (appendEntry(rec, row))
            rec->flags &= ~kPrepassLost;
        else
            rec->flags |= kPrepassLost;
        return;
    }
    takeRow(ctx, rec);
    if (rec->flags & kPrepassLost) return;
    GreTotalPrepassEntry& last = rec->prepass[rec->prepassCount - 1];
    last.row = row;
    copy(last.result, rec->result);
}

void freeRunData(GreTotalRec* rec) {
    if (rec->distinct) emptyDistinct(rec);
    GreUniqueListDestroy(rec->distinct);
    rec->distinct = nullptr;
    rec->flags &= ~kDistinctTexts;
    ToolsMemFree(rec->prepass);
    rec->prepass = nullptr;
    rec->prepassCapacity = 0;
    rec->prepassCount = 0;
    rec->flags &= ~kPrepassLost;
}

bool isBreakLevel(uint32_t level) { return level >= GRE_GROUP_BREAK_FIRST && level <= GRE_GROUP_BREAK_LAST; }

}  // namespace

int GreTotalsBeginRun(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreTotalsFollowGroups(ctx);
    ctx->totalsPrepass = 0;
    forEachUsed(ctx, [&](GreTotalRec* rec) {
        if (isPrepass(rec)) ctx->totalsPrepass = 1;
        freeRunData(rec);
        if (rec->aggregate == GRE_AGGREGATE_COUNT_UNIQUE) {
            rec->distinct = GreUniqueListCreate();
            if (rec->distinct && rec->formula && typeOf(ctx, rec) == GEE_TYPE_STRING) rec->flags |= kDistinctTexts;
        }
        reset(rec);
        copy(rec->previous, rec->result);
    });
    return 1;
}

int GreAccumulateTotals(GreEngineContext* ctx) {
    if (!ctx) return 0;
    forEachUsed(ctx, [&](GreTotalRec* rec) {
        if (!isPrepass(rec) && rec->formula) takeRow(ctx, rec);
    });
    return 1;
}

int GreResetTotals(GreEngineContext* ctx, uint32_t level) {
    if (!ctx) return 0;
    forEachUsed(ctx, [&](GreTotalRec* rec) {
        if (isPrepass(rec)) return;
        if (level == GRE_TOTAL_FIRST_FETCH) {
            reset(rec);
        } else if (isBreakLevel(level)) {
            // The ended group and every group inside it.
            if (isBreakLevel(rec->breakLevel) && rec->breakLevel >= level) reset(rec);
        } else if (level == GRE_TOTAL_PAGE && rec->breakLevel == GRE_TOTAL_PAGE) {
            reset(rec);
            if (rec->formula) takeRow(ctx, rec);
        }
    });
    return 1;
}

int GreStoreTotalValues(GreEngineContext* ctx, int store) {
    if (!ctx) return 0;
    forEachUsed(ctx, [&](GreTotalRec* rec) {
        if (isPrepass(rec) || !rec->formula) return;
        if (store) {
            copy(rec->saved, rec->result);
            copy(rec->result, rec->previous);
        } else {
            copy(rec->result, rec->saved);
        }
    });
    return 1;
}

int GreTotalsPrepassRow(GreEngineContext* ctx, const uint16_t* newGroup, uint32_t row) {
    if (!ctx) return 0;
    forEachUsed(ctx, [&](GreTotalRec* rec) {
        if (!isPrepass(rec) || !rec->formula) return;
        if (isBreakLevel(rec->breakLevel))
            prepassGroupRow(ctx, rec, newGroup && newGroup[rec->breakLevel - 1] != 0, row);
        else if (rec->breakLevel == GRE_TOTAL_FIRST_FETCH || rec->breakLevel == GRE_TOTAL_PAGE)
            takeRow(ctx, rec);
    });
    return 1;
}

int GreTotalPrepassValue(GreEngineContext* ctx, uint32_t total, uint32_t row, unsigned char* value) {
    const auto* rec = ctx ? GreRecordAs<GreTotalRec>(ctx, total, GRE_KIND_TOTAL) : nullptr;
    if (!value) return 0;
    // The entries follow the rows in order (each holds its group's last row): the row's
    // group is the first entry that ends at or after it. Read on every row shown.
    if (rec && rec->prepassCount) {
        const GreTotalPrepassEntry* first = rec->prepass;
        const GreTotalPrepassEntry* end = first + rec->prepassCount;
        const GreTotalPrepassEntry* at = std::lower_bound(
            first, end, row, [](const GreTotalPrepassEntry& entry, uint32_t wanted) { return entry.row < wanted; });
        if (at != end) {
            copy(value, at->result);
            return 1;
        }
    }
    ToolsNumSetNull(value);
    return 0;
}

int GreTotalsEndRun(GreEngineContext* ctx) {
    if (!ctx) return 0;
    for (uint32_t h = ctx->firstTotal; auto* rec = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = rec->next)
        freeRunData(rec);
    ctx->totalsPrepass = 0;
    return 1;
}

int GreTotalValue(GreEngineContext* ctx, uint32_t total, unsigned char* value) {
    const auto* rec = ctx ? GreRecordAs<GreTotalRec>(ctx, total, GRE_KIND_TOTAL) : nullptr;
    if (!rec || !value) return 0;
    if (isPrepass(rec) && isBreakLevel(rec->breakLevel))
        GreTotalPrepassValue(ctx, total, GreRunRowNumber(ctx), value);
    else
        copy(value, rec->result);
    return 1;
}
