// The stored contents of a context: round trips and damaged blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "testhost.h"

using namespace testhost;

namespace {

// Collects the errors of a restore as code and text, in the order reported. Nothing empties it
// between tests, so a test that counts entries must clear it just before GEESetECContents.
std::vector<std::pair<long, std::string>> g_errors;
BOOL WINAPI noteError(const GEEERROR* e, LPCSTR text) {
    g_errors.emplace_back(e->code, text ? text : "");
    return TRUE;
}

// Asks for the size first and then for exactly that many bytes, so the vector holds the block and
// nothing else. The call with size - 1 comes after the good one and must leave b alone, since b is
// what gets returned.
std::vector<uint8_t> blockOf(HEC ctx) {
    const LONG size = GEEGetECBlockSize(ctx, 1);
    std::vector<uint8_t> b(static_cast<size_t>(size));
    EXPECT_GT(size, 0);
    EXPECT_EQ(GEEGetECBlock(ctx, size, b.data()), size);
    EXPECT_EQ(GEEGetECBlock(ctx, size - 1, b.data()), 0);  // a buffer too small is not written
    return b;
}

// A context as the engine makes one before it loads stored contents: functions only.
HEC freshContext(GEELINKPROC linkProc = link) {
    // makeContext is called for its side effect: it refills the Run that the callbacks answer
    // from. That Run does not belong to the context, so its values outlive GEEDestroyEC. It also
    // means that anything a test changed in run() earlier is lost here.
    HEC fresh = makeContext();  // the test values, for the callbacks
    GEEDestroyEC(fresh);
    // No addValue follows, so a named value such as Amount can only reach this context through the
    // restored block.
    HEC ctx = GEECreateEC(0, linkProc, 0, 0);
    FUNDefineFunctions(ctx);
    addBuiltins(ctx);
    return ctx;
}

struct Snapshot {
    std::string name, text, value;
    bool generated;
    SHORT type;
    bool evaluates;
};

// Walks the ordinals from 0 up, so the index in the vector is the ordinal. Comparing two snapshots
// therefore checks the order of the formulas as well as their contents.
std::vector<Snapshot> snapshot(HEC ctx) {
    std::vector<Snapshot> s;
    for (LONG i = 0; i < GEEGetExpressionCount(ctx); ++i) {
        HEXP e = GEEHEXPFromOrdinal(ctx, i);
        Snapshot x{name(ctx, e), text(ctx, e), "", GEEIsExpNameGenerated(ctx, e) != FALSE,
                   GEEGetExpressionDataType(ctx, e), false};
        // The outcome is kept instead of asserted, because a formula whose item is gone must fail
        // in the same way before and after a restore.
        x.evaluates = evalText(ctx, e, x.value);
        s.push_back(x);
    }
    return s;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.name == b.name && a.text == b.text && a.value == b.value && a.generated == b.generated &&
           a.type == b.type && a.evaluates == b.evaluates;
}

// A context with named values of each kind, named and generated formulas, a call of a
// named formula, and one formula whose item is gone.
HEC richContext() {
    // Formulas are parsed in a fixed order that the tests rely on: "Total" gets ordinal 0, and
    // "Total() + 1", the first without a given name, gets ordinal 1.
    HEC ctx = makeContext();
    addValue(ctx, "Price", GEE_TYPE_NUMBER, GEE_CAT_INPUT);
    parse(ctx, "Amount * Quantity", "Total");
    parse(ctx, "Total() + 1");
    parse(ctx, "'It''s ' & Region");
    parse(ctx, "OrderDate + 1");
    parse(ctx, "Sales");
    parse(ctx, "Sum(Amount) / Counter");
    parse(ctx, "Price * 2");
    parse(ctx, "Text(GrandTotal)", "Shown");
    // The item may go only after "Price * 2" was parsed, since parse expects each name to resolve.
    // The formula stays behind and refers to a name that no longer exists.
    EXPECT_TRUE(GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, "Price", nullptr));
    return ctx;
}

TEST(Storage, RestoresTheSameExpressionsNamesAndOrdinals) {
    HEC a = richContext();
    const std::vector<Snapshot> before = snapshot(a);
    const std::vector<uint8_t> block = blockOf(a);

    HEC b = freshContext();
    g_errors.clear();
    ASSERT_TRUE(GEESetECContents(b, static_cast<LONG>(block.size()), block.data(), 1, noteError));
    EXPECT_EQ(snapshot(b), before);
    // The formula whose item is gone is kept in its place and reported once.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].first, GEE_ERR_UNKNOWN_NAME);
    EXPECT_EQ(g_errors[0].second, "Price * 2");
    EXPECT_EQ(blockOf(b), block);  // stored again, byte for byte
    // Named values came back with their callbacks; new generated names do not collide.
    HEXP n = parse(b, "Amount + 1");
    // Ordinal 1 is "Total() + 1", whose name was generated in the first context. A generator that
    // started afresh after the restore could hand out that name again.
    EXPECT_NE(name(b, n), name(b, GEEHEXPFromOrdinal(b, 1)));
    GEEDestroyEC(a);
    GEEDestroyEC(b);
}

TEST(Storage, DamagedBlocksAreRefusedAndChangeNothing) {
    HEC a = richContext();
    const std::vector<uint8_t> block = blockOf(a);
    GEEDestroyEC(a);
    HEC b = freshContext();
    HEXP mine = parse(b, "1 + 1");
    // True only if the call failed, reported exactly one GEE_ERR_BAD_BLOCK, and left the context
    // with its single formula under the same handle. As b serves all the cases, one that damaged
    // it would make the later ones fail too.
    auto refused = [&](const std::vector<uint8_t>& bytes, LONG size) {
        g_errors.clear();
        // An empty vector is passed as a null pointer, so refused({}, n) tries a missing block
        // together with a plausible size.
        const BOOL ok = GEESetECContents(b, size, bytes.empty() ? nullptr : bytes.data(), 1, noteError);
        return !ok && g_errors.size() == 1 && g_errors[0].first == GEE_ERR_BAD_BLOCK &&
               GEEGetExpressionCount(b) == 1 && GEEHEXPFromOrdinal(b, 0) == mine;
    };
    const LONG n = static_cast<LONG>(block.size());
    EXPECT_TRUE(refused(block, n - 1)) << "truncated";
    EXPECT_TRUE(refused(block, 16)) << "header only";
    EXPECT_TRUE(refused(block, 0));
    EXPECT_TRUE(refused({}, n));
    std::vector<uint8_t> longer = block;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer, n + 1)) << "longer";
    for (size_t i = 0; i < block.size(); ++i) {
        std::vector<uint8_t> altered = block;
        // Flips a single bit, the one that changes the case of an ASCII letter: 'A' (0x41) becomes
        // 'a' (0x61). A name or text altered this way is still readable, and the block must be
        // refused all the same.
        altered[i] ^= 0x20;
        EXPECT_TRUE(refused(altered, n)) << "byte " << i;
    }
    EXPECT_FALSE(GEESetECContents(b, n - 1, block.data(), 1, nullptr));  // no error procedure needed
    GEEDestroyEC(b);
}

TEST(Storage, RestoringReplacesTheContextsExpressions) {
    HEC a = richContext();
    const std::vector<uint8_t> block = blockOf(a);
    HEC b = freshContext();
    HEXP old = parse(b, "'old'");
    ASSERT_TRUE(GEESetECContents(b, static_cast<LONG>(block.size()), block.data(), 1, nullptr));
    // The handle from before the restore no longer belongs to the context, which shows as ordinal
    // -1. Callers have to fetch handles again by ordinal after a restore.
    EXPECT_EQ(GEEGetExpressionOrdinal(b, old), -1);
    EXPECT_EQ(GEEGetExpressionCount(b), GEEGetExpressionCount(a));
    GEEDestroyEC(a);
    GEEDestroyEC(b);
}

// Withholds exactly one name. GreGeeEvalVariable and GreGeeEvalTotal lead to the same function but
// still resolve, so Counter and GrandTotal are not reported, and neither is Sales.
FARPROC WINAPI linkWithoutValues(LPCSTR name) {
    return std::strcmp(name, "GreGeeEvalVar") == 0 ? nullptr : link(name);
}

TEST(Storage, ValuesWhoseCallbacksCannotBeFoundAreReported) {
    HEC a = makeContext();
    HEXP e = parse(a, "Amount + Sum(Amount)");
    (void)e;
    const std::vector<uint8_t> block = blockOf(a);
    GEEDestroyEC(a);
    HEC b = freshContext(linkWithoutValues);
    g_errors.clear();
    ASSERT_TRUE(GEESetECContents(b, static_cast<LONG>(block.size()), block.data(), 1, noteError));
    int missing = 0;
    // Counts by code, so other reports would not disturb the number. It is a count of values, not
    // of formulas: Quantity, Region and OrderDate are included although no formula uses them.
    for (const auto& [code, text] : g_errors) missing += code == GEE_ERR_NO_CALLBACK;
    EXPECT_EQ(missing, 4);  // Amount, Quantity, Region, OrderDate
    uint8_t cell[13];
    // The restore itself succeeded; the missing callback stops the formula only when it is
    // evaluated, and the reason is then left in the last error.
    EXPECT_FALSE(GEEEvaluateExpression(b, GEEHEXPFromOrdinal(b, 0), 13, cell));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(GEE_ERR_NO_CALLBACK));
    GEEDestroyEC(b);
}

// Formulas next to date literals and quoted texts, typed with and without blanks (and a
// tab) around their operators: each has its type and value when parsed, and the same
// after its context is stored and restored.
TEST(Storage, FormulasByDatesAndTextsEvaluateTheSameParsedAndRestored) {
    constexpr int N = GEE_TYPE_NUMBER, D = GEE_TYPE_DATETIME, S = GEE_TYPE_STRING;
    // Values can be checked by hand: 'Region: ' has 8 characters, so 14 November plus 8 days is 22
    // November, and 31 January minus 1.5 days is noon on 29 January.
    const struct {
        const char* pattern;  // each "_" is a place for blanks
        int type;
        const char* value;
    } patterns[] = {
        {"#2096-11-14#_+_Len('Region: '_)", D, "2096-11-22"},
        {"#2096-11-14#_-_#2096-11-01#", N, "13"},
        {"Len('ab')_+_#2096-11-14#", D, "2096-11-16"},
        {"#2000-01-31#_-_1.5", D, "2000-01-29 12:00:00"},
        {"#2000-01-01 12:30#_+_1", D, "2000-01-02 12:30:00"},
        {"'a'_&_#2000-01-02#", S, "a2000-01-02"},
        {"#2000-01-02#_&_'It''s'", S, "2000-01-02It's"},
        {"'x'_+_'y'", S, "xy"},
        {"#2000-01-02#_>=_#1999-12-31#", N, "1"},
        {"'b'_<>_'a'", N, "1"},
        {"#2000-01-02#_<_NULL", N, "0"},
        {"Text(#2000-01-02#)_=_'2000-01-02'", N, "1"},
    };
    struct Typed {
        std::string text;
        int type;
        std::string value;
    };
    std::vector<Typed> typed;
    for (const auto& p : patterns) {
        // Expands a pattern into each combination of nothing, a blank and a tab at its "_" places.
        // Two places give 9 texts and three give 27, so the 12 patterns make 126 formulas. A null
        // entry stands for copying the pattern's own character.
        std::vector<std::string> texts = {""};
        for (const char* c = p.pattern; *c; ++c) {
            std::vector<std::string> next;
            for (const std::string& t : texts)
                for (const char* blank : *c == '_' ? std::vector<const char*>{"", " ", "\t"} : std::vector<const char*>{nullptr})
                    next.push_back(blank ? t + blank : t + *c);
            texts = next;
        }
        for (const std::string& t : texts) typed.push_back({t, p.type, p.value});
    }
    HEC a = makeContext();
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        HEXP e = parse(a, t.text.c_str());
        // parse has already recorded the failure. The context then holds fewer formulas than typed
        // has entries, which makes first negative below and ends the test before ordinals and
        // texts are paired wrongly.
        if (!e) continue;
        EXPECT_EQ(GEEGetExpressionDataType(a, e), t.type);
        std::string value;
        EXPECT_TRUE(evalText(a, e, value));
        EXPECT_EQ(value, t.value);
    }
    const std::vector<uint8_t> block = blockOf(a);
    HEC b = freshContext();
    ASSERT_TRUE(GEESetECContents(b, static_cast<LONG>(block.size()), block.data(), 1, noteError));
    // Ordinal of the first typed formula, counted back from the end so that formulas already in
    // the context would not shift the pairing.
    const LONG first = GEEGetExpressionCount(b) - static_cast<LONG>(typed.size());
    ASSERT_GE(first, 0);
    for (size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(typed[i].text);
        HEXP e = GEEHEXPFromOrdinal(b, first + static_cast<LONG>(i));
        EXPECT_EQ(text(b, e), typed[i].text);
        EXPECT_EQ(GEEGetExpressionDataType(b, e), typed[i].type);
        std::string value;
        EXPECT_TRUE(evalText(b, e, value));
        EXPECT_EQ(value, typed[i].value);
    }
    GEEDestroyEC(a);
    GEEDestroyEC(b);
}

}  // namespace
