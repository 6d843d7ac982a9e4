// Numbers and dates in every output: a value is shown whole, or as the preview marks a
// value too wide for its field ("#" filling it), never cut, and "#" only where the value
// cannot fit. One report holds a table of values (1 to 15 digits, negatives, decimals;
// dates long and short, with times, one missing) in fields of several widths side by
// side, each row keyed; the preview's page, the plain-text file, the text on the
// clipboard, the rich-text file read back by a reader and the printed PDF read back as
// text are each checked row by row.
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
#include "grevalue.h"
#include "wendrix.h"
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

// The rows' dates as day numbers (from 1899-12-30, the time a fraction), taken in turn;
// "" is no date. Shown by a long picture in fields of kDateWidths ("D" lines) and by the
// default picture, with the time, in fields of kStampWidths ("T" lines).
const std::vector<std::string> kDates = {"45351.25", "36525.999305555", "", "2", "45565.5", "11111.75"};
constexpr const char* kLongDate = "MMMM d, yyyy";
const std::vector<int32_t> kDateWidths = {600, 1100, 1700};
const std::vector<int32_t> kStampWidths = {700, 1000, 1900};

std::string KeyOf(size_t row) {
    char key[8];
    std::snprintf(key, sizeof key, "K%02zu", row + 1);
    return key;
}

}  // namespace

namespace {

constexpr int32_t kKeyWidth = 450;
constexpr int32_t kGap = 100;

// Four lines a row: the value right-aligned in a field of each width, keyed "R" and the
// row's number, then left-aligned, keyed "L"; its date in the long picture, keyed "D",
// and in the default picture, keyed "T"; each line ends with the text "end".
struct NumberTable : ListReport {
    NumberTable() {
        const uint32_t when = input("When", GRE_TYPE_DATE, amount);
        uint32_t after = 0;
        const struct {
            char key;
            uint16_t adjust;
            const char* formula;
            const char* picture;
            const std::vector<int32_t>& widths;
        } lines[] = {{'R', GRE_ADJUST_RIGHT, "Amount", "#,##0.###", kWidths},
                     {'L', GRE_ADJUST_LEFT, "Amount", "#,##0.###", kWidths},
                     {'D', GRE_ADJUST_LEFT, "When", kLongDate, kDateWidths},
                     {'T', GRE_ADJUST_RIGHT, "When", "", kStampWidths}};
        for (const auto& l : lines) {
            const uint32_t row = after = line(detail, after);
            const std::string key = std::string("'") + l.key + "' & Name";
            uint32_t f = ArialField(*this, row, 0, key.c_str(), 0, kKeyWidth);
            int32_t at = kKeyWidth + kGap;
            for (int32_t width : l.widths) {
                f = ArialField(*this, row, f, l.formula, at, width, l.adjust, l.picture);
                at += width + kGap;
            }
            ArialField(*this, row, f, "'end'", at, 500);
        }
        (void)when;
        send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
        host.types = {GRE_TYPE_STRING, GRE_TYPE_NUMBER, GRE_TYPE_DATE};
        host.rows.clear();
        for (size_t i = 0; i < kValues.size(); ++i) {
            const std::string& date = kDates[i % kDates.size()];
            host.rows.push_back(Row{KeyOf(i).substr(1), kValues[i].given, date.empty() ? ::Value{} : ::Value{date}});
        }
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
        if (t.size() != 3 || !std::strchr("RLDT", t[0]) || !isdigit(static_cast<unsigned char>(t[1]))) continue;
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

// The width of a text in Arial 10, in thousandths of an inch: measured at twenty times
// the size, where a pixel's rounding is lost.
int32_t ArialWidth(const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA font{};
    font.lfHeight = -20 * 10000 / 72;  // 10 points at 20 pixels to the thousandth of an inch
    std::strcpy(font.lfFaceName, "Arial");
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return size.cx / 20;
}

// What each field of a keyed line shows, from the tokens after the key: "#" for a field
// filled with "#", the value's text for the value whole, and anything else (a value cut)
// as it stands, which ends the reading.
std::vector<std::string> Fields(const std::vector<std::string>& tokens, const std::string& whole, size_t fields) {
    const std::vector<std::string> words = Tokens(whole);
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < fields && at < tokens.size()) {
        if (Hashes(tokens[at])) {
            out.push_back("#");
            ++at;
        } else if (!words.empty() && at + words.size() <= tokens.size() &&
                   std::equal(words.begin(), words.end(), tokens.begin() + static_cast<ptrdiff_t>(at))) {
            out.push_back(whole);
            at += words.size();
        } else {
            std::string rest;
            for (; at < tokens.size(); ++at) rest += (rest.empty() ? "" : " ") + tokens[at];
            out.push_back(rest);
        }
    }
    return out;
}

// A row's date as the engine formats it by a picture ("" the default), "" for none.
std::string DateText(const Report& r, const std::string& day, const char* picture) {
    if (day.empty()) return "";
    unsigned char cell[13] = {};
    char text[GRE_FORMATTED_SIZE] = {};
    if (!ToolsNumFromText(cell, day.c_str()) || !GreFormatDateValue(r.ctx(), cell, picture, text, sizeof text))
        return "?";
    return text;
}

}  // namespace

TEST(WholeNumbers, EveryOutputShowsANumberWholeOrMarkedAsThePreviewDoes) {
    NumberTable r;
    ASSERT_TRUE(r.ctx()->printerSelected) << "the session has a printer";
    ASSERT_EQ(r.open(), 1);
    // The preview: each value whole, or "#" filling its field where the field is too
    // narrow for it, and only there. The widest field holds every value. Within a
    // twentieth of the width either may be right: the page's device measures the text.
    const auto preview = Keyed(PreviewText(r));
    ASSERT_EQ(preview.size(), 4 * kValues.size());
    EXPECT_EQ(DateText(r, "45351.25", kLongDate), "February 29, 2024");
    for (size_t i = 0; i < kValues.size(); ++i) {
        const std::string& day = kDates[i % kDates.size()];
        const struct {
            char key;
            std::string whole;
            const std::vector<int32_t>& widths;
        } lines[] = {{'R', kValues[i].shown, kWidths},
                     {'L', kValues[i].shown, kWidths},
                     {'D', DateText(r, day, kLongDate), kDateWidths},
                     {'T', DateText(r, day, ""), kStampWidths}};
        for (const auto& l : lines) {
            const std::string key = l.key + KeyOf(i).substr(1);
            SCOPED_TRACE(key + " " + l.whole);
            const std::vector<std::string> shown = Fields(preview.at(key), l.whole, l.widths.size());
            if (l.whole.empty()) {
                EXPECT_TRUE(shown.empty());
                continue;
            }
            ASSERT_EQ(shown.size(), l.widths.size());
            const int32_t needed = ArialWidth(l.whole);
            for (size_t w = 0; w < shown.size(); ++w) {
                SCOPED_TRACE(l.widths[w]);
                EXPECT_TRUE(shown[w] == l.whole || shown[w] == "#") << shown[w];
                if (needed * 20 < l.widths[w] * 19) {
                    EXPECT_EQ(shown[w], l.whole) << "fits in " << needed;
                } else if (needed * 20 > l.widths[w] * 21) {
                    EXPECT_EQ(shown[w], "#") << "needs " << needed;
                }
            }
            EXPECT_EQ(shown.back(), l.whole);
        }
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

// A crosstab of one row, one column a customer, shown in the report footer by a field
// in Arial 10 whose tab columns are the row's heading and then a column of the given
// width for the statistic (Sum unless told), over and over; no picture. The rows by
// default: 10072.277 for one customer, 18578.853 from two rows for the other.
using Rows = std::vector<std::pair<std::string, std::string>>;
const Rows kSalesRows = {{"Ann", "10072.277"}, {"Bob", "18000.5"}, {"Bob", "578.353"}};
constexpr uint32_t kSumStat = 10, kAverageStat = 1;

struct SumsCrosstab : ListReport {
    explicit SumsCrosstab(int16_t sumWidth, const Rows& values = kSalesRows, uint32_t stat = kSumStat) {
        send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
        rows(values);
        const uint32_t made = sumsCrosstab("Sales", "'Row'", "Name");
        if (stat != kSumStat) {
            sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, made, kSumStat, 0);
            sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, made, stat, 1);
        }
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

// "#" in an expected list stands for a column filled with "#".
bool ShowsAsExpected(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    if (shown.size() != expected.size()) return false;
    for (size_t i = 0; i < shown.size(); ++i)
        if (expected[i] == "#" ? !Hashes(shown[i]) : shown[i] != expected[i]) return false;
    return true;
}

}  // namespace

// A crosstab's cell shows its value rounded to the decimals its column has room for, at
// most the amounts' own (an average: its own), the same in every cell; "#" filling the
// column where not even the whole number fits, and such a value takes no decimals from
// the others. Never the value cut. In the preview and the text export.
TEST(WholeNumbers, CrosstabCellsShowTheirValuesRoundedToWhatTheirColumnsHold) {
    // Widths in thousandths of an inch of Arial 10's digits (0.077 inch) and point.
    const Rows oneWide = {{"Ann", "-0.25"}, {"Bob", "99.995"}, {"Cy", "-123456789.5"}, {"Dee", "0"}};
    const Rows wholeNumbers = {{"Ann", "1"},  {"Ann", "2"},  {"Bob", "6"}, {"Bob", "6"},
                               {"Bob", "7"},  {"Bob", "6"},  {"Bob", "6"}};
    const struct {
        int16_t width;
        Rows rows;
        uint32_t stat;
        std::vector<std::string> shown;
        bool exported = true;  // also checked in the text export
    } cases[] = {
        {720, kSalesRows, kSumStat, {"10072.277", "18578.853"}},
        {620, kSalesRows, kSumStat, {"10072.28", "18578.85"}},
        {540, kSalesRows, kSumStat, {"10072.3", "18578.9"}},
        {420, kSalesRows, kSumStat, {"10072", "18579"}},
        {300, kSalesRows, kSumStat, {"#", "#"}},
        {540, oneWide, kSumStat, {"-0.250", "99.995", "#", "0.000"}},
        {380, oneWide, kSumStat, {"-0.3", "100.0", "#", "0.0"}},
        {720, wholeNumbers, kAverageStat, {"1.5", "6.2"}},
        {720, {{"Ann", "1"}, {"Ann", "1"}, {"Ann", "2"}}, kAverageStat, {"1.3333333"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.rows.front().second);
        SumsCrosstab r(c.width, c.rows, c.stat);
        ASSERT_EQ(r.open(), 1);
        const std::string preview = PreviewText(r);
        EXPECT_TRUE(ShowsAsExpected(WordsAfter(preview, "Row"), c.shown)) << preview;
        if (!c.exported) continue;
        const std::string path = TempPath("velmora-crosstab-sums.txt");
        const std::string exported = Exported(r, GRE_OUTPUT_TEXT, path);
        EXPECT_TRUE(ShowsAsExpected(WordsAfter(exported, "Row"), c.shown)) << exported;
        DeleteFileA(path.c_str());
    }
}
