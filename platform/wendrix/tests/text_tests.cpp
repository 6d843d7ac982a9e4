/*
 * Calls the exported text routines on short literals and compares the results with values that can
 * be counted by hand. The inputs lean on the edges: null and empty text, a full buffer, runs of
 * delimiters and text of blanks alone. The tests share no state, and the routines that write get a
 * local buffer to change. The expectations on lead bytes hold for code page 1252, so the one test
 * that needs it asserts it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wendrix.h"

namespace {

TEST(Text, LengthsAndCopies) {
    EXPECT_EQ(ToolsStrLen("abc"), 3);
    EXPECT_EQ(ToolsStrLen(nullptr), 0);
    char buf[4];
    // The size counts the terminator, so 4 bytes hold three characters and the zero.
    EXPECT_EQ(ToolsStrCopyN(buf, "abcdef", sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(ToolsStrCopyN(buf, nullptr, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // With size 0 not even a terminator is written.
    EXPECT_EQ(ToolsStrCopyN(buf, "ab", 0), 0);
}

TEST(Text, ComparisonsAndSearches) {
    EXPECT_LT(ToolsStrCompare("abc", "abd"), 0);
    EXPECT_EQ(ToolsStrCompare("abc", "abc"), 0);
    EXPECT_GT(ToolsStrCompare("b", "a"), 0);
    EXPECT_LT(ToolsStrCompare(nullptr, "a"), 0);
    EXPECT_TRUE(ToolsStrEqual("Total", "TOTAL"));
    EXPECT_FALSE(ToolsStrEqual("Total", "Totals"));
    EXPECT_TRUE(ToolsStrEqualN("Totals", "TOTAL", 5));
    // At 6 the final "s" is compared with the end of "TOTAL", so the texts differ.
    EXPECT_FALSE(ToolsStrEqualN("Totals", "TOTAL", 6));

    const char* text = "a,b;c";
    EXPECT_EQ(ToolsStrChr(text, ';'), text + 3);
    EXPECT_EQ(ToolsStrChr(text, 'x'), nullptr);
    // The search the engine makes for "AMPM" in a picture: its offset, or below 0.
    EXPECT_EQ(ToolsStrFindAny("HH:MI:SS AMPM", "AMPM"), 9);
    EXPECT_LT(ToolsStrFindAny("HH:MI:SS", "AMPM"), 0);
    // The sought text must match as a whole: sharing the letter M is not enough.
    EXPECT_LT(ToolsStrFindAny("MMM", "AMPM"), 0);
    EXPECT_EQ(ToolsStrFindAny("x", ""), 0);
}

TEST(Text, TokensLeaveTheDelimitersBeforeEachToken) {
    // The engine's nine delimiters of date pictures.
    const char* delims = "' \t-/\\,:.";
    const char* picture = "DD-MON-'YY HH:MI";
    std::vector<std::string> tokens, gaps;
    for (const char* p = picture;;) {
        int32_t start = -1;
        const int32_t len = ToolsStrToken(p, delims, &start);
        // The gap is kept before the length is tested, so the empty one after the last token
        // counts too: six gaps for five tokens.
        gaps.emplace_back(p, start);
        if (len == 0) break;
        tokens.emplace_back(p + start, len);
        p += start + len;
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"DD", "MON", "YY", "HH", "MI"}));
    EXPECT_EQ(gaps, (std::vector<std::string>{"", "-", "-'", " ", ":", ""}));
    int32_t start = 7;
    EXPECT_EQ(ToolsStrToken(nullptr, delims, &start), 0);
    // The 7 is overwritten even when the text is null.
    EXPECT_EQ(start, 0);
}

TEST(Text, TrimmingAndSkipping) {
    char s[] = " \t name with  blanks \r\n";
    // 4 + 1 + 4 + 2 + 6: the two blanks inside stay.
    EXPECT_EQ(ToolsStrTrim(s), 17);
    EXPECT_STREQ(s, "name with  blanks");
    char blank[] = "   ";
    EXPECT_EQ(ToolsStrTrim(blank), 0);
    EXPECT_STREQ(blank, "");
    const char* t = " \t\r\nx";
    EXPECT_STREQ(ToolsStrSkipSpace(t), "x");
    EXPECT_STREQ(ToolsSkipBlanks(t), "\r\nx");
    EXPECT_EQ(ToolsSkipBlanks(nullptr), nullptr);
    EXPECT_TRUE(ToolsIsWordEnd(' '));
    EXPECT_TRUE(ToolsIsWordEnd('\t'));
    EXPECT_TRUE(ToolsIsWordEnd('\r'));
    EXPECT_FALSE(ToolsIsWordEnd('-'));
    EXPECT_FALSE(ToolsIsWordEnd('a'));
}

TEST(Text, SingleByteCodePage) {
    // The test prefix runs with code page 1252, which has no lead bytes.
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(ToolsIsDbcs());
    for (int c = 0; c < 256; ++c) EXPECT_FALSE(ToolsIsLeadByte(c)) << c;
    EXPECT_FALSE(ToolsIsLeadByte(-1));
    EXPECT_EQ(ToolsCharSize("\x82\x60"), 1);
    EXPECT_EQ(ToolsCharCode("\xE9"), 0xE9);
    EXPECT_EQ(ToolsCharCode(""), 0);
    EXPECT_FALSE(ToolsUseDeviceTextWidths());
}

TEST(Text, PreparedNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"  Order Date ", "Order_Date"}, {"a \t b", "a_b"}, {"Total", "Total"}, {"   ", ""}};
    // The name is rewritten in place, so each literal is first copied to a writable buffer.
    for (const Case& k : cases) {
        char name[32];
        lstrcpynA(name, k.in, sizeof name);
        EXPECT_EQ(ToolsPrepareName(name), static_cast<int32_t>(strlen(k.out)));
        EXPECT_STREQ(name, k.out);
    }
}

}  // namespace
