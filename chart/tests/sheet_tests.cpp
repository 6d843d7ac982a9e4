// The property sheet as a user meets it: its layout, tabs, buttons, keys and its own
// modal loop, driven through the sheet's queue; the tab strip's scrolling and rows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "designpage.h"
#include "dialog_fixture.h"
#include "modalsheet.h"
#include "pictures.h"
#include "sheet_fixture.h"
#include "sheetids.h"

namespace {

// A page that records what the sheet asks of it. The OK, Cancel and command handlers count and
// then pass the call to the base class, so the page still behaves as a real one; leaving the page
// is decided by `accept` alone, which a test can change while the sheet is up.
class TestPage : public CGraphPropertyPage {
public:
    explicit TestPage(UINT templateId, UINT caption = 0) : CGraphPropertyPage(templateId, caption) {}
    bool accept = true;
    int kills = 0, oks = 0, cancels = 0, helps = 0;
    bool OnPageCommand(int id, int code, HWND control) override {
        // Counted before the base class handles the command, and only when no control is named as
        // its sender.
        if (id == ID_SHEET_HELP && !control) ++helps;
        return CGraphPropertyPage::OnPageCommand(id, code, control);
    }
    bool OnKillActive() override {
        // Refused attempts are counted too, so a count of 0 means that the page was not even
        // asked.
        ++kills;
        return accept;
    }
    void OnOK() override {
        ++oks;
        CGraphPropertyPage::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        CGraphPropertyPage::OnCancel();
    }
};

// The pages get the indexes 0 for pie, 1 for axis and 2 for fonts. The sheet is given their
// addresses, so the tests declare this ahead of the sheet to have the pages outlive it.
struct ThreePages {
    TestPage pie{IDD_STYLE_PIE}, axis{IDD_AXIS}, fonts{IDD_FONTS};
    void AddTo(CGraphPropertySheet& sheet) {
        for (TestPage* p : {&pie, &axis, &fonts}) sheet.AddPage(p);
    }
};

RECT inSheet(CGraphPropertySheet& sheet, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A RECT is passed as its two corner points; with a null source window they are taken as
    // screen coordinates and turned into the sheet's client coordinates, which the layout checks
    // compare.
    MapWindowPoints(nullptr, sheet.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

// The position is worked out from plain rectangles, so no window is needed. Right of the first
// owner, 250 + 300 stays within 1000; right of the second, 950 + 300 does not, so the sheet goes
// to 700 - 300 = 400. With the desktop as reference neither side has room, and it ends at 1000 -
// 300 = 700. The lowest top allowed is 800 - 200 = 600.
TEST(SheetLayout, CentringBesideTheOwnerInsideTheDesktop) {
    const RECT desktop = {0, 0, 1000, 800};
    const SIZE sheet = {300, 200};
    struct Case {
        const char* what;
        RECT reference;
        POINT expected;
    } cases[] = {
        {"owner at the left: to its right", {50, 100, 250, 300}, {250, 50}},
        {"owner at the right: to its left", {700, 100, 950, 300}, {400, 50}},
        {"no owner: the desktop's right edge and top", desktop, {700, 0}},
        {"near the bottom: moved back up", {50, 750, 250, 790}, {250, 600}},
    };
    for (const Case& c : cases) {
        const POINT at = CGraphPropertySheet::CenterPosition(c.reference, desktop, sheet);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

// The layout is recomputed here from dialog units and from the sizes the strip and the page really
// have, so the test holds for other fonts and screen resolutions as well.
TEST(Sheet, LaysOutStripPageAndButtonsAndEndsWithOk) {
    ChartHost host;
    ThreePages pages;
    CModalPropSheet sheet("Chart", host.window, 1);
    pages.AddTo(sheet);
    const INT_PTR result = RunSheet(sheet, {[&] {
        HWND s = sheet.GetSafeHwnd();
        HWND page = ActivePage(sheet);
        ASSERT_EQ(page, pages.axis.GetSafeHwnd()) << "the initial page";
        EXPECT_EQ(pages.pie.GetSafeHwnd(), nullptr) << "pages exist only while active";
        // Four lengths in dialog units packed in one rectangle: MapDialogRect scales left and
        // right horizontally, top and bottom vertically. Left is used as margin and gap, right as
        // a button's width and bottom as its height. If 4 units come to 7 pixels, a button is 84
        // wide.
        RECT units = {4, 4, 48, 14};
        MapDialogRect(page, &units);
        const int m = units.left, bw = units.right, bh = units.bottom;
        RECT client;
        GetClientRect(s, &client);
        const RECT strip = inSheet(sheet, sheet.TabControl().GetSafeHwnd());
        const RECT pr = inSheet(sheet, page);
        EXPECT_EQ(strip.left, m);
        EXPECT_EQ(strip.top, m);
        EXPECT_EQ(pr.left, m + 1);
        EXPECT_EQ(pr.top, m + (strip.bottom - strip.top));
        // The sheet is as wide as the wider of two things: the row of four buttons with three
        // gaps, or the page with its frame, each with a margin on both sides. With a margin of 7
        // and buttons of 84 the row needs 14 + 336 + 21 = 371 pixels.
        EXPECT_EQ(client.right, std::max(2 * m + 4 * bw + 3 * units.left, (pr.right - pr.left) + 2 * m + 3));
        EXPECT_EQ(client.bottom, (pr.bottom - pr.top) + (strip.bottom - strip.top) + bh + 3 * m + 4);
        const int ids[4] = {IDOK, IDCANCEL, ID_SHEET_APPLY_NOW, ID_SHEET_HELP};
        const char* texts[4] = {"OK", "Cancel", "&Apply Now", "&Help"};
        for (int i = 0; i < 4; ++i) {
            const RECT b = inSheet(sheet, GetDlgItem(s, ids[i]));
            // Buttons follow each other from the left margin, so button 2 starts at the margin
            // plus two widths and two gaps.
            EXPECT_EQ(b.left, m + i * (bw + units.left)) << texts[i];
            EXPECT_EQ(b.top, client.bottom - bh - m) << texts[i];
            EXPECT_EQ(SheetButtonText(sheet, ids[i]), texts[i]);
        }
        EXPECT_FALSE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW)) << "nothing changed yet";
        EXPECT_TRUE(SheetButtonEnabled(sheet, ID_SHEET_HELP));
        EXPECT_EQ(GetFocus(), sheet.TabControl().GetSafeHwnd());
        // FALSE asks for the menu as the sheet left it; TRUE would restore the standard one and
        // make the count useless.
        HMENU menu = GetSystemMenu(s, FALSE);
        EXPECT_EQ(GetMenuItemCount(menu), 2) << "Move and Close only";
        // Posted, not sent, so that the command passes through the modal loop after this step has
        // returned, with the button's handle as in a real click.
        PostMessageA(s, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(s, IDOK)));
    }});
    EXPECT_EQ(result, IDOK);
    // OK asks the page once whether it may be left and then tells it once to store.
    EXPECT_EQ(pages.axis.kills, 1);
    EXPECT_EQ(pages.axis.oks, 1);
    EXPECT_EQ(pages.axis.GetSafeHwnd(), nullptr);
}

// Apply Now is enabled as long as at least one page is marked changed, whether or not that page is
// the active one.
TEST(Sheet, ApplyNowFollowsChangedPagesAndCancelToCloseUntilATabChange) {
    ChartHost host;
    ThreePages pages;
    CModalPropSheet sheet("Chart", host.window, 0);
    pages.AddTo(sheet);
    RunSheet(sheet, {[&] {
                         EXPECT_FALSE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW));
                         pages.pie.SetModified(true);
                         EXPECT_TRUE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW));
                         // This page has no window at the moment, as only the active one does; its
                         // mark still has to count.
                         pages.axis.SetModified(true);
                         pages.pie.SetModified(false);
                         EXPECT_TRUE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW)) << "another page still changed";
                         pages.axis.SetModified(false);
                         EXPECT_FALSE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW));
                         // Marked again because the last expectation left the button disabled, and
                         // the press below needs it enabled.
                         pages.pie.SetModified(true);
                         Press(sheet.GetSafeHwnd(), ID_SHEET_APPLY_NOW);
                     },
                     [&] {
                         EXPECT_EQ(pages.pie.oks, 1);
                         EXPECT_FALSE(SheetButtonEnabled(sheet, ID_SHEET_APPLY_NOW)) << "applied";
                         // After this Cancel can no longer undo anything, so the button reads
                         // Close and is disabled until the tab changes, which the last step
                         // checks.
                         pages.pie.CancelToClose();
                         EXPECT_EQ(SheetButtonText(sheet, IDCANCEL), "Close");
                         EXPECT_FALSE(SheetButtonEnabled(sheet, IDCANCEL));
                         // Selecting in the strip also changes the page, as a click on the tab
                         // would.
                         sheet.TabControl().SetCurSel(2);
                     },
                     [&] {
                         EXPECT_EQ(sheet.GetActiveIndex(), 2);
                         EXPECT_EQ(SheetButtonText(sheet, IDCANCEL), "Cancel");
                         Press(sheet.GetSafeHwnd(), ID_SHEET_HELP);
                         EXPECT_EQ(pages.fonts.helps, 1) << "Help goes to the active page";
                         EXPECT_EQ(pages.pie.helps, 0);
                     }});
}

// One refusal is tried by a click on another tab and one by OK; the page then accepts, and the
// same sheet must go on working.
TEST(Sheet, ARefusingPageKeepsItsTabOnTabChangeOkAndApply) {
    ChartHost host;
    ThreePages pages;
    pages.pie.accept = false;
    CModalPropSheet sheet("Chart", host.window, 0);
    pages.AddTo(sheet);
    const INT_PTR result = RunSheet(sheet, {[&] {
                                                const RECT tab = sheet.TabControl().ItemRect(1);
                                                // Three pixels inside the tab's corner is enough to
                                                // hit it. The click waits in the queue, so its
                                                // effect is looked at in the next step.
                                                PostClick(sheet.TabControl().GetSafeHwnd(), tab.left + 3, tab.top + 3);
                                            },
                                            [&] {
                                                EXPECT_EQ(sheet.GetActiveIndex(), 0);
                                                // The strip must agree with the sheet: a highlighted
                                                // second tab over the first page would mislead the
                                                // user.
                                                EXPECT_EQ(sheet.TabControl().GetCurSel(), 0);
                                                EXPECT_NE(pages.pie.GetSafeHwnd(), nullptr);
                                                EXPECT_EQ(pages.axis.GetSafeHwnd(), nullptr);
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            },
                                            [&] {
                                                EXPECT_NE(sheet.GetSafeHwnd(), nullptr) << "OK refused";
                                                // Changed while the sheet is up, so the same page
                                                // now lets Ctrl+Tab leave it.
                                                pages.pie.accept = true;
                                                PostKey(VK_TAB, true);
                                            },
                                            [&] {
                                                EXPECT_EQ(sheet.GetActiveIndex(), 1);
                                                EXPECT_EQ(pages.pie.GetSafeHwnd(), nullptr);
                                                Press(sheet.GetSafeHwnd(), IDOK);
                                            }});
    EXPECT_EQ(result, IDOK);
    // The first page was left by a tab change, which asks permission but does not call OnOK; the
    // final OK reaches only the page active then.
    EXPECT_EQ(pages.pie.oks, 0) << "only the active page is told OK";
    EXPECT_EQ(pages.axis.oks, 1);
}

// The sound order: the new page is made before the old one goes.
TEST(Sheet, APageThatCannotBeMadeLeavesTheOldPageActive) {
    ChartHost host;
    // No dialog template has the id 9999, so creating this page's window fails.
    TestPage good(IDD_STYLE_PIE), missing(9999, IDS_STYLE_TAB);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&good);
    sheet.AddPage(&missing);
    RunSheet(sheet, {[&] {
        // The failure is tried both ways, first by a direct call, which reports it, and then
        // through the strip, which has already moved its selection and must take it back.
        EXPECT_FALSE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_NE(good.GetSafeHwnd(), nullptr);
        sheet.TabControl().SetCurSel(1);
        EXPECT_EQ(sheet.TabControl().GetCurSel(), 0) << "the strip goes back";
        EXPECT_TRUE(IsWindowVisible(good.GetSafeHwnd()));
        Press(sheet.GetSafeHwnd(), IDOK);
    }});
    EXPECT_EQ(good.oks, 1) << "OK exchanged with the page that has a window";
}

// Each block runs a sheet of its own, because most of them end with a key that closes it and check
// the result.
TEST(Sheet, KeysCtrlTabEnterEscapeAndMnemonics) {
    ChartHost host;
    ThreePages pages;
    {
        // Starting on the last page makes the first Ctrl+Tab wrap from 2 to 0.
        CModalPropSheet sheet("Chart", host.window, 2);
        pages.AddTo(sheet);
        RunSheet(sheet, {[&] { PostKey(VK_TAB, true); },
                         [&] {
                             EXPECT_EQ(sheet.GetActiveIndex(), 0) << "wrapped forward";
                             EXPECT_EQ(GetFocus(), sheet.TabControl().GetSafeHwnd());
                             PostKey(VK_TAB, true, true);
                         },
                         [&] {
                             EXPECT_EQ(sheet.GetActiveIndex(), 2) << "wrapped back";
                             // The arrow works because changing the page by keyboard leaves the
                             // focus on the strip, as checked one step earlier.
                             PostKey(VK_RIGHT);
                         },
                         [&] { EXPECT_EQ(sheet.GetActiveIndex(), 0) << "arrow keys on the strip"; }});
    }
    {
        // Alt and a page's mnemonic: a check box alone with its letter is clicked.
        TestPage pie(IDD_STYLE_PIE);
        CModalPropSheet sheet("Chart", host.window, 0);
        sheet.AddPage(&pie);
        const INT_PTR result = RunSheet(sheet, {[&] {
                                                    // The focus is put on another control of the page,
                                                    // so the test shows that the letter moves it as well
                                                    // as checking the box.
                                                    SetFocus(GetDlgItem(ActivePage(sheet), IDC_PIE_OFF));
                                                    PostChar(GetFocus(), 'l', true);
                                                },
                                                [&] {
                                                    EXPECT_TRUE(Checked(ActivePage(sheet), IDC_PIE_LINES));
                                                    EXPECT_EQ(GetFocus(), GetDlgItem(ActivePage(sheet), IDC_PIE_LINES));
                                                    PostKey(VK_TAB, true);
                                                },
                                                [&] {
                                                    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "one page: nothing";
                                                    EXPECT_NE(pie.GetSafeHwnd(), nullptr);
                                                    // With nowhere to go the page is not asked to give
                                                    // way, so no validation runs needlessly.
                                                    EXPECT_EQ(pie.kills, 0);
                                                    // Neither a push button nor the strip has the focus
                                                    // now, so Enter falls through to the sheet's default
                                                    // button.
                                                    SetFocus(GetDlgItem(ActivePage(sheet), IDC_PIE_OFF));
                                                    PostKey(VK_RETURN);
                                                }});
        EXPECT_EQ(result, IDOK) << "Enter outside a push button: the default button";
    }
    {
        TestPage pie(IDD_STYLE_PIE);
        CModalPropSheet sheet("Chart", host.window, 0);
        sheet.AddPage(&pie);
        const INT_PTR result = RunSheet(sheet, {[&] {
            SetFocus(GetDlgItem(sheet.GetSafeHwnd(), IDCANCEL));
            PostKey(VK_RETURN);
        }});
        EXPECT_EQ(result, IDCANCEL) << "Enter on a focused button presses it";
        EXPECT_EQ(pie.cancels, 1);
    }
    {
        TestPage pie(IDD_STYLE_PIE);
        CModalPropSheet sheet("Chart", host.window, 0);
        sheet.AddPage(&pie);
        EXPECT_EQ(RunSheet(sheet, {[&] {
                      // Escape from a control inside the page has to reach the sheet and cancel
                      // it.
                      SetFocus(GetDlgItem(ActivePage(sheet), IDC_PIE_SLICES));
                      PostKey(VK_ESCAPE);
                  }}),
                  IDCANCEL);
    }
}

// Real keys on a page's list: Enter and Escape in the dropped-down list belong to the
// list (Enter takes the entry the arrows reached); on the closed list Enter is the
// sheet's OK.
TEST(Sheet, EnterInADroppedListChoosesWithoutEndingTheSheet) {
    ChartHost host;
    CGraph& g = *host.chart;
    // The cursor list is enabled only with hot graphing, and a disabled list could not be dropped.
    g.SetHot(1);
    CPPDesign design(&g, host.window);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&design);
    HWND cursor = nullptr;
    // The handle is captured by reference because it is known only after the first step has run.
    auto dropped = [&] { return SendMessageA(cursor, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    int reached = 0;
    const INT_PTR result = RunSheet(sheet, {
        [&] {
            cursor = GetDlgItem(ActivePage(sheet), IDC_DESIGN_CURSOR);
            ASSERT_TRUE(IsWindowEnabled(cursor));
            // Keys from the system's input queue go to the foreground window, so the sheet has to
            // be in front and the list must have the focus before the first one is sent.
            SetForegroundWindow(sheet.GetSafeHwnd());
            SetFocus(cursor);
            InputKey(VK_F4);
            SheetWait(150);
        },
        [&] {
            EXPECT_TRUE(dropped());
            // Two steps down from entry 0 reach entry 2, which is checked in the list next and in
            // the chart at the end.
            InputKey(VK_DOWN);
            InputKey(VK_DOWN);
            InputKey(VK_RETURN);
            SheetWait(150);
        },
        [&] {
            // Steps after the end of a sheet do not run, and neither do their expectations. The
            // mark shows after the sheet has closed how far the run came: 1 here and 2 once Escape
            // has closed only the list.
            reached = 1;
            EXPECT_FALSE(dropped()) << "Enter closed the list";
            EXPECT_EQ(SendMessageA(cursor, CB_GETCURSEL, 0, 0), 2) << "on the entry the arrows reached";
            InputKey(VK_F4);
            SheetWait(150);
        },
        [&] {
            EXPECT_TRUE(dropped());
            InputKey(VK_ESCAPE);
            SheetWait(150);
        },
        [&] {
            reached = 2;
            EXPECT_FALSE(dropped()) << "Escape closed the list";
            InputKey(VK_RETURN);
            SheetWait(150);
        },
    });
    EXPECT_EQ(reached, 2) << "the sheet stayed open while the list was down";
    EXPECT_EQ(result, IDOK) << "Enter on the closed list: OK";
    // Choosing in the list only changes the page; it is the OK from the last Enter that writes it
    // to the chart.
    EXPECT_EQ(g.MousePointer.Get(), 2) << "the entry chosen was stored";
}

// Page and sheet are separate windows, yet Tab must treat their controls as one ring: from the
// page's last control to the sheet's OK, and back with Shift.
TEST(Sheet, TabWalksThePageThenTheSheetsButtons) {
    ChartHost host;
    TestPage pie(IDD_STYLE_PIE);
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(&pie);
    RunSheet(sheet, {[&] {
                         SetFocus(GetDlgItem(ActivePage(sheet), IDC_PIE_OFF));
                         PostKey(VK_TAB);
                     },
                     [&] {
                         EXPECT_EQ(GetFocus(), GetDlgItem(ActivePage(sheet), IDC_PIE_LINES)) << "within the page";
                         // The focus jumps to the page's last control, so a single Tab has to
                         // cross into the sheet.
                         SetFocus(GetDlgItem(ActivePage(sheet), IDC_PIE_PERCENT));
                         PostKey(VK_TAB);
                     },
                     [&] {
                         EXPECT_EQ(GetFocus(), GetDlgItem(sheet.GetSafeHwnd(), IDOK)) << "out of the page to the buttons";
                         PostKey(VK_TAB, false, true);
                     },
                     [&] {
                         EXPECT_EQ(GetFocus(), GetDlgItem(ActivePage(sheet), IDC_PIE_PERCENT)) << "back to the page's last";
                     }});
}

// One helper runs a sheet for each way out and makes the same checks around it. A window left
// disabled after the sheet is gone could no longer be used, so the checks follow OK, Cancel,
// closing, a destroyed window and a quit alike.
TEST(SheetModalLoop, DisablesTheThreadsWindowsAndGivesThemBackOnEveryWayOut) {
    ChartHost host;
    HWND other = CreateWindowA("STATIC", "other", WS_OVERLAPPED | WS_VISIBLE, 600, 40, 100, 60, nullptr, nullptr, nullptr,
                               nullptr);
    // This window exists when the sheet comes up and is destroyed while it is running, so enabling
    // windows afterwards must cope with a handle that is no longer valid.
    HWND closedMeanwhile = CreateWindowA("STATIC", "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    auto upAndDown = [&](std::vector<SheetStep> steps, INT_PTR expected, const char* way) {
        TestPage pie(IDD_STYLE_PIE);
        CModalPropSheet sheet("Chart", host.window, 0);
        sheet.AddPage(&pie);
        // The count is shared by all hosts, so it is set back to 0 before each way.
        ChartHost::EnterIdles() = 0;
        // Put ahead of the given steps, since those may end the sheet. It needs to change the
        // list, which is why the steps are taken by value.
        steps.insert(steps.begin(), [&] {
            EXPECT_FALSE(IsWindowEnabled(host.window)) << way;
            EXPECT_FALSE(IsWindowEnabled(other)) << way;
            EXPECT_TRUE(IsWindowEnabled(sheet.GetSafeHwnd())) << way;
        });
        EXPECT_EQ(RunSheet(sheet, std::move(steps)), expected) << way;
        EXPECT_TRUE(IsWindowEnabled(host.window)) << way;
        EXPECT_TRUE(IsWindowEnabled(other)) << way;
        // A modal loop tells its owner when it runs out of messages; a count above 0 shows that
        // the sheet's own loop does so too.
        EXPECT_GT(ChartHost::EnterIdles(), 0) << way;
    };
    // The sheet is local to the helper and out of reach here, but while it runs it is the active
    // window of the thread.
    upAndDown({[&] { Press(GetActiveWindow(), IDOK); }}, IDOK, "OK");
    upAndDown({[&] { Press(GetActiveWindow(), IDCANCEL); }}, IDCANCEL, "Cancel");
    upAndDown({[&] { PostMessageA(GetActiveWindow(), WM_CLOSE, 0, 0); }}, IDCANCEL, "closed");
    // The step leaves the sheet open, so RunSheet cancels it; hence IDCANCEL.
    upAndDown({[&] { DestroyWindow(closedMeanwhile); }}, IDCANCEL, "a window destroyed meanwhile");
    // Nothing else waits in the queue, so the loop takes the quit.
    upAndDown({[&] {
                   // WM_QUIT is handed out only when no posted message is waiting. The long wait
                   // holds back the next step, so the loop gets to see it.
                   PostQuitMessage(42);
                   SheetWait(5000);
               }},
              IDCANCEL, "quit");
    MSG quit;
    // The sheet's loop must pass the quit on with its exit code, or the program around it would
    // not end. Taking it out of the queue here keeps it from ending the loops of later tests.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is seen again";
    EXPECT_EQ(quit.wParam, 42u);

    // A sheet whose initial page cannot be made is not made at all.
    TestPage missing(9999, IDS_STYLE_TAB);
    CModalPropSheet failed("Chart", host.window, 0);
    failed.AddPage(&missing);
    // The result 3 differs from both IDOK (1) and IDCANCEL (2), so a caller can tell a sheet that
    // never came up from a cancelled one.
    EXPECT_EQ(failed.DoModal(), 3);
    EXPECT_TRUE(IsWindowEnabled(host.window));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(failed.Created());
    // A top-level window of its own, which does not go with the host; left alive it would be among
    // the windows of later tests.
    DestroyWindow(other);
}

namespace {
HWND g_host = nullptr;
// A hook procedure cannot capture variables, so its finding is kept here: -1 until it has looked,
// then 0 for disabled or 1 for enabled.
int g_hostEnabledWhileUp = -1;

// Called by Windows when a window of the thread is about to be activated. The first one is the
// dialog: the host's state is noted, and a cancel is posted rather than sent, so that it waits
// until the dialog's own loop is running.
LRESULT CALLBACK lookAndCancel(int code, WPARAM wParam, LPARAM lParam) {
    // Only the first activation counts. The host becomes active again when the dialog closes, and
    // would otherwise overwrite the finding and be sent a cancel itself.
    if (code == HCBT_ACTIVATE && g_hostEnabledWhileUp < 0) {
        g_hostEnabledWhileUp = IsWindowEnabled(g_host) ? 1 : 0;
        PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

TEST(SheetModalLoop, TheFileDialogRunsOverTheDisabledWindowsToo) {
    ChartHost host;
    g_host = host.window;
    g_hostEnabledWhileUp = -1;
    CModalFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY, "Pictures (*.bmp)|*.bmp||", nullptr);
    // The file dialog is the platform's: it is looked at and cancelled once it is up.
    HHOOK hook = SetWindowsHookExA(WH_CBT, lookAndCancel, nullptr, GetCurrentThreadId());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Removed before the host is destroyed, so that later activations in this thread are not taken
    // for a dialog.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_hostEnabledWhileUp, 0) << "disabled while the dialog was up";
    EXPECT_TRUE(IsWindowEnabled(host.window)) << "enabled again";
}

// ---------------------------------------------------------------- tab strip

namespace {

// The times at which the strip's scroll timer messages were taken, filled by the hook and read by
// the steps.
std::vector<DWORD> g_ticks;
HWND g_strip = nullptr;

// Sees the messages the thread takes from its queue. Only those being removed count, as a message
// that is first peeked at and then removed would be noted twice. The message's own time is kept,
// not the time of handling.
LRESULT CALLBACK recordTicks(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == g_strip && msg->message == WM_TIMER &&
        msg->wParam == kTabScrollTimer)
        g_ticks.push_back(msg->time);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The mouse button is pressed once and held over several steps: on the arrow, off it, on it again,
// then released. The counted timer messages show when the strip scrolls by itself.
TEST(TabStrip, OneRowScrollsWithItsArrowsWhileHeld) {
    ChartHost host;
    std::vector<std::unique_ptr<TestPage>> pages;
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.SetMultiRow(false);
    // Seventeen tabs, 0 to 16, are more than one row can show, so the arrows appear.
    for (int i = 0; i < 17; ++i) {
        pages.push_back(std::make_unique<TestPage>(i % 2 ? IDD_AXIS : IDD_FONTS));
        sheet.AddPage(pages.back().get());
    }
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, recordTicks, nullptr, GetCurrentThreadId());
    g_ticks.clear();
    CGraphTabControl& strip = sheet.TabControl();
    POINT right = {};
    size_t ticksWhenMovedOff = 0;
    RunSheet(sheet, {[&] {
                         // Set before the arrow is pressed, since the hook compares each message's
                         // window with it.
                         g_strip = strip.GetSafeHwnd();
                         ASSERT_TRUE(strip.ArrowsNeeded());
                         EXPECT_EQ(strip.ArrowBitmapId(), IDB_TAB_LEFT_OFF) << "the first tab is shown";
                         // The arrows on the screen are the bitmap's pixels.
                         const gswtest::Image shown = gswtest::Screen(strip.GetSafeHwnd());
                         HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TAB_LEFT_OFF));
                         HDC dc = CreateCompatibleDC(nullptr);
                         HGDIOBJ old = SelectObject(dc, bitmap);
                         const gswtest::Image art = gswtest::FromDc(dc, 0, 0, 31, 17);
                         SelectObject(dc, old);
                         DeleteDC(dc);
                         DeleteObject(bitmap);
                         const RECT a = strip.ArrowRect();
                         // Counts the pixels that match within a small tolerance; all 31 * 17 =
                         // 527 must do so.
                         int same = 0;
                         for (int y = 0; y < 17; ++y)
                             for (int x = 0; x < 31; ++x) same += gswtest::Similar(shown.At(a.left + x, a.top + y), art.At(x, y), 8);
                         EXPECT_EQ(same, 31 * 17);
                         // Four pixels in from the right edge lies on the right arrow. The point
                         // is kept for the later steps.
                         right = {a.right - 4, (a.top + a.bottom) / 2};
                         // No button-up follows, so the strip takes the arrow as held.
                         PostMessageA(strip.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(right.x, right.y));
                     },
                     [&] {
                         EXPECT_EQ(strip.FirstVisible(), 1) << "a press scrolls one tab";
                         EXPECT_EQ(strip.ArrowBitmapId(), IDB_TAB_RIGHT_DOWN);
                         SheetWait(1300);
                     },
                     [&] {
                         EXPECT_GE(g_ticks.size(), 2u) << "held: ticks every 500 ms";
                         for (size_t i = 1; i < g_ticks.size(); ++i) EXPECT_GE(g_ticks[i] - g_ticks[i - 1], 495u);
                         // The press scrolled by one tab and each tick by one more: with two ticks
                         // the first tab shown is 3.
                         EXPECT_EQ(strip.FirstVisible(), 1 + static_cast<int>(g_ticks.size()));
                         // Far from the arrows, with the button still down.
                         PostMessageA(strip.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
                     },
                     [&] {
                         // Taken only after the move has been handled, so a tick that came before
                         // it is not held against the strip. The 1100 ms that follow would have
                         // room for two more.
                         ticksWhenMovedOff = g_ticks.size();
                         SheetWait(1100);
                     },
                     [&] {
                         EXPECT_EQ(g_ticks.size(), ticksWhenMovedOff) << "off the arrow: no ticks";
                         PostMessageA(strip.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(right.x, right.y));
                         // At one tick every 500 ms this allows about twelve, enough to reach the
                         // end of the row.
                         SheetWait(6000);
                     },
                     [&] {
                         EXPECT_EQ(strip.ArrowBitmapId(), IDB_TAB_RIGHT_DOWN);
                         PostMessageA(strip.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(right.x, right.y));
                     },
                     [&] {
                         EXPECT_EQ(strip.ArrowBitmapId(), IDB_TAB_RIGHT_OFF) << "the last tab is whole";
                         RECT last = strip.ItemRect(16);
                         RECT client;
                         GetClientRect(strip.GetSafeHwnd(), &client);
                         // The last tab must end before the arrows begin, and the next check makes
                         // sure that it is not simply an empty rectangle.
                         EXPECT_LE(last.right, strip.ArrowRect().left);
                         EXPECT_GT(last.right, last.left);
                         // A strip that kept the mouse captured would go on receiving clicks meant
                         // for other windows.
                         EXPECT_EQ(GetCapture(), nullptr);
                         ticksWhenMovedOff = g_ticks.size();
                         // Longer than one timer period, so a timer still alive would show up as
                         // another tick.
                         SheetWait(700);
                     },
                     [&] { EXPECT_EQ(g_ticks.size(), ticksWhenMovedOff) << "button up killed the timer"; }});
    // The hook covers the whole thread and would otherwise go on recording during later tests.
    UnhookWindowsHookEx(hook);
}

// Several rows are the sheet's setting unless it is told otherwise, so nothing is set here. The
// row of the chosen tab is always the one touching the page, so choosing a tab in an upper row
// must exchange the rows.
TEST(TabStrip, SeveralRowsBringTheChosenRowDown) {
    ChartHost host;
    std::vector<std::unique_ptr<TestPage>> pages;
    CModalPropSheet sheet("Chart", host.window, 0);
    for (int i = 0; i < 12; ++i) {
        pages.push_back(std::make_unique<TestPage>(i % 2 ? IDD_AXIS : IDD_FONTS));
        sheet.AddPage(pages.back().get());
    }
    CGraphTabControl& strip = sheet.TabControl();
    int upper = -1, bottom = 0;
    RunSheet(sheet, {[&] {
                         RECT client;
                         GetClientRect(strip.GetSafeHwnd(), &client);
                         EXPECT_FALSE(strip.ArrowsNeeded());
                         // Tab 0 is chosen at first, so its row is the lowest and its bottom
                         // serves as the measure for the others.
                         bottom = strip.ItemRect(0).bottom;
                         for (int i = 0; i < 12; ++i) {
                             // Later finds replace earlier ones, so this ends as the last tab of
                             // an upper row, the one that should touch the right edge.
                             if (strip.ItemRect(i).bottom < bottom) upper = i;
                         }
                         ASSERT_GE(upper, 0) << "more than one row";
                         // Rows are justified: each row ends at the strip's right edge.
                         EXPECT_EQ(strip.ItemRect(upper).right, client.right);
                         const RECT tab = strip.ItemRect(upper);
                         PostClick(strip.GetSafeHwnd(), tab.left + 3, tab.top + 3);
                     },
                     [&] {
                         EXPECT_EQ(sheet.GetActiveIndex(), upper);
                         EXPECT_EQ(strip.ItemRect(upper).bottom, bottom) << "its row is next to the page now";
                         EXPECT_LT(strip.ItemRect(0).bottom, bottom) << "the first row went up";
                     }});
}

// The edge repeats every 12 pixels, counted from the tab's top and not from 0: with a top of 10,
// both y = 13 and y = 25 fall on entry 3 and give 1. The 24 rows cover the pattern twice.
TEST(TabStrip, ZigZagEdgeOfACutTab) {
    const int expected[12] = {0, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1};
    for (int y = 0; y < 24; ++y) EXPECT_EQ(CGraphTabControl::ZigZagOffset(10 + y, 10), expected[y % 12]) << y;
}

// Every tab chosen in turn, over a range of strip widths: the chosen tab is shown
// whole (or, wider than the room, as the first tab shown), whichever width the strip has.
TEST(TabStrip, OneRowShowsTheChosenTabAtEveryWidth) {
    ChartHost host;
    // The strip is used alone, as a child of the host, so its width can be set freely without a
    // sheet laying it out.
    CGraphTabControl strip;
    ASSERT_TRUE(strip.Create(0x50030000, RECT{0, 0, 2000, 10}, host.window, 301));
    const char* captions[] = {"2D Gallery", "3D Gallery", "Style", "Data Source", "Titles", "Axis", "3D", "Fonts",
                              "Markers", "Trends", "Overlay", "Error Bar", "Background", "System", "Samples", "About"};
    for (const char* c : captions) strip.AddItem(c);
    const int n = strip.GetItemCount();
    // Full widths are measured while the strip is wide enough for all tabs; a rectangle narrower
    // than this later means that the tab was cut.
    std::vector<int> whole;
    for (int i = 0; i < n; ++i) whole.push_back(strip.ItemRect(i).right - strip.ItemRect(i).left);
    ASSERT_FALSE(strip.ArrowsNeeded()) << "all tabs fit 2000 pixels";
    int hidden = 0;
    for (int width = 150; width <= 700; ++width) {
        SetWindowPos(strip.GetSafeHwnd(), nullptr, 0, 0, width, strip.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Each width starts from the first tab, so that choosing the others in turn makes the
        // strip scroll from its beginning.
        strip.SetCurSel(0);
        for (int i = 1; i < n; ++i) {
            strip.SetCurSel(i);
            const RECT r = strip.ItemRect(i);
            // An empty rectangle means that the tab is not on view at all. A tab wider than the
            // room cannot have its full width, so being the first one shown is accepted in its
            // place.
            const bool shown = r.right > r.left && (r.right - r.left == whole[static_cast<size_t>(i)] || strip.FirstVisible() == i);
            if (!shown) {
                ++hidden;
                ADD_FAILURE() << "width " << width << ": tab " << i << " not shown whole";
                break;
            }
            if (strip.ArrowsNeeded()) {
                // The chosen tab must not run under the arrows, even when it is cut.
                EXPECT_LE(r.right, strip.ArrowRect().left) << width;
            }
        }
        // The inner loop stops at its first failure, so this counts widths: after four bad ones
        // the rest would only repeat the message.
        if (hidden > 3) break;
    }
}
