// More of what pages do: the notices of each block's placing, the report header in
// the page header's place, blocks kept in a column, and alternating line backgrounds.
#include <gtest/gtest.h>

#include "grectx.h"
#include "grepagefill.h"
#include "grepagestore.h"
#include "page_fixture.h"

namespace {

// Pairs each text with its number, counting from 1: someRows(2) gives {"R1", "1"} and {"R2", "2"},
// and a count of 0 gives no rows. The texts differ from row to row, so a test can find one row on
// a page by its text.
std::vector<std::pair<std::string, std::string>> someRows(int count) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 1; i <= count; ++i) rows.emplace_back(std::string("R").append(std::to_string(i)), std::to_string(i));
    return rows;
}

TEST(PageNotices, EachBlockIsAnnouncedAsItIsFormattedPlacedAndDone) {
    ListReport r;
    r.group(GRE_GROUP_PAGE);
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Header'");
    r.rows(someRows(1));
    ASSERT_EQ(r.open(), 1);
    r.take();
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    std::vector<uint32_t> actions;
    // Only the block notices from GRE_NOTE_BLOCK_PHASE0 up to six past GRE_NOTE_BLOCK_PHASE2 and
    // the page notice are kept, in the order they came. Other notices of the run would otherwise
    // break the exact comparison below.
    for (const Seen& s : r.take())
        if ((s.action >= GRE_NOTE_BLOCK_PHASE0 && s.action <= GRE_NOTE_BLOCK_PHASE2 + 6) || s.action == GRE_NOTE_PAGE)
            actions.push_back(s.action);
    // Page header 16/28/35, detail 22/34/41, the report footer's phase 0 (19), page
    // footer 17/29/36, then the page itself.
    EXPECT_EQ(actions, (std::vector<uint32_t>{16, 28, 35, 22, 34, 41, 19, 17, 29, 36, GRE_NOTE_PAGE}));
}

TEST(PageReportHeader, TakesThePageHeadersPlaceOnPageOneWhenAsked) {
    // The same report is built anew for both values, so nothing carries over between rounds. With
    // 1 the page header and the title are both on page one; with 0 the title stands there alone.
    for (int option : {1, 0}) {
        ListReport r;
        r.group(GRE_GROUP_PAGE);
        r.group(GRE_GROUP_REPORT);
        r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "'Header'");
        r.text(r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER), "'Title'");
        // The most details that fit into a body of 9000, leaving the headers out of account. With
        // a line of 167, for example, that is 53, and the 55 rows made below must go on to a
        // second page whichever headers page one carries.
        const int per = 9000 / MetricsOfLine(r, r.detailLine).height;
        r.rows(someRows(per + 2));
        r.ctx()->reportOption = option;
        ASSERT_EQ(r.open(), 1);
        const std::vector<PageTexts> pages = AllPages(r);
        ASSERT_EQ(pages.size(), 2u);
        const std::vector<std::string> first = TextsOf(pages[0]);
        if (option) {
            EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 2), (std::vector<std::string>{"Header", "Title"}));
        } else {
            EXPECT_EQ(first.front(), "Title") << "no page header on page 1";
            EXPECT_EQ(std::count(first.begin(), first.end(), "Header"), 0);
            // The title's baseline is measured from the top of the body at 1000, which proves that
            // no empty space was left where the page header would have been.
            EXPECT_EQ(pages[0].front().y, 1000 + MetricsOfLine(r, r.blockInfo(r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER)).firstLine).baseline);
        }
        // The option touches page one only, so page two starts with the page header in both
        // rounds.
        EXPECT_EQ(TextsOf(pages[1]).front(), "Header");
    }
}

TEST(PageColumns, ABlockKeptInAColumnGoesToTheNextColumnWhole) {
    ListReport r;
    ASSERT_NE(r.send(WM_GRE_REPORT_SET_COLUMNS, 2), 0u);
    // The answer holds the column width above its low 16 bits, and the shift drops those.
    const int32_t columnWidth = static_cast<int32_t>(r.send(WM_GRE_REPORT_GET_COLUMNS) >> 16);
    const int32_t gutter = static_cast<int32_t>(r.send(WM_GRE_REPORT_GET_GUTTER));
    // A detail of four lines, kept in its column.
    uint32_t after = r.detailLine;
    // Each new line is put after the one made before it, and `after` moves on with it, so the
    // three follow the detail's own line in order.
    for (int i = 0; i < 3; ++i) {
        after = r.line(r.detail, after);
        r.text(r.detail, "'more'", 0, GRE_AUTOMATIC, after);
    }
    ASSERT_EQ(r.send(WM_GRE_SET_KEEP, 2, r.detail), 0);
    // The height is read after the three lines are added, since the count of blocks for a column
    // rests on it. At 668, for example, 13 blocks take 8684 of 9000: a line of the next block
    // would still fit in the rest, the whole block would not.
    const int32_t height = r.blockInfo(r.detail).height;
    const int per = 9000 / height;
    r.rows(someRows(per + 1));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 1u);
    const std::string last = std::string("R").append(std::to_string(per + 1));
    const auto it = std::find_if(pages[0].begin(), pages[0].end(), [&](const PageText& t) { return t.text == last; });
    ASSERT_NE(it, pages[0].end());
    // The first column's left edge is 1250, so the second begins one column width and one gutter
    // further on.
    EXPECT_EQ(it->x, 1250 + columnWidth + gutter) << "at the top of the second column";
    // The row's text is on the first line of its block, so a block moved whole has it less than
    // one block height below the top at 1000.
    EXPECT_LT(it->y, 1000 + height);
}

TEST(PageBackgrounds, AnAlternatingLineBackgroundIsOnEveryOtherInstance) {
    ListReport r;
    GreObjectBlock ob = {};
    ob.object = r.detailLine;
    ob.value = RGB(220, 230, 250);
    r.send(WM_GRE_SET_COLOR1, 0, &ob);
    ASSERT_EQ(r.send(WM_GRE_LINE_SET_ALTERNATE, 1, r.detailLine), 0);
    r.rows(someRows(5));
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const GrePageStores* stores = GreCurrentPageStores(r.ctx());
    // One detail is one line high, so the rows' tops are this far apart and every second one lies
    // two heights below the last.
    const int32_t height = MetricsOfLine(r, r.detailLine).height;
    std::vector<int32_t> tops;
    for (uint32_t i = 0; i < stores->fillRectCount; ++i) {
        const auto* f = static_cast<const GreFillRect*>(
            GreStoreEntry(stores->fillRects, stores->fillRectCount, i, GRE_FILL_RECT_STORE));
        // The stored rectangles have y growing upwards and the page below zero, so a top of -1000
        // is turned into a distance of 1000 from the page's top.
        tops.push_back(-f->rect.top);
    }
    // The first, third and fifth rows, starting with the first instance of the run.
    EXPECT_EQ(tops, (std::vector<int32_t>{1000, 1000 + 2 * height, 1000 + 4 * height}));
}

}  // namespace

namespace {

// A page header shows its own page's number, though it is made while the page before
// is filled; a page filled to its last line leaves no empty page behind.
TEST(PageNumbers, HeadersShowTheirOwnPageAndAFullLastPageEndsTheReport) {
    ListReport r;
    r.group(GRE_GROUP_PAGE);
    r.text(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER), "PageNumber()", 0, 1000);
    const int32_t header = MetricsOfLine(r, r.blockInfo(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)).firstLine).height;
    // The header takes its height from the body on each page. With header and line both 167, for
    // example, 8833 / 167 gives 52 details, and 104 rows fill two pages to their last line.
    const int per = (9000 - header) / MetricsOfLine(r, r.detailLine).height;
    r.rows(someRows(2 * per));
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 2u) << "exactly two full pages";
    EXPECT_EQ(pages[0].front().text, "1");
    EXPECT_EQ(pages[1].front().text, "2");
}

}  // namespace
