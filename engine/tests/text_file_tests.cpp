#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "csvtext.h"
#include "gretxtfile.h"
#include "unixshell.h"
#include "wendrix.h"

namespace {

// A file of the given bytes, open for reading, with a reader of the given column types.
struct TextFile {
    TextFile(const std::string& bytes, std::vector<uint16_t> types = {TEXT_COLUMN_TEXT}, BOOL readFirst = TRUE)
        : folder("gre_text_file") {
        static int made = 0;
        path = folder.file(("data" + std::to_string(++made) + ".csv").c_str());
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        source = TextFileOpen(file, static_cast<uint16_t>(types.size()), types.data(), readFirst);
    }
    ~TextFile() {
        if (source) TextFileClose(source);
        CloseHandle(file);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // A text column of the current line, read with room for all of it.
    std::string text(uint16_t column) const {
        std::vector<char> buffer(TextFileFieldWidth(source, column) + 1, '\x7F');
        const uint32_t result = TextFileGetField(source, column, static_cast<uint32_t>(buffer.size()),
                                                 buffer.data(), nullptr);
        EXPECT_EQ(result, std::strlen(buffer.data()) + 1);
        return buffer.data();
    }
    // Column 1 of every line from the file's start; stops after 100 lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (int ok = TextFileRewind(source, FALSE); ok && all.size() < 100; ok = TextFileRewind(source, TRUE))
            all.push_back(text(1));
        return all;
    }

    TempFolder folder;
    std::string path;
    HANDLE file = INVALID_HANDLE_VALUE;
    HTEXTSRC source = nullptr;
};

// Every field of a line as TextFileNextField cuts them.
std::vector<std::string> Fields(const char* line, char separator) {
    std::vector<std::string> fields;
    const char* p = line;
    do {
        char out[64];
        const uint32_t length = TextFileNextField(&p, separator, out, sizeof out);
        EXPECT_EQ(length, std::strlen(out));
        fields.push_back(out);
    } while (*p && fields.size() < 20);
    return fields;
}

using Strings = std::vector<std::string>;

TEST(TextFile, FieldsAreCutAtTheSeparatorOutsideQuotes) {
    struct Case {
        const char* line;
        char separator;
        Strings fields;
    };
    const Case cases[] = {
        {"a,b,c", ',', {"a", "b", "c"}},
        {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
        {"\"a,b\",c", ',', {"a,b", "c"}},
        {"ab\"c\"d,e", ',', {"ab\"c\"d", "e"}},
        {"x\"\"y,z", ',', {"x\"\"y", "z"}},
        {"\"quoted\" tail ignored,next", ',', {"quoted", "next"}},
        {"   lead,\t \tb ", ',', {"lead", "b "}},
        {",,x,", ',', {"", "", "x"}},
        {"\"\",\"\"", ',', {"", ""}},
        {"a;b,c;\"d;e\"", ';', {"a", "b,c", "d;e"}},
        {"\"open, never closed", ',', {"open, never closed"}},
        {"\"ends in a lone \"\"", ',', {"ends in a lone \""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Fields(c.line, c.separator), c.fields) << c.line;

    // A field past the last one is empty, and cutting stays at the line's end.
    const char* line = "a";
    const char* p = line;
    char out[8];
    TextFileNextField(&p, ',', out, sizeof out);
    EXPECT_EQ(TextFileNextField(&p, ',', out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(p, line + 1);
}

TEST(TextFile, LongFieldsAreCutAndTheirWholeLengthReported) {
    const char* line = "\"abcdefghij\",x";
    for (uint32_t size : {0u, 1u, 4u, 10u, 11u}) {
        const char* p = line;
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(TextFileNextField(&p, ',', out, size), 10u);
        if (size) {
            EXPECT_EQ(std::string(out), std::string("abcdefghij").substr(0, size - 1));
        }
        EXPECT_EQ(out[size], '#') << size;  // nothing written past the buffer
        EXPECT_STREQ(p, "x");
    }

    TextFile f("0123456789,b\n");
    char out[5];
    BOOL cut = FALSE;
    EXPECT_EQ(TextFileGetField(f.source, 1, sizeof out, out, &cut), 11u);
    EXPECT_STREQ(out, "0123");
    EXPECT_TRUE(cut);
    EXPECT_EQ(TextFileFieldWidth(f.source, 1), 11u);
    char whole[11];
    EXPECT_EQ(TextFileGetField(f.source, 1, sizeof whole, whole, &cut), 11u);
    EXPECT_FALSE(cut);
    EXPECT_STREQ(whole, "0123456789");
}

// Long texts shown by their length and first byte.
Strings Short(const Strings& texts) {
    Strings shown;
    for (const std::string& t : texts)
        shown.push_back(t.size() <= 40 ? t : std::to_string(t.size()) + " bytes from " + t.substr(0, 1));
    return shown;
}

TEST(TextFile, EveryLineEndEndsOneLine) {
    struct Case {
        std::string bytes;
        Strings lines;
    };
    const std::string wide(10000, 'w');
    // A CR as the last byte of one read and its LF as the first of the next.
    const std::string straddling = std::string(65535, 's') + "\r\nnext";
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r", {"a"}},
        // An empty line is no row, nor is one of blanks and control bytes alone (a
        // closing Ctrl+Z); a line of separators is.
        {"\r", {}},
        {"a\n\nb\r\n\r\nc", {"a", "b", "c"}},
        {"a\r\r\nb\n \t\n,\n", {"a", "b", ""}},
        {"", {}},
        {"a\n\x1A", {"a"}},
        {wide + "\nz", {wide, "z"}},
        {straddling, {std::string(65535, 's'), "next"}},
    };
    for (const Case& c : cases) {
        TextFile f(c.bytes, {TEXT_COLUMN_TEXT}, FALSE);
        ASSERT_TRUE(f.source);
        EXPECT_EQ(Short(f.lines()), Short(c.lines)) << Short({c.bytes})[0];
        // The end stays the end.
        EXPECT_EQ(TextFileRewind(f.source, TRUE), 0);
    }
}

TEST(TextFile, BadBytesNeverReachTheFieldsAndEndNothing) {
    struct Case {
        std::string bytes;
        Strings fields;  // of the first line
    };
    const Case cases[] = {
        // A value that holds a control byte is dropped, never glued together; a TAB is
        // a blank.
        {"a\x02" "b\x01" "c,d\tz\n", {"", "d z"}},
        // Bytes above 127 are kept as they are.
        {"caf\xE9,\xFF\xFE\x80\n", {"caf\xE9", "\xFF\xFE\x80"}},
        // Ragged rows: missing fields are empty, extra fields are not looked at.
        {"only\n", {"only", ""}},
        {"a,b,c,d,e\n", {"a", "b"}},
        // An open quote ends with its line; the next line is a line of its own.
        {"\"open,x\nb,c\n", {"open,x", ""}},
    };
    for (const Case& c : cases) {
        TextFile f(c.bytes, {TEXT_COLUMN_TEXT, TEXT_COLUMN_TEXT});
        ASSERT_TRUE(f.source);
        EXPECT_EQ((Strings{f.text(1), f.text(2)}), c.fields);
    }
    {
        TextFile f("\"open,x\nb,c\n", {TEXT_COLUMN_TEXT, TEXT_COLUMN_TEXT});
        ASSERT_EQ(TextFileRewind(f.source, TRUE), 1);
        EXPECT_EQ((Strings{f.text(1), f.text(2)}), (Strings{"b", "c"}));
    }
    // A missing number or date field is the null value.
    TextFile ragged("x\n", {TEXT_COLUMN_TEXT, TEXT_COLUMN_NUMBER, TEXT_COLUMN_DATETIME});
    unsigned char cell[13];
    std::memset(cell, 0xAB, sizeof cell);
    EXPECT_EQ(TextFileGetField(ragged.source, 2, 13, cell, nullptr), 0u);
    EXPECT_TRUE(ToolsNumIsNull(cell));
    std::memset(cell, 0xAB, sizeof cell);
    EXPECT_EQ(TextFileGetField(ragged.source, 3, 13, cell, nullptr), 0u);
    EXPECT_EQ(Bytes(cell, cell + 13), Bytes(13, 0));
    // Columns the reader does not have.
    EXPECT_EQ(TextFileGetField(ragged.source, 0, 13, cell, nullptr), 0u);
    EXPECT_EQ(TextFileGetField(ragged.source, 4, 13, cell, nullptr), 0u);
    EXPECT_EQ(TextFileFieldWidth(ragged.source, 4), 0u);
}

TEST(TextFile, EmptyFilesHaveNoLine) {
    TextFile first("", {TEXT_COLUMN_TEXT}, TRUE);
    EXPECT_EQ(first.source, nullptr);
    TextFile later("", {TEXT_COLUMN_TEXT}, FALSE);
    ASSERT_TRUE(later.source);
    EXPECT_EQ(TextFileRewind(later.source, FALSE), 0);
    EXPECT_EQ(TextFileReadLine(later.source), 0);
    EXPECT_EQ(TextFileOpen(INVALID_HANDLE_VALUE, 1, std::vector<uint16_t>{1}.data(), FALSE), nullptr);
    EXPECT_EQ(TextFileClose(nullptr), 0);
}

TEST(TextFile, ALineOverTheLimitIsAnErrorUntilTheNextRewind) {
    std::string bytes = "first\n";
    bytes.append(TEXT_LINE_LIMIT + 1, 'x');
    bytes += "\nlast\n";
    TextFile f(bytes);
    ASSERT_TRUE(f.source);
    EXPECT_EQ(f.text(1), "first");
    EXPECT_EQ(TextFileReadLine(f.source), -1);
    EXPECT_EQ(TextFileRewind(f.source, TRUE), 0);  // no rows from the middle of the line
    EXPECT_EQ(TextFileRewind(f.source, FALSE), 1);
    EXPECT_EQ(f.text(1), "first");
}

TEST(TextFile, ClosingGivesBackTheBytesReadAhead) {
    TextFile f("one\r\ntwo\nthree\n");
    ASSERT_EQ(TextFileRewind(f.source, TRUE), 1);
    TextFileClose(f.source);
    f.source = nullptr;
    EXPECT_EQ(SetFilePointer(f.file, 0, nullptr, FILE_CURRENT), 9u);
}

// A first line of names in every number and date column is passed over, by the first
// read and by every rewind; any other first line is a row, bad values and all.
TEST(TextFile, ATitleLineIsPassedOverAndABrokenFirstRowIsNot) {
    const std::vector<uint16_t> typed = {TEXT_COLUMN_TEXT, TEXT_COLUMN_NUMBER, TEXT_COLUMN_DATETIME};
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint16_t> types;
        Strings rows;  // column 1 of every row
    };
    const Case cases[] = {
        {"names over every column", "region,amount,ordered\nNorth,1.50,2024-01-05\nSouth,2,2024-01-06\n", typed,
         {"North", "South"}},
        {"quoted names, CR LF", "\"Region\",\"Amount\",\"Ordered\"\r\nNorth,1.50,2024-01-05\r\n", typed, {"North"}},
        {"a name in the one number column", "city,total\nAyr,3\n", {TEXT_COLUMN_TEXT, TEXT_COLUMN_NUMBER}, {"Ayr"}},
        {"only a title line", "region,amount,ordered\n", typed, {}},
        {"no title line", "North,1.50,2024-01-05\nSouth,2,2024-01-06\n", typed, {"North", "South"}},
        {"an empty number", "North,,soon\nSouth,2,2024-01-06\n", typed, {"North", "South"}},
        {"a date column of text beside a number", "North,1.50,soon\nSouth,2,2024-01-06\n", typed, {"North", "South"}},
        {"a number column of text beside a date", "North,many,2024-01-05\nSouth,2,2024-01-06\n", typed,
         {"North", "South"}},
        {"text columns alone", "region,city\nNorth,Ayr\n", {TEXT_COLUMN_TEXT, TEXT_COLUMN_TEXT}, {"region", "North"}},
        {"names after the first line", "North,1.50,2024-01-05\nregion,amount,ordered\n", typed, {"North", "region"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile f(c.bytes, c.types, TRUE);
        if (c.rows.empty()) {
            EXPECT_EQ(f.source, nullptr) << "a file of names alone has no first row";
            TextFile later(c.bytes, c.types, FALSE);
            ASSERT_TRUE(later.source);
            EXPECT_EQ(TextFileRewind(later.source, FALSE), 0);
            continue;
        }
        ASSERT_TRUE(f.source);
        EXPECT_EQ(f.text(1), c.rows[0]) << "the first read";
        EXPECT_EQ(f.lines(), c.rows) << "a rewind";
        EXPECT_EQ(f.lines(), c.rows) << "a second rewind";
    }
    // The first row's bad values are the null values, as on any row.
    TextFile broken("North,,soon\n", typed, TRUE);
    ASSERT_TRUE(broken.source);
    unsigned char cell[13];
    EXPECT_EQ(TextFileGetField(broken.source, 2, 13, cell, nullptr), 0u);
    EXPECT_TRUE(ToolsNumIsNull(cell));
    EXPECT_EQ(TextFileGetField(broken.source, 3, 13, cell, nullptr), 0u);
    EXPECT_EQ(Bytes(cell, cell + 13), Bytes(13, 0));
}

// The decimal cell of a text, for comparisons.
Bytes Cell(const char* text) {
    unsigned char cell[13] = {};
    EXPECT_TRUE(ToolsNumFromText(cell, text)) << text;
    return Bytes(cell, cell + 13);
}

TEST(TextFile, NumbersFitTheirBufferOrAreRefused) {
    TextFile f("1234567890123456.78,-0.10,abc,\"1,234.50\"," + std::string(90, '1') + "\n",
               {2, 2, 2, 2, 2});
    ASSERT_TRUE(f.source);
    // Every size: the form written, its result, and nothing written past it.
    for (uint32_t size = 0; size <= 16; ++size) {
        unsigned char buffer[20];
        std::memset(buffer, 0xAB, sizeof buffer);
        const uint32_t result = TextFileGetField(f.source, 1, size, buffer, nullptr);
        uint32_t written = 0;
        if (size == 8) {
            written = 8;
            double value = 0;
            std::memcpy(&value, buffer, 8);
            EXPECT_DOUBLE_EQ(value, 1234567890123456.78);
        } else if (size >= 13) {
            written = 13;
            EXPECT_EQ(Bytes(buffer, buffer + 13), Cell("1234567890123456.78")) << "exact, never through a double";
        }
        EXPECT_EQ(result, written) << size;
        EXPECT_EQ(Bytes(buffer + written, buffer + sizeof buffer), Bytes(sizeof buffer - written, 0xAB)) << size;
    }
    unsigned char cell[13];
    EXPECT_EQ(TextFileGetField(f.source, 2, 13, cell, nullptr), 13u);
    EXPECT_EQ(Bytes(cell, cell + 13), Cell("-0.1"));
    EXPECT_EQ(TextFileGetField(f.source, 4, 13, cell, nullptr), 13u);
    EXPECT_EQ(Bytes(cell, cell + 13), Cell("1234.5"));

    // Not a number: the null of the form asked for, and nothing past it.
    for (uint16_t column : {3, 5}) {
        unsigned char buffer[16];
        std::memset(buffer, 0xAB, sizeof buffer);
        EXPECT_EQ(TextFileGetField(f.source, column, 8, buffer, nullptr), 0u);
        double value = 0;
        std::memcpy(&value, buffer, 8);
        EXPECT_TRUE(std::isnan(value));
        EXPECT_EQ(buffer[8], 0xAB);
        EXPECT_EQ(TextFileGetField(f.source, column, 13, buffer, nullptr), 0u);
        EXPECT_TRUE(ToolsNumIsNull(buffer));
        EXPECT_EQ(buffer[13], 0xAB);
    }
    EXPECT_EQ(TextFileFieldWidth(f.source, 1), 8u);
}

// Read by the column's form into the plain form, as the tools library reads that, on the
// fast path of plain decimals and off it alike.
TEST(TextFile, DecimalTextsReadAsTheToolsLibraryReadsThem) {
    const char* texts[] = {"0",      "-0",     "0.00",    "007.50",  ".5",       "5.",          "-0.001",
                           "100",    "-100",   "1e3",     "1 000",   "12345678901234567.8",
                           "-999999999999999999", "1234567890123456789.5", "+4", "--4", "4-", "."};
    std::string line;
    for (const char* t : texts) line += std::string(line.empty() ? "" : ",") + t;
    TextFile f(line + "\n", std::vector<uint16_t>(std::size(texts), TEXT_COLUMN_NUMBER));
    ASSERT_TRUE(f.source);
    // By the marks the file writes: "1 000" groups its thousands by a blank.
    const csvtext::Conventions* conv = TextFileConventions(f.source);
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(conv->decimal, '.');
    EXPECT_EQ(conv->thousands, ' ');
    for (uint16_t c = 1; c <= std::size(texts); ++c) {
        ToolsPictureRequest r;
        ToolsPictureInit(&r);
        csvtext::ReadPlain(r);
        r.kind = TOOLS_PIC_NUMBER;
        r.valueMode = TOOLS_VALUE_CELL;
        std::string plain;
        const bool read = csvtext::PlainNumber(texts[c - 1], conv->form(c - 1u), plain);
        r.text = plain.c_str();
        const bool ok = read && ToolsPictureParseNumber(&r);
        unsigned char expected[13] = {};
        if (ok) std::memcpy(expected, r.number, 1 + r.number[0]);
        else ToolsNumSetNull(expected);
        unsigned char cell[13];
        EXPECT_EQ(TextFileGetField(f.source, c, 13, cell, nullptr), ok ? 13u : 0u) << texts[c - 1];
        EXPECT_EQ(Bytes(cell, cell + 13), Bytes(expected, expected + 13)) << texts[c - 1];
    }
}

// The day number of a 13-byte date cell, as a double.
double DayOf(const unsigned char* cell) { return ToolsNumToDouble(cell); }

TEST(TextFile, DatesReadAsDayNumbers) {
    struct Case {
        uint16_t type;
        const char* text;
        double day;  // -1: not a date
    };
    const Case cases[] = {
        {TEXT_COLUMN_DATETIME, "2024-01-31", 45322},
        {TEXT_COLUMN_DATETIME, "1899-12-31", 1},
        {TEXT_COLUMN_DATETIME, "2024-01-31 12:00", 45322.5},
        {TEXT_COLUMN_DATETIME, "2024-01-31T06:00:00", 45322.25},
        {TEXT_COLUMN_DATE, "2025-12-31 18:00", 46022},
        {TEXT_COLUMN_TIME, "18:00", 0.75},
        {TEXT_COLUMN_DATETIME, "2024-02-30", -1},
        {TEXT_COLUMN_DATETIME, "2024-13-01", -1},
        {TEXT_COLUMN_DATETIME, "soon", -1},
        {TEXT_COLUMN_DATETIME, "", -1},
    };
    for (const Case& c : cases) {
        // The line is read by the plain step: a first line that is no date would be the
        // file's title line.
        TextFile f(std::string("\"") + c.text + "\"\n", {c.type}, FALSE);
        ASSERT_TRUE(f.source);
        ASSERT_EQ(TextFileReadLine(f.source), 1);
        unsigned char buffer[16];
        std::memset(buffer, 0xAB, sizeof buffer);
        const uint32_t result = TextFileGetField(f.source, 1, sizeof buffer, buffer, nullptr);
        EXPECT_EQ(buffer[13], 0xAB) << c.text;
        if (c.day < 0) {
            EXPECT_EQ(result, 0u) << c.text;
            EXPECT_EQ(Bytes(buffer, buffer + 13), Bytes(13, 0)) << c.text;
        } else {
            EXPECT_EQ(result, 13u) << c.text;
            EXPECT_NEAR(DayOf(buffer), c.day, 1e-9) << c.text;
        }
        // Twelve bytes are too few, and stay as they were.
        std::memset(buffer, 0xCD, sizeof buffer);
        EXPECT_EQ(TextFileGetField(f.source, 1, 12, buffer, nullptr), 0u);
        EXPECT_EQ(Bytes(buffer, buffer + 12), Bytes(12, 0xCD));
        EXPECT_EQ(TextFileFieldWidth(f.source, 1), 13u);
    }

    // Dates read the same bytes as the date library makes of them.
    for (const DateTimeRecord& d : {DateTimeRecord{2, 29, 2024, 0, 0, 0, 0}, DateTimeRecord{12, 31, 2025, 0, 0, 0, 0},
                                    DateTimeRecord{1, 1, 1800, 0, 0, 0, 0}}) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        TextFile f(std::string(text) + "\n", {TEXT_COLUMN_DATETIME});
        unsigned char cell[13], expected[13] = {};
        expected[0] = static_cast<unsigned char>(datdti(expected + 1, &d));
        ASSERT_EQ(TextFileGetField(f.source, 1, 13, cell, nullptr), 13u) << text;
        EXPECT_EQ(Bytes(cell, cell + 13), Bytes(expected, expected + 13)) << text;
    }

    // The system's own short date reads too.
    char text[64];
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_DATE;
    r.date = DateTimeRecord{1, 31, 2024, 0, 0, 0, 0};
    r.output = text;
    r.outputSize = sizeof text;
    ASSERT_TRUE(ToolsPictureFormatDate(&r));
    TextFile local(std::string("\"") + text + "\"\n", {TEXT_COLUMN_DATETIME});
    unsigned char cell[13];
    ASSERT_EQ(TextFileGetField(local.source, 1, 13, cell, nullptr), 13u) << text;
    EXPECT_EQ(DayOf(cell), 45322);
}

TEST(TextFile, TheSeparatorIsTheSystemListSeparator) {
    char list[8] = {};
    GetProfileStringA("intl", "sList", ",", list, sizeof list);
    const char expected = (list[0] && list[0] != '"' && list[0] != ' ') ? list[0] : ',';
    EXPECT_EQ(GetListSeparator(), expected);
    const std::string sep(1, GetListSeparator());
    TextFile f("a" + sep + "b\n", {TEXT_COLUMN_TEXT, TEXT_COLUMN_TEXT});
    EXPECT_EQ(f.text(2), "b");
}

// Code page 932 has lead bytes whose second byte is a separator or a letter: this
// program runs once more under Japanese to read such text.
TEST(TextFile, DoubleByteTextUnderAJapaneseCodePage) {
    ToolsLoadIntlSettings();
    const std::string out = RunUnderJapaneseCodePage("TextFileDoubleByte.*");
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

TEST(TextFileDoubleByte, CharactersAreNeverSplit) {
    if (!IsJapaneseCodePageRun()) GTEST_SKIP() << "runs inside the test above";
    ASSERT_EQ(GetACP(), 932u);
    // 0x95 0x7C is one character whose second byte is '|'; 0x95 0x5C ends in '\'.
    EXPECT_EQ(Fields("\x95\x7C|b|\"\x95\x7C|\"", '|'), (Strings{"\x95\x7C", "b", "\x95\x7C|"}));
    const char* p = "ab\x95\x5C" "cd";
    char out[4];
    EXPECT_EQ(TextFileNextField(&p, ',', out, sizeof out), 6u);
    EXPECT_STREQ(out, "ab");

    TextFile f("\x93\xFA\x96\x7B,2024-01-31,12.5\r\n\x83\x65\x83\x58\x83\x67\r\n",
               {TEXT_COLUMN_TEXT, TEXT_COLUMN_DATETIME, TEXT_COLUMN_NUMBER});
    ASSERT_TRUE(f.source);
    EXPECT_EQ(f.text(1), "\x93\xFA\x96\x7B");
    char cutText[4];
    BOOL cut = FALSE;
    EXPECT_EQ(TextFileGetField(f.source, 1, sizeof cutText, cutText, &cut), 5u);
    EXPECT_STREQ(cutText, "\x93\xFA");
    EXPECT_TRUE(cut);
    unsigned char cell[13];
    ASSERT_EQ(TextFileGetField(f.source, 2, 13, cell, nullptr), 13u);
    EXPECT_EQ(DayOf(cell), 45322);
    ASSERT_EQ(TextFileGetField(f.source, 3, 13, cell, nullptr), 13u);
    EXPECT_EQ(Bytes(cell, cell + 13), Cell("12.5"));
    ASSERT_EQ(TextFileRewind(f.source, TRUE), 1);
    EXPECT_EQ(f.text(1), "\x83\x65\x83\x58\x83\x67");
}

}  // namespace
