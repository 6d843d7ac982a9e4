// Expressions as the callers see them: names, ordinals, texts, simple tests, copies,
// destruction, names for items, the context's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzzcase.h"
#include "testhost.h"

using namespace testhost;

namespace {

// Checks what callers can ask of expressions and contexts apart from the details of evaluation.
// Most tests build a fresh context, so ordinals start at 0, and follow handles through parsing,
// cloning, destroying and restoring. Handles stay the same while ordinals shift, and names are
// matched without regard to case; the random test checks both against a plain vector that mirrors
// the context. The permission test shares two globals with its callback, which have to be set
// before the first destroy.
TEST(Expressions, NamesAreGivenOrGenerated) {
    HEC ctx = makeContext();
    HEXP a = parse(ctx, "Amount * 2");
    HEXP b = parse(ctx, "Amount * 3", "Double");
    HEXP c = parse(ctx, "Amount * 4");
    EXPECT_TRUE(GEEIsExpNameGenerated(ctx, a));
    EXPECT_FALSE(GEEIsExpNameGenerated(ctx, b));
    EXPECT_EQ(name(ctx, b), "Double");
    // Two generated names in one context must differ, even though nobody chose either of them.
    EXPECT_NE(name(ctx, a), name(ctx, c));
    EXPECT_FALSE(GEEValidName(ctx, name(ctx, a).c_str(), 0));  // no user can give a generated name
    // Copies: 64 bytes hold at most 63 characters.
    const std::string longName(64, 'L');
    HEXP l = parse(ctx, "1", longName.c_str());
    char buf[64];
    // The result counts the copied characters without the closing zero: 64 bytes take 63
    // characters. The length function below still reports the full 64, so a caller can tell that
    // the name was cut.
    EXPECT_EQ(GEEGetExpressionName(ctx, l, sizeof buf, buf), 63);
    EXPECT_EQ(std::string(buf), longName.substr(0, 63));
    EXPECT_EQ(GEEGetExpressionNameLength(ctx, l), 64);
    // Five bytes hold "Amou" and the closing zero.
    EXPECT_EQ(GEEGetExpressionText(ctx, a, 5, buf), 4);
    EXPECT_STREQ(buf, "Amou");
    EXPECT_EQ(GEEGetExpressionTextLength(ctx, a), 10);
    // With no room even for the closing zero, nothing is copied and the answer is 0.
    EXPECT_EQ(GEEGetExpressionText(ctx, a, 0, buf), 0);
    GEEDestroyEC(ctx);
}

TEST(Expressions, OrdinalsCountFromZeroBothWays) {
    HEC ctx = makeContext();
    // Entries in braces are evaluated from left to right, so each array index is also the expected
    // ordinal.
    HEXP e[3] = {parse(ctx, "1"), parse(ctx, "#2000-01-01#"), parse(ctx, "'two'")};
    EXPECT_EQ(GEEGetExpressionCount(ctx), 3);
    for (LONG i = 0; i < 3; ++i) {
        EXPECT_EQ(GEEHEXPFromOrdinal(ctx, i), e[i]);
        EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[i]), i);
        EXPECT_EQ(GEEGetExpressionDataType(ctx, e[i]), i);  // number, date/time, string
    }
    // 3 is one past the last ordinal and -1 lies below the first; both give null.
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 3), nullptr);
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, -1), nullptr);
    ASSERT_TRUE(GEEDestroyEXP(ctx, e[0]));
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[0]), -1);
    // Removing ordinal 0 shifts this one from 2 to 1, while its handle stays valid.
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e[2]), 1);  // later ones move up
    EXPECT_EQ(GEEHEXPFromOrdinal(ctx, 0), e[1]);
    GEEDestroyEC(ctx);
}

TEST(Expressions, SimpleAndSimpleInputWithSubclass) {
    // A simple formula is a lone literal or a lone item. Input is true only for the item, and only
    // then is there a subclass; otherwise it is 0.
    struct Case {
        const char* text;
        BOOL simple, input;
        LONG subclass;
    };
    // Parentheses alone make a formula not simple, even around one literal or item. The sign of -5
    // belongs to the literal, so it stays simple, while -Amount is an operation on an item. A
    // function call without arguments does not count as an item either.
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
    // The code starts at -1 to show that success also writes the error, as GEE_ERR_NONE.
    GEEERROR e{-1, -1, -1};
    ASSERT_NE(GEEParseString(ctx, "OrderDate + 1", "", &e, &type), nullptr);
    // A date plus a number is a date again.
    EXPECT_EQ(type, GEE_TYPE_DATETIME);
    EXPECT_EQ(e.code, GEE_ERR_NONE);
    ASSERT_NE(GEEParseString(ctx, "Region", "", nullptr, nullptr), nullptr);  // out arguments are optional
    GEEDestroyEC(ctx);
}

TEST(Expressions, ClonesAreIndependentCopies) {
    HEC ctx = makeContext();
    HEXP total = parse(ctx, "Amount * Quantity", "Total");
    GEEERROR e;
    // An empty name asks for a generated one, since the copy cannot share the name Total.
    HEXP copy = GEECloneExpression(ctx, total, "", &e);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, total);
    EXPECT_EQ(text(ctx, copy), "Amount * Quantity");
    EXPECT_TRUE(GEEIsExpNameGenerated(ctx, copy));
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, copy), 1);
    // The name is taken by the very formula being copied, which is no exception to the rule.
    EXPECT_EQ(GEECloneExpression(ctx, total, "Total", &e), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_NAME_IN_USE);
    EXPECT_EQ(GEECloneExpression(ctx, reinterpret_cast<HEXP>(7), "", &e), nullptr);
    EXPECT_EQ(e.code, GEE_ERR_BAD_HANDLE);
    ASSERT_TRUE(GEEDestroyEXP(ctx, copy));
    std::string v;
    EXPECT_TRUE(evalText(ctx, total, v));
    // 1250.75 * 4 is 5003. The original still evaluates after its copy is destroyed, so the two do
    // not share a tree that goes away with either.
    EXPECT_EQ(v, "5003");
    GEEDestroyEC(ctx);
}

// The one expression keepOne refuses to give up; every other handle is released.
HEXP g_kept = nullptr;
// Counts the questions, to show that a refused destroy did ask.
int g_asked = 0;
// Answering FALSE forbids the destroy. The comparison is by handle, so g_kept has to be set before
// anything is destroyed.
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
    // Reset here because the globals outlive a test that is run repeatedly.
    g_asked = 0;
    EXPECT_FALSE(GEEDestroyEXP(ctx, used));  // a model object still uses it
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, used), 0);
    EXPECT_TRUE(GEEDestroyEXP(ctx, free));
    // keepOne would allow this one; it is the call in the formula Total() + 1 that holds it. Once
    // that caller is destroyed, the same request succeeds.
    EXPECT_FALSE(GEEDestroyEXP(ctx, total));  // another formula calls it
    EXPECT_TRUE(GEEDestroyEXP(ctx, caller));
    EXPECT_TRUE(GEEDestroyEXP(ctx, total));
    EXPECT_FALSE(GEEDestroyEXP(ctx, total));  // already gone
    // Only the expression that the callback protects is left.
    EXPECT_EQ(GEEGetExpressionCount(ctx), 1);
    GEEDestroyEC(ctx);
}

// A context as a report changes it at random: formulas made with and without names,
// copied, destroyed anywhere, the whole stored and restored. After every step each
// expression's ordinal is its place, a named formula is called by its name in any case,
// a name that a destroy freed can be given again, and a name in use in another case is
// refused. (VELMORA_FUZZ_COUNT sets the cases; 30 in a run of the test program.)
TEST(Expressions, OrdinalsAndNamesFollowEveryChange) {
    FuzzRun fuzz("exvoral ordinals and names", FuzzCount(30), 20261214);
    for (int c = fuzz.first; c <= fuzz.last; ++c) {
        SCOPED_TRACE(fuzz.repeat(c));
        std::mt19937 g = fuzz.generator(c);
        HEC ctx = makeContext();
        struct Kept {
            HEXP e;
            std::string name;  // given, else empty
        };
        // Mirrors the context: the index in this vector is the ordinal the library has to report,
        // so every step changes both in the same way.
        std::vector<Kept> kept;
        // Numbers both the unnamed texts and the given names, so no name is handed out twice, and
        // some numbers never become a name.
        int made = 0;
        // Needs at least one entry. The first branch below sees to that by adding a formula
        // whenever the vector is empty.
        const auto pick = [&] { return kept[g() % kept.size()]; };
        for (int step = 0; step < 150 && !HasFailure(); ++step) {
            // Of the eight values, 0 to 2 add an unnamed formula, 3 a named one, 4 a copy, 5 and 6
            // destroy one, and 7 stores and restores the context.
            const unsigned what = g() % 8;
            GEEERROR error{};
            if (what < 3 || kept.empty()) {
                const std::string text = "Amount + " + std::to_string(++made);
                kept.push_back({parse(ctx, text.c_str()), ""});
            } else if (what == 3) {
                const std::string given = "Formula" + std::to_string(++made);
                kept.push_back({parse(ctx, "Quantity * 2", given.c_str()), given});
                // The same name in capitals, for example FORMULA12 for Formula12, has to be
                // refused.
                std::string other = given;
                for (char& ch : other) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                EXPECT_EQ(GEEParseString(ctx, "1", other.c_str(), &error, nullptr), nullptr) << other;
                EXPECT_EQ(error.code, GEE_ERR_NAME_IN_USE);
            } else if (what == 4) {
                HEXP copy = GEECloneExpression(ctx, pick().e, "", &error);
                ASSERT_NE(copy, nullptr);
                kept.push_back({copy, ""});
            } else if (what < 7) {
                const size_t at = g() % kept.size();
                // None of the kept formulas calls another, so nothing may hold back a destroy.
                ASSERT_TRUE(GEEDestroyEXP(ctx, kept[at].e));
                kept.erase(kept.begin() + static_cast<long>(at));
            } else {
                const LONG size = GEEGetECBlockSize(ctx, 1);
                std::vector<uint8_t> block(static_cast<size_t>(size));
                ASSERT_EQ(GEEGetECBlock(ctx, size, block.data()), size);
                // Loads the block back into the context it came from. It has to replace the
                // contents, because adding to them would double the count checked below.
                ASSERT_TRUE(GEESetECContents(ctx, size, block.data(), 1, nullptr));
                // Restoring makes the expressions anew, so the handles are fetched again by
                // ordinal; the old ones must not be used after this.
                for (size_t i = 0; i < kept.size(); ++i) kept[i].e = GEEHEXPFromOrdinal(ctx, static_cast<LONG>(i));
            }
            ASSERT_EQ(GEEGetExpressionCount(ctx), static_cast<LONG>(kept.size()));
            for (size_t i = 0; i < kept.size(); ++i) {
                ASSERT_EQ(GEEHEXPFromOrdinal(ctx, static_cast<LONG>(i)), kept[i].e) << "ordinal " << i;
                ASSERT_EQ(GEEGetExpressionOrdinal(ctx, kept[i].e), static_cast<LONG>(i)) << "ordinal " << i;
                if (kept[i].name.empty()) continue;
                EXPECT_EQ(name(ctx, kept[i].e), kept[i].name);
                // Called in lower case, then the call let go again.
                std::string call = kept[i].name + "() + 1";
                for (char& ch : call) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                HEXP caller = GEEParseString(ctx, call.c_str(), "", &error, nullptr);
                ASSERT_NE(caller, nullptr) << call;
                // Without this the caller would disturb the count and the ordinals of the next
                // step, and would hold the named formula against a later destroy.
                ASSERT_TRUE(GEEDestroyEXP(ctx, caller));
            }
        }
        // Every name given and gone is free again; every one kept is not.
        for (int k = 1; k <= made; ++k) {
            const std::string given = "formula" + std::to_string(k);
            const bool inUse = std::any_of(kept.begin(), kept.end(), [&](const Kept& x) {
                return !x.name.empty() && _stricmp(x.name.c_str(), given.c_str()) == 0;
            });
            // A formula made here stays in the context, but each number is tried once, so it
            // cannot get in the way of a later one.
            HEXP again = GEEParseString(ctx, "2", given.c_str(), nullptr, nullptr);
            EXPECT_EQ(again != nullptr, !inUse) << given;
        }
        GEEDestroyEC(ctx);
    }
}

TEST(Expressions, ValidNamesAndKeywords) {
    HEC ctx = makeContext();
    // Letters outside ASCII, a leading underscore and a single letter are all allowed.
    for (const char* good : {"Amount2", "_x", "NewInput", "a", "Ümsatz"}) EXPECT_TRUE(GEEValidName(ctx, good, 0)) << good;
    const std::string tooLong(65, 'a');
    // Besides malformed names, the list holds keywords and function names in differing case, which
    // would be ambiguous inside a formula. The last entry is one character over the limit of 64.
    for (const char* bad : {"", "2a", "a b", "Or", "null", "Sum", "left", "a.b", tooLong.c_str()})
        EXPECT_FALSE(GEEValidName(ctx, bad, 0)) << bad;
    EXPECT_TRUE(GEEValidName(ctx, std::string(64, 'a').c_str(), 0));
    EXPECT_FALSE(GEEValidName(nullptr, "a", 0));
    EXPECT_TRUE(GEEInputNameIsKeyword("AND", "AND"));
    // One keyword among the two arguments is enough, in any case.
    EXPECT_TRUE(GEEInputNameIsKeyword("Amount", "not"));
    EXPECT_FALSE(GEEInputNameIsKeyword("Amount", "Amount"));
    EXPECT_FALSE(GEEInputNameIsKeyword(nullptr, nullptr));
    GEEDestroyEC(ctx);
}

TEST(Expressions, ContextSettings) {
    HEC ctx = GEECreateEC(0x400000, link, 0, 0);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(GEEGetUserLong(ctx), 0);
    // On 64 bits the value needs more than 32 bits, so storing it in a LONG on the way would lose
    // its upper part.
    const LONG_PTR engine = sizeof(LONG_PTR) == 8 ? static_cast<LONG_PTR>(0x123456789abLL) : 0x1234567;  // a pointer
    // Setting answers the previous value, which is 0 in a new context.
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
