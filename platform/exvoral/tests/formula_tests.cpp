// Formula texts with their data type and value, the named values and the engine's
// built-ins answered by the test callbacks (testhost.cpp).
#include <gtest/gtest.h>

#include <cstring>

#include "testhost.h"
#include "wendrix.h"

using namespace testhost;

namespace {

// A row is a formula, the data type it must report and its value as text; runTable takes each row
// through parsing, the type query and evaluation, all in one context. The tests after the tables
// call the library directly where the text form would hide something: the bytes of a cell, buffer
// sizes, a block that grows, the names handed to callbacks.
struct Case {
    const char* text;
    int type;
    // Null and the empty string both show as "" here, so the NULL and '' rows differ only in their
    // type column. One expected value is built at run time with 300 dots, hence std::string.
    std::string value;  // the value as text (README: Conversions)
};

constexpr int N = GEE_TYPE_NUMBER, D = GEE_TYPE_DATETIME, S = GEE_TYPE_STRING;

void runTable(const std::vector<Case>& cases) {
    HEC ctx = makeContext();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HEXP e = parse(ctx, c.text);
        if (!e) continue;
        // The type belongs to the parsed expression, not to a result, so a formula whose value is
        // null still has one: OrderDate + NULL reports D.
        EXPECT_EQ(GEEGetExpressionDataType(ctx, e), c.type);
        std::string v;
        EXPECT_TRUE(evalText(ctx, e, v)) << std::hex << GetLastError();
        EXPECT_EQ(v, c.value);
    }
    GEEDestroyEC(ctx);
}

// Every form in which the engine and the designer build or show formulas.
TEST(Formulas, TheReportWritersOwnForms) {
    // The statistics are marks, not real totals: Minimum(Amount) gives 6006 while Maximum(Amount)
    // gives 5006. Each has its own number, so a call that reaches the wrong callback shows as a
    // wrong value.
    runTable({
        {"'Report Title'", S, "Report Title"},
        {"'Page '", S, "Page "},
        {"'Region'", S, "Region"},
        {"'Region: '", S, "Region: "},
        {"'It''s'", S, "It's"},
        {"''", S, ""},
        {"'Sales'", S, "Sales"},
        {"Region", S, "East"},
        {"Amount", N, "1250.75"},
        {"OrderDate", D, "1996-05-09"},
        {"Sales", S, "Sales"},
        {"Counter", N, "2"},
        {"GrandTotal", N, "5003.5"},
        {"CurrentDate()", D, "1996-05-09"},
        {"CurrentTime()", D, "1899-12-30 12:30:00"},
        {"PageNumber()", N, "3"},
        {"Count()", N, "7"},
        {"ReportCount()", N, "100"},
        {"Sum(Amount)", N, "13006"},
        {"Average(Amount)", N, "1006"},
        {"Maximum(Amount)", N, "5006"},
        {"Minimum(Amount)", N, "6006"},
        {"ReportSum(Amount)", N, "12006"},
        {"ReportAverage(Amount)", N, "8006"},
        {"ReportMaximum(Amount)", N, "10006"},
        {"ReportMinimum(Amount)", N, "11006"},
        {"ReportFileName()", S, "C:\\Reports\\Sales.hvl"},
        {"ReportDriver()", S, "wineps.drv"},
        {"ReportDevice()", S, "PDF"},
        {"ReportPort()", S, "CUPS:PDF"},
        {"XTabGetColCount(Sales)", N, "4"},
        {"XTabGetRowCount(Sales)", N, "3"},
        {"XTabGetColHeadings(Sales, 1, ', ')", S, "East, West"},
        {"XTabGetColHeadings(Sales, 2, '/')", S, "Q1/Q2"},
        {"XTabGetColHeadings(Sales)", S, "EastWest"},  // level 1, no separator
        {"XTabGetRowHeadings(Sales, 1, '|')", S, "Paper|Pens|" + std::string(300, '.')},  // the callback grows the block
        {"StrTabSeparate('a b')", S, "\ta \tb"},
        {"StrTabSeparate('')", S, ""},
        {"StrTabColSuppress('x')", S, "C:x"},
        {"StrTabRowSuppress('y')", S, "R:y"},
    });
}

// Comparisons and logic give the numbers 1 and 0. The operator + joins two strings, while & turns
// numbers and dates into text first, so Region & '-' & Quantity is East-4.
TEST(Formulas, OperatorsAndPrecedence) {
    // Some rows come out right under one grouping only: 1 OR 0 AND 0 is 1 OR (0 AND 0) = 1, where
    // (1 OR 0) AND 0 would be 0; NOT 1 = 2 is NOT (1 = 2) = 1, where (NOT 1) = 2 would be 0.
    runTable({
        {"1 + 2 * 3", N, "7"},
        {"(1 + 2) * 3", N, "9"},
        {" ( 1 +\t2 )\r\n* 3 ", N, "9"},
        {"10 / 4", N, "2.5"},
        {"1 / 8", N, "0.125"},
        {"-5 + 2", N, "-3"},
        {"2 - -3", N, "5"},
        {"1.5E3", N, "1500"},
        {".5", N, "0.5"},
        {"1E21", N, "1000000000000000000000"},
        {"0.05 * 2", N, "0.1"},
        {"0 - 0", N, "0"},
        {"Amount * Quantity", N, "5003"},
        {"Amount - 1250", N, "0.75"},
        {"Region & '-' & Quantity", S, "East-4"},
        {"'Total: ' & Amount", S, "Total: 1250.75"},
        {"OrderDate & ''", S, "1996-05-09"},
        {"'a' + 'b'", S, "ab"},
        {"Amount > 1000", N, "1"},
        {"Region = 'East'", N, "1"},
        {"Region <> 'East'", N, "0"},
        {"'B' < 'a'", N, "1"},  // byte order, case-sensitive
        {"1 <= 1", N, "1"},
        {"2 >= 3", N, "0"},
        {"OrderDate = #1996-05-09#", N, "1"},
        {"1 = 1 AND 2 = 3", N, "0"},
        {"1 = 1 OR 2 = 3", N, "1"},
        {"NOT 1 = 2", N, "1"},     // NOT binds more loosely than =
        {"1 OR 0 AND 0", N, "1"},  // AND binds more tightly than OR
        {"not 0 and 1", N, "1"},
    });
}

// Null spreads through arithmetic but not through comparisons: NULL = NULL and NULL < 0 are both
// 1, unlike SQL, where both are null. In a condition null counts as false, & takes it as empty
// text, and IsNull treats the empty string as null.
TEST(Formulas, NullValues) {
    runTable({
        {"NULL", N, ""},
        {"Amount + NULL", N, ""},
        {"NULL * 2", N, ""},
        {"NULL = NULL", N, "1"},
        {"NULL < 0", N, "1"},
        {"Region & NULL", S, "East"},
        {"NOT NULL", N, "1"},
        {"IsNull(NULL)", N, "1"},
        {"IsNull(Amount)", N, "0"},
        {"IsNull('')", N, "1"},
        {"IfNull(NULL, 5)", N, "5"},
        {"If(NULL, 1, 2)", N, "2"},
        {"If(Quantity = 4, OrderDate, NULL)", D, "1996-05-09"},
        {"OrderDate + NULL", D, ""},
    });
}

TEST(Formulas, DatesAndTimes) {
    // Dates count in days: from January 1 to May 9, 1996 is 31 + 29 + 31 + 30 + 8 = 129, and
    // adding 0.5 moves to noon. Midnight is shown without a time.
    runTable({
        {"OrderDate + 1", D, "1996-05-10"},
        {"1 + OrderDate", D, "1996-05-10"},
        {"OrderDate - 9", D, "1996-04-30"},
        {"OrderDate + 0.5", D, "1996-05-09 12:00:00"},
        {"OrderDate - #1996-01-01#", N, "129"},
        {"#1996-05-09 12:30#", D, "1996-05-09 12:30:00"},
        {"#2000-02-29 23:59:59#", D, "2000-02-29 23:59:59"},
    });
}

TEST(Formulas, LibraryFunctions) {
    // AddMonths holds the day within the target month, so January 31 plus one month is February 29
    // in 1996. Day numbers count from 1899-12-30, which makes 1996-05-09 day 35194. Weekday counts
    // Sunday as 1, so that Thursday is 5.
    runTable({
        {"Len('abc')", N, "3"},
        {"Left('abcdef', 2)", S, "ab"},
        {"Left('abc', 10)", S, "abc"},
        {"Right('abcdef', 2)", S, "ef"},
        {"Mid('abcdef', 2, 3)", S, "bcd"},
        {"Mid('abcdef', 4)", S, "def"},
        {"Upper('abc')", S, "ABC"},
        {"Lower('ABC')", S, "abc"},
        {"Trim('  x  ')", S, "x"},
        {"LTrim(' x ')", S, "x "},
        {"RTrim(' x ')", S, " x"},
        {"Find('abcabc', 'ca')", N, "3"},
        {"Find('abc', 'z')", N, "0"},
        {"Replace('a-b-c', '-', '+')", S, "a+b+c"},
        {"Abs(-2.5)", N, "2.5"},
        {"Int(-2.7)", N, "-2"},
        {"Round(2.345, 2)", N, "2.35"},
        {"Round(-2.5)", N, "-3"},
        {"Round(9.96, 1)", N, "10"},
        {"Round(1250.75, -2)", N, "1300"},
        {"Mod(7, 3)", N, "1"},
        {"Mod(-7, 3)", N, "-1"},
        {"Date(2000, 2, 29)", D, "2000-02-29"},
        {"Year(OrderDate)", N, "1996"},
        {"Month(OrderDate)", N, "5"},
        {"Day(OrderDate)", N, "9"},
        {"Weekday(OrderDate)", N, "5"},
        {"Hour(#1996-05-09 12:30:15#)", N, "12"},
        {"Minute(#1996-05-09 12:30:15#)", N, "30"},
        {"Second(#1996-05-09 12:30:15#)", N, "15"},
        {"AddMonths(#1996-01-31#, 1)", D, "1996-02-29"},
        {"AddMonths(#1996-05-09 12:30#, -13)", D, "1995-04-09 12:30:00"},
        {"Text(Amount)", S, "1250.75"},
        {"Text(OrderDate)", S, "1996-05-09"},
        {"Number('12.5') * 2", N, "25"},
        {"Number(OrderDate)", N, "35194"},
        {"DateValue('1996-05-09 06:30')", D, "1996-05-09 06:30:00"},
        {"DateValue(35194.5)", D, "1996-05-09 12:00:00"},
        {"If(Amount > 1000, 'big', 'small')", S, "big"},
    });
}

// Names match without regard to case, but the callbacks are told the registered names,
// by whose letters the engine's callbacks tell the functions apart.
TEST(Formulas, NamesInAnyCaseReachTheCallbacksAsRegistered) {
    runTable({
        {"sum(amount)", N, "13006"},
        {"reportsum(AMOUNT)", N, "12006"},
        {"REPORTMINIMUM(Amount)", N, "11006"},
        {"xtabgetrowcount(sales)", N, "3"},
        {"reportdevice()", S, "PDF"},
        {"left(REGION, 2)", S, "Ea"},
    });
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "reportaverage(amount) + quantity");
    // Cleared after parsing, so the list holds just the callbacks made by the evaluation below.
    run().calledNames.clear();
    std::string v;
    ASSERT_TRUE(evalText(ctx, e, v));
    EXPECT_EQ(v, "8010");
    // The left operand runs first. Amount is absent: ReportAverage gets its argument without the
    // value callback being called for it.
    EXPECT_EQ(run().calledNames, (std::vector<std::string>{"ReportAverage", "Quantity"}));
    EXPECT_EQ(text(ctx, e), "reportaverage(amount) + quantity");  // the text stays as typed
    GEEDestroyEC(ctx);
}

TEST(Formulas, NumbersAndDatesComeAsCells) {
    HEC ctx = makeContext();
    uint8_t cell[13];
    HEXP e = parse(ctx, "Amount * 2");
    ASSERT_TRUE(GEEEvaluateExpression(ctx, e, 13, cell));
    // The explicit length of 13 makes the comparison cover the whole cell, zero bytes included.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cell), 13), cellOf("2501.5"));
    e = parse(ctx, "OrderDate");
    ASSERT_TRUE(GEEEvaluateExpression(ctx, e, 13, cell));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cell), 13), dateCell(1996, 5, 9));
    EXPECT_FALSE(GEEEvaluateExpression(ctx, e, 12, cell));  // too small for a cell

    // Strings: cut to the buffer, or their length with size 0.
    e = parse(ctx, "'Report Title'");
    // Room for six characters and the terminator; a cut text still counts as success.
    char small[7];
    ASSERT_TRUE(GEEEvaluateExpression(ctx, e, sizeof small, small));
    EXPECT_STREQ(small, "Report");
    uint32_t length = 0;
    // With size 0 the buffer receives a 32-bit length that leaves out the terminator.
    ASSERT_TRUE(GEEEvaluateExpression(ctx, e, 0, &length));
    EXPECT_EQ(length, 12u);
    GEEDestroyEC(ctx);
}

TEST(Formulas, ExtendedEvaluationGrowsTheCallersBlock) {
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "XTabGetRowHeadings(Sales, 1, '|')");
    // The block comes from ToolsMemAlloc, to match ToolsMemSize and ToolsMemFree below, and goes
    // in by address because growing may move it.
    void* buf = ToolsMemAlloc(8);
    std::memcpy(buf, "old", 4);
    LONG size = 8;
    ASSERT_TRUE(GEEEvaluateExpressionExt(ctx, e, &size, &buf));
    // 6 for Paper|, 5 for Pens|, 300 dots and the terminator make 312. The size returned is the
    // bytes used, which may be less than the block holds.
    EXPECT_EQ(size, 312);
    EXPECT_GE(ToolsMemSize(buf), 312u);
    EXPECT_EQ(std::string(static_cast<char*>(buf)).substr(0, 11), "Paper|Pens|");
    // A block large enough is used as it is.
    void* before = buf;
    e = parse(ctx, "'x'");
    ASSERT_TRUE(GEEEvaluateExpressionExt(ctx, e, &size, &buf));
    EXPECT_EQ(buf, before);
    EXPECT_EQ(size, 2);
    ToolsMemFree(buf);
    GEEDestroyEC(ctx);
}

TEST(Formulas, NamedFormulasAreCalledByName) {
    HEC ctx = makeContext();
    HEXP total = parse(ctx, "Amount * Quantity", "Total");
    HEXP call = parse(ctx, "Total() + 1");
    std::string v;
    ASSERT_TRUE(evalText(ctx, call, v));
    EXPECT_EQ(v, "5004");
    EXPECT_EQ(name(ctx, total), "Total");
    EXPECT_EQ(GEEGetExpressionDataType(ctx, parse(ctx, "total()")), GEE_TYPE_NUMBER);
    GEEDestroyEC(ctx);
}

TEST(StringResults, FUNStrVarResultGrowsTheBlockAndAnswersSizeQueries) {
    void* block = ToolsMemAlloc(4);
    ASSERT_TRUE(FUNStrVarResult(&block, 4, "a longer text"));
    EXPECT_STREQ(static_cast<char*>(block), "a longer text");
    EXPECT_GE(ToolsMemSize(block), 14u);
    // The count is written into the block itself as four bytes, so the block must hold at least
    // that many.
    ASSERT_TRUE(FUNStrVarResult(&block, 0, "abc"));  // size query: length + 1
    uint32_t needed;
    std::memcpy(&needed, block, 4);
    EXPECT_EQ(needed, 4u);
    ASSERT_TRUE(FUNStrVarResult(&block, 14, nullptr));  // no text: empty
    EXPECT_STREQ(static_cast<char*>(block), "");
    EXPECT_FALSE(FUNStrVarResult(nullptr, 4, "x"));
    ToolsMemFree(block);
}

}  // namespace
