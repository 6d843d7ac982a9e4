// The engine's dialogs under a host that takes their owner, or the engine window itself,
// away while they are up: Format Totals (and the question over it), Page Setup, Print
// Setup, the inputs' dialog, the print dialog and the save dialog of the output. The host's main
// window owns the window that the dialogs are owned by. Freed memory is filled
// meanwhile, so that a dialog returning into a freed engine faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "freed_memory.h"
#include "gredlgids.h"
#include "looproutes.h"
#include "report_fixture.h"

namespace {

struct EngineLoop {
    const char* name;
    // Opens the dialog over the owner.
    std::function<void(Report&, HWND owner)> open;
    // The route is taken in the question that the dialog asks, not in the dialog itself.
    std::function<void(HWND dialog)> toQuestion;
};

enum class Target { Owner, Engine };

// A dialog that a quit left up: found once the bound has passed, and cancelled, so that
// the table goes on.
HWND g_quitDialog = nullptr;
bool g_upAfterQuit = false;
void CALLBACK cancelAfterQuit(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!StillOpen(g_quitDialog)) return;
    g_upAfterQuit = true;
    Press(g_quitDialog, IsWindow(GetDlgItem(g_quitDialog, IDNO)) ? IDNO : IDCANCEL);
}

}  // namespace

TEST(EngineLoops, EachDialogEndsSoundlyWhicheverWayTheHostTakesItsOwnerOrEngineAway) {
    ASSERT_NE(Parvane(), nullptr);
    GrePrintDialogResult choice{};
    GreSaveOutputRequest save{};
    const std::vector<EngineLoop> loops = {
        {"Format Totals", [](Report& r, HWND owner) { r.send(WM_GRE_TOTALS_DIALOG, reinterpret_cast<WPARAM>(owner)); },
         nullptr},
        {"Format Totals' question", [](Report& r, HWND owner) { r.send(WM_GRE_TOTALS_DIALOG, reinterpret_cast<WPARAM>(owner)); },
         [](HWND dialog) {
             ChooseIndex(dialog, IDC_TL_LIST, 0);
             Press(dialog, IDC_TL_DELETE);
         }},
        {"Page Setup", [](Report& r, HWND owner) { r.send(WM_GRE_PAGE_SETUP_DIALOG, reinterpret_cast<WPARAM>(owner)); },
         nullptr},
        {"Print Setup", [](Report& r, HWND owner) { r.send(WM_GRE_PRINTER_SETUP_DIALOG, reinterpret_cast<WPARAM>(owner)); },
         nullptr},
        {"the inputs' dialog", [](Report& r, HWND owner) { r.send(WM_GRE_INPUTS_DIALOG, reinterpret_cast<WPARAM>(owner)); },
         nullptr},
        {"the print dialog",
         [&](Report& r, HWND owner) { r.send(WM_GRE_PRINT_DIALOG, reinterpret_cast<WPARAM>(owner), &choice); }, nullptr},
        {"the output's save dialog",
         [&](Report& r, HWND owner) {
             save = {};
             r.send(WM_GRE_SAVE_OUTPUT_DIALOG, reinterpret_cast<WPARAM>(owner), &save);
         },
         nullptr},
    };
    for (const EngineLoop& loop : loops) {
        for (const Target target : {Target::Owner, Target::Engine}) {
            for (const LoopRoute route : kLoopRoutes) {
                const std::string what = std::string(loop.name) + ", " + LoopRouteName(route) +
                                         (target == Target::Engine ? " (the engine window)" : "");
                SCOPED_TRACE(what);
                HWND main = LoopHostWindow("host main", nullptr, 0, 0, 640, 480);
                HWND owner = LoopHostWindow("host form", main, 40, 40, 640, 480);
                bool taken = false, targetLeft = true;
                {
                    Report r;
                    r.send(WM_GRE_REPORT_NEW_LAYOUT);
                    r.input("Region");
                    r.total("Sales");
                    const LoopHostWindows windows{main, target == Target::Engine ? r.engine.hwnd() : owner};
                    FreedMemoryWatch watch(what, {"parvane.dll"});
                    ASSERT_TRUE(watch.armed());
                    const DialogStep take = [&](HWND dialog) {
                        taken = true;
                        EXPECT_TRUE(TakeLoopRoute(route, windows, dialog)) << "the route could be taken";
                        if (StillOpen(dialog)) Press(dialog, IsWindow(GetDlgItem(dialog, IDNO)) ? IDNO : IDCANCEL);
                    };
                    std::vector<DialogStep> steps;
                    if (loop.toQuestion) {
                        steps.push_back([&](HWND dialog) {
                            loop.toQuestion(dialog);
                            if (StillOpen(dialog)) Press(dialog, IDCANCEL);
                        });
                    }
                    // A quit is left to the dialog's loop, which it ends: nothing is pressed
                    // unless the dialog is still up after five seconds.
                    UINT_PTR rescue = 0;
                    g_upAfterQuit = false;
                    const DialogStep quit = QuitStep(0, [&](HWND dialog) {
                        taken = true;
                        g_quitDialog = dialog;
                        rescue = SetTimer(nullptr, 0, 5000, cancelAfterQuit);
                    });
                    steps.push_back(route == LoopRoute::Quit ? quit : take);
                    RunDialogs([&] { loop.open(r, owner); }, steps);
                    if (rescue) KillTimer(nullptr, rescue);
                    LoopTakeQuit();
                    LoopHandleMessages(nullptr);
                    // What the route itself left, before the host ends and takes the rest.
                    targetLeft = IsWindow(windows.window) != FALSE;
                    // The host ends: its windows and its engine go.
                    if (IsWindow(main)) DestroyWindow(main);
                    r.engine.destroy();
                    LoopHandleMessages(nullptr);
                    EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
                }
                EXPECT_TRUE(taken) << "the dialog came up";
                EXPECT_FALSE(g_upAfterQuit) << "the quit ended the dialog";
                EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
                // A host window closed or destroyed under the loop is gone once it ended.
                if (route == LoopRoute::DestroyFromTimer || (route == LoopRoute::PostedClose && target == Target::Owner)) {
                    EXPECT_FALSE(targetLeft) << "the route took the window";
                }
            }
        }
    }
}
