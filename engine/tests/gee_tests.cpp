// The report's expression binding: formulas over inputs parse, bind and evaluate
// through the callbacks that parvane.dll exports; built-in functions; the link
// callback; deleting an input unbinds what used it and leaves nothing dangling; the
// text functions; the design-time text of formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diclave.h"
#include "fuzzcase.h"
#include "gregee.h"
#include "gregeecb.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

struct GeeTest : ::testing::Test {
    Report r;
    HEC ec = r.expressions();

    HEXP parse(const char* text) { return GEEParseString(ec, text, "", nullptr, nullptr); }
    // A string result, or "(failed)".
    std::string text(const char* formula) {
        HEXP e = parse(formula);
        if (!e) return "(no parse)";
        char buffer[256] = {};
        return GEEEvaluateExpression(ec, e, sizeof buffer, buffer) ? buffer : "(failed)";
    }
    // A number or date cell, or an empty string when the evaluation failed.
    std::string cell(const char* formula) {
        HEXP e = parse(formula);
        unsigned char c[13] = {};
        if (!e || !GEEEvaluateExpression(ec, e, sizeof c, c)) return "";
        return std::string(reinterpret_cast<char*>(c), 13);
    }
    static std::string number(int32_t n) {
        unsigned char c[13] = {};
        ToolsNumFromLong(c, n);
        return std::string(reinterpret_cast<char*>(c), 13);
    }
};

TEST_F(GeeTest, AFormulaOverTwoInputsEvaluatesThroughTheExportedCallbacks) {
    ASSERT_NE(r.input("Name"), 0u);
    ASSERT_NE(r.input("City"), 0u);
    ASSERT_NE(r.input("Amount", GRE_TYPE_NUMBER), 0u);
    ASSERT_NE(r.input("Tax", GRE_TYPE_NUMBER), 0u);
    // No run is open: the inputs answer null values, which the formula joins as empty.
    EXPECT_EQ(text("Name & ', ' & City"), ", ");
    EXPECT_EQ(text("IsNull(Amount + Tax) & ''"), "1");
    EXPECT_EQ(GEEGetExpressionDataType(ec, parse("Amount + Tax")), GEE_TYPE_NUMBER);
    // A name that is no input does not parse; an object input is no named value.
    ASSERT_NE(r.input("Photo", GRE_TYPE_OBJECT), 0u);
    EXPECT_EQ(parse("Nobody & City"), nullptr);
    EXPECT_EQ(parse("Photo"), nullptr);
}

TEST_F(GeeTest, BuiltInFunctionsAnswerFromTheReport) {
    r.send(WM_GRE_SET_REPORT_FILE_NAME, 0, "C:\\Reports\\Sales.hvl");
    EXPECT_EQ(text("ReportFileName()"), "C:\\Reports\\Sales.hvl");
    EXPECT_EQ(text("StrTabSeparate('a b')"), "\ta \tb");
    EXPECT_EQ(cell("PageNumber()"), number(0));
    // Today's date, to the day.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const DateTimeRecord today = {now.wMonth, now.wDay, now.wYear, 0, 0, 0, 0};
    unsigned char expected[13] = {};
    expected[0] = static_cast<unsigned char>(datdti(expected + 1, &today));
    EXPECT_EQ(cell("CurrentDate()"), std::string(reinterpret_cast<char*>(expected), 13));
    EXPECT_NE(cell("CurrentTime()"), "");
    // Counts need inputs; statistics need a run.
    EXPECT_EQ(cell("Count()"), "");
    r.input("Amount", GRE_TYPE_NUMBER);
    EXPECT_EQ(cell("Count()"), number(0));
    EXPECT_EQ(cell("ReportCount()"), number(0));
    EXPECT_EQ(cell("Sum(Amount)"), "");
    EXPECT_EQ(parse("Sum(Nobody)"), nullptr);
    // Every one of the 24 names is a function of the context.
    for (uint32_t n = 1; n <= 24; ++n) {
        char name[32] = {};
        ASSERT_GT(r.send(WM_GRE_GET_BUILTIN_NAME, n, name), 0);
        EXPECT_FALSE(GEEValidName(ec, name, 0)) << name << " is not taken by a function";
    }
}

TEST_F(GeeTest, CrosstabFunctionsNameACrosstab) {
    // A crosstab's named value, as the crosstab model registers it.
    GEEITEM item = {};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = GEE_TYPE_STRING;
    item.callbackName = "GreGeeEvalXTab";
    std::strcpy(item.name, "Sales");
    item.category = GEE_CAT_CROSSTAB;
    ASSERT_TRUE(GEEAddExpressionItem(ec, &item));
    // The engine has no crosstab of that name: the count is 0, the headings fail.
    EXPECT_EQ(cell("XTabGetColCount(Sales)"), number(0));
    EXPECT_EQ(text("XTabGetRowHeadings(Sales)"), "(failed)");
    EXPECT_EQ(parse("XTabGetColCount(Amount)"), nullptr);
}

TEST(GeeLink, TheLinkCallbackFindsParvaneFirstThenTheLibrary) {
    HMODULE parvane = Parvane();
    using Link = FARPROC(WINAPI*)(LPCSTR);
    auto link = reinterpret_cast<Link>(reinterpret_cast<void*>(GetProcAddress(parvane, "GreGeeLinkFunc")));
    ASSERT_NE(link, nullptr);
    for (const char* name : {"GreGeeEvalVar", "GreGeeEvalVariable", "GreGeeEvalTotal", "GreGeeEvalXTab",
                             "GreGeePageNumber", "GreGeeCount", "GreGeeNumberStats", "GreGeeCurrentDate",
                             "GreGeeCurrentTime", "GreGeeReportStr", "GreGeeXTabNumber", "GreGeeXTabString",
                             "GreGeeStrTab1"}) {
        const FARPROC own = GetProcAddress(parvane, name);
        EXPECT_NE(own, nullptr) << name << " is not exported";
        EXPECT_EQ(link(name), own) << name;
    }
    EXPECT_EQ(link("GEEParseString"), GetProcAddress(GetModuleHandleA("exvoral.dll"), "GEEParseString"));
    EXPECT_EQ(link("NoSuchFunction"), nullptr);
}

TEST_F(GeeTest, DeletingAnInputUnbindsItsExpressionsAndLeavesNoneDangling) {
    r.send(WM_GRE_REPORT_NEW_LAYOUT);
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t own = GreRecordAs<GreInputRec>(r.ctx(), amount, GRE_KIND_INPUT)->expression;
    const uint32_t condition = GreExpHandle(parse("Amount > 0"));
    const uint32_t loose = GreExpHandle(parse("Amount * 2"));
    ASSERT_EQ(r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, block, condition), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(condition));
    // The block uses the condition; asked with the block excepted, nothing else does.
    EXPECT_EQ(r.sendBlock(WM_GRE_IS_NAME_USED, 0, condition), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_IS_NAME_USED, block, condition), 0);
    r.take();

    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(amount)), 0);
    // One notice for every expression that used the input, then the input's own.
    const auto notices = r.take();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices.back(), r.seen(amount, GRE_NOTE_DELETED, GRE_KIND_INPUT));
    for (uint32_t e : {own, condition, loose})
        EXPECT_NE(std::find(notices.begin(), notices.end(), r.seen(0, GRE_NOTE_FORMULA_BOUND, 0, e)), notices.end());
    // Expressions nothing keeps are gone; the block's condition stays bound to a live
    // expression, which no longer evaluates.
    EXPECT_EQ(GEEGetExpressionOrdinal(ec, GreHexp(own)), -1);
    EXPECT_EQ(GEEGetExpressionOrdinal(ec, GreHexp(loose)), -1);
    EXPECT_EQ(r.send(WM_GRE_GET_OBJECT_FORMULA, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(condition));
    char buffer[32] = {};
    EXPECT_GT(GEEGetExpressionText(ec, GreHexp(condition), sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "Amount > 0");
    unsigned char value[13];
    EXPECT_FALSE(GEEEvaluateExpression(ec, GreHexp(condition), sizeof value, value));

    // An input of that name binds the condition again.
    const uint32_t again = r.input("Amount", GRE_TYPE_NUMBER);
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(GEEEvaluateExpression(ec, GreHexp(condition), sizeof value, value));
}

TEST_F(GeeTest, AKeptExpressionOfTheNameIsBoundAgainToANewInput) {
    r.send(WM_GRE_REPORT_NEW_LAYOUT);
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t own = GreRecordAs<GreInputRec>(r.ctx(), amount, GRE_KIND_INPUT)->expression;
    // One expression per text: the condition "Amount" is the input's own expression.
    EXPECT_EQ(GreParseExpression(r.ctx(), "Amount"), own);
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, block, own);
    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(amount));
    ASSERT_NE(GEEGetExpressionOrdinal(ec, GreHexp(own)), -1) << "the block keeps it";
    const uint32_t again = r.input("Amount", GRE_TYPE_NUMBER);
    EXPECT_EQ(GreRecordAs<GreInputRec>(r.ctx(), again, GRE_KIND_INPUT)->expression, own);
    unsigned char value[13];
    EXPECT_TRUE(GEEEvaluateExpression(ec, GreHexp(own), sizeof value, value)) << "the name has its item again";
}

// One expression per distinct text, as the report changes at random: inputs made,
// renamed and deleted, formula texts parsed by the engine, copies of a text made and
// expressions destroyed by a host straight in the library. After every step the
// engine's find by text answers the first expression (by ordinal) whose text is exactly
// the one asked, as a walk of the library's expressions finds it. (VELMORA_FUZZ_COUNT
// sets the cases; 12 in a run of the test program.)
TEST(GeeTexts, AFormulaTextFindsTheFirstExpressionOfItsText) {
    FuzzRun fuzz("engine expressions by text", FuzzCount(12), 20261214);
    const char* const texts[] = {"Amount", "amount", "Amount + 1", "Name & 'x'", "Total", "TOTAL", "'Amount'", "Name",
                                 "Count()", "Amount2"};
    for (int c = fuzz.first; c <= fuzz.last; ++c) {
        SCOPED_TRACE(fuzz.repeat(c));
        std::mt19937 g = fuzz.generator(c);
        Report r;
        HEC ec = r.expressions();
        const auto walk = [&](const std::string& text) {
            for (LONG ordinal = 0, n = GEEGetExpressionCount(ec); ordinal < n; ++ordinal) {
                HEXP e = GEEHEXPFromOrdinal(ec, ordinal);
                char buffer[128] = {};
                if (GEEGetExpressionTextLength(ec, e) == static_cast<LONG>(text.size()) &&
                    GEEGetExpressionText(ec, e, sizeof buffer, buffer) && text == buffer)
                    return GreExpHandle(e);
            }
            return uint32_t{0};
        };
        std::vector<uint32_t> inputs;
        for (int step = 0; step < 80 && !HasFailure(); ++step) {
            const std::string text = texts[g() % std::size(texts)];
            switch (g() % 7) {
            case 0:  // an input made under one of the names
                if (const uint32_t made = r.input(text.c_str(), g() % 2 ? GRE_TYPE_NUMBER : GRE_TYPE_STRING))
                    inputs.push_back(made);
                break;
            case 1:  // renamed
                if (!inputs.empty())
                    r.sendBlock(WM_GRE_INPUT_SET_NAME, inputs[g() % inputs.size()], reinterpret_cast<uintptr_t>(text.c_str()));
                break;
            case 2:  // deleted
                if (!inputs.empty()) {
                    const size_t at = g() % inputs.size();
                    r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(inputs[at]));
                    inputs.erase(inputs.begin() + static_cast<long>(at));
                }
                break;
            case 3:
            case 4:  // parsed by the engine: the expression of the text, when there is one
                GreParseExpression(r.ctx(), text.c_str());
                break;
            case 5:  // a copy of a text made by a host, behind the engine
                GEEParseString(ec, text.c_str(), "", nullptr, nullptr);
                break;
            default:  // an expression nothing holds destroyed by a host
                if (const LONG n = GEEGetExpressionCount(ec))
                    GEEDestroyEXP(ec, GEEHEXPFromOrdinal(ec, static_cast<LONG>(g() % static_cast<uint32_t>(n))));
                break;
            }
            for (const char* asked : texts)
                EXPECT_EQ(GreFindExpressionByText(r.ctx(), asked), walk(asked)) << asked << ", step " << step;
        }
    }
}

// The text functions: the input, and the result of each. Blanks for separating are
// blanks, TABs and line breaks.
struct StrTabCase {
    const char* text;
    const char* separated;
    const char* columns;
    const char* rows;
};

const StrTabCase kStrTab[] = {
    {"", "", "", ""},
    {"a b", "\ta \tb", "a b", "a b"},
    {"ab  cd", "\tab  \tcd", "ab  cd", "ab  cd"},
    {"x\tx\ty", "\tx\t\tx\t\ty", "x\t\ty", "x\tx\ty"},
    // A column or row that only begins like the one before it is not a repeat.
    {"abc\tab", "\tabc\t\tab", "abc\tab", "abc\tab"},
    {"ab\r\na\r\na", "\tab\r\n\ta\r\n\ta", "ab\r\na\r\na", "ab\r\na\r\n"},
    // Every TAB stays, so the columns keep their places; an empty column restarts.
    {"x\t\tx", "\tx\t\t\tx", "x\t\tx", "x\t\tx"},
    {"\t\tx\tx", "\t\t\t\tx\t\tx", "\t\tx\t", "\t\tx\tx"},
    // Leading line breaks are kept; an empty row does not restart the comparison.
    {"\r\na\r\n\r\na\r\nb", "\t\r\n\ta\r\n\r\n\ta\r\n\tb", "\r\na\r\n\r\na\r\nb", "\r\na\r\n\r\n\r\nb"},
};

TEST(GeeStrTab, SeparateAndSuppress) {
    for (const StrTabCase& c : kStrTab) {
        SCOPED_TRACE(c.text);
        for (auto [fn, expected] : {std::pair{&GreStrTabSeparate, c.separated}, std::pair{&GreStrTabColSuppress, c.columns},
                                    std::pair{&GreStrTabRowSuppress, c.rows}}) {
            uint32_t length = 0;
            char* out = fn(c.text, &length);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::string(out), expected);
            EXPECT_EQ(length, std::strlen(expected));
            ToolsMemFree(out);
        }
    }
    uint32_t length = 0;
    EXPECT_EQ(GreStrTabSeparate(nullptr, &length), nullptr);
}

TEST_F(GeeTest, TheDisplayTextOfFormulas) {
    r.input("Region");
    const struct {
        const char* text;
        const char* name;
        const char* shown;
    } cases[] = {
        {"'Page '", "", "Page "},
        {"'It''s'", "", "It's"},
        {"  'padded'  ", "", "padded"},
        {"Region", "", "Region"},
        {"Region & '!'", "", "Region & '!'"},
        {"1 + 2", "Total", "Total()"},
    };
    for (const auto& c : cases) {
        HEXP e = GEEParseString(ec, c.text, c.name, nullptr, nullptr);
        ASSERT_NE(e, nullptr) << c.text;
        int32_t length = -1;
        char* shown = GreExpressionDisplayText(r.ctx(), GreExpHandle(e), &length);
        ASSERT_NE(shown, nullptr) << c.text;
        EXPECT_STREQ(shown, c.shown);
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.shown))) << c.text;
        ToolsMemFree(shown);
    }
}

TEST_F(GeeTest, TheHelpPathGoesToTheEnginesDialogsAndItsFolderToTheLibrary) {
    EXPECT_EQ(r.send(WM_GRE_FORMULA_HELP, 7, "C:\\Help\\Velmora.hlp"), 1);
    EXPECT_STREQ(r.ctx()->pathText, "C:\\Help\\Velmora.hlp");
    EXPECT_EQ(r.send(WM_GRE_FORMULA_HELP, 7, 0), 0);
}

}  // namespace
