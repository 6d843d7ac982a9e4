// Report Preferences on both templates: what each offers, what OK writes to the
// profile, Reset, Cancel, and the "Report" broadcast only when something changed.
#include <gtest/gtest.h>

#include <string>

#include "designer_fixture.h"

using namespace dsntest;

namespace {

enum : int { kBlockGaps = 1301, kDefaultReport = 1302, kPageOutline = 1303, kDesign = 1305, kReset = 4 };

// What the dialog offered, seen by the step that answers it.
struct Offered {
    bool defaultReport = false, initialMode = false;
    std::string caption;
} g_offered;

int g_broadcasts = 0;
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Counted whatever its text: Wine's broadcast hands an ANSI window the section name
    // as question marks.
    if (message == WM_WININICHANGE) ++g_broadcasts;
    return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

void Toggle(HWND dialog, int id) {
    CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}
void Look(HWND dialog) {
    g_offered.defaultReport = GetDlgItem(dialog, kDefaultReport) != nullptr;
    g_offered.initialMode = GetDlgItem(dialog, kDesign) != nullptr;
}
// The user's ways through the dialog.
void ToggleGapsOk(HWND dialog, LPARAM) {
    Look(dialog);
    Toggle(dialog, kBlockGaps);
    Press(dialog, IDOK);
}
void OkUnchanged(HWND dialog, LPARAM) {
    Look(dialog);
    Press(dialog, IDOK);
}
void ToggleResetOk(HWND dialog, LPARAM) {
    Look(dialog);
    Toggle(dialog, kBlockGaps);
    Toggle(dialog, kPageOutline);
    Press(dialog, kReset);
    Press(dialog, IDOK);
}
void ToggleCancel(HWND dialog, LPARAM) {
    Look(dialog);
    Toggle(dialog, kBlockGaps);
    Press(dialog, IDCANCEL);
}

struct Settings {
    int32_t defaultReport, pageOutline, preview, blockGaps;
};
Settings SettingsOf(HWND design) {
    Settings s = {};
    SendMessageA(design, WM_DSN_GETSETTINGS, 0, reinterpret_cast<LPARAM>(&s));
    return s;
}

TEST(Preferences, BothTemplatesWriteOnlyWhatChanged) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    HWND design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    const Settings original = SettingsOf(design);

    struct Case {
        const char* what;
        UINT command;
        DialogStep step;
        bool gapsFlip;
    };
    const Case cases[] = {
        {"Preferences, gaps changed", DSNCMD_PREFERENCES, ToggleGapsOk, true},
        {"Preferences, OK unchanged", DSNCMD_PREFERENCES, OkUnchanged, false},
        {"Preferences, changes reset", DSNCMD_PREFERENCES, ToggleResetOk, false},
        {"Preferences, cancelled", DSNCMD_PREFERENCES, ToggleCancel, false},
        {"Layout preferences, gaps changed", DSNCMD_LAYOUTPREFERENCES, ToggleGapsOk, true},
        {"Layout preferences, OK unchanged", DSNCMD_LAYOUTPREFERENCES, OkUnchanged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Settings before = SettingsOf(design);
        g_broadcasts = 0;
        g_offered = {};
        std::vector<SeenDialog> seen;
        SendAnswered(design, WM_DSN_COMMAND, c.command, 0, {{c.step, 0}}, &seen);
        ASSERT_EQ(seen.size(), 1u);
        // The full dialog offers the new-report and initial-mode settings; the layout one not.
        EXPECT_EQ(g_offered.defaultReport, c.command == DSNCMD_PREFERENCES);
        EXPECT_EQ(g_offered.initialMode, c.command == DSNCMD_PREFERENCES);
        const Settings after = SettingsOf(design);
        EXPECT_EQ(after.blockGaps, c.gapsFlip ? !before.blockGaps : before.blockGaps);
        EXPECT_EQ(after.pageOutline, before.pageOutline);
        EXPECT_EQ(after.defaultReport, before.defaultReport);
        EXPECT_EQ(after.preview, before.preview);
        EXPECT_EQ(g_broadcasts, c.gapsFlip ? 1 : 0);
    }
    // Two flips: the profile holds what it held before the test.
    EXPECT_EQ(SettingsOf(design).blockGaps, original.blockGaps);
    DestroyWindow(design);
    SetWindowLongPtrA(frame.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
}

}  // namespace
