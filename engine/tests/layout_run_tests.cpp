// A new report laid out by the engine's default layout over a user's CSV file, run: what
// its pages show of each value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "file_fixture.h"
#include "grectx.h"
#include "grefonts.h"
#include "gregee.h"
#include "grelaygen.h"
#include "grergprt.h"
#include "gretxtfile.h"
#include "grevalue.h"
#include "page_fixture.h"
#include "wendrix.h"

namespace {

// A day number (a fraction for the time of day) as the picture shows it; none: the
// report's default date picture.
std::string DateText(const Report& r, const char* dayNumber, const char* shownBy = nullptr) {
    unsigned char cell[13] = {};
    ToolsNumFromText(cell, dayNumber);
    char picture[64] = {};
    if (shownBy) lstrcpynA(picture, shownBy, sizeof picture);
    else GreDefaultDatePicture(picture, sizeof picture);
    char text[GRE_FORMATTED_SIZE] = {};
    EXPECT_EQ(GreFormatDateValue(r.ctx(), cell, picture, text, sizeof text), 1);
    return text;
}

// A report of the inputs (name and type, in order) linked to the file and laid out by
// the default layout.
void LayOutOver(const Report& r, const std::string& path, const std::vector<std::pair<const char*, uint16_t>>& inputs) {
    r.send(WM_GRE_REPORT_NEW_LAYOUT);
    uint32_t after = 0;
    for (const auto& [name, type] : inputs) after = r.input(name, type, after);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    EXPECT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT, 1), 1);
}

// Every text of every page of a run of the report.
std::vector<std::string> RunTexts(const Report& r) {
    std::vector<std::string> texts;
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN), 1);
    for (const PageTexts& page : AllPages(r))
        for (const std::string& t : TextsOf(page)) texts.push_back(t);
    r.send(WM_GRE_RUN_CLOSE);
    return texts;
}

// Numbers with two decimals and digits wider than a short amount, a zero, a missing
// value and ISO dates under a title line: the default widths show every value whole.
TEST(DefaultLayoutRun, EveryValueOfAUsersFileShowsWholeInTheFieldsItMakes) {
    TempFolder folder("gre_layout_run");
    const std::string path = folder.file("sales.csv");
    const std::string sep(1, GetListSeparator());
    const std::string csv = "region" + sep + "order_date" + sep + "unit_price" + sep + "amount\r\n" +  //
                            "North" + sep + "2024-12-18" + sep + "258.44" + sep + "9303.84\r\n" +       //
                            "South" + sep + "2024-01-31" + sep + "0" + sep + "\r\n" +                    //
                            "East" + sep + "2024-10-18" + sep + "779.93" + sep + "69993.00\r\n";
    WriteBytes(path, Bytes(csv.begin(), csv.end()));

    Report r;
    LayOutOver(r, path, {{"region", GRE_TYPE_STRING}, {"order_date", GRE_TYPE_DATE}, {"unit_price", GRE_TYPE_NUMBER},
                         {"amount", GRE_TYPE_NUMBER}});
    const std::vector<std::string> texts = RunTexts(r);

    for (const std::string& t : texts) EXPECT_EQ(t.find('#'), std::string::npos) << t;
    // A column's numbers with one number of decimals: its most.
    const std::vector<std::string> shown = {"North", "258.44", "9303.84", "0.00", "779.93", "69993.00",
                                            DateText(r, "45644"), DateText(r, "45322"), DateText(r, "45583")};
    std::string all;
    for (const std::string& t : texts) all += "[" + t + "] ";
    for (const std::string& value : shown)
        EXPECT_NE(std::find(texts.begin(), texts.end(), value), texts.end()) << value << " is not among " << all;
}

// Amounts of 5, 7 and 9 digits before the point, negative ones, decimals of one and two
// places in one column, and dates with their times, in files of a user: the default
// layout over the linked file makes each number and date field wide enough for every
// value of it in the report's font, and shows a column's numbers with one number of
// decimals; no value of the run shows "#" or stands cut.
TEST(DefaultLayoutRun, FieldsHoldTheWidestValuesOfTheLinkedFileWithOneNumberOfDecimals) {
    struct FileCase {
        const char* what;
        std::vector<std::string> lines;  // after the title line "region,amount,when"
        std::vector<std::string> shown;  // texts the run shows, day numbers for dates as "#day"
        std::vector<std::string> names = {"region", "amount", "when"};  // the title line's
    };
    const FileCase cases[] = {
        // Dates that carry times of day show them (with seconds where some have them).
        {"amounts of 5, 7 and 9 digits",
         {"North,94759.52,2024-12-28", "South,-12345.67,2024-09-30", "East,1234567.5,2024-12-18",
          "West,-123456789.25,2024-12-28 23:59:59"},
         {"94759.52", "-12345.67", "1234567.50", "-123456789.25", "#45654", "#45565", "#45644", "#45654.99998843"}},
        {"one and two decimals in one column", {"North,3.01,2024-01-31", "North,30.1,2024-01-31T08:15", "South,33.11,"},
         {"3.01", "30.10", "33.11", "#45322", "#45322.34375"}},
        {"whole amounts", {"North,120000,2024-01-31", "South,-7,2024-01-31"}, {"120000", "-7"}},
        {"headings wider than their values",
         {"North,7,2024-01-31", "South,0.5,"},
         {"7.0", "0.5"},
         {"region_where_it_was_sold_in_the_end", "weight_kg_after_drying", "picked_on_the_day_of"}},
    };
    TempFolder folder("gre_layout_fit");
    const std::string sep(1, GetListSeparator());
    int made = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string csv = c.names[0] + sep + c.names[1] + sep + c.names[2] + "\r\n";
        for (std::string line : c.lines) {
            for (char& ch : line)
                if (ch == ',') ch = sep[0];
            csv += line + "\r\n";
        }
        const std::string path = folder.file(("fit" + std::to_string(++made) + ".csv").c_str());
        WriteBytes(path, Bytes(csv.begin(), csv.end()));
        Report r;
        LayOutOver(r, path,
                   {{c.names[0].c_str(), GRE_TYPE_STRING}, {c.names[1].c_str(), GRE_TYPE_NUMBER}, {c.names[2].c_str(), GRE_TYPE_DATE}});

        // Each field holds each value the run shows, in the report's default font.
        const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        std::vector<GreFieldInfo> fields;
        for (uint32_t line = r.blockInfo(detail).firstLine; line; line = r.lineInfo(line).next)
            for (uint32_t f = r.lineInfo(line).firstField; f; f = r.fieldInfo(f).next) fields.push_back(r.fieldInfo(f));
        ASSERT_EQ(fields.size(), 3u);
        // A date column whose values carry times shows them: its field's picture holds
        // the hours and minutes after the date.
        const std::string datePicture = fields[2].picture;
        const bool times = std::any_of(c.shown.begin(), c.shown.end(), [](const std::string& s) { return s.find('.') != std::string::npos && s[0] == '#'; });
        EXPECT_EQ(datePicture.find("hhhh:mm") != std::string::npos, times) << datePicture;
        std::vector<std::string> expected;
        for (const std::string& s : c.shown)
            expected.push_back(s[0] == '#' ? DateText(r, s.c_str() + 1, datePicture.empty() ? nullptr : datePicture.c_str()) : s);
        for (const std::string& s : expected) {
            const bool date = std::find(c.shown.begin(), c.shown.end(), s) == c.shown.end();
            EXPECT_GE(static_cast<int32_t>(fields[date ? 2 : 1].width), GreDefaultFontTextWidth(r.ctx(), s.c_str())) << s;
        }

        // Each column's heading stands whole over its field: one heading a column.
        const uint32_t header = r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
        size_t headings = 0;
        for (uint32_t line = r.blockInfo(header).firstLine; line; line = r.lineInfo(line).next)
            for (uint32_t f = r.lineInfo(line).firstField; f; f = r.fieldInfo(f).next) {
                char text[256] = {};
                GEEGetExpressionText(r.expressions(), GreHexp(r.fieldInfo(f).formula), sizeof text, text);
                for (const std::string& name : c.names) {
                    if (text != "'" + name + "'") continue;
                    ++headings;
                    EXPECT_GE(static_cast<int32_t>(r.fieldInfo(f).width), GreDefaultFontTextWidth(r.ctx(), name.c_str()))
                        << name;
                }
            }
        EXPECT_EQ(headings, c.names.size());

        const std::vector<std::string> texts = RunTexts(r);
        std::string all;
        for (const std::string& t : texts) all += "[" + t + "] ";
        for (const std::string& t : texts) EXPECT_EQ(t.find('#'), std::string::npos) << all;
        for (const std::string& value : expected)
            EXPECT_NE(std::find(texts.begin(), texts.end(), value), texts.end()) << value << " is not among " << all;
        for (const std::string& name : c.names)
            EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name << " is not among " << all;
    }
}

// The width of a text in a font of the given face and points on the screen, in
// thousandths of an inch.
int32_t ScreenWidth(const char* face, int points, const char* text) {
    const HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, face);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size = {};
    GetTextExtentPoint32A(screen, text, lstrlenA(text), &size);
    SelectObject(screen, old);
    DeleteObject(font);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return size.cx * 1000 / perInch;
}

// The default widths follow the report's default font, the one new fields take: a
// plain amount and a date fit in it before and after the font is changed (to a larger
// one: the letter of the screen's own font would leave both cut).
TEST(DefaultLayoutRun, DefaultWidthsHoldAnAmountAndADateInTheReportsDefaultFont) {
    Report r;
    const struct {
        const char* face;
        int points;
    } fonts[] = {{"Times New Roman", 10}, {"Arial", 24}, {"Times New Roman", 16}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.points));
        if (f.points != 10) {
            LOGFONTA font = {};
            lstrcpynA(font.lfFaceName, f.face, LF_FACESIZE);
            font.lfHeight = f.points * 100;
            ASSERT_EQ(r.send(WM_GRE_SET_DEFAULT_FONT, 0, &font), 1);
        }
        EXPECT_GE(GreDefaultFieldWidth(r.ctx(), GRE_TYPE_NUMBER), ScreenWidth(f.face, f.points, "9303.84"));
        EXPECT_GE(GreDefaultFieldWidth(r.ctx(), GRE_TYPE_DATE), ScreenWidth(f.face, f.points, "12/18/2024"));
        EXPECT_GE(GreDefaultFieldWidth(r.ctx(), GRE_TYPE_STRING), ScreenWidth(f.face, f.points, "Northern Territories"));
    }
}

// Today as the report's default date picture shows it.
std::string Today(const Report& r) {
    unsigned char cell[13] = {};
    EXPECT_EQ(GreCurrentDate(cell), 1);
    char picture[64] = {};
    GreDefaultDatePicture(picture, sizeof picture);
    char text[GRE_FORMATTED_SIZE] = {};
    EXPECT_EQ(GreFormatDateValue(r.ctx(), cell, picture, text, sizeof text), 1);
    return text;
}

// Every field of every block: where it stands and how wide it is, with its place.
struct FieldPlace {
    int32_t left, width;
    std::string where;
};
std::vector<FieldPlace> FieldPlaces(const Report& r) {
    std::vector<FieldPlace> places;
    for (uint16_t row = 0; row < GRE_GROUP_ROWS; ++row)
        for (uint16_t slot = 0; slot < GRE_GROUP_COLUMN; ++slot) {
            const uint32_t block = r.block(row, slot);
            int n = 0;
            for (uint32_t line = block ? r.blockInfo(block).firstLine : 0; line; line = r.lineInfo(line).next)
                for (uint32_t f = r.lineInfo(line).firstField; f; f = r.fieldInfo(f).next, ++n) {
                    const GreFieldInfo info = r.fieldInfo(f);
                    places.push_back({static_cast<int32_t>(info.left), static_cast<int32_t>(info.width),
                                      "row " + std::to_string(row) + " slot " + std::to_string(slot) + " field " +
                                          std::to_string(n)});
                }
        }
    return places;
}

// The default layouts, of a new report's inputs and of a report over a user's file,
// in inches and in centimetres with the designer's grid, on every paper that Format
// Report names and in a larger default font: every field lies inside the margins, and
// the run shows every text whole (today's date, the captions, the values).
TEST(DefaultLayoutRun, EveryFieldLiesInsideTheMarginsAndShowsWholeInEveryUnitAndPaper) {
    TempFolder folder("gre_layout_fit");
    const std::string path = folder.file("orders.csv");
    const std::string sep(1, GetListSeparator());
    const std::string csv = "customer" + sep + "ordered" + sep + "amount\r\n" +                 //
                            "Northwind Traders" + sep + "2024-12-18" + sep + "-1234567.891\r\n" +  //
                            "A" + sep + "2024-01-31" + sep + "0\r\n";
    WriteBytes(path, Bytes(csv.begin(), csv.end()));
    const std::vector<std::pair<const char*, uint16_t>> inputs = {
        {"customer", GRE_TYPE_STRING}, {"ordered", GRE_TYPE_DATE}, {"amount", GRE_TYPE_NUMBER}};

    size_t count = 0;
    const GreStandardPaper* papers = GreStandardPapers(&count);
    struct Setting {
        const GreStandardPaper* paper;
        int points;  // of the default font, Arial when not 0
    };
    std::vector<Setting> settings;
    for (size_t i = 0; i < count; ++i) settings.push_back({&papers[i], 0});
    settings.push_back({GreStandardPaperOfCode(DMPAPER_LETTER), 24});
    for (const Setting& s : settings)
        for (const bool metric : {false, true})
            for (const bool overFile : {false, true}) {
                SCOPED_TRACE(std::to_string(s.paper->width) + " x " + std::to_string(s.paper->height) +
                             (metric ? ", centimetres" : ", inches") + (overFile ? ", over a file" : ", new report") +
                             (s.points ? ", Arial " + std::to_string(s.points) : ""));
                Report r;
                r.send(WM_GRE_SET_METRIC, metric ? 1 : 0);
                r.send(WM_GRE_SET_GRID, 0, 0x20001);  // the grid of the designer's new report
                const GrePageSize size = {s.paper->width, s.paper->height};
                ASSERT_EQ(r.send(WM_GRE_REPORT_SET_PAGE_SIZE, s.paper->code, &size), 1);
                if (s.points) {
                    LOGFONTA font = {};
                    lstrcpynA(font.lfFaceName, "Arial", LF_FACESIZE);
                    font.lfHeight = s.points * 100;
                    ASSERT_EQ(r.send(WM_GRE_SET_DEFAULT_FONT, 0, &font), 1);
                }
                if (overFile) {
                    LayOutOver(r, path, inputs);
                } else {
                    r.send(WM_GRE_REPORT_NEW_LAYOUT);
                    uint32_t after = 0;
                    for (const auto& [name, type] : inputs) after = r.input(name, type, after);
                    ASSERT_EQ(r.send(WM_GRE_REPORT_DEFAULT_LAYOUT, 1), 1);
                }
                const GrePageInfo page = r.pageInfo();
                const int32_t usable = page.pageWidth - page.left - page.right;
                for (const FieldPlace& f : FieldPlaces(r)) {
                    EXPECT_GE(f.left, 0) << f.where;
                    EXPECT_LE(f.left + f.width, usable) << f.where << ": " << f.left << " + " << f.width;
                }
                std::vector<std::string> shown = {Today(r), "customer", "ordered", "amount"};
                if (overFile)
                    for (const char* value : {"Northwind Traders", "-1234567.891", "0.000"}) shown.push_back(value);
                const std::vector<std::string> texts = RunTexts(r);
                std::string all;
                for (const std::string& t : texts) all += "[" + t + "] ";
                for (const std::string& text : shown)
                    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << " is not among " << all;
            }
}

}  // namespace
