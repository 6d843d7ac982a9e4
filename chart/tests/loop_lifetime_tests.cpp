// The chart windows under a host that takes them away while one of their modal loops
// runs: the report chart window's sheet (opened by its chart child's page command, as
// the page tool bar gives it), the data editor of its Overlay page and the file dialog of
// its Background page, and the same three of a plain chart window. The host's main window
// owns the host window that holds the chart; the route is taken from inside the loop,
// which then ends by OK or by Cancel. Freed memory is filled meanwhile, so that a loop
// returning into a freed chart faults.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataids.h"
#include "dialog_fixture.h"
#include "freed_memory.h"
#include "graphids.h"
#include "looproutes.h"
#include "report_sheet_host.h"
#include "sheet_fixture.h"
#include "sheetids.h"

namespace {

enum class Ending { Ok, Cancel };
enum class Target { HostWindow, ChartWindow };

// The chart under test: a report chart window in a host window, or a plain chart window
// as a host's child.
struct LoopChart {
    virtual ~LoopChart() = default;
    HWND main = nullptr;
    HWND host = nullptr;   // the host's window that holds the chart
    HWND chart = nullptr;  // the chart window (a report chart window, or the plain chart)
    HWND child = nullptr;  // the window whose page commands open the sheet
};

struct ReportChart : LoopChart {
    ReportChart() : sheetHost(definition()) {
        main = LoopHostWindow("host main", nullptr, 0, 0, 700, 520);
        host = sheetHost.parent;
        chart = sheetHost.window;
        child = GetDlgItem(chart, REPGRAPH_CHART_ID);
        SetWindowLongPtrA(host, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
        SetWindowPos(host, HWND_TOP, 60, 80, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    ~ReportChart() override {
        if (IsWindow(main)) DestroyWindow(main);
    }
    static CGGraphDefinition definition() {
        CGGraphDefinition d;
        d.SetName("[Report]");
        return d;
    }
    ReportSheetHost sheetHost;
};

struct PlainChart : LoopChart {
    PlainChart() {
        main = LoopHostWindow("host main", nullptr, 0, 0, 700, 520);
        host = chartHost.window;
        chart = child = chartHost.chart->GetSafeHwnd();
        SetWindowLongPtrA(host, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
        SetWindowPos(host, HWND_TOP, 60, 80, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    ~PlainChart() override {
        if (IsWindow(main)) DestroyWindow(main);
    }
    ChartHost chartHost;
};

struct ChartLoop {
    const char* name;
    std::function<std::unique_ptr<LoopChart>()> make;
    UINT command;  // the page command that opens the sheet
    // The step that takes the route: inside the sheet itself, or inside a loop that a
    // page of it opens.
    std::function<void(const std::function<void(HWND)>& route)> inSheet;
};

void fromTheSheet(const std::function<void(HWND)>& route) { route(OpenedSheet().GetSafeHwnd()); }

// A button of the active page opens a dialog, in which the route is taken; what the
// route left up is cancelled.
std::function<void(const std::function<void(HWND)>&)> fromPageDialog(int button, std::function<void(HWND)> before = {}) {
    return [button, before](const std::function<void(HWND)>& route) {
        HWND page = ActivePage(OpenedSheet());
        if (before) before(page);
        const int seen = RunDialogs([&] { Press(page, button); }, {[&](HWND dialog) { route(dialog); }});
        EXPECT_EQ(seen, 1) << "the page's dialog came up";
    };
}

}  // namespace

TEST(ChartLoops, EachLoopEndsSoundlyWhicheverWayTheHostTakesTheChartAway) {
    const auto report = [] { return std::unique_ptr<LoopChart>(new ReportChart()); };
    const auto plain = [] { return std::unique_ptr<LoopChart>(new PlainChart()); };
    const auto backdropFile = [](HWND page) { ChooseIndex(page, IDC_BACK_BACKDROP_STYLE, 3); };
    const auto overlayOn = [](HWND page) { Press(page, IDC_OVER_SHARED); };
    const std::vector<ChartLoop> loops = {
        {"the report chart's sheet", report, ID_GRAPH_GALLERY_2D, fromTheSheet},
        {"the report chart's data editor", report, ID_GRAPH_OVERLAY, fromPageDialog(IDC_OVER_DATA, overlayOn)},
        {"the report chart's file dialog", report, ID_GRAPH_BACKGROUND, fromPageDialog(IDC_BACK_BROWSE, backdropFile)},
        {"the chart's sheet", plain, ID_GRAPH_GALLERY_2D, fromTheSheet},
        {"the chart's data editor", plain, ID_GRAPH_DATA_SOURCE, fromPageDialog(IDC_DATA_VALUES)},
        {"the chart's file dialog", plain, ID_GRAPH_BACKGROUND, fromPageDialog(IDC_BACK_BROWSE, backdropFile)},
    };
    for (const ChartLoop& loop : loops) {
        // The sheet's own rows: its host window or the chart window taken, the sheet
        // then ended either way. A dialog of a page: its host window taken.
        const bool sheet = loop.command == ID_GRAPH_GALLERY_2D;
        std::vector<Target> targets = {Target::HostWindow};
        std::vector<Ending> endings = {Ending::Cancel};
        if (sheet) {
            targets.push_back(Target::ChartWindow);
            endings.push_back(Ending::Ok);
        }
        for (const Target target : targets) {
            for (const LoopRoute route : kLoopRoutes) {
                for (const Ending ending : endings) {
                    const std::string what = std::string(loop.name) + ", " + LoopRouteName(route) +
                                             (target == Target::ChartWindow ? " (the chart window)" : "") +
                                             (ending == Ending::Ok ? ", then OK" : ", then Cancel");
                    SCOPED_TRACE(what);
                    std::unique_ptr<LoopChart> c = loop.make();
                    ASSERT_TRUE(IsWindow(c->child));
                    const LoopHostWindows windows{c->main, target == Target::ChartWindow ? c->chart : c->host};
                    bool taken = false, sheetUpAfterRoute = false, sheetUpAtEnding = false, chartLeft = true;
                    {
                        FreedMemoryWatch watch(what);
                        ASSERT_TRUE(watch.armed());
                        const bool came = RunOpenedSheet(
                            [&] { SendMessageA(c->child, WM_COMMAND, loop.command, 0); },
                            {[&] {
                                 loop.inSheet([&](HWND dialog) {
                                     taken = true;
                                     EXPECT_TRUE(TakeLoopRoute(route, windows, dialog)) << "the route could be taken";
                                 });
                                 sheetUpAfterRoute = OpenedSheet().GetSafeHwnd() != nullptr;
                                 // A quit taken in the sheet's own loop waits until that loop
                                 // next goes idle, and ends it there: the next step is for a
                                 // sheet the quit did not end.
                                 if (sheet && route == LoopRoute::Quit)
                                     SheetWaitUntil([] { return OpenedSheet().GetSafeHwnd() == nullptr; });
                             },
                             [&] {
                                 if (HWND sheet = OpenedSheet().GetSafeHwnd()) {
                                     sheetUpAtEnding = true;
                                     PostMessageA(sheet, WM_COMMAND, ending == Ending::Ok ? IDOK : IDCANCEL, 0);
                                 }
                             }});
                        const bool quitWaited = LoopTakeQuit();
                        if (route == LoopRoute::Quit) {
                            EXPECT_TRUE(quitWaited) << "the quit waits for the host's loop";
                            if (sheet) {
                                EXPECT_FALSE(sheetUpAtEnding) << "the quit ended the sheet's loop";
                            }
                        }
                        EXPECT_TRUE(came) << "the sheet came up";
                        LoopHandleMessages(nullptr);
                        // What the route itself left, before the host ends and takes the rest.
                        chartLeft = IsWindow(c->chart) != FALSE;
                        // The host ends: its windows go.
                        if (IsWindow(c->main)) DestroyWindow(c->main);
                        LoopHandleMessages(nullptr);
                        EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
                    }
                    EXPECT_TRUE(taken) << "the loop came up";
                    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
                    if (route == LoopRoute::OwnersCloseBox) {
                        // The sheet keeps every window of the thread disabled: the click closed nothing.
                        EXPECT_TRUE(sheetUpAfterRoute) << "the sheet stays up";
                    }
                    if (route == LoopRoute::DestroyFromTimer ||
                        (route == LoopRoute::PostedClose && target == Target::HostWindow)) {
                        EXPECT_FALSE(chartLeft) << "the host's window closed or destroyed under the loop took the chart";
                    }
                }
            }
        }
    }
}
