// Totals during a run, driven as the run drives them: rows of scripted values given
// through a number variable that the totals' formula reads, breaks at levels, page
// breaks, the pre-pass. Results are read as formulas read them, by the total's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gretotal.h"
#include "grevariable.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

using Value = std::optional<double>;

struct TotalRunTest : ::testing::Test {
    Report r;
    uint32_t v = r.variable("V");

    void SetUp() override { r.ctx()->runOpen = 1; }

    // A used total over a formula.
    uint32_t total(const std::string& name, uint32_t kind, uint32_t level, const char* formula = "V",
                   bool prepass = false) {
        const uint32_t t = r.total(name.c_str());
        EXPECT_EQ(r.send(WM_GRE_TOTAL_SET_KIND, kind, t), 1);
        EXPECT_EQ(r.send(WM_GRE_TOTAL_SET_BREAK_LEVEL, level, t), 1);
        EXPECT_EQ(r.sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, r.formula(formula)), 1);
        if (prepass) {
            EXPECT_EQ(r.send(WM_GRE_TOTAL_SET_PREPASS, 1, t), 1);
        }
        GreRecordAs<GreTotalRec>(r.ctx(), t, GRE_KIND_TOTAL)->flags |= GRE_TOTAL_USED;
        return t;
    }
    // The variable's value for the next row; no value is null.
    void set(Value value) {
        unsigned char cell[13] = {};
        ToolsNumSetNull(cell);
        if (value) ToolsNumFromDouble(cell, *value);
        ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, v, reinterpret_cast<uintptr_t>(cell)), 1);
    }
    void row(Value value) {
        set(value);
        GreAccumulateTotals(r.ctx());
    }
    // What a formula that names the total sees.
    Value value(uint32_t total) {
        char name[65] = {};
        GreTotalGetName(r.ctx(), total, name);
        unsigned char cell[13] = {};
        const uint32_t formula = r.formula(name);
        EXPECT_TRUE(GEEEvaluateExpression(r.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(formula)),
                                          sizeof cell, cell));
        if (ToolsNumIsNull(cell)) return std::nullopt;
        return ToolsNumToDouble(cell);
    }
};

std::string show(Value v) { return v ? std::to_string(*v) : "null"; }

bool same(Value a, Value b) { return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9); }

// What each aggregate kind gives over the values since the last reset.
Value expected(uint32_t kind, const std::vector<Value>& values) {
    std::vector<double> given;
    for (const Value& v : values)
        if (v) given.push_back(*v);
    double sum = 0;
    for (double d : given) sum += d;
    switch (kind) {
    case GRE_AGGREGATE_VALUE: return values.empty() ? std::nullopt : values.back();
    case GRE_AGGREGATE_AVERAGE: return given.empty() ? Value() : sum / given.size();
    case GRE_AGGREGATE_COUNT: return static_cast<double>(values.size());
    case GRE_AGGREGATE_MAXIMUM: return given.empty() ? Value() : *std::max_element(given.begin(), given.end());
    case GRE_AGGREGATE_MINIMUM: return given.empty() ? Value() : *std::min_element(given.begin(), given.end());
    case GRE_AGGREGATE_COUNT_NULL: return static_cast<double>(values.size() - given.size());
    case GRE_AGGREGATE_SUM: return given.empty() ? Value() : sum;
    case GRE_AGGREGATE_COUNT_UNIQUE: return static_cast<double>(std::set<double>(given.begin(), given.end()).size());
    default: return std::nullopt;
    }
}

TEST_F(TotalRunTest, EveryKindOverAScriptedSeriesWithBreaksAtTwoLevels) {
    r.group(1, r.input("Region"));
    r.group(2, r.input("City"));
    r.group(3, r.input("Street"));
    // Each kind at the whole run, level 1 and level 2.
    const uint32_t levels[] = {0, 1, 2};
    std::vector<uint32_t> totals;
    for (uint32_t kind = 0; kind < GRE_AGGREGATE_KINDS; ++kind)
        for (uint32_t level : levels) {
            char name[16];
            std::snprintf(name, sizeof name, "T%u_%u", kind, level);
            totals.push_back(total(name, kind, level));
        }
    const struct {
        uint32_t breakLevel;  // the break before the row, 0 for none
        Value value;
    } script[] = {
        {0, 5},     {0, {}},  {0, 3},     {3, 3},     {2, 3},    {0, -1.25}, {1, {}}, {0, 2.5},
        {0, 2.5},   {3, 1},   {2, 10},    {0, {}},    {2, {}},   {0, 7},     {1, 0},  {0, 1e9},
    };
    std::vector<Value> since[3];  // the values since each level's last reset

    ASSERT_EQ(GreTotalsBeginRun(r.ctx()), 1);
    EXPECT_EQ(r.ctx()->totalsPrepass, 0);
    GreResetTotals(r.ctx(), 0);
    int n = 0;
    for (const auto& s : script) {
        ++n;
        if (s.breakLevel) {
            GreResetTotals(r.ctx(), s.breakLevel);
            for (uint32_t level : {1u, 2u})
                if (level >= s.breakLevel) since[level].clear();
        }
        row(s.value);
        for (auto& values : since) values.push_back(s.value);
        for (uint32_t kind = 0; kind < GRE_AGGREGATE_KINDS; ++kind)
            for (uint32_t level : levels) {
                const Value got = value(totals[kind * 3 + level]);
                const Value want = expected(kind, since[level]);
                EXPECT_TRUE(same(got, want)) << "row " << n << ", kind " << kind << ", level " << level << ": "
                                             << show(got) << " instead of " << show(want);
            }
    }
    EXPECT_EQ(GreTotalsEndRun(r.ctx()), 1);
}

TEST_F(TotalRunTest, ARowWhoseFormulaFailsIsNotCountedAndUnusedTotalsStayStill) {
    const uint32_t count = total("Rows", GRE_AGGREGATE_COUNT, 0, "10 / V");
    const uint32_t nulls = total("Nulls", GRE_AGGREGATE_COUNT_NULL, 0, "10 / V");
    const uint32_t sum = total("Sum", GRE_AGGREGATE_SUM, 0, "10 / V");
    const uint32_t text = r.variable("Text", GRE_TYPE_STRING);
    r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, text, reinterpret_cast<uintptr_t>("12"));
    const uint32_t texts = total("Texts", GRE_AGGREGATE_COUNT, 0, "Text");
    const uint32_t textSum = total("TextSum", GRE_AGGREGATE_SUM, 0, "Text");
    const uint32_t unused = total("Unused", GRE_AGGREGATE_COUNT, 0);
    GreRecordAs<GreTotalRec>(r.ctx(), unused, GRE_KIND_TOTAL)->flags &= ~GRE_TOTAL_USED;
    GreTotalsBeginRun(r.ctx());
    GreResetTotals(r.ctx(), 0);
    row(2);
    row(0);  // division by zero
    row({});
    row(5);
    EXPECT_TRUE(same(value(count), 3));
    EXPECT_TRUE(same(value(nulls), 1));
    EXPECT_TRUE(same(value(sum), 7));
    EXPECT_TRUE(same(value(unused), {}));
    // A text formula counts its rows but gives no number to add.
    EXPECT_TRUE(same(value(texts), 4));
    EXPECT_TRUE(same(value(textSum), {}));
}

// A text or date formula with the statistics that take it: a text row counts, an empty
// text as a null one, and the distinct texts count; dates count and have a first and a
// last day. Reset by a break, the distinct texts start again.
TEST_F(TotalRunTest, TextAndDateFormulasTotalWithTheStatisticsThatTakeThem) {
    const uint32_t name = r.variable("Name", GRE_TYPE_STRING);
    const uint32_t day = r.variable("Day", GRE_TYPE_DATE);
    r.group(1, r.input("Region"));
    const struct {
        const char* name;
        uint32_t kind;
        uint32_t level;
        const char* formula;
        Value before, after;  // after the first four rows, and after the break and one more
    } cases[] = {
        {"Names", GRE_AGGREGATE_COUNT, 0, "Name", 4, 5},
        {"NoNames", GRE_AGGREGATE_COUNT_NULL, 0, "Name", 1, 1},
        {"NameKinds", GRE_AGGREGATE_COUNT_UNIQUE, 0, "Name", 2, 3},
        {"GroupNameKinds", GRE_AGGREGATE_COUNT_UNIQUE, 1, "Name", 2, 1},
        {"Days", GRE_AGGREGATE_COUNT, 0, "Day", 4, 5},
        {"NoDays", GRE_AGGREGATE_COUNT_NULL, 0, "Day", 1, 1},
        {"DayKinds", GRE_AGGREGATE_COUNT_UNIQUE, 0, "Day", 2, 3},
        {"LastDay", GRE_AGGREGATE_MAXIMUM, 0, "Day", 45000, 45000},
        {"FirstDay", GRE_AGGREGATE_MINIMUM, 0, "Day", 44000, 43000},
    };
    std::vector<uint32_t> totals;
    for (const auto& c : cases) totals.push_back(total(c.name, c.kind, c.level, c.formula));
    const auto take = [&](const char* text, Value date) {
        ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, name, reinterpret_cast<uintptr_t>(text)), 1);
        unsigned char cell[13] = {};
        ToolsNumSetNull(cell);
        if (date) ToolsNumFromDouble(cell, *date);
        ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, day, reinterpret_cast<uintptr_t>(cell)), 1);
        GreAccumulateTotals(r.ctx());
    };
    ASSERT_EQ(GreTotalsBeginRun(r.ctx()), 1);
    GreResetTotals(r.ctx(), 0);
    take("Ann", 44000);
    take("", {});
    take("Bob Weatherby-Hollingsworth of Little Snoring", 45000);
    take("Ann", 44000);
    for (size_t i = 0; i < totals.size(); ++i)
        EXPECT_TRUE(same(value(totals[i]), cases[i].before)) << cases[i].name << ": " << show(value(totals[i]));
    GreResetTotals(r.ctx(), 1);
    take("Cyd", 43000);
    for (size_t i = 0; i < totals.size(); ++i)
        EXPECT_TRUE(same(value(totals[i]), cases[i].after)) << cases[i].name << ": " << show(value(totals[i]));
    EXPECT_EQ(GreTotalsEndRun(r.ctx()), 1);
}

TEST_F(TotalRunTest, PageTotalsStartEachPageWithTheRowThatBeginsIt) {
    const uint32_t page = total("PageSum", GRE_AGGREGATE_SUM, GRE_TOTAL_PAGE);
    const uint32_t all = total("AllSum", GRE_AGGREGATE_SUM, 0);
    GreTotalsBeginRun(r.ctx());
    GreResetTotals(r.ctx(), 0);
    row(1);
    row(2);
    row(3);  // this row does not fit and starts the next page
    // The footer of the ending page shows the totals without that row.
    GreStoreTotalValues(r.ctx(), 1);
    EXPECT_TRUE(same(value(page), 3));
    EXPECT_TRUE(same(value(all), 3));
    GreStoreTotalValues(r.ctx(), 0);
    EXPECT_TRUE(same(value(all), 6));
    GreResetTotals(r.ctx(), GRE_TOTAL_PAGE);
    EXPECT_TRUE(same(value(page), 3));  // the row that begins the page
    EXPECT_TRUE(same(value(all), 6));
    row(4);
    EXPECT_TRUE(same(value(page), 7));
    EXPECT_TRUE(same(value(all), 10));
    // Break levels leave page totals alone.
    GreResetTotals(r.ctx(), 1);
    EXPECT_TRUE(same(value(page), 7));
}

TEST_F(TotalRunTest, ThePrePassKeepsOneResultPerGroup) {
    r.group(1, r.input("Region"));
    const uint32_t perGroup = total("PerGroup", GRE_AGGREGATE_SUM, 1, "100 / V", true);
    const uint32_t whole = total("Whole", GRE_AGGREGATE_SUM, 0, "100 / V", true);
    ASSERT_EQ(GreTotalsBeginRun(r.ctx()), 1);
    EXPECT_EQ(r.ctx()->totalsPrepass, 1);
    // Groups: rows 1-2, rows 3-4 (whose first row cannot be evaluated), row 5.
    const struct {
        bool newGroup;
        Value v;
    } rows[] = {{true, 10}, {false, 20}, {true, 0}, {false, 50}, {true, 4}};
    uint32_t number = 0;
    for (const auto& x : rows) {
        set(x.v);
        const uint16_t flags[8] = {x.newGroup ? uint16_t(1) : uint16_t(0)};
        GreTotalsPrepassRow(r.ctx(), flags, ++number);
    }
    const Value byRow[] = {15, 15, 2, 2, 25};
    for (uint32_t row = 1; row <= 5; ++row) {
        unsigned char cell[13] = {};
        EXPECT_EQ(GreTotalPrepassValue(r.ctx(), perGroup, row, cell), 1) << row;
        EXPECT_TRUE(same(ToolsNumToDouble(cell), byRow[row - 1])) << row << ": " << ToolsNumToDouble(cell);
    }
    unsigned char cell[13] = {};
    EXPECT_EQ(GreTotalPrepassValue(r.ctx(), perGroup, 6, cell), 0);
    EXPECT_TRUE(ToolsNumIsNull(cell));
    // The whole-run total holds its final value, and the rows of the run proper
    // change neither.
    EXPECT_TRUE(same(value(whole), 42));
    GreResetTotals(r.ctx(), 0);
    row(1);
    EXPECT_TRUE(same(value(whole), 42));
    EXPECT_TRUE(same(value(perGroup), 15));  // before the first row: the first group's
    GreTotalsEndRun(r.ctx());
    EXPECT_EQ(GreTotalPrepassValue(r.ctx(), perGroup, 1, cell), 0);
}

TEST_F(TotalRunTest, ThePrePassFindsTheGroupOfEveryRowAmongManyGroups) {
    r.group(1, r.input("Region"));
    const uint32_t perGroup = total("PerGroup", GRE_AGGREGATE_COUNT, 1, "V", true);
    ASSERT_EQ(GreTotalsBeginRun(r.ctx()), 1);
    // 300 groups of 1, 2 or 3 rows: more entries than one buffer's first size.
    std::vector<uint32_t> sizeOfRow;
    for (uint32_t group = 0; group < 300; ++group) {
        const uint32_t size = 1 + group * 7 % 3;
        for (uint32_t i = 0; i < size; ++i) {
            set(1);
            const uint16_t flags[8] = {uint16_t(i == 0)};
            sizeOfRow.push_back(size);
            GreTotalsPrepassRow(r.ctx(), flags, static_cast<uint32_t>(sizeOfRow.size()));
        }
    }
    unsigned char cell[13] = {};
    for (uint32_t row = 1; row <= sizeOfRow.size(); ++row) {
        ASSERT_EQ(GreTotalPrepassValue(r.ctx(), perGroup, row, cell), 1) << row;
        EXPECT_EQ(ToolsNumToLong(cell), static_cast<int32_t>(sizeOfRow[row - 1])) << row;
    }
    EXPECT_EQ(GreTotalPrepassValue(r.ctx(), perGroup, static_cast<uint32_t>(sizeOfRow.size()) + 1, cell), 0);
    GreTotalsEndRun(r.ctx());
}

}  // namespace
