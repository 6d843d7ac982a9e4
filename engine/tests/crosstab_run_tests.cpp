// Crosstabs during a run: categories in their order, cells and what they gather,
// restarts by break level, failures, two runs at once and the memory a row leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crosstab_run_fixture.h"
#include "wendrix.h"

namespace {

std::string Named(const char* prefix, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", prefix, number);
    return name;
}

constexpr uint16_t kAsc = GRE_XTAB_LEVEL_SHOW;
constexpr uint16_t kDesc = GRE_XTAB_LEVEL_SHOW | GRE_XTAB_LEVEL_DESCENDING;
constexpr uint16_t kNone = GRE_XTAB_LEVEL_SHOW | GRE_XTAB_LEVEL_UNSORTED;

struct CrosstabRunTest : ::testing::Test, CrosstabRun {};

// Blocks of the process heap in use: the tools allocator takes its blocks there.
size_t HeapBlocks() {
    HANDLE heap = GetProcessHeap();
    size_t count = 0;
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++count;
    HeapUnlock(heap);
    return count;
}

struct OrderCase {
    const char* name;
    std::vector<uint16_t> options;  // per level
    std::vector<std::vector<const char*>> rows;  // the level values of each record
    std::vector<std::string> expected;
    bool columns = false;  // the values make the columns; else the rows
};

// Names as a user in France or Sweden writes them (code page 1252), in the user's order:
// an accented capital among its letter, lower case before upper case.
const std::vector<std::vector<const char*>> kAccented = {
    {"Z\xFCrich"}, {"\xCEle-de-France"}, {"Europe Est"}, {"europe ouest"}, {"\xC9ire"},
    {"Apple"},     {"apple"},            {"\xC5ngstr\xF6m"}, {"Europe Est"}, {"\xCEle-de-France"}};
const std::vector<std::string> kAccentedOrder = {"\xC5ngstr\xF6m", "apple",        "Apple",           "\xC9ire",
                                                 "Europe Est",      "europe ouest", "\xCEle-de-France", "Z\xFCrich"};
std::vector<std::string> Reversed(std::vector<std::string> v) { return {v.rbegin(), v.rend()}; }

TEST_F(CrosstabRunTest, CategoriesTakeTheOrderOfTheirLevels) {
    const OrderCase cases[] = {
        {"ascending", {kAsc}, {{"c"}, {"a"}, {"d"}, {"b"}, {"a"}, {"e"}}, {"a", "b", "c", "d", "e"}},
        {"descending", {kDesc}, {{"c"}, {"a"}, {"d"}, {"b"}, {"a"}}, {"d", "c", "b", "a"}},
        {"first appearance", {kNone}, {{"c"}, {"a"}, {"d"}, {"c"}, {"b"}}, {"c", "a", "d", "b"}},
        {"capitals beside their letter", {kAsc}, {{"b"}, {"B"}, {"a"}, {"A"}}, {"a", "A", "b", "B"}},
        {"accented rows ascending", {kAsc}, kAccented, kAccentedOrder},
        {"accented rows descending", {kDesc}, kAccented, Reversed(kAccentedOrder)},
        {"accented columns ascending", {kAsc}, kAccented, kAccentedOrder, true},
        {"accented columns descending", {kDesc}, kAccented, Reversed(kAccentedOrder), true},
        {"accented levels",
         {kAsc, kAsc},
         {{"\xCEle-de-France", "\xE9t\xE9"}, {"Europe Est", "hiver"}, {"\xCEle-de-France", "Automne"},
          {"Europe Est", "\xC9t\xE9"}},
         {"Europe Est/\xC9t\xE9", "Europe Est/hiver", "\xCEle-de-France/Automne", "\xCEle-de-France/\xE9t\xE9"}},
        {"two ascending levels",
         {kAsc, kAsc},
         {{"B", "2"}, {"A", "9"}, {"B", "1"}, {"A", "1"}, {"B", "2"}},
         {"A/1", "A/9", "B/1", "B/2"}},
        {"descending then first appearance",
         {kDesc, kNone},
         {{"A", "x"}, {"B", "z"}, {"A", "y"}, {"B", "w"}, {"A", "x"}, {"C", "v"}},
         {"C/v", "B/z", "B/w", "A/x", "A/y"}},
        {"first appearance then ascending",
         {kNone, kAsc},
         {{"B", "2"}, {"A", "3"}, {"B", "1"}, {"A", "1"}, {"B", "3"}},
         {"B/1", "B/2", "B/3", "A/1", "A/3"}},
        {"ascending then descending",
         {kAsc, kDesc},
         {{"B", "1"}, {"A", "1"}, {"A", "3"}, {"A", "2"}, {"C", "5"}},
         {"A/3", "A/2", "A/1", "B/1", "C/5"}},
    };
    const uint32_t variables[] = {a, b};
    int made = 0;
    for (const OrderCase& t : cases) {
        SCOPED_TRACE(t.name);
        std::vector<const char*> formulas = {"A", "B"};
        formulas.resize(t.options.size());
        const uint32_t x = t.columns ? crosstab(Named("X", made++).c_str(), {}, formulas)
                                     : crosstab(Named("X", made++).c_str(), formulas, {});
        for (uint32_t k = 0; k < t.options.size(); ++k)
            t.columns ? columnOptions(x, k, t.options[k]) : rowOptions(x, k, t.options[k]);
        start();
        for (const auto& row : t.rows) {
            for (size_t k = 0; k < row.size(); ++k) text(variables[k], row[k]);
            take();
        }
        EXPECT_EQ(categories(x, !t.columns), t.expected);
        // Without formulas of the other axis every record shares its one category.
        EXPECT_EQ(categories(x, t.columns), std::vector<std::string>{""});
        end();
        rec(x)->flags = 0;
    }
}

TEST_F(CrosstabRunTest, NumbersAndDatesSortByValueWithNullsFirst) {
    const uint32_t byNumber = crosstab("ByNumber", {"N"}, {});
    const uint32_t byDate = crosstab("ByDate", {"D"}, {});
    start();
    // A date with a time of day sorts by its day, not after every date without one.
    const Number dates[] = {45200.0, 45000.5, 45100.0, std::nullopt, 45000.25, 45100.0};
    const Number numbers[] = {5, std::nullopt, -2.5, 10, 0, 5};
    for (int i = 0; i < 6; ++i) {
        number(n, numbers[i]);
        number(d, dates[i]);
        take();
    }
    EXPECT_EQ(categories(byNumber, true), (std::vector<std::string>{"", "-2.5", "0", "5", "10"}));
    std::vector<double> days;
    bool firstIsNull = false;
    for (const GreCrosstabCategory* at = run(byDate)->firstRow; at; at = at->next) {
        if (ToolsNumIsNull(at->values[0]))
            firstIsNull = days.empty();
        else
            days.push_back(ToolsNumToDouble(at->values[0]));
    }
    EXPECT_TRUE(firstIsNull);
    EXPECT_EQ(days, (std::vector<double>{45000.25, 45000.5, 45100.0, 45200.0}));
}

TEST_F(CrosstabRunTest, CellsGatherTheirRecords) {
    const uint32_t x = crosstab("Sales", {"A"}, {"C"});
    const uint32_t single = crosstab("Single", {}, {});
    show(x, {GRE_STAT_VALUE, GRE_STAT_COUNT_UNIQUE, GRE_STAT_MAXIMUM, GRE_STAT_MINIMUM});
    start();
    const struct {
        const char* row;
        const char* column;
        Number value;
    } records[] = {{"a", "x", 4}, {"b", "x", 1}, {"a", "x", std::nullopt}, {"a", "y", 7}, {"a", "x", 6}, {"a", "x", 4}};
    for (const auto& record : records) {
        text(a, record.row);
        text(c, record.column);
        number(v, record.value);
        take();
    }
    EXPECT_EQ(categories(x, true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(categories(x, false), (std::vector<std::string>{"x", "y"}));
    const GreCrosstabCell* ax = cell(x, 0, 0);
    ASSERT_NE(ax, nullptr);
    const GreCrosstabAccumulator& acc = GreCellSeries(ax)[0];
    EXPECT_EQ(ax->count, 4u);
    EXPECT_EQ(acc.nullCount, 1u);
    EXPECT_EQ(acc.uniqueCount, 2u);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(acc.sum), 14);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(acc.last), 4);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(acc.maximum), 6);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(acc.minimum), 4);
    EXPECT_EQ(cell(x, 1, 1), nullptr);  // b never met y
    // The chains of a column and a row run in index order.
    EXPECT_EQ(run(x)->firstColumn->firstCell, ax);
    EXPECT_EQ(ax->nextInColumn, cell(x, 1, 0));
    EXPECT_EQ(ax->nextInRow, cell(x, 0, 1));
    // No formulas at all: one row, one column, one cell of every record.
    EXPECT_EQ(GreCrosstabGetCount(rec(single), 0), 1u);
    EXPECT_EQ(GreCrosstabGetCount(rec(single), 1), 1u);
    EXPECT_EQ(cell(single, 0, 0)->count, 6u);
}

// Many categories arriving scattered, read halfway and at the end: rows descending then
// by first appearance, columns ascending; every category and cell where the orders say,
// and the chains of every row and column in index order.
TEST_F(CrosstabRunTest, ManyScatteredCategoriesKeepTheirOrderAndCellsWhenReadAnyTime) {
    const uint32_t x = crosstab("Many", {"A", "B"}, {"C"});
    rowOptions(x, 0, kDesc);
    rowOptions(x, 1, kNone);
    start();
    // The model: each first level's second-level values in order of arrival, the
    // records of each (row, column) pair.
    std::map<std::string, std::vector<std::string>, std::greater<>> arrival;
    std::map<std::pair<std::string, std::string>, uint32_t> records;
    std::set<std::string> columnValues;
    const auto check = [&] {
        std::vector<std::string> rows;
        for (const auto& [first, seconds] : arrival)
            for (const std::string& second : seconds) rows.push_back(first + "/" + second);
        ASSERT_EQ(categories(x, true), rows);
        const std::vector<std::string> columns(columnValues.begin(), columnValues.end());
        ASSERT_EQ(categories(x, false), columns);
        size_t cells = 0;
        for (const GreCrosstabCategory* row = run(x)->firstRow; row; row = row->next) {
            uint32_t before = 0;
            for (const GreCrosstabCell* at = row->firstCell; at; at = at->nextInRow, ++cells) {
                EXPECT_EQ(at->row, row);
                EXPECT_TRUE(at == row->firstCell || at->column->index > before) << rows[row->index];
                before = at->column->index;
                const auto pair = records.find({rows[row->index], columns[at->column->index]});
                EXPECT_EQ(at->count, pair == records.end() ? 0u : pair->second);
            }
        }
        EXPECT_EQ(cells, records.size());
        for (const GreCrosstabCategory* column = run(x)->firstColumn; column; column = column->next) {
            uint32_t before = 0;
            for (const GreCrosstabCell* at = column->firstCell; at; at = at->nextInColumn, --cells) {
                EXPECT_EQ(at->column, column);
                EXPECT_TRUE(at == column->firstCell || at->row->index > before) << columns[column->index];
                before = at->row->index;
            }
        }
        EXPECT_EQ(cells, 0u);  // the same cells on both sides
    };
    for (uint32_t i = 0; i < 1200; ++i) {
        const std::string first = Named("a", 10 + static_cast<int>(i * 7919 % 23));
        const std::string second = Named("b", 10 + static_cast<int>(i * 104729 % 37));
        const std::string column = Named("c", static_cast<int>(i * 31 % 9));
        std::vector<std::string>& seconds = arrival[first];
        if (std::find(seconds.begin(), seconds.end(), second) == seconds.end()) seconds.push_back(second);
        ++records[{first + "/" + second, column}];
        columnValues.insert(column);
        text(a, first);
        text(b, second);
        text(c, column);
        number(v, 1);
        take();
        if (i == 500) check();
    }
    check();
}

TEST_F(CrosstabRunTest, ATextSeriesCountsItsTextsAndAddsNothing) {
    const uint32_t x = crosstab("Texts", {"A"}, {}, {"C", "V"});
    show(x, {GRE_STAT_VALUE, GRE_STAT_MAXIMUM, GRE_STAT_COUNT_UNIQUE});
    start();
    text(a, "a");
    text(c, "-");
    number(v, 1);
    const size_t before = HeapBlocks();
    // A text is a value, an empty text the null; unique counts go by the text.
    for (const char* value : {"12", "30", "", "12", "3"}) {
        text(a, "a");
        text(c, value);
        number(v, 1);
        take();
    }
    const GreCrosstabCell* only = cell(x, 0, 0);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->count, 5u);
    const GreCrosstabAccumulator& texts = GreCellSeries(only)[0];
    EXPECT_EQ(texts.nullCount, 1u);
    EXPECT_EQ(texts.uniqueCount, 3u);
    EXPECT_TRUE(ToolsNumIsNull(texts.sum));
    EXPECT_TRUE(ToolsNumIsNull(texts.maximum));
    EXPECT_TRUE(ToolsNumIsNull(texts.last));
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(GreCellSeries(only)[1].sum), 5);
    EXPECT_EQ(GreCellSeries(only)[1].nullCount, 0u);
    // The texts the cell counted go with the run.
    end();
    EXPECT_LE(HeapBlocks(), before);
}

TEST_F(CrosstabRunTest, BreakLevelsRestartTheirCrosstabs) {
    uint32_t byLevel[4];
    for (uint16_t level = 0; level < 4; ++level) {
        byLevel[level] = crosstab(Named("L", level).c_str(), {"A"}, {});
        rec(byLevel[level])->breakLevel = level;
    }
    const struct {
        uint32_t level;
        std::vector<bool> restarted;  // crosstabs of break level 0..3
    } cases[] = {{2, {false, false, true, true}}, {3, {false, false, false, true}}, {1, {false, true, true, true}},
                 {0, {true, true, true, true}}, {9, {false, false, false, false}}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.level);
        start();
        text(a, "a");
        take();
        GreCrosstabsResetLevel(ctx(), t.level);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GreCrosstabGetCount(rec(byLevel[x]), 0), t.restarted[x] ? 0u : 1u) << x;
        // A restarted crosstab takes the next rows in again.
        take();
        for (int x = 0; x < 4; ++x) EXPECT_EQ(cell(byLevel[x], 0, 0)->count, t.restarted[x] ? 1u : 2u) << x;
        end();
    }
}

// A row whose formula cannot be evaluated (a division by zero) is left out, as a total
// leaves it out: no message for it (it is no lack of memory), and the rows after it count.
TEST_F(CrosstabRunTest, ARowThatCannotBeEvaluatedIsLeftOutAndTheCrosstabGoesOn) {
    const uint32_t x = crosstab("Ratio", {"A"}, {}, {"10 / V"});
    const uint32_t other = crosstab("Other", {"A"}, {});
    start();
    const auto boxes = WatchBoxes([&] {
        for (Number value : {Number(2), Number(0), Number(5), Number(0)}) {
            text(a, "a");
            number(v, value);
            take();
        }
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(cell(x, 0, 0)->count, 2u);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(GreCellSeries(cell(x, 0, 0))[0].sum), 7);
    EXPECT_EQ(cell(other, 0, 0)->count, 4u);
    // Its break restarts it: the rows count again.
    GreCrosstabsResetLevel(ctx(), 0);
    const auto again = WatchBoxes([&] {
        number(v, 4);
        take();
        number(v, 0);
        take();
    });
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(cell(x, 0, 0)->count, 1u);
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(GreCellSeries(cell(x, 0, 0))[0].sum), 2.5);
}

TEST(CrosstabRuns, TwoEnginesRunAtOnceEachWithItsOwnWorkBuffer) {
    CrosstabRun first;
    CrosstabRun second;
    const uint32_t one = first.crosstab("One", {"A"}, {"C"});
    const uint32_t many = second.crosstab("Many", {"A"}, {}, {"V", "V * 2", "V * 3", "V * 4", "V * 5", "V * 6"});
    first.start();
    second.start();
    EXPECT_NE(first.ctx()->crosstabWork, second.ctx()->crosstabWork);
    for (int i = 1; i <= 20; ++i) {
        if (i <= 10) {
            first.text(first.a, i % 2 ? "odd" : "even");
            first.text(first.c, "x");
            first.number(first.v, i);
            first.take();
        }
        second.text(second.a, "all");
        second.number(second.v, i);
        second.take();
        // The first run ends while the second goes on.
        if (i == 10) {
            EXPECT_EQ(first.cell(one, 0, 0)->count + first.cell(one, 1, 0)->count, 10u);
            first.end();
        }
    }
    EXPECT_EQ(first.ctx()->crosstabWork, nullptr);
    const GreCrosstabCell* all = second.cell(many, 0, 0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count, 20u);
    for (int s = 0; s < 6; ++s) EXPECT_DOUBLE_EQ(ToolsNumToDouble(GreCellSeries(all)[s].sum), 210.0 * (s + 1)) << s;
    first.start();
    first.text(first.a, "odd");
    first.text(first.c, "x");
    first.number(first.v, 3);
    first.take();
    EXPECT_EQ(first.cell(one, 0, 0)->count, 1u);
}

TEST_F(CrosstabRunTest, RowsLeaveNoTextsBehind) {
    crosstab("Texts", {"A"}, {"B"}, {"C", "V"});
    start();
    const auto row = [&](const std::string& rowValue, const std::string& columnValue) {
        text(a, rowValue);
        text(b, columnValue);
        text(c, "series text");
        number(v, 1);
        take();
    };
    row("r0", "c0");
    row("r0", "c1");
    // Rows whose categories are both there keep nothing.
    size_t before = HeapBlocks();
    for (int i = 0; i < 100; ++i) row("r0", i % 2 ? "c0" : "c1");
    EXPECT_LE(HeapBlocks(), before + 5);
    // A new row category under a known column keeps its category, its text and its
    // cell, and nothing of the column's or the series' texts.
    before = HeapBlocks();
    for (int i = 1; i <= 100; ++i) row(Named("r", i), "c0");
    EXPECT_LE(HeapBlocks(), before + 3 * 100 + 5);
    // The same the other way round.
    before = HeapBlocks();
    for (int i = 2; i <= 101; ++i) row("r0", Named("c", i));
    EXPECT_LE(HeapBlocks(), before + 3 * 100 + 5);
    // Run end frees it all.
    end();
    EXPECT_LE(HeapBlocks(), before - 3 * 100 + 5);
}

}  // namespace
