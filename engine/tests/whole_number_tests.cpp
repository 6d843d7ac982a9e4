// Numbers in every output: a number is shown whole, or as the preview marks a number
// too wide for its field ("#" filling it), never short of digits. One report holds a
// table of values (1 to 15 digits, negatives, decimals) in number fields of several
// widths side by side, each row keyed; the preview's page, the plain-text file, the
// text on the clipboard, the rich-text file read back by a reader and the printed PDF
// read back as text are each checked row by row.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gregee.h"
#include "output_fixture.h"
#include "rtf_fixture.h"
#include "unixshell.h"

namespace {

// The host's value and the text the fields show of it (picture "#,##0.###" gives
// separators to the long ones and keeps the decimals given).
struct Value {
    const char* given;
    const char* shown;
};
const std::vector<Value> kValues = {
    {"7", "7"},
    {"-42", "-42"},
    {"905", "905"},
    {"9000", "9,000"},
    {"-86421", "-86,421"},
    {"123456", "123,456"},
    {"9000000", "9,000,000"},
    {"12345678", "12,345,678"},
    {"-987654321", "-987,654,321"},
    {"9000000000", "9,000,000,000"},
    {"55555555555", "55,555,555,555"},
    {"900000000000", "900,000,000,000"},
    {"9000000000000", "9,000,000,000,000"},
    {"-12345678901234", "-12,345,678,901,234"},
    {"999999999999999", "999,999,999,999,999"},
    {"0.125", "0.125"},
    {"-3.5", "-3.5"},
    {"10072.277", "10,072.277"},
    {"-18578.853", "-18,578.853"},
    {"0", "0"},
};

// Widths of the number fields, narrowest first: the narrow ones are too small for the
// long values, the widest holds every value.
const std::vector<int32_t> kWidths = {700, 1100, 1500, 2000};

std::string KeyOf(size_t row) {
    char key[8];
    std::snprintf(key, sizeof key, "K%02zu", row + 1);
    return key;
}

}  // namespace

namespace {

constexpr int32_t kKeyWidth = 450;
constexpr int32_t kGap = 100;

// Two lines a row: the value right-aligned in a field of each width, keyed "R" and the
// row's number, then left-aligned, keyed "L"; each line ends with the text "end".
struct NumberTable : ListReport {
    NumberTable() {
        const uint32_t right = line(detail);
        const uint32_t left = line(detail, right);
        for (const auto& [row, adjust, key] : {std::tuple{right, GRE_ADJUST_RIGHT, "'R' & Name"},
                                               std::tuple{left, GRE_ADJUST_LEFT, "'L' & Name"}}) {
            uint32_t f = ArialField(*this, row, 0, key, 0, kKeyWidth);
            int32_t at = kKeyWidth + kGap;
            for (int32_t width : kWidths) {
                f = ArialField(*this, row, f, "Amount", at, width, static_cast<uint16_t>(adjust), "#,##0.###");
                at += width + kGap;
            }
            ArialField(*this, row, f, "'end'", at, 500);
        }
        send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
        std::vector<std::pair<std::string, std::string>> values;
        for (size_t i = 0; i < kValues.size(); ++i) values.emplace_back(KeyOf(i).substr(1), kValues[i].given);
        rows(values);
    }
};

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

bool Hashes(const std::string& t) { return !t.empty() && t.find_first_not_of('#') == std::string::npos; }

// What each keyed line shows after its key, token by token: from the whole text of an
// output, the tokens that follow each key up to "end".
std::map<std::string, std::vector<std::string>> Keyed(const std::string& text) {
    std::map<std::string, std::vector<std::string>> out;
    const std::vector<std::string> tokens = Tokens(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.size() != 3 || (t[0] != 'R' && t[0] != 'L') || !isdigit(static_cast<unsigned char>(t[1]))) continue;
        std::vector<std::string>& shown = out[t];
        for (size_t k = i + 1; k < tokens.size() && tokens[k] != "end"; ++k) shown.push_back(tokens[k]);
    }
    return out;
}

}  // namespace

namespace {

// The preview's page as text: its runs line by line, left to right.
std::string PreviewText(const Report& r) {
    std::string text;
    for (const PageTexts& page : AllPages(r)) {
        PageTexts sorted = page;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const PageText& a, const PageText& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        int32_t y = INT32_MIN;
        for (const PageText& t : sorted) {
            text += (t.y != y ? "\n" : " ") + t.text;
            y = t.y;
        }
    }
    return text;
}

// An export of every page to a file (plain or rich text), or "" when it failed.
std::string Exported(const Report& r, uint16_t format, const std::string& path) {
    GreOutputRequest request{};
    request.allPages = 1;
    request.format = format;
    lstrcpynA(request.fileName, path.c_str(), sizeof request.fileName);
    if (r.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 1 || request.result != GRE_OUTPUT_DONE) return "";
    return FileText(path);
}

std::string Copied(const Report& r) {
    GreOutputRequest request{};
    request.allPages = 1;
    if (r.send(WM_GRE_COPY_OUTPUT, 0, &request) != 1) return "";
    return ClipboardText(CF_TEXT);
}

std::string Printed(const Report& r) {
    const std::string token = UniqueJobTitle("velmorawhole");
    r.send(WM_GRE_SET_PRINT_TEXT_2, 0, token.c_str());
    GrePrintOptions options = PrintOptions();
    if (r.send(WM_GRE_PRINT, 0, &options) != 1 || options.result != GRE_PRINTED) return "";
    return ReadPrintedPdf(token).text;
}

}  // namespace

TEST(WholeNumbers, EveryOutputShowsANumberWholeOrMarkedAsThePreviewDoes) {
    NumberTable r;
    ASSERT_TRUE(r.ctx()->printerSelected) << "the session has a printer";
    ASSERT_EQ(r.open(), 1);
    // The preview: each value whole, or "#" where its field is too narrow; the widest
    // field holds every value.
    const auto preview = Keyed(PreviewText(r));
    ASSERT_EQ(preview.size(), 2 * kValues.size());
    for (size_t i = 0; i < kValues.size(); ++i)
        for (const char side : {'R', 'L'}) {
            const std::string key = side + KeyOf(i).substr(1);
            SCOPED_TRACE(key);
            const std::vector<std::string>& shown = preview.at(key);
            ASSERT_EQ(shown.size(), kWidths.size());
            for (const std::string& t : shown) EXPECT_TRUE(t == kValues[i].shown || Hashes(t)) << t;
            EXPECT_EQ(shown.back(), kValues[i].shown);
        }

    const std::string text = TempPath("velmora-whole.txt"), rtf = TempPath("velmora-whole.rtf");
    struct Output {
        const char* name;
        std::string text;
    };
    std::vector<Output> outputs = {{"plain text", Exported(r, GRE_OUTPUT_TEXT, text)}, {"clipboard text", Copied(r)}};
    Exported(r, GRE_OUTPUT_RTF, rtf);
    const ReaderResult rich = ReadWithUnrtf(rtf);
    EXPECT_TRUE(rich.available) << rich.text;
    outputs.push_back({"rich text", rich.text});
    outputs.push_back({"print", Printed(r)});
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        auto shown = Keyed(output.text);
        for (const auto& [key, expected] : preview) EXPECT_EQ(shown[key], expected) << key;
    }
    DeleteFileA(text.c_str());
    DeleteFileA(rtf.c_str());
}

namespace {

// Sums of two customers' amounts (10072.277, and 18578.853 from two rows) in a crosstab
// of one row, shown in the report footer by a field in Arial 10 whose tab columns are the
// row's heading and then a Sum column of the given width, over and over; no picture.
struct SumsCrosstab : ListReport {
    explicit SumsCrosstab(int16_t sumWidth) {
        send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
        rows({{"Ann", "10072.277"}, {"Bob", "18000.5"}, {"Bob", "578.353"}});
        sumsCrosstab("Sales", "'Row'", "Name");
        group(GRE_GROUP_REPORT);
        const uint32_t footer = line(block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER));
        // The crosstab's own expression, which names it, in Arial 10.
        GreFieldCreateRecord record = fieldRecord(footer, GreFindExpressionByText(ctx(), "Sales"), 0, 6000);
        record.flags = GRE_FIELD_CREATE_CROSSTAB;
        const auto table = static_cast<uint32_t>(send(WM_GRE_FIELD_CREATE, 0, &record));
        LOGFONTA font{};
        font.lfHeight = 1000;  // hundredths of a point
        std::strcpy(font.lfFaceName, "Arial");
        sendBlock(WM_GRE_FIELD_SET_FONT, table, reinterpret_cast<uintptr_t>(&font));
        send(WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(-1), static_cast<LPARAM>(table));  // its lines grow
        // The record: count, repeat, then the entries.
        struct {
            int16_t count = 2, repeat = 1;
            GreTabEntry entries[2];
        } tabs;
        tabs.entries[0] = {0, 1000, GRE_ADJUST_LEFT, 0, 0};
        tabs.entries[1] = {1000, sumWidth, GRE_ADJUST_RIGHT, 2, 1};
        static_assert(sizeof tabs == 24);
        sendBlock(WM_GRE_FIELD_SET_TABS, table, reinterpret_cast<uintptr_t>(&tabs));
    }
};

// The words of the line that begins with the word, after it.
std::vector<std::string> WordsAfter(const std::string& text, const std::string& first) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words = Tokens(line);
        if (!words.empty() && words[0] == first) return {words.begin() + 1, words.end()};
    }
    return {};
}

}  // namespace

// A crosstab's cell shows its value rounded to the decimals its column has room for, at
// most the amounts' own, the same in every cell; "#" filling the column where not even
// the whole number fits. Never the value cut. In the preview and the text export.
TEST(WholeNumbers, CrosstabCellsShowTheirValuesRoundedToWhatTheirColumnsHold) {
    // Widths in thousandths of an inch of Arial 10's digits (0.077 inch) and point.
    const struct {
        int16_t width;
        std::vector<std::string> shown;
    } cases[] = {
        {720, {"10072.277", "18578.853"}}, {620, {"10072.28", "18578.85"}}, {540, {"10072.3", "18578.9"}},
        {420, {"10072", "18579"}},         {300, {"###", "###"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SumsCrosstab r(c.width);
        ASSERT_EQ(r.open(), 1);
        EXPECT_EQ(WordsAfter(PreviewText(r), "Row"), c.shown) << PreviewText(r);
        const std::string path = TempPath("velmora-crosstab-sums.txt");
        EXPECT_EQ(WordsAfter(Exported(r, GRE_OUTPUT_TEXT, path), "Row"), c.shown);
        DeleteFileA(path.c_str());
    }
}
