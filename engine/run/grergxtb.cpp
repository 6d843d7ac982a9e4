// Crosstabs in a run: the run state of each active crosstab, made at run start,
// restarted by break level and freed at run end, and the rows taken in one by one.
#include "grergxtb.h"

#include <algorithm>
#include <cstring>

#include "grectx.h"
#include "gremain.h"
#include "gregee.h"
#include "grergxtblookup.h"
#include "grergxtbrun.h"
#include "grestrings.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// Work buffer slots: the column values, the row values, then the series.
constexpr uint32_t kRowSlots = GRE_AXIS_LEVELS;
constexpr uint32_t kSeriesSlots = 2 * GRE_AXIS_LEVELS;
using Slots = unsigned char (*)[GRE_XTAB_SLOT];

bool isActive(const GreCrosstabRec* rec) { return (rec->flags & GRE_XTAB_USED_BY_GRAPH) != 0; }

// The run state as it stands, for the run's own work on it.
GreCrosstabRun* stateOf(const GreCrosstabRec* rec) {
    return rec ? reinterpret_cast<GreCrosstabRun*>(rec->run) : nullptr;
}

template <typename Visit>
void forEachCrosstab(GreEngineContext* ctx, Visit&& visit) {
    for (uint32_t h = ctx->firstCrosstab; auto* rec = GreCrosstabFromHandle(ctx, h); h = rec->link.next) visit(rec);
}

void readAxis(GreEngineContext* ctx, const uint32_t formulas[GRE_AXIS_LEVELS], GreCrosstabAxis* axis) {
    axis->levels = GreCountFormulas(formulas);
    for (uint32_t k = 0; k < axis->levels; ++k)
        axis->types[k] = GEEGetExpressionDataType(ctx->expressions, GreHexp(formulas[k]));
}

// The run state of an active crosstab, with what it needs to know of the formulas.
GreCrosstabRun* makeRun(GreEngineContext* ctx, GreCrosstabRec* rec) {
    auto* run = static_cast<GreCrosstabRun*>(ToolsMemAlloc(sizeof(GreCrosstabRun)));
    if (!run) return nullptr;
    run->seriesCount = rec->series ? rec->seriesCount : 0;
    run->seriesTypes = static_cast<int16_t*>(ToolsMemAlloc(std::max<uint32_t>(run->seriesCount, 1) * sizeof(int16_t)));
    if (!run->seriesTypes) {
        ToolsMemFree(run);
        return nullptr;
    }
    readAxis(ctx, rec->rowFormulas, &run->rows);
    readAxis(ctx, rec->columnFormulas, &run->columns);
    for (uint32_t s = 0; s < run->seriesCount; ++s)
        run->seriesTypes[s] = GEEGetExpressionDataType(ctx->expressions, GreHexp(rec->series[s].expression));
    return run;
}

void clearResults(GreCrosstabRun* run) {
    GreCrosstabFreeCategories(run);
    ToolsMemFree(run->headings);
    run->headings = nullptr;
    run->flags = 0;
}

// What became of a row's formulas: valued, one that cannot be evaluated (a division by
// zero, a name the report no longer has), or no memory for a text.
enum class Evaluated { Valued, NoValue, NoMemory };

// One value into its slot; a text is allocated and its slot points at it. An empty
// text is the expression library's null: its slot stays without a text.
Evaluated evaluate(GreEngineContext* ctx, uint32_t formula, int16_t type, unsigned char* slot) {
    HEXP e = GreHexp(formula);
    switch (type) {
    case GEE_TYPE_NUMBER: {
        GreNumber scratch = {};
        if (!GEEEvaluateExpression(ctx->expressions, e, sizeof scratch, scratch)) return Evaluated::NoValue;
        std::memcpy(slot, scratch, sizeof scratch);
        return Evaluated::Valued;
    }
    case GEE_TYPE_DATETIME:
        return GEEEvaluateExpression(ctx->expressions, e, GRE_XTAB_SLOT, slot) ? Evaluated::Valued : Evaluated::NoValue;
    case GEE_TYPE_STRING: {
        uint32_t length = 0;
        if (!GEEEvaluateExpression(ctx->expressions, e, 0, &length)) return Evaluated::NoValue;
        if (length == 0) return Evaluated::Valued;
        auto* text = static_cast<char*>(ToolsMemAlloc(length + 1));
        if (!text) return Evaluated::NoMemory;
        if (!GEEEvaluateExpression(ctx->expressions, e, static_cast<LONG>(length + 1), text)) {
            ToolsMemFree(text);
            return Evaluated::NoValue;
        }
        GreCrosstabSetSlotText(slot, text);
        return Evaluated::Valued;
    }
    default: return Evaluated::NoValue;
    }
}

Evaluated evaluateAxis(GreEngineContext* ctx, const uint32_t formulas[GRE_AXIS_LEVELS], const GreCrosstabAxis& axis,
                       Slots slots) {
    for (uint32_t k = 0; k < axis.levels; ++k)
        if (const Evaluated e = evaluate(ctx, formulas[k], axis.types[k], slots[k]); e != Evaluated::Valued) return e;
    return Evaluated::Valued;
}

void accumulate(GreEngineContext* ctx, GreCrosstabRec* rec, GreCrosstabRun* run) {
    auto* work = reinterpret_cast<Slots>(ctx->crosstabWork);
    const uint32_t seriesCount = std::min({run->seriesCount, rec->series ? rec->seriesCount : 0u,
                                           ctx->crosstabWorkSeries});
    std::memset(ctx->crosstabWork, 0, (kSeriesSlots + ctx->crosstabWorkSeries) * GRE_XTAB_SLOT);
    Slots columnValues = work;
    Slots rowValues = work + kRowSlots;
    Slots seriesValues = work + kSeriesSlots;

    Evaluated evaluated = Evaluated::Valued;
    for (uint32_t s = 0; evaluated == Evaluated::Valued && s < seriesCount; ++s)
        evaluated = evaluate(ctx, rec->series[s].expression, run->seriesTypes[s], seriesValues[s]);
    if (evaluated == Evaluated::Valued) evaluated = evaluateAxis(ctx, rec->columnFormulas, run->columns, columnValues);
    if (evaluated == Evaluated::Valued) evaluated = evaluateAxis(ctx, rec->rowFormulas, run->rows, rowValues);
    if (evaluated == Evaluated::NoValue) {
        // Left out, as a total leaves out a row it cannot evaluate: the crosstab goes on
        // with the next rows, without a word per row.
        GreCrosstabFreeSlotTexts(columnValues, run->columns.levels, run->columns.types);
        GreCrosstabFreeSlotTexts(rowValues, run->rows.levels, run->rows.types);
        GreCrosstabFreeSlotTexts(seriesValues, seriesCount, run->seriesTypes);
        return;
    }
    const bool ok = evaluated == Evaluated::Valued;

    GreCrosstabCategory* column = nullptr;
    GreCrosstabCategory* row = nullptr;
    bool newColumn = false;
    bool newRow = false;
    if (ok) {
        if (run->columns.levels == 0 && run->firstColumn)
            column = run->firstColumn;
        else
            column = GreCrosstabFindCategory(run, false, columnValues, rec->columnLevels, &newColumn);
    }
    if (column) {
        if (run->rows.levels == 0 && run->firstRow)
            row = run->firstRow;
        else
            row = GreCrosstabFindCategory(run, true, rowValues, rec->rowLevels, &newRow);
    }
    // A new category keeps the texts of its values; every other text of the row goes.
    if (!newColumn) GreCrosstabFreeSlotTexts(columnValues, run->columns.levels, run->columns.types);
    if (!newRow) GreCrosstabFreeSlotTexts(rowValues, run->rows.levels, run->rows.types);

    GreCrosstabCell* cell =
        row ? GreCrosstabFindCell(run, column, row, rec->statShown[GRE_STAT_COUNT_UNIQUE] != 0) : nullptr;
    if (cell)
        GreCrosstabAccumulateCell(cell, seriesValues, run->seriesTypes, seriesCount, rec->statShown);
    else
        GreCrosstabRunFail(ctx, run);
    // The cell keeps copies of the texts it counts; the record's own texts go.
    GreCrosstabFreeSlotTexts(seriesValues, seriesCount, run->seriesTypes);
}

}  // namespace

GreCrosstabRun* GreCrosstabRunOf(const GreCrosstabRec* rec) {
    GreCrosstabRun* run = stateOf(rec);
    GreCrosstabSettle(run);
    return run;
}

void GreCrosstabRunFail(GreEngineContext* ctx, GreCrosstabRun* run) {
    if (run->flags & GRE_XTAB_RUN_FAILED) return;
    run->flags |= GRE_XTAB_RUN_FAILED;
    GreOutOfMemoryMessage(ctx->window);
}

void GreCrosstabFreeRun(GreCrosstabRec* rec) {
    GreCrosstabRun* run = stateOf(rec);
    if (!run) return;
    clearResults(run);
    ToolsMemFree(run->seriesTypes);
    ToolsMemFree(run);
    rec->run = nullptr;
}

int GreCrosstabsStartRun(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreCrosstabsEndRun(ctx);
    uint32_t largest = 0;
    bool ok = true;
    forEachCrosstab(ctx, [&](GreCrosstabRec* rec) {
        if (!ok || !isActive(rec)) return;
        GreCrosstabRun* run = makeRun(ctx, rec);
        if (!run) {
            ok = false;
            return;
        }
        rec->run = &run->head;
        largest = std::max(largest, run->seriesCount);
    });
    if (ok && largest) {
        ctx->crosstabWork = static_cast<unsigned char*>(ToolsMemAlloc((largest + kSeriesSlots) * GRE_XTAB_SLOT));
        ctx->crosstabWorkSeries = largest;
        ok = ctx->crosstabWork != nullptr;
    }
    if (ok) return 1;
    // Nothing half-made stays behind.
    GreCrosstabsEndRun(ctx);
    GreOutOfMemoryMessage(ctx->window);
    return 0;
}

int GreCrosstabsEndRun(GreEngineContext* ctx) {
    if (!ctx) return 1;
    forEachCrosstab(ctx, [](GreCrosstabRec* rec) { GreCrosstabFreeRun(rec); });
    ToolsMemFree(ctx->crosstabWork);
    ctx->crosstabWork = nullptr;
    ctx->crosstabWorkSeries = 0;
    return 1;
}

int GreCrosstabsResetLevel(GreEngineContext* ctx, uint32_t level) {
    if (!ctx) return 1;
    forEachCrosstab(ctx, [level](GreCrosstabRec* rec) {
        GreCrosstabRun* run = stateOf(rec);
        if (!run) return;
        if (level == 0 || (rec->breakLevel >= level && rec->breakLevel <= GRE_AXIS_LEVELS)) clearResults(run);
    });
    return 1;
}

int GreCrosstabsAccumulate(GreEngineContext* ctx) {
    if (!ctx || !ctx->crosstabWork) return 1;
    forEachCrosstab(ctx, [ctx](GreCrosstabRec* rec) {
        GreCrosstabRun* run = stateOf(rec);
        if (run && isActive(rec) && !(run->flags & GRE_XTAB_RUN_FAILED)) accumulate(ctx, rec, run);
    });
    return 1;
}

uint32_t GreCrosstabGetCount(const GreCrosstabRec* rec, uint32_t selector) {
    const GreCrosstabRun* run = stateOf(rec);
    if (!run) return 0;
    return selector ? run->head.columnCount : run->head.rowCount;
}
