// The Design window under a host that takes it away while one of its commands runs a
// modal loop: File > Open's question and its file dialog, Save As, Print, the engine's
// dialogs (Format Totals, Break Groups), the template options sheet, the crosstab
// wizard, the designer's own dialogs and boxes, Go To Page of the preview, and the close
// question itself. The host's main window owns the frame that holds the Design window,
// and the frame closes as the sample hosts' frames do (designer_close.h). The route is
// taken from inside the loop; freed memory is filled meanwhile, so that a loop returning
// into a freed designer faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "designer_close.h"
#include "designer_fixture.h"
#include "dialog_fixture.h"
#include "freed_memory.h"
#include "looproutes.h"

using namespace dsntest;

namespace {

constexpr char kSaveQuestion[] = "Save Report File";

std::string captionOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The host: its main window owns the frame; the frame holds a Design window over a copy
// of the sample report, in design, and asks it before it closes.
struct LoopHost {
    LoopHost() : main(LoopHostWindow("host main", nullptr, 0, 0, 900, 700)) {
        SetWindowLongPtrA(frame.hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
        SetWindowPos(frame.hwnd(), HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        const std::string copy = SampleCopy("designer-loops.hvl");
        DesignCreateRecord record = Record(copy.c_str());
        design = CreateDesign(frame.hwnd(), &record, 760, 540);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        frame.mayClose = [this] { return dsnhost::ReportMayClose(design); };
        SetForegroundWindow(frame.hwnd());
        Pump();
    }
    ~LoopHost() {
        RunDialogs([&] {
            if (IsWindow(main)) DestroyWindow(main);
        }, {});
        Pump();
    }
    LoopHostWindows windows() const { return {main, frame.hwnd()}; }

    HWND main;
    HostFrame frame;
    HWND design = nullptr;
};

struct DesignerLoop {
    const char* name;
    // Before the loop: the report changed, or the preview shown.
    std::function<void(LoopHost&)> before;
    // What runs the loop.
    std::function<void(LoopHost&)> run;
    // The button that ends the loop's dialog as its user leaves it, when the route left it up.
    int leave;
};

std::function<void(LoopHost&)> command(UINT number) {
    return [number](LoopHost& h) { SendMessageA(h.design, WM_DSN_COMMAND, number, 0); };
}

void changeReport(LoopHost& h) { SendMessageA(EngineOf(h.design), WM_GRE_SET_MODIFIED, 1, 0); }

}  // namespace

TEST(DesignerLoops, EachLoopEndsSoundlyWhicheverWayTheHostTakesTheDesignerAway) {
    ASSERT_NE(Library(), nullptr);
    const std::vector<DesignerLoop> loops = {
        {"File > Open's question", changeReport, command(DSNCMD_OPEN), IDNO},
        {"File > Open's file dialog", nullptr, command(DSNCMD_OPEN), IDCANCEL},
        {"Save As", nullptr, command(DSNCMD_SAVEAS), IDCANCEL},
        {"Print", nullptr, command(DSNCMD_PRINT), IDCANCEL},
        {"Format Totals", nullptr, command(DSNCMD_TOTALS), IDCANCEL},
        {"Break Groups", nullptr, command(DSNCMD_BREAKGROUPS), IDCANCEL},
        {"Format Crosstabs", nullptr, command(DSNCMD_CROSSTABS), IDCANCEL},
        {"Template Options", nullptr, command(DSNCMD_TEMPLATE), IDCANCEL},
        {"the crosstab wizard", nullptr,
         [](LoopHost& h) { SendMessageA(h.design, WM_DSN_CROSSTABWIZARD, 0, 0); }, IDCANCEL},
        {"Report Preferences", nullptr, command(DSNCMD_PREFERENCES), IDCANCEL},
        {"View Groups", nullptr, command(DSNCMD_GROUPS), IDCANCEL},
        {"About", nullptr, command(DSNCMD_ABOUT), IDCANCEL},
        {"Link Data's file dialog", nullptr, command(DSNCMD_LINKDATA), IDCANCEL},
        {"Default Layout's question", nullptr, command(DSNCMD_DEFAULTLAYOUT), IDCANCEL},
        {"the preview's Go To Page", command(DSNCMD_PREVIEW), command(DSNCMD_GOTOPAGE), IDCANCEL},
        {"the close question", changeReport,
         [](LoopHost& h) { SendMessageA(h.frame.hwnd(), WM_CLOSE, 0, 0); }, IDCANCEL},
    };
    for (const DesignerLoop& loop : loops) {
        for (const LoopRoute route : kLoopRoutes) {
            const std::string what = std::string(loop.name) + ", " + LoopRouteName(route);
            SCOPED_TRACE(what);
            LoopHost h;
            ASSERT_TRUE(IsWindow(h.design));
            if (loop.before) loop.before(h);
            bool taken = false;
            int questionsOverTheFirst = 0;
            {
                FreedMemoryWatch watch(what, {"parvane.dll"});
                ASSERT_TRUE(watch.armed());
                HWND first = nullptr;
                const ::DialogStep take = [&](HWND dialog) {
                    first = dialog;
                    taken = true;
                    TakeLoopRoute(route, h.windows(), dialog);
                    if (StillOpen(dialog)) ::Press(dialog, loop.leave);
                };
                // Whatever comes over the first loop while it is up, or after it, is
                // left as a user leaves it; a second question about saving is counted.
                const ::DialogStep later = [&](HWND dialog) {
                    if (captionOf(dialog) == kSaveQuestion && first && IsWindow(first)) ++questionsOverTheFirst;
                    ::Press(dialog, IsWindow(GetDlgItem(dialog, IDNO)) ? IDNO : IDCANCEL);
                };
                RunDialogs([&] { loop.run(h); }, {take, later, later, later});
                LoopTakeQuit();
                LoopHandleMessages(nullptr);
                // The host ends: its windows go.
                RunDialogs([&] {
                    if (IsWindow(h.main)) DestroyWindow(h.main);
                }, {});
                LoopHandleMessages(nullptr);
                EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
            }
            EXPECT_TRUE(taken) << "the loop came up";
            EXPECT_EQ(questionsOverTheFirst, 0) << "no second question over the first";
            EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
            EXPECT_FALSE(IsWindow(h.design));
        }
    }
}

// A close posted to the frame while a question of the Design window is up is refused,
// not asked a second time: the frame and its report stay, and the frame closes once
// the user asks again with nothing up.
TEST(DesignerLoops, ACloseWhileTheQuestionIsUpIsRefusedAndTheFrameClosesAfterwards) {
    ASSERT_NE(Library(), nullptr);
    LoopHost h;
    changeReport(h);
    int questions = 0;
    bool frameThereAfterClose = false;
    RunDialogs([&] { SendMessageA(h.design, WM_DSN_COMMAND, DSNCMD_OPEN, 0); },
               {[&](HWND box) {
                    ++questions;
                    PostMessageA(h.frame.hwnd(), WM_CLOSE, 0, 0);
                    LoopHandleMessages(box);
                    frameThereAfterClose = IsWindow(h.frame.hwnd()) && IsWindow(h.design);
                    ::Press(box, IDCANCEL);
                },
                [&](HWND) { ++questions; }});
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(frameThereAfterClose) << "the close was refused while the question was up";
    ASSERT_TRUE(IsWindow(h.frame.hwnd()));
    EXPECT_TRUE(IsWindowEnabled(h.frame.hwnd()));
    // Asked again with nothing up: the question comes, No lets the frame go.
    const int asked = RunDialogs([&] { SendMessageA(h.frame.hwnd(), WM_CLOSE, 0, 0); },
                                 {[&](HWND box) {
                                     EXPECT_EQ(captionOf(box), kSaveQuestion);
                                     ::Press(box, IDNO);
                                 }});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(IsWindow(h.frame.hwnd()));
    EXPECT_FALSE(IsWindow(h.design));
}
