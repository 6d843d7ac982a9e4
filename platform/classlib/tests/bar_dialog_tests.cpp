// The tool bar's hit test and press, the status bar's panes, and the integer exchange
// of a modal dialog as a user meets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib.h"
#include "dialog_fixture.h"

namespace {

// Overriding OnCommand catches each command before any message map is searched; answering true
// keeps it from the default procedure.
class CommandLog : public CWnd {
public:
    std::vector<UINT> commands;
    bool OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return true;
    }
};

struct BarHost {
    // The owner is declared first, so the bar and its window go before the parent window does.
    CommandLog owner;
    CToolBar bar;
    BarHost() {
        const RECT r = {0, 0, 300, 60};
        EXPECT_TRUE(owner.CreateEx(0, ClRegisterWndClass(0), "", WS_POPUP, r, nullptr, 0));
        EXPECT_TRUE(bar.Create(&owner, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 5));
        bar.SetWindowPos(nullptr, 0, 0, 300, 26, SWP_NOZORDER);
        // The separator takes an index of its own, so command 12 is item 2 and command 13 is item
        // 3.
        const UINT ids[] = {11, ID_SEPARATOR, 12, 13};
        bar.SetButtons(ids, 4);
    }
    // Gives a point 3 pixels inside the item's corner, packed as a mouse message carries it; dx
    // moves it within the same item.
    LPARAM at(int index, int dx = 0) const {
        RECT r;
        bar.GetItemRect(index, &r);
        return MAKELPARAM(r.left + 3 + dx, r.top + 3);
    }
};

}  // namespace

TEST(ToolBar, ItemsSitSideBySideAndOnlyButtonsAreHit) {
    BarHost host;
    EXPECT_EQ(host.bar.GetBarStyle(), CBRS_ALIGN_TOP);
    EXPECT_EQ(GetWindowLongA(host.bar.m_hWnd, GWL_STYLE) & 0xFFFF, 0) << "bar styles stay out of the window";
    const int g = ClToolBarSizes::gap, w = ClToolBarSizes::buttonWidth;
    // The row starts one gap in, and a separator without a width of its own is one gap wide, so
    // item 2 starts at g + w + g.
    const int lefts[] = {g, g + w, g + w + g, g + 2 * w + g};
    for (int i = 0; i < 4; ++i) {
        RECT r;
        host.bar.GetItemRect(i, &r);
        EXPECT_EQ(r.left, lefts[i]) << i;
    }
    // The right edge is exclusive: g + w - 1 still hits button 0, while g + w + 1 falls on the
    // separator. The last point, at y 30, lies below the bar, which is 26 high.
    struct Case {
        int x, y, hit;
    } cases[] = {{g, 5, 0}, {g + w - 1, 5, 0}, {g + w + 1, 5, -1}, {g + w + g, 5, 2},
                 {g - 1, 5, -1}, {g + 2 * w + g + w, 5, -1}, {g + 1, 30, -1}};
    for (const Case& c : cases) EXPECT_EQ(host.bar.HitTest({c.x, c.y}), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(host.bar.CommandToIndex(13), 3);
    // The row does contain a separator, yet its id is not found as a command.
    EXPECT_EQ(host.bar.CommandToIndex(ID_SEPARATOR), -1);
    EXPECT_EQ(host.bar.CommandToIndex(99), -1);
}

TEST(ToolBar, APressSendsItsCommandOnlyWhenReleasedOverTheButton) {
    BarHost host;
    CToolBar& bar = host.bar;
    // SendMessage returns only after the bar has handled the message, so its state can be checked
    // at once.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, host.at(2));
    EXPECT_EQ(bar.m_iButtonCapture, 2);
    EXPECT_EQ(GetCapture(), bar.m_hWnd);
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_PRESSED);
    // The capture stays with button 2, so moving over button 3 releases the look of the first
    // without pressing the second.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, host.at(3));
    EXPECT_FALSE(bar.GetButtonStyle(2) & TBBS_PRESSED) << "up while the cursor is off it";
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, host.at(2, 2));
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_PRESSED);
    bar.SendMessage(WM_LBUTTONUP, 0, host.at(2));
    EXPECT_EQ(host.owner.commands, std::vector<UINT>{12});
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    EXPECT_NE(GetCapture(), bar.m_hWnd);

    // Pressed on one button and released over another, neither sends its command.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, host.at(0));
    bar.SendMessage(WM_LBUTTONUP, 0, host.at(3));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, host.at(0));
    // Cancelling drops the press, so the release that follows over the same button has nothing to
    // complete.
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(bar.m_iButtonCapture, -1);
    bar.SendMessage(WM_LBUTTONUP, 0, host.at(0));
    bar.SetButtonStyle(3, TBBS_DISABLED);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, host.at(3));
    EXPECT_EQ(bar.m_iButtonCapture, -1) << "a disabled button does not press";
    EXPECT_EQ(host.owner.commands, std::vector<UINT>{12}) << "released elsewhere, cancelled, disabled: nothing";
}

TEST(ToolBar, LargeButtonsSpreadBySeparatorsKeepTheirCheckedStateThroughAPress) {
    BarHost host;
    CToolBar& bar = host.bar;
    EXPECT_EQ(TBBS_CHECKED, 0x0100u);
    bar.SetSizes({70, 70}, {64, 64});
    bar.SetHeight(80);
    EXPECT_EQ(bar.GetHeight(), 80);
    // The separator now takes its given width of 30 in place of the gap: button 0 ends at g + 70,
    // so button 2 starts at g + 100.
    bar.SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, 30);
    const int g = ClToolBarSizes::gap;
    struct Case {
        int index, left, right;
    } cases[] = {{0, g, g + 70}, {1, g + 70, g + 100}, {2, g + 100, g + 170}, {3, g + 170, g + 240}};
    for (const Case& c : cases) {
        RECT r;
        bar.GetItemRect(c.index, &r);
        EXPECT_EQ(r.left, c.left) << c.index;
        EXPECT_EQ(r.right, c.right) << c.index;
        EXPECT_EQ(r.bottom - r.top, 70) << c.index;
    }
    // Button 2 spans g + 100 to g + 170 with the right edge outside, so g + 169 is its last
    // column.
    EXPECT_EQ(bar.HitTest({g + 169, 60}), 2) << "the whole large button is hit";
    bar.SetButtonStyle(2, TBBS_CHECKED);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g + 130, 40));
    // Pressing adds its bit to the checked one and releasing takes only that bit away; the bar
    // does not toggle the check by itself.
    EXPECT_EQ(bar.GetButtonStyle(2), TBBS_CHECKED | TBBS_PRESSED);
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(g + 130, 40));
    EXPECT_EQ(bar.GetButtonStyle(2), TBBS_CHECKED) << "the owner decides when it is released";
    EXPECT_EQ(host.owner.commands, std::vector<UINT>{12});
}

TEST(StatusBar, AStretchingPaneTakesTheRestAndKeepsItsText) {
    CommandLog owner;
    const RECT r = {0, 0, 300, 60};
    ASSERT_TRUE(owner.CreateEx(0, ClRegisterWndClass(0), "", WS_POPUP, r, nullptr, 0));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&owner, WS_CHILD | WS_VISIBLE, 7));
    bar.SetWindowPos(nullptr, 0, 40, 300, 20, SWP_NOZORDER);
    const UINT ids[] = {0};
    ASSERT_TRUE(bar.SetIndicators(ids, 1));
    // The pane asks for a width of 1, so a width above 280 in the 300 wide bar can only come from
    // stretching.
    bar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 1);
    EXPECT_TRUE(bar.SetPaneText(0, "ready"));
    // With a single pane, index 1 is out of range and is refused without touching pane 0.
    EXPECT_FALSE(bar.SetPaneText(1, "none"));
    EXPECT_STREQ(bar.GetPaneText(0), "ready");
    RECT pane;
    bar.GetItemRect(0, &pane);
    EXPECT_GT(pane.right - pane.left, 280);
}

namespace {

class NumberDialog : public CDialog {
public:
    NumberDialog() : CDialog(100) {}
    int value = 1;
    // The same function fills the control and reads it back. The range check follows its field's
    // exchange, so that it tests the number just read.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, 1000, value);
        DDV_MinMaxInt(exchange, value, 1, 2147483647);
    }
};

}  // namespace

TEST(Dialog, TheIntegerExchangeRefusesWhatIsNoNumberInRange) {
    // 2147483648 is one more than an int can hold, so it fails as a number and not by its range.
    // Blanks around a number are accepted. The value column counts only where the message is null.
    struct Case {
        const char* typed;
        const char* message;  // null: accepted
        int value;
    } cases[] = {
        {"12a", "Please enter an integer.", 0},
        {"", "Please enter an integer.", 0},
        {"0", "Please enter an integer between 1 and 2147483647.", 0},
        {"-5", "Please enter an integer between 1 and 2147483647.", 0},
        {"2147483648", "Please enter an integer.", 0},
        {" 2147483647 ", nullptr, 2147483647},
        {"7", nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NumberDialog dialog;
        // Set to 3, which no accepted row yields, so the final value must have come from the typed
        // text.
        dialog.value = 3;
        std::string shown, initial;
        int focus = 0;
        bool open = false;
        INT_PTR answer = 0;
        // The first step drives the dialog and the second the message box. An accepted number
        // brings up no box, so shown stays empty in that case.
        RunDialogs([&] { answer = dialog.DoModal(); },
                   {[&](HWND d) {
                        initial = TextOf(d, 1000);
                        Type(d, 1000, c.typed);
                        Press(d, IDOK);
                        // Read after the press on OK: a refused entry must leave the dialog open
                        // with the focus back on its field.
                        open = StillOpen(d);
                        focus = FocusId(d);
                        // A dialog that refused its entry would keep DoModal waiting, so it is
                        // cancelled here; that is why the refused rows expect IDCANCEL.
                        if (open) Press(d, IDCANCEL);
                    },
                    [&](HWND box) {
                        shown = BoxText(box);
                        Press(box, IDOK);
                    }});
        EXPECT_EQ(initial, "3") << "the field's value fills the control";
        if (c.message) {
            EXPECT_EQ(shown, c.message);
            EXPECT_TRUE(open);
            EXPECT_EQ(focus, 1000);
            EXPECT_EQ(answer, IDCANCEL);
        } else {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(answer, IDOK);
            EXPECT_EQ(dialog.value, c.value);
        }
    }
}
