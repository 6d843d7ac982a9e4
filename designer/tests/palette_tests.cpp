// The tool palette: its place kept with the report, tools picked on it, the return to
// the selector after a new object, the placement rules, and its standing above the
// frame after a menu or a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxpalette.h"
#include "quorvel.h"
#include "real_input.h"
#include "screen_picture.h"
#include "user_hands.h"

using namespace dsntest;

namespace {

HWND Palette(HWND design) { return reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETPALETTE, 0, 0)); }

// The host's menu ids of the commands the palette sends.
DesignCreateRecord PaletteRecord(const char* path) {
    DesignCreateRecord record = Record(path);
    for (UINT command : {DSNCMD_SELECTORTOOL, DSNCMD_FIELDTOOL, DSNCMD_CROSSTABTOOL, DSNCMD_PALETTE})
        record.commandIds[command] = static_cast<uint16_t>(1000 + command);
    return record;
}

uint16_t ToolOfBlocks(HWND design) {
    const BlockWindowRecord* r = BlockRecordOf(GetDlgItem(GetDlgItem(design, 1003), GRE_SLOT_DETAIL * 11));
    return r ? r->tool : 0;
}

RECT ScreenRect(HWND window) {
    RECT rc = {};
    GetWindowRect(window, &rc);
    return rc;
}

TEST(Palette, ComesBackAtItsPlaceAfterSaveAndReopen) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    const std::string path = SampleCopy("designer-palette.hvl");
    DesignCreateRecord record = PaletteRecord(path.c_str());
    HWND design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    if (!Palette(design)) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    Pump();
    HWND palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(IsWindowVisible(palette));
    // A new palette stands at the Design window's bottom right, inside its scroll bars.
    const RECT outer = ScreenRect(design), placed = ScreenRect(palette);
    EXPECT_EQ(placed.right, outer.right - GetSystemMetrics(SM_CXVSCROLL) - GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(placed.bottom, outer.bottom - GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CYFRAME));

    // The preview hides it over the page; leaving the preview shows it again.
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(Palette(design), palette);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(palette));

    // Choosing the crosstab tool on the palette is the Tools menu's command.
    HWND tools = GetDlgItem(palette, 1300);
    ASSERT_NE(tools, nullptr);
    SendMessageA(tools, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 90));
    Pump();
    EXPECT_EQ(SendMessageA(tools, CTL_TOOLBOX_GET_SELECTED, 0, 0), 7);
    EXPECT_EQ(ToolOfBlocks(design), DSN_TOOL_CROSSTAB);
    // And the Tools menu's field tool is shown on the palette.
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_FIELDTOOL, 0);
    EXPECT_EQ(SendMessageA(tools, CTL_TOOLBOX_GET_SELECTED, 0, 0), 2);

    // Moved, saved and opened again: the palette is where it was left.
    SetWindowPos(palette, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_SAVE, 0);
    DestroyWindow(design);
    Pump();
    record = PaletteRecord(path.c_str());
    design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    Pump();
    palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    const RECT again = ScreenRect(palette);
    EXPECT_NEAR(again.left, 150, 1);
    EXPECT_NEAR(again.top, 120, 1);

    // Closed through its own close box: the command turns it off, and the next load
    // keeps it hidden.
    SendMessageA(palette, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(Palette(design), nullptr);
    EXPECT_FALSE(IsWindow(palette));
    DestroyWindow(design);
    DeleteFileA(path.c_str());
}

// Whether the palette is what the screen shows at its middle: no window stands over it.
bool PaletteOnTop(HWND palette) {
    const RECT r = ScreenRect(palette);
    HWND shown = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return shown && (shown == palette || IsChild(palette, shown));
}

// Whether the first window stands above the second in the stack of top-level windows.
bool Above(HWND first, HWND second) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == first) return true;
        if (w == second) return false;
    }
    return false;
}

// A menu of the frame's menu bar opened and closed, and a dialog of the designer opened
// and cancelled, by the real mouse and keys: the palette stands above the frame after
// each, its picture on the screen as it was.
TEST(Palette, StaysAboveTheFrameAfterAMenuAndADialog) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 100, "&Nothing");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File");
    SetMenu(frame.hwnd(), bar);
    HWND design = SampleInDesign(frame.hwnd(), 760, 520);
    ASSERT_NE(design, nullptr);
    if (!Palette(design)) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    Pump();
    HWND palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    SetForegroundWindow(frame.hwnd());
    Pump();
    ASSERT_TRUE(PaletteOnTop(palette));
    const Shot before = AsShown(palette);

    const struct {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"menu",
         [&] {
             Hands hands({{"the File menu", ShownMenu, [](HWND) { Key(VK_ESCAPE); Key(VK_ESCAPE); }}});
             RECT item;
             GetMenuItemRect(frame.hwnd(), bar, 0, &item);
             ClickScreen(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
             hands.Finish();
             EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
         }},
        {"dialog",
         [&] {
             bool dialogAbove = false;
             Hands hands({{"the Inputs dialog", DialogInFront, [&](HWND dialog) {
                               dialogAbove = Above(dialog, palette);
                               ClickButton(dialog, IDCANCEL);
                           }}});
             SendMessageA(design, WM_DSN_COMMAND, DSNCMD_INPUTS, 0);
             hands.Finish();
             EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
             EXPECT_TRUE(dialogAbove) << "the palette stands over the dialog";
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        Pump();
        EXPECT_TRUE(PaletteOnTop(palette));
        EXPECT_TRUE(SamePicture(before, AsShown(palette), std::string("palette-after-") + step.name));
    }
    DestroyWindow(design);
    Pump();
}

TEST(Palette, PlacementAndRevertRules) {
    const SIZE screen = {800, 600};
    struct Case {
        RECT palette;
        POINT expected;
    } cases[] = {
        {{10, 20, 70, 140}, {10, 20}},       // inside: stays
        {{-15, 20, 45, 140}, {0, 20}},       // off the left
        {{780, 20, 840, 140}, {740, 20}},    // off the right
        {{10, -5, 70, 115}, {10, 0}},        // off the top
        {{10, 550, 70, 670}, {10, 480}},     // off the bottom
        {{790, 590, 850, 710}, {740, 480}},  // off a corner
        {{-10, -10, 900, 700}, {0, 0}},      // larger than the screen: its top left shows
    };
    for (const Case& c : cases) {
        const POINT at = PaletteOnScreen(c.palette, screen);
        EXPECT_EQ(at.x, c.expected.x) << c.palette.left << "," << c.palette.top;
        EXPECT_EQ(at.y, c.expected.y) << c.palette.left << "," << c.palette.top;
    }
    const POINT place = DefaultPalettePlace(RECT{100, 50, 900, 650}, SIZE{60, 120}, SIZE{16, 17}, SIZE{4, 4});
    EXPECT_EQ(place.x, 900 - 16 - 4 - 60);
    EXPECT_EQ(place.y, 650 - 17 - 4 - 120);

    // Only the permission, Auto Selector and a tool other than the selector together revert.
    for (int permission = 0; permission < 2; ++permission)
        for (int autoSelector = 0; autoSelector < 2; ++autoSelector)
            for (uint16_t tool : {DSN_TOOL_SELECTOR, DSN_TOOL_FIELD, DSN_TOOL_BOX})
                EXPECT_EQ(ShouldRevertToSelector(permission, autoSelector, tool),
                          permission && autoSelector && tool != DSN_TOOL_SELECTOR);
    // Tool codes map to their buttons; unknown codes show the selector.
    const uint16_t codes[] = {4, 1, 3, 5, 6, 2, 7, 8, 0, 9};
    const int buttons[] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PaletteButtonOf(codes[i]), buttons[i]) << codes[i];
}

// In a host that maps no tool to its menu, each tool button clicked on the palette is
// the tool in effect on the blocks, as the palette shows it.
TEST(Palette, ToolsWorkInAHostThatMapsNone) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    const std::string path = SampleCopy("designer-palette-unmapped.hvl");
    DesignCreateRecord record = Record(path.c_str());
    HWND design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    if (!Palette(design)) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    Pump();
    HWND palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    HWND tools = GetDlgItem(palette, 1300);
    ASSERT_NE(tools, nullptr);
    RECT grid;
    GetClientRect(tools, &grid);
    const int side = grid.bottom / 4;  // square buttons, four rows of two
    // Box, text, crosstab, then the selector again.
    const struct {
        int button;
        uint16_t tool;
    } picks[] = {{3, DSN_TOOL_BOX}, {1, DSN_TOOL_TEXT}, {7, DSN_TOOL_CROSSTAB}, {0, DSN_TOOL_SELECTOR}};
    for (const auto& pick : picks) {
        const POINT at = {(pick.button % 2) * side + side / 2, (pick.button / 2) * side + side / 2};
        ClickAt(tools, at);
        Pump();
        EXPECT_EQ(SendMessageA(tools, CTL_TOOLBOX_GET_SELECTED, 0, 0), pick.button);
        EXPECT_EQ(ToolOfBlocks(design), pick.tool) << pick.button;
    }
    DestroyWindow(design);
    DeleteFileA(path.c_str());
}

}  // namespace
