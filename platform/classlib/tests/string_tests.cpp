// The string: its text, length and buffer size through construction, assignment,
// appending (also from its own text) and the buffer calls.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "classlib.h"

TEST(String, TextLengthAndSize) {
    const CString empty;
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(empty.GetLength(), 0);
    // An empty string reports no buffer at all, not even one byte for a terminator.
    EXPECT_EQ(empty.GetAllocLength(), 0);
    EXPECT_TRUE(empty.IsEmpty());

    const CString none(static_cast<const char*>(nullptr));
    EXPECT_STREQ(none, "");

    const CString text("Velmora");
    EXPECT_STREQ(text, "Velmora");
    EXPECT_EQ(text.GetLength(), 7);
    EXPECT_EQ(text.GetAllocLength(), 8) << "the size counts the terminator";

    const CString part("Velmora", 3);
    EXPECT_STREQ(part, "Vel");
    // The text has a NUL in the middle; measuring it by its terminator would give 1 instead of 3.
    EXPECT_EQ(CString("a\0b", 3).GetLength(), 3) << "a counted text keeps its bytes";
}

TEST(String, CopiesAreIndependentAndMovesEmptyTheSource) {
    CString a("report");
    CString b(a);
    b += "s";
    EXPECT_STREQ(a, "report");
    EXPECT_STREQ(b, "reports");
    EXPECT_TRUE(b == "reports");
    EXPECT_TRUE(a == CString("report"));

    // The moved-from string is read on purpose below: it must be empty and hold no buffer.
    CString c(std::move(b));
    EXPECT_STREQ(c, "reports");
    EXPECT_STREQ(b, "");
    EXPECT_EQ(b.GetAllocLength(), 0);

    a = static_cast<const char*>(nullptr);
    EXPECT_STREQ(a, "");
    EXPECT_STREQ(CString("page ") + "footer", "page footer");
}

TEST(String, OwnTextCanBeAssignedAndAppended) {
    CString s("header");
    // The source points into the string's own buffer, so the text must not be lost before it is
    // copied. Skipping two characters of "header" leaves "ader".
    s = static_cast<const char*>(s) + 2;
    EXPECT_STREQ(s, "ader");
    s += static_cast<const char*>(s);
    EXPECT_STREQ(s, "aderader");
    s = s;
    EXPECT_STREQ(s, "aderader");
}

TEST(String, BufferCallsSetTheLength) {
    CString s("ab");
    char* buffer = s.GetBuffer(10);
    EXPECT_STREQ(buffer, "ab") << "the text is kept";
    // Ten characters and the terminator make 11; a larger buffer is allowed.
    EXPECT_GE(s.GetAllocLength(), 11);
    std::strcpy(buffer, "abcdef");
    // Without an argument the length is found from the terminator that strcpy wrote.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    s.GetBuffer(0);
    // The given length cuts "abcdef" to "abc".
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(s.GetLength(), 3);

    CString t;
    // memcpy writes no terminator here, so the string itself has to supply it after the fourth
    // character.
    std::memcpy(t.GetBufferSetLength(4), "wxyz", 4);
    EXPECT_STREQ(t, "wxyz");
    EXPECT_EQ(t.GetLength(), 4);
    t.Empty();
    EXPECT_EQ(t.GetAllocLength(), 0);
}
