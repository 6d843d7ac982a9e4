// Kept pages: served again without running the data, going back and to the last page,
// dropped when the zoom changes; the page count; painting the current page.
#include <gtest/gtest.h>

#include "grectx.h"
#include "grepagefill.h"
#include "page_fixture.h"

namespace {

std::vector<std::pair<std::string, std::string>> rowsOf(int count) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < count; ++i) {
        std::string name("Row ");
        name.append(std::to_string(i + 1));
        rows.emplace_back(name, std::to_string(i));
    }
    return rows;
}

// Enough rows for three pages.
struct ThreePages : ListReport {
    explicit ThreePages(bool keep) {
        send(WM_GRE_SET_CACHE_PAGES, keep ? 1 : 0);
        const int per = 9000 / MetricsOfLine(*this, detailLine).height;
        rows(rowsOf(2 * per + 3));
    }
};

TEST(KeptPages, GoingBackAndForthServesThePagesWithoutRunningTheData) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    const int calls = r.host.firstCalls + r.host.nextCalls;
    r.take();

    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(CurrentPageTexts(r), pages[0]);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(CurrentPageTexts(r), pages[1]);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 1) << "the last page, known now";
    EXPECT_EQ(CurrentPageTexts(r), pages[2]);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 4), 0);
    EXPECT_EQ(r.host.firstCalls + r.host.nextCalls, calls) << "no row was asked for again";
    std::vector<uint32_t> shown;
    for (const Seen& s : r.take())
        if (s.action == GRE_NOTE_PAGE) shown.push_back(s.kind);
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(KeptPages, TheLastPageIsKnownOnlyOnceTheReportIsDone) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1) << "the current page while the rest is not known";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1);
    // Forward again: page 2 is kept, page 3 is made.
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 1);
}

// Pages are recorded in zoomed pixels: a change of the zoom in one direction only
// makes them stale too.
TEST(KeptPages, AnyChangeOfTheZoomDropsThem) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(AllPages(r).size(), 3u);
    const int calls = r.host.firstCalls;
    GreEngineContext* ctx = r.ctx();
    ctx->zoomActive = 1;
    ctx->zoomNumerator = 2;
    ctx->zoomDenominator = 1;
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, calls + 1) << "page 1 was made again";
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1);
    // The same zoom again: served from the kept page.
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, calls + 1);
}

TEST(KeptPages, DiscardingThemLeavesNoPageUntilTheNextRequest) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_DISCARD_CACHED_PAGES), 1);
    EXPECT_EQ(r.ctx()->pages.metafile, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 1);
    DeleteDC(dc);
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
}

TEST(UnkeptPages, OnlyTheCurrentPageExistsAndTheRunGoesOnFromIt) {
    ThreePages r(false);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 0) << "nothing is kept";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 2);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    // The first-page request starts the data again.
    const int first = r.host.firstCalls;
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, first + 1);
    EXPECT_EQ(CurrentPageTexts(r).front().text, "Row 1");
}

TEST(PagePainting, WithoutARunItSaysSoAndWithoutAPageItDrawsNothing) {
    ListReport r;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 0);
    r.rows(rowsOf(2));
    ASSERT_EQ(r.open(), 1);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0) << "no page yet";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    GrePagePlayOptions both = {1, 1};
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &both), 1);
    DeleteDC(dc);
}

TEST(PageRequests, WithoutARunTheyAnswerZero) {
    ListReport r;
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 0);
    EXPECT_EQ(r.send(WM_GRE_DISCARD_CACHED_PAGES), 1);
    GrePageRange bad = {0, 3}, one = {2, 2}, range = {2, 5};
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &bad), 0);
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &range), 1);
    EXPECT_EQ(r.ctx()->pages.rangeOn, 1);
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &one), 1);
    EXPECT_EQ(r.ctx()->pages.rangeOn, 0) << "equal values switch the range off";
}

}  // namespace
