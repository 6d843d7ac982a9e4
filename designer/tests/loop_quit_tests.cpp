// The Design window's modal loops, and the engine's and the platform's that it runs,
// under a host that posts a quit while one is up: the loop answers cancelled (the report
// as it was, no print started, the window still open), the quit waits again with its
// exit code for the host's own loop, and the host's frame is enabled again. The host's
// own box over its frame, come and gone meanwhile, leaves the frame disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dialog_fixture.h"
#include "looproutes.h"

using namespace dsntest;

namespace {

constexpr int kExitCode = 7;

struct QuitRow {
    const char* name;
    UINT command;
    bool previewFirst;
    bool changeFirst;
    bool sampleRows = false;
};

}  // namespace

TEST(DesignLoopQuit, ALoopEndedByAQuitAnswersCancelledPostsTheQuitAgainAndGivesTheFrameBack) {
    ASSERT_NE(Library(), nullptr);
    const QuitRow rows[] = {
        {"Go To Page", DSNCMD_GOTOPAGE, true, false},
        {"the print dialog", DSNCMD_PRINT, false, false},
        {"Preferences", DSNCMD_PREFERENCES, false, false},
        {"the engine's Inputs", DSNCMD_INPUTS, false, false},
        {"Open's file dialog", DSNCMD_OPEN, false, false},
        {"Save As's file dialog", DSNCMD_SAVEAS, false, false},
        {"the question before Open", DSNCMD_OPEN, false, true},
        {"the question before Print Directly prints sample rows", DSNCMD_PRINTDIRECT, false, false, true},
        {"the question before Print prints sample rows", DSNCMD_PRINT, false, false, true},
    };
    for (const QuitRow& row : rows) {
        SCOPED_TRACE(row.name);
        HostFrame host;
        const HWND design = SampleInDesign(host.hwnd(), 760, 560, row.sampleRows);
        ASSERT_NE(design, nullptr);
        const HWND engine = EngineOf(design);
        if (row.previewFirst) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        if (row.changeFirst) SendMessageA(engine, WM_GRE_SET_MODIFIED, 1, 0);
        Pump();
        TakeQuit();
        const LRESULT modified = SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0);
        bool hostDisabled = false, further = false;
        RunDialogs([&] { SendMessageA(design, WM_DSN_COMMAND, row.command, 0); },
                   {QuitStep(kExitCode, [&](HWND) { hostDisabled = !IsWindowEnabled(host.hwnd()); }),
                    [&](HWND) { further = true; }});
        EXPECT_TRUE(hostDisabled) << "the loop came up over the host";
        EXPECT_FALSE(further) << "nothing went on after the loop (a print, a file dialog)";
        EXPECT_EQ(TakeQuit(), kExitCode) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(host.hwnd())) << "the host's frame is enabled again";
        EXPECT_TRUE(IsWindow(design));
        EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), modified) << "the report as it was";
        SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    }
}

namespace {

// The host's own message box over its frame, shown from a timer while the Design
// window's loop is up, and answered.
HWND g_boxOwner = nullptr;
bool g_boxShown = false;
void CALLBACK hostBoxOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_boxShown = true;
    RunDialogs([] { MessageBoxA(g_boxOwner, "The host's own question", "Host", MB_OKCANCEL); },
               {[](HWND box) { Press(box, IDOK); }});
}

}  // namespace

// Nested loops: the host's own box over its frame comes and goes while one of the Design
// window's loops is up. The frame stays disabled until that loop ends.
TEST(DesignLoopQuit, TheHostsFrameStaysDisabledUntilTheOutermostLoopEnds) {
    ASSERT_NE(Library(), nullptr);
    const QuitRow rows[] = {
        {"Go To Page", DSNCMD_GOTOPAGE, true, false},
        {"Preferences", DSNCMD_PREFERENCES, false, false},
        {"the engine's Inputs", DSNCMD_INPUTS, false, false},
        {"the question before Open", DSNCMD_OPEN, false, true},
    };
    for (const QuitRow& row : rows) {
        SCOPED_TRACE(row.name);
        HostFrame host;
        const HWND design = SampleInDesign(host.hwnd());
        ASSERT_NE(design, nullptr);
        const HWND engine = EngineOf(design);
        if (row.previewFirst) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        if (row.changeFirst) SendMessageA(engine, WM_GRE_SET_MODIFIED, 1, 0);
        Pump();
        bool disabledMeanwhile = false, loopUp = false;
        RunDialogs([&] { SendMessageA(design, WM_DSN_COMMAND, row.command, 0); },
                   {[&](HWND dialog) {
                        g_boxOwner = host.hwnd();
                        g_boxShown = false;
                        SetTimer(nullptr, 0, 10, hostBoxOnTimer);
                        for (int round = 0; round < 40 && !g_boxShown; ++round) LoopHandleMessages(dialog, 2);
                        LoopHandleMessages(dialog, 2);
                        loopUp = StillOpen(dialog);
                        disabledMeanwhile = !IsWindowEnabled(host.hwnd());
                        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                    }});
        EXPECT_TRUE(loopUp) << "the loop is still up";
        EXPECT_TRUE(disabledMeanwhile) << "the frame stays disabled under the loop";
        Pump();
        EXPECT_TRUE(IsWindowEnabled(host.hwnd())) << "the frame is enabled once the loop ended";
        SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    }
}
