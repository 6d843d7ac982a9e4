#include <gtest/gtest.h>

#include <string>

#include "fuzzcase.h"
#include "unixshell.h"
#include "wendrix.h"

namespace {

// The double-byte paths need a double-byte code page: this program runs once more under
// Japanese (code page 932), for these tests and the randomised ones.
TEST(DoubleByte, TextRoutinesUnderAJapaneseCodePage) {
    ToolsLoadIntlSettings();  // this program's settings are read before the other run
    const std::string out = RunUnderJapaneseCodePage("DoubleByteChild.*:Fuzz.*");
    EXPECT_NE(out.find("[  PASSED  ] 2 tests."), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

TEST(DoubleByteChild, CharactersAreNeverCut) {
    if (!IsJapaneseCodePageRun()) GTEST_SKIP() << "runs inside DoubleByte";
    ASSERT_EQ(GetACP(), 932u);
    EXPECT_TRUE(ToolsIsDbcs());
    EXPECT_TRUE(ToolsIsLeadByte(0x81));
    EXPECT_TRUE(ToolsIsLeadByte(0xE0));
    EXPECT_FALSE(ToolsIsLeadByte(0x41));
    EXPECT_FALSE(ToolsIsLeadByte(0xA0));

    // 0x95 0x5C is one character whose second byte is a backslash.
    const char* text = "\x95\x5C-x\\y";
    EXPECT_EQ(ToolsCharSize(text), 2);
    EXPECT_EQ(ToolsCharCode(text), 0x955C);
    EXPECT_EQ(ToolsStrChr(text, '\\'), text + 4);
    EXPECT_EQ(ToolsStrChr(text, 0x955C), text);
    EXPECT_EQ(ToolsStrFindAny("\x95\x5C\x5C", "\\"), 2);
    int32_t start = -1;
    EXPECT_EQ(ToolsStrToken(text, "-\\", &start), 2);
    EXPECT_EQ(start, 0);
    char buf[4];
    EXPECT_EQ(ToolsStrCopyN(buf, "ab\x95\x5C", sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");

    // Picture literals whose second byte is a letter: year, month and day marks, and a
    // unit after a number.
    const char* picture = "yyyy\x94\x4EM\x8C\x8E" "d\x93\xFA";
    ASSERT_TRUE(ToolsIsDatePicture(picture));
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    char out[64];
    r.output = out;
    r.outputSize = sizeof out;
    r.kind = TOOLS_PIC_DATE;
    r.picture1 = picture;
    r.date = DateTimeRecord{3, 5, 2024, 0, 0, 0, 0};
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    EXPECT_STREQ(out, "2024\x94\x4E" "3\x8C\x8E" "5\x93\xFA");
    r.text = "2024\x94\x4E" "12\x8C\x8E" "31\x93\xFA";
    ASSERT_TRUE(ToolsPictureParseDate(&r));
    EXPECT_EQ(r.date.month, 12);
    EXPECT_EQ(r.date.day, 31);
    r.kind = TOOLS_PIC_NUMBER_PICTURE;
    r.picture1 = "#0\x83\x45";
    ToolsNumFromText(r.number, "7");
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(out, "7\x83\x45");

    // A text that ends in a lone lead byte is read up to its terminator and no further,
    // even where the picture's literal is a character the code page cannot convert.
    EdgeText edge;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_DATE;
    for (const char* p : {"\xEF\x64h", "/\xFCss\xEDm", "MMM"}) {
        r.picture1 = p;
        for (const char* t : {"\xE2", "\x81", "1\x81"}) {
            r.text = edge.place(t);
            EXPECT_FALSE(ToolsPictureParseDate(&r)) << p << " " << t;
        }
    }
}

}  // namespace
