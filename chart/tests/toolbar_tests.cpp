// The tool bar with tips that the chart window and the report control share: the hover
// cycle and its one timer, the tip window, the prompts, and the sideways drag.
#include <gtest/gtest.h>

#include <vector>

#include "graphids.h"
#include "message_log.h"
#include "toolbarex.h"

namespace {

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A bar of the chart's page buttons on an active top-level window (the bar's parent);
// 4321 names no string.
struct BarHost {
    MessageLog parent;
    CToolBarEx bar;
    explicit BarHost(int width = 400) {
        EXPECT_TRUE(parent.Make({100, 100, 100 + width, 200}));
        EXPECT_TRUE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 5));
        bar.SetWindowPos(nullptr, 0, 0, width, 26, SWP_NOZORDER);
        const UINT ids[] = {ID_GRAPH_GALLERY_2D, ID_GRAPH_TITLES, ID_SEPARATOR, 4321, ID_GRAPH_COLOR_FIRST};
        EXPECT_TRUE(bar.SetButtons(ids, 5));
        SetForegroundWindow(parent);
        SetActiveWindow(parent);
    }
    POINT at(int index, int dx = 0) const {
        RECT r;
        bar.GetItemRect(index, &r);
        return {r.left + 3 + dx, r.top + 3};
    }
    void move(POINT p) { bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }
    // A timer tick with the cursor at the point of the bar.
    void tick(POINT p) {
        bar.ClientToScreen(&p);
        SetCursorPos(p.x, p.y);
        bar.SendMessage(WM_TIMER, bar.m_tipTimer);
    }
};

}  // namespace

TEST(TipToolBar, TipTextsComeFromTheStringsOfTheButtonIds) {
    BarHost host;
    const std::vector<CString>& t = host.bar.m_tipTexts;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_STREQ(t[0], "2D Gallery");
    EXPECT_STREQ(t[1], "Titles");
    EXPECT_STREQ(t[2], "") << "separator";
    EXPECT_STREQ(t[3], "") << "no string";
    EXPECT_STREQ(t[4], "Black");
}

// Each step is one message; after it the tip button, the timer's period and whether the
// tip is up are checked, with the prompts it sent.
TEST(TipToolBar, HoverStepsSetTheOneTimerAndShowOrDropTheTip) {
    BarHost host;
    CToolBarEx& bar = host.bar;
    const int dx = GetSystemMetrics(SM_CXDOUBLECLK);
    enum Kind { Move, Tick, Down, Cancel, KillFocus };
    struct Step {
        const char* what;
        Kind kind;
        POINT point;
        int button;
        UINT delay;
        bool tip;
        std::vector<UINT> prompts;
    };
    const POINT outside = {380, 10};  // on the bar, past its buttons
    const Step steps[] = {
        {"enter the first button", Move, host.at(0), 0, 1000, false, {ID_GRAPH_GALLERY_2D}},
        {"a small move keeps the wait", Move, host.at(0, 1), 0, 1000, false, {}},
        {"rest: the tip comes", Tick, host.at(0, 1), 0, 1000, true, {}},
        {"the next button: tip down, 10 ms", Move, host.at(1), 1, 10, false, {ID_GRAPH_TITLES}},
        {"its tip", Tick, host.at(1), 1, 10, true, {}},
        {"a button without a string", Move, host.at(3), 3, 10, false, {4321}},
        {"shows no tip", Tick, host.at(3), 3, 10, false, {}},
        {"off every button: idle prompt", Move, outside, -1, 0, false, {0xE001}},
        {"back on a button", Move, host.at(4), 4, 1000, false, {ID_GRAPH_COLOR_FIRST}},
        {"a press drops the cycle", Down, host.at(4), -1, 0, false, {}},
    };
    for (const Step& s : steps) {
        host.parent.prompts.clear();
        const LPARAM p = MAKELPARAM(s.point.x, s.point.y);
        switch (s.kind) {
        case Move: bar.SendMessage(WM_MOUSEMOVE, 0, p); break;
        case Tick: host.tick(s.point); break;
        case Down: bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, p); break;
        case Cancel: bar.SendMessage(WM_CANCELMODE); break;
        case KillFocus: bar.SendMessage(WM_KILLFOCUS); break;
        }
        EXPECT_EQ(bar.m_tipButton, s.button) << s.what;
        EXPECT_EQ(bar.m_tipDelay, s.delay) << s.what;
        EXPECT_EQ(bar.m_tip.m_hWnd != nullptr, s.tip) << s.what;
        EXPECT_EQ(host.parent.prompts, s.prompts) << s.what;
        if (s.kind == Down) bar.SendMessage(WM_LBUTTONUP, 0, p);
    }

    // A larger move on the same button restarts the wait with 500 ms; the tip shows
    // below the cursor's point with the button's text.
    host.move(host.at(0));
    host.move(host.at(0, dx + 2));
    EXPECT_EQ(bar.m_tipDelay, 500u);
    host.tick(host.at(0, dx + 2));
    ASSERT_NE(bar.m_tip.m_hWnd, nullptr);
    char text[64] = {};
    GetWindowTextA(bar.m_tip.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "2D Gallery");
    RECT tip, item;
    GetWindowRect(bar.m_tip.m_hWnd, &tip);
    bar.GetItemRect(0, &item);
    bar.ClientToScreen(&item);
    EXPECT_GT(tip.top, item.top + 3) << "below the point";
    EXPECT_FALSE(GetWindowLongA(bar.m_tip.m_hWnd, GWL_STYLE) & WS_CHILD);

    // Cancel mode, the loss of the focus and a tick with the cursor off the bar each end
    // the cycle.
    for (UINT message : {UINT(WM_CANCELMODE), UINT(WM_KILLFOCUS), UINT(WM_TIMER)}) {
        host.move(outside);
        host.move(host.at(1));
        ASSERT_EQ(bar.m_tipButton, 1);
        if (message == WM_TIMER) {
            SetCursorPos(5, 5);
            bar.SendMessage(WM_TIMER, bar.m_tipTimer);
        } else {
            bar.SendMessage(message);
        }
        EXPECT_EQ(bar.m_tipButton, -1) << message;
        EXPECT_EQ(bar.m_tipTimer, 0u) << message;
    }
    pump();
}

TEST(TipToolBar, NoTipWhileTheWindowIsInactiveOrAButtonIsHeld) {
    BarHost host;
    CToolBarEx& bar = host.bar;
    // Held: the press captures the button; moving over another does not start a tip.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(host.at(0).x, host.at(0).y));
    ASSERT_GE(bar.m_iButtonCapture, 0);
    host.move(host.at(1));
    EXPECT_EQ(bar.m_tipButton, -1);
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_LT(bar.m_iButtonCapture, 0) << "cancel mode releases the held button";

    // Another top-level window active.
    MessageLog other;
    ASSERT_TRUE(other.Make({600, 100, 700, 200}));
    SetForegroundWindow(other);
    SetActiveWindow(other);
    host.move(host.at(1));
    EXPECT_EQ(bar.m_tipButton, -1);
    EXPECT_TRUE(host.parent.prompts.empty());
}

TEST(TipToolBar, PromptsGoToTheOwnerElseTheParent) {
    BarHost host;
    host.move(host.at(0));
    EXPECT_EQ(host.parent.prompts, std::vector<UINT>{ID_GRAPH_GALLERY_2D});
    MessageLog owner;
    ASSERT_TRUE(owner.Make({0, 0, 10, 10}, nullptr, WS_POPUP));
    host.bar.SetOwner(&owner);
    host.move(host.at(1));
    host.bar.ShowPrompt(-1);
    EXPECT_EQ(owner.prompts, (std::vector<UINT>{ID_GRAPH_TITLES, 0xE001}));
    EXPECT_EQ(host.parent.prompts.size(), 1u);
    host.bar.SetOwner(nullptr);
}

// A bar wider than its parent slides sideways only, never so far that a gap opens at
// either side of the parent.
TEST(TipToolBar, DragSlidesSidewaysWithoutOpeningAGap) {
    BarHost host(60);
    CToolBarEx& bar = host.bar;
    const int full = bar.FullWidth();
    ASSERT_GT(full, 60);
    RECT parent;
    host.parent.GetClientRect(&parent);
    host.parent.ClientToScreen(&parent);
    // Empty area: the bar made wider than its buttons, pressed right of them.
    bar.SetWindowPos(nullptr, 0, 0, full + 40, 26, SWP_NOZORDER | SWP_NOMOVE);
    const int start = full + 20;
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start, 5));
    ASSERT_EQ(bar.m_dragging, 1u);
    EXPECT_EQ(GetCapture(), bar.m_hWnd);
    EXPECT_EQ(bar.m_dragFrame.right - bar.m_dragFrame.left, full + 40);
    const RECT first = bar.m_dragFrame;
    struct Case {
        int moveBy;  // from the last point, in client coordinates of the bar (which stays put)
        int left;    // the outline's left edge afterwards, from the parent's left edge
    } cases[] = {
        {+50, 0},                         // not right of the parent's left edge
        {-30, -30},                       // left freely
        {-5000, parent.right - parent.left - (full + 40)},  // right edge at the parent's right
        {+10, parent.right - parent.left - (full + 40) + 10},
    };
    int x = start;
    for (const Case& c : cases) {
        x += c.moveBy;
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 5));
        EXPECT_EQ(bar.m_dragFrame.left - parent.left, c.left) << c.moveBy;
        EXPECT_EQ(bar.m_dragFrame.top, first.top) << "never vertically";
        EXPECT_LE(bar.m_dragFrame.left, parent.left);
        EXPECT_GE(bar.m_dragFrame.right, parent.right);
    }
    // Losing the focus ends the drag where the outline is.
    bar.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(bar.m_dragging, 0u);
    EXPECT_EQ(bar.m_dragDC, nullptr);
    EXPECT_NE(GetCapture(), bar.m_hWnd);
    RECT placed;
    GetWindowRect(bar, &placed);
    EXPECT_EQ(placed.left - parent.left, cases[3].left);
    EXPECT_EQ(placed.right - placed.left, full + 40);
}
