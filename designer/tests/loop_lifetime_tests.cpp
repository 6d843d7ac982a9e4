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
#include "itemwnd.h"
#include "looproutes.h"
#include "real_input.h"
#include "report_items.h"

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
    // sampleRows: the designer feeds its runs its own made-up rows, as the designer
    // program does for a report linked to no data file.
    explicit LoopHost(bool sampleRows = false) : main(LoopHostWindow("host main", nullptr, 0, 0, 900, 700)) {
        SetWindowLongPtrA(frame.hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
        SetWindowPos(frame.hwnd(), HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        const std::string copy = SampleCopy("designer-loops.hvl");
        DesignCreateRecord record = Record(copy.c_str());
        record.linkSampleData = sampleRows ? 1 : 0;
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
    bool sampleRows = false;
};

std::function<void(LoopHost&)> command(UINT number) {
    return [number](LoopHost& h) { SendMessageA(h.design, WM_DSN_COMMAND, number, 0); };
}

void changeReport(LoopHost& h) { SendMessageA(EngineOf(h.design), WM_GRE_SET_MODIFIED, 1, 0); }

// The detail block's window of the Design window.
HWND DetailWindow(const LoopHost& h) {
    return GetDlgItem(GetDlgItem(h.design, 1003), GRE_SLOT_DETAIL * 11 + GRE_GROUP_DETAIL);
}

// The first plain field of the detail whose window is shown; null when none is.
HWND DetailFieldWindow(const LoopHost& h) {
    const HWND detail = DetailWindow(h);
    for (uint32_t field : ObjectsOf(EngineOf(h.design), GRE_KIND_FIELD)) {
        const HWND item = FindItemWindow(detail, field);
        if (!item || !IsWindowVisible(item)) continue;
        const auto flags = static_cast<uint32_t>(SendMessageA(item, ITM_GETFLAGS, 0, 0));
        if (!(flags & (ITEM_TEXT | ITEM_CROSSTAB))) return item;
    }
    return nullptr;
}

// A graph made in the detail, an inch in and wide; its chart window.
HWND DetailGraphWindow(const LoopHost& h) {
    GreGraphInfo info = {};
    info.block = BlockOf(EngineOf(h.design), GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    info.left = 4500;
    info.width = 1000;
    info.height = 150;
    const auto graph = static_cast<uint32_t>(
        SendMessageA(EngineOf(h.design), WM_GRE_GRAPH_CREATE, 1, reinterpret_cast<LPARAM>(&info)));
    Pump();
    return graph ? FindItemWindow(DetailWindow(h), graph) : nullptr;
}

// The middle of a window, in its client points.
POINT MiddleOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return {r.right / 2, r.bottom / 2};
}

// A point of the detail's caption away from its buttons, or of the detail's line right
// of its fields.
POINT CaptionPoint(HWND caption) {
    RECT r;
    GetClientRect(caption, &r);
    return {120, r.bottom / 2};
}
POINT LinePoint(HWND detail) {
    RECT r;
    GetClientRect(detail, &r);
    return {r.right - 40, 4};
}

// A user's click on the window's middle: the item or block it shows is selected. The
// next click waits past the double-click time, so that it is a click of its own.
void SelectByClick(HWND window, POINT at) {
    if (!window || !RealClick(window, at.x, at.y, 0)) ADD_FAILURE() << "the item is not on the screen";
    Sleep(GetDoubleClickTime() + 50);
    Pump();
}

// A user's double-click at a point of the window, with Ctrl held when asked.
void DoubleClick(HWND window, POINT at, bool control = false) {
    if (!window || !RealClick(window, at.x, at.y, control ? MK_CONTROL : 0)) {
        ADD_FAILURE() << "the item is not on the screen";
        return;
    }
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_CONTROL;
    if (control) SendInput(1, &key, sizeof key);
    Button(false, true);
    Button(false, false);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    if (control) SendInput(1, &key, sizeof key);
}

HWND DetailCaption(const LoopHost& h) { return CaptionOf(h.design, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL); }

// A loop that a quit left up: found once the bound has passed, and left as a user
// leaves it, so that the table goes on.
HWND g_quitDialog = nullptr;
int g_quitLeave = IDCANCEL;
bool g_upAfterQuit = false;
void CALLBACK leaveAfterQuit(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!StillOpen(g_quitDialog)) return;
    g_upAfterQuit = true;
    ::Press(g_quitDialog, g_quitLeave);
}

// Each loop under each route: the loop comes up, the route is taken from inside it, and
// whatever comes after is left as a user leaves it; freed memory stays untouched, no
// second question comes over the first, and the Design window goes with the host.
void RunLoopTable(const std::vector<DesignerLoop>& loops) {
    for (const DesignerLoop& loop : loops) {
        for (const LoopRoute route : kLoopRoutes) {
            const std::string what = std::string(loop.name) + ", " + LoopRouteName(route);
            SCOPED_TRACE(what);
            LoopHost h(loop.sampleRows);
            ASSERT_TRUE(IsWindow(h.design));
            if (loop.before) loop.before(h);
            bool taken = false, designLeft = true;
            int questionsOverTheFirst = 0;
            {
                FreedMemoryWatch watch(what, {"parvane.dll"});
                ASSERT_TRUE(watch.armed());
                HWND first = nullptr;
                const ::DialogStep take = [&](HWND dialog) {
                    first = dialog;
                    taken = true;
                    EXPECT_TRUE(TakeLoopRoute(route, h.windows(), dialog)) << "the route could be taken";
                    if (StillOpen(dialog)) ::Press(dialog, loop.leave);
                };
                // A quit is left to the loop, which it ends: nothing is pressed unless the
                // loop is still up after five seconds.
                UINT_PTR rescue = 0;
                g_upAfterQuit = false;
                const ::DialogStep quit = ::QuitStep(0, [&](HWND dialog) {
                    first = dialog;
                    taken = true;
                    g_quitDialog = dialog;
                    g_quitLeave = loop.leave;
                    rescue = SetTimer(nullptr, 0, 5000, leaveAfterQuit);
                });
                // Whatever comes over the first loop while it is up, or after it, is
                // left as a user leaves it; a second question about saving is counted.
                const ::DialogStep later = [&](HWND dialog) {
                    if (captionOf(dialog) == kSaveQuestion && first && IsWindow(first)) ++questionsOverTheFirst;
                    ::Press(dialog, IsWindow(GetDlgItem(dialog, IDNO)) ? IDNO : IDCANCEL);
                };
                RunDialogs([&] { loop.run(h); }, {route == LoopRoute::Quit ? quit : take, later, later, later});
                if (rescue) KillTimer(nullptr, rescue);
                LoopTakeQuit();
                LoopHandleMessages(nullptr);
                // What the route itself left, before the host ends and takes the rest.
                designLeft = IsWindow(h.design) != FALSE;
                // The host ends: its windows go.
                RunDialogs([&] {
                    if (IsWindow(h.main)) DestroyWindow(h.main);
                }, {});
                LoopHandleMessages(nullptr);
                EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
            }
            EXPECT_TRUE(taken) << "the loop came up";
            EXPECT_EQ(questionsOverTheFirst, 0) << "no second question over the first";
            EXPECT_FALSE(g_upAfterQuit) << "the quit ended the loop";
            EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
            if (route == LoopRoute::DestroyFromTimer) {
                EXPECT_FALSE(designLeft) << "the window destroyed under the loop took the design window";
            }
        }
    }
}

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
        {"the question before Print Directly prints sample rows", nullptr, command(DSNCMD_PRINTDIRECT), IDNO, true},
        {"the question before Print prints sample rows", nullptr, command(DSNCMD_PRINT), IDNO, true},
    };
    RunLoopTable(loops);
}

// The dialogs a user opens from an item of the design: the field's Format Fields by a
// double-click and by the menu with the field selected, the block's Format Block from its
// selected caption and by a double-click on it, Format Crosstabs with a field selected,
// the crosstab tool's wizard pressed on the detail, Format Line by a double-click with Ctrl
// on a field of the line, and the chart item's format dialog by a double-click. The report
// is changed first, so that a close taken while the dialog is up would ask about saving;
// the item's and the block's windows go with the Design window.
TEST(DesignerLoops, EachDialogOpenedFromAnItemEndsSoundlyWhicheverWayTheHostTakesTheDesignerAway) {
    ASSERT_NE(Library(), nullptr);
    const auto selectField = [](LoopHost& h) {
        changeReport(h);
        const HWND item = DetailFieldWindow(h);
        SelectByClick(item, MiddleOf(item));
    };
    const auto selectBlock = [](LoopHost& h) {
        changeReport(h);
        const HWND caption = DetailCaption(h);
        SelectByClick(caption, CaptionPoint(caption));
    };
    const std::vector<DesignerLoop> loops = {
        {"Format Fields, the field double-clicked", changeReport,
         [](LoopHost& h) {
             const HWND item = DetailFieldWindow(h);
             DoubleClick(item, MiddleOf(item));
         },
         IDCANCEL},
        {"Format Fields, the menu with the field selected", selectField, command(DSNCMD_FORMATFIELDS), IDCANCEL},
        {"Format Crosstabs, the menu with a field selected", selectField, command(DSNCMD_CROSSTABS), IDCANCEL},
        {"Format Block, the menu with the block selected", selectBlock, command(DSNCMD_FORMATBLOCK), IDCANCEL},
        {"Format Block, the block's caption double-clicked", changeReport,
         [](LoopHost& h) {
             const HWND caption = DetailCaption(h);
             DoubleClick(caption, CaptionPoint(caption));
         },
         IDCANCEL},
        {"the crosstab tool's wizard, pressed on the detail", changeReport,
         [](LoopHost& h) {
             SendMessageA(h.design, WM_DSN_SELECTTOOL, DSN_TOOL_CROSSTAB, 0);
             const HWND detail = DetailWindow(h);
             const POINT at = LinePoint(detail);
             if (!RealClick(detail, at.x, at.y, 0)) ADD_FAILURE() << "the detail is not on the screen";
         },
         IDCANCEL},
        {"Format Line, a field of the line double-clicked with Ctrl", changeReport,
         [](LoopHost& h) {
             const HWND item = DetailFieldWindow(h);
             DoubleClick(item, MiddleOf(item), true);
         },
         IDCANCEL},
        {"the chart item's format dialog, double-clicked", changeReport,
         [](LoopHost& h) {
             // The chart window shows its chart in a child, which takes the mouse.
             const HWND chart = DetailGraphWindow(h);
             const HWND shown = chart ? GetDlgItem(chart, 100) : nullptr;
             DoubleClick(shown, MiddleOf(shown));
         },
         IDCANCEL},
    };
    RunLoopTable(loops);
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
