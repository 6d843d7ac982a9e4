// Expressions as the callers see them: names, ordinals, texts, simple tests, copies,
// destruction, names for items, the context's settings.
#include <gtest/gtest.h>

#include "testhost.h"

using namespace testhost;

namespace {

TEST(Expressions, NamesAreGivenOrGenerated) {
    HEC ctx = makeContext();
    HEXP a = parse(ctx, "Amount * 2");
    HEXP b = parse(ctx, "Amount * 3", "Double");
    HEXP c = parse(ctx, "Amount * 4");
    EXPECT_TRUE(GEEIsExpNameGenerated(ctx, a));
    EXPECT_FALSE(GEEIsExpNameGenerated(ctx, b));
    EXPECT_EQ(name(ctx, b), "Double");
    EXPECT_NE(name(ctx, a), name(ctx, c));
    EXPECT_FALSE(GEEValidName(ctx, name(ctx, a).c_str(), 0));  // no user can give a generated name
    // Copies: 64 bytes hold at most 63 characters.
    const std::string longName(64, 'L');
    HEXP l = parse(ctx, "1", longName.c_str());
    char buf[64];
    EXPECT_EQ(GEEGetExpressionName(ctx, l, sizeof buf, buf), 63);
    EXPECT_EQ(std::string(buf), longName.substr(0, 63));
    EXPECT_EQ(GEEGetExpressionNameLength(ctx, l), 64);
    EXPECT_EQ(GEEGetExpressionText(ctx, a, 5, buf), 4);
    EXPECT_STREQ(buf, "Amou");
    EXPECT_EQ(GEEGetExpressionTextLength(ctx, a), 10);
    EXPECT_EQ(GEEGetExpressionText(ctx, a, 0, buf), 0);
    GEEDestroyEC(ctx);
}

TEST(Expressions, OrdinalsCountFromZeroBothWays) {
    HEC ctx = makeContext();
    HEXP e[3] = {parse(ctx, "1"), parse(ctx, "#2000-01-01#"), parse(ctx, "'two'")};
    EXPECT_EQ(GEEGetExpressionCount(ctx), 3);
    for (LONG i = 0; i < 3; ++i) {
        EXPECT_EQ(GEEHEXPFromOrdinal(ctx, i), e[i]);
        EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[i]), i);
        EXPECT_EQ(GEEGetExpressionDataType(ctx, e[i]), i);  // number, date/time, string
    }
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 3), nullptr);
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, -1), nullptr);
    ASSERT_TRUE(GEEDestroyEXP(ctx, e[0]));
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[0]), -1);
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[2]), 1);  // later ones move up
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 0), e[1]);
    GEEDestroyEC(ctx);
}

TEST(Expressions, SimpleAndSimpleInputWithSubclass) {
    struct Case {
        const char* text;
        BOOL simple, input;
        LONG subclass;
    };
    const Case cases[] = {
        {"'It''s'", TRUE, FALSE, 0},   {"-5", TRUE, FALSE, 0},         {"NULL", TRUE, FALSE, 0}, {"(5)", FALSE, FALSE, 0},
        {"#2000-01-01#", TRUE, FALSE, 0}, {"Amount", TRUE, TRUE, GEE_CAT_INPUT}, {"(Region)", FALSE, FALSE, 0},
        {"Sales", TRUE, TRUE, GEE_CAT_CROSSTAB}, {"Counter", TRUE, TRUE, GEE_CAT_VARIABLE},
        {"GrandTotal", TRUE, TRUE, GEE_CAT_TOTAL}, {"Amount + 1", FALSE, FALSE, 0}, {"-Amount", FALSE, FALSE, 0},
        {"PageNumber()", FALSE, FALSE, 0},
    };
    HEC ctx = makeContext();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HEXP e = parse(ctx, c.text);
        EXPECT_EQ(GEEIsExpressionSimple(ctx, e), c.simple);
        EXPECT_EQ(GEEIsExpressionSimpleInput(ctx, e), c.input);
        EXPECT_EQ(GEEGetSimpleInputSubClass(ctx, e), c.subclass);
    }
    GEEDestroyEC(ctx);
}

TEST(Expressions, ParseAnswersTheDataType) {
    HEC ctx = makeContext();
    LONG type = -1;
    GEEERROR e{-1, -1, -1};
    ASSERT_NE(GEEParseString(ctx, "OrderDate + 1", "", &e, &type), nullptr);
    EXPECT_EQ(type, GEE_TYPE_DATETIME);
    EXPECT_EQ(e.code, GEE_ERR_NONE);
    ASSERT_NE(GEEParseString(ctx, "Region", "", nullptr, nullptr), nullptr);  // out arguments are optional
    GEEDestroyEC(ctx);
}

TEST(Expressions, ClonesAreIndependentCopies) {
    HEC ctx = makeContext();
    HEXP total = parse(ctx, "Amount * Quantity", "Total");
    GEEERROR e;
    HEXP copy = GEECloneExpression(ctx, total, "", &e);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, total);
    EXPECT_EQ(text(ctx, copy), "Amount * Quantity");
    EXPECT_TRUE(GEEIsExpNameGenerated(ctx, copy));
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, copy), 1);
    EXPECT_EQ(GEECloneExpression(ctx, total, "Total", &e), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_NAME_IN_USE);
    EXPECT_EQ(GEECloneExpression(ctx, reinterpret_cast<HEXP>(7), "", &e), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_BAD_HANDLE);
    ASSERT_TRUE(GEEDestroyEXP(ctx, copy));
    std::string v;
    EXPECT_TRUE(evalText(ctx, total, v));
    EXPECT_EQ(v, "5003");
    GEEDestroyEC(ctx);
}

HEXP g_kept = nullptr;
int g_asked = 0;
BOOL WINAPI keepOne(HEC, HEXP e) {
    ++g_asked;
    return e != g_kept;
}

TEST(Expressions, DestroyAsksPermissionAndSparesCalledFormulas) {
    HEC ctx = makeContext();
    HEXP used = parse(ctx, "Amount", "");
    HEXP free = parse(ctx, "Quantity", "");
    HEXP total = parse(ctx, "Amount * 2", "Total");
    HEXP caller = parse(ctx, "Total() + 1");
    ASSERT_TRUE(GEESetDelPermissionCallback(ctx, keepOne));
    g_kept = used;
    g_asked = 0;
    EXPECT_FALSE(GEEDestroyEXP(ctx, used));  // a model object still uses it
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, used), 0);
    EXPECT_TRUE(GEEDestroyEXP(ctx, free));
    EXPECT_FALSE(GEEDestroyEXP(ctx, total));  // another formula calls it
    EXPECT_TRUE(GEEDestroyEXP(ctx, caller));
    EXPECT_TRUE(GEEDestroyEXP(ctx, total));
    EXPECT_FALSE(GEEDestroyEXP(ctx, total));  // already gone
    EXPECT_EQ(GEEGetExpressionCount(ctx), 1);
    GEEDestroyEC(ctx);
}

TEST(Expressions, ValidNamesAndKeywords) {
    HEC ctx = makeContext();
    for (const char* good : {"Amount2", "_x", "NewInput", "a", "Ümsatz"}) EXPECT_TRUE(GEEValidName(ctx, good, 0)) << good;
    const std::string tooLong(65, 'a');
    for (const char* bad : {"", "2a", "a b", "Or", "null", "Sum", "left", "a.b", tooLong.c_str()})
        EXPECT_FALSE(GEEValidName(ctx, bad, 0)) << bad;
    EXPECT_TRUE(GEEValidName(ctx, std::string(64, 'a').c_str(), 0));
    EXPECT_FALSE(GEEValidName(nullptr, "a", 0));
    EXPECT_TRUE(GEEInputNameIsKeyword("AND", "AND"));
    EXPECT_TRUE(GEEInputNameIsKeyword("Amount", "not"));
    EXPECT_FALSE(GEEInputNameIsKeyword("Amount", "Amount"));
    EXPECT_FALSE(GEEInputNameIsKeyword(nullptr, nullptr));
    GEEDestroyEC(ctx);
}

TEST(Expressions, ContextSettings) {
    HEC ctx = GEECreateEC(0x400000, link, 0, 0);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(GEEGetUserLong(ctx), 0);
    const LONG_PTR engine = sizeof(LONG_PTR) == 8 ? static_cast<LONG_PTR>(0x123456789abLL) : 0x1234567;  // a pointer
    EXPECT_EQ(GEESetUserLong(ctx, engine), 0);
    EXPECT_EQ(GEEGetUserLong(ctx), engine);
    EXPECT_TRUE(GEESetHelpPath(ctx, "C:\\Help\\", 113));
    EXPECT_FALSE(GEESetHelpPath(nullptr, "C:\\Help\\", 113));
    // The link callback's second place: the library's own module for its exports.
    EXPECT_NE(FUNModuleHandle("GEEParseString"), nullptr);
    EXPECT_EQ(FUNModuleHandle("NoSuchExport"), nullptr);
    EXPECT_TRUE(GEEDestroyEC(ctx));
}

}  // namespace
