// The chart windows' modal loops under a host that posts a quit while one is up: the
// report chart window's sheet and the plain chart window's sheet, and the data editor and
// file dialog that their pages open. A loop ended by a quit answers cancelled (the chart
// as it was: no change told to the host, no block stored), the quit waits again with its
// exit code for the host's own loop, and the host's windows are enabled again. The
// host's own box over its window, come and gone meanwhile, leaves it disabled.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "dataids.h"
#include "dialog_fixture.h"
#include "graphids.h"
#include "report_sheet_host.h"
#include "sheet_fixture.h"
#include "sheetids.h"

namespace {

constexpr int kExitCode = 23;

struct QuitChart {
    virtual ~QuitChart() = default;
    HWND host = nullptr;   // the host's window that holds the chart
    HWND child = nullptr;  // the window whose page commands open the sheet
    // What the host was told of changes since it was made.
    virtual bool told() = 0;
};

struct ReportQuitChart : QuitChart {
    ReportQuitChart() : sheetHost(definition()) {
        host = sheetHost.parent;
        child = GetDlgItem(sheetHost.window, REPGRAPH_CHART_ID);
        sheetHost.TakeNotices();
    }
    static CGGraphDefinition definition() {
        CGGraphDefinition d;
        d.SetName("[Report]");
        return d;
    }
    bool told() override { return !sheetHost.stored.empty(); }
    ReportSheetHost sheetHost;
};

struct PlainQuitChart : QuitChart {
    PlainQuitChart() {
        host = chartHost.window;
        child = chartHost.chart->GetSafeHwnd();
        chartHost.Notices();
    }
    bool told() override { return chartHost.Notices() != 0; }
    ChartHost chartHost;
};

struct QuitLoop {
    const char* name;
    std::function<std::unique_ptr<QuitChart>()> make;
    UINT command;  // the page command that opens the sheet
    // A change made in the sheet, then the quit posted from the loop under test.
    std::function<void(const DialogStep& quit)> inSheet;
    // The page's change was applied before its dialog came (opening the data editor
    // applies the page, and the sheet's Cancel becomes Close): the host is told of that.
    bool applied = false;
};

// A change on the sheet's first page, so that a sheet taken as OK would tell it.
void changeSomething() {
    HWND page = ActivePage(OpenedSheet());
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char kind[32] = "";
        GetClassNameA(child, kind, sizeof kind);
        if (lstrcmpiA(kind, "Button") == 0 && IsWindowEnabled(child) &&
            (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            Press(page, GetDlgCtrlID(child));
            return;
        }
    }
}

void quitInSheet(const DialogStep& quit) {
    changeSomething();
    quit(OpenedSheet().GetSafeHwnd());
}

std::function<void(const DialogStep&)> quitInPageDialog(int button, std::function<void(HWND)> before = {}) {
    return [button, before](const DialogStep& quit) {
        HWND page = ActivePage(OpenedSheet());
        if (before) before(page);
        const int seen = RunDialogs([&] { Press(page, button); }, {quit});
        EXPECT_EQ(seen, 1) << "the page's dialog came up";
    };
}

}  // namespace

TEST(ChartLoopQuit, ALoopEndedByAQuitAnswersCancelledPostsTheQuitAgainAndGivesTheHostBack) {
    const auto report = [] { return std::unique_ptr<QuitChart>(new ReportQuitChart()); };
    const auto plain = [] { return std::unique_ptr<QuitChart>(new PlainQuitChart()); };
    const auto backdropFile = [](HWND page) { ChooseIndex(page, IDC_BACK_BACKDROP_STYLE, 3); };
    const auto overlayOn = [](HWND page) { Press(page, IDC_OVER_SHARED); };
    const std::vector<QuitLoop> loops = {
        {"the report chart's sheet", report, ID_GRAPH_GALLERY_2D, quitInSheet},
        {"the report chart's data editor", report, ID_GRAPH_OVERLAY, quitInPageDialog(IDC_OVER_DATA, overlayOn), true},
        {"the report chart's file dialog", report, ID_GRAPH_BACKGROUND,
         quitInPageDialog(IDC_BACK_BROWSE, backdropFile)},
        {"the chart's sheet", plain, ID_GRAPH_GALLERY_2D, quitInSheet},
        {"the chart's data editor", plain, ID_GRAPH_DATA_SOURCE, quitInPageDialog(IDC_DATA_VALUES)},
        {"the chart's file dialog", plain, ID_GRAPH_BACKGROUND, quitInPageDialog(IDC_BACK_BROWSE, backdropFile)},
    };
    for (const QuitLoop& loop : loops) {
        SCOPED_TRACE(loop.name);
        std::unique_ptr<QuitChart> c = loop.make();
        ASSERT_TRUE(IsWindow(c->child));
        TakeQuit();
        bool hostDisabled = false;
        const bool came = RunOpenedSheet([&] { SendMessageA(c->child, WM_COMMAND, loop.command, 0); },
                                         {[&] {
                                              loop.inSheet(QuitStep(kExitCode, [&](HWND) {
                                                  hostDisabled = !IsWindowEnabled(c->host);
                                              }));
                                          }});
        EXPECT_TRUE(came) << "the sheet came up";
        EXPECT_TRUE(hostDisabled) << "the loop came up over the host";
        EXPECT_EQ(TakeQuit(), kExitCode) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(c->host)) << "the host's window is enabled again";
        EXPECT_TRUE(IsWindowEnabled(GetAncestor(c->host, GA_ROOT)));
        EXPECT_EQ(c->told(), loop.applied) << "nothing changed for the host but what was applied before";
    }
}

namespace {

// The host's own message box over its window, shown from a timer while the chart's
// loop is up, and answered.
HWND g_boxOwner = nullptr;
bool g_boxAnswered = false;
void CALLBACK hostBoxOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    RunDialogs([] { MessageBoxA(g_boxOwner, "The host's own question", "Host", MB_OKCANCEL); },
               {[](HWND box) { Press(box, IDOK); }});
    g_boxAnswered = true;
}

}  // namespace

// Nested loops: the host's own box over the window that holds the chart comes and goes
// while the chart's sheet is up. That window stays disabled until the sheet ends.
TEST(ChartLoopQuit, TheHostStaysDisabledUntilTheOutermostLoopEnds) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QuitChart>()>>> charts = {
        {"the report chart's sheet", [] { return std::unique_ptr<QuitChart>(new ReportQuitChart()); }},
        {"the chart's sheet", [] { return std::unique_ptr<QuitChart>(new PlainQuitChart()); }},
    };
    for (const auto& [name, make] : charts) {
        SCOPED_TRACE(name);
        std::unique_ptr<QuitChart> c = make();
        bool disabledMeanwhile = false, sheetUp = false;
        const bool came = RunOpenedSheet([&] { SendMessageA(c->child, WM_COMMAND, ID_GRAPH_GALLERY_2D, 0); },
                                         {[&] {
                                              g_boxOwner = c->host;
                                              g_boxAnswered = false;
                                              SetTimer(nullptr, 0, 10, hostBoxOnTimer);
                                              SheetWaitUntil([] { return g_boxAnswered; });
                                          },
                                          [&] {
                                              sheetUp = OpenedSheet().GetSafeHwnd() != nullptr;
                                              disabledMeanwhile = g_boxAnswered && !IsWindowEnabled(c->host);
                                          }});
        EXPECT_TRUE(came);
        EXPECT_TRUE(sheetUp) << "the sheet is still up";
        EXPECT_TRUE(disabledMeanwhile) << "the host stays disabled under the sheet";
        EXPECT_TRUE(IsWindowEnabled(c->host)) << "the host is enabled once the sheet ended";
    }
}
