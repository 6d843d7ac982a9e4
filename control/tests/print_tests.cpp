// Printing on a named printer gives the report its own printer back, and the page
// moves of the report object, over an engine that serves a run of five pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "unixshell.h"
#include "cgrereport.h"
#include "grectx.h"
#include "grepagefill.h"

namespace {

struct Printer {
    std::string device, driver, port;
    // Compares the three strings exactly, letter case included, and lets Settings, which holds a
    // Printer, be compared whole in one EXPECT_EQ.
    bool operator==(const Printer&) const = default;
};

// The checks are EXPECT because gtest's ASSERT macros return without a value and so fit only
// functions that return void. A getter that fails is reported, and the three strings are handed
// back all the same.
Printer printerOf(CGREReport& report) {
    CString device, driver, port;
    EXPECT_EQ(report.GetPrinterDevice(device), 1);
    EXPECT_EQ(report.GetPrinterDriver(driver), 1);
    EXPECT_EQ(report.GetPrinterPort(port), 1);
    return {static_cast<const char*>(device), static_cast<const char*>(driver), static_cast<const char*>(port)};
}

struct Settings {
    LRESULT useDefault, modified;
    Printer printer;
    bool operator==(const Settings&) const = default;
};

// Taken once before a print and once after it, so that one comparison covers the two flags and the
// three printer names. The braces evaluate from left to right, so both flags are read before the
// printer getters are called.
Settings settingsOf(CGREReport& r) {
    HWND engine = r.GetEngineWindow();
    return {SendMessageA(engine, WM_GRE_GET_USE_DEFAULT_PRINTER, 0, 0), SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0),
            printerOf(r)};
}

// The report object's print on the printer of those names; the print's result.
LONG printOn(CGREReport& report, const Printer& printer) {
    GrePrintRequest request;
    request.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX;  // the code is what is checked
    // A mark that Print has to overwrite. If it left the code alone, 65535 would come back and the
    // caller's check against 0xFFFF would fail. Print's own answer is dropped here.
    uint16_t code = 0xFFFF;
    report.Print(nullptr, request, &code, printer.device.c_str(), printer.driver.c_str(), printer.port.c_str());
    return code;
}

}  // namespace

// The print itself (WM_GRE_PRINT) fails here: no run is open.
TEST(Print, ANamedPrinterIsTheReportsOnlyForThePrintAlsoWhenItFails) {
    // A new report that was given no printer shows which one the session offers. The names are
    // copied into strings, so they outlive the probe, which is gone before the first case starts.
    const Printer system = [] {
        CGREReport probe;
        EXPECT_EQ(probe.OpenNew(), 1);
        return printerOf(probe);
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
        ApiReport made;
        const auto local = LocalCopy(made);
        CGREReport& r = *local;
        if (c.ownPrinter) {
            ASSERT_NE(r.SetPrinter(system.device.c_str(), system.driver.c_str(), system.port.c_str()), 0);
        } else {
            SendMessageA(r.GetEngineWindow(), WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
        }
        // Cleared after the printer was set up and right before the first reading. Were the flag
        // already 1 at that point, a print that marks the report as modified would go unnoticed in
        // the comparison below.
        SendMessageA(r.GetEngineWindow(), WM_GRE_SET_MODIFIED, 0, 0);
        const Settings before = settingsOf(r);
        // Makes sure the set-up took hold: a report with its own printer must answer 0 here and
        // one on the default printer 1. Without this, the two kinds of case could run the same way
        // unseen.
        EXPECT_EQ(before.useDefault, c.ownPrinter ? 0 : 1);
        EXPECT_NE(printOn(r, c.printWith), 0xFFFF) << "the print's result code comes back";
        EXPECT_EQ(settingsOf(r), before);
    }
}

namespace {

// An engine that serves a run of five pages, keeps its first `kept` of them (a go-to
// reaches those; 0 the last, when all are kept) and logs the page requests.
struct FakeRun {
    // The page shown, counted from 1; 0 as long as no page has been filled.
    uint32_t current = 0;
    // The messages in the order they came, including those that were answered with 0.
    std::vector<UINT> requests;
    uint32_t kept = 0;
};
// Global because the window procedure is handed no pointer to it. The test gives it a fresh value
// before each move.
FakeRun g_run;
constexpr uint32_t kPages = 5;

LRESULT CALLBACK fakeEngine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GRE_RUN_FILL_FIRST_PAGE:
        g_run.requests.push_back(message);
        g_run.current = 1;
        return 1;
    case WM_GRE_RUN_FILL_NEXT_PAGE:
        // Logged before the bound is checked, so a step past the end counts as a request too. From
        // page 5 the request is logged, the answer is 0 and the page stays 5.
        g_run.requests.push_back(message);
        if (g_run.current >= kPages) return 0;
        ++g_run.current;
        return 1;
    case WM_GRE_GOTO_PAGE: {
        g_run.requests.push_back(message);
        // Page 0 asks for the last page, which is known only when all five are kept. With 3 kept,
        // a request for 0 stays 0 and one for 5 lies beyond the kept pages: both are refused and
        // leave the current page as it was. With 5 kept, 0 becomes 5 and is served.
        const auto page = wParam ? static_cast<uint32_t>(wParam) : (g_run.kept == kPages ? kPages : 0);
        if (!page || page > g_run.kept) return 0;
        g_run.current = page;
        return 1;
    }
    case WM_GRE_RUN_GET_PAGE_COUNT:
        // The count is simply the current page, so it drops to 1 after a request for the first
        // page. This engine therefore cannot tell a move that starts from the page shown from one
        // that starts from a page total; KeptPagesAreReachedFromThePageShown covers that
        // difference.
        return g_run.current;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND fakeEngineWindow() {
    // Static, so the class is registered on the first call only. Registering the same name again
    // in this process would fail and give 0, which the check below would report.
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
    // One letter for each request keeps the expected sequences readable: {G, F, N} is a go-to,
    // then a fill of the first page, then one step forward.
    constexpr UINT F = WM_GRE_RUN_FILL_FIRST_PAGE, N = WM_GRE_RUN_FILL_NEXT_PAGE, G = WM_GRE_GOTO_PAGE;
    struct Case {
        const char* what;
        uint32_t from;
        uint32_t kept;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        int (*move)(CGREReport&);
        // GoToPage and LastPage answer 1 when they moved or were already there, even if the run
        // ended early: going to 9 answers 1 and stops on 5. PreviousPage answers the number of the
        // page reached, so 3 from page 4, and 0 from page 1, although that move fills page 1
        // again.
        int answer;
        uint32_t page;
        std::vector<UINT> requests;
    };
    // A move tries the go-to first and falls back on filling pages when it is refused. Back from 4
    // to 2 with none kept: G is refused, F fills page 1 and N reaches 2. Last from 2: G is
    // refused, three N reach 5 and a fourth is answered 0, which is how the end is found. Page 0
    // and the page already shown cause no request at all.
    const Case cases[] = {
        {"go to 0", 3, 0, [](CGREReport& r) { return r.GoToPage(0); }, 0, 3, {}},
        {"go to the page shown", 3, 0, [](CGREReport& r) { return r.GoToPage(3); }, 1, 3, {}},
        {"go forward", 3, 0, [](CGREReport& r) { return r.GoToPage(5); }, 1, 5, {G, N, N}},
        {"go beyond the last", 3, 0, [](CGREReport& r) { return r.GoToPage(9); }, 1, 5, {G, N, N, N}},
        {"go back", 4, 0, [](CGREReport& r) { return r.GoToPage(2); }, 1, 2, {G, F, N}},
        {"go back to the first", 4, 0, [](CGREReport& r) { return r.GoToPage(1); }, 1, 1, {G, F}},
        {"go back to a kept page", 4, 4, [](CGREReport& r) { return r.GoToPage(2); }, 1, 2, {G}},
        {"go forward to a kept page", 2, 5, [](CGREReport& r) { return r.GoToPage(4); }, 1, 4, {G}},
        {"go forward past the kept pages", 2, 3, [](CGREReport& r) { return r.GoToPage(5); }, 1, 5, {G, N, N, N}},
        {"previous", 4, 0, [](CGREReport& r) { return r.PreviousPage(); }, 3, 3, {G, F, N, N}},
        {"previous, kept", 4, 4, [](CGREReport& r) { return r.PreviousPage(); }, 3, 3, {G}},
        {"previous from page 2", 2, 0, [](CGREReport& r) { return r.PreviousPage(); }, 1, 1, {G, F}},
        {"previous from page 1", 1, 0, [](CGREReport& r) { return r.PreviousPage(); }, 0, 1, {F}},
        {"previous without a run", 0, 0, [](CGREReport& r) { return r.PreviousPage(); }, 0, 0, {}},
        {"last", 2, 0, [](CGREReport& r) { return r.LastPage(); }, 1, 5, {G, N, N, N, N}},
        {"last, all kept", 2, 5, [](CGREReport& r) { return r.LastPage(); }, 1, 5, {G}},
    };
    HWND engine = fakeEngineWindow();
    ASSERT_NE(engine, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGREReport report;
        // The fake engine has no report behind it, so any handle other than 0 will do;
        // AttachWindow refuses 0.
        ASSERT_EQ(report.AttachWindow(engine, 1), 1);
        // Set after the window is attached, so the log is empty and the page is the case's own
        // when the move starts.
        g_run = FakeRun{c.from, {}, c.kept};
        EXPECT_EQ(c.move(report), c.answer);
        EXPECT_EQ(g_run.current, c.page);
        EXPECT_EQ(g_run.requests, c.requests);
        // Let go before the report object ends, because this one window serves every case and is
        // destroyed after the loop.
        report.DetachWindow();
    }
    DestroyWindow(engine);
}

// Over the engine, with every page kept: moves start from the page shown, not from the
// page count that the engine answers once every page is known, and reach kept pages
// without asking the host for a row again.
namespace {
// Global because the callback's user value is already taken: it carries the HostRows that
// HostRowProc reads.
int g_rowCalls = 0;
BOOL CALLBACK countedRows(HGREREPORT report, LONG mode, LPARAM user) {
    ++g_rowCalls;
    return HostRowProc(report, mode, user);
}
}  // namespace

TEST(PageMoves, KeptPagesAreReachedFromThePageShown) {
    ApiReport made;
    // Makes the line so tall that six rows fill at least six pages, which is checked below. It is
    // set before the local copy is made, so that the copy has it as well.
    SendMessageA(made.engine, WM_GRE_SET_MINIMUM_HEIGHT, 6000, static_cast<LPARAM>(made.line));
    const auto local = LocalCopy(made);
    CGREReport& r = *local;
    HostRows rows;
    rows.rows = {{"Alder", 1}, {"Birch", 2}, {"Cedar", 3}, {"Elm", 4}, {"Hazel", 5}, {"Larch", 6}};
    r.SetHostData(countedRows, HostValueProc, reinterpret_cast<LPARAM>(&rows));
    r.UseOwnData(1);
    SendMessageA(r.GetEngineWindow(), WM_GRE_SET_CACHE_PAGES, 1, 0);
    ASSERT_EQ(r.OpenRun(), 1);
    ASSERT_NE(r.FirstPage(), 0);
    // Runs through to the end, so every row has been read and every page has been made before the
    // counting starts.
    ASSERT_EQ(r.LastPage(), 1);
    const int pages = r.GetPageNumber();
    ASSERT_GE(pages, 6);
    // The page shown is read from the engine's context, so the checks below do not rest on what
    // the report object itself says about its page.
    GreEngineContext* ctx = GreContextOf(r.GetEngineWindow());
    ASSERT_NE(ctx, nullptr);
    // From here on the number must stand still. The moves go back to 3 and 2, forward to 5 and on
    // to the last page, and a page that had to be made again would call for its rows again.
    const int rowsRead = g_rowCalls;
    EXPECT_EQ(r.GoToPage(3), 1);
    EXPECT_EQ(GreCurrentPageNumber(ctx), 3);
    EXPECT_EQ(r.PreviousPage(), 2);
    EXPECT_EQ(GreCurrentPageNumber(ctx), 2);
    EXPECT_EQ(r.GoToPage(5), 1);
    EXPECT_EQ(GreCurrentPageNumber(ctx), 5);
    EXPECT_EQ(r.LastPage(), 1);
    EXPECT_EQ(GreCurrentPageNumber(ctx), pages);
    EXPECT_EQ(g_rowCalls, rowsRead) << "no row was read again";
    EXPECT_EQ(r.CloseRun(), 1);
}

// An open run printed by name on the session's printer: the PDF holds the report's rows,
// and the report keeps its own settings afterwards.
TEST(Print, AnOpenRunPrintsOnTheNamedPrinterAndTheReportKeepsItsOwn) {
    ApiReport made;
    const auto local = LocalCopy(made);
    CGREReport& r = *local;
    HWND engine = r.GetEngineWindow();
    const Printer system = printerOf(r);
    ASSERT_FALSE(system.device.empty()) << "the session has a printer";
    SendMessageA(engine, WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    // This text goes to the engine before the print and is what ReadPrintedPdf is given afterwards
    // to find the PDF, so it has to differ from the titles of other jobs.
    const std::string token = UniqueJobTitle("velmoraapi");
    SendMessageA(engine, WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(token.c_str()));
    HostRows rows;
    r.SetHostData(HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows));
    r.UseOwnData(1);
    ASSERT_EQ(r.OpenRun(), 1);
    ASSERT_NE(r.FirstPage(), 0);
    // Read only once the run is open and its first page is filled, so that whatever those steps
    // change is not put down to the print.
    const Settings before = settingsOf(r);
    EXPECT_EQ(printOn(r, system), 0) << "printed";
    EXPECT_EQ(settingsOf(r), before);
    EXPECT_EQ(r.GetPageNumber(), 1) << "the preview keeps its page";
    ASSERT_EQ(r.CloseRun(), 1);
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 1);
    for (const char* name : {"Alder", "Birch"}) EXPECT_NE(pdf.text.find(name), std::string::npos) << pdf.text;
}

namespace {
// The user value is the address of the test's counter. Opening the run and filling pages may raise
// events too, so only the beginning of a print is counted.
void CALLBACK countPrints(HGREEVENT event, LPARAM user) {
    if (CGRE_EventGetEvent(event) == CGRE_EVENT_PRINT_BEGIN) ++*reinterpret_cast<int*>(user);
}
}  // namespace

// A printer named for the print that cannot be chosen: the report's own printer must not
// print in its place.
TEST(Print, ANamedPrinterThatCannotBeChosenPrintsNothing) {
    ApiReport made;
    const auto local = LocalCopy(made);
    CGREReport& r = *local;
    HWND engine = r.GetEngineWindow();
    SendMessageA(engine, WM_GRE_SET_USE_DEFAULT_PRINTER, 1, 0);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    // Were anything printed, it would go into this file rather than to the spooler: the
    // print asks for a print into a file.
    ScratchFile output("prn");
    // Removed beforehand, so that its absence after the call shows that nothing was written there.
    DeleteFileA(output.path());
    ASSERT_EQ(SendMessageA(engine, WM_GRE_SET_PRINT_TEXT_N, 2, reinterpret_cast<LPARAM>(output.path())), 1);
    HostRows rows;
    r.SetHostData(HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows));
    r.UseOwnData(1);
    int prints = 0;
    ASSERT_EQ(r.AddHostListener(countPrints, reinterpret_cast<LPARAM>(&prints)), 1);
    ASSERT_EQ(r.OpenRun(), 1);
    ASSERT_NE(r.FirstPage(), 0);
    const Settings before = settingsOf(r);
    GrePrintRequest request;
    request.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX;
    request.printToFile = 1;
    uint16_t code = 0xFFFF;
    // Both answers matter: Print itself says 0, and the code tells why. The counter, the missing
    // file and the unchanged settings then confirm that no other printer took the job.
    EXPECT_EQ(r.Print(nullptr, request, &code, "No Such Printer", "nodrv", "NUL:"), 0);
    EXPECT_EQ(code, GRE_PRINT_NOT_LISTED) << "there is no printer of that name";
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(GetFileAttributesA(output.path()), INVALID_FILE_ATTRIBUTES) << "nothing printed";
    EXPECT_EQ(settingsOf(r), before);
    EXPECT_EQ(r.CloseRun(), 1);
}
