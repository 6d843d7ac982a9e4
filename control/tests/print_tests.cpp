// Printing on a named printer gives the report its own printer back, and the page
// moves of the report object, over an engine that serves a run of five pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "unixshell.h"
#include "cgrereport.h"

namespace {

struct Printer {
    std::string device, driver, port;
    bool operator==(const Printer&) const = default;
};

Printer printerOf(HGREREPORT report) {
    HostString device = 0, driver = 0, port = 0;
    EXPECT_EQ(API(CGRE_ReportGetPrinterDevice)(report, &device), 1);
    EXPECT_EQ(API(CGRE_ReportGetPrinterDriver)(report, &driver), 1);
    EXPECT_EQ(API(CGRE_ReportGetPrinterPort)(report, &port), 1);
    return {TakeHostString(device), TakeHostString(driver), TakeHostString(port)};
}

struct Settings {
    LRESULT useDefault, modified;
    Printer printer;
    bool operator==(const Settings&) const = default;
};

Settings settingsOf(const ApiReport& r) {
    return {SendMessageA(r.engine, WM_GRE_GET_USE_DEFAULT_PRINTER, 0, 0), SendMessageA(r.engine, WM_GRE_GET_MODIFIED, 0, 0),
            printerOf(r.report)};
}

}  // namespace

// The print itself (WM_GRE_PRINT) fails here: no run is open.
TEST(Print, ANamedPrinterIsTheReportsOnlyForThePrintAlsoWhenItFails) {
    const Printer system = [] {
        ApiReport probe;
        return printerOf(probe.report);
    }();
    ASSERT_FALSE(system.device.empty()) << "the session has a printer";

    struct Case {
        const char* what;
        bool ownPrinter;   // the report names its printer rather than using the default
        Printer printWith;
    };
    const Case cases[] = {
        {"default printer, printed on it by name", false, system},
        {"own printer, printed on it by name", true, system},
        {"default printer, printed on one that does not exist", false, {"No Such Printer", "nodrv", "NUL:"}},
        {"own printer, printed on one that does not exist", true, {"No Such Printer", "nodrv", "NUL:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApiReport r;
        if (c.ownPrinter) {
            ASSERT_NE(API(CGRE_ReportSetPrinter)(r.report, system.device.c_str(), system.driver.c_str(),
                                                 system.port.c_str()),
                      0);
        } else {
            SendMessageA(r.engine, WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
        }
        SendMessageA(r.engine, WM_GRE_SET_MODIFIED, 0, 0);
        const Settings before = settingsOf(r);
        EXPECT_EQ(before.useDefault, c.ownPrinter ? 0 : 1);
        LONG result = -1;
        API(CGRE_ReportPrint)(r.report, nullptr, 1, 0, 0, 1, 0, c.printWith.device.c_str(), c.printWith.driver.c_str(),
                              c.printWith.port.c_str(), &result);
        EXPECT_NE(result, -1) << "the print's result code comes back";
        EXPECT_EQ(settingsOf(r), before);
    }
    ApiReport r;
    EXPECT_EQ(API(CGRE_ReportPrint)(r.report, nullptr, 1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), 0)
        << "no copies";
    EXPECT_EQ(API(CGRE_ReportPrint)(r.report, nullptr, 1, 0, 0, 1, 0, "PDF", nullptr, nullptr, nullptr), 0)
        << "a printer named in part";
}

namespace {

// An engine that serves a run of five pages and logs the page requests.
struct FakeRun {
    uint32_t current = 0;
    std::vector<UINT> requests;
};
FakeRun g_run;
constexpr uint32_t kPages = 5;

LRESULT CALLBACK fakeEngine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GRE_RUN_FILL_FIRST_PAGE:
        g_run.requests.push_back(message);
        g_run.current = 1;
        return 1;
    case WM_GRE_RUN_FILL_NEXT_PAGE:
        g_run.requests.push_back(message);
        if (g_run.current >= kPages) return 0;
        ++g_run.current;
        return 1;
    case WM_GRE_RUN_GET_PAGE_COUNT:
        return g_run.current;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND fakeEngineWindow() {
    static ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = fakeEngine;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ApiTestsPagedEngine";
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowExA(0, "ApiTestsPagedEngine", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

}  // namespace

TEST(PageMoves, GoToPreviousAndLastPageStayWithinTheRun) {
    constexpr UINT F = WM_GRE_RUN_FILL_FIRST_PAGE, N = WM_GRE_RUN_FILL_NEXT_PAGE;
    struct Case {
        const char* what;
        uint32_t from;
        int (*move)(CGREReport&);
        int answer;
        uint32_t page;
        std::vector<UINT> requests;
    };
    const Case cases[] = {
        {"go to 0", 3, [](CGREReport& r) { return r.GoToPage(0); }, 0, 3, {}},
        {"go to the page shown", 3, [](CGREReport& r) { return r.GoToPage(3); }, 1, 3, {}},
        {"go forward", 3, [](CGREReport& r) { return r.GoToPage(5); }, 1, 5, {N, N}},
        {"go beyond the last", 3, [](CGREReport& r) { return r.GoToPage(9); }, 1, 5, {N, N, N}},
        {"go back", 4, [](CGREReport& r) { return r.GoToPage(2); }, 1, 2, {F, N}},
        {"go back to the first", 4, [](CGREReport& r) { return r.GoToPage(1); }, 1, 1, {F}},
        {"previous", 4, [](CGREReport& r) { return r.PreviousPage(); }, 3, 3, {F, N, N}},
        {"previous from page 2", 2, [](CGREReport& r) { return r.PreviousPage(); }, 1, 1, {F}},
        {"previous from page 1", 1, [](CGREReport& r) { return r.PreviousPage(); }, 0, 1, {F}},
        {"previous without a run", 0, [](CGREReport& r) { return r.PreviousPage(); }, 0, 0, {}},
        {"last", 2, [](CGREReport& r) { return r.LastPage(); }, 1, 5, {N, N, N, N}},
    };
    HWND engine = fakeEngineWindow();
    ASSERT_NE(engine, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGREReport report;
        ASSERT_EQ(report.AttachWindow(engine, 1), 1);
        g_run = FakeRun{c.from, {}};
        EXPECT_EQ(c.move(report), c.answer);
        EXPECT_EQ(g_run.current, c.page);
        EXPECT_EQ(g_run.requests, c.requests);
        report.DetachWindow();
    }
    DestroyWindow(engine);
}

// An open run printed by name on the session's printer: the PDF holds the report's rows,
// and the report keeps its own settings afterwards.
TEST(Print, AnOpenRunPrintsOnTheNamedPrinterAndTheReportKeepsItsOwn) {
    ApiReport r;
    const Printer system = printerOf(r.report);
    ASSERT_FALSE(system.device.empty()) << "the session has a printer";
    SendMessageA(r.engine, WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
    SendMessageA(r.engine, WM_GRE_SET_MODIFIED, 0, 0);
    const std::string token = "velmoraapi" + std::to_string(GetTickCount());
    SendMessageA(r.engine, WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(token.c_str()));
    HostRows rows;
    ASSERT_EQ(API(CGRE_ReportSetDataCallbacks)(r.report, HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows)), 1);
    ASSERT_EQ(API(CGRE_ReportOpenRun)(r.report), 1);
    ASSERT_NE(API(CGRE_ReportFirstPage)(r.report), 0);
    const Settings before = settingsOf(r);
    LONG result = -1;
    EXPECT_NE(API(CGRE_ReportPrint)(r.report, nullptr, 1, 0, 0, 1, 0, system.device.c_str(), system.driver.c_str(),
                                    system.port.c_str(), &result),
              0);
    EXPECT_EQ(result, 0) << "printed";
    EXPECT_EQ(settingsOf(r), before);
    EXPECT_EQ(API(CGRE_ReportGetPageNumber)(r.report), 1) << "the preview keeps its page";
    ASSERT_EQ(API(CGRE_ReportCloseRun)(r.report), 1);
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 1);
    for (const char* name : {"Alder", "Birch"}) EXPECT_NE(pdf.text.find(name), std::string::npos) << pdf.text;
}

namespace {
void CALLBACK countPrints(HGREEVENT event, LPARAM user) {
    if (API(CGRE_EventGetEvent)(event) == CGRE_EVENT_PRINT_BEGIN) ++*reinterpret_cast<int*>(user);
}
}  // namespace

// A printer named for the print that cannot be chosen: the report's own printer must not
// print in its place.
TEST(Print, ANamedPrinterThatCannotBeChosenPrintsNothing) {
    ApiReport r;
    SendMessageA(r.engine, WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
    SendMessageA(r.engine, WM_GRE_SET_MODIFIED, 0, 0);
    // Were anything printed, it would go into this file rather than to the spooler.
    ScratchFile output("prn");
    DeleteFileA(output.path());
    ASSERT_EQ(SendMessageA(r.engine, WM_GRE_SET_PRINT_TEXT_N, 2, reinterpret_cast<LPARAM>(output.path())), 1);
    HostRows rows;
    ASSERT_EQ(API(CGRE_ReportSetDataCallbacks)(r.report, HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows)), 1);
    int prints = 0;
    ASSERT_EQ(API(CGRE_ReportAddEventCallback)(r.report, countPrints, reinterpret_cast<LPARAM>(&prints)), 1);
    ASSERT_EQ(API(CGRE_ReportOpenRun)(r.report), 1);
    ASSERT_NE(API(CGRE_ReportFirstPage)(r.report), 0);
    const Settings before = settingsOf(r);
    LONG result = -1;
    EXPECT_EQ(API(CGRE_ReportPrint)(r.report, nullptr, 1, 0, 0, 1, 0, "No Such Printer", "nodrv", "NUL:", &result), 0);
    EXPECT_EQ(result, GRE_PRINT_FAILED);
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(GetFileAttributesA(output.path()), INVALID_FILE_ATTRIBUTES) << "nothing printed";
    EXPECT_EQ(settingsOf(r), before);
    EXPECT_EQ(API(CGRE_ReportCloseRun)(r.report), 1);
}
