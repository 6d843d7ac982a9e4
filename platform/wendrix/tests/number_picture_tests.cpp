/*
 * Checks number pictures in both directions: a value written as text, a text read back into a
 * value, and whether a picture is valid at all. The helpers format and parse each build a
 * ToolsPictureRequest, pass values as 13-byte cells and turn failure into the text "<failed>", so
 * that tables of cases can compare plain strings. Tests that need a double, a small buffer or a
 * request used more than once fill in the request themselves. The fixture first confirms the
 * regional settings on which the expected texts depend.
 */
#include <gtest/gtest.h>

#include <string>

#include "testcell.h"

namespace {

// Formats a value (a decimal text, or null for the null value) with a picture.
std::string format(const char* picture, const char* value, uint32_t flags = TOOLS_PICF_NULL_EMPTY,
                   ToolsPictureRequest* base = nullptr) {
    ToolsPictureRequest r;
    // A base request is copied, so the caller's own stays unchanged. Its separators carry over,
    // while the kind, number, flags, picture and output are set below.
    if (base) r = *base;
    else ToolsPictureInit(&r);
    // A null or empty picture selects the default form.
    r.kind = picture && *picture ? TOOLS_PIC_NUMBER_PICTURE : TOOLS_PIC_NUMBER;
    const Cell c = value ? Cell(value) : Cell::null();
    std::memcpy(r.number, c.b, 13);
    r.flags = flags;
    r.picture1 = picture;
    char out[TOOLS_PICTURE_TEXT_SIZE];
    r.output = out;
    r.outputSize = sizeof out;
    // An empty result is a success, as for a null value with TOOLS_PICF_NULL_EMPTY, so failure
    // needs a text of its own.
    return ToolsPictureFormatNumber(&r) ? std::string(out) : std::string("<failed>");
}

// Reads a text with a picture into a cell; "<failed>" when it does not parse.
std::string parse(const char* picture, const char* input) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = picture && *picture ? TOOLS_PIC_NUMBER_PICTURE : TOOLS_PIC_NUMBER;
    r.picture1 = picture;
    r.text = input;
    if (!ToolsPictureParseNumber(&r)) {
        // A text that does not parse must leave the cell null, not holding a partly read number.
        EXPECT_TRUE(ToolsNumIsNull(r.number)) << input;
        return "<failed>";
    }
    Cell c;
    std::memcpy(c.b, r.number, 13);
    return text(c);
}

bool isNumberPicture(const char* picture) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = 1;  // the designer asks with kind 1; the kind does not matter
    r.picture1 = picture;
    return ToolsIsNumberPicture(&r);
}

class NumberPictures : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so wrong settings show up once
    // instead of as a failure in each row. Negative currency form 0 is the one with parentheses,
    // as in ($1,234.50).
    void SetUp() override {
        // The test prefix has U.S. settings; the cases below are written for them.
        const ToolsIntlSettings* s = ToolsLoadIntlSettings();
        ASSERT_STREQ(s->decimal, ".");
        ASSERT_STREQ(s->thousand, ",");
        ASSERT_STREQ(s->currency, "$");
        ASSERT_EQ(s->negativeCurrency, 0);
    }
};

// Rounding comes before grouping and before the sign is chosen: 999.995 with two decimals becomes
// 1000.00 and so gains a comma, and -0.001 becomes 0.00 and loses its minus.
TEST_F(NumberPictures, FormatTable) {
    struct Case {
        const char* picture;
        const char* value;
        const char* out;
    } cases[] = {
        // digits
        {"#0", "0", "0"},
        {"#0", "5", "5"},
        {"#0", "-5", "-5"},
        {"#0", "1234.5", "1235"},
        {"#0", "-1234.5", "-1235"},
        {"#0", "-0.4", "0"},  // no negative zero
        {"#", "0", ""},
        {"#.00", "0.5", ".50"},
        {"000", "7", "007"},
        {"0.0#", "1.234", "1.23"},
        {"0.0#", "1.2", "1.2"},
        {"0.0#", "1", "1.0"},
        // grouping and decimals
        {"#,##0.00", "1234567.891", "1,234,567.89"},
        {"#,##0.00", "0", "0.00"},
        {"#,##0.00", "-1234.5", "-1,234.50"},
        {"#,##0.00", "0.005", "0.01"},
        {"#,##0.00", "999.995", "1,000.00"},
        {"#,##0.00", "-0.001", "0.00"},
        {"#,##0", "999", "999"},
        {"#,##0", "1000", "1,000"},
        // exact to eleven base-100 digits, never through a double
        {"#0", "1234567890123456789012", "1234567890123456789012"},
        {"#,##0.00", "12345678901234567890.12", "12,345,678,901,234,567,890.12"},
        {"0.000000000000000000000", "0.123456789012345678901", "0.123456789012345678901"},
        // rounding half away from zero at the last place shown
        {"#0.0", "0.05", "0.1"},
        {"#0.0", "0.0499999", "0.0"},
        {"#0.0", "-0.05", "-0.1"},
        {"#0", "99.5", "100"},
        // scientific
        {"0.0000000000E+00", "12345.678", "1.2345678000E+04"},
        {"0.0000000000E+00", "0", "0.0000000000E+00"},
        {"0.0000000000E+00", "-0.00012", "-1.2000000000E-04"},
        {"0.0000000000E+00", "9.99999999999", "1.0000000000E+01"},
        {"E", "12345.678", "1.2345678000E+04"},
        {"0.00e-0", "1500", "1.50e3"},
        {"0.00e-0", "0.015", "1.50e-2"},
        {"0.%E_0%", "12345", "1.2345E4"},
        {"0.%E_0%", "1", "1E0"},
        {"0.%e_0%", "-0.5", "-5e-1"},
        // currency
        {"$", "1234.5", "$1,234.50"},
        {"$", "-1234.5", "($1,234.50)"},
        {"$", "0", "$0.00"},
        {"$##0", "5", "$5"},
        {"$##0", "1234", "$1234"},
        {"$##0", "-3", "-$3"},
        {"#,##0.00 $", "12", "12.00 $"},
        // literal text around the number
        {"#,##0 \"units\"", "1500", "1,500 units"},
        {"'No.' #0", "7", "No. 7"},
        {"\\#0", "7", "#7"},
        // the default form
        {"", "0.5", "0.5"},
        {"", "1234.5", "1234.5"},
        {"", "-0.001", "-0.001"},
        {"", "1E30", "1E+30"},
        {"", "1.5E-12", "1.5E-12"},
        {"", "100", "100"},
    };
    for (const Case& k : cases) EXPECT_EQ(format(k.picture, k.value), k.out) << k.picture << " " << k.value;
}

TEST_F(NumberPictures, NullFormatsEmptyOnlyWhenAsked) {
    EXPECT_EQ(format("#,##0.00", nullptr), "");
    EXPECT_EQ(format("", nullptr), "");
    // Without the flag a null value is an error, even though the picture itself is valid.
    EXPECT_EQ(format("#,##0.00", nullptr, 0), "<failed>");
}

TEST_F(NumberPictures, SeparatorsComeFromTheRequest) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    EXPECT_STREQ(r.decimalSep, ".");
    EXPECT_STREQ(r.thousandSep, ",");
    // Only the request changes, not the regional settings. The picture keeps its comma for
    // grouping and its point for decimals; the request decides which characters are written for
    // them.
    lstrcpyA(r.decimalSep, ",");
    lstrcpyA(r.thousandSep, ".");
    EXPECT_EQ(format("#,##0.00", "1234567.5", TOOLS_PICF_NULL_EMPTY, &r), "1.234.567,50");
    EXPECT_EQ(format("", "0.25", TOOLS_PICF_NULL_EMPTY, &r), "0,25");
}

TEST_F(NumberPictures, DoublesAndSmallOutputs) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_NUMBER_PICTURE;
    r.valueMode = TOOLS_VALUE_DOUBLE;
    r.real = -1234.567;
    r.picture1 = "#,##0.00";
    char out[8];
    r.output = out;
    r.outputSize = sizeof out;
    // The failed call must leave an empty text, not the first part of the number. The same request
    // then succeeds once it has a larger buffer.
    EXPECT_FALSE(ToolsPictureFormatNumber(&r));  // "-1,234.57" needs 10 bytes
    EXPECT_STREQ(out, "");
    char big[32];
    r.output = big;
    r.outputSize = sizeof big;
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(big, "-1,234.57");
    // The same request, kept, formats the next value with the picture it compiled.
    r.real = 0.5;
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(big, "0.50");
    // Changing picture1 must replace the picture kept from the earlier calls. With the old one 0.5
    // would again give 0.50; with #0 it rounds away from zero to 1.
    r.picture1 = "#0";
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(big, "1");
}

// The currency form writes every digit of any number, or fails when the text does not
// fit its buffer; it never cuts the number short.
TEST_F(NumberPictures, CurrencyTextsAreWholeOrFail) {
    // Builds a 1 followed by the given number of ",000" groups, so 24 groups stand for 1E72 and 23
    // for 1E69.
    auto thousands = [](int groups) {
        std::string s = "1";
        for (int i = 0; i < groups; ++i) s += ",000";
        return s;
    };
    EXPECT_EQ(format("$", "1E72"), std::string("$").append(thousands(24)).append(".00"));
    EXPECT_EQ(format("$", "-1E69"), std::string("($").append(thousands(23)).append(".00)"));
    EXPECT_EQ(parse("$", format("$", "1E99").c_str()), "1E+99");
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_NUMBER_PICTURE;
    r.picture1 = "$";
    const Cell c("1E72");
    std::memcpy(r.number, c.b, 13);
    char out[110];
    r.output = out;
    // The text is the dollar sign, a 1, 24 groups of four characters and ".00": 1 + 1 + 96 + 3 =
    // 101.
    r.outputSize = 102;  // 101 characters and the terminator
    ASSERT_TRUE(ToolsPictureFormatNumber(&r));
    // One byte less leaves no room for the terminator, so the call must fail and clear the text
    // that the last call wrote.
    r.outputSize = 101;
    EXPECT_FALSE(ToolsPictureFormatNumber(&r));
    EXPECT_STREQ(out, "");
}

// Group separators may be left out, but where they stand they must mark off three digits, so 1,23
// and 12,3456 are refused. The 23-digit 12345678901234567890150 takes twelve base-100 digits, one
// too many: the last pair, 50, is dropped and rounds the 01 before it up to 02.
TEST_F(NumberPictures, ParseTable) {
    struct Case {
        const char* picture;
        const char* in;
        const char* out;
    } cases[] = {
        {"#,##0.00", "1,234.50", "1234.5"},
        {"#,##0.00", "  -1,234,567.891 ", "-1234567.891"},
        {"#,##0.00", "1234.5", "1234.5"},
        {"$", "($1,234.50)", "-1234.5"},
        {"$", "$ -12", "-12"},
        {"$", "12.00 $", "12"},
        {"#0", "7-", "-7"},
        {"#0", "+7", "7"},
        {"0.0000000000E+00", "1.2345678000E+04", "12345.678"},
        {"", "12e3", "12000"},
        {"", ".5", "0.5"},
        {"", "0", "0"},
        {"", "1234567890.12345678901250", "1234567890.123456789013"},
        {"", "12345678901234567890150", "1.23456789012345678902E+22"},
        {"#,##0", "1,23", "<failed>"},
        {"#,##0", "12,3456", "<failed>"},
        {"", "", "<failed>"},
        {"", "abc", "<failed>"},
        {"", "1.2.3", "<failed>"},
        {"", "(12", "<failed>"},
        {"", "1E999", "<failed>"},
        {"", "--1", "<failed>"},
    };
    for (const Case& k : cases) EXPECT_EQ(parse(k.picture, k.in), k.out) << k.picture << " [" << k.in << "]";
}

TEST_F(NumberPictures, FormattedTextsParseBack) {
    const char* pictures[] = {"#0", "#,##0.00", "0.0000000000E+00", "$", "$##0", "0.%E_0%", "", "#.00"};
    const char* values[] = {"0",    "1",    "-1",   "0.5", "1234.5678", "-98765.4321", "1E15", "123456789012345678.5",
                            "1E72", "-1E69"};
    for (const char* p : pictures)
        for (const char* v : values) {
            const std::string shown = format(p, v);
            const std::string back = parse(p, shown.c_str());
            ASSERT_NE(back, "<failed>") << p << " " << v << " [" << shown << "]";
            // Compares texts, not values, because a picture may drop digits. 1234.5678 shown as
            // 1,234.57 reads back as 1234.57, which must show as 1,234.57 again.
            EXPECT_EQ(format(p, back.c_str()), shown) << p << " " << v;
        }
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_NUMBER;
    // In this mode the result arrives in real instead of the cell. The text also shows that a
    // comma is accepted without a picture.
    r.valueMode = TOOLS_VALUE_DOUBLE;
    r.text = "-1,234.5";
    ASSERT_TRUE(ToolsPictureParseNumber(&r));
    EXPECT_EQ(r.real, -1234.5);
}

// Literal text needs quotes, so #,##0 "kg" is valid and #0 kg is not. A leading \x02, the mark of
// a stored number picture, is accepted too.
TEST_F(NumberPictures, PictureChecks) {
    const char* valid[] = {"", "$", "E", "#", "0", ".00", "#0", "#,##0.00", "0.0000000000E+00", "0.%E_0%",
                           "0.%e_0%", "$##0", "#,##0 \"kg\"", "(#0)", "\x02#,##0.00"};
    for (const char* p : valid) EXPECT_TRUE(isNumberPicture(p)) << p;
    const char* invalid[] = {"abc", "0.0.0", "#0%", "9", "ZZ9", "#0 kg", "0.00,", "\"open", "#0 #", "dd-MMM-yy",
                             "L", "0E"};
    for (const char* p : invalid) EXPECT_FALSE(isNumberPicture(p)) << p;
    // Formatting refuses a bad picture by itself, without a call to ToolsIsNumberPicture first.
    EXPECT_EQ(format("abc", "1"), "<failed>");
}

}  // namespace
