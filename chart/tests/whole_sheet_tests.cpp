// The chart's whole sheet: the pages it offers in design and live mode, the tab it
// opens at, the style page of each graph type, the host's modal bracket around it, and
// no page left behind.
#include <gtest/gtest.h>

#include "bastrelhost.h"
#include "bastreltest.h"
#include "galleries.h"
#include "graphsheet.h"
#include "sheet_fixture.h"
#include "sheetids.h"
#include "sheetmodule.h"

// The table runs through types 0 to 23 without a gap. Types 12, 13, 19 and 22 share the no-op page
// with 0 and 23, the numbers just outside the range that has style pages.
TEST(GraphSheetPlan, EachGraphTypeHasItsStylePage) {
    const struct {
        int type;
        GraphStylePage page;
    } cases[] = {{1, kStylePie},        {2, kStylePie},    {10, kStylePolar},   {9, kStyleScatter2D}, {6, kStyleLine2D},
                 {7, kStyleLine2D},     {15, kStyleLine2D}, {16, kStyleLine2D}, {3, kStyleBar2D},     {8, kStyleArea},
                 {14, kStyleArea},      {5, kStyleGantt},  {11, kStyleHLC},     {18, kStyleHLC},      {17, kStyleBoxWhisker},
                 {4, kStyleBar3D},      {21, kStyleScatter3D}, {20, kStyleSurface}, {13, kStyleNoop},  {19, kStyleNoop},
                 {12, kStyleNoop},      {22, kStyleNoop},  {0, kStyleNoop},     {23, kStyleNoop}};
    for (const auto& c : cases) EXPECT_EQ(StylePageOf(c.type), c.page) << c.type;
}

TEST(GraphSheetPlan, PagesAndTheFirstTabByModeAndPageStates) {
    struct Case {
        const char* what;
        int live;
        // Pairs are entry first, while SetPageState takes the state first, so the loop below swaps
        // them. In live mode any state but zero drops the entry (1 and 2 both do); in design mode
        // the states are ignored, as the first case shows with entry 5.
        std::vector<std::pair<int, int>> states;  // entry, state
        bool extra;
        std::vector<int> entries;
        // The page is an entry number, the tab a position in the entries list. They part where
        // entries are left out: 15 is in no list, so page 16 is tab 15 in design mode, and tab 14
        // live, where 14 is gone too. With 4 and 5 dropped, page 4 lands on position 4, which
        // holds entry 6.
        int page, tab;
    } cases[] = {
        {"design mode: every page, Design too", 0, {{5, 1}}, false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}, 16, 15},
        {"live mode: the offered pages, never Design", 1, {}, false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, 16, 14},
        {"galleries off: page 3 is the second tab", 1, {{0, 1}, {1, 1}}, false,
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, 3, 1},
        {"a page not offered opens the next", 1, {{4, 1}, {5, 2}}, false,
         {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 16}, 4, 4},
        {"the extra page last", 1, {}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17}, 17, 15},
        {"the help entry never counts", 0, {}, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}, 16, 15},
        {"beyond the last page: the last", 1, {}, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}, 19, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGraph chart;
        chart.m_live = static_cast<int16_t>(c.live);
        for (auto [entry, state] : c.states) chart.SetPageState(static_cast<int16_t>(state), entry);
        const GraphSheetPlan plan = PlanGraphSheet(chart, c.extra);
        EXPECT_TRUE(plan.show);
        EXPECT_EQ(plan.allPages, c.live == 0);
        EXPECT_EQ(plan.entries, c.entries);
        EXPECT_EQ(GraphSheetInitialTab(plan.entries, c.page), c.tab);
    }
    // The mode is left as the constructor sets it; only the page states change between this chart
    // and a fresh one.
    CGraph closed;
    for (int entry = 0; entry < kGraphPageStates; ++entry) closed.SetPageState(1, entry);
    EXPECT_FALSE(PlanGraphSheet(closed, false).show) << "every state set, no extra page: nothing to show";
    EXPECT_TRUE(PlanGraphSheet(closed, true).show);
}

namespace {

// What was seen of the sheet, copied while it was up because the window is gone once openAt
// returns. The -1 defaults are no real tab or depth, so a look that never ran can't pass for a
// result.
struct Opened {
    bool up = false;
    int tabs = 0, active = -1, depthWhileUp = -1;
    std::string caption, activeCaption, title;
};

// The chart's whole sheet opened at the page, looked at, then cancelled.
Opened openAt(CGraph& chart, int page, CGraphPropertyPage* extra = nullptr) {
    Opened o;
    // Both lambdas hold o by reference: the look fills its fields during the call, and the result
    // is stored in o.up afterwards.
    o.up = RunOpenedSheet([&] { CGraphPropertySheet::BuildGraphSheet(&chart, page, 1, nullptr, extra); },
                          {[&] {
                              CGraphPropertySheet& s = OpenedSheet();
                              o.tabs = s.GetPageCount();
                              o.active = s.GetActiveIndex();
                              o.activeCaption = s.GetActivePage()->Caption();
                              // The depth has to be read in here: the bracket is closed again by
                              // the time the callers check for 0.
                              o.depthWhileUp = BastrelTestModalDepth();
                              char text[128] = {};
                              GetWindowTextA(s.GetSafeHwnd(), text, sizeof text);
                              o.title = text;
                          }});
    return o;
}

}  // namespace

TEST(GraphSheet, DesignModeOffersSixteenTabsOpenedAtEachRequestedPage) {
    ChartHost host;
    CGraph& g = *host.chart;
    g.m_live = 0;
    // Compared with a count taken beforehand, not with zero. It is taken once for all cases, so a
    // page left by one case fails the later ones as well.
    const int pagesBefore = CGraphPropertyPage::LiveCount();
    const struct {
        int page, tab;
        std::string caption;
    } cases[] = {{0, 0, "2D Gallery"},           {1, 1, "3D Gallery"}, {2, 2, "Style"},  {5, 5, "Axis"},
                 {12, 12, SheetString(IDD_BACKGROUND)}, {13, 13, "System"}, {14, 14, "Samples"}, {16, 15, "About"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const Opened o = openAt(g, c.page);
        ASSERT_TRUE(o.up);
        EXPECT_EQ(o.tabs, 16);
        EXPECT_EQ(o.active, c.tab);
        EXPECT_EQ(o.activeCaption, c.caption);
        EXPECT_EQ(o.title, SheetString(IDS_GRAPH_TITLE));
        EXPECT_EQ(o.depthWhileUp, 1) << "the host is told a modal sheet is up";
        EXPECT_EQ(BastrelTestModalDepth(), 0) << "and told it went, with the value it gave";
        EXPECT_EQ(CGraphPropertyPage::LiveCount(), pagesBefore) << "no page outlives the sheet";
    }
}

TEST(GraphSheet, LiveModeOffersThePagesWhoseStateIsZeroUnderTheChartsCaption) {
    ChartHost host;
    CGraph& g = *host.chart;
    g.m_live = 1;
    g.PropertyCaption = "Orders chart";
    // Live mode starts from 15 entries; the states on 0, 1 and 12 leave 12. The list then begins
    // 2, 3, so page 3 opens at tab 1.
    g.SetPageState(1, 0);
    g.SetPageState(2, 1);
    g.SetPageState(1, 12);
    g.SetPageState(0, 14);  // Design is never offered live
    const Opened o = openAt(g, 3);
    ASSERT_TRUE(o.up);
    EXPECT_EQ(o.tabs, 12) << "Style, Data Source, Titles, Axis, 3D, Fonts, Markers, Trends, Overlay, Error Bar, System, About";
    EXPECT_EQ(o.active, 1) << "the data page at its own position";
    EXPECT_EQ(o.activeCaption, SheetString(75));
    EXPECT_EQ(o.title, "Orders chart");

    // The same chart again, still live, now with no entry left to offer.
    for (int entry = 0; entry < kGraphPageStates; ++entry) g.SetPageState(1, entry);
    const Opened none = openAt(g, 0);
    EXPECT_FALSE(none.up) << "nothing offered, no extra page: nothing opens";
    EXPECT_EQ(BastrelTestModalDepth(), 0);
}

TEST(GraphSheet, ASheetThatCannotBeMadeStillEndsTheBracketAndDeletesItsPages) {
    ChartHost host;
    CGraph& g = *host.chart;
    g.m_live = 0;
    CGraphPropertyPage broken(4242, 0);  // no such template: the sheet cannot open at it
    // Counted after the extra page is constructed, so that page is part of the baseline. It lives
    // on the test's stack: the builder must delete the pages it made itself but leave this one
    // alone.
    const int pagesBefore = CGraphPropertyPage::LiveCount();
    // 17 is the extra page's entry, so the sheet is asked to open at the very page that can't be
    // created.
    const Opened o = openAt(g, 17, &broken);
    EXPECT_FALSE(o.up);
    EXPECT_EQ(BastrelTestModalDepth(), 0) << "Begin and End paired";
    EXPECT_EQ(CGraphPropertyPage::LiveCount(), pagesBefore) << "every page the builder made is gone";
}
