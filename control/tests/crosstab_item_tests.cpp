// The crosstab item object: each setting as the engine then holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api_fixture.h"
#include "cgrereport.h"
#include "cgrextab.h"

namespace {

// Reads one indexed text back from the engine. The record carries the index in and the text out,
// so it has two bytes for the index, the room of the text and eight to spare. It starts zeroed, so
// a shorter answer still ends in a null.
std::string indexedText(CGREReport& report, UINT message, uint32_t crosstab, uint16_t index) {
    unsigned char record[2 + GRE_XTAB_TEXT_SIZE + 8] = {};
    auto* text = reinterpret_cast<GreIndexedText*>(record);
    text->index = index;
    GreObjectBlock block{};
    block.object = crosstab;
    block.pointer = text;
    EXPECT_NE(report.SendEngineMessage(message, 0, reinterpret_cast<LPARAM>(&block)), 0);
    return text->text;
}

// A text that the crosstab has only once needs no index, so the block's pointer leads straight to
// the character buffer, where indexedText passes a record.
std::string plainText(CGREReport& report, UINT message, uint32_t crosstab) {
    char buffer[GRE_XTAB_TEXT_SIZE + 8] = {};
    GreObjectBlock block{};
    block.object = crosstab;
    block.pointer = buffer;
    EXPECT_NE(report.SendEngineMessage(message, 0, reinterpret_cast<LPARAM>(&block)), 0);
    return buffer;
}

}  // namespace

// Settings go in through the crosstab object and are mostly read back by engine messages sent with
// its handle, so a setter that only kept the value in the object would fail here.
TEST(CrosstabItem, SettingsReachTheEngine) {
    CGREReport report;
    ASSERT_EQ(report.OpenNew(), 1);
    // The formulas parsed further down refer to Amount, so this input has to exist before them.
    GreInputCreateRecord input{};
    input.type = GRE_TYPE_NUMBER;
    std::strcpy(input.name, "Amount");
    ASSERT_NE(report.SendEngineMessage(WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&input)), 0);

    CGREXTab xtab(&report, 0);
    ASSERT_EQ(xtab.Create("Sales"), 1);
    const uint32_t h = xtab.GetHandle();
    CGREXTab again(&report, 0);
    EXPECT_EQ(again.Create("Sales"), 0) << "a name in use";
    CString name;
    EXPECT_NE(xtab.GetName(name), 0);
    EXPECT_STREQ(name, "Sales");

    // The option words are read, changed and written whole: other bits stay.
    auto totals = [&] { return report.SendEngineMessage(WM_GRE_CROSSTAB_GET_TOTAL_FLAGS, 0, h); };
    // Each summary has a bit of its own: column 1, row 2, matrix 4. Column and row give 3, matrix
    // makes it 7, and clearing column leaves 6.
    EXPECT_NE(xtab.SetColumnSummary(1), 0);
    EXPECT_NE(xtab.SetRowSummary(1), 0);
    EXPECT_EQ(totals(), 3);
    EXPECT_NE(xtab.SetMatrixSummary(1), 0);
    EXPECT_NE(xtab.SetColumnSummary(0), 0);
    EXPECT_EQ(totals(), 6);
    // The first argument is the bit and the second the level, counted from 0. Bits 1 and 4 at
    // level 2 make 5; level 8 is refused because the last one is 7.
    EXPECT_NE(xtab.SetRowLevelFlag(1, 2, 1), 0);
    EXPECT_NE(xtab.SetRowLevelFlag(4, 2, 1), 0);
    EXPECT_NE(xtab.SetColumnLevelFlag(2, 7, 1), 0);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 2, h), 5);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS, 7, h), 2);
    EXPECT_EQ(xtab.SetRowLevelFlag(1, 8, 1), 0) << "there are eight levels";

    // Formula lists: up to eight expression objects, in order; the rest empty.
    CGEEContext& formulas = report.GetFormulasObject();
    CGEEExpression amount(&formulas, nullptr), doubled(&formulas, nullptr);
    ASSERT_EQ(amount.Parse("Amount", "XAmount"), 1);
    ASSERT_EQ(doubled.Parse("Amount * 2", "XDoubled"), 1);
    CObList rows;
    rows.AddTail(&amount);
    rows.AddTail(&doubled);
    // The list holds the addresses of the expression objects, while the engine answers with their
    // handles and returns how many there are: 2 here, and 0 once the empty list has replaced this
    // one.
    EXPECT_NE(xtab.SetRowFormulas(rows), 0);
    uint32_t got[GRE_AXIS_LEVELS] = {};
    GreObjectBlock block{};
    block.object = h;
    block.pointer = got;
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_ROW_FORMULAS, 0, reinterpret_cast<LPARAM>(&block)), 2);
    EXPECT_EQ(got[0], FromHandle(amount.GetHandle()));
    EXPECT_EQ(got[1], FromHandle(doubled.GetHandle()));
    EXPECT_EQ(got[2], 0u);
    CObList none;
    EXPECT_NE(xtab.SetRowFormulas(none), 0);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_ROW_FORMULAS, 0, reinterpret_cast<LPARAM>(&block)), 0);
    CObList nine;
    for (int i = 0; i < 9; ++i) nine.AddTail(&amount);
    EXPECT_EQ(xtab.SetColumnFormulas(nine), 0) << "more than eight";

    // The names of setters and messages do not pair up: the cell formula is read with
    // GET_SERIES_OPTION, while GET_CELL_FORMULA answers for the default headings below.
    EXPECT_NE(xtab.SetCellFormula(FromHandle(amount.GetHandle())), 0);
    EXPECT_EQ(static_cast<uint32_t>(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_SERIES_OPTION, 0, h)),
              FromHandle(amount.GetHandle()));

    // Statistics: shown, ordered, labelled and formatted by number 0 to 12.
    EXPECT_EQ(xtab.SetStatShown(13, 1), 0) << "no statistic 13";
    EXPECT_EQ(xtab.SetStatShown(10, 1), 1);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_STAT_SHOWN, 10, h), 1);
    // The arguments are the statistic and then its position. The message asks by position, so
    // position 0 answers 10; position 13 is refused like statistic 13.
    EXPECT_NE(xtab.SetStatOrder(10, 0), 0);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_STAT_ORDER, 0, h), 10);
    EXPECT_EQ(xtab.SetStatOrder(10, 13), 0);
    CString label;
    EXPECT_NE(xtab.GetDefaultStatLabel(0, label), 0);
    EXPECT_STREQ(label, "Value");
    EXPECT_NE(xtab.GetDefaultStatLabel(10, label), 0);
    EXPECT_NE(xtab.SetStatLabel(10, label), 0);
    EXPECT_EQ(indexedText(report, WM_GRE_CROSSTAB_GET_STAT_LABEL, h, 10), std::string(label));
    EXPECT_NE(xtab.SetStatFormat(10, "#,##0"), 0);
    EXPECT_EQ(indexedText(report, WM_GRE_CROSSTAB_GET_FORMULA, h, 10), "#,##0");
    EXPECT_EQ(xtab.SetStatLabel(10, std::string(65, 'L').c_str()), 0) << "longer than 64 characters";

    // The heading messages are numbered: HEADING_1 answers for rows and HEADING_0 for columns.
    EXPECT_NE(xtab.SetRowHeading(0, "Region"), 0);
    EXPECT_NE(xtab.SetColumnHeading(1, "Month"), 0);
    EXPECT_EQ(indexedText(report, WM_GRE_CROSSTAB_GET_HEADING_1, h, 0), "Region");
    EXPECT_EQ(indexedText(report, WM_GRE_CROSSTAB_GET_HEADING_0, h, 1), "Month");
    EXPECT_NE(xtab.SetRowTotalLabel("All months"), 0);
    EXPECT_NE(xtab.SetColumnTotalLabel("Total"), 0);
    EXPECT_EQ(plainText(report, WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, h), "All months");
    EXPECT_EQ(plainText(report, WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL, h), "Total");
    EXPECT_NE(xtab.SetDefaultHeadings(0), 0);
    EXPECT_EQ(report.SendEngineMessage(WM_GRE_CROSSTAB_GET_CELL_FORMULA, 0, h), 0);
    xtab.Detach();
}
