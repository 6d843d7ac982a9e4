// Pages of a run: what each page holds and where, for reports of a few shapes; page
// breaks, kept blocks and groups, blocks taller than a page, page header and footer that
// leave no room, columns, wrapped texts and repeated values.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "grectx.h"
#include "grergrec.h"
#include "page_fixture.h"

namespace {

constexpr int32_t kTop = 1000, kLeft = 1250, kArea = 9000;  // letter with the fixture's margins

// "Name 12" and its kind: texts put together without the compiler's overlap warnings.
std::string label(const char* prefix, int n) {
    std::string s(prefix);
    s.append(std::to_string(n));
    return s;
}
std::string nameOf(int n) { return label("Name ", n); }

std::vector<std::pair<std::string, std::string>> numbered(int count, const char* prefix = "Name ") {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < count; ++i) rows.emplace_back(label(prefix, i + 1), std::to_string((i + 1) * 10));
    return rows;
}

// A list with a page header "Header" and a page footer showing the page number.
struct HeadedList : ListReport {
    uint32_t headerLine = 0, footerLine = 0;
    HeadedList() {
        group(GRE_GROUP_PAGE);
        text(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Header'");
        headerLine = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)).firstLine;
        text(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "PageNumber()", 3000, 1000);
        footerLine = blockInfo(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)).firstLine;
    }
    LineMetrics header() const { return MetricsOfLine(*this, headerLine); }
    LineMetrics footer() const { return MetricsOfLine(*this, footerLine); }
    LineMetrics detailLineMetrics() const { return MetricsOfLine(*this, detailLine); }
    // Details that one page takes.
    int perPage() const { return (kArea - header().height - footer().height) / detailLineMetrics().height; }
};

// The expected runs of a page of HeadedList holding rows first..last (from 1).
PageTexts expectedPage(const HeadedList& r, int page, int first, int last) {
    const LineMetrics h = r.header(), f = r.footer(), d = r.detailLineMetrics();
    PageTexts texts;
    texts.push_back({"Header", kLeft, kTop + h.baseline, 'L'});
    for (int i = first; i <= last; ++i) {
        const int32_t y = kTop + h.height + (i - first) * d.height + d.baseline;
        texts.push_back({nameOf(i), kLeft, y, 'L'});
        texts.push_back({std::to_string(i * 10), kLeft + 2500, y, 'L'});
    }
    texts.push_back({std::to_string(page), kLeft + 3000, kTop + kArea - f.height + f.baseline, 'L'});
    return texts;
}

TEST(PageLayout, AShortReportIsOnePageWithItsHeaderDetailsAndFooter) {
    HeadedList r;
    r.rows(numbered(3));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], expectedPage(r, 1, 1, 3));
    // After the last page: no further page, and the last one stays current.
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(CurrentPageTexts(r), pages[0]);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1);
}

TEST(PageLayout, DetailsFlowOverPagesEachWithItsHeaderAndFooter) {
    HeadedList r;
    const int per = r.perPage();
    r.rows(numbered(2 * per + 5));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], expectedPage(r, 1, 1, per));
    EXPECT_EQ(pages[1], expectedPage(r, 2, per + 1, 2 * per));
    EXPECT_EQ(pages[2], expectedPage(r, 3, 2 * per + 1, 2 * per + 5));
}

TEST(PageLayout, AReportWithoutRowsStillHasItsPage) {
    HeadedList r;
    r.group(GRE_GROUP_REPORT);
    r.text(r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), "'The end'");
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TextsOf(pages[0]), (std::vector<std::string>{"Header", "The end", "1"}));
}

// A page footer that shows the name of the last row on its page, not of the row that
// starts the next page.
TEST(PageLayout, APageFooterShowsTheLastRowOfItsPage) {
    HeadedList r;
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER), "Name", 0, 2000, r.footerLine);
    const int per = r.perPage();
    r.rows(numbered(per + 3));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 2u);
    // The footer's texts come last: the name, then the page number.
    ASSERT_GE(pages[0].size(), 2u);
    EXPECT_EQ(pages[0][pages[0].size() - 2].text, nameOf(per));
    EXPECT_EQ(pages[1][pages[1].size() - 2].text, nameOf(per + 3));
}

// Break groups: a city header and a footer with the city's count, kept together.
struct CityReport : ListReport {
    uint32_t city = 0, cityGroup = 0;
    CityReport() {
        city = input("City", GRE_TYPE_STRING, amount);
        cityGroup = group(1, city);
        text(block(1, GRE_SLOT_HEADER), "'City ' & City");
        text(block(1, GRE_SLOT_FOOTER), "'End ' & City");
        host.types.push_back(GRE_TYPE_STRING);
    }
    // Rows of cities with as many orders each.
    void cities(const std::vector<int>& counts) {
        host.rows.clear();
        for (size_t c = 0; c < counts.size(); ++c)
            for (int i = 0; i < counts[c]; ++i)
                host.rows.push_back(Row{label("N", i + 1), std::to_string(i), label("C", static_cast<int>(c + 1))});
    }
};

// The page each text begins on (from 1).
int pageOf(const std::vector<PageTexts>& pages, const std::string& text) {
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PageText& t : pages[p])
            if (t.text == text) return static_cast<int>(p + 1);
    return 0;
}

TEST(PageKeep, AGroupKeptOnAPageMovesWholeToTheNextPageWhenItDoesNotFit) {
    CityReport r;
    const int32_t line = MetricsOfLine(r, r.detailLine).height;
    const int per = kArea / line;
    // The first city leaves room for a few lines; the second needs more than that.
    r.cities({per - 6, 8});
    ASSERT_EQ(r.send(WM_GRE_SET_KEEP, 1, r.cityGroup), 0);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pageOf(pages, "End C1"), 1);
    EXPECT_EQ(pageOf(pages, "City C2"), 2) << "the page broke before the header";
    EXPECT_EQ(pages[1].front().text, "City C2");
    EXPECT_EQ(pages[1].front().y, kTop + MetricsOfLine(r, r.blockInfo(r.block(1, GRE_SLOT_HEADER)).firstLine).baseline);
}

TEST(PageKeep, AKeptGroupThatFitsStaysAndOneTallerThanAPageFlows) {
    CityReport r;
    const int32_t line = MetricsOfLine(r, r.detailLine).height;
    const int per = kArea / line;
    r.cities({3, 4, 2 * per});
    ASSERT_EQ(r.send(WM_GRE_SET_KEEP, 1, r.cityGroup), 0);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    EXPECT_EQ(pageOf(pages, "City C2"), 1) << "the second city fits under the first";
    EXPECT_EQ(pageOf(pages, "City C3"), 2) << "the tall city starts a page and flows";
    EXPECT_EQ(pageOf(pages, "End C3"), 4);
    EXPECT_EQ(pages.size(), 4u);
}

TEST(PageKeep, ABlockKeptOnAPageIsNotSplitAndDoesNotLeaveAnEmptyPage) {
    ListReport r;
    // A detail of three lines, kept whole.
    const uint32_t second = r.line(r.detail, r.detailLine);
    r.text(r.detail, "'second'", 0, GRE_AUTOMATIC, second);
    r.text(r.detail, "'third'", 0, GRE_AUTOMATIC, r.line(r.detail, second));
    const int32_t height = r.blockInfo(r.detail).height;
    const int perPage = kArea / height;
    r.rows(numbered(perPage + 1));
    ASSERT_EQ(r.send(WM_GRE_SET_KEEP, 1, r.detail), 0);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pageOf(pages, nameOf(perPage)), 1);
    EXPECT_EQ(pageOf(pages, nameOf(perPage + 1)), 2);
    // Every page holds whole blocks: three texts of each detail's lines and its two fields.
    EXPECT_EQ(pages[0].size() % 4, 0u);
}

TEST(PageBreaks, AForcedBreakStartsANewPageButNeverMakesAnEmptyOne) {
    ListReport r;
    // A break before the detail's line: every row on a page of its own, the first one
    // on page 1 (the break at the top of an empty page is not taken).
    r.send(WM_GRE_LINE_SET_EJECT, GRE_BREAK_PAGE, r.detailLine);
    r.rows(numbered(3));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 3u);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(TextsOf(pages[p]), (std::vector<std::string>{nameOf(p + 1), std::to_string((p + 1) * 10)}));
}

// A text taller than a page flows over the pages row by row: no row is cut, none is
// lost, none comes twice.
TEST(PageBreaks, AWrappedTextTallerThanAPageSplitsBetweenRows) {
    HeadedList r;
    std::string words;
    for (int i = 1; i <= 400; ++i) words.append(label("word", i)).append(" ");
    const uint32_t field = r.text(r.detail, std::string("'").append(words).append("'").c_str(), 0, 1500, r.line(r.detail, r.detailLine));
    ASSERT_EQ(r.send(WM_GRE_FIELD_SET_DROP_DOWN, 5, field), 1);
    r.rows(numbered(1));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_GE(pages.size(), 2u);
    std::string seen;
    const int32_t footerTop = kTop + kArea - r.footer().height;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].front().text, "Header");
        EXPECT_EQ(pages[p].back().text, std::to_string(p + 1));
        for (const PageText& t : pages[p]) {
            if (t.text.rfind("word", 0) != 0) continue;
            EXPECT_LT(t.y, footerTop) << "a row drawn into the footer on page " << p + 1;
            // A row keeps the blanks it ends with; words are counted once each.
            std::string row = t.text;
            while (!row.empty() && row.back() == ' ') row.pop_back();
            seen.append(row).append(" ");
        }
    }
    EXPECT_EQ(seen, words);
}

// A page header and footer that leave no room for the body: the run still moves on, a
// row a page, and no page is empty.
TEST(PageBreaks, AHeaderAndFooterThatFillThePageNeverHangTheRun) {
    HeadedList r;
    ASSERT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 6000, r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)), 0);
    ASSERT_EQ(r.send(WM_GRE_SET_MINIMUM_HEIGHT, 3500, r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)), 0);
    r.rows(numbered(4));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r, 20);
    ASSERT_EQ(pages.size(), 4u);
    for (size_t p = 0; p < pages.size(); ++p)
        EXPECT_NE(pageOf({pages[p]}, nameOf(p + 1)), 0) << "page " << p + 1;
}

TEST(PageColumns, LabelsFillTheFirstColumnThenTheSecond) {
    ListReport r;
    ASSERT_NE(r.send(WM_GRE_REPORT_SET_COLUMNS, 2), 0u);
    ASSERT_NE(r.send(WM_GRE_REPORT_SET_GUTTER, 500), 0u);
    const int32_t columnWidth = static_cast<int32_t>(r.send(WM_GRE_REPORT_GET_COLUMNS) >> 16);
    const LineMetrics d = MetricsOfLine(r, r.detailLine);
    const int per = kArea / d.height;
    r.rows(numbered(per + 2));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 1u);
    auto find = [&](const std::string& text) {
        for (const PageText& t : pages[0])
            if (t.text == text) return t;
        return PageText{};
    };
    EXPECT_EQ(find("Name 1"), (PageText{"Name 1", kLeft, kTop + d.baseline, 'L'}));
    EXPECT_EQ(find(nameOf(per)).x, kLeft);
    EXPECT_EQ(find(nameOf(per + 1)),
              (PageText{nameOf(per + 1), kLeft + columnWidth + 500, kTop + d.baseline, 'L'}));
}

TEST(PageValues, RepeatedValuesAreSuppressedAndShowAgainOnANewPage) {
    HeadedList r;
    const uint32_t field = r.blockInfo(r.detail).firstLine ? r.lineInfo(r.detailLine).firstField : 0;
    // The first field of the line is the amount (fields are made at the line's head).
    ASSERT_EQ(r.send(WM_GRE_FIELD_SET_SUPPRESS_REPEATING, 1, field), 1);
    const int per = r.perPage();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < per + 2; ++i) rows.emplace_back(nameOf(i + 1), i < 3 ? "5" : "7");
    r.rows(rows);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 2u);
    auto count = [](const PageTexts& page, const char* text) {
        return std::count_if(page.begin(), page.end(), [&](const PageText& t) { return t.text == text; });
    };
    EXPECT_EQ(count(pages[0], "5"), 1);
    EXPECT_EQ(count(pages[0], "7"), 1);
    EXPECT_EQ(count(pages[1], "7"), 1) << "the value shows again at the top of the next page";
}

// A line that suppresses itself when blank: a plain input with text keeps it.
TEST(PageValues, ABlankLineTakesNoRoomAndALineWithAValueShows) {
    ListReport r;
    ASSERT_EQ(r.send(WM_GRE_LINE_SET_BLANK_SUPPRESS, 1, r.detailLine), 1);
    r.host.rows = {Row{"Ann", "1"}, Row{std::nullopt, std::nullopt}, Row{"Bob", "2"}};
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 1u);
    const LineMetrics d = MetricsOfLine(r, r.detailLine);
    EXPECT_EQ(pages[0], (PageTexts{{"Ann", kLeft, kTop + d.baseline, 'L'},
                                   {"1", kLeft + 2500, kTop + d.baseline, 'L'},
                                   {"Bob", kLeft, kTop + d.height + d.baseline, 'L'},
                                   {"2", kLeft + 2500, kTop + d.height + d.baseline, 'L'}}));
}

}  // namespace
