// The control's property sheet driven as a user drives it: pages by their tabs and
// controls, OK and Cancel on the sheet, and what reaches the properties, the stored
// design and the control's "ReportProp" record.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cgregroup.h"
#include "control_host.h"
#include "dib_capture.h"
#include "dialog_fixture.h"
#include "generalpage.h"
#include "key_input.h"
#include "pagesizepage.h"
#include "reportsheet.h"
#include "sheet_fixture.h"
#include "toolbarpage.h"
#include "bastreltest.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;

// What a report's pages are laid out by: page size, margins, columns, gutter, the
// detail block's height.
std::vector<int64_t> pageLayoutOf(CGREReport& report) {
    GrePageSize size = {};
    GreMargins margins = {};
    report.GetPageSize(&size);
    report.GetPageMargins(&margins);
    return {size.width,    size.height,         margins.left,
            margins.top,   margins.right,       margins.bottom,
            report.GetColumns(), report.GetColumnsGutter(),
            CGREBlock(&report, report.GetBlock(0, 1)).GetMinimumHeight()};
}

std::string windowText(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(ControlSheet, RunModeShowsThePagesOfTheMaskAndOpensOnTheOneAsked) {
    const struct {
        UINT id;
        uint32_t bit;
        const char* tab;
    } pages[] = {{HVDLG_DATASOURCE, 1, "Data"}, {HVDLG_PAGESETUP, 2, "Page"}, {HVDLG_FORMS, 4, "Forms"},
                 {HVDLG_TOOLBAR, 8, "ToolBar"}, {HVDLG_GENERAL, 16, "General"}};
    for (uint32_t mask = 0; mask < 32; ++mask) {
        SCOPED_TRACE(mask);
        for (const auto& first : pages) {
            SheetFixture f(HVF_DEFAULT | HVF_RUNMODE, mask | 0xFFFFE000u);
            std::vector<std::string> shown;
            std::string current, caption;
            const int dialogs = RunDialogs(
                [&] { BuildReportCtlPropertySheet(&f.properties, nullptr, &f.report, first.id, nullptr); },
                {[&](HWND s) {
                    shown = tabs(s);
                    current = tabText(s);
                    caption = windowText(s);
                    Press(s, IDCANCEL);
                }});
            std::vector<std::string> expected;
            for (const auto& page : pages)
                if (mask & page.bit) expected.push_back(page.tab);
            EXPECT_EQ(dialogs, expected.empty() ? 0 : 1) << "no pages, no sheet";
            EXPECT_EQ(shown, expected);
            if (!expected.empty()) {
                // A first page that is absent is outside what callers ask; the sheet then
                // opens on its first page.
                EXPECT_EQ(current, (mask & first.bit) ? first.tab : expected[0]);
                EXPECT_NE(caption.find("Halvern Properties"), std::string::npos) << caption;
            }
            EXPECT_EQ(f.mask, mask | 0xFFFFE000u);
        }
    }
    // Outside run mode every page shows whatever the mask.
    SheetFixture f(HVF_DEFAULT, 0);
    std::vector<std::string> shown;
    f.run(HVDLG_GENERAL, {[&](HWND s) { shown = tabs(s); }});
    EXPECT_EQ(shown, (std::vector<std::string>{"Data", "Page", "Forms", "ToolBar", "General"}));
}

TEST(ControlSheet, OkWritesEveryPageAndStoresTheDesignOnceInsideTheHostsModalState) {
    SheetFixture f(HVF_DEFAULT, HV_BUTTON_MASK_ALL | 0xABCDE000u);
    LONG depthDuring = -1;
    const int answer = f.run(HVDLG_TOOLBAR, {[&](HWND s) {
        depthDuring = BastrelTestModalDepth();
        HWND p = pageOf(s);
        // "&Page Commands" after "&Help Command" keeps item 12.
        Press(p, HVC_TB_NONE);
        Press(p, HVC_TB_HELP);
        Press(p, HVC_TB_PAGE);
        SendMessageA(s, PSM_SETCURSEL, kGeneralTab, 0);
        p = pageOf(s);
        Press(p, HVC_SCROLLBARS);
        Press(p, HVC_CREATEGROUPS);
        Press(p, HVC_PREVIEW);
        Press(s, IDOK);
    }});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(depthDuring, 1);
    EXPECT_EQ(BastrelTestModalDepth(), 0);
    EXPECT_EQ(f.mask, 0xABCDE000u | 0x1F80u) << "items 7-12 chosen; bits 13-31 untouched";
    EXPECT_EQ(f.properties.m_flags & (HVF_SCROLLBARS | HVF_CREATEGROUPS | HVF_PREVIEW), uint32_t(HVF_CREATEGROUPS));
    EXPECT_EQ(f.storage.stores, 1) << "two pages reach OK, one design is stored";
    CGREReport back;
    EXPECT_TRUE(back.OpenFromMemory(f.storage.kept)) << "what was stored is the report";
}

TEST(ControlSheet, CancelPutsBackWhatEveryPageChanged) {
    SheetFixture f(HVF_DEFAULT | HVF_STATUSBAR, 0x0F0Fu);
    f.properties.m_file = "C:\\reports\\orders.hvl";
    const int answer = f.run(HVDLG_TOOLBAR, {[&](HWND s) {
        Press(pageOf(s), HVC_TB_ALL);
        SendMessageA(s, PSM_SETCURSEL, kGeneralTab, 0);
        Press(pageOf(s), HVC_SCROLLBARS);
        Press(pageOf(s), HVC_CONTAINER);
        // Leaving the page writes it into the properties; Cancel must undo that.
        SendMessageA(s, PSM_SETCURSEL, kToolBarTab, 0);
        Press(s, IDCANCEL);
    }});
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(f.mask, 0x0F0Fu);
    EXPECT_EQ(f.properties.m_flags, uint32_t(HVF_DEFAULT | HVF_STATUSBAR));
    EXPECT_STREQ(f.properties.m_file, "C:\\reports\\orders.hvl");
    EXPECT_EQ(f.storage.stores, 0);
}

TEST(ControlSheet, TheGeneralPageAsksForAFileNameAndKeepsThePage) {
    SheetFixture f;
    std::string shown, tabAfter;
    bool editEnabled = false, browseEnabled = false;
    int focus = 0;
    f.run(HVDLG_GENERAL, {[&](HWND s) {
                              HWND p = pageOf(s);
                              EXPECT_TRUE(Checked(p, HVC_CONTAINER));
                              EXPECT_FALSE(Enabled(p, HVC_FILENAME));
                              Press(p, HVC_DISKFILE);
                              editEnabled = Enabled(p, HVC_FILENAME);
                              browseEnabled = Enabled(p, HVC_BROWSE);
                              SendMessageA(s, PSM_SETCURSEL, kToolBarTab, 0);
                              tabAfter = tabText(s);
                              focus = FocusId(pageOf(s));
                              Type(pageOf(s), HVC_FILENAME, "orders.hvl");
                              SendMessageA(s, PSM_SETCURSEL, kToolBarTab, 0);
                              Press(s, IDCANCEL);
                          },
                          [&](HWND box) {
                              shown = BoxText(box);
                              Press(box, IDOK);
                          }});
    EXPECT_TRUE(editEnabled);
    EXPECT_TRUE(browseEnabled);
    EXPECT_EQ(shown, "Enter File Name.");
    EXPECT_EQ(tabAfter, "General");
    EXPECT_EQ(focus, HVC_FILENAME);
}

TEST(ControlSheet, TheControlsCommandsOpenTheSheetAndOkReachesItsRecord) {
    // At design time the General page's choices land in the stored record and the design
    // in the document.
    ControlHost host(false, PropRecord101(kShowAll), HostReportDesign());
    CReportCtl& c = *host.control();
    RunDialogs([&] { SendMessageA(host.window, WM_COMMAND, HVID_GENERAL, 0); },
               {[&](HWND s) {
                   EXPECT_EQ(tabText(s), "General");
                   HWND p = pageOf(s);
                   Press(p, HVC_SCROLLBARS);
                   Press(p, HVC_CREATEGROUPS);
                   Press(s, IDOK);
               }});
    const auto stored = host.storedRecord();
    ASSERT_EQ(stored.size(), 794u);
    uint32_t options = 0;
    std::memcpy(&options, &stored[ReportProp101::options], 4);
    EXPECT_EQ(options & (HVR_SCROLLBARS | HVR_CREATEGROUPS), uint32_t(HVR_CREATEGROUPS));
    EXPECT_EQ(c.m_properties->m_flags & HVF_SCROLLBARS, 0u);
    CGREReport design;
    EXPECT_TRUE(c.m_properties->LoadReportDesign(&design)) << "the document keeps a design that opens";

    // In run mode the storage controls are off.
    ControlHost run(true, PropRecord101(kShowAll), HostReportDesign());
    RunDialogs([&] { SendMessageA(run.window, WM_COMMAND, HVID_GENERAL, 0); },
               {[&](HWND s) {
                   HWND p = pageOf(s);
                   for (int id : {HVC_FILENAME_LABEL, HVC_CONTAINER, HVC_DISKFILE, HVC_FILENAME, HVC_BROWSE})
                       EXPECT_FALSE(Enabled(p, id)) << id;
                   Press(s, IDCANCEL);
               }});
}

TEST(ControlSheet, OkOnAnUntouchedSheetKeepsTheReportsPageLayout) {
    // The stored record names form 36 (labels); the report itself is a plain page. The
    // sheet starts from the report's own layout, so OK lays nothing over it.
    ControlHost host(false, PropRecord101(kShowAll), HostReportDesign());
    CReportCtl& c = *host.control();
    std::vector<int64_t> before;
    {
        CGREReport design;
        ASSERT_TRUE(c.m_properties->LoadReportDesign(&design));
        before = pageLayoutOf(design);
    }
    for (UINT command : {HVID_GENERAL, HVID_FORMS}) {
        SCOPED_TRACE(command);
        int dialogs = RunDialogs([&] { SendMessageA(host.window, WM_COMMAND, command, 0); },
                                 {[&](HWND s) { Press(s, IDOK); }});
        EXPECT_EQ(dialogs, 1);
        CGREReport design;
        ASSERT_TRUE(c.m_properties->LoadReportDesign(&design));
        EXPECT_EQ(pageLayoutOf(design), before);
        EXPECT_EQ(c.m_properties->m_form, FormFromReport(&design));
        EXPECT_NE(c.m_properties->m_form, 36);
    }
}

// After OK in the sheet a page wider than the panel keeps its horizontal scroll bar in
// sight above the status bar, and the bar's thumb dragged to its end shows the page's
// right edge.
TEST(ControlSheet, AfterOkAWidePagesHorizontalBarIsThereAndReachesItsRightEdge) {
    const std::vector<uint8_t> wide = HostReportDesignWith([](CGREReport& report) {
        const GrePageSize size = {14000, 8500};
        EXPECT_EQ(report.SetPageSize(&size), 1);
    });
    ControlHost host(true, PropRecord101(kShowAll | HVR_STATUSBAR), wide);
    host.rows = HostRowsOf(20);
    ASSERT_EQ(HV_PreviewReport(host.window, 1), 1);
    CReportCtl& c = *host.control();
    CReportPanel& panel = c.m_panel;
    SetWindowPos(host.form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_NE(c.m_statusBar.m_hWnd, nullptr);
    const int shown = RunDialogs([&] { SendMessageA(host.window, WM_COMMAND, HVID_GENERAL, 0); },
                                 {[&](HWND sheet) {
                                     FocusOn(sheet, GetDlgItem(sheet, IDOK));
                                     PressKeyIn(sheet, {}, VK_RETURN);
                                 }});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), WM_HVCTL_PROPCHANGED), 1) << "OK, not Cancel";
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HandleWaitingMessages();
    ASSERT_TRUE(c.m_report.IsRunOpen());
    ASSERT_EQ(panel.m_pageWidth, 14000);
    ASSERT_GT(panel.m_hMax, 0) << "the page is wider than the panel";

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(panel.m_hWnd, OBJID_HSCROLL, &bar));
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    const int y = (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // On the screen: the bar's right arrow shows its dark glyph, where the status bar
    // would show only its light face.
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT frame;
    GetWindowRect(panel.m_hWnd, &frame);
    HDC drawn = GetWindowDC(panel.m_hWnd);
    const std::vector<uint8_t> rgb = CaptureRgb(drawn, bar.rcScrollBar.right - arrow - frame.left,
                                                bar.rcScrollBar.top - frame.top, arrow,
                                                bar.rcScrollBar.bottom - bar.rcScrollBar.top);
    ReleaseDC(panel.m_hWnd, drawn);
    size_t glyph = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) glyph += std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) < 0x70;
    EXPECT_GT(glyph, 4u) << "the right arrow is drawn";
    RECT status;
    GetWindowRect(c.m_statusBar.m_hWnd, &status);
    EXPECT_LE(bar.rcScrollBar.bottom, status.top) << "the bar ends where the status bar begins";

    // The thumb, at the left end, dragged to the right end of its track.
    ASSERT_EQ(panel.m_hPos, 0);
    DragOnScreen({bar.rcScrollBar.left + arrow + 4, y}, {bar.rcScrollBar.right - arrow - 1, y});
    EXPECT_EQ(panel.m_hPos, panel.m_hMax);
    EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_HORZ), panel.m_hMax);
    EXPECT_GE(panel.m_hPos + panel.m_clientWidth, panel.m_pageWidth) << "the page's right edge is in view";

    // A button hidden by the host's call lays the panel out by the same rule.
    ASSERT_EQ(HV_SetShowToolBarButton(host.window, 13, 0), 1);
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_NE(c.m_statusBar.m_hWnd, nullptr);
    RECT placed;
    GetWindowRect(panel.m_hWnd, &placed);
    GetWindowRect(c.m_statusBar.m_hWnd, &status);
    EXPECT_EQ(placed.bottom, status.top);
}
