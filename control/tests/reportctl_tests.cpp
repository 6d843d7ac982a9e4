// The report control on a host form: its creation in run and design mode, its
// settings record and design storage, its tool bar, the enabling of its commands and
// the page moves over rows that the host writes when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "cgrereport.h"
#include "control_host.h"
#include "dialog_fixture.h"
#include "dib_capture.h"
#include "heapgrowth.h"
#include "hoststring.h"
#include "output_files.h"
#include "unixshell.h"
#include "bastreltest.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;

uint32_t wordAt(const std::vector<uint8_t>& record, int offset) {
    uint32_t value = 0;
    std::memcpy(&value, &record[offset], 4);
    return value;
}

// The tool bar's items as ids (0 for a separator).
std::vector<UINT> barItems(CReportCtl& control) {
    std::vector<UINT> items;
    for (int i = 0; i < control.m_toolBar.GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        control.m_toolBar.GetButtonInfo(i, id, style, image);
        items.push_back(style & TBBS_SEPARATOR ? 0 : id);
    }
    return items;
}

// A Wine path of drive Z: as the Unix side names it.
std::string unixPath(std::string path) {
    if (path.size() > 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    return path;
}

void paint(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

TEST(ReportControl, WithoutCreationDataItIsAtDesignTimeAndWithoutARecordItWritesNothing) {
    ControlHost host(true, {}, {}, false);
    CReportCtl* control = host.control();
    ASSERT_NE(control, nullptr) << "the object came with the window's first message";
    EXPECT_EQ(control->m_properties, nullptr);
    EXPECT_EQ(control->IsRunMode(), 0);
    EXPECT_EQ(control->m_propVersion, 0);
    EXPECT_TRUE(host.storedRecord().empty());
    EXPECT_EQ(BastrelHostItemModified(host.outline, host.item), 0);
    EXPECT_EQ(control->m_panel.GetDlgItem(0), nullptr);
    EXPECT_TRUE(IsWindow(control->m_panel.m_hWnd)) << "the preview panel is made all the same";
}

TEST(ReportControl, RecordsAreReadUpgradedAndWrittenWithoutTheRunModeFlag) {
    // Version 101 as stored: every field reaches the control and comes back unchanged.
    const auto v101 = PropRecord101(kShowAll | HVR_STATUSBAR | HVR_CREATEGROUPS, 0x0F80, "Orders", "c:\\r\\o.hvl",
                                    7, 1);
    ControlHost host(true, v101, {});
    CReportCtl& c = *host.control();
    ASSERT_NE(c.m_properties, nullptr);
    EXPECT_EQ(c.m_propVersion, 101);
    EXPECT_EQ(c.m_properties->m_form, 7);
    EXPECT_EQ(c.m_properties->m_dataMode, 1);
    EXPECT_STREQ(c.m_properties->m_source, "Orders");
    EXPECT_STREQ(c.m_properties->m_file, "c:\\r\\o.hvl");
    EXPECT_EQ(c.m_buttonMask, 0x0F80u);
    EXPECT_EQ(c.m_properties->m_flags, 1u | 2u | 4u | 8u | 16u | 32u) << "run mode from the creation data";
    EXPECT_EQ(c.m_showStatusBar, 1u);
    uint8_t filled[ReportProp101::size];
    c.FillReportProp(filled);
    EXPECT_EQ(std::vector<uint8_t>(filled, filled + sizeof filled), v101) << "flag 2 is never written";

    // Version 100 applied, then saved at design time as a 794-byte record of version 101.
    std::vector<uint8_t> v100(ReportProp100::size, 0xEE);
    const int16_t head[] = {0, 100, -3, 2};
    std::memcpy(v100.data(), head, sizeof head);
    std::memset(&v100[ReportProp100::source], 'S', ReportProp100::sourceSize);  // no terminator
    std::memset(&v100[ReportProp100::file], 'F', ReportProp100::fileSize);
    const uint16_t tail[] = {0x1FFF, HVR_TOOLBAR | HVR_PREVIEW};
    std::memcpy(&v100[ReportProp100::buttons], tail, sizeof tail);
    ControlHost old(false, v100, {});
    CReportCtl& o = *old.control();
    EXPECT_EQ(o.m_propVersion, 100);
    EXPECT_EQ(o.m_properties->m_form, -3) << "signed";
    EXPECT_EQ(o.m_properties->m_source.GetLength(), 79) << "names stay within their fields";
    EXPECT_EQ(o.m_properties->m_file.GetLength(), 165);
    EXPECT_EQ(o.m_properties->m_flags, 8u | 16u);
    ASSERT_TRUE(o.SaveReportProp());
    const auto saved = old.storedRecord();
    ASSERT_EQ(saved.size(), 794u);
    EXPECT_EQ(saved[2], 101);
    EXPECT_EQ(wordAt(saved, ReportProp101::options), HVR_TOOLBAR | HVR_PREVIEW);
    EXPECT_EQ(wordAt(saved, ReportProp101::buttons), 0x1FFFu);
    EXPECT_EQ(BastrelHostItemModified(old.outline, old.item), 1);
    ControlHost again(false, saved, {});
    uint8_t reread[ReportProp101::size];
    again.control()->FillReportProp(reread);
    EXPECT_EQ(std::vector<uint8_t>(reread, reread + sizeof reread), saved) << "100 -> 101 -> equal";

    // Other sizes and versions are ignored.
    auto wrongVersion = v101;
    wrongVersion[2] = 102;
    for (const auto& bad : {wrongVersion, std::vector<uint8_t>(v101.begin(), v101.end() - 1)}) {
        ControlHost ignored(true, bad, {});
        EXPECT_EQ(ignored.control()->m_properties, nullptr);
        EXPECT_EQ(ignored.control()->m_propVersion, 0);
    }

    // In run mode saving only tells the host.
    host.messages.clear();
    EXPECT_TRUE(c.SaveReportProp());
    EXPECT_EQ(host.messages, std::vector<UINT>{WM_HVCTL_PROPCHANGED});
    EXPECT_EQ(host.storedRecord(), v101);
}

TEST(ReportControl, TheDesignGoesToTheDocumentAtDesignTimeAndStaysInMemoryInRunMode) {
    std::vector<uint8_t> big(70000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, big.size());
    std::memcpy(GlobalLock(block), big.data(), big.size());
    GlobalUnlock(block);

    ControlHost design(false, PropRecord101(kShowAll), {});
    ReportDesignStorage& s = design.control()->m_storage;
    ASSERT_TRUE(s.StoreDesign(block));
    LONG size = 0;
    const void* kept = BastrelDocumentGetData(design.outline, design.item, &size);
    ASSERT_EQ(size, 70000) << "over 64 KB, whole";
    EXPECT_EQ(std::memcmp(kept, big.data(), big.size()), 0);
    EXPECT_EQ(BastrelHostItemModified(design.outline, design.item), 1);
    HGLOBAL back = s.GetDesignBlock();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GlobalSize(back), 70000u);
    GlobalFree(back);

    ControlHost run(true, PropRecord101(kShowAll), {1, 2, 3});
    ReportDesignStorage& r = run.control()->m_storage;
    ASSERT_TRUE(r.StoreDesign(block));
    BastrelDocumentGetData(run.outline, run.item, &size);
    EXPECT_EQ(size, 3) << "the document keeps what it had";
    EXPECT_EQ(r.GetDesignSize(), 70000u);
    back = r.GetDesignBlock();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(back), big.data(), big.size()), 0);
    GlobalUnlock(back);
    GlobalFree(back);
    EXPECT_EQ(BastrelHostItemModified(run.outline, run.item), 0);
    GlobalFree(block);
}

TEST(ReportControl, TheToolBarFollowsTheMaskWithSeparatorsOnlyBetweenGroups) {
    const UINT pages[] = {HVID_FIRSTPAGE, HVID_PREVPAGE, HVID_NEXTPAGE, HVID_LASTPAGE, HVID_GOTOPAGE};
    struct Case {
        uint32_t mask;
        std::vector<UINT> items;
    } cases[] = {
        {0x0F80, {pages, pages + 5}},
        {0x1001, {HVID_DATASOURCE, 0, HVID_HELP}},
        {0x1000, {HVID_HELP}},
        {0x0140, {HVID_PRINT, 0, HVID_PREVPAGE}},
    };
    for (const Case& c : cases) {
        ControlHost host(true, PropRecord101(kShowAll, c.mask), {});
        paint(host.window);
        EXPECT_EQ(barItems(*host.control()), c.items) << std::hex << c.mask;
    }
    ControlHost all(true, PropRecord101(kShowAll), {});
    paint(all.window);
    CReportCtl& control = *all.control();
    EXPECT_EQ(control.m_toolBar.GetCount(), 16);
    EXPECT_EQ(control.CountToolBarButtons(), 13);
    control.m_buttonMask = 0xFFFF;
    EXPECT_EQ(control.CountToolBarButtons(), 13) << "bits above 12 are not counted";
    control.m_buttonMask = HV_BUTTON_MASK_ALL;

    // Disabled buttons stay disabled when the bar is rebuilt.
    control.EnableButton(HVID_FORMS, FALSE);
    control.m_rebuildButtons = 1;
    paint(all.window);
    EXPECT_EQ(control.m_rebuildButtons, 0u);
    const int index = control.m_toolBar.CommandToIndex(HVID_FORMS);
    EXPECT_TRUE(control.m_toolBar.GetButtonStyle(index) & TBBS_DISABLED);

    // With the tool bar off and the status bar on, neither is there.
    control.m_showToolBar = 0;
    control.m_showStatusBar = 1;
    paint(all.window);
    EXPECT_EQ(control.m_toolBar.m_hWnd, nullptr);
    EXPECT_EQ(control.m_statusBar.m_hWnd, nullptr);
    control.m_showToolBar = 1;
    paint(all.window);
    ASSERT_NE(control.m_statusBar.m_hWnd, nullptr);
    RECT bar;
    GetWindowRect(control.m_statusBar.m_hWnd, &bar);
    EXPECT_EQ(bar.bottom - bar.top, 20);
    control.SendMessage(WM_SETMESSAGESTRING, HVID_NEXTPAGE, 0);
    EXPECT_STREQ(control.m_statusBar.GetPaneText(0), "Next Page");
    control.SendMessage(WM_SETMESSAGESTRING, 0xE001, 0);
    EXPECT_STREQ(control.m_statusBar.GetPaneText(0), "cHalvern for Velmora");
}

TEST(ReportControl, TipsWaitAsTheTimerRequestsSay) {
    ControlHost host(true, PropRecord101(kShowAll), {});
    paint(host.window);
    CHVToolBarEx& bar = host.control()->m_toolBar;
    SetForegroundWindow(host.form);
    SetActiveWindow(host.form);
    RECT first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);
    auto move = [&](int x, int y) { bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); };
    ASSERT_GE(bar.m_tipTexts.size(), 2u);
    EXPECT_STREQ(bar.m_tipTexts[0], "Data Source") << "a button's tip is its caption";
    EXPECT_STREQ(bar.m_tipTexts[1], "Page Setup");
    move(first.left + 2, 5);
    EXPECT_EQ(bar.m_tipButton, 0);
    EXPECT_EQ(bar.m_tipDelay, 1000u) << "the first tip waits a second";
    move(first.left + 3, 6);
    EXPECT_EQ(bar.m_tipDelay, 1000u) << "a small move does not postpone it";
    move(second.left + 2, 5);
    EXPECT_EQ(bar.m_tipButton, 1);
    EXPECT_EQ(bar.m_tipDelay, 10u) << "the next button's tip follows at once";
    move(second.left + 2 + 2 * GetSystemMetrics(SM_CXDOUBLECLK), 5);
    // Still over the second button only when it is wide enough; else a new button.
    if (bar.m_tipButton == 1) {
        EXPECT_EQ(bar.m_tipDelay, 500u) << "a larger move restarts the wait";
    }
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.left + 2, 5));
    EXPECT_EQ(bar.m_tipButton, -1) << "a press ends the tip cycle";
    EXPECT_EQ(bar.m_tipTimer, 0u);
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_STREQ(host.control()->m_statusBar.GetPaneText(0), "") << "no status bar: no prompt kept";
}

TEST(ReportControl, ADragKeepsTheBarOverTheWholeControl) {
    ControlHost host(true, PropRecord101(kShowAll), {});
    SetWindowPos(host.window, nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    paint(host.window);
    CHVToolBarEx& bar = host.control()->m_toolBar;
    const int full = bar.FullWidth();
    ASSERT_GT(full, 200);
    RECT client;
    host.control()->GetClientRect(&client);
    host.control()->ClientToScreen(&client);
    // Empty space right of the last button: a drag begins there.
    bar.SetWindowPos(nullptr, 0, 0, full + 40, 26, SWP_NOZORDER | SWP_NOMOVE);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(full + 20, 5));
    ASSERT_EQ(bar.m_dragging, 1u);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(full + 20 + 50, 5));
    EXPECT_EQ(bar.m_dragFrame.left, client.left) << "not right of the control's left edge";
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5000, 5));
    EXPECT_EQ(bar.m_dragFrame.right, client.right) << "not left of the control's right edge";
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 5));
    EXPECT_EQ(bar.m_dragging, 0u);
    RECT placed;
    GetWindowRect(bar.m_hWnd, &placed);
    EXPECT_EQ(placed.right, client.right);
}

namespace {

// A previewing control over rows that the host writes.
struct Previewing : ControlHost {
    explicit Previewing(int rows) : ControlHost(true, PropRecord101(kShowAll), HostReportDesign()) {
        this->rows = HostRowsOf(rows);
        EXPECT_EQ(HV_PreviewReport(window, 1), 1);
    }
    CReportCtl& c() { return *control(); }
    std::vector<bool> enabled() {
        std::vector<bool> states;
        for (UINT id : {HVID_FIRSTPAGE, HVID_PREVPAGE, HVID_NEXTPAGE, HVID_LASTPAGE, HVID_GOTOPAGE, HVID_PRINT})
            states.push_back(c().IsCommandEnabled(id));
        return states;
    }
};

}  // namespace

TEST(ReportControl, PagesMoveAndTheCommandsFollowTheKnownEnd) {
    Previewing p(150);
    CReportCtl& c = p.c();
    ASSERT_TRUE(c.m_report.IsRunOpen());
    EXPECT_EQ(c.m_rowCount, 150);
    EXPECT_EQ(c.m_currentPage, 1);
    EXPECT_EQ(c.m_lastPage, -1);
    using V = std::vector<bool>;
    EXPECT_EQ(p.enabled(), (V{false, false, true, true, true, true}));

    // Next to the end: the last page becomes known where Next answered 0.
    int moves = 0;
    while (c.m_lastPage == -1 && moves++ < 100) EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1);
    const int last = c.m_lastPage;
    ASSERT_GT(last, 2);
    EXPECT_EQ(c.m_currentPage, last);
    EXPECT_EQ(p.enabled(), (V{true, true, false, false, true, true}));

    HV_DoCommand(p.window, HVCMD_FIRSTPAGE);
    EXPECT_EQ(c.m_currentPage, 1);
    c.MoveToPage(last + 10);
    EXPECT_EQ(c.m_currentPage, last) << "past the known end: the last page";
    HV_DoCommand(p.window, HVCMD_PREVPAGE);
    EXPECT_EQ(c.m_currentPage, last - 1);
    EXPECT_EQ(HV_DoCommand(p.window, 5), 0);
    EXPECT_EQ(HV_DoCommand(p.form, HVCMD_NEXTPAGE), 0) << "not a control";

    // Forward before the end is known walks page by page and stops at the real end.
    Previewing fresh(150);
    fresh.c().MoveToPage(2);
    EXPECT_EQ(fresh.c().m_currentPage, 2);
    EXPECT_EQ(fresh.c().m_lastPage, -1);
    fresh.c().MoveToPage(1000);
    EXPECT_EQ(fresh.c().m_currentPage, last);
    EXPECT_EQ(fresh.c().m_lastPage, last);
    HV_DoCommand(fresh.window, HVCMD_LASTPAGE);
    EXPECT_EQ(fresh.c().m_currentPage, last);

    // A one-page report: Go To Page goes once its end is known.
    Previewing one(3);
    HV_DoCommand(one.window, HVCMD_NEXTPAGE);
    EXPECT_EQ(one.c().m_lastPage, 1);
    EXPECT_EQ(one.enabled(), (V{false, false, false, false, false, true}));
}

TEST(ReportControl, TheGoToPageDialogTakesOnlyPagesFromOne) {
    Previewing p(150);
    std::string message;
    RunDialogs([&] { p.c().SendMessage(WM_COMMAND, HVID_GOTOPAGE); },
               {[&](HWND d) {
                    EXPECT_EQ(TextOf(d, HVID_GOTOPAGE_EDIT), "1");
                    EXPECT_EQ(FocusId(d), static_cast<int>(HVID_GOTOPAGE_EDIT));
                    Type(d, HVID_GOTOPAGE_EDIT, "0");
                    Press(d, IDOK);
                    EXPECT_TRUE(StillOpen(d));
                    Type(d, HVID_GOTOPAGE_EDIT, "3");
                    Press(d, IDOK);
                },
                [&](HWND box) {
                    message = BoxText(box);
                    Press(box, IDOK);
                }});
    EXPECT_EQ(message, "Please enter an integer between 1 and 2147483647.");
    EXPECT_EQ(p.c().m_currentPage, 3);
}

TEST(ReportControl, EventsReachTheControlsOwnWindowAndNothingOutlivesIt) {
    std::vector<HWND> engines;
    const LONG arraysBefore = BastrelTestLiveArrays();
    {
        Previewing p(20);
        EXPECT_FALSE(p.eventCodes.empty()) << "the run's events came as WM_USER+2";
        for (WPARAM code : p.eventCodes) EXPECT_TRUE(IsReportEvent(static_cast<uint32_t>(code))) << code;
        EXPECT_EQ(std::count(p.messages.begin(), p.messages.end(), WM_HVCTL_FETCHROW), 21);
        engines.push_back(p.c().m_report.GetEngineWindow());
        ASSERT_TRUE(IsWindow(engines[0]));
    }
    EXPECT_FALSE(IsWindow(engines[0])) << "a destroyed control leaves no engine window";
    EXPECT_EQ(BastrelTestLiveArrays(), arraysBefore) << "nor a host array";
}

// The control tells its events only to a procedure of the host in front of its own, and
// finds out again after each of the host's turns whether one is there.
TEST(ReportControl, EventsReachTheHostsProcedureWhileItIsThere) {
    Previewing p(150);
    const auto hostProc = GetWindowLongPtrA(p.window, GWLP_WNDPROC);
    SetWindowLongPtrA(p.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClWndProc));
    p.eventCodes.clear();
    EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1);
    EXPECT_TRUE(p.eventCodes.empty()) << "nobody listened";
    SetWindowLongPtrA(p.window, GWLP_WNDPROC, hostProc);
    EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1);
    EXPECT_EQ(p.c().m_currentPage, 3);
    EXPECT_FALSE(p.eventCodes.empty()) << "the host's procedure is back";
}

namespace {

// The host's procedure in front of the control's, which closes the report an event
// hands out with the call given (once) and lets the control's own procedure go on.
WNDPROC g_hostProcedure = nullptr;
LONG (*g_closeCall)(HWND, HGREREPORT) = nullptr;
LONG g_closeAnswer = -1;
HGREREPORT g_eventReport = nullptr;
LRESULT CALLBACK closingHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HVCTL_EVENT && g_closeAnswer == -1) {
        g_eventReport = CGRE_EventGetReport(reinterpret_cast<HGREEVENT>(lParam));
        if (g_eventReport) g_closeAnswer = g_closeCall(window, g_eventReport);
    }
    return CallWindowProcA(g_hostProcedure, window, message, wParam, lParam);
}

LONG closeByReportClose(HWND, HGREREPORT report) { return CGRE_ReportClose(report); }
LONG closeByDetach(HWND window, HGREREPORT report) { return HV_DetachReport(window, report); }

void pumpAWhile() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

}  // namespace

// Every handle a host can get to a report it does not own (the control's own, from an
// event or from the object; a report object the host keeps itself) is refused by each
// close and detach call, and the report goes on; one opened or attached for the host is
// closed by either.
TEST(ReportControl, AReportTheHostDoesNotOwnIsNotClosedThroughItsHandle) {
    struct Call {
        const char* what;
        LONG (*close)(HWND, HGREREPORT);
    };
    const Call calls[] = {{"CGRE_ReportClose", closeByReportClose}, {"HV_DetachReport", closeByDetach}};
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        {
            SCOPED_TRACE("the report of an event");
            Previewing p(150);
            g_hostProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(p.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&closingHost)));
            g_closeCall = call.close;
            g_closeAnswer = -1;
            g_eventReport = nullptr;
            EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1);
            EXPECT_EQ(g_eventReport, p.c().m_report.GetApiHandle()) << "the event hands out the control's report";
            EXPECT_EQ(g_closeAnswer, 0);
            pumpAWhile();
            EXPECT_EQ(CGREReport::FromApiHandle(g_eventReport), &p.c().m_report) << "its handle still names it";
            EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1) << "the control goes on paging";
            EXPECT_EQ(p.c().m_currentPage, 3);
            SetWindowLongPtrA(p.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProcedure));
        }
        {
            SCOPED_TRACE("the control's report by its object");
            Previewing p(20);
            const HGREREPORT handle = p.c().m_report.GetApiHandle();
            EXPECT_EQ(call.close(p.window, handle), 0);
            pumpAWhile();
            EXPECT_EQ(CGREReport::FromApiHandle(handle), &p.c().m_report);
            EXPECT_EQ(HV_DoCommand(p.window, HVCMD_NEXTPAGE), 1);
        }
        {
            SCOPED_TRACE("a report object the host keeps");
            Previewing p(20);
            CGREReport kept;
            ASSERT_EQ(kept.OpenNew(), 1);
            EXPECT_EQ(call.close(p.window, kept.GetApiHandle()), 0);
            pumpAWhile();
            EXPECT_EQ(CGREReport::FromApiHandle(kept.GetApiHandle()), &kept);
            EXPECT_TRUE(IsWindow(kept.GetEngineWindow()));
        }
        {
            SCOPED_TRACE("reports opened and attached for the host");
            Previewing p(20);
            for (HGREREPORT handle : {CGRE_ReportOpenReportNew(), HV_AttachReport(p.window)}) {
                ASSERT_NE(handle, nullptr);
                EXPECT_EQ(call.close(p.window, handle), 1);
                EXPECT_EQ(CGREReport::FromApiHandle(handle), nullptr);
            }
        }
    }
}

TEST(ReportControl, TheCustomControlInterfaceAndTheRowExportsRefuseWhatIsNotTheirs) {
    HGLOBAL block = ReportCtlInfo();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), static_cast<SIZE_T>(HALVERN_CONTROL_INFO_SIZE));
    const auto* info = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> expected(HALVERN_CONTROL_INFO_SIZE, 0);
    const uint16_t head[] = {100, 1}, type[] = {0, 32, 32};
    std::memcpy(&expected[0], head, sizeof head);
    std::memcpy(&expected[4], "cHalvern", 8);
    std::memcpy(&expected[24], "cHalvern for Velmora", 20);
    std::memcpy(&expected[128], type, sizeof type);
    std::memcpy(&expected[145], "BHalvern", 8);
    EXPECT_EQ(std::vector<uint8_t>(info, info + HALVERN_CONTROL_INFO_SIZE), expected);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(ReportCtlStyle(1, 2, 3, 4), 0u);
    EXPECT_EQ(ReportCtlFlags(5, 6, 7), 0);

    // While the control asks for a row: inputs 0 and 1 exist, 2 does not; a number is
    // refused by a text input, and nothing is taken by a window that is no control.
    Previewing p(0);
    const BYTE number[13] = {1, 0x85};
    const HostString text = CHostString("x").ToNewHandle();
    const LONG liveStrings = BastrelTestLiveStrings();
    EXPECT_EQ(HV_SetDataString(p.window, 1, text), 1);
    // The text went to the input's array at the row being written; the host's handle
    // is left empty and still the host's.
    HostString element = 0;
    const auto array = static_cast<HostArray>(reinterpret_cast<uintptr_t>(p.c().m_inputArraysByIndex.GetAt(1)));
    ASSERT_TRUE(BastrelArrayGetString(array, &element, p.c().m_rowCount, 1));
    EXPECT_NE(element, text);
    EXPECT_STREQ(BastrelStringLock(element, nullptr), "x");
    EXPECT_STREQ(BastrelStringLock(text, nullptr), "");
    EXPECT_EQ(BastrelTestLiveStrings(), liveStrings + 1);
    EXPECT_EQ(HV_SetDataString(p.window, 2, text), 0);
    EXPECT_EQ(HV_SetDataNumber(p.window, 0, number), 0);
    EXPECT_EQ(HV_SetDataDateTime(p.window, 7, number), 0);
    EXPECT_EQ(HV_SetDataString(p.form, 0, text), 0);
    BastrelStringFree(text);
}

namespace {

// Rows of red, green and blue bytes as 0x00RRGGBB pixels.
std::vector<uint32_t> packed(const std::vector<uint8_t>& rgb) {
    std::vector<uint32_t> pixels(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(rgb[i * 3]) << 16 | static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return pixels;
}

// The client area of a window as it is on the screen, as 0x00RRGGBB pixels.
std::vector<uint32_t> screenPixels(HWND window, int width, int height) {
    HDC screen = GetDC(window);
    const std::vector<uint8_t> rgb = CaptureRgb(screen, 0, 0, width, height);
    ReleaseDC(window, screen);
    return packed(rgb);
}

// The engine's own playback of the current page at the origin, on white.
std::vector<uint32_t> playback(CGREReport& report, int x, int y, int width, int height) {
    return packed(DrawnRgb(width, height, [&](HDC dc) {
        SetWindowOrgEx(dc, x, y, nullptr);
        report.PaintPage(dc);
        return true;
    }));
}

}  // namespace

TEST(ReportControl, ThePanelShowsTheEnginesPageAtItsScrollOrigin) {
    Previewing p(60);
    SetWindowPos(p.form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    CReportPanel& panel = p.c().m_panel;
    CGREReport& report = p.c().m_report;
    RECT client;
    panel.GetClientRect(&client);
    ASSERT_GT(panel.m_vMax, 0) << "the page is longer than the panel";
    EXPECT_EQ(panel.m_vMax, panel.m_pageHeight - panel.m_clientHeight + panel.m_hBarHeight);
    EXPECT_EQ(panel.m_hMax, std::max(0, panel.m_pageWidth - panel.m_clientWidth + panel.m_vBarWidth));

    auto same = [&](const char* where) {
        panel.Invalidate(true);
        panel.UpdateWindow();
        const auto shown = screenPixels(panel.m_hWnd, client.right, client.bottom);
        const auto engine = playback(report, report.InchesToPixels(panel.m_hPos, 0),
                                     report.InchesToPixels(panel.m_vPos, 1), client.right, client.bottom);
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != engine[i];
        EXPECT_EQ(differ, 0u) << where;
        size_t ink = 0;
        for (uint32_t px : engine) ink += px != 0xFFFFFF;
        EXPECT_GT(ink, 0u) << where << ": something is drawn";
    };
    same("at the top");

    // Scrolling: a table of requests and where each leaves the vertical origin.
    const int32_t line = report.PixelsToInches(panel.m_lineHeight, 1);
    const int32_t page = panel.m_clientHeight;
    struct Case {
        int code;
        int thumb;
        int32_t expected;
    } cases[] = {
        {SB_LINEDOWN, 0, line},
        {SB_THUMBTRACK, 500, line},  // tracking moves nothing
        {SB_PAGEDOWN, 0, line + page},
        {SB_LINEUP, 0, page},
        {SB_BOTTOM, 0, panel.m_vMax},
        {SB_PAGEDOWN, 0, panel.m_vMax},  // held at the end
        {SB_THUMBPOSITION, 700, 700},
        {SB_TOP, 0, 0},
        {SB_LINEUP, 0, 0},  // held at the top
    };
    for (const Case& c : cases) {
        panel.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.thumb), 0);
        EXPECT_EQ(panel.m_vPos, c.expected) << c.code;
        EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_VERT), c.expected) << c.code;
    }
    panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    same("a page down");

    // Horizontal steps are three character widths.
    SetWindowPos(p.window, nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_GT(panel.m_hMax, 0);
    panel.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(panel.m_hPos, report.PixelsToInches(3 * panel.m_charWidth, 0));
}

// Positions are thousandths of an inch: on a page over 32.7 inches long the thumb's
// position passes 0x7FFF, and it still scrolls to where the thumb was let go.
TEST(ReportControl, TheThumbReachesAnyPlaceOfALongPage) {
    Previewing p(60);
    CReportPanel& panel = p.c().m_panel;
    // The panel's page as a page of 80 inches (the engine's run keeps its paper).
    panel.m_pageHeight = 80000;
    panel.SetBarRange(SB_VERT);
    ASSERT_GT(panel.m_vMax, 60000);
    for (int thumb : {700, 32767, 32768, 40000, 60000}) {
        panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb), 0);
        EXPECT_EQ(panel.m_vPos, thumb);
        EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_VERT), thumb);
    }
}

TEST(ReportControl, PrintsTheHostsRowsOnThePdfPrinter) {
    ControlHost host(true, PropRecord101(kShowAll), HostReportDesign());
    host.rows = {{"Alder", "12.50"}, {"Birch", "7.25"}, {"Cedar", "3.00"}};
    const std::string document = UniqueJobTitle("control");
    WORD result = 0;
    // Without a preview: the print leaves no run behind.
    EXPECT_EQ(HV_ReportPrint(host.window, host.form, 1, 0, 0, 0, 0, 1, "PDF", "wineps.drv", "CUPS:PDF", 0,
                             document.c_str(), "", "", &result),
              1);
    EXPECT_FALSE(host.control()->m_report.GetHandle() && host.control()->m_report.IsRunOpen());
    EXPECT_EQ(host.control()->m_inputArraysByName.GetCount(), 0) << "the arrays it bound are gone";
    const std::string pdf = orders::WaitForPdf(document, 120000);
    ASSERT_FALSE(pdf.empty()) << "no PDF came for " << document;
    const std::string text = runUnixScript("control-pdf", "pdftotext -layout '" + unixPath(pdf) + "' \"$OUT\"");
    for (const char* expected : {"Alder", "12.50", "Birch", "7.25", "Cedar", "3.00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    // With the preview open the print returns to page 1.
    Previewing p(150);
    HV_DoCommand(p.window, HVCMD_NEXTPAGE);
    ASSERT_EQ(p.c().m_currentPage, 2);
    EXPECT_EQ(HV_ReportPrint(p.window, p.form, 0, 1, 1, 0, 0, 1, "PDF", "wineps.drv", "CUPS:PDF", 0,
                             UniqueJobTitle("controlopen").c_str(), "", "", &result),
              1);
    EXPECT_TRUE(p.c().m_report.IsRunOpen());
    EXPECT_EQ(p.c().m_currentPage, 1);
    EXPECT_EQ(p.c().m_lastPage, -1);
}


// The third print-job text names the file that a print into a file writes. A print to
// the printer reaches the printer whatever that text says, and so does the print after
// it; a print into a file writes the file and nothing reaches the printer.
TEST(ReportControl, TheThirdPrintJobTextIsTheFileOfAPrintIntoAFileOnly) {
    ControlHost host(true, PropRecord101(kShowAll), HostReportDesign());
    host.rows = {{"Alder", "12.50"}, {"Birch", "7.25"}};
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string file = std::string(folder) + "velmora-third-text.prn";
    const struct {
        const char* what;
        LONG printToFile;
        std::string third;
        bool intoFile;
    } cases[] = {
        {"to the printer, a file named", 0, file, false},
        {"to the printer, the next print, no file named", 0, "", false},
        {"into the file named", 1, file, true},
        {"to the printer after a print into a file, the file named again", 0, file, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(file.c_str());
        const std::string document = UniqueJobTitle("thirdtext");
        WORD result = 0xFFFF;
        EXPECT_EQ(HV_ReportPrint(host.window, host.form, 1, 0, 0, 0, c.printToFile, 1, "PDF", "wineps.drv",
                                 "CUPS:PDF", GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX, document.c_str(), "",
                                 c.third.c_str(), &result),
                  1);
        EXPECT_EQ(result, GRE_PRINTED);
        if (c.intoFile) {
            std::vector<char> head(10, '\0');
            if (FILE* f = std::fopen(file.c_str(), "rb")) {
                head.resize(std::fread(head.data(), 1, head.size(), f));
                std::fclose(f);
            }
            EXPECT_EQ(std::string(head.begin(), head.end()).rfind("%!PS", 0), 0u) << "the printer's PostScript";
            EXPECT_EQ(PdfsArriving(document), 0);
        } else {
            const std::string pdf = orders::WaitForPdf(document, 120000);
            EXPECT_FALSE(pdf.empty()) << "no PDF came for " << document;
            if (!pdf.empty()) DeleteFileA(pdf.c_str());
            EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << "no file written";
        }
    }
    DeleteFileA(file.c_str());
}

// A host's print that fails, asked without the option that keeps the box away: the
// box says, after the system's own text, what the print went to and why; the host's
// result and answer are those it gets with the box kept away.
TEST(ReportControl, AFailedPrintSaysInItsBoxWhatItWentToAndWhy) {
    ControlHost host(true, PropRecord101(kShowAll), HostReportDesign());
    host.rows = {{"Alder", "12.50"}, {"Birch", "7.25"}};
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string missing = std::string(folder) + "velmora-no-such-folder\\out.prn";
    const struct {
        const char* what;
        LONG firstPage, lastPage;  // 0: all pages
        const char* device;
        LONG printToFile;
        const char* file;
        std::vector<std::string> told;
    } cases[] = {
        {"no printer of that name", 0, 0, "Velmora No Such Printer", 0, "",
         {"Velmora No Such Printer: there is no printer of that name."}},
        {"pages past the end", 4, 5, "PDF", 0, "", {"PDF: the report ends before page 4."}},
        {"a file in a folder that is not there", 0, 0, "PDF", 1, missing.c_str(),
         {missing + ": its folder does not exist."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto print = [&](LONG options, WORD* result) {
            return HV_ReportPrint(host.window, host.form, c.firstPage == 0, c.firstPage, c.lastPage, 0, c.printToFile,
                                  1, c.device, "wineps.drv", "CUPS:PDF", options, UniqueJobTitle("failed").c_str(), "",
                                  c.file, result);
        };
        WORD quietResult = 0xFFFF;
        const LONG quietAnswer = print(GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX, &quietResult);
        EXPECT_EQ(quietAnswer, 0);
        WORD result = 0xFFFF;
        LONG answer = -1;
        std::string text;
        const int boxes = RunDialogs([&] { answer = print(GRE_PRINT_QUIET, &result); },
                                     {[&](HWND box) {
                                         text = BoxText(box);
                                         Press(box, IDOK);
                                     }});
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(answer, quietAnswer);
        EXPECT_EQ(result, quietResult);
        EXPECT_EQ(text.rfind("Print Report Failed", 0), 0u) << text;
        for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
}

TEST(ReportControl, TextsLongerThanTheEnginesBufferGrowItAndLeaveTheHeapSound) {
    for (size_t length : {10u, 64u, 65u, 300u, 70000u}) {
        SCOPED_TRACE(length);
        ControlHost host(true, PropRecord101(kShowAll), HostReportDesign());
        std::string text(length, 'x');
        text[0] = 'Q';
        host.rows = {{text, "1"}, {"Short", "2"}, {text, "3"}};
        ASSERT_EQ(HV_PreviewReport(host.window, 1), 1);
        CReportCtl& c = *host.control();
        ASSERT_TRUE(c.m_report.IsRunOpen());
        while (c.m_lastPage == -1) c.NextPageCmd();
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
        // The run is read again from its first row: the cells' blocks are reused.
        c.FirstPageCmd();
        c.LastPageCmd();
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    }
}

TEST(ReportControl, ADataSourceBindsEachInputToItsColumnOrSaysWhyNot) {
    const std::vector<std::string> three = {"Alder", "Birch", "Cedar"}, amounts = {"1.00", "2.00", "3.00"};
    struct Case {
        const char* what;
        std::vector<SourceColumn> columns;  // empty: no source at all
        const char* message;                // null: bound
        int rows;
    } cases[] = {
        {"no source", {}, "Unable to connect with Data Source: Orders.", 0},
        {"a column missing", {{"Name", 5, three}}, "Input: Amount has no Column in Data Source.", 3},
        {"columns of different lengths", {{"Name", 5, three}, {"Amount", 7, {"1.00"}}},
         "Insufficient memory to perform operation.", 3},
        {"zero rows", {{"Name", 5, {}}, {"Amount", 5, {}}}, nullptr, 0},
        {"three rows", {{"Amount", 7, amounts}, {"Name", 5, three}, {"Extra", 3, {}}}, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlHost host(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "Orders"), HostReportDesign());
        if (!c.columns.empty()) AddOrdersSource(host, c.columns);
        std::string shown;
        RunDialogs([&] { HV_PreviewReport(host.window, 1); }, {[&](HWND box) {
                       shown = BoxText(box);
                       Press(box, IDOK);
                   }});
        CReportCtl& control = *host.control();
        EXPECT_EQ(shown, c.message ? c.message : "");
        EXPECT_EQ(control.m_report.GetHandle() && control.m_report.IsRunOpen(), c.message == nullptr);
        EXPECT_EQ(control.m_rowCount, c.rows);
        EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), WM_HVCTL_FETCHROW), 0)
            << "a data source's rows are not asked of the host";
        if (!c.message && c.rows) {
            // The source's columns are the properties' source inputs, and the first is kept.
            ASSERT_TRUE(control.UpdateSourceInputs());
            EXPECT_EQ(control.m_properties->m_sourceInputs.GetCount(), 3);
            EXPECT_EQ(control.m_properties->m_sourceInputs.Find("Extra")->GetDataType(), 3);
            EXPECT_EQ(control.m_properties->m_sourceInputs.Find("Amount")->GetDataType(), 4);
            EXPECT_STREQ(control.FirstSourceItemName(), "Amount");
            const std::string document = UniqueJobTitle("controlsource");
            WORD result = 0;
            EXPECT_EQ(HV_ReportPrint(host.window, host.form, 1, 0, 0, 0, 0, 1, "PDF", "wineps.drv", "CUPS:PDF", 0,
                                     document.c_str(), "", "", &result),
                      1);
            const std::string pdf = orders::WaitForPdf(document, 120000);
            ASSERT_FALSE(pdf.empty());
            const std::string text =
                runUnixScript("control-source-pdf", "pdftotext -layout '" + unixPath(pdf) + "' \"$OUT\"");
            for (const char* expected : {"Alder", "Birch", "Cedar", "2.00", "3.00"})
                EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
        }
    }
}

// A host that runs for days makes data sources and previews them over and over: a
// round of a source made, previewed (bound), previewed again and deleted leaves nothing
// behind in any heap.
TEST(ReportControl, DataSourcesAndThePreviewsBoundToThemLeaveNothingBehind) {
    ControlHost host(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "Orders"), HostReportDesign());
    const std::vector<SourceColumn> columns = {{"Name", 5, {"Alder", "Birch", "Cedar"}},
                                               {"Amount", 7, {"1.00", "2.00", "3.00"}}};
    bool bound = true;
    const auto round = [&] {
        const HostItem source = AddOrdersSource(host, columns);
        HV_PreviewReport(host.window, 1);
        CReportCtl& control = *host.control();
        bound = bound && control.m_report.GetHandle() && control.m_report.IsRunOpen() && control.m_rowCount == 3;
        HV_PreviewReport(host.window, 1);
        if (source) BastrelItemDelete(host.outline, source);
    };
    // The test host's own log of the control's messages takes its room at once, so
    // that only what the control and the kit keep is measured.
    host.messages.reserve(100000);
    host.eventCodes.reserve(100000);
    const int64_t growth = HeapGrowthPerRound(30, round);
    EXPECT_TRUE(bound) << "every round's preview ran over the source's rows";
    EXPECT_LT(growth, 8) << "bytes a round left behind";
}

TEST(ReportControl, TheToolBarLayoutAndTheRefreshFollowTheSettings) {
    // At design time a layout without buttons takes the tool bar away and is stored.
    ControlHost design(false, PropRecord101(kShowAll), {});
    CReportCtl& d = *design.control();
    d.m_buttonMask = 0;
    EXPECT_EQ(d.ApplyToolBarLayout(), 1);
    paint(design.window);
    EXPECT_EQ(d.m_properties->m_flags & HVF_TOOLBAR, 0u);
    EXPECT_EQ(d.m_toolBar.m_hWnd, nullptr);
    RECT panel, client;
    GetWindowRect(d.m_panel.m_hWnd, &panel);
    d.GetClientRect(&client);
    EXPECT_EQ(panel.bottom - panel.top, client.bottom) << "the panel takes the whole control";
    const auto stored = design.storedRecord();
    ASSERT_EQ(stored.size(), 794u);
    EXPECT_EQ(wordAt(stored, ReportProp101::buttons), 0u);
    EXPECT_EQ(wordAt(stored, ReportProp101::options) & HVR_TOOLBAR, 0u);

    // In run mode, turning the in-window preview off stops the run; on, starts it.
    Previewing p(40);
    CReportCtl& c = p.c();
    c.m_properties->m_flags &= ~HVF_PREVIEW;
    c.ApplyToolBarLayout();
    EXPECT_FALSE(c.m_report.GetHandle() && c.m_report.IsRunOpen());
    EXPECT_EQ(std::count(p.messages.begin(), p.messages.end(), WM_HVCTL_PROPCHANGED), 1)
        << "run mode: the host is told, nothing stored";
    c.m_properties->m_flags |= HVF_PREVIEW;
    c.ApplyToolBarLayout();
    EXPECT_TRUE(c.m_report.IsRunOpen());

    // A refresh binds again and starts over from page 1.
    HV_DoCommand(p.window, HVCMD_NEXTPAGE);
    p.rows = HostRowsOf(7);
    ASSERT_EQ(c.RefreshReportCtl(), 1);
    EXPECT_EQ(c.m_rowCount, 7);
    EXPECT_EQ(c.m_currentPage, 1);
    EXPECT_EQ(c.m_lastPage, -1);
    EXPECT_TRUE(c.m_report.IsRunOpen());
}

TEST(ReportControl, APrintCancelledInItsDialogLeavesNoRunItOpened) {
    ControlHost host(true, PropRecord101(kShowAll & ~HVR_PREVIEW), HostReportDesign());
    host.rows = HostRowsOf(3);
    CReportCtl& c = *host.control();
    EXPECT_TRUE(c.IsCommandEnabled(HVID_PRINT));
    int shown = RunDialogs([&] { c.SendMessage(WM_COMMAND, HVID_PRINT); }, {[&](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(shown, 1) << "the print dialog came up";
    EXPECT_FALSE(c.m_report.GetHandle() && c.m_report.IsRunOpen());
    EXPECT_EQ(c.m_inputArraysByName.GetCount(), 0);
    EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), WM_HVCTL_FETCHROW), 0)
        << "no rows are asked for a print that did not happen";

    ControlHost design(false, PropRecord101(kShowAll), HostReportDesign());
    EXPECT_FALSE(design.control()->IsCommandEnabled(HVID_PRINT)) << "printing is for run mode";
}

// A report of the control linked to a data file: what its run tells of the file's
// values comes to the user in one box once the page is shown, with the row, the input
// and the text; a page that brings nothing new brings no box.
TEST(ReportControl, WhatTheRunToldOfItsDataComesInOneBox) {
    ScratchFile file("ctl");
    const std::string csv = file.path();
    std::string text = "Name,Amount\r\nAlder,1\r\nCe\x07" "dar,2\r\n\"Oak,3\r\n";
    for (int i = 0; i < 200; ++i) text += "Pine\x01,4\r\n";
    file.write(std::vector<unsigned char>(text.begin(), text.end()));
    const std::vector<uint8_t> design = HostReportDesignWith([&](CGREReport& report) {
        GreFileDescription link = {};
        lstrcpynA(link.path, csv.c_str(), sizeof link.path);
        report.SendEngineMessage(WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    });
    ControlHost host(true, PropRecord101(kShowAll), design);
    std::vector<std::string> boxes;
    const auto pump = [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    };
    const DialogStep read = [&](HWND box) {
        boxes.push_back(BoxText(box));
        Press(box, IDOK);
    };
    RunDialogs([&] { HV_PreviewReport(host.window, 1), pump(); }, {read, read});
    ASSERT_EQ(boxes.size(), 1u);
    // Both inputs are text: the first line is a row too.
    // Counted so far, never fewer than were read; the stray quote named by its line.
    for (const char* part : {"Name: ", " values so far hold control characters and are left empty (row 3 \"Ce?dar\", row 5 "
                             "\"Pine?\", row 6 \"Pine?\", ...)", "Line 4: a quote is never closed", "(row 4 \"Oak,3\")"})
        EXPECT_NE(boxes[0].find(part), std::string::npos) << part << " in " << boxes[0];
    RunDialogs([&] { HV_DoCommand(host.window, HVCMD_NEXTPAGE), pump(); }, {read});
    EXPECT_EQ(boxes.size(), 1u) << "the same fault on the next page is no news";
}
