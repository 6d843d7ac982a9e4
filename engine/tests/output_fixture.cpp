/*
 * Builds list reports whose rows, fields and fonts are known in advance, so that tests can compare
 * a page's output with tables of expected strings. Each list's constructor lays out its lines and
 * fields first and hands its rows to the report last. The free functions go round that: they fill
 * a print request, read a file's text and cut it into pages.
 */
#include "output_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "file_fixture.h"

// "Name 1" also begins "Name 10", so a search for one row has to include the character after the
// number.
std::string PagedList::nameOf(int i) {
    std::string name = "Name ";
    name += std::to_string(i);
    return name;
}

PagedList::PagedList(int pages, bool keepPages) {
    group(GRE_GROUP_PAGE);
    text(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Orders'");
    const uint32_t footerLine = line(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER));
    text(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "'Page'", 3000, 600, footerLine);
    text(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "PageNumber()", 3700, 600, footerLine);
    // A new report keeps its pages: not kept is asked for.
    send(WM_GRE_SET_CACHE_PAGES, keepPages ? 1 : 0);
    // Rows per page: the page area less the header and footer lines.
    const uint32_t header = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)).firstLine;
    const uint32_t footer = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)).firstLine;
    // A page area height of 0 counts as not set; the page height less its top and bottom margins
    // stands in for it.
    const int32_t area = ctx()->pageAreaHeight ? ctx()->pageAreaHeight : ctx()->pageHeight - ctx()->marginTop - ctx()->marginBottom;
    perPage = (area - MetricsOfLine(*this, header).height - MetricsOfLine(*this, footer).height) /
              MetricsOfLine(*this, detailLine).height;
    // Full pages and then five rows: with 40 rows a page and 3 pages, 40 * 2 + 5 = 85 rows. The
    // last page has room for them only while perPage is at least 5.
    rowCount = perPage * (pages - 1) + 5;
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 1; i <= rowCount; ++i) values.emplace_back(nameOf(i), std::to_string(i * 10));
    rows(values);
}

// Returns the new field's id, which callers pass as the next call's after to chain the fields of a
// line; 0 starts a line.
uint32_t ArialField(const ListReport& r, uint32_t line, uint32_t after, const char* formula, uint32_t left,
                    uint32_t width, uint16_t adjust, const char* picture) {
    GreFieldCreateRecord record = Report::fieldRecord(line, r.formula(formula), left, width, after);
    record.adjust = adjust;
    std::strncpy(record.picture, picture, sizeof record.picture - 1);
    const auto made = static_cast<uint32_t>(r.send(WM_GRE_FIELD_CREATE, 0, &record));
    LOGFONTA font{};
    font.lfHeight = 1000;  // hundredths of a point
    std::strcpy(font.lfFaceName, "Arial");
    r.sendBlock(WM_GRE_FIELD_SET_FONT, made, reinterpret_cast<uintptr_t>(&font));
    return made;
}

const std::vector<CrowdedList::Row> CrowdedList::kRows = {{"Illinilli", "11", "11.00", "33.00"},
                                                          {"Bagorjo", "7", "7.00", "21.00"},
                                                          {"Wim Fitt", "123456", "123,456.00", "370,368.00"},
                                                          {"Lilli Iltij", "1234", "1,234.00", "3,702.00"}};

CrowdedList::CrowdedList() {
    const uint32_t detailRow = line(detail);
    uint32_t f = ArialField(*this, detailRow, 0, "Name", 0, 2000);
    f = ArialField(*this, detailRow, f, "Amount", 2000, 1500, GRE_ADJUST_RIGHT, "#,##0.00");
    ArialField(*this, detailRow, f, "Amount * 3", 4000, 2000, GRE_ADJUST_RIGHT, "#,##0.00");
    const uint32_t total = line(detail, detailRow);
    f = ArialField(*this, total, 0, "'Total ' & Name & ':'", 250, GRE_AUTOMATIC);
    // The picture "#0" leaves out separators and decimals, so this text matches Row::amount (1234)
    // and not Row::shown (1,234.00).
    f = ArialField(*this, total, f, "Amount", GRE_AUTOMATIC, GRE_AUTOMATIC, GRE_ADJUST_LEFT, "#0");
    f = ArialField(*this, total, f, "'orders'", GRE_AUTOMATIC, GRE_AUTOMATIC);
    // Same left and width as the tripled amount on the line above: both end at 4000 + 2000 = 6000,
    // so their right edges line up.
    ArialField(*this, total, f, "Amount * 3", 4000, 2000, GRE_ADJUST_RIGHT, "#,##0.00");
    send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
    std::vector<std::pair<std::string, std::string>> values;
    for (const Row& row : kRows) values.emplace_back(row.name, row.amount);
    rows(values);
}

const std::vector<OverflowingList::Row> OverflowingList::kRows = {
    {"Ann", "12.50", "37.50"},
    {"A remark on the delivery far longer than its field on the page", "1,234.00", "3,702.00"},
    {"Bob", "7.00", "21.00"},
    {"Wide letters WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "99.00", "297.00"},
};

OverflowingList::OverflowingList() {
    const uint32_t detailRow = line(detail);
    uint32_t f = ArialField(*this, detailRow, 0, "Name", 0, 1500);
    f = ArialField(*this, detailRow, f, "Amount", 1600, 1000, GRE_ADJUST_LEFT, "#,##0.00");
    ArialField(*this, detailRow, f, "Amount * 3", 3000, 2000, GRE_ADJUST_RIGHT, "#,##0.00");
    send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(detailLine));
    // Row holds no raw amount, so the values are spelled out here and must agree with kRows: 12.5
    // shows as 12.50 and, tripled, as 37.50. A row added to kRows needs its pair here too.
    const std::vector<std::pair<std::string, std::string>> values = {
        {kRows[0].name, "12.5"}, {kRows[1].name, "1234"}, {kRows[2].name, "7"}, {kRows[3].name, "99"}};
    rows(values);
}

GrePrintOptions PrintOptions(int32_t first, int32_t last, int32_t copies) {
    GrePrintOptions options{};
    options.allPages = first == 0 ? 1 : 0;
    options.firstPage = first;
    options.lastPage = last;
    options.copies = copies;
    options.flags = kUnattended;
    return options;
}

std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + name;
    // DeleteFileA refuses a read-only file, so the attribute is cleared first. Both calls simply
    // fail when there is no such file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    return path;
}

std::string FileText(const std::string& path) {
    if (!Exists(path)) return "";
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A missing file gives "", the same as an empty one.
std::string DataFile(const std::string& name) { return FileText(std::string(ENGINE_TEST_DATA) + "/" + name); }

// Gives one page more than there are form feeds: "a\fb" gives "a" and "b", a feed at the end adds
// an empty page, and an empty text is one empty page.
std::vector<std::string> SplitPages(const std::string& text) {
    std::vector<std::string> pages;
    size_t at = 0;
    for (;;) {
        const size_t ff = text.find('\f', at);
        pages.push_back(text.substr(at, ff == std::string::npos ? std::string::npos : ff - at));
        if (ff == std::string::npos) break;
        at = ff + 1;
    }
    return pages;
}
