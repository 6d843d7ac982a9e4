// Report Preferences on both templates: what each offers, what OK writes to the
// profile, Reset, Cancel, and the "Report" broadcast only when something changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "designer_fixture.h"
#include "plxinst.h"
#include "plxribbon.h"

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

// The units chosen in Preferences.
void Centimetres(HWND dialog, LPARAM) {
    CheckRadioButton(dialog, 1307, 1308, 1308);
    Press(dialog, IDOK);
}
void Inches(HWND dialog, LPARAM) {
    CheckRadioButton(dialog, 1307, 1308, 1307);
    Press(dialog, IDOK);
}

// The Design window's units, as the profile gave them.
uint32_t UnitsOf(HWND design) { return InstanceOf(design)->units; }
void ChooseUnits(HWND design, bool centimetres) {
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREFERENCES, 0, {{centimetres ? Centimetres : Inches, 0}});
    Pump();
}
// Inches in the profile again, whatever the test did.
struct InchesAfter {
    HWND design;
    ~InchesAfter() {
        if (IsWindow(design) && UnitsOf(design)) ChooseUnits(design, false);
    }
};

// Centimetres chosen in Preferences: the ribbon shows the selected field's position in
// metric at once, and the blocks stand where they stand for centimetres; inches
// chosen again bring both back.
TEST(Preferences, UnitsChangedShowAtOnce) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    HWND design = SampleInDesign(frame.hwnd());
    ASSERT_NE(design, nullptr);
    InchesAfter restore{design};
    if (UnitsOf(design)) ChooseUnits(design, false);
    ASSERT_EQ(UnitsOf(design), 0u);
    HWND engine = EngineOf(design);
    uint32_t field = 0;
    for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
        if (!field && FieldInfo(engine, f).laidLeft > 500) field = f;
    ASSERT_NE(field, 0u);
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, field);
    Pump();
    HWND canvas = GetDlgItem(design, 1003);
    HWND caption = nullptr;
    for (int slot = 0; slot < 11 && !caption; ++slot)
        for (int row = 0; row < 11 && !caption; ++row)
            if (HWND c = CaptionOf(design, row, slot); c && IsWindowVisible(c)) caption = c;
    ASSERT_NE(caption, nullptr);
    const auto leftOf = [&] {
        RECT rc;
        GetWindowRect(caption, &rc);
        MapWindowPoints(nullptr, canvas, reinterpret_cast<POINT*>(&rc), 2);
        return rc.left;
    };
    const auto shown = [&] { return std::atof(TextOf(GetDlgItem(design, RIB_POS)).c_str()); };
    // Where a fresh stacking places the blocks.
    const auto restacked = [&] {
        SendMessageA(design, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Report"));
        Pump();
        return leftOf();
    };
    const double inches = shown();
    const LONG inchLeft = leftOf();
    ASSERT_GT(inches, 0.4);

    ChooseUnits(design, true);
    ASSERT_EQ(UnitsOf(design), 1u);
    // Metric lengths are centimetres, as the ruler counts them.
    EXPECT_NEAR(shown(), inches * 2.54, 0.002) << TextOf(GetDlgItem(design, RIB_POS));
    const LONG metricLeft = leftOf();
    EXPECT_LT(metricLeft, inchLeft) << "the blocks start further left in centimetres";
    EXPECT_EQ(metricLeft, restacked());

    ChooseUnits(design, false);
    ASSERT_EQ(UnitsOf(design), 0u);
    EXPECT_NEAR(shown(), inches, 0.0005);
    EXPECT_EQ(leftOf(), inchLeft);
}

}  // namespace
