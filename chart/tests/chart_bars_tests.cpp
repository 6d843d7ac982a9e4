// The chart window's bars and commands: the bands, the bars each draw wants, the
// commands that open the sheet at a page and their enabled states, the colour bar, the
// status text and the cursor over the bars.
#include <gtest/gtest.h>

#include <vector>

#include "cgraph.h"
#include "graphids.h"

namespace {

// Runs three rounds with a 5 ms rest between them, so messages posted while others are handled, or
// arriving a moment later, are dispatched too. PeekMessage returns at once on an empty queue, so
// the wait is bounded, which a GetMessage loop would not promise.
void pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
}

// A chart that notes the pages its sheet is asked to open at.
class SheetLog : public CGraph {
public:
    // Pages in the order they were asked for. A test that looks at one command alone clears it
    // first.
    std::vector<int> opened;
    // Replaces the base method, so a page command leaves a number here and no sheet comes up
    // during the test.
    void ShowPropertySheet(int page) override { opened.push_back(page); }
};

// Both corners are mapped in one call, as a RECT is two POINTs in a row. The result is in the
// parent's client coordinates and so does not depend on where the chart stands on the screen.
RECT childRect(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// Sent, not posted: the command has been handled when this returns, so the checks can follow
// directly. The high word of wParam and lParam are 0, as for a menu command.
void command(CGraph& chart, UINT id) { chart.SendMessage(WM_COMMAND, id, 0); }

}  // namespace

TEST(ChartBars, BandsFromTopAndBottomAndNoBarsBelowTheSmallestChartArea) {
    struct Case {
        int width, height;
        bool page, colour, status;
        // A band left as {} means that the bar, even when created, must be hidden.
        RECT pageBand, colourBand, statusBand, chart;  // empty band: hidden
    };
    // The bands are 26, 21 and 20 high, so 200 leaves 200 - 26 - 21 - 20 = 133 for the chart, from
    // 47 to 180. The fourth case is the smallest that keeps its bars: 28 wide, with 93 - 67 = 26
    // left. One pixel less either way, 27 wide or 92 high, hides all three and gives the chart the
    // whole client area.
    const Case cases[] = {
        {300, 200, true, true, true, {0, 0, 300, 26}, {0, 26, 300, 47}, {0, 180, 300, 200}, {0, 47, 300, 180}},
        {300, 200, true, false, false, {0, 0, 300, 26}, {}, {}, {0, 26, 300, 200}},
        {300, 200, false, false, true, {}, {}, {0, 180, 300, 200}, {0, 0, 300, 180}},
        {28, 93, true, true, true, {0, 0, 28, 26}, {0, 26, 28, 47}, {0, 73, 28, 93}, {0, 47, 28, 73}},
        {27, 200, true, true, true, {}, {}, {}, {0, 0, 27, 200}},   // too narrow: no bars at all
        {300, 92, true, true, true, {}, {}, {}, {0, 0, 300, 92}},   // chart area 25 high
    };
    for (const Case& c : cases) {
        CGraph chart;
        // Set before Create, so it already holds for the messages that come during the window's
        // creation.
        chart.m_drawingAllowed = 0;
        ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{0, 0, c.width, c.height}, nullptr, 0));
        RECT client;
        chart.GetClientRect(&client);
        // A popup without border or caption has a client area as large as its window. The expected
        // bands rely on that, so a difference stops the test here.
        ASSERT_EQ(client.right, c.width);
        if (c.page) {
            ASSERT_TRUE(chart.CreatePageToolBar());
        }
        if (c.colour) {
            ASSERT_TRUE(chart.CreateColorToolBar());
        }
        if (c.status) {
            ASSERT_TRUE(chart.CreateStatusBar());
        }
        // Called once the case's last bar exists, so the bands measured come from the complete
        // set.
        chart.LayoutBars();
        const struct {
            CWnd* bar;
            RECT band;
            const char* name;
        } bars[] = {{chart.m_pageToolBar.get(), c.pageBand, "page"},
                    {chart.m_colorToolBar.get(), c.colourBand, "colour"},
                    {chart.m_statusBar.get(), c.statusBand, "status"}};
        for (const auto& b : bars) {
            // A bar the case did not ask for was never created and has no window to query.
            if (!b.bar) continue;
            // Existing and showing are separate here: at 27 by 200 all three bars exist and none
            // may be visible.
            EXPECT_EQ(IsWindowVisible(*b.bar) != 0, !IsRectEmpty(&b.band)) << c.width << "x" << c.height << " " << b.name;
            if (!IsRectEmpty(&b.band)) {
                EXPECT_TRUE(same(childRect(chart, *b.bar), b.band)) << c.width << " " << b.name;
            }
        }
        EXPECT_TRUE(same(childRect(chart, chart.InnerWindow()), c.chart)) << c.width << "x" << c.height;
    }
}

// Each draw makes or removes the bars: wanted with Toolbar bit 2 in live mode and bit 1
// outside it; the status bar with StatusBar.
TEST(ChartBars, EachDrawKeepsTheBarsItsPropertiesWant) {
    struct Case {
        int16_t live, toolbar, statusBar;
        bool page, status;
    };
    // The status bar needs the page bar's condition as well as its own property: live 1, Toolbar
    // 1, StatusBar 1 gives neither bar, while Toolbar 2 with the same StatusBar gives both.
    // Toolbar 3 has both bits and so works in live mode too.
    const Case cases[] = {
        {1, 1, 1, false, false}, {1, 2, 0, true, false}, {1, 2, 1, true, true}, {1, 3, 1, true, true},
        {0, 1, 1, true, true},   {0, 2, 1, false, false}, {0, 0, 0, false, false},
    };
    // One chart serves all the cases, so each draw starts with the bars of the case before. The
    // third case must add a status bar to a page bar that stays, and the sixth must remove both.
    CGraph chart;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
    pump();
    for (const Case& c : cases) {
        chart.m_live = c.live;
        chart.Toolbar = c.toolbar;
        chart.StatusBar = c.statusBar;
        chart.DrawGraph();
        EXPECT_EQ(chart.m_pageToolBar != nullptr, c.page) << c.live << " " << c.toolbar << " " << c.statusBar;
        EXPECT_EQ(chart.m_statusBar != nullptr, c.status) << c.live << " " << c.toolbar << " " << c.statusBar;
        if (c.page) {
            RECT inner;
            GetWindowRect(chart.InnerWindow(), &inner);
            // A height is the same in screen and client coordinates, so no mapping is needed: 240
            // - 26 = 214, or 194 with a status bar.
            EXPECT_EQ(inner.bottom - inner.top, 240 - 26 - (c.status ? 20 : 0)) << "the chart between the bands";
        }
    }
    // A colour bar goes with the others when bars are no longer wanted.
    chart.m_live = 1, chart.Toolbar = 2, chart.StatusBar = 0;
    chart.DrawGraph();
    // The draw before this left a page bar and no colour bar, so the toggle creates one.
    command(chart, ID_GRAPH_COLOR_BAR);
    ASSERT_NE(chart.m_colorToolBar, nullptr);
    chart.Toolbar = 0;
    chart.DrawGraph();
    EXPECT_EQ(chart.m_colorToolBar, nullptr);

    // The bars go with the chart's window; the chart made again draws new ones.
    chart.Toolbar = 2;
    chart.DrawGraph();
    // The chart object outlives its window. Its properties still ask for a page bar, so the draw
    // after the second Create has to build a new one.
    chart.DestroyWindow();
    EXPECT_EQ(chart.m_pageToolBar, nullptr);
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
    chart.DrawGraph();
    ASSERT_NE(chart.m_pageToolBar, nullptr);
    EXPECT_TRUE(IsWindowVisible(*chart.m_pageToolBar));
}

TEST(ChartBars, PageCommandsOpenTheSheetAtTheirPage) {
    SheetLog chart;
    chart.m_drawingAllowed = 0;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP, RECT{0, 0, 320, 240}, nullptr, 0));
    // An odd state would make a page's command do nothing in live mode, and a new chart's page 14
    // starts with state 1. With all states at 0 each command in the table reaches the sheet.
    for (auto& state : chart.PageStates) state.value = 0;
    // Commands 75 to 86 open the page 72 below their number, 75 giving 3 and 86 giving 14. The
    // others break that rule: 60 and 61 give 0 and 1, 87 gives 2 and 88 gives 16.
    const struct {
        UINT id;
        int page;
    } cases[] = {{60, 0},  {61, 1},  {87, 2},  {75, 3},  {76, 4},  {77, 5},  {78, 6},  {79, 7}, {80, 8},
                 {81, 9},  {82, 10}, {83, 11}, {84, 12}, {85, 13}, {86, 14}, {88, 16}};
    std::vector<int> expected;
    for (const auto& c : cases) {
        command(chart, c.id);
        expected.push_back(c.page);
    }
    // Comparing the whole sequence once also shows a command that opened nothing or opened two
    // pages.
    EXPECT_EQ(chart.opened, expected);
    EXPECT_EQ(CGraph::PageOfCommand(ID_GRAPH_HELP), 15) << "help stands where page 15 would";
    for (UINT other : {22u, 37u, 90u, 1001u, 59u})
        EXPECT_EQ(CGraph::PageOfCommand(other), -1) << other << ": no command opens page 15 or any other";
}

// An odd page state disables its command and page button in live mode only, and a
// disabled command does nothing.
TEST(ChartBars, OddPageStatesDisableCommandsInLiveModeOnly) {
    SheetLog chart;
    chart.m_drawingAllowed = 0;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP, RECT{0, 0, 400, 240}, nullptr, 0));
    ASSERT_TRUE(chart.CreatePageToolBar());
    CToolBarEx& bar = *chart.m_pageToolBar;
    ASSERT_EQ(bar.GetCount(), 21);
    EXPECT_EQ(chart.GetPageState(14), 1) << "a new chart's Samples page";
    // States 1 and 3 disable the page in live mode while 2 does not, so the lowest bit decides,
    // not whether the value is zero. Outside live mode state 1 has no effect.
    struct Case {
        int16_t live, state;
        bool enabled;
    } cases[] = {{1, 1, false}, {1, 3, false}, {1, 2, true}, {1, 0, true}, {0, 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        chart.m_live = c.live;
        // The state comes first and the page second.
        chart.SetPageState(c.state, 14);
        chart.UpdatePageButtons();
        const int button = bar.CommandToIndex(ID_GRAPH_SAMPLES);
        EXPECT_EQ(chart.IsCommandEnabled(ID_GRAPH_SAMPLES), c.enabled) << c.live << " " << c.state;
        EXPECT_EQ(!(bar.GetButtonStyle(button) & TBBS_DISABLED), c.enabled) << c.live << " " << c.state;
        chart.opened.clear();
        command(chart, ID_GRAPH_SAMPLES);
        EXPECT_EQ(chart.opened.size(), c.enabled ? 1u : 0u) << c.live << " " << c.state;
        EXPECT_TRUE(chart.IsCommandEnabled(ID_GRAPH_DATA_SOURCE)) << "other pages keep their own state";
    }
    // A new bar takes the states at once.
    chart.m_live = 1;
    chart.SetPageState(1, 3);
    // State 3 was changed with no call to UpdatePageButtons, so the disabled style found below has
    // to come from creating the bar.
    chart.DestroyPageToolBar();
    ASSERT_TRUE(chart.CreatePageToolBar());
    EXPECT_TRUE(chart.m_pageToolBar->GetButtonStyle(chart.m_pageToolBar->CommandToIndex(ID_GRAPH_DATA_SOURCE)) &
                TBBS_DISABLED);
}

TEST(ChartBars, ColourCommandsAndTheColourBarToggle) {
    CGraph chart;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 240}, nullptr, 0));
    // Both bits are set, so the draw wants the bars whichever mode a new chart is in.
    chart.Toolbar = 3;
    chart.DrawGraph();
    ASSERT_NE(chart.m_pageToolBar, nullptr);
    command(chart, ID_GRAPH_COLOR_BAR);
    ASSERT_NE(chart.m_colorToolBar, nullptr);
    // Valid until the second toggle below removes the bar. Neither this reference nor the checked
    // lambda may be used after that.
    CToolBarEx& colours = *chart.m_colorToolBar;
    EXPECT_EQ(colours.GetCount(), 17);
    EXPECT_EQ(colours.GetButtonSize().cx, 19);
    EXPECT_EQ(colours.GetButtonSize().cy, 17);
    EXPECT_STREQ(colours.m_tipTexts[0], "Black");
    EXPECT_STREQ(colours.m_tipTexts[16], "White");
    // Gives the colour numbers of the pressed buttons. The bar holds 17 items for 16 colours, the
    // extra one being a separator, so k counts the colours alone and a button's index would be one
    // too high after the separator. A vector shows it if two colours are pressed at once.
    auto checked = [&] {
        std::vector<int> n;
        int k = 0;
        for (int i = 0; i < colours.GetCount(); ++i) {
            if (colours.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
            if (colours.GetButtonStyle(i) & TBBS_CHECKED) n.push_back(k);
            ++k;
        }
        return n;
    };
    EXPECT_EQ(checked(), std::vector<int>{7}) << "a new chart's light grey";
    pump();
    RECT inner;
    GetWindowRect(chart.InnerWindow(), &inner);
    EXPECT_EQ(inner.bottom - inner.top, 240 - 26 - 21);

    // The offset from the first colour command is the colour number, which goes to the first
    // Background element. The last command gives 15.
    command(chart, ID_GRAPH_COLOR_FIRST + 4);  // "Red"
    EXPECT_EQ(chart.Background.GetAt(0), 4);
    EXPECT_EQ(checked(), std::vector<int>{4});
    command(chart, ID_GRAPH_COLOR_LAST);
    EXPECT_EQ(chart.Background.GetAt(0), 15);

    command(chart, ID_GRAPH_COLOR_BAR);
    EXPECT_EQ(chart.m_colorToolBar, nullptr);
    pump();
    GetWindowRect(chart.InnerWindow(), &inner);
    EXPECT_EQ(inner.bottom - inner.top, 240 - 26);
}

TEST(ChartBars, StatusTextAndTheCursorOverTheBars) {
    CGraph chart;
    chart.m_drawingAllowed = 0;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 240}, nullptr, 0));
    // No status bar: the message changes nothing.
    EXPECT_EQ(chart.SendMessage(WM_SETMESSAGESTRING, ID_GRAPH_TITLES), 0);
    ASSERT_TRUE(chart.CreatePageToolBar());
    ASSERT_TRUE(chart.CreateStatusBar());
    chart.LayoutBars();
    CStatusBar& status = *chart.m_statusBar;
    EXPECT_STREQ(status.GetPaneText(0), "");
    // A text passed with the message wins over the command's own prompt, as "given" does over
    // "Titles". The order matters for the last row: the pane still shows "given" then, so an empty
    // pane proves that a command without a prompt clears the old text.
    const struct {
        WPARAM id;
        const char* text;
        const char* shown;
    } cases[] = {{ID_GRAPH_TITLES, nullptr, "Titles"},
                 {ID_GRAPH_COLOR_BAR, nullptr, "Background Color"},
                 {0, "typed", "typed"},
                 {ID_GRAPH_TITLES, "given", "given"},
                 {0xE001, nullptr, ""}};
    for (const auto& c : cases) {
        chart.SendMessage(WM_SETMESSAGESTRING, c.id, reinterpret_cast<LPARAM>(c.text));
        EXPECT_STREQ(status.GetPaneText(0), c.shown) << c.id;
    }
    // The mouse resting over a page button prompts through the chart's status bar.
    SetForegroundWindow(chart);
    SetActiveWindow(chart);
    RECT r;
    chart.m_pageToolBar->GetItemRect(chart.m_pageToolBar->CommandToIndex(ID_GRAPH_FONTS), &r);
    // The point is two pixels inside the button, in the bar's client coordinates. The pane was
    // left empty by the last case, so the prompt must come from this message.
    chart.m_pageToolBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_STREQ(status.GetPaneText(0), "Fonts");

    // WM_SETCURSOR carries the hit test in the low word and the mouse message in the high word,
    // with the window under the pointer in wParam. The parent is asked first, and its 0 lets the
    // bar's window go on to choose the cursor.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    EXPECT_EQ(chart.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(chart.m_pageToolBar->m_hWnd), hit), 0);
    EXPECT_EQ(chart.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(status.m_hWnd), hit), 0);
}
