// Malformed texts with their error code and span, and evaluations that fail.
#include <gtest/gtest.h>

#include <cstring>

#include "testhost.h"

using namespace testhost;

namespace {

// Checks how formulas fail, first while they are parsed and then while they are evaluated. A parse
// reports through GEEERROR and its last argument, with a code and the span of text at fault; an
// evaluation answers FALSE and leaves its code in GetLastError. The parse tests run tables and
// oversized texts through one context and expect refused formulas to leave nothing behind. The
// evaluation tests use formulas that compile and go wrong only with the host's values or
// callbacks, up to a callback that destroys the expression or context being evaluated.
struct Bad {
    std::string text;
    long code;
    // Position counts characters from 0. A length of 0 marks a place rather than a word: "1 +"
    // gives 3 and 0, the end of the text where an operand was expected.
    LONG position, length;
};

TEST(ParseErrors, CodeAndSpanOfTheFault) {
    // One character over the limit; names of 64 characters are still accepted.
    const std::string longName(65, 'n');
    // What a span covers depends on the fault. A wrong operand type marks the whole operation, a
    // wrong number of arguments the whole call, a wrong argument just that argument, and an
    // unknown function only its name. Division by a literal zero is already refused here, while a
    // divisor known only from the host's values passes the parser. In the nesting rows 200 levels
    // are allowed, so the fault is the 201st sign, at offset 200.
    const std::vector<Bad> cases = {
        {"", GEE_ERR_EMPTY, 0, 0},
        {"   ", GEE_ERR_EMPTY, 3, 0},
        {"'abc", GEE_ERR_UNTERMINATED_STRING, 0, 4},
        {"Region & 'abc", GEE_ERR_UNTERMINATED_STRING, 9, 4},
        {"'It's'", GEE_ERR_SYNTAX, 4, 1},  // an apostrophe inside must be doubled
        {"'a\\'b'", GEE_ERR_SYNTAX, 4, 1},  // a backslash does not escape it
        {"'1'2'3'4'5'6'7'8'", GEE_ERR_SYNTAX, 3, 1},  // seven apostrophes left undoubled
        {"#1996-05-09", GEE_ERR_UNTERMINATED_DATE, 0, 11},
        {"#1996-02-30#", GEE_ERR_BAD_DATE, 0, 12},
        {"#12:30#", GEE_ERR_BAD_DATE, 0, 7},
        {"##", GEE_ERR_BAD_DATE, 0, 2},
        {"Revenue", GEE_ERR_UNKNOWN_NAME, 0, 7},
        {"Amount + Bogus", GEE_ERR_UNKNOWN_NAME, 9, 5},
        {"PageNumber", GEE_ERR_UNKNOWN_NAME, 0, 10},
        {"Bogus()", GEE_ERR_UNKNOWN_FUNCTION, 0, 5},
        {"Amount()", GEE_ERR_UNKNOWN_FUNCTION, 0, 6},
        {"Left('abc')", GEE_ERR_ARG_COUNT, 0, 11},
        {"Left('abc', 1, 2)", GEE_ERR_ARG_COUNT, 0, 17},
        {"Sum()", GEE_ERR_ARG_COUNT, 0, 5},
        {"PageNumber(1)", GEE_ERR_ARG_COUNT, 0, 13},
        {"XTabGetColHeadings(Sales, 1, ', ', 4)", GEE_ERR_ARG_COUNT, 0, 37},
        {"Len(5)", GEE_ERR_ARG_TYPE, 4, 1},
        {"Sum(Region)", GEE_ERR_ARG_TYPE, 4, 6},
        {"StrTabSeparate(1)", GEE_ERR_ARG_TYPE, 15, 1},
        {"If(1, 'a', 2)", GEE_ERR_ARG_TYPE, 11, 1},
        {"Sum(Sales)", GEE_ERR_ARG_REFERENCE, 4, 5},
        {"Sum(Amount + 1)", GEE_ERR_ARG_REFERENCE, 4, 10},
        {"XTabGetColCount(Amount)", GEE_ERR_ARG_REFERENCE, 16, 6},
        {"1 +", GEE_ERR_MISSING_OPERAND, 3, 0},
        {"1 + * 2", GEE_ERR_MISSING_OPERAND, 4, 1},
        {"()", GEE_ERR_MISSING_OPERAND, 1, 1},
        {"(1 + 2", GEE_ERR_MISSING_PAREN, 6, 0},
        {"Left('abc', 1", GEE_ERR_MISSING_PAREN, 13, 0},
        {"1 2", GEE_ERR_SYNTAX, 2, 1},
        {"Amount $ 2", GEE_ERR_SYNTAX, 7, 1},
        {"Amount + 'x'", GEE_ERR_OPERAND_TYPE, 0, 12},
        {"Region * 2", GEE_ERR_OPERAND_TYPE, 0, 10},
        {"OrderDate + OrderDate", GEE_ERR_OPERAND_TYPE, 0, 21},
        {"1 - OrderDate", GEE_ERR_OPERAND_TYPE, 0, 13},
        {"-Region", GEE_ERR_OPERAND_TYPE, 0, 7},
        {"NOT 'x'", GEE_ERR_OPERAND_TYPE, 0, 7},
        {"Region = 1", GEE_ERR_OPERAND_TYPE, 0, 10},
        {"'a' AND 1", GEE_ERR_OPERAND_TYPE, 0, 9},
        {"Amount / 0", GEE_ERR_DIVIDE_BY_ZERO, 9, 1},
        {"Mod(5, 0.0)", GEE_ERR_DIVIDE_BY_ZERO, 7, 3},
        {"12abc", GEE_ERR_BAD_NUMBER, 0, 5},
        {"1234567890123456789012345", GEE_ERR_BAD_NUMBER, 0, 25},
        {"1E999", GEE_ERR_BAD_NUMBER, 0, 5},
        {longName, GEE_ERR_NAME_TOO_LONG, 0, 65},
        {std::string(201, '(') + "1" + std::string(201, ')'), GEE_ERR_TOO_COMPLEX, 200, 1},
        {std::string(201, '-') + "Amount", GEE_ERR_TOO_COMPLEX, 200, 1},
    };
    HEC ctx = makeContext();
    for (const Bad& c : cases) {
        // Cut short because the parenthesis row alone is 403 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        // No row expects -1, so a field the parser did not write shows up as a mismatch.
        GEEERROR e{-1, -1, -1};
        LONG info = -1;
        EXPECT_EQ(GEEParseString(ctx, c.text.c_str(), "", &e, &info), nullptr);
        EXPECT_EQ(e.code, c.code) << std::hex << e.code;
        EXPECT_EQ(e.position, c.position);
        EXPECT_EQ(e.length, c.length);
        EXPECT_EQ(info, c.code);  // the last argument gives the code on failure
    }
    // None of the refused texts may have left a formula in the context.
    EXPECT_EQ(GEEGetExpressionCount(ctx), 0);
    GEEDestroyEC(ctx);
}

TEST(ParseErrors, TextsOfAnyLength) {
    HEC ctx = makeContext();
    GEEERROR e;
    // One MiB of text, far beyond what a fixed buffer in the scanner would hold.
    const std::string big(1 << 20, 'x');
    HEXP lit = GEEParseString(ctx, ("'" + big + "'").c_str(), "", &e, nullptr);
    ASSERT_NE(lit, nullptr);
    std::string v;
    ASSERT_TRUE(evalText(ctx, lit, v));
    // The size is compared to show that neither parsing nor evaluation cut the literal.
    EXPECT_EQ(v.size(), big.size());
    EXPECT_EQ(GEEParseString(ctx, ("'" + big).c_str(), "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_UNTERMINATED_STRING);
    // A million open parentheses have to be stopped by the nesting limit; a recursive parser
    // without one would run out of stack.
    EXPECT_EQ(GEEParseString(ctx, std::string(1 << 20, '(').c_str(), "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_TOO_COMPLEX);
    std::string chain = "1";  // a long flat chain is as deep as it is long
    for (int i = 0; i < 100000; ++i) chain += "+1";
    EXPECT_EQ(GEEParseString(ctx, chain.c_str(), "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_TOO_COMPLEX);
    // A null text is treated like an empty one.
    EXPECT_EQ(GEEParseString(ctx, nullptr, "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_EMPTY);
    GEEDestroyEC(ctx);
}

TEST(ParseErrors, NamesOfNewFormulas) {
    HEC ctx = makeContext();
    GEEERROR e;
    parse(ctx, "1", "Total");
    // Names are compared without regard to case, so TOTAL collides with Total.
    EXPECT_EQ(GEEParseString(ctx, "2", "TOTAL", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_NAME_IN_USE);
    EXPECT_EQ(GEEParseString(ctx, "2", "Sum", &e, nullptr), nullptr);  // a function's name
    EXPECT_EQ(e.code, GEE_ERR_NAME_IN_USE);
    // One name for each rule: a digit in front, a keyword in lower case, a space, and a sign that
    // is an operator.
    for (const char* bad : {"1st", "and", "a b", "x-y"}) {
        EXPECT_EQ(GEEParseString(ctx, "2", bad, &e, nullptr), nullptr) << bad;
        EXPECT_EQ(e.code, GEE_ERR_BAD_NAME) << bad;
    }
    // The value 1 is not a context the library handed out. The error still has to be filled in,
    // although there is no context to work with.
    EXPECT_EQ(GEEParseString(reinterpret_cast<HEC>(1), "2", "", &e, nullptr), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_BAD_HANDLE);
    GEEDestroyEC(ctx);
}

TEST(EvaluationErrors, FailWithACodeAndNeverCrash) {
    // All of these compile. Quantity is 4 in the test host, so Quantity - 4 becomes zero only
    // during evaluation. The last row joins a string that evaluates well with one that fails, and
    // the failure has to reach the whole expression.
    const std::vector<std::pair<const char*, long>> cases = {
        {"Amount / (Quantity - 4)", GEE_ERR_DIVIDE_BY_ZERO},
        {"Mod(Amount, Quantity - 4)", GEE_ERR_DIVIDE_BY_ZERO},
        {"Number('abc')", GEE_ERR_BAD_VALUE},
        {"DateValue('1996-13-01')", GEE_ERR_BAD_VALUE},
        {"Date(1996, 2, 30)", GEE_ERR_BAD_VALUE},
        {"AddMonths(#9999-12-01#, 1)", GEE_ERR_BAD_VALUE},
        {"XTabGetColHeadings(Sales, 1, '') & Left(Region, 1 / (Quantity - 4))", GEE_ERR_DIVIDE_BY_ZERO},
    };
    HEC ctx = makeContext();
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text);
        HEXP e = parse(ctx, text);
        uint8_t cell[13];
        std::string v;
        // Cleared first, so that a code left by the previous row cannot pass for this one.
        SetLastError(0);
        EXPECT_FALSE(GEEEvaluateExpression(ctx, e, 13, cell));
        EXPECT_EQ(static_cast<long>(GetLastError()), code) << std::hex << GetLastError();
        EXPECT_FALSE(evalText(ctx, e, v));
    }
    GEEDestroyEC(ctx);
}

// The divisor Quantity - 4 is zero in all three formulas, so each fails if the unneeded side is
// evaluated. If picks its first branch, a true left side settles the OR as 1, and a false left
// side settles the AND as 0.
TEST(EvaluationErrors, OnlyTheNeededSideRuns) {
    HEC ctx = makeContext();
    std::string v;
    EXPECT_TRUE(evalText(ctx, parse(ctx, "If(Quantity = 4, 1, Amount / (Quantity - 4))"), v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(evalText(ctx, parse(ctx, "Quantity = 4 OR Amount / (Quantity - 4) > 0"), v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(evalText(ctx, parse(ctx, "Quantity = 5 AND Amount / (Quantity - 4) > 0"), v));
    EXPECT_EQ(v, "0");
    GEEDestroyEC(ctx);
}

TEST(EvaluationErrors, ACallbackThatAnswers0FailsTheEvaluation) {
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "Amount + 1");
    // This switch lives in the test host's shared state and has to be put back, or values would go
    // on failing.
    run().failValues = true;
    uint8_t cell[13];
    EXPECT_FALSE(GEEEvaluateExpression(ctx, e, 13, cell));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(GEE_ERR_CALLBACK_FAILED));
    run().failValues = false;
    // The same handle evaluates again, so the failure was not kept in the compiled formula.
    EXPECT_TRUE(GEEEvaluateExpression(ctx, e, 13, cell));
    GEEDestroyEC(ctx);
}

TEST(EvaluationErrors, UnknownHandles) {
    HEC a = makeContext(), b = makeContext();
    HEXP inA = parse(a, "1");
    uint8_t cell[13];
    EXPECT_FALSE(GEEEvaluateExpression(b, inA, 13, cell));  // another context's expression
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(GEE_ERR_BAD_HANDLE));
    EXPECT_FALSE(GEEEvaluateExpression(a, reinterpret_cast<HEXP>(12345), 13, cell));
    // Asked through the wrong context, the lookups answer -1, which is neither a valid ordinal nor
    // a data type.
    EXPECT_EQ(GEEGetExpressionOrdinal(b, inA), -1);
    EXPECT_EQ(GEEGetExpressionDataType(b, inA), -1);
    GEEDestroyEC(a);
    // Destroying a context takes its expressions along, so the old pair of handles has to be
    // refused rather than followed.
    EXPECT_FALSE(GEEEvaluateExpression(a, inA, 13, cell));  // its context is gone
    EXPECT_EQ(GEEGetExpressionCount(a), 0);
    EXPECT_FALSE(GEEDestroyEC(a));
    GEEDestroyEC(b);
}

}  // namespace

namespace {

// A named value whose callback destroys what is being evaluated: the expression, its
// item, or the whole context.
int g_mode = 0;
// Runs in the middle of an evaluation and destroys what g_mode selects, then still writes its 13
// bytes through result and reports success. The evaluator therefore has to keep the result buffer
// and the compiled tree alive until it has finished, even if the context is gone.
BOOL WINAPI destructive(HEC ctx, HEXP e, WORD, void** result, LPCSTR name) {
    if (g_mode == 0) GEEDestroyEXP(ctx, e);
    if (g_mode == 1) GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, name, nullptr);
    if (g_mode == 2) GEEDestroyEC(ctx);
    static const unsigned char one[13] = {4, 0xC1, 1};
    std::memcpy(*result, one, 13);
    return TRUE;
}

TEST(EvaluationErrors, CallbacksMayDestroyWhatIsBeingEvaluated) {
    // The loop counter is the global itself, which is how the callback learns what to destroy.
    for (g_mode = 0; g_mode < 3; ++g_mode) {
        SCOPED_TRACE(g_mode);
        HEC ctx = makeContext();
        // Zeroed, so that the fields not set below do not hold chance values.
        GEEITEM item{};
        item.kind = GEE_ITEM_VALUE;
        item.callbackName = "destructive";
        item.callback = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&destructive));
        std::strcpy(item.name, "Fragile");
        ASSERT_TRUE(GEEAddExpressionItem(ctx, &item));
        // Fragile stands here twice so that its callback is needed again after the first call has
        // destroyed something, and Amount follows so that another item has to be read after that.
        HEXP e = parse(ctx, "Fragile + Fragile + Amount");
        uint8_t cell[13];
        const BOOL ok = GEEEvaluateExpression(ctx, e, 13, cell);
        EXPECT_EQ(ok, g_mode == 1 ? FALSE : TRUE);  // mode 1: the item is gone for the second reference
        if (g_mode == 0) {
            // The evaluation finished, yet the handle is already unknown: the destroy took effect
            // at once for callers.
            EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e), -1);
        }
        if (g_mode == 2) {
            EXPECT_EQ(GEEGetExpressionCount(ctx), 0);
            // The callback has already destroyed the context, so a second destroy is refused. In
            // the other modes the context is still there and is released below.
            EXPECT_FALSE(GEEDestroyEC(ctx));
        } else {
            GEEDestroyEC(ctx);
        }
    }
}

}  // namespace
