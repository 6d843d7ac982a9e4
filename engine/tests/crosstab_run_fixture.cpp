/*
 * Builds crosstabs through the engine's messages and record fields, feeds them rows, and reads the
 * run state back for the tests. Crosstabs and their options are set up first, then start() opens
 * the run. For each row the tests set the variables and call take(), and they read categories()
 * and cell() before end(). The helpers check the engine's return codes themselves, so a refused
 * call shows up as a test failure.
 */
#include "crosstab_run_fixture.h"

#include <cstring>

#include "wendrix.h"

// The cell must have room for 13 bytes. The test is for presence, not for zero: Number(0) stores
// the value 0, while std::nullopt leaves the null.
void NumberCell(unsigned char* cell, Number value) {
    std::memset(cell, 0, 13);
    ToolsNumSetNull(cell);
    if (value) ToolsNumFromDouble(cell, *value);
}

CrosstabRun::CrosstabRun() = default;

// Runs before the member r is destroyed, so the context is still there, and also after a test has
// already called end().
CrosstabRun::~CrosstabRun() { end(); }

uint32_t CrosstabRun::crosstab(const char* name, const std::vector<const char*>& rows,
                               const std::vector<const char*>& columns, const std::vector<const char*>& series) {
    const uint32_t x = r.crosstab(name, static_cast<uint32_t>(series.size()));
    EXPECT_NE(x, 0u) << name;
    const auto axis = [&](UINT message, const std::vector<const char*>& texts) {
        // Levels without a text stay 0, so an empty list sends all zeros. There may be at most
        // GRE_AXIS_LEVELS texts, as nothing here checks the bound.
        uint32_t formulas[GRE_AXIS_LEVELS] = {};
        for (size_t i = 0; i < texts.size(); ++i) formulas[i] = r.formula(texts[i]);
        EXPECT_EQ(r.sendBlock(message, x, reinterpret_cast<uintptr_t>(formulas)), 1);
    };
    axis(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, rows);
    axis(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, columns);
    GreCrosstabRec* x_rec = rec(x);
    // Stays within the series count given when the crosstab was created above.
    for (size_t i = 0; i < series.size(); ++i) x_rec->series[i].expression = r.formula(series[i]);
    // What the reference scan marks for a crosstab that the report uses.
    x_rec->flags |= GRE_XTAB_USED_BY_GRAPH;
    return x;
}

// The messages refuse edits while a run is open; the setters serve the tests in both.
void CrosstabRun::show(uint32_t crosstab, std::initializer_list<uint32_t> stats) {
    for (uint32_t stat : stats) EXPECT_EQ(GreCrosstabSetStatShown(ctx(), crosstab, stat, 1), 1);
}

void CrosstabRun::rowOptions(uint32_t crosstab, uint32_t level, uint16_t options) {
    // The third argument picks the axis: 1 for rows, 0 for columns.
    EXPECT_EQ(GreCrosstabSetLevelFlags(ctx(), crosstab, 1, level, options), 1);
}

void CrosstabRun::columnOptions(uint32_t crosstab, uint32_t level, uint16_t options) {
    EXPECT_EQ(GreCrosstabSetLevelFlags(ctx(), crosstab, 0, level, options), 1);
}

void CrosstabRun::text(uint32_t variable, const std::string& value) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, variable, reinterpret_cast<uintptr_t>(value.c_str())), 1);
}

void CrosstabRun::number(uint32_t variable, Number value) {
    unsigned char cell[13];
    NumberCell(cell, value);
    ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, variable, reinterpret_cast<uintptr_t>(cell)), 1);
}

// Variables hold values only while a run is open.
void CrosstabRun::start() {
    ctx()->runOpen = 1;
    ASSERT_EQ(GreCrosstabsStartRun(ctx()), 1);
}

void CrosstabRun::end() {
    // Mirrors start(): the flag goes up before the run state is made and comes down after it is
    // ended.
    GreCrosstabsEndRun(ctx());
    ctx()->runOpen = 0;
}

std::vector<std::string> CrosstabRun::categories(uint32_t crosstab, bool rows) const {
    const GreCrosstabRun* state = run(crosstab);
    std::vector<std::string> out;
    if (!state) return out;
    const GreCrosstabAxis& axis = rows ? state->rows : state->columns;
    uint32_t index = 0;
    for (const GreCrosstabCategory* at = rows ? state->firstRow : state->firstColumn; at; at = at->next) {
        EXPECT_EQ(at->index, index++);
        std::string joined;
        // Levels "A" and "x" give "A/x"; an axis without levels gives "" for its one category.
        for (uint32_t k = 0; k < axis.levels; ++k) {
            char text[256];
            GreCrosstabFormatValue(ctx(), axis.types[k], at->values[k], "", text, sizeof text);
            if (k) joined += '/';
            joined += text;
        }
        out.push_back(joined);
    }
    // The walked list must agree with the count kept in the run's head.
    EXPECT_EQ(out.size(), rows ? state->head.rowCount : state->head.columnCount);
    return out;
}

const GreCrosstabCell* CrosstabRun::cell(uint32_t crosstab, uint32_t row, uint32_t column) const {
    const GreCrosstabRun* state = run(crosstab);
    for (const GreCrosstabCategory* at = state ? state->firstRow : nullptr; at; at = at->next) {
        if (at->index != row) continue;
        // A row's chain holds only the cells that exist, so a pair that never met falls through to
        // null.
        for (const GreCrosstabCell* cell = at->firstCell; cell; cell = cell->nextInRow)
            if (cell->column->index == column) return cell;
    }
    return nullptr;
}
