// Tab settings of fields: the field's copy through the engine messages, the column
// arithmetic of a repeating pattern, the scan of tabbed text, the list of a dialog,
// the default columns of a crosstab field, and the report's table for the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gretabs.h"
#include "item_fixture.h"
#include "wendrix.h"

namespace {

// A tab record of up to 8 entries.
struct Tabs {
    // The members repeat the engine's record in order and size, since `get()` passes this struct
    // off as a `GreTabSettings`. The entries follow the two leading words directly.
    int16_t count = 0;
    int16_t repeat = 0;
    GreTabEntry entries[8] = {};
    Tabs(std::initializer_list<GreTabEntry> list, int16_t repeatWord = 0) : repeat(repeatWord) {
        // The count comes from the list, which may hold at most 8 entries; nothing here checks
        // that. Tests that need another count set it afterwards.
        for (const GreTabEntry& e : list) entries[count++] = e;
    }
    const GreTabSettings* get() const { return reinterpret_cast<const GreTabSettings*>(this); }
    GreTabSettings* get() { return reinterpret_cast<GreTabSettings*>(this); }
};
// Two words of 2 bytes and 8 entries of 10 make 84. The memcmp lengths below, such as 4 + 2 * 10,
// rely on the same sizes and on there being no padding.
static_assert(sizeof(Tabs) == 84);

struct TabTest : ::testing::Test {
    // The order of these members matters: each initializer uses the ones declared before it.
    SampleReport r;
    uint32_t line = r.line(r.detail);
    uint32_t field = r.field(line, 0);
    // Takes a plain pointer so that a test can also pass null, which removes the settings.
    LRESULT setTabs(uint32_t f, const void* tabs) {
        return r.sendBlock(WM_GRE_FIELD_SET_TABS, f, reinterpret_cast<uintptr_t>(tabs));
    }
    int32_t count(uint32_t f) { return static_cast<int32_t>(r.send(WM_GRE_FIELD_GET_TAB_COUNT, 0, static_cast<LPARAM>(f))); }
};

// Takes one field through setting, reading back, refusal and removal. The modified flag and the
// fixture's log are cleared first, because the last two checks require that none of these messages
// touched either.
TEST_F(TabTest, AFieldKeepsACopyOfValidSettings) {
    const Tabs two({{0, 1000, 0, 0, 0}, {1000, 500, 2, 2, 1}}, 1);
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    EXPECT_EQ(setTabs(field, &two), 1);
    EXPECT_EQ(count(field), 2);
    // The copy is the field's own.
    Tabs out({}, 0);
    // On the way in, `count` tells how many entries the buffer has room for. Room for 1 is refused
    // because the field has 2, and room for 8 succeeds.
    out.count = 1;
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_GET_TABS, field, reinterpret_cast<uintptr_t>(&out)), 0);
    out.count = 8;
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_GET_TABS, field, reinterpret_cast<uintptr_t>(&out)), 1);
    // Only the head and the two entries in use are compared, 24 bytes; what follows them in the
    // buffer doesn't matter.
    EXPECT_EQ(std::memcmp(&out, &two, 4 + 2 * 10), 0);

    const struct {
        const char* what;
        Tabs tabs;
    } invalid[] = {
        {"alignment 3", Tabs({{0, 100, 0, 0, 0}, {100, 100, 3, 0, 0}})},
        {"second alignment 3", Tabs({{0, 100, 0, 3, 0}})},
        {"negative position", Tabs({{-1, 100, 0, 0, 0}})},
        {"negative width", Tabs({{0, -100, 0, 0, 0}})},
    };
    // Each record breaks a single rule, so a failure points to the check that is missing.
    // Alignment 2 is still valid, as `two` shows by using it in both places.
    for (const auto& c : invalid) EXPECT_EQ(setTabs(field, &c.tabs), 0) << c.what;
    Tabs negative({}, 0);
    negative.count = -1;
    EXPECT_EQ(setTabs(field, &negative), 0);
    EXPECT_EQ(count(field), 2) << "a refused record leaves the settings";
    EXPECT_EQ(setTabs(line, &two), 0) << "not a field";

    // Count 0 or no record at all takes them away.
    const Tabs none({}, 0);
    EXPECT_EQ(setTabs(field, &none), 1);
    EXPECT_EQ(count(field), 0);
    EXPECT_EQ(setTabs(field, &two), 1);
    EXPECT_EQ(setTabs(field, nullptr), 1);
    EXPECT_EQ(count(field), 0);
    // Without settings nothing is copied, and that is no failure.
    std::memset(static_cast<void*>(&out), 0x5A, sizeof out);
    // With a room of 0 the call still succeeds, and `repeat` keeping its 0x5A bytes shows that the
    // head was not written either.
    out.count = 0;
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_GET_TABS, field, reinterpret_cast<uintptr_t>(&out)), 1);
    EXPECT_EQ(out.repeat, 0x5A5A);
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
}

// The entries span 500 to 1500 and 1500 to 1700. A position left of the first entry still counts
// as column 0, an end belongs to the next column, and anything from 1700 on gives 2, the count of
// entries.
TEST(TabColumns, ColumnsWithoutARepeat) {
    const Tabs tabs({{500, 1000, 1, 0, 0}, {1500, 200, 2, 0, 0}});
    EXPECT_EQ(GreTabsRightEdge(tabs.get()), 1700);
    const struct {
        int32_t x, column;
    } finds[] = {{0, 0}, {1499, 0}, {1500, 1}, {1699, 1}, {1700, 2}, {100000, 2}};
    for (const auto& f : finds) EXPECT_EQ(GreTabsFindColumn(tabs.get(), f.x), f.column) << f.x;
    // The starting values differ from both results below, so the outputs must really be written:
    // with the entry's values for column 1, and with zeros for column 2, which doesn't exist.
    int32_t position = -1, width = -1;
    uint16_t alignment = 9;
    EXPECT_EQ(GreTabsColumnPosition(tabs.get(), 1, &position, &width, &alignment), 1);
    EXPECT_EQ(std::vector<int32_t>({position, width, alignment}), std::vector<int32_t>({1500, 200, 2}));
    EXPECT_EQ(GreTabsColumnPosition(tabs.get(), 2, &position, &width, &alignment), 0);
    EXPECT_EQ(std::vector<int32_t>({position, width, alignment}), std::vector<int32_t>({0, 0, 0}));
}

TEST(TabColumns, ARepeatingPatternGoesOnPastTheLastEntry) {
    // The second and third entries repeat: each pass is 500 + (200 + 300) long.
    const Tabs tabs({{0, 1000, 0, 0, 0}, {1000, 500, 2, 0, 1}, {1700, 300, 1, 0, 1}}, 1);
    const struct {
        int32_t n, position, width;
    } columns[] = {{2, 1700, 300}, {3, 2000, 500}, {4, 2700, 300}, {5, 3000, 500}, {6, 3700, 300}, {9, 5000, 500}};
    // A pass is 1000 long, including the gap of 200 before the third entry. Column 9 is 8 past the
    // first repeating entry, which is 4 passes of two columns, so it starts at 1000 + 4 * 1000 =
    // 5000. Column 4 is the third entry one pass on, at 1700 + 1000 = 2700.
    for (const auto& c : columns) {
        int32_t position = 0, width = 0;
        uint16_t alignment = 0;
        EXPECT_EQ(GreTabsColumnPosition(tabs.get(), c.n, &position, &width, &alignment), 1) << c.n;
        EXPECT_EQ(position, c.position) << c.n;
        EXPECT_EQ(width, c.width) << c.n;
        // Alignment repeats with its entry: the entry 500 wide has 2, the one 300 wide has 1.
        EXPECT_EQ(alignment, c.width == 500 ? 2 : 1) << c.n;
    }
    // The search and the positions agree: each column is found from its own span.
    const Tabs patterns[] = {
        tabs,
        Tabs({{250, 100, 0, 0, 1}}, 1),
        Tabs({{0, 400, 0, 0, 1}, {600, 0, 0, 0, 0}, {700, 250, 0, 0, 1}, {1000, 100, 0, 0, 1}}, 1),
    };
    for (const Tabs& pattern : patterns) {
        for (int32_t n = 0; n < 60; ++n) {
            int32_t position = 0, width = 0;
            ASSERT_EQ(GreTabsColumnPosition(pattern.get(), n, &position, &width, nullptr), 1) << n;
            // A column of no width holds no position, so a search can't lead back to it. The third
            // pattern has one, at 600.
            if (width == 0) continue;
            EXPECT_EQ(GreTabsFindColumn(pattern.get(), position), n) << n;
            // The last position inside the column; one further would already be outside its span.
            EXPECT_EQ(GreTabsFindColumn(pattern.get(), position + width - 1), n) << n;
        }
    }
    // The largest position lies about two million passes out. Requiring more than 3 catches
    // arithmetic that wraps to a negative or small column without fixing the exact number.
    EXPECT_GT(GreTabsFindColumn(tabs.get(), INT32_MAX), 3);
}

TEST(TabColumns, APatternWithNothingToRepeatEndsWithTheRecord) {
    const Tabs cases[] = {
        Tabs({{0, 500, 0, 0, 0}, {500, 500, 0, 0, 0}}, 1),  // repeat asked, no entry repeats
        Tabs({{0, 500, 0, 0, 0}, {500, 0, 0, 0, 1}}, 1),    // a repeating part of no length
        Tabs({{0, 500, 0, 0, 1}}, 0),                       // entries flagged, pattern not
    };
    // In each case the columns stop at the record's own: a far position gives the count, and the
    // column of that number doesn't exist. The outputs may be null when only the answer matters.
    for (const Tabs& tabs : cases) {
        EXPECT_EQ(GreTabsFindColumn(tabs.get(), 1000000), tabs.count);
        EXPECT_EQ(GreTabsColumnPosition(tabs.get(), tabs.count, nullptr, nullptr, nullptr), 0);
    }
}

TEST(TabColumns, ScanningTabbedText) {
    const struct {
        const char* text;
        int32_t tabs, rows;
        bool hasText;
    } cases[] = {
        {"a\tb\r\t\tc", 2, 2, true}, {"", 0, 0, false}, {"\t\t", 2, 1, false},
        {"x\r\n", 0, 1, true},        {"\t\r\ny\t\t\tz\r\n\r\n", 3, 3, true},
    };
    // `tabs` is the largest number in a single row, not the total: the last text has 1, 3 and 0 in
    // its rows and gives 3. A lone "\r" ends a row like "\r\n", and a line end at the close of the
    // text opens no further row, so "x\r\n" is 1 row.
    for (const auto& c : cases) {
        int32_t tabs = -1, rows = -1;
        // Starts as the opposite of the expected answer, so a scan that leaves it unset fails.
        bool hasText = !c.hasText;
        GreTabsScanText(c.text, &tabs, &rows, &hasText);
        EXPECT_EQ(tabs, c.tabs) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(hasText, c.hasText) << c.text;
    }
}

TEST_F(TabTest, TheDialogsListShowsEachColumn) {
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    // This entry must be gone after the fill, which is expected to replace the list's content and
    // not add to it.
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    const Tabs tabs({{0, 1250, 1, 0, 0}, {1250, 500, 2, 0, 1}}, 1);
    // Builds the expected lengths with the same conversions the toolkit offers, so the test checks
    // the order of the columns and the choice of unit, not how numbers are written.
    auto length = [](int32_t value, bool metric) {
        char text[TOOLS_FIXED_TEXT_SIZE] = {};
        if (metric) ToolsMetricToText(value, 0, text);
        else ToolsFixedToText(value, 0, text, 3);
        return std::string(text);
    };
    EXPECT_EQ(r.send(WM_GRE_FILL_TAB_LIST, reinterpret_cast<WPARAM>(list), &tabs), 1);
    EXPECT_EQ(BoxEntries(list),
              (std::vector<std::string>{length(0, false) + "\t" + length(1250, false) + "\tCenter\tNo",
                                        length(1250, false) + "\t" + length(500, false) + "\tRight\tYes"}));
    // The unit is read at the time of the fill, so the list has to be filled again after the
    // switch.
    r.send(WM_GRE_SET_METRIC, 1);
    r.send(WM_GRE_FILL_TAB_LIST, reinterpret_cast<WPARAM>(list), &tabs);
    EXPECT_EQ(BoxEntries(list)[0], length(0, true) + "\t" + length(1250, true) + "\tCenter\tNo");
    // A made-up window handle is answered with 0.
    EXPECT_EQ(r.send(WM_GRE_FILL_TAB_LIST, 0x1234, &tabs), 0);
    DestroyWindow(list);
}

TEST_F(TabTest, ACrosstabFieldGetsAColumnPerHeadingAndPerStatistic) {
    const uint32_t sales = r.crosstab("Sales");
    ASSERT_NE(sales, 0u);
    // The list of row formulas ends with a 0, which also lets `rows + 2` below serve as a shorter
    // list holding only Day.
    uint32_t rows[4] = {r.formula("Amount"), r.formula("Name"), r.formula("Day"), 0};
    ASSERT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows)), 1);
    // Switched on in the order 12, 0, 4 on purpose: the columns must come out by number, whatever
    // the order of the calls.
    for (uint32_t stat : {12, 0, 4}) ASSERT_EQ(r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, stat, 1), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_DEFAULT_TABS, field, r.formula("Amount")), 0) << "names no crosstab";
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_DEFAULT_TABS, field, 0), 0) << "the field shows nothing";
    EXPECT_EQ(count(field), 0);
    // The field's own formula names the crosstab when none is given.
    ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, field, r.formula("Sales")), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_DEFAULT_TABS, field, 0), 1);

    // The headings by their types, then the statistics in their numbers' order.
    const Tabs expected({{0, 1000, 2, 2, 0},
                         {1000, 1250, 0, 2, 0},
                         {2250, 1000, 0, 2, 0},
                         {3250, 750, 2, 2, 1},
                         {4000, 500, 2, 2, 1},
                         {4500, 500, 2, 2, 1}},
                        1);
    Tabs out({}, 0);
    out.count = 8;
    ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_GET_TABS, field, reinterpret_cast<uintptr_t>(&out)), 1);
    // Three row headings and three statistics make six columns, each starting where the one before
    // ends: 1000 + 1250 = 2250, then 3250, 4000 and 4500. Only the statistics are flagged to
    // repeat.
    EXPECT_EQ(out.count, 6);
    EXPECT_EQ(std::memcmp(&out, &expected, 4 + 6 * 10), 0);
    // A field with settings keeps them.
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows + 2)), 1);
    // The crosstab now has a single row heading, so fresh defaults would have fewer columns. The
    // call still answers 1 and leaves the six in place.
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_DEFAULT_TABS, field, 0), 1);
    EXPECT_EQ(count(field), 6);
}

TEST_F(TabTest, TheReportsTableNumbersTheFieldsInTheOrderOfTheBands) {
    const uint32_t header = r.field(r.line(r.header1), 0);
    // This field gets no settings, so it must be left out of the table and keep the index 0.
    const uint32_t plain = r.field(line, 0, GRE_AUTOMATIC, GRE_AUTOMATIC, field);
    const Tabs one({{0, 700, 0, 0, 0}}, 0);
    const Tabs two({{0, 100, 1, 1, 1}, {100, 200, 2, 2, 1}}, 1);
    // The detail field is set before the header's, the reverse of the order expected in the table,
    // so numbering by the order of the calls would fail.
    ASSERT_EQ(setTabs(field, &two), 1);
    ASSERT_EQ(setTabs(header, &one), 1);
    GreEngineContext* ctx = r.ctx();
    // Asking for the size also numbers the fields: the indexes are checked right after it, before
    // the table is filled.
    const uint32_t size = GreTabsTableSize(ctx);
    // A record takes 4 bytes and 10 for each entry, so one entry makes 14 and two make 24.
    EXPECT_EQ(size, 14u + 24u);
    // The break header comes before the detail block.
    EXPECT_EQ(GreRecordAs<GreFieldRec>(ctx, header, GRE_KIND_FIELD)->tabIndex, 1);
    EXPECT_EQ(GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD)->tabIndex, 2);
    EXPECT_EQ(GreRecordAs<GreFieldRec>(ctx, plain, GRE_KIND_FIELD)->tabIndex, 0);
    std::vector<uint8_t> table(size);
    EXPECT_EQ(GreTabsTableFill(ctx, table.data(), size - 1), 0) << "too small";
    ASSERT_EQ(GreTabsTableFill(ctx, table.data(), size), 1);
    const GreTabSettings* first = GreTabsTableEntry(table.data(), size, 1);
    // Records differ in length, so the second is reached by way of the first one's count and
    // starts at byte 14. Numbers start at 1, matching `tabIndex`, and both 0 and 3 give null.
    const GreTabSettings* second = GreTabsTableEntry(table.data(), size, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::memcmp(first, &one, 14), 0);
    EXPECT_EQ(std::memcmp(second, &two, 24), 0);
    EXPECT_EQ(GreTabsTableEntry(table.data(), size, 3), nullptr);
    EXPECT_EQ(GreTabsTableEntry(table.data(), size, 0), nullptr);
    // A record whose count runs past the table's end is not served.
    table[0] = 9;
    EXPECT_EQ(GreTabsTableEntry(table.data(), size, 2), nullptr);
}

TEST(TabTable, TheOlderFormGainsTheRepeatFlagOfItsRecord) {
    // {count 1, repeat 1, entry} {count 2, repeat 0, entries}, with 8-byte entries.
    const int16_t old[] = {1, 1, 10, 20, 1, 2, 2, 0, 30, 40, 0, 0, 50, 60, 2, 1};
    uint32_t size = 0;
    // The size of the result comes back through the last argument, and the caller frees the table
    // with `ToolsMemFree`.
    auto* table = static_cast<uint8_t*>(GreTabsConvertOld(old, sizeof old, &size));
    ASSERT_NE(table, nullptr);
    // The old table has 32 bytes; each of its three entries grows by one word of 2 bytes, which
    // gives 38.
    ASSERT_EQ(size, 14u + 24u);
    // The fifth word of each entry is its record's repeat word: 1 for the entry of the first
    // record, 0 for both of the second.
    const int16_t converted[] = {1, 1, 10, 20, 1, 2, 1, 2, 0, 30, 40, 0, 0, 0, 50, 60, 2, 1, 0};
    EXPECT_EQ(std::memcmp(table, converted, sizeof converted), 0);
    ToolsMemFree(table);
    // Two bytes less cut off the last entry's final word. The whole table is then refused, and the
    // size is reset to 0 instead of keeping the earlier 38.
    EXPECT_EQ(GreTabsConvertOld(old, sizeof old - 2, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace
