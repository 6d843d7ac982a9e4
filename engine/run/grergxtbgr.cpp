// A graph's data from its crosstab's results, sent to the report chart window: the
// size of the data, each value by its index, then the labels.
//
// The graph with categories (its crosstab has row formulas) takes one point per row
// category and a set per column category, series and statistic; without categories
// it takes the statistics of the table's first cell; with its summary data switch on
// (its first data option) it takes the row totals.
#include <cstring>
#include <new>
#include <vector>

#include "grectx.h"
#include "gregraph.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grevalue.h"
#include "grextab.h"
#include "repgraph.h"
#include "wendrix.h"

namespace {

// The settings record's chart type: the pie kinds take their point labels as legends.
constexpr uint32_t kGraphTypeAt = GRE_CHART_GRAPH_TYPE_AT;
constexpr int32_t kPie = 1;
constexpr int32_t kPie3D = 2;
constexpr size_t kLabelSize = 256;

// What one fill of the chart needs. Each layout sends the size first, then the values, then the
// labels. A value's index is its point plus its set times the number of points, so the sets lie
// one after another.
struct Loader {
    GreEngineContext* ctx;
    const GreGraphRec* graph;
    const GreCrosstabRec* rec;
    const GreCrosstabRun* run;
    HWND window;
    uint32_t stats[GRE_STAT_COUNT];
    uint32_t statCount;
    uint32_t seriesCount;
    bool pie;

    void size(uint32_t points, uint32_t sets) const {
        // The points go into the low word and the sets into the high word: 12 points and 4 sets
        // give 0x0004000C.
        SendMessageA(window, WM_RG_SET_SIZE, 0, static_cast<LPARAM>(MAKELONG(points, sets)));
    }
    void value(uint32_t index, const unsigned char* number) const {
        const double d = ToolsNumToDouble(number);
        // The message carries the address of a local double. That works because SendMessageA
        // returns only after the window has handled it; a posted message would find the variable
        // gone.
        SendMessageA(window, WM_RG_SET_VALUE, index, reinterpret_cast<LPARAM>(&d));
    }
    void pointLabel(uint32_t point, const char* text) const {
        SendMessageA(window, pie ? WM_RG_SET_LEGEND_TEXT : WM_RG_SET_POINT_LABEL, point, reinterpret_cast<LPARAM>(text));
    }
    void setLabel(uint32_t set, const char* text) const {
        // A pie's legend entries already hold its point labels, so set labels are dropped there
        // rather than written over them.
        if (!pie && text[0]) SendMessageA(window, WM_RG_SET_LEGEND_TEXT, set, reinterpret_cast<LPARAM>(text));
    }

    const char* statLabel(uint32_t stat) const {
        // The graph's own label wins; where it is empty the crosstab's label is used.
        return graph->statLabels[stat][0] ? graph->statLabels[stat] : rec->statLabels[stat];
    }
    static void join(char* label, const char* piece) {
        // An empty piece adds nothing, not even the blank, so a label never gets a gap for a
        // missing part.
        if (!piece[0]) return;
        const size_t used = std::strlen(label);
        // The blank goes in only if the ending NUL still fits after it: at 254 characters it does,
        // at 255 it is left out.
        if (used && used + 1 < kLabelSize) std::strcat(label, " ");
        ToolsStrCopyN(label + std::strlen(label), piece, static_cast<int32_t>(kLabelSize - std::strlen(label)));
    }
    // A category's shown level values joined by a blank, repeated headings left out.
    void categoryLabel(const GreCrosstabCategory* at, const GreCrosstabCategory* before, bool rows, char* label) const {
        const GreCrosstabAxis& axis = rows ? run->rows : run->columns;
        const uint16_t* options = rows ? rec->rowLevels : rec->columnLevels;
        const auto& pictures = rows ? rec->rowHeadings : rec->columnHeadings;
        label[0] = '\0';
        // Stays true only while every shown level so far equals the previous category's. With the
        // first level suppressed, "2023 Paris" followed by 2023 and Rome gives "Rome", but 2024
        // and Rome after that gives "2024 Rome". Levels that are not shown are not compared, and
        // the first category has no predecessor, so nothing is left out of it.
        bool same = before != nullptr;
        for (uint32_t k = 0; k < axis.levels; ++k) {
            if (!(options[k] & GRE_XTAB_LEVEL_SHOW)) continue;
            same = same && GreCrosstabCompareValues(axis.types[k], at->values[k], before->values[k]) == 0;
            if (same && (options[k] & GRE_XTAB_LEVEL_SUPPRESS)) continue;
            char text[GRE_FORMATTED_SIZE];
            GreCrosstabFormatValue(ctx, axis.types[k], at->values[k], pictures[k], text, sizeof text);
            join(label, text);
        }
    }
    // The label of a set of one series and statistic, after a leading part.
    void seriesStatLabel(uint32_t series, uint32_t stat, char* label) const {
        // Names only what tells the sets apart. With one series and one statistic nothing is
        // added, and a column's label stands alone.
        if (seriesCount > 1) join(label, rec->series[series].label);
        if (statCount > 1) join(label, statLabel(stat));
    }
    void rowLabels() const {
        char label[kLabelSize];
        for (const GreCrosstabCategory* row = run->firstRow, *before = nullptr; row; before = row, row = row->next) {
            categoryLabel(row, before, true, label);
            // Sent under the category's index, the same one its values use, and not under its
            // place in the list.
            pointLabel(row->index, label);
        }
    }

    // Each column's total of one series, taken once: a cell's share of its column reads
    // it rather than adding up the column again for every cell.
    bool columnSpans(uint32_t s, std::vector<GreCrosstabSpan>& spans) const {
        try {
            spans.assign(run->head.columnCount, GreCrosstabSpan{});
        } catch (const std::bad_alloc&) {
            // Out of memory is no failure of the fill: byRows then adds up the column for each
            // cell, slower but with the same figures.
            return false;
        }
        // The spans are stored by column index, which is how byRows finds them again from a cell.
        for (const GreCrosstabCategory* column = run->firstColumn; column; column = column->next)
            if (column->index < spans.size()) GreCrosstabSpanOver(run, column, GreCrosstabSpanOf::Column, s, &spans[column->index]);
        return true;
    }

    void byRows() const {
        const uint32_t rows = run->head.rowCount;
        // The sets are grouped by column, then series, then statistic. With 2 series and 3
        // statistics a column takes 6 sets, so column 1, series 1, statistic 2 is set 1 * 6 + 1 *
        // 3 + 2 = 11. With 4 rows, row 3 of that set has index 3 + 11 * 4 = 47.
        const uint32_t perColumn = seriesCount * statCount;
        size(rows, run->head.columnCount * perColumn);
        GreCrosstabSpan table, rowSpan;
        std::vector<GreCrosstabSpan> spans;
        for (uint32_t s = 0; s < seriesCount; ++s) {
            GreCrosstabSpanOver(run, nullptr, GreCrosstabSpanOf::Table, s, &table);
            const bool taken = columnSpans(s, spans);
            for (const GreCrosstabCategory* row = run->firstRow; row; row = row->next) {
                GreCrosstabSpanOver(run, row, GreCrosstabSpanOf::Row, s, &rowSpan);
                // Walks only the cells that exist. For a row and column that never met in a record
                // no value is sent.
                for (const GreCrosstabCell* cell = row->firstCell; cell; cell = cell->nextInRow) {
                    GreCrosstabSpan own;
                    // The shared column total is used only if it was taken and the index lies
                    // inside the vector; otherwise own is filled for this cell.
                    const bool held = taken && cell->column->index < spans.size();
                    if (!held) GreCrosstabSpanOver(run, cell->column, GreCrosstabSpanOf::Column, s, &own);
                    const GreCrosstabSpan& columnSpan = held ? spans[cell->column->index] : own;
                    for (uint32_t p = 0; p < statCount; ++p) {
                        GreNumber number;
                        GreCrosstabCellStat(cell, s, stats[p], columnSpan, rowSpan, table, number);
                        const uint32_t set = cell->column->index * perColumn + s * statCount + p;
                        value(row->index + set * rows, number);
                    }
                }
            }
        }
        rowLabels();
        char label[kLabelSize];
        for (const GreCrosstabCategory* column = run->firstColumn, *before = nullptr; column;
             before = column, column = column->next) {
            for (uint32_t s = 0; s < seriesCount; ++s) {
                for (uint32_t p = 0; p < statCount; ++p) {
                    // Built anew for every set, because seriesStatLabel appends to it; kept from
                    // the set before, the labels would pile up.
                    categoryLabel(column, before, false, label);
                    seriesStatLabel(s, stats[p], label);
                    setLabel(column->index * perColumn + s * statCount + p, label);
                }
            }
        }
    }

    void fresh() const {
        size(seriesCount * statCount, 1);
        // Relies on the caller having checked firstRow. The row may still have no cell, in which
        // case every point is sent as zero and the spans are not read.
        const GreCrosstabCell* cell = run->firstRow->firstCell;
        GreCrosstabSpan table, rowSpan, columnSpan;
        char label[kLabelSize];
        for (uint32_t s = 0; s < seriesCount; ++s) {
            if (cell) {
                GreCrosstabSpanOver(run, nullptr, GreCrosstabSpanOf::Table, s, &table);
                GreCrosstabSpanOver(run, cell->row, GreCrosstabSpanOf::Row, s, &rowSpan);
                GreCrosstabSpanOver(run, cell->column, GreCrosstabSpanOf::Column, s, &columnSpan);
            }
            for (uint32_t p = 0; p < statCount; ++p) {
                GreNumber number;
                if (cell)
                    GreCrosstabCellStat(cell, s, stats[p], columnSpan, rowSpan, table, number);
                else
                    ToolsNumSetZero(number, 0);
                // With a single set the index is the point itself: with 2 statistics, series 1
                // starts at point 2.
                value(s * statCount + p, number);
            }
        }
        for (uint32_t s = 0; s < seriesCount; ++s) {
            for (uint32_t p = 0; p < statCount; ++p) {
                label[0] = '\0';
                // For one series the statistic's label is joined directly, since seriesStatLabel
                // would leave a lone statistic without a label.
                if (seriesCount > 1) {
                    seriesStatLabel(s, stats[p], label);
                } else {
                    join(label, statLabel(stats[p]));
                }
                pointLabel(s * statCount + p, label);
            }
        }
    }

    void byColumns() const {
        const uint32_t rows = run->head.rowCount;
        // The column categories are folded into each row's total, so there is one set per series
        // and statistic however many columns the table has.
        size(rows, seriesCount * statCount);
        GreCrosstabSpan table, rowSpan;
        for (uint32_t s = 0; s < seriesCount; ++s) {
            GreCrosstabSpanOver(run, nullptr, GreCrosstabSpanOf::Table, s, &table);
            for (const GreCrosstabCategory* row = run->firstRow; row; row = row->next) {
                GreCrosstabSpanOver(run, row, GreCrosstabSpanOf::Row, s, &rowSpan);
                for (uint32_t p = 0; p < statCount; ++p) {
                    GreNumber number;
                    GreCrosstabTotalStat(rowSpan, table, stats[p], false, number);
                    // With 5 rows and 2 statistics, row 4 of series 1, statistic 1 has index 4 +
                    // (1 * 2 + 1) * 5 = 19, the last of 20 values.
                    value(row->index + (s * statCount + p) * rows, number);
                }
            }
        }
        rowLabels();
        char label[kLabelSize];
        for (uint32_t s = 0; s < seriesCount; ++s) {
            for (uint32_t p = 0; p < statCount; ++p) {
                label[0] = '\0';
                seriesStatLabel(s, stats[p], label);
                setLabel(s * statCount + p, label);
            }
        }
    }
};

}  // namespace

int GreGraphFillFromCrosstab(GreEngineContext* ctx, uint32_t graph, HWND window) {
    const GreGraphRec* g = GreGraphOf(ctx, graph);
    if (!g || !window) return 0;
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, g->crosstab);
    // Goes through GreCrosstabRunOf and not the bare pointer, because that call settles the run
    // first; while records come in, new categories and cells are only put at the heads of their
    // lists.
    const GreCrosstabRun* run = GreCrosstabRunOf(rec);
    if (!run || run->head.rowCount == 0 || !run->firstRow) return 0;

    Loader load{ctx, g, rec, run, window, {}, 0, 0, false};
    for (int32_t stat : g->stats) {
        // A negative entry ends the list, while one past the known statistics is skipped and those
        // after it still count.
        if (stat < 0) break;
        if (static_cast<uint32_t>(stat) < GRE_STAT_COUNT) load.stats[load.statCount++] = static_cast<uint32_t>(stat);
    }
    // The smaller count keeps the index inside both the cells' accumulators, sized when the run
    // state was made, and the record's series, whose labels are read here.
    load.seriesCount = run->seriesCount < rec->seriesCount ? run->seriesCount : rec->seriesCount;
    if (load.statCount == 0 || load.seriesCount == 0) return 0;
    int32_t kind = 0;
    std::memcpy(&kind, g->settings + kGraphTypeAt, sizeof kind);
    load.pie = kind == kPie || kind == kPie3D;

    const bool categories = run->rows.levels > 0;
    const bool totals = g->dataOption1 != 0;
    // Sent only after all checks have passed, so a return of 0 leaves the window as it was.
    SendMessageA(window, WM_RG_SET_HAS_DATA, 1, 0);
    // Without row formulas the first cell is charted even if the summary switch is on; the switch
    // matters only when there are row categories to total.
    if (categories && !totals)
        load.byRows();
    else if (!categories)
        load.fresh();
    else
        load.byColumns();
    return 1;
}
