// Crosstab categories and cells: values compared by data type, categories found by
// binary search or by a grouped walk and kept numbered in list order, cells linked
// into the chains of their column and their row, and the accumulation of a record.
#include <cstring>

#include "exvoral.h"
#include "greerror.h"
#include "grergxtbrun.h"
#include "grevalue.h"
#include "unique.h"
#include "textorder.h"
#include "wendrix.h"

namespace {

constexpr char kModule[] = "GRERGXTB.C";

// The first level (from 0) where the values differ from the category's, and how.
struct Difference {
    uint32_t level;  // axis.levels when they agree on every level
    int order;
};

Difference differ(const unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabCategory* at,
                  const GreCrosstabAxis& axis) {
    for (uint32_t k = 0; k < axis.levels; ++k) {
        const int c = GreCrosstabCompareValues(axis.types[k], values[k], at->values[k]);
        if (c != 0) return {k, c};
    }
    return {axis.levels, 0};
}

// Whether the values are the very ones the category holds (the same bytes, the same
// texts): then they compare equal at every level and no search is needed.
bool sameValues(const unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabCategory* at,
                const GreCrosstabAxis& axis) {
    for (uint32_t k = 0; k < axis.levels; ++k) {
        if (axis.types[k] != GEE_TYPE_STRING) {
            if (std::memcmp(values[k], at->values[k], GRE_XTAB_SLOT) != 0) return false;
            continue;
        }
        const char* a = GreCrosstabSlotText(values[k]);
        const char* b = GreCrosstabSlotText(at->values[k]);
        if (a != b && (!a || !b || std::strcmp(a, b) != 0)) return false;
    }
    return true;
}

GreCrosstabCategory* entryAt(GreCrosstabCategory* first, uint32_t position) {
    while (first && position--) first = first->next;
    return first;
}

bool allAscending(const GreCrosstabAxis& axis, const uint16_t* options) {
    for (uint32_t k = 0; k < axis.levels; ++k)
        if (options[k] & (GRE_XTAB_LEVEL_DESCENDING | GRE_XTAB_LEVEL_UNSORTED)) return false;
    return true;
}

// Where the values belong: a match, or the entry to link after (null: at the head).
struct Place {
    GreCrosstabCategory* match = nullptr;
    GreCrosstabCategory* after = nullptr;
};

Place searchAscending(GreCrosstabCategory* first, uint32_t count, const unsigned char (*values)[GRE_XTAB_SLOT],
                      const GreCrosstabAxis& axis) {
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        GreCrosstabCategory* at = entryAt(first, middle);
        if (!at) break;
        const Difference d = differ(values, at, axis);
        if (d.order == 0) return {at, nullptr};
        if (d.order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return {nullptr, low ? entryAt(first, low - 1) : nullptr};
}

// Entries that agree with the values on the levels before k form a group ordered at
// level k; the values go before the first entry of the group that they precede in that
// level's order, or after the group's last entry.
Place searchGrouped(GreCrosstabCategory* first, const unsigned char (*values)[GRE_XTAB_SLOT],
                    const GreCrosstabAxis& axis, const uint16_t* options) {
    GreCrosstabCategory* passed = nullptr;
    uint32_t depth = 0;  // levels agreed on within the group entered so far
    for (GreCrosstabCategory* at = first; at; passed = at, at = at->next) {
        const Difference d = differ(values, at, axis);
        if (d.order == 0) return {at, nullptr};
        if (d.level < depth) break;  // left the group
        depth = d.level;
        const uint16_t option = options[d.level];
        if (option & GRE_XTAB_LEVEL_UNSORTED) continue;
        const bool before = (option & GRE_XTAB_LEVEL_DESCENDING) ? d.order > 0 : d.order < 0;
        if (before) break;
    }
    return {nullptr, passed};
}

void renumber(GreCrosstabCategory* first) {
    uint32_t index = 0;
    for (GreCrosstabCategory* at = first; at; at = at->next) at->index = index++;
}

}  // namespace

// Values -------------------------------------------------------------------------------

const char* GreCrosstabSlotText(const unsigned char* slot) {
    const char* text = nullptr;
    std::memcpy(&text, slot, sizeof text);
    return text;
}

void GreCrosstabSetSlotText(unsigned char* slot, char* text) {
    std::memcpy(slot, &text, sizeof text);
    slot[sizeof text] = text ? static_cast<unsigned char>(text[0]) : 0;
}

void GreCrosstabFreeSlotTexts(unsigned char (*slots)[GRE_XTAB_SLOT], uint32_t count, const int16_t* types) {
    for (uint32_t k = 0; k < count; ++k) {
        if (types[k] != GEE_TYPE_STRING) continue;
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
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case GEE_TYPE_STRING: {
        const char* ta = GreCrosstabSlotText(a);
        const char* tb = GreCrosstabSlotText(b);
        if (!ta || !tb) return ta ? 1 : (tb ? -1 : 0);
        // The user's order of texts, as every list the user sees ("Île-de-France" after
        // "Europe Est"); no shortcut by a first byte, whose order is the code page's.
        return ToolsStrCollate(ta, tb);
    }
    default: return -1;
    }
}

void GreCrosstabFormatValue(const GreEngineContext* ctx, int16_t type, const unsigned char* slot, const char* picture,
                            char* out, int32_t size) {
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

GreCrosstabCategory* GreCrosstabFindCategory(GreCrosstabCategory** first, uint32_t* count, GreCrosstabCategory** last,
                                             unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabAxis& axis,
                                             const uint16_t* options, bool* made) {
    *made = false;
    if (*last && sameValues(values, *last, axis)) return *last;
    Place place;
    if (*first) {
        if (*count == 0) GreInternalError(kModule, __LINE__);
        place = allAscending(axis, options) && *count ? searchAscending(*first, *count, values, axis)
                                                      : searchGrouped(*first, values, axis, options);
        if (place.match) return *last = place.match;
    }
    auto* category = static_cast<GreCrosstabCategory*>(ToolsMemAlloc(sizeof(GreCrosstabCategory)));
    if (!category) return nullptr;
    std::memcpy(category->values, values, axis.levels * GRE_XTAB_SLOT);
    GreCrosstabCategory** link = place.after ? &place.after->next : first;
    category->next = *link;
    *link = category;
    ++*count;
    renumber(*first);
    *made = true;
    return *last = category;
}

GreCrosstabCell* GreCrosstabFindCell(GreCrosstabCategory* column, GreCrosstabCategory* row, uint32_t seriesCount,
                                     bool countUnique) {
    for (GreCrosstabCell* at = column->firstCell; at; at = at->nextInColumn)
        if (at->row == row) return at;
    const uint32_t bytes = sizeof(GreCrosstabCell) + seriesCount * sizeof(GreCrosstabAccumulator);
    auto* cell = static_cast<GreCrosstabCell*>(ToolsMemAlloc(bytes));
    if (!cell) return nullptr;
    cell->column = column;
    cell->row = row;
    GreCrosstabAccumulator* series = GreCellSeries(cell);
    for (uint32_t s = 0; s < seriesCount; ++s) {
        ToolsNumSetNull(series[s].minimum);
        ToolsNumSetNull(series[s].maximum);
        ToolsNumSetNull(series[s].sum);
        ToolsNumSetNull(series[s].last);
        if (countUnique && !(series[s].unique = GreUniqueListCreate())) {
            for (uint32_t made = 0; made < s; ++made) GreUniqueListDestroy(series[made].unique);
            ToolsMemFree(cell);
            return nullptr;
        }
    }
    GreCrosstabCell** link = &column->firstCell;
    while (*link && (*link)->row->index < row->index) link = &(*link)->nextInColumn;
    cell->nextInColumn = *link;
    *link = cell;
    link = &row->firstCell;
    while (*link && (*link)->column->index < column->index) link = &(*link)->nextInRow;
    cell->nextInRow = *link;
    *link = cell;
    return cell;
}

void GreCrosstabAccumulateCell(GreCrosstabCell* cell, const unsigned char (*series)[GRE_XTAB_SLOT],
                               const int16_t* types, uint32_t count, const uint32_t* statShown) {
    ++cell->count;
    GreCrosstabAccumulator* acc = GreCellSeries(cell);
    for (uint32_t s = 0; s < count; ++s, ++acc) {
        const unsigned char* v = series[s];
        if (types[s] == GEE_TYPE_STRING) {
            const char* text = GreCrosstabSlotText(v);
            if (!text) ++acc->nullCount;
            if (statShown[GRE_STAT_COUNT_UNIQUE] && acc->unique)
                acc->uniqueCount = GreUniqueListAddText(acc->unique, text);
            continue;
        }
        const bool null = ToolsNumIsNull(v) != 0;
        if (null)
            ++acc->nullCount;
        else if (ToolsNumIsNull(acc->sum))
            std::memcpy(acc->sum, v, sizeof(GreNumber));
        else
            ToolsNumAdd(acc->sum, acc->sum, v);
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
    for (GreCrosstabCategory* column = run->firstColumn; column;) {
        for (GreCrosstabCell* cell = column->firstCell; cell;) {
            GreCrosstabCell* next = cell->nextInColumn;
            GreCrosstabAccumulator* series = GreCellSeries(cell);
            for (uint32_t s = 0; s < seriesCount; ++s) {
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
    run->firstColumn = nullptr;
    run->firstRow = nullptr;
    run->lastColumn = nullptr;
    run->lastRow = nullptr;
    run->head.rowCount = 0;
    run->head.columnCount = 0;
}
