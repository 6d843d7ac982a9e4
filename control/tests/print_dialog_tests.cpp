// The print dialog of the control, from its tool bar and from the host's export, over a
// report that names its own printer: the dialog gets the report's printer settings, OK
// prints the run's pages (collated copies each whole, in turn) and Cancel prints
// nothing, and the heap stays sound either way.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cgrereport.h"
#include "control_host.h"
#include "dialog_fixture.h"
#include "key_input.h"
#include "output_files.h"
#include "unixshell.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;

// The host's orders design, bound by name to the session's printer rather than to
// whatever printer is the default.
std::vector<uint8_t> OwnPrinterDesign() {
    return HostReportDesignWith([](CGREReport& report) {
        CString device, driver, port;
        report.GetPrinterDevice(device);
        report.GetPrinterDriver(driver);
        report.GetPrinterPort(port);
        EXPECT_NE(device.GetLength(), 0) << "the session has a printer";
        EXPECT_EQ(report.SetPrinter(device, driver, port), 1);
        EXPECT_EQ(report.GetUseDefaultPrinter(), 0);
    });
}

// The dialog's step: its default button by Enter, or Cancel by Escape, as keys.
DialogStep answerWith(WORD key) {
    return [key](HWND dialog) {
        FocusOn(dialog, GetDlgItem(dialog, IDOK));
        PressKeyIn(dialog, {}, key);
    };
}

// The control's form on top, painted, focused: the middle of its tool bar's print button
// ({-1, -1} when the bar has none).
POINT PrintButton(ControlHost& host) {
    CReportCtl& c = *host.control();
    SetWindowPos(host.form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const int index = c.m_toolBar.CommandToIndex(HVID_PRINT);
    if (index < 0) return {-1, -1};
    RECT button;
    c.m_toolBar.GetItemRect(index, &button);
    FocusOn(host.form);
    return {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
}

size_t countOf(const std::vector<WPARAM>& codes, WPARAM code) {
    return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
}

}  // namespace

TEST(ControlPrintDialog, TheToolBarsPrintOnAReportWithItsOwnPrinterPrintsOnOkAndNothingOnCancel) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ControlHost host(true, PropRecord101(kShowAll), OwnPrinterDesign());
        host.rows = {{"Alder", "12.50"}, {"Birch", "7.25"}, {"Cedar", "3.00"}};
        ASSERT_EQ(HV_PreviewReport(host.window, 1), 1);
        CReportCtl& c = *host.control();
        ASSERT_EQ(c.m_report.GetUseDefaultPrinter(), 0);
        // The document's name finds its PDF among the others.
        const std::string document = UniqueJobTitle(ok ? "barprint" : "barcancel");
        c.m_report.SendEngineMessage(WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(document.c_str()));
        const POINT button = PrintButton(host);
        ASSERT_GE(button.x, 0);

        // OK after two copies typed into the dialog's copies box (the platform's id 0x482).
        bool copiesBox = false;
        const DialogStep twoCopiesThenOk = [&](HWND dialog) {
            HWND box = GetDlgItem(dialog, 0x482);
            copiesBox = box && IsWindowEnabled(box);
            FocusOn(dialog, box);
            PressKeyIn(dialog, {}, VK_HOME);
            PressKeyIn(dialog, {VK_SHIFT}, VK_END);
            PressKeyIn(dialog, {}, '2');
            PressKeyIn(dialog, {}, VK_RETURN);
        };
        const int shown = RunDialogs(
            [&] { ClickAt(c.m_toolBar.m_hWnd, button); },
            // After OK the printing dialog shows while the job runs, and goes with it.
            ok ? std::vector<DialogStep>{twoCopiesThenOk, nullptr} : std::vector<DialogStep>{answerWith(VK_ESCAPE)});
        EXPECT_EQ(shown, ok ? 2 : 1) << "the print dialog came up, and after OK the printing dialog";
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
        EXPECT_EQ(countOf(host.eventCodes, CGRE_EVENT_PRINT_BEGIN), ok ? 1u : 0u);
        EXPECT_EQ(countOf(host.eventCodes, CGRE_EVENT_PRINT_END), ok ? 1u : 0u);
        EXPECT_EQ(c.m_report.GetUseDefaultPrinter(), 0) << "the report keeps its own printer";
        EXPECT_TRUE(c.m_report.IsRunOpen()) << "the preview goes on";
        if (ok) {
            EXPECT_TRUE(copiesBox);
            const PrintedPdf pdf = ReadPrintedPdf(document);
            EXPECT_EQ(pdf.pages, 2) << "the report's one page, in the two copies chosen";
            for (const char* expected : {"Alder", "12.50", "Birch", "7.25", "Cedar", "3.00"})
                EXPECT_NE(pdf.text.find(expected), std::string::npos) << expected << " in\n" << pdf.text;
        }
    }
}

// The host's own call of the dialog: OK answers the printer chosen and the print values,
// Cancel answers 0 and leaves the host's buffers as they were.
TEST(ControlPrintDialog, TheHostsPrintDialogOnAReportWithItsOwnPrinterAnswersTheChoice) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ControlHost host(true, PropRecord101(kShowAll & ~HVR_PREVIEW), OwnPrinterDesign());
        LONG allPages = 7, firstPage = 7, lastPage = 7, fifth = 7, printToFile = 7, copies = 7;
        char device[256] = "unchanged", driver[256] = "unchanged", port[256] = "unchanged";
        LONG answer = -1;
        const int shown = RunDialogs(
            [&] {
                answer = HV_ReportPrintDialog(host.window, host.form, &allPages, &firstPage, &lastPage, &fifth,
                                              &printToFile, &copies, device, driver, port);
            },
            {answerWith(ok ? VK_RETURN : VK_ESCAPE)});
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
        EXPECT_EQ(answer, ok ? 1 : 0);
        if (ok) {
            CGREReport probe;
            ASSERT_EQ(probe.OpenNew(), 1);
            CString own;
            probe.GetPrinterDevice(own);
            EXPECT_STREQ(device, own) << "the report's own printer was the dialog's";
            EXPECT_STRNE(port, "unchanged");
            EXPECT_EQ((std::vector<LONG>{allPages, fifth, printToFile, copies}), (std::vector<LONG>{1, 0, 0, 1}));
        } else {
            EXPECT_EQ((std::vector<LONG>{allPages, firstPage, lastPage, fifth, printToFile, copies}),
                      (std::vector<LONG>(6, 7)));
            EXPECT_STREQ(device, "unchanged");
        }
        EXPECT_FALSE(host.control()->m_report.GetHandle()) << "the design it loaded is gone again";
    }
}

// Collate ticked in the tool bar's print dialog, two copies of a report of several
// pages: each copy comes out whole, one after the other.
TEST(ControlPrintDialog, CollatedCopiesComeOutACopyAtATime) {
    ControlHost host(true, PropRecord101(kShowAll), OwnPrinterDesign());
    for (int i = 1; i <= 120; ++i) host.rows.emplace_back("Item" + std::to_string(i) + "x", std::to_string(i) + ".00");
    ASSERT_EQ(HV_PreviewReport(host.window, 1), 1);
    CReportCtl& c = *host.control();
    const std::string document = UniqueJobTitle("barcollate");
    c.m_report.SendEngineMessage(WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(document.c_str()));
    const POINT button = PrintButton(host);
    ASSERT_GE(button.x, 0);
    bool collateOffered = false;
    // Two copies typed into the copies box, Collate clicked, Enter.
    const DialogStep collatedCopies = [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, 0x482), collate = GetDlgItem(dialog, 0x411);
        FocusOn(dialog, box);
        PressKeyIn(dialog, {}, VK_HOME);
        PressKeyIn(dialog, {VK_SHIFT}, VK_END);
        PressKeyIn(dialog, {}, '2');
        collateOffered = collate && IsWindowEnabled(collate);
        if (IsDlgButtonChecked(dialog, 0x411) != BST_CHECKED) {
            RECT r;
            GetClientRect(collate, &r);
            ClickAt(collate, {6, (r.top + r.bottom) / 2});
            HandleWaitingMessages(dialog);
        }
        FocusOn(dialog, GetDlgItem(dialog, IDOK));
        PressKeyIn(dialog, {}, VK_RETURN);
    };
    const int shown = RunDialogs(
        [&] { ClickAt(c.m_toolBar.m_hWnd, button); }, {collatedCopies, nullptr});
    EXPECT_EQ(shown, 2) << "the print dialog, and after OK the printing dialog";
    EXPECT_TRUE(collateOffered);
    const PrintedPdf pdf = ReadPrintedPdf(document);
    // Each printed page by the first item on it.
    std::vector<int> firsts;
    for (const std::string& page : [&] {
             std::vector<std::string> pages;
             size_t at = 0;
             for (size_t ff; (ff = pdf.text.find('\f', at)) != std::string::npos; at = ff + 1)
                 pages.push_back(pdf.text.substr(at, ff - at));
             return pages;
         }()) {
        const size_t item = page.find("Item");
        if (item != std::string::npos) firsts.push_back(std::atoi(page.c_str() + item + 4));
    }
    ASSERT_GE(firsts.size(), 4u) << pdf.text;
    ASSERT_EQ(firsts.size() % 2, 0u);
    const std::vector<int> one(firsts.begin(), firsts.begin() + firsts.size() / 2);
    EXPECT_EQ(std::vector<int>(firsts.begin() + firsts.size() / 2, firsts.end()), one) << "the second copy as the first";
    EXPECT_TRUE(std::is_sorted(one.begin(), one.end()) && std::adjacent_find(one.begin(), one.end()) == one.end())
        << "each copy's pages in their order";
}
