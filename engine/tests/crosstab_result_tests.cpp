// Crosstab results: the statistics of cells and totals against values worked out
// here, the headings and counts that formulas read, the table as a field's text, and
// a graph's data sent to the chart window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "crosstab_run_fixture.h"
#include "fuzzcase.h"
#include "gregraph.h"
#include "repgraph.h"
#include "wendrix.h"

namespace {

constexpr uint16_t kShow = GRE_XTAB_LEVEL_SHOW;
// Suppressing comes on top of showing: the level keeps its place in the table, but a heading equal
// to the one before it is left blank.
constexpr uint16_t kSuppress = GRE_XTAB_LEVEL_SHOW | GRE_XTAB_LEVEL_SUPPRESS;

// Joins the test class with the run fixture, which supplies the report and the inputs a, b, c and
// v. A test defines its crosstab, starts the run, feeds records through take, and then reads the
// results by formula, as field text or from the run state.
struct CrosstabResultTest : ::testing::Test, CrosstabRun {
    // The input values of one record; a v without a value stands for null.
    struct Record {
        const char* a;
        const char* b;
        const char* c;
        Number v;
    };
    // Sets the four inputs before each record is taken, so nothing carries over from the record
    // before. The name hides the fixture's own take, which therefore has to be called with its
    // class name.
    void take(const std::vector<Record>& records) {
        for (const Record& record : records) {
            text(a, record.a);
            text(b, record.b);
            text(c, record.c);
            number(v, record.v);
            CrosstabRun::take();
        }
    }
    // Evaluates a formula to text. The engine allocates the text, so it is copied out and then
    // freed. A failure gives "(failed)", which keeps it apart from a result that is an empty text.
    std::string evaluate(const std::string& formula) {
        void* text = nullptr;
        LONG size = 0;
        const BOOL ok = GEEEvaluateExpressionExt(r.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(r.formula(formula.c_str()))), &size, &text);
        std::string out = ok && text ? static_cast<const char*>(text) : "(failed)";
        ToolsMemFree(text);
        return out;
    }
    // The same for a number, received in a 13-byte decimal cell. The cell starts out zeroed, and a
    // failed evaluation is recorded without stopping the test.
    double count(const std::string& formula) {
        unsigned char cell[13] = {};
        EXPECT_TRUE(GEEEvaluateExpression(r.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(r.formula(formula.c_str()))), sizeof cell, cell));
        return ToolsNumToDouble(cell);
    }
    // The table as text in a field of the given text columns: each column's text.
    std::vector<std::string> format(uint32_t crosstab, uint32_t columns, int* result = nullptr) {
        // One empty chain per text column; the engine appends to them, and each is freed once its
        // text is copied.
        std::vector<GreTextChain> chains(columns, GreTextChain{});
        const int answer = GreCrosstabFormatText(ctx(), rec(crosstab), columns, chains.data());
        if (result) *result = answer;
        std::vector<std::string> out;
        for (GreTextChain& chain : chains) {
            // One character more for the terminator. The copy answers the length without it, and
            // the string is cut to that.
            std::string text(GreTextChainLength(&chain) + 1, '\0');
            text.resize(GreTextChainCopy(&chain, text.data(), static_cast<uint32_t>(text.size())));
            out.push_back(text);
            GreTextChainFree(&chain);
        }
        return out;
    }
};

// The statistics worked out from the values of the records ------------------------------

using Values = std::vector<Number>;

// Nulls are skipped, and a sum of nothing but nulls is null rather than 0: {2, null, 4} gives 6,
// {null} gives null.
Number SumOf(const Values& values) {
    Number sum;
    for (const Number& v : values)
        if (v) sum = sum.value_or(0) + *v;
    return sum;
}
// The number of values that are not null, while size() counts the records. The statistics differ
// in which of the two they use.
size_t Given(const Values& values) {
    return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](const Number& v) { return v.has_value(); }));
}
// Nulls are skipped; without any value the result is null.
Number Extreme(const Values& values, bool largest) {
    Number out;
    for (const Number& v : values)
        if (v && (!out || (largest ? *v > *out : *v < *out))) out = v;
    return out;
}
// A missing or zero whole gives 0 for a part that has a value and null for one that has none, so
// there is no division by zero. A null part of a real whole is null: b's y holds just a null,
// while column y sums to 3.
Number Ratio(Number part, Number whole) {
    if (!whole || *whole == 0) return part ? Number(0) : Number();
    if (!part) return std::nullopt;
    return *part / *whole;
}
// Shares of counts are 0 and never null when either side is empty.
Number CountRatio(size_t part, size_t whole) { return whole && part ? Number(double(part) / whole) : Number(0); }
// Without any value the count is 0, not null.
Number Distinct(const Values& values) {
    std::set<double> seen;
    for (const Number& v : values)
        if (v) seen.insert(*v);
    return double(seen.size());
}
// Divides by the values given, not by the records: a's x holds 2, null, 4 and 2, which makes 8 /
// 3.
Number Average(const Values& values) {
    const Number sum = SumOf(values);
    return sum && Given(values) ? Number(*sum / Given(values)) : Number();
}

// A cell's statistic from its values and those of its column, its row and the table.
Number CellExpected(uint32_t stat, const Values& cell, const Values& column, const Values& row, const Values& table) {
    switch (stat) {
    // The value of the last record, even when it is null. The cell must have at least one record,
    // so this is called for existing cells only.
    case GRE_STAT_VALUE: return cell.back();
    case GRE_STAT_AVERAGE: return Average(cell);
    // The count percentages and the record count include the records whose value is null.
    case GRE_STAT_COLUMN_COUNT_PCT: return CountRatio(cell.size(), column.size());
    case GRE_STAT_COLUMN_SUM_PCT: return Ratio(SumOf(cell), SumOf(column));
    case GRE_STAT_COUNT_RECORDS: return double(cell.size());
    case GRE_STAT_COUNT_UNIQUE: return Distinct(cell);
    case GRE_STAT_MAXIMUM: return Extreme(cell, true);
    case GRE_STAT_MINIMUM: return Extreme(cell, false);
    case GRE_STAT_ROW_COUNT_PCT: return CountRatio(cell.size(), row.size());
    case GRE_STAT_ROW_SUM_PCT: return Ratio(SumOf(cell), SumOf(row));
    case GRE_STAT_SUM: return SumOf(cell);
    case GRE_STAT_TOTAL_COUNT_PCT: return CountRatio(cell.size(), table.size());
    default: return Ratio(SumOf(cell), SumOf(table));
    }
}

// A whole row's or column's statistic, or the table's (grand): its average is over every
// record, and its unique count the cells' own counts added up.
Number TotalExpected(uint32_t stat, const Values& line, const Values& table, bool grand, double uniqueSum) {
    switch (stat) {
    // A whole line or table has no last value to show.
    case GRE_STAT_VALUE: return std::nullopt;
    case GRE_STAT_AVERAGE: {
        const Number sum = SumOf(line);
        // Unlike a cell's average this divides by the records, nulls included: row a sums to 11
        // over 5 records, 2.2.
        return sum && !line.empty() ? Number(*sum / line.size()) : Number();
    }
    case GRE_STAT_COLUMN_COUNT_PCT:
    case GRE_STAT_ROW_COUNT_PCT:
    // For totals the three count percentages mean the same, the line's share of the table: row a
    // has 5 of 9 records. The grand total is 1 without a division.
    case GRE_STAT_TOTAL_COUNT_PCT: return grand ? Number(1) : CountRatio(line.size(), table.size());
    case GRE_STAT_COLUMN_SUM_PCT:
    case GRE_STAT_ROW_SUM_PCT:
    case GRE_STAT_TOTAL_SUM_PCT: return grand ? Number(1) : Ratio(SumOf(line), SumOf(table));
    case GRE_STAT_COUNT_RECORDS: return double(line.size());
    // Column x has 2 + 2 + 1 = 5 from its cells a {2, 4}, b {5, -1} and c {2}, although just four
    // different values occur in it.
    case GRE_STAT_COUNT_UNIQUE: return uniqueSum;
    case GRE_STAT_MAXIMUM: return Extreme(line, true);
    case GRE_STAT_MINIMUM: return Extreme(line, false);
    default: return SumOf(line);
    }
}

Number Read(const unsigned char* cell) { return ToolsNumIsNull(cell) ? Number() : Number(ToolsNumToDouble(cell)); }
std::string Show(Number n) { return n ? std::to_string(*n) : "null"; }
// Two nulls are the same, a null and a number never are. The small tolerance is for quotients,
// which the engine keeps as decimals and this test as doubles.
bool Same(Number x, Number y) { return x.has_value() == y.has_value() && (!x || std::fabs(*x - *y) < 1e-9); }

// Compares all statistics of each cell, row, column and the grand total with values computed from
// the raw records. Spans collect the figures of a whole line or table; a cell's percentages are
// taken from the spans of its column, its row and the table.
TEST_F(CrosstabResultTest, EveryStatisticOfCellsRowsColumnsAndTheTable) {
    const uint32_t x = crosstab("Sales", {"A"}, {"C"});
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) show(x, {stat});
    start();
    // Rows a, b, c by columns x, y; c has no y, and b's y holds only a null.
    const std::vector<Record> records = {{"a", "", "x", 2}, {"a", "", "x", std::nullopt}, {"a", "", "x", 4},
                                         {"a", "", "y", 3}, {"b", "", "x", 5},           {"b", "", "y", std::nullopt},
                                         {"c", "", "x", 2}, {"a", "", "x", 2},           {"b", "", "x", -1}};
    take(records);
    const std::vector<std::string> rows = {"a", "b", "c"}, columns = {"x", "y"};
    // The loops below turn a category's index into its name through these two lists, so the test
    // stops here if their order differs.
    ASSERT_EQ(categories(x, true), rows);
    ASSERT_EQ(categories(x, false), columns);
    // A null name stands for any row or any column, so one function gives the values of a cell, a
    // line or the whole table.
    const auto valuesOf = [&](const char* row, const char* column) {
        Values out;
        for (const Record& record : records)
            if ((!row || !std::strcmp(row, record.a)) && (!column || !std::strcmp(column, record.c)))
                out.push_back(record.v);
        return out;
    };
    // The cells' unique counts added up over a row (or a column, or with neither the table).
    const auto uniqueSum = [&](const char* row, const char* column) {
        double n = 0;
        for (const std::string& r : rows)
            for (const std::string& c : columns)
                if ((!row || r == row) && (!column || c == column)) n += *Distinct(valuesOf(r.c_str(), c.c_str()));
        return n;
    };
    const GreCrosstabRun* state = run(x);
    GreCrosstabSpan table, columnSpans[2], rowSpan;
    // The table's and the columns' spans are gathered before the rows are walked, since every cell
    // needs them. The columns are stored by index, x at 0 and y at 1.
    GreCrosstabSpanOver(state, nullptr, GreCrosstabSpanOf::Table, 0, &table);
    for (const GreCrosstabCategory* col = state->firstColumn; col; col = col->next)
        GreCrosstabSpanOver(state, col, GreCrosstabSpanOf::Column, 0, &columnSpans[col->index]);
    unsigned char got[13];
    for (const GreCrosstabCategory* row = state->firstRow; row; row = row->next) {
        GreCrosstabSpanOver(state, row, GreCrosstabSpanOf::Row, 0, &rowSpan);
        const char* rowName = rows[row->index].c_str();
        for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
            // Goes through the cells that exist. Row c has no y cell, so the expected value is
            // never asked of an empty one.
            for (const GreCrosstabCell* cell = row->firstCell; cell; cell = cell->nextInRow) {
                const char* columnName = columns[cell->column->index].c_str();
                GreCrosstabCellStat(cell, 0, stat, columnSpans[cell->column->index], rowSpan, table, got);
                const Number want = CellExpected(stat, valuesOf(rowName, columnName), valuesOf(nullptr, columnName),
                                                 valuesOf(rowName, nullptr), valuesOf(nullptr, nullptr));
                EXPECT_TRUE(Same(Read(got), want))
                    << "cell " << rowName << "/" << columnName << " statistic " << stat << ": " << Show(Read(got))
                    << " for " << Show(want);
            }
            // The row's own total, taken from the same span that served as the whole for its
            // cells.
            GreCrosstabTotalStat(rowSpan, table, stat, false, got);
            const Number want =
                TotalExpected(stat, valuesOf(rowName, nullptr), valuesOf(nullptr, nullptr), false, uniqueSum(rowName, nullptr));
            EXPECT_TRUE(Same(Read(got), want)) << "row " << rowName << " statistic " << stat << ": " << Show(Read(got))
                                               << " for " << Show(want);
        }
    }
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        for (uint32_t col = 0; col < 2; ++col) {
            GreCrosstabTotalStat(columnSpans[col], table, stat, false, got);
            const Number want = TotalExpected(stat, valuesOf(nullptr, columns[col].c_str()), valuesOf(nullptr, nullptr), false,
                                              uniqueSum(nullptr, columns[col].c_str()));
            EXPECT_TRUE(Same(Read(got), want)) << "column " << columns[col] << " statistic " << stat;
        }
        // For the grand total the table stands in both places, and the flag makes its percentages
        // 1. The expected side can therefore be given an empty table.
        GreCrosstabTotalStat(table, table, stat, true, got);
        EXPECT_TRUE(Same(Read(got), TotalExpected(stat, valuesOf(nullptr, nullptr), {}, true, uniqueSum(nullptr, nullptr)))) << "grand " << stat;
    }
}

// Reads the categories of a finished run through the formula functions: first without a run, then
// by level, then outside the levels and into a short buffer. The second crosstab has a number as
// its row level, to see a format applied to headings.
TEST_F(CrosstabResultTest, HeadingsAndCountsAsFormulasReadThem) {
    const uint32_t x = crosstab("Sales", {"A", "B"}, {"C"});
    const uint32_t byNumber = crosstab("Amounts", {"V"}, {});
    show(x, {GRE_STAT_COUNT_RECORDS, GRE_STAT_SUM});
    // Without a run there are no results.
    EXPECT_EQ(count("XTabGetRowCount(Sales)"), 0);
    EXPECT_EQ(evaluate("XTabGetColHeadings(Sales, 1, '')"), "");
    start();
    // Three row categories, e/1, e/2 and w/1, and two columns, x and y.
    take({{"e", "1", "x", 1}, {"e", "2", "y", 2.5}, {"w", "1", "x", 1}});
    EXPECT_EQ(count("XTabGetRowCount(Sales)"), 3);
    EXPECT_EQ(count("XTabGetColCount(Sales)"), 2);
    // A column's heading is repeated for each of the two statistics shown, so the headings line up
    // with the text columns of the data.
    EXPECT_EQ(evaluate("XTabGetColHeadings(Sales, 1, '')"), "\tx\tx\ty\ty");
    EXPECT_EQ(evaluate("XTabGetRowHeadings(Sales, 1, '')"), "e\r\ne\r\nw");
    EXPECT_EQ(evaluate("XTabGetRowHeadings(Sales, 2, '')"), "1\r\n2\r\n1");
    // The value 1 occurs twice and makes one row, so there are two headings for three records.
    EXPECT_EQ(evaluate("XTabGetRowHeadings(Amounts, 1, '0.00')"), "1.00\r\n2.50");
    // Levels count from 1. Sales has two row levels and one column level, so 0, 3 and column level
    // 2 lie outside.
    for (const char* outOfRange : {"XTabGetRowHeadings(Sales, 0, '')", "XTabGetRowHeadings(Sales, 3, '')",
                                   "XTabGetColHeadings(Sales, 2, '')"}) {
        EXPECT_EQ(evaluate(outOfRange), "") << outOfRange;
    }
    EXPECT_EQ(GreCrosstabHeadingsLength(ctx(), x, false, 0, ""), 0u);
    // The text is cut to the caller's buffer.
    char small[5];
    // The whole text has 7 characters. Five bytes hold the first 4 and the terminator, and the
    // answer counts the 4.
    EXPECT_EQ(GreCrosstabGetHeadingsText(ctx(), x, false, 1, "", small, sizeof small), 4u);
    EXPECT_STREQ(small, "e\r\ne");
    EXPECT_EQ(GreCrosstabGetCount(rec(byNumber), 0), 2u);
}

// Checks the size the table reports for itself against its text: a heading column plus one column
// per category and statistic, and a line per row below the heading line and the line of statistic
// labels.
TEST_F(CrosstabResultTest, TheTableTakesTextColumnsAndLines) {
    const uint32_t x = crosstab("Sales", {"A", "B"}, {"C"});
    show(x, {GRE_STAT_COUNT_RECORDS, GRE_STAT_SUM});
    // Level B is not set to show, so there is one heading column although the rows have two
    // levels.
    rowOptions(x, 0, kShow);
    columnOptions(x, 0, kShow);
    EXPECT_EQ(GreCrosstabTextColumns(rec(x)), 0u);  // no run state
    EXPECT_EQ(GreCrosstabTextRows(rec(x)), 0u);
    start();
    // Four rows but three columns, since c and d both fall under z. With two statistics that makes
    // 3 * 2 + 1 text columns and 4 + 1 + 1 lines.
    take({{"a", "1", "x", 1}, {"b", "1", "y", 1}, {"c", "1", "z", 1}, {"d", "1", "z", 1}});
    const struct {
        uint16_t totals;
        uint32_t columns;
        uint32_t lines;
    } cases[] = {
        {0, 3 * 2 + 1, 4 + 1 + 1},
        {GRE_XTAB_TOTAL_COLUMN, 4 * 2 + 1, 4 + 1 + 1},
        {GRE_XTAB_TOTAL_ROW, 3 * 2 + 1, 4 + 1 + 1 + 1},
        // The grand totals stand at the end of the total row, under the total column.
        {GRE_XTAB_GRAND_TOTALS, 4 * 2 + 1, 4 + 1 + 1 + 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.totals);
        // The totals are changed during the run, and the sizes and text below follow without the
        // records being taken again.
        GreCrosstabSetTotalFlags(ctx(), x, t.totals);
        EXPECT_EQ(GreCrosstabTextColumns(rec(x)), t.columns);
        EXPECT_EQ(GreCrosstabTextRows(rec(x)), t.lines);
        // Every line has a cell in every column.
        const auto text = format(x, t.columns);
        for (const std::string& column : text) {
            // Lines are separated, not ended, by line breaks, so there is one more line than
            // breaks.
            size_t lines = 1;
            for (size_t at = column.find("\r\n"); at != std::string::npos; at = column.find("\r\n", at + 2)) ++lines;
            EXPECT_EQ(lines, t.lines) << column;
        }
    }
}

// Writes one small table whole, then unsuppressed, then folded into a field of five columns, and
// last into one that is too narrow. Each text is compared to the character, so a change in order,
// labels, formats or blank cells shows up here.
TEST_F(CrosstabResultTest, TheTableAsAFieldsText) {
    const uint32_t x = crosstab("Sales", {"A", "B"}, {"C"});
    show(x, {GRE_STAT_COUNT_RECORDS, GRE_STAT_SUM});
    // The sum is put first, although the count comes first in the list of statistics shown.
    GreCrosstabSetStatOrder(ctx(), x, GRE_STAT_SUM, 0);
    GreCrosstabSetStatOrder(ctx(), x, GRE_STAT_COUNT_RECORDS, 1);
    GreCrosstabSetStatLabel(ctx(), x, GRE_STAT_SUM, "Sum");
    GreCrosstabSetStatLabel(ctx(), x, GRE_STAT_COUNT_RECORDS, "Cnt");
    GreCrosstabSetStatFormat(ctx(), x, GRE_STAT_SUM, "#0.0");
    GreCrosstabSetStatFormat(ctx(), x, GRE_STAT_COUNT_RECORDS, "#0");
    // Label 1 heads the total row and label 0 the total column, as "All" and "Both" in the
    // expected table show.
    GreCrosstabSetTotalLabel(ctx(), x, 1, "All");
    GreCrosstabSetTotalLabel(ctx(), x, 0, "Both");
    GreCrosstabSetTotalFlags(ctx(), x, GRE_XTAB_TOTAL_ROW | GRE_XTAB_TOTAL_COLUMN | GRE_XTAB_GRAND_TOTALS);
    // The outer row level leaves out repeats, so the second e is blank. The inner level shows
    // every heading.
    rowOptions(x, 0, kSuppress);
    rowOptions(x, 1, kShow);
    // For columns this leaves x and y over their first statistic only. The label of the total
    // column still stands over both of its statistics.
    columnOptions(x, 0, kSuppress);
    start();
    // e/1 under x has 10 + 2 = 12 from two records; e/2 and w/1 under y have 5 and 7. The grand
    // total is 24 from four records.
    take({{"e", "1", "x", 10}, {"e", "2", "y", 5}, {"e", "1", "x", 2}, {"w", "1", "y", 7}});
    // Heading cells, statistic labels, three rows (a missing cell: 0 for the count, a
    // blank for the sum), then the totals.
    const std::vector<std::string> table = {
        "\r\n\r\ne\r\n\r\nw\r\nAll",
        "\r\n\r\n1\r\n2\r\n1\r\n",
        "x\r\nSum\r\n12.0\r\n\r\n\r\n12.0",
        "\r\nCnt\r\n2\r\n0\r\n0\r\n2",
        "y\r\nSum\r\n\r\n5.0\r\n7.0\r\n12.0",
        "\r\nCnt\r\n0\r\n1\r\n1\r\n2",
        "Both\r\nSum\r\n12.0\r\n5.0\r\n7.0\r\n24.0",
        "Both\r\nCnt\r\n2\r\n1\r\n1\r\n4",
    };
    std::vector<std::string> got;
    // Eight is the exact width: two heading columns, and two statistics for each of x, y and the
    // total. Nothing is cut, so no box may appear.
    EXPECT_TRUE(WatchBoxes([&] { got = format(x, 8); }).empty());
    EXPECT_EQ(got, table);
    // Without suppression every heading stands in full.
    rowOptions(x, 0, kShow);
    columnOptions(x, 0, kShow);
    // The heading options are read when the text is written, so the same run gives the new form.
    got = format(x, 8);
    EXPECT_EQ(got[0], "\r\n\r\ne\r\ne\r\nw\r\nAll");
    EXPECT_EQ(got[3], "x\r\nCnt\r\n2\r\n0\r\n0\r\n2");
    // A narrower field shows the table in bands down the field, as many column groups
    // beside the headings as it holds, a blank line between bands: every group is there.
    int answer = 0;
    // Beside two heading columns, five leave room for one group of two statistics. The groups x, y
    // and Both therefore make three bands, and the fifth column stays empty.
    EXPECT_TRUE(WatchBoxes([&] { got = format(x, 5, &answer); }).empty());
    EXPECT_EQ(answer, 1);
    const auto bands = [](std::vector<std::string> lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n\r\n") + line;
        return text;
    };
    EXPECT_EQ(got, (std::vector<std::string>{
                       bands({"\r\n\r\ne\r\ne\r\nw\r\nAll", "\r\n\r\ne\r\ne\r\nw\r\nAll", "\r\n\r\ne\r\ne\r\nw\r\nAll"}),
                       bands({"\r\n\r\n1\r\n2\r\n1\r\n", "\r\n\r\n1\r\n2\r\n1\r\n", "\r\n\r\n1\r\n2\r\n1\r\n"}),
                       bands({"x\r\nSum\r\n12.0\r\n\r\n\r\n12.0", "y\r\nSum\r\n\r\n5.0\r\n7.0\r\n12.0",
                              "Both\r\nSum\r\n12.0\r\n5.0\r\n7.0\r\n24.0"}),
                       bands({"x\r\nCnt\r\n2\r\n0\r\n0\r\n2", "y\r\nCnt\r\n0\r\n1\r\n1\r\n2",
                              "Both\r\nCnt\r\n2\r\n1\r\n1\r\n4"}),
                       ""}));
    // A field too narrow for the headings and one group keeps the first columns and says
    // what it needs and how to make room, each time it is filled.
    const auto boxes = WatchBoxes([&] { got = format(x, 3, &answer); });
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_EQ(boxes[0].text,
              "Crosstab, Sales, needs 4 tab columns side by side (its row headings and one column's statistics) and "
              "its field has room for 3. Crosstab data will be truncated. To fit it, narrow its tab columns (Tab "
              "Settings), widen the field, show fewer statistics or row headings, or turn the page to landscape.");
    // The third column holds x's sums once, with no further bands below, and x's counts are lost.
    EXPECT_EQ(got[2], "x\r\nSum\r\n12.0\r\n\r\n\r\n12.0");
    EXPECT_EQ(WatchBoxes([&] { format(x, 3); }).size(), 1u);
}

// Every band of a folded table shows its column groups as the whole table shows them:
// random tables of one or two row levels and two column levels (headings suppressed
// or not, cells missing, totals or not), written wide and then folded into every
// narrower field. Each band's heading columns are the whole table's, its group columns
// the whole table's columns of its groups (repeated headings left out as in the whole
// table, across a band's edge too), the columns past the last group empty, and text
// columns that hold no whole group nothing at all.
// (VELMORA_FUZZ_COUNT sets the cases; 16 in a run of the test program.)
TEST_F(CrosstabResultTest, EveryBandShowsItsColumnsAsTheWholeTableDoes) {
    FuzzRun fuzz("crosstab bands", FuzzCount(16), 20261214);
    // An empty text gives one empty line, and a break at the end gives one more empty line, so the
    // number of lines is the number of breaks plus one.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t from = 0;;) {
            const size_t at = text.find("\r\n", from);
            out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) return out;
            from = at + 2;
        }
    };
    for (int index = fuzz.first; index <= fuzz.last; ++index) {
        SCOPED_TRACE(fuzz.repeat(index));
        // Each case has a generator made from its index, so it can be repeated alone. The draws
        // below follow a fixed order; one added or moved changes all later ones of the case.
        std::mt19937 g = fuzz.generator(index);
        const bool twoRowLevels = g() % 2;
        const std::string name = "Folded" + std::to_string(index);
        const uint32_t x = crosstab(name.c_str(), twoRowLevels ? std::vector<const char*>{"A", "N"} : std::vector<const char*>{"A"},
                                    {"B", "C"});
        if (g() % 2)
            show(x, {GRE_STAT_SUM, GRE_STAT_COUNT_RECORDS});
        else
            show(x, {GRE_STAT_SUM});
        columnOptions(x, 0, g() % 2 ? kSuppress : kShow);
        rowOptions(x, 0, g() % 2 ? kSuppress : kShow);
        if (twoRowLevels) rowOptions(x, 1, kShow);
        columnOptions(x, 1, kShow);
        const uint16_t totals[] = {0, GRE_XTAB_TOTAL_ROW, GRE_XTAB_TOTAL_COLUMN,
                                   GRE_XTAB_TOTAL_ROW | GRE_XTAB_TOTAL_COLUMN | GRE_XTAB_GRAND_TOTALS, GRE_XTAB_GRAND_TOTALS};
        GreCrosstabSetTotalFlags(ctx(), x, totals[g() % std::size(totals)]);
        start();
        // Few different values for up to 30 records: at most 8 rows and 12 columns, so that
        // repeated headings and missing cells are likely.
        const int records = 1 + static_cast<int>(g() % 30);
        for (int i = 0; i < records; ++i) {
            text(a, std::string(1, static_cast<char>('e' + g() % 4)));
            number(n, static_cast<double>(g() % 2));
            text(b, std::to_string(g() % 3));
            text(c, std::string(1, static_cast<char>('p' + g() % 4)));
            number(v, static_cast<double>(g() % 50));
            CrosstabRun::take();
        }
        // Wide enough to write any of these tables in one band: the widest has 2 + (12 + 1) * 2 =
        // 28 columns. This text is the standard the folded ones are measured by.
        const std::vector<std::string> whole = format(x, 64);
        const GreCrosstabRun* state = run(x);
        const uint32_t headings = twoRowLevels ? 2 : 1;
        const uint32_t width = GreCrosstabTextColumns(rec(x));
        // Works out the statistics per group from the width: (28 - 2) / 13 = 2. The total group
        // counts as soon as either flag is set, since grand totals alone also bring the total
        // column.
        const uint32_t stats = (width - headings) / (state->head.columnCount + ((rec(x)->totalOptions & (GRE_XTAB_TOTAL_COLUMN | GRE_XTAB_GRAND_TOTALS)) ? 1 : 0));
        ASSERT_LE(width, 64u);
        std::vector<std::vector<std::string>> wholeLines;
        for (uint32_t k = 0; k < width; ++k) wholeLines.push_back(lines(whole[k]));
        const size_t perBandLines = wholeLines[0].size();
        // From the narrowest field that holds the headings and one group up to one column short of
        // the whole table. It stops after a failure, as further widths would mostly repeat it.
        for (uint32_t columns = headings + stats; columns < width && !HasFailure(); ++columns) {
            SCOPED_TRACE("a field of " + std::to_string(columns) + " text columns");
            const std::vector<std::string> folded = format(x, columns);
            // With two headings and two statistics, seven columns hold (7 - 2) / 2 = 2 groups and
            // leave one column over. Thirteen groups then need seven bands, the last with a single
            // group.
            const uint32_t perBand = (columns - headings) / stats;
            const uint32_t groups = (width - headings) / stats;
            const uint32_t bands = (groups + perBand - 1) / perBand;
            for (uint32_t k = 0; k < columns; ++k) {
                if (k >= headings + perBand * stats) {  // past the band's groups: nothing
                    EXPECT_EQ(folded[k], "") << "text column " << k;
                    continue;
                }
                const std::vector<std::string> got = lines(folded[k]);
                // Each band is as high as the whole table, and one blank line stands between two
                // bands but not after the last.
                ASSERT_EQ(got.size(), bands * perBandLines + (bands - 1)) << "text column " << k;
                for (uint32_t band = 0; band < bands; ++band)
                    for (size_t line = 0; line < perBandLines; ++line) {
                        // A band starts after the bands above it and their blank lines, hence the
                        // one added to its height.
                        const std::string& shown = got[band * (perBandLines + 1) + line];
                        uint32_t from = k;  // the whole table's column it stands for
                        // Heading columns stand for themselves in every band. A group column skips
                        // the groups of the bands above: with two groups of two statistics per
                        // band, column 3 of band 1 stands for 2 + 2 * 2 + 1 = 7.
                        if (k >= headings) from = headings + (band * perBand) * stats + (k - headings);
                        // The last band may have fewer groups than there is room for. The column
                        // then points past the table, 28 for column 4 of band 6 above, and its
                        // lines must be empty.
                        EXPECT_EQ(shown, from < width ? wholeLines[from][line] : "")
                            << "text column " << k << ", band " << band << ", line " << line;
                    }
            }
        }
        // Ends the run and deletes the crosstab, so that the next case does not gather records for
        // this one as well.
        end();
        r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(x));
    }
}

// Fills a heading column of about 50,000 characters, 5000 rows of eight and a line break each. The
// field's text must go on in further chunks without a loss where they meet, while the headings
// function has a limit and answers with nothing.
TEST_F(CrosstabResultTest, LongTablesGoOnInFurtherChunksAndHeadingsHaveALimit) {
    const uint32_t x = crosstab("Big", {"A"}, {});
    show(x, {GRE_STAT_COUNT_RECORDS});
    rowOptions(x, 0, kShow);
    start();
    constexpr int kRows = 5000;
    std::string expected = "";  // the labels line
    char name[16];
    for (int i = 0; i < kRows; ++i) {
        // The padding with zeros makes the sorted order of the names the order in which they are
        // added here, so the expected text can be built along the way.
        std::snprintf(name, sizeof name, "row%05d", i);
        text(a, name);
        CrosstabRun::take();
        expected += "\r\n";
        expected += name;
    }
    GreTextChain chains[2] = {};
    std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(GreCrosstabFormatText(ctx(), rec(x), 2, chains), 1); });
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(chains[0].first, nullptr);
    // A second chunk must exist, or the test would say nothing about the passage from one to the
    // next.
    ASSERT_NE(chains[0].first->next, nullptr);
    for (const GreTextChunk* chunk = chains[0].first; chunk; chunk = chunk->next) {
        EXPECT_EQ(chunk->capacity, GRE_XTAB_TEXT_LIMIT);
        EXPECT_LE(chunk->used, chunk->capacity);
    }
    std::string joined(GreTextChainLength(&chains[0]) + 1, '\0');
    // Copies across the chunks into one string; a character lost or doubled at a border would show
    // in the two comparisons below.
    joined.resize(GreTextChainCopy(&chains[0], joined.data(), static_cast<uint32_t>(joined.size())));
    EXPECT_EQ(joined.size(), expected.size());
    // Compared as a truth value, so a difference does not print two texts of 50,000 characters.
    // The lengths are checked apart for a first hint.
    EXPECT_TRUE(joined == expected);
    // The chains were filled directly and not through format(), so they are freed here.
    GreTextChainFree(&chains[0]);
    GreTextChainFree(&chains[1]);
    // The headings of so many rows do not fit their buffer: said once, then nothing.
    std::string headings;
    boxes = WatchBoxes([&] { headings = evaluate("XTabGetRowHeadings(Big, 1, '')"); });
    EXPECT_EQ(headings, "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Crosstab results exceed maximum length.");
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_TRUE(WatchBoxes([&] { evaluate("XTabGetRowHeadings(Big, 1, '')"); }).empty());
}

// Graphs ---------------------------------------------------------------------------------

// The chart window class is there before the report and goes after it.
struct WithChart {
    ChartStandIn chart;
};

// The order of the bases matters: they are constructed from left to right and destroyed the other
// way round. The chart thus exists before the report's fixture is made and outlives it.
struct CrosstabGraphTest : WithChart, CrosstabResultTest {
    uint32_t block = 0;
    uint32_t sales = 0;

    // Defines the crosstab but does not start the run. The tests bind their graphs first and then
    // call start themselves, which also lets them look at a graph without results.
    void SetUp() override {
        ASSERT_TRUE(chart.registered());
        r.group(GRE_GROUP_DETAIL);
        block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        sales = crosstab("Sales", {"A"}, {"C"});
        show(sales, {GRE_STAT_COUNT_RECORDS, GRE_STAT_SUM});
        GreCrosstabSetStatLabel(ctx(), sales, GRE_STAT_SUM, "Sum");
        GreCrosstabSetStatLabel(ctx(), sales, GRE_STAT_COUNT_RECORDS, "Cnt");
        rowOptions(sales, 0, kShow);
        columnOptions(sales, 0, kShow);
    }
    // Creates a graph bound to the crosstab of the given name. The name is written first, because
    // the binding is given nothing but the graph. The order of the statistics, sum before count,
    // is the order of the sets in the chart.
    uint32_t graph(const char* crosstabName) {
        const uint32_t g = r.graph(block);
        GreGraphRec* rec = GreGraphOf(ctx(), g);
        std::strcpy(rec->crosstabName, crosstabName);
        GreGraphBindCrosstab(ctx(), g);
        rec->stats[0] = GRE_STAT_SUM;
        rec->stats[1] = GRE_STAT_COUNT_RECORDS;
        return g;
    }
    // a's x gets 1 + 4 = 5 from two records, a's y 2 and b's x 3 from one each. b has no y, so
    // that one cell is missing.
    void rows() { take({{"a", "", "x", 1}, {"a", "", "y", 2}, {"b", "", "x", 3}, {"a", "", "x", 4}}); }
    // Empties the chart's record first, so the calls returned are those of this filling.
    std::vector<ChartCall> fill(uint32_t g) {
        chart.take();
        EXPECT_EQ(GreGraphFillFromCrosstab(ctx(), g, ctx()->chartWindow), 1);
        return chart.take();
    }
};

// What a trace says: values by index, labels by message and place.
std::string Trace(const std::vector<ChartCall>& calls) {
    std::string out;
    for (const ChartCall& call : calls) {
        char line[160];
        switch (call.message) {
        case WM_RG_SET_HAS_DATA: std::snprintf(line, sizeof line, "source %d;", int(call.wParam)); break;
        case WM_RG_SET_SIZE:
            std::snprintf(line, sizeof line, "size %dx%d;", int(LOWORD(call.lParam)), int(HIWORD(call.lParam)));
            break;
        case WM_RG_SET_VALUE: std::snprintf(line, sizeof line, " %d=%g", int(call.wParam), call.value); break;
        case WM_RG_SET_POINT_LABEL: std::snprintf(line, sizeof line, " label %d '%s'", int(call.wParam), call.text.c_str()); break;
        case WM_RG_SET_LEGEND_TEXT: std::snprintf(line, sizeof line, " legend %d '%s'", int(call.wParam), call.text.c_str()); break;
        // A message not expected here appears by its number above WM_USER, so it makes the
        // comparison fail instead of passing unseen.
        default: std::snprintf(line, sizeof line, " message %u", call.message - WM_USER); break;
        }
        out += line;
    }
    return out;
}

// With two rows and two statistics for x and y there are two points and four sets. Row b's count
// under x is set 1, so its index is 1 + 1 * 2 = 3. The values arrive row by row, and nothing is
// sent for b's missing y, at 5 and 7.
TEST_F(CrosstabGraphTest, AGraphWithCategoriesTakesAPointPerRowAndASetPerColumnAndStatistic) {
    const uint32_t g = graph("Sales");
    EXPECT_EQ(GreGraphFillFromCrosstab(ctx(), g, ctx()->chartWindow), 0);  // no run yet
    start();
    rows();
    // Index = row + set x rows; b has no y.
    EXPECT_EQ(Trace(fill(g)),
              "source 1;size 2x4; 0=5 2=2 4=2 6=1 1=3 3=1"
              " label 0 'a' label 1 'b' legend 0 'x Sum' legend 1 'x Cnt' legend 2 'y Sum' legend 3 'y Cnt'");
    // A pie takes its point labels as legends.
    int32_t pie = 1;
    // Switches the graph to a pie. The bytes are copied because the place in the settings is not
    // aligned for a 32-bit number.
    std::memcpy(GreGraphOf(ctx(), g)->settings + 822, &pie, sizeof pie);
    EXPECT_EQ(Trace(fill(g)), "source 1;size 2x4; 0=5 2=2 4=2 6=1 1=3 3=1 legend 0 'a' legend 1 'b'");
    // Nothing to show without a statistic.
    GreGraphOf(ctx(), g)->stats[0] = -1;
    // The -1 ends the list of statistics at its first place, although the second still names the
    // count.
    EXPECT_EQ(GreGraphFillFromCrosstab(ctx(), g, ctx()->chartWindow), 0);
}

// Two other ways to take data from the same records. With the summary option a point is a row and
// a set is a statistic of its total: a has 1 + 2 + 4 = 7 from three records. Without row levels
// there is a single row, and the statistics of its first cell become the points.
TEST_F(CrosstabGraphTest, SummaryDataTakesTheRowTotalsAndNoCategoriesTheFirstCell) {
    const uint32_t byTotals = graph("Sales");
    GreGraphOf(ctx(), byTotals)->dataOption1 = 1;
    const uint32_t flat = crosstab("Flat", {}, {"C"});
    show(flat, {GRE_STAT_COUNT_RECORDS, GRE_STAT_SUM});
    GreCrosstabSetStatLabel(ctx(), flat, GRE_STAT_SUM, "Sum");
    GreCrosstabSetStatLabel(ctx(), flat, GRE_STAT_COUNT_RECORDS, "Cnt");
    const uint32_t first = graph("Flat");
    // Both crosstabs are defined before the run starts, so the four records below are gathered
    // into each of them.
    start();
    rows();
    EXPECT_EQ(Trace(fill(byTotals)),
              "source 1;size 2x2; 0=7 2=3 1=3 3=1 label 0 'a' label 1 'b' legend 0 'Sum' legend 1 'Cnt'");
    // The first cell (column x) of the only row: its sum and count.
    EXPECT_EQ(Trace(fill(first)), "source 1;size 2x1; 0=8 1=3 label 0 'Sum' label 1 'Cnt'");
    // Drawn through the chart window: data, then the titles.
    chart.take();
    // The whole way through the control, where the filling above went straight to the data.
    GreGraphFillControl(ctx(), first);
    const auto calls = chart.take();
    // Makes sure that the second call exists before it is looked at.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1].message, WM_RG_SET_HAS_DATA);
    EXPECT_EQ(calls[1].wParam, 1u);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const ChartCall& c) { return c.message == WM_RG_SET_TITLE; }),
              3);
}

}  // namespace
