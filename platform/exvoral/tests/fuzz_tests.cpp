// Random and damaged input given to the expression library under the program's code
// page and, through the run below, under code page 932: formula texts to parse and
// evaluate, names to check, add and rename, and stored blocks cut and altered. Every
// text ends right before a page that cannot be read, so that reading past its
// terminator faults. No case may fault; a formula that parses evaluates or fails
// cleanly, and reads back as the text it was given; a damaged block is refused whole
// or gives a context whose block reads back the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "faultguard.h"
#include "fuzzcase.h"
#include "testhost.h"
#include "unixshell.h"
#include "wendrix.h"

using namespace testhost;

namespace {

using Rng = std::mt19937;

int below(Rng& g, int n) { return static_cast<int>(g() % static_cast<uint32_t>(n)); }

char anyByte(Rng& g) {
    static const unsigned char leads[] = {0x81, 0x83, 0x8C, 0x94, 0x95, 0x9F, 0xE0, 0xE2, 0xEF, 0xFC};
    if (below(g, 3) == 0) return static_cast<char>(leads[below(g, sizeof leads)]);
    return static_cast<char>(1 + below(g, 255));
}

const std::vector<const char*> kFormulaPieces = {
    "Amount", "Quantity", "Region", "OrderDate", "Sales", "Counter", "GrandTotal", "PageNumber()", "Len(",
    "Left(", "Mid(", "Upper(", "Find(", "Replace(", "Round(", "Mod(", "Year(", "AddMonths(", "Text(", "Number(",
    "DateValue(", "If(", "IsNull(", "IfNull(", "Sum(", "(", ")", ",", "+", "-", "*", "/", "&", "=", "<>", "<",
    ">=", " AND ", " OR ", "NOT ", "NULL", "0", "1", "12.5", "1E99", "99999999999999999999999", "'x'", "'It''s'",
    "''", "'", "#1996-05-09#", "#2000-02-30#", "#", " ", "\x94\x4E", "\x95\x5C", "ab\x81", "\x81", "_a", "Formula#1"};

const std::vector<const char*> kNamePieces = {"a", "Z", "_", "9", "ab", "\x94\x4E", "\x95\x5C", "\x81", "\xE2",
                                              "\xEF" "d", " ", "+", "AND", "NULL", "'"};

std::string compose(Rng& g, const std::vector<const char*>& pieces, int most) {
    std::string s;
    const int n = below(g, most + 1);
    for (int i = 0; i < n; ++i) {
        if (below(g, 6) == 0) s += anyByte(g);
        else s += pieces[below(g, static_cast<int>(pieces.size()))];
    }
    if (below(g, 3) == 0) s += static_cast<char>(below(g, 2) ? 0x81 : 0xE2);
    return s;
}

std::string quoted(const char* s) {
    std::string q = "\"";
    for (; s && *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            q += static_cast<char>(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\x%02X\"\"", c);
            q += hex;
        }
    }
    return q + "\"";
}

std::vector<uint8_t> blockOf(HEC ctx) {
    std::vector<uint8_t> b(static_cast<size_t>(GEEGetECBlockSize(ctx, 1)));
    b.resize(static_cast<size_t>(GEEGetECBlock(ctx, static_cast<LONG>(b.size()), b.data())));
    return b;
}

BOOL WINAPI quietErrors(const GEEERROR*, LPCSTR) { return TRUE; }

// A named number value, as the engine adds its inputs.
GEEITEM inputItem(const char* name) {
    GEEITEM item{};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = GEE_TYPE_NUMBER;
    item.category = GEE_CAT_INPUT;
    item.callbackName = "GreGeeEvalVar";
    item.callback = link(item.callbackName);
    lstrcpynA(item.name, name, sizeof item.name);
    return item;
}

struct Case {
    Rng g;
    HEC ctx;
    EdgeText* edges;
    const std::vector<uint8_t>* sample;  // a block of a context with formulas
    std::string problem, step;

    void fail(const std::string& what) {
        if (problem.empty()) problem = what;
    }

    void formulas() {
        const char* text = edges[0].place(compose(g, kFormulaPieces, 8));
        step = "GEEParseString " + quoted(text);
        GEEERROR error{};
        LONG info = 0;
        HEXP e = GEEParseString(ctx, text, "", &error, &info);
        if (!e) return;
        std::string back(static_cast<size_t>(GEEGetExpressionTextLength(ctx, e)) + 1, '\0');
        back.resize(static_cast<size_t>(GEEGetExpressionText(ctx, e, static_cast<LONG>(back.size()), back.data())));
        if (back != text) fail("the formula " + quoted(text) + " reads back as " + quoted(back.c_str()));
        step = "GEEEvaluateExpression " + quoted(text);
        unsigned char cell[13] = {};
        GEEEvaluateExpression(ctx, e, 13, cell);
        LONG size = 0;
        void* buffer = nullptr;
        if (GEEEvaluateExpressionExt(ctx, e, &size, &buffer) && (!buffer || std::strlen(static_cast<char*>(buffer)) + 1 != static_cast<size_t>(size)))
            fail("the text of " + quoted(text) + " does not match its size");
        ToolsMemFree(buffer);
        GEEDestroyEXP(ctx, e);
    }

    void names() {
        const char* name = edges[1].place(compose(g, kNamePieces, 4));
        step = "names " + quoted(name);
        const BOOL valid = GEEValidName(ctx, name, 0);
        const GEEITEM item = inputItem(name);
        const BOOL added = std::strlen(name) < sizeof item.name && GEEAddExpressionItem(ctx, &item);
        if (added && !valid) fail("the name " + quoted(name) + " was added but is not valid");
        if (added) {
            // A formula naming it parses, and still parses after a rename.
            const std::string formula = std::string(name) + " + 1";
            GEEERROR error{};
            HEXP e = GEEParseString(ctx, edges[2].place(formula), "", &error, nullptr);
            if (!e) fail("a formula naming the valid name " + quoted(name) + " does not parse");
            const std::string renamed = compose(g, kNamePieces, 3);
            step = "GEERenameExpressionItem " + quoted(name) + " " + quoted(renamed.c_str());
            const char* to = edges[3].place(renamed);
            if (GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, name, to)) {
                if (e) {
                    std::string now(static_cast<size_t>(GEEGetExpressionTextLength(ctx, e)) + 1, '\0');
                    now.resize(static_cast<size_t>(GEEGetExpressionText(ctx, e, static_cast<LONG>(now.size()), now.data())));
                    HEXP again = GEEParseString(ctx, now.c_str(), "", &error, nullptr);
                    if (!again)
                        fail("a formula no longer parses after renaming " + quoted(name) + " to " + quoted(to));
                    else
                        GEEDestroyEXP(ctx, again);
                }
                GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, to, nullptr);
            } else {
                GEEDeleteExpItem(ctx, GEE_ITEM_VALUE, name, nullptr);
            }
            if (e) GEEDestroyEXP(ctx, e);
        }
    }

    void blocks() {
        std::vector<uint8_t> b = *sample;
        switch (below(g, 4)) {
        case 0: b.resize(static_cast<size_t>(below(g, static_cast<int>(b.size()) + 1))); break;
        case 1:
            for (int k = 1 + below(g, 4); k > 0 && !b.empty(); --k) b[static_cast<size_t>(below(g, static_cast<int>(b.size())))] = static_cast<uint8_t>(g());
            break;
        case 2:
            // Lengths and counts past the header set to edge values.
            for (int k = 1 + below(g, 3); k > 0 && b.size() > 24; --k) {
                const size_t at = 16 + static_cast<size_t>(below(g, static_cast<int>(b.size()) - 20));
                const uint32_t v = below(g, 2) ? 0xFFFFFFFFu : static_cast<uint32_t>(below(g, 300));
                std::memcpy(&b[at], &v, 4);
            }
            break;
        default: b.insert(b.begin() + below(g, static_cast<int>(b.size()) + 1), static_cast<uint8_t>(anyByte(g))); break;
        }
        step = "GEESetECContents of a damaged block";
        HEC fresh = GEECreateEC(0, link, 0, 0);
        FUNDefineFunctions(fresh);
        if (GEESetECContents(fresh, static_cast<LONG>(b.size()), b.data(), 1, quietErrors)) {
            step = "a damaged block accepted, stored again";
            const std::vector<uint8_t> once = blockOf(fresh);
            HEC again = GEECreateEC(0, link, 0, 0);
            FUNDefineFunctions(again);
            if (!GEESetECContents(again, static_cast<LONG>(once.size()), once.data(), 1, quietErrors))
                fail("a block that was accepted, stored again, is refused");
            else if (blockOf(again) != once)
                fail("a block that was accepted reads back differently");
            GEEDestroyEC(again);
        }
        GEEDestroyEC(fresh);
    }

    void operator()() {
        formulas();
        names();
        if (below(g, 4) == 0) blocks();
    }
};

TEST(Fuzz, FormulasNamesAndStoredBlocks) {
    FuzzRun fuzz("exvoral formulas, names and blocks", 3000, 20261212);
    HEC ctx = makeContext();
    GEEERROR error{};
    for (const char* f : {"Amount * 2", "Left(Region, 2) & 'x'", "AddMonths(OrderDate, 1)"})
        GEEParseString(ctx, f, "", &error, nullptr);
    GEEParseString(ctx, "Quantity + 1", "Extra", &error, nullptr);
    const std::vector<uint8_t> sample = blockOf(ctx);
    ASSERT_FALSE(sample.empty());
    EdgeText edges[4];
    FaultGuard guard;
    int failures = 0;
    for (int i = fuzz.first; i <= fuzz.last && failures < 10; ++i) {
        Case c{fuzz.generator(i), ctx, edges, &sample, {}, {}};
        const DWORD fault = GuardedCall(c);
        if (fault) {
            ADD_FAILURE() << "fault 0x" << std::hex << fault << std::dec << " (" << FaultPlace() << ") in " << c.step
                          << " at " << fuzz.repeat(i);
            break;  // the library's state is not to be trusted after a fault
        }
        if (!c.problem.empty()) {
            ADD_FAILURE() << c.problem << " at " << fuzz.repeat(i);
            ++failures;
        }
    }
    GEEDestroyEC(ctx);
}

// Names that end in a byte leading a double-byte character with nothing after it are
// refused: in a formula that byte would take the next character as its own.
TEST(DoubleByteNames, ALoneLeadByteEndsNoName) {
    if (!IsJapaneseCodePageRun()) GTEST_SKIP() << "runs inside DoubleByte";
    ASSERT_EQ(GetACP(), 932u);
    HEC ctx = makeContext();
    EXPECT_FALSE(GEEValidName(ctx, "ab\x81", 0));
    EXPECT_TRUE(GEEValidName(ctx, "ab\x81\x40", 0));
    EXPECT_TRUE(GEEValidName(ctx, "\x94\x4E", 0));
    const GEEITEM item = inputItem("ab\x81");
    EXPECT_FALSE(GEEAddExpressionItem(ctx, &item));
    HEXP e = parse(ctx, "Amount + 1");
    EXPECT_FALSE(GEERenameExpressionItem(ctx, GEE_ITEM_VALUE, "Amount", "ab\x81"));
    EXPECT_EQ(text(ctx, e), "Amount + 1");
    // The lexer: such a name at the end of a formula is no name.
    GEEERROR error{};
    EXPECT_EQ(GEEParseString(ctx, "1 + ab\x81", "", &error, nullptr), nullptr);
    EXPECT_EQ(error.code, GEE_ERR_SYNTAX);
    EXPECT_EQ(GEEParseString(ctx, "Amount", "Named\x81", &error, nullptr), nullptr);
    EXPECT_EQ(error.code, GEE_ERR_BAD_NAME);
    GEEDestroyEC(ctx);
}

// The double-byte paths need a double-byte code page: this program runs once more under
// Japanese (code page 932), for the test above and the randomised one.
TEST(DoubleByte, UnderAJapaneseCodePage) {
    ToolsLoadIntlSettings();  // this program's settings are read before the other run
    const std::string out = RunUnderJapaneseCodePage("DoubleByteNames.*:Fuzz.*");
    EXPECT_NE(out.find("[  PASSED  ] 2 tests."), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

}  // namespace
