// Crosstab categories and cells: values compared by data type, categories and cells
// found through the run's lookup or made and linked into their lists and chains, and
// the accumulation of a record.
#include <cstring>

#include "exvoral.h"
#include "grergxtblookup.h"
#include "grergxtbrun.h"
#include "grevalue.h"
#include "unique.h"
#include "textorder.h"
#include "wendrix.h"

namespace {

// Whether the values are the very ones the category holds (the same bytes, the same
// texts): then they compare equal at every level and no search is needed.
bool sameValues(const unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabCategory* at,
                const GreCrosstabAxis& axis) {
    // Compares only the levels the axis uses. An axis without formulas has none, so the loop does
    // not run and the answer is true.
    for (uint32_t k = 0; k < axis.levels; ++k) {
        if (axis.types[k] != GEE_TYPE_STRING) {
            // Different bytes may still stand for equal numbers. A false here costs only a lookup,
            // so the byte test need not be exact in that direction.
            if (std::memcmp(values[k], at->values[k], GRE_XTAB_SLOT) != 0) return false;
            continue;
        }
        const char* a = GreCrosstabSlotText(values[k]);
        const char* b = GreCrosstabSlotText(at->values[k]);
        // Two slots without a text match through the pointer test. One missing text against a
        // present one does not, and strcmp runs only when both exist.
        if (a != b && (!a || !b || std::strcmp(a, b) != 0)) return false;
    }
    return true;
}

}  // namespace

// Values -------------------------------------------------------------------------------

const char* GreCrosstabSlotText(const unsigned char* slot) {
    // The slot is a plain byte array that holds a pointer, so it is copied out rather than read
    // through a cast that would assume alignment.
    const char* text = nullptr;
    std::memcpy(&text, slot, sizeof text);
    return text;
}

void GreCrosstabSetSlotText(unsigned char* slot, char* text) {
    std::memcpy(slot, &text, sizeof text);
    // The byte after the pointer repeats the text's first character, or 0 for no text, so a slot
    // must be longer than a pointer.
    slot[sizeof text] = text ? static_cast<unsigned char>(text[0]) : 0;
}

void GreCrosstabFreeSlotTexts(unsigned char (*slots)[GRE_XTAB_SLOT], uint32_t count, const int16_t* types) {
    for (uint32_t k = 0; k < count; ++k) {
        if (types[k] != GEE_TYPE_STRING) continue;
        // The slot owns its text here. Call this only for slots whose texts were not handed to a
        // new category, or the category is left with freed memory.
        ToolsMemFree(const_cast<char*>(GreCrosstabSlotText(slots[k])));
        GreCrosstabSetSlotText(slots[k], nullptr);
    }
}

int GreCrosstabCompareValues(int16_t type, const unsigned char* a, const unsigned char* b) {
    switch (type) {
    case GEE_TYPE_NUMBER:
    // Dates compare by their day number, time of day included, nulls first.
    case GEE_TYPE_DATETIME: {
        const int32_t c = ToolsNumCompare(a, b);
        // Reduced to -1, 0 or 1, whatever size of result the number comparison gives.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case GEE_TYPE_STRING: {
        const char* ta = GreCrosstabSlotText(a);
        const char* tb = GreCrosstabSlotText(b);
        // A missing text sorts first: none against "A" gives -1, "A" against none gives 1, and
        // none against none gives 0.
        if (!ta || !tb) return ta ? 1 : (tb ? -1 : 0);
        // The user's order of texts, as every list the user sees ("Île-de-France" after
        // "Europe Est"); no shortcut by a first byte, whose order is the code page's.
        return ToolsStrCollate(ta, tb);
    }
    // A value of another type never compares equal, not even with itself.
    default: return -1;
    }
}

void GreCrosstabFormatValue(const GreEngineContext* ctx, int16_t type, const unsigned char* slot, const char* picture,
                            char* out, int32_t size) {
    // Emptied first, so a slot without a text or an unknown type yields an empty string. The
    // buffer needs room for at least one byte.
    out[0] = '\0';
    switch (type) {
    case GEE_TYPE_NUMBER: GreFormatText(slot, picture, out, size); break;
    case GEE_TYPE_DATETIME: GreFormatDateValue(ctx, slot, picture, out, size); break;
    case GEE_TYPE_STRING:
        if (const char* text = GreCrosstabSlotText(slot)) ToolsStrCopyN(out, text, size);
        break;
    default: break;
    }
}

// Categories and cells -----------------------------------------------------------------

GreCrosstabCategory* GreCrosstabFindCategory(GreCrosstabRun* run, bool rows, unsigned char (*values)[GRE_XTAB_SLOT],
                                             const uint16_t* options, bool* made) {
    *made = false;
    const GreCrosstabAxis& axis = rows ? run->rows : run->columns;
    GreCrosstabCategory** first = rows ? &run->firstRow : &run->firstColumn;
    GreCrosstabCategory** last = rows ? &run->lastRow : &run->lastColumn;
    uint32_t* count = rows ? &run->head.rowCount : &run->head.columnCount;
    // Consecutive records with the same values end here without a lookup. made stays false, so the
    // caller still owns the texts in values and frees them.
    if (*last && sameValues(values, *last, axis)) return *last;
    if (axis.levels == 0 && *first) return *last = *first;
    // The lookup is made at the first need and serves rows, columns and cells alike. A null return
    // makes accumulate mark the run as failed.
    if (!run->lookup && !(run->lookup = GreCrosstabLookupCreate())) return nullptr;
    if (GreCrosstabCategory* found = GreCrosstabLookupFind(run->lookup, rows, values, axis)) return *last = found;
    auto* category = static_cast<GreCrosstabCategory*>(ToolsMemAlloc(sizeof(GreCrosstabCategory)));
    if (!category) return nullptr;
    // Copies the slots, not the texts: the category now points at the caller's texts. If the
    // lookup refuses it, only the category is freed and made stays false, so the caller frees the
    // texts once.
    std::memcpy(category->values, values, axis.levels * GRE_XTAB_SLOT);
    if (!GreCrosstabLookupAdd(run->lookup, rows, category, axis, options)) {
        ToolsMemFree(category);
        return nullptr;
    }
    // At the head for now: the list is put in order when it is read.
    category->next = *first;
    // Numbered from 0 in order of first appearance. As each goes in at the head, three new
    // categories stand in the list as 2, 1, 0 until it is sorted.
    category->index = *count;
    *first = category;
    ++*count;
    *made = true;
    return *last = category;
}

GreCrosstabCell* GreCrosstabFindCell(GreCrosstabRun* run, GreCrosstabCategory* column, GreCrosstabCategory* row,
                                     bool countUnique) {
    if (!run->lookup && !(run->lookup = GreCrosstabLookupCreate())) return nullptr;
    if (GreCrosstabCell* found = GreCrosstabLookupCell(run->lookup, column, row)) return found;
    const uint32_t seriesCount = run->seriesCount;
    // The cell and its accumulators share one block: with 3 series, the cell head and then three
    // accumulators. One ToolsMemFree releases them together.
    const uint32_t bytes = sizeof(GreCrosstabCell) + seriesCount * sizeof(GreCrosstabAccumulator);
    auto* cell = static_cast<GreCrosstabCell*>(ToolsMemAlloc(bytes));
    if (!cell) return nullptr;
    cell->column = column;
    cell->row = row;
    GreCrosstabAccumulator* series = GreCellSeries(cell);
    // Undoes a cell that is not linked yet, destroying the lists of the first made series. If the
    // list of series 2 fails, unmake(2) destroys those of series 0 and 1.
    const auto unmake = [&](uint32_t made) {
        for (uint32_t s = 0; s < made; ++s) GreUniqueListDestroy(series[s].unique);
        ToolsMemFree(cell);
        return nullptr;
    };
    for (uint32_t s = 0; s < seriesCount; ++s) {
        // Null means that no value was taken yet. Starting from zero would be wrong for a maximum:
        // -5 and -3 must give -3, not 0.
        ToolsNumSetNull(series[s].minimum);
        ToolsNumSetNull(series[s].maximum);
        ToolsNumSetNull(series[s].sum);
        ToolsNumSetNull(series[s].last);
        if (countUnique && !(series[s].unique = GreUniqueListCreate())) return unmake(s);
    }
    // Added to the lookup before it joins the chains, so that a failure can free the cell without
    // unhooking it from its column and row.
    if (!GreCrosstabLookupAddCell(run->lookup, cell)) return unmake(seriesCount);
    // At the chains' heads for now: they are sorted when the run state is read.
    cell->nextInColumn = column->firstCell;
    column->firstCell = cell;
    cell->nextInRow = row->firstCell;
    row->firstCell = cell;
    return cell;
}

void GreCrosstabAccumulateCell(GreCrosstabCell* cell, const unsigned char (*series)[GRE_XTAB_SLOT],
                               const int16_t* types, uint32_t count, const uint32_t* statShown) {
    // Counts the record once for the whole cell, nulls included; the nulls are counted apart for
    // each series.
    ++cell->count;
    GreCrosstabAccumulator* acc = GreCellSeries(cell);
    for (uint32_t s = 0; s < count; ++s, ++acc) {
        const unsigned char* v = series[s];
        if (types[s] == GEE_TYPE_STRING) {
            const char* text = GreCrosstabSlotText(v);
            if (!text) ++acc->nullCount;
            // The list exists only if distinct values were wanted when the cell was made, so both
            // the switch and the pointer are tested.
            if (statShown[GRE_STAT_COUNT_UNIQUE] && acc->unique)
                acc->uniqueCount = GreUniqueListAddText(acc->unique, text);
            continue;
        }
        // Nulls stay out of the sum, and the first real value is copied because the sum starts as
        // null. The values 5, null, 7 give a sum of 12 and a nullCount of 1.
        const bool null = ToolsNumIsNull(v) != 0;
        if (null)
            ++acc->nullCount;
        else if (ToolsNumIsNull(acc->sum))
            std::memcpy(acc->sum, v, sizeof(GreNumber));
        else
            ToolsNumAdd(acc->sum, acc->sum, v);
        // Taken before nulls are passed over: after 5 and then null, last holds null, while the
        // sum and the extremes keep 5.
        if (statShown[GRE_STAT_VALUE]) std::memcpy(acc->last, v, sizeof(GreNumber));
        if (statShown[GRE_STAT_COUNT_UNIQUE] && acc->unique) acc->uniqueCount = GreUniqueListAdd(acc->unique, v);
        if (null) continue;
        if (statShown[GRE_STAT_MAXIMUM] && (ToolsNumIsNull(acc->maximum) || ToolsNumCompare(v, acc->maximum) > 0))
            std::memcpy(acc->maximum, v, sizeof(GreNumber));
        if (statShown[GRE_STAT_MINIMUM] && (ToolsNumIsNull(acc->minimum) || ToolsNumCompare(v, acc->minimum) < 0))
            std::memcpy(acc->minimum, v, sizeof(GreNumber));
    }
}

void GreCrosstabFreeCategories(GreCrosstabRun* run) {
    const uint32_t seriesCount = run->seriesCount;
    // Cells are freed through the column chains alone. Each cell is also in a row chain, so
    // walking the rows' cells as well would free it twice.
    for (GreCrosstabCategory* column = run->firstColumn; column;) {
        for (GreCrosstabCell* cell = column->firstCell; cell;) {
            GreCrosstabCell* next = cell->nextInColumn;
            GreCrosstabAccumulator* series = GreCellSeries(cell);
            for (uint32_t s = 0; s < seriesCount; ++s) {
                // The texts go before the list that leads to them. This reads seriesTypes, so the
                // run must free that array only after this call.
                if (run->seriesTypes[s] == GEE_TYPE_STRING) GreUniqueListFreeTexts(series[s].unique);
                GreUniqueListDestroy(series[s].unique);
            }
            ToolsMemFree(cell);
            cell = next;
        }
        GreCrosstabCategory* next = column->next;
        GreCrosstabFreeSlotTexts(column->values, run->columns.levels, run->columns.types);
        ToolsMemFree(column);
        column = next;
    }
    for (GreCrosstabCategory* row = run->firstRow; row;) {
        GreCrosstabCategory* next = row->next;
        GreCrosstabFreeSlotTexts(row->values, run->rows.levels, run->rows.types);
        ToolsMemFree(row);
        row = next;
    }
    GreCrosstabLookupDestroy(run->lookup);
    run->lookup = nullptr;
    run->firstColumn = nullptr;
    run->firstRow = nullptr;
    // FindCategory tries the last category before anything else, so a pointer left here would make
    // the next record after a restart read freed memory.
    run->lastColumn = nullptr;
    run->lastRow = nullptr;
    run->head.rowCount = 0;
    run->head.columnCount = 0;
}
