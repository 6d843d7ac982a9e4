// A user's CSV files as everyday tools write them, read by both readers of such files:
// the engine's reader of a report's data file (the rows and values a run takes, and
// what its listeners hear) and the designer program's reader of a file's columns (the
// inputs it names and types, and what it tells the user).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "csvtext.h"
#include "file_fixture.h"
#include "greinfile.h"
#include "gretxtfile.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

struct Column {
    std::string name;
    uint16_t type;
    bool operator==(const Column&) const = default;
};
// What the engine's listeners heard of a value: the action, the column (from 0) and
// the detail.
struct Heard {
    uint32_t action, column, detail;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Column& c, std::ostream* os) { *os << c.name << "/" << c.type; }
void PrintTo(const Heard& h, std::ostream* os) { *os << "{" << h.action << "," << h.column << "," << h.detail << "}"; }

struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<Column> columns;               // the designer's inputs; none: refused
    std::string refused;                       // then, the reason both readers give
    std::vector<std::string> told;             // parts of the designer's notices, one each
    std::vector<std::vector<std::string>> rows;  // the values the engine reads ("" none)
    std::vector<Heard> heard;                  // the engine's value notices, in order
};

std::string Utf16(const std::string& latin1, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (unsigned char c : latin1) {
        const char pair[2] = {static_cast<char>(little ? c : 0), static_cast<char>(little ? 0 : c)};
        out.append(pair, 2);
    }
    return out;
}

constexpr uint16_t N = GRE_TYPE_NUMBER, S = GRE_TYPE_STRING;
const Heard kDroppedCity{GRE_NOTE_VALUE_DROPPED, 0, GRE_ROW_CONTROL_BYTE};
const Heard kDroppedAmount{GRE_NOTE_VALUE_DROPPED, 1, GRE_ROW_CONTROL_BYTE};

const std::vector<FileCase>& Cases() {
    static const std::vector<FileCase> cases = {
        // A UTF-8 mark is no part of the first value, and the line stays a row.
        {"a UTF-8 mark without a title line", "\xEF\xBB\xBF" "10.5,North\r\n-3.25,North\r\n7,South\r\n",
         {{"Column1", N}, {"Column2", S}}, "", {},
         {{"10.5", "North"}, {"-3.25", "North"}, {"7", "South"}}, {}},
        {"a UTF-8 mark before the title line", "\xEF\xBB\xBF" "amount,region\r\n10.5,North\r\n",
         {{"amount", N}, {"region", S}}, "", {}, {{"10.5", "North"}}, {}},
        // An empty line, or one of blanks, is no row; a line of separators is a row of
        // empty values.
        {"empty lines", "region,amount\r\nNorth,100\r\n\r\nNorth,25.5\r\n \t \r\n,\r\nSouth,959.75\r\n\r\n\r\n",
         {{"region", S}, {"amount", N}}, "", {},
         {{"North", "100"}, {"North", "25.5"}, {"", ""}, {"South", "959.75"}}, {}},
        // UTF-8 by its bytes alone, UTF-16 by its mark: the texts in the code page, what
        // it cannot show as "?".
        {"UTF-8 without a mark", "name,amount\nC\xC3\xA9line,1\n\xC5\x81\xC3\xB3\x64\xC5\xBA,2\n",
         {{"name", S}, {"amount", N}}, "", {"1 value of the first rows holds characters that the report's character set cannot show"},
         {{"C\xE9line", "1"}, {"?\xF3\x64?", "2"}}, {{GRE_NOTE_VALUE_UNSHOWN, 0, 0}}},
        {"UTF-16 little-endian with its mark", Utf16("region,amount\r\nC\xE9line,12.5\r\n", true),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, {}},
        {"UTF-16 big-endian with its mark", Utf16("region,amount\r\nC\xE9line,12.5\r\n", false),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, {}},
        {"the system's code page (no UTF-8)", "name,amount\nC\xE9line,3\n", {{"name", S}, {"amount", N}}, "", {},
         {{"C\xE9line", "3"}}, {}},
        // NUL bytes without a UTF-16 mark: no delimited text, refused by both.
        {"a picture file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20), {}, "it is not a delimited text file",
         {}, {}, {}},
        {"a NUL inside a number", std::string("amount,city\n12\0" "34,Oslo\n", 23), {}, "it is not a delimited text file",
         {}, {}, {}},
        // A TAB is a blank; a value with another control byte is dropped, and told.
        {"a TAB and control bytes in values", "city,amount\nNew\tYork,5\nNew\x07York,6\nOslo,6\x01\n",
         {{"city", S}, {"amount", N}}, "", {"2 values of the first rows hold control characters"},
         {{"New York", "5"}, {"", "6"}, {"Oslo", ""}}, {kDroppedCity, kDroppedAmount}},
        // Headings that are numbers: the line is a row, as the rule reads it, and the
        // designer program says why and what to change.
        {"numbers as headings", "region,city,2024,2025\nNorth,Oslo,10.5,20\nSouth,Rome,3,4.25\n",
         {{"Column1", S}, {"Column2", S}, {"Column3", N}, {"Column4", N}}, "",
         {"region,city,2024,2025\n\nbut it is read as a row of values, as column 3 (\"2024\"), column 4 (\"2025\") hold "
          "numbers there"},
         {{"region", "city", "2024", "2025"}, {"North", "Oslo", "10.5", "20"}, {"South", "Rome", "3", "4.25"}}, {}},
        // Lines that are rows by their look: nothing to tell.
        {"numbers alone", "1,2\n3,4\n", {{"Column1", N}, {"Column2", N}}, "", {}, {{"1", "2"}, {"3", "4"}}, {}},
        {"a repeated text above whole numbers", "North,2024\nNorth,5\n", {{"Column1", S}, {"Column2", N}}, "", {},
         {{"North", "2024"}, {"North", "5"}}, {}},
    };
    return cases;
}

// The bytes with the system's list separator for each comma.
std::string WithSeparator(std::string bytes) {
    const char sep = GetListSeparator();
    for (char& c : bytes)
        if (c == ',') c = sep;
    return bytes;
}

std::string ValueText(const GreValueCell& cell) {
    switch (cell.type) {
    case GRE_TYPE_STRING: {
        char* text = nullptr;
        std::memcpy(&text, cell.value, sizeof text);
        if (!text) return "";
        const std::string t = text;
        ToolsMemFree(text);
        return t;
    }
    case GRE_TYPE_NUMBER: {
        if (ToolsNumIsNull(cell.value)) return "";
        char text[40];
        std::snprintf(text, sizeof text, "%.10g", ToolsNumToDouble(cell.value));
        return text;
    }
    default: return "?";
    }
}

TEST(CsvFiles, BothReadersTakeEachFileAsItsUserWroteItAndTellWhatTheyChanged) {
    TempFolder folder("gre_csv_files");
    int made = 0;
    for (const FileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file(("user" + std::to_string(++made) + ".csv").c_str());
        const std::string bytes = WithSeparator(c.bytes);
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));

        // The designer program's reader.
        std::string why;
        std::vector<std::string> notices;
        const std::vector<csvcols::Column> read = csvcols::ReadColumns(path, GetListSeparator(), &why, &notices);
        std::vector<Column> columns;
        for (const csvcols::Column& col : read) columns.push_back({col.name, col.type});
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(why, c.refused);
        ASSERT_EQ(notices.size(), c.told.size()) << (notices.empty() ? "" : notices[0]);
        for (size_t i = 0; i < notices.size(); ++i) EXPECT_NE(notices[i].find(c.told[i]), std::string::npos) << notices[i];

        // The engine's reader, over inputs of the types the designer gave (text and a
        // number for a refused file).
        Report r;
        uint32_t after = 0;
        std::vector<uint32_t> inputs;
        std::vector<uint16_t> types;
        for (const Column& col : c.columns.empty() ? std::vector<Column>{{"a", S}, {"b", N}} : c.columns) {
            after = r.input(col.name.c_str(), col.type, after);
            inputs.push_back(after);
            types.push_back(col.type);
        }
        GreFileDescription link = {};
        lstrcpynA(link.path, path.c_str(), sizeof link.path);
        r.send(WM_GRE_SET_FILE_DESC, 0, &link);
        bool notText = false;
        const int opened = GreInputFileOpen(r.ctx(), &notText);
        EXPECT_EQ(opened, c.refused.empty() ? 1 : 0);
        EXPECT_EQ(notText, !c.refused.empty());
        if (!opened) continue;
        r.take();
        std::vector<std::vector<std::string>> rows;
        const HWND engine = r.engine.hwnd();
        for (uint32_t mode = GRE_FETCH_FIRST; GreInputFilePosition(engine, r.handle, mode, 0) && rows.size() < 20;
             mode = GRE_FETCH_NEXT) {
            rows.emplace_back();
            for (size_t i = 0; i < inputs.size(); ++i) {
                GreValueCell cell = {};
                cell.type = types[i];
                EXPECT_TRUE(GreInputFileGetValue(engine, r.handle, inputs[i], &cell, static_cast<uint32_t>(i + 1), 0, 0));
                rows.back().push_back(ValueText(cell));
            }
        }
        EXPECT_EQ(rows, c.rows);
        std::vector<Heard> heard;
        for (const Seen& s : r.take()) {
            for (size_t i = 0; i < inputs.size(); ++i)
                if (s.parent == inputs[i] && (s.action == GRE_NOTE_VALUE_DROPPED || s.action == GRE_NOTE_VALUE_UNSHOWN))
                    heard.push_back({s.action, static_cast<uint32_t>(i), s.detail});
        }
        EXPECT_EQ(heard, c.heard);
        GreInputFileClose(r.ctx());
    }
}

// A run over a file that is no delimited text is refused with the reason.
TEST(CsvFiles, ARunOverAFileThatIsNoTextIsRefusedSayingSo) {
    TempFolder folder("gre_csv_not_text");
    const std::string path = folder.file("picture.csv");
    const std::string bytes("amount\n1\0" "2\n", 10);
    WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
    Report r;
    r.input("amount", GRE_TYPE_NUMBER);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    GreRunOpenResult result = {};
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN, 0, &result), 0);
    EXPECT_EQ(result.code, GRE_RUN_DATA_FILE);
    EXPECT_STREQ(result.text, "Data file is not a delimited text file.");
}

// A file of more columns than a new report takes is refused at once, saying how many it
// has; one of as many as it takes is read with a name for each column, each unique.
TEST(CsvFiles, AFileOfMoreColumnsThanANewReportTakesIsRefusedSayingSo) {
    TempFolder folder("gre_csv_wide");
    for (const size_t count : {csvcols::kMostColumns, size_t{2000}, size_t{10000}}) {
        SCOPED_TRACE(count);
        std::string csv;
        for (size_t i = 0; i < count; ++i) csv += (i ? "," : "") + std::string("Amount (EUR)");
        for (int row = 0; row < 3; ++row) {
            csv += "\r\n";
            for (size_t i = 0; i < count; ++i) csv += (i ? ",-" : "-") + std::to_string(i) + ".5";
        }
        const std::string path = folder.file(("wide" + std::to_string(count) + ".csv").c_str());
        const std::string bytes = WithSeparator(csv);
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        std::string why;
        const std::vector<csvcols::Column> columns = csvcols::ReadColumns(path, GetListSeparator(), &why);
        if (count > csvcols::kMostColumns) {
            EXPECT_TRUE(columns.empty());
            EXPECT_EQ(why, "it has " + std::to_string(count) + " columns, and a new report takes at most 1000");
            continue;
        }
        ASSERT_EQ(columns.size(), count) << why;
        EXPECT_EQ(columns[0].name, "Amount_EUR");
        EXPECT_EQ(columns[1].name, "Amount_EUR_2");
        EXPECT_EQ(columns[count - 1].name, "Amount_EUR_" + std::to_string(count));
        EXPECT_EQ(columns[count - 1].type, GRE_TYPE_NUMBER);
    }
}

}  // namespace
