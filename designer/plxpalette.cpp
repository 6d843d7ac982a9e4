// The tool palette: a small floating panel over the design canvas with the eight
// drawing tools and the Auto Selector toggle. Whether it shows and where it stands
// are kept by the engine with the report.
#include "gregdi.h"
#include "plxpalette.h"
#include "quorvel.h"

namespace {

// Runs the palette as a modeless dialog with two toolbox controls and keeps the designer instance,
// the engine and the window in step. LoadPaletteSettings reads the stored state into the instance
// and ends in ShowPalette, which makes or destroys the window. A picked tool leaves as a command
// to the design window, while SelectPaletteTool and SelectAutoSelector bring the buttons back in
// line. InstallPaletteProc has to run before a palette can be created. Bitmaps are shared between
// palettes, and a per-thread hook keeps palettes above their frames.
constexpr int IDC_TOOLS = 1300;
constexpr int IDC_TOGGLE = 1301;
constexpr char kRecordProperty[] = "TP";

// One button of the tool grid. The index in kTools is the toolbox's button number, so one row ties
// together the picture, the command and the tool code.
struct PaletteTool {
    const char* bitmap;
    UINT command;
    uint16_t tool;
};
constexpr PaletteTool kTools[8] = {
    {"selector", DSNCMD_SELECTORTOOL, DSN_TOOL_SELECTOR}, {"bkgd", DSNCMD_TEXTTOOL, DSN_TOOL_TEXT},
    {"item", DSNCMD_FIELDTOOL, DSN_TOOL_FIELD},           {"box", DSNCMD_BOXTOOL, DSN_TOOL_BOX},
    {"picture", DSNCMD_PICTURETOOL, DSN_TOOL_PICTURE},    {"line", DSNCMD_LINETOOL, DSN_TOOL_LINE},
    {"graph", DSNCMD_GRAPHTOOL, DSN_TOOL_GRAPH},          {"xtabpal", DSNCMD_CROSSTABTOOL, DSN_TOOL_CROSSTAB},
};
constexpr const char* kToggle[2] = {"norevert", "revert"};

bool g_installed = false;
HBITMAP g_bitmaps[10] = {};

struct PaletteRecord {
    DesignerInstance* inst;
};

// Null until WM_INITDIALOG has attached the record and again after WM_NCDESTROY has removed it;
// callers must allow for both.
DesignerInstance* InstanceOfPalette(HWND palette) {
    const auto* record = static_cast<const PaletteRecord*>(GetPropA(palette, kRecordProperty));
    return record ? record->inst : nullptr;
}

bool AutoSelectorOn(const DesignerInstance* inst) { return (inst->noticeFlags & DSN_NOTICE_AUTO_SELECTOR) != 0; }

// Slots 0 to 7 are the tools, 8 and 9 the toggle: i = 9 loads kToggle[1]. A slot whose load failed
// is tried again with the next palette.
void LoadBitmaps(HINSTANCE module) {
    for (int i = 0; i < 10; ++i)
        if (!g_bitmaps[i]) g_bitmaps[i] = LoadBitmapA(module, i < 8 ? kTools[i].bitmap : kToggle[i - 8]);
}

// Keeps the palette's screen place; with `tell`, the engine hears of it when it changed.
void RememberPosition(DesignerInstance* inst, bool tell) {
    RECT rc;
    if (!inst->palette || !GetWindowRect(inst->palette, &rc)) return;
    inst->paletteX = rc.left;
    inst->paletteY = rc.top;
    if (!tell) return;
    // Compared in the engine's units, by left and top alone; the other two entries are sent as
    // zero.
    int32_t now[4] = {GreGetScreenInches(rc.left, 0), GreGetScreenInches(rc.top, 1), 0, 0};
    int32_t stored[4] = {};
    SendEngine(inst, WM_GRE_GET_PALETTE_RECT_1, 0, reinterpret_cast<LPARAM>(stored));
    if (stored[0] != now[0] || stored[1] != now[1]) SendEngine(inst, WM_GRE_SET_PALETTE_RECT_1, 0, reinterpret_cast<LPARAM>(now));
}

// A command of the palette goes as the host's menu gives it, so that the host hears of
// it; one the host has no menu id for runs as the designer's own command.
void PaletteCommand(DesignerInstance* inst, UINT command, bool post) {
    // `command` is used directly as an index. An entry of 500 gives WM_COMMAND with 500; an entry
    // of 0 gives WM_DSN_COMMAND with `command` itself.
    const UINT menuId = inst->commandIds[command];
    const UINT message = menuId ? WM_COMMAND : WM_DSN_COMMAND;
    const WPARAM wParam = menuId ? menuId : command;
    if (post) PostMessageA(inst->design, message, wParam, 0);
    else SendMessageA(inst->design, message, wParam, 0);
}

// Each palette of the thread is raised above its frame again whenever the frame comes
// forward: after a menu, a dialog, a message box or a file dialog over it. Owned windows
// are to stay above their owner, but where no window manager keeps them there the
// frame, brought forward, covers its palette.
thread_local HHOOK t_frontHook = nullptr;
thread_local int t_palettes = 0;

// Right above the frame: above it, and below whatever else stands over the frame (a
// dialog of its own).
BOOL CALLBACK RaiseOwnedPalette(HWND window, LPARAM data) {
    const auto frame = reinterpret_cast<HWND>(data);
    if (!GetPropA(window, kRecordProperty) || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != frame)
        return TRUE;
    // SetWindowPos inserts a window below the one it is given, so the frame's upper neighbour is
    // the anchor: dialog, frame, palette becomes dialog, palette, frame. A frame at the very top
    // has no such neighbour, hence HWND_TOP.
    HWND above = GetWindow(frame, GW_HWNDPREV);
    if (above != window)
        SetWindowPos(window, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// This kind of hook runs after the window procedure has handled the message, so the new stacking
// order already holds. Raising a palette brings its own WM_WINDOWPOSCHANGED through here; that
// nested pass raises nothing, because no palette is owned by another palette.
LRESULT CALLBACK FrameMoved(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // A top-level window activated or moved in the stack: its palettes go above it.
    bool forward = false;
    if (code == HC_ACTION && message && message->message == WM_ACTIVATE) forward = LOWORD(message->wParam) != WA_INACTIVE;
    if (code == HC_ACTION && message && message->message == WM_WINDOWPOSCHANGED) {
        const auto* place = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        forward = place && !(place->flags & SWP_NOZORDER);
    }
    if (forward && !(GetWindowLongA(message->hwnd, GWL_STYLE) & WS_CHILD))
        EnumThreadWindows(GetCurrentThreadId(), RaiseOwnedPalette, reinterpret_cast<LPARAM>(message->hwnd));
    return CallNextHookEx(t_frontHook, code, wParam, lParam);
}

// Going from 0 to 1 palettes installs the hook, 2 to 1 keeps it, 1 to 0 removes it. Hold and
// release must come on the same thread, as count and handle are thread-local.
void HoldFrontHook(bool hold) {
    if (hold && t_palettes++ == 0)
        t_frontHook = SetWindowsHookExA(WH_CALLWNDPROCRET, FrameMoved, nullptr, GetCurrentThreadId());
    if (!hold && t_palettes > 0 && --t_palettes == 0 && t_frontHook) {
        UnhookWindowsHookEx(t_frontHook);
        t_frontHook = nullptr;
    }
}

void MovePalette(HWND palette, int x, int y) {
    SetWindowPos(palette, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void InitPalette(HWND palette, PaletteRecord* record) {
    DesignerInstance* inst = record->inst;
    // The property and inst->palette come first: the moves at the end send WM_MOVE into the dialog
    // procedure, which needs both to record the new place.
    SetPropA(palette, kRecordProperty, record);
    inst->palette = palette;
    LoadBitmaps(inst->module);
    HWND tools = GetDlgItem(palette, IDC_TOOLS), toggle = GetDlgItem(palette, IDC_TOGGLE);
    BITMAP bm = {};
    if (g_bitmaps[0]) GetObjectA(g_bitmaps[0], sizeof bm, &bm);
    // A bitmap 20 pixels high gives buttons of 24; 24 is also the size when the first bitmap could
    // not be loaded.
    const int side = bm.bmHeight ? bm.bmHeight + 4 : 24;
    SendMessageA(tools, CTL_TOOLBOX_SET_GRID, 0, MAKELPARAM(2, 4));
    for (int i = 0; i < 8; ++i) SendMessageA(tools, CTL_TOOLBOX_SET_BITMAP, i, reinterpret_cast<LPARAM>(g_bitmaps[i]));
    SendMessageA(tools, CTL_TOOLBOX_SET_SIZE, 0, MAKELPARAM(side, side));
    SendMessageA(toggle, CTL_TOOLBOX_SET_GRID, 0, MAKELPARAM(2, 1));
    for (int i = 0; i < 2; ++i)
        SendMessageA(toggle, CTL_TOOLBOX_SET_BITMAP, i, reinterpret_cast<LPARAM>(g_bitmaps[8 + i]));
    SendMessageA(toggle, CTL_TOOLBOX_SET_SIZE, 0, MAKELPARAM(side, side));
    SelectAutoSelector(inst, AutoSelectorOn(inst));
    SendMessageA(palette, WM_SIZE, 0, 0);
    SelectPaletteTool(inst);
    EnablePalette(inst);
    // 0,0 stands for no stored place, since LoadPaletteSettings turns coordinates that are not
    // positive into 0. With just one of them zero the pair is still used.
    if (inst->paletteX == 0 && inst->paletteY == 0) {
        PlacePalette(inst);
    } else {
        MovePalette(palette, inst->paletteX, inst->paletteY);
        KeepPaletteOnScreen(inst);
    }
}

INT_PTR CALLBACK PaletteDialogProc(HWND palette, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitPalette(palette, reinterpret_cast<PaletteRecord*>(lParam));
        HoldFrontHook(true);
        return FALSE;
    case WM_MOVE:
        if (DesignerInstance* inst = InstanceOfPalette(palette)) RememberPosition(inst, true);
        return TRUE;
    case WM_COMMAND: {
        DesignerInstance* inst = InstanceOfPalette(palette);
        if (!inst || HIWORD(wParam) != CTL_TOOLBOX_NOTE_PICKED) return FALSE;
        const auto button = static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lParam), CTL_TOOLBOX_GET_SELECTED, 0, 0));
        // The control's answer is checked against the table's bounds before it serves as an index.
        if (LOWORD(wParam) == IDC_TOOLS && button >= 0 && button < 8)
            PaletteCommand(inst, kTools[button].command, false);
        else if (LOWORD(wParam) == IDC_TOGGLE)
            SendEngine(inst, WM_GRE_SET_PALETTE_SHOWN_2, button ? 1 : 0);
        return TRUE;
    }
    case WM_CLOSE:
        // Posted, so that WM_CLOSE has returned before the command runs; the window is not
        // destroyed from inside its own close message.
        if (DesignerInstance* inst = InstanceOfPalette(palette))
            PaletteCommand(inst, DSNCMD_PALETTE, true);
        return TRUE;
    case WM_NCDESTROY:
        // The window owns the record from WM_INITDIALOG on. Releasing the hook only when a record
        // was found pairs it with the hold taken there.
        if (HANDLE record = RemovePropA(palette, kRecordProperty)) {
            LocalFree(record);
            HoldFrontHook(false);
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void InstallPaletteProc() { g_installed = true; }

void RemovePaletteProc() {
    g_installed = false;
    for (HBITMAP& b : g_bitmaps) {
        if (b) DeleteObject(b);
        b = nullptr;
    }
}

HWND CreatePalette(DesignerInstance* inst) {
    if (!g_installed || (inst->palette && IsWindow(inst->palette))) return nullptr;
    auto* record = static_cast<PaletteRecord*>(LocalAlloc(LPTR, sizeof(PaletteRecord)));
    if (!record) return nullptr;
    record->inst = inst;
    // WM_INITDIALOG runs inside this call, so the palette is filled and placed before it returns.
    // Windows makes the canvas's top-level window the owner, which is what RaiseOwnedPalette
    // compares with.
    HWND palette = CreateDialogParamA(inst->module, "PLXDLGTP", inst->canvas, PaletteDialogProc,
                                      reinterpret_cast<LPARAM>(record));
    if (palette) ShowWindow(palette, SW_SHOWNA);
    else LocalFree(record);
    inst->palette = palette;
    PostHostEvent(inst, DSNEV_PALETTE);
    return palette;
}

void DestroyPalette(DesignerInstance* inst) {
    if (inst->palette && IsWindow(inst->palette)) DestroyWindow(inst->palette);
    inst->palette = nullptr;
    PostHostEvent(inst, DSNEV_PALETTE);
}

// Flag and engine are updated even while the surface is not built; only the window waits. When the
// flag already equals `on`, the engine is not told, but the window is still brought in line.
void ShowPalette(DesignerInstance* inst, bool on) {
    if (((inst->flags & DSN_FLAG_PALETTE) != 0) != on) {
        SendEngine(inst, WM_GRE_SET_PALETTE_SHOWN_1, on ? 1 : 0);
        if (on) inst->flags |= DSN_FLAG_PALETTE;
        else inst->flags &= ~DSN_FLAG_PALETTE;
    }
    if (!inst->surfaceBuilt) return;
    if (on && !inst->palette) CreatePalette(inst);
    else if (!on && inst->palette) DestroyPalette(inst);
}

int PaletteButtonOf(uint16_t tool) {
    for (int i = 0; i < 8; ++i)
        if (kTools[i].tool == tool) return i;
    return 0;
}

void SelectPaletteTool(DesignerInstance* inst) {
    if (inst->palette)
        SendDlgItemMessageA(inst->palette, IDC_TOOLS, CTL_TOOLBOX_SELECT, PaletteButtonOf(inst->tool), 1);
}

void EnablePalette(DesignerInstance* inst) {
    if (!inst->palette) return;
    // The two controls are disabled, not the dialog, so the panel can still be moved or closed
    // without a report.
    for (int id : {IDC_TOOLS, IDC_TOGGLE}) EnableWindow(GetDlgItem(inst->palette, id), inst->report != 0);
}

void SelectAutoSelector(DesignerInstance* inst, bool on) {
    if (inst->palette) SendDlgItemMessageA(inst->palette, IDC_TOGGLE, CTL_TOOLBOX_SELECT, on ? 1 : 0, 1);
}

void LoadPaletteSettings(DesignerInstance* inst) {
    const bool autoSelector = (SendEngine(inst, WM_GRE_GET_PALETTE_SHOWN_2) & 0xFFFF) != 0;
    if (autoSelector) {
        inst->noticeFlags |= DSN_NOTICE_AUTO_SELECTOR;
        inst->tool = DSN_TOOL_SELECTOR;
    } else {
        inst->noticeFlags &= ~DSN_NOTICE_AUTO_SELECTOR;
    }
    const bool shown = (SendEngine(inst, WM_GRE_GET_PALETTE_SHOWN_1) & 0xFFFF) != 0;
    int32_t rect[4] = {};
    SendEngine(inst, WM_GRE_GET_PALETTE_RECT_1, 0, reinterpret_cast<LPARAM>(rect));
    inst->paletteX = rect[0] > 0 ? GreGetScreenPixels(rect[0], 0) : 0;
    inst->paletteY = rect[1] > 0 ? GreGetScreenPixels(rect[1], 1) : 0;
    // The shown flag is taken from the report: the window is made again at its place.
    if (inst->palette) DestroyPalette(inst);
    // Set before ShowPalette, which then finds no change and does not send the engine the value
    // just read from it. Place and Auto Selector are read earlier because InitPalette uses them.
    if (shown) inst->flags |= DSN_FLAG_PALETTE;
    else inst->flags &= ~DSN_FLAG_PALETTE;
    ShowPalette(inst, shown);
}

bool ShouldRevertToSelector(bool permission, bool autoSelector, uint16_t tool) {
    return permission && autoSelector && tool != DSN_TOOL_SELECTOR;
}

void RevertToSelector(DesignerInstance* inst) {
    if (ShouldRevertToSelector(inst->hostOption != 0, AutoSelectorOn(inst), inst->tool))
        PaletteCommand(inst, DSNCMD_SELECTORTOOL, false);
}

// With a design window ending at 800,600, a palette of 60 by 150, scroll bars of 17 and a frame of
// 4, the palette's top-left corner is 719,429.
POINT DefaultPalettePlace(const RECT& design, SIZE palette, SIZE scrollBars, SIZE frame) {
    return POINT{design.right - scrollBars.cx - frame.cx - palette.cx, design.bottom - scrollBars.cy - frame.cy - palette.cy};
}

void PlacePalette(DesignerInstance* inst) {
    if (!inst->palette) return;
    RECT design;
    GetWindowRect(inst->design, &design);
    // A window without width offers no corner to stand at, so a message is posted to it and the
    // palette stays put for now.
    if (design.right - design.left == 0) {
        PostMessageA(inst->design, WM_DSN_PLACEPALETTE, 0, 0);
        return;
    }
    RECT rc;
    GetWindowRect(inst->palette, &rc);
    const POINT at = DefaultPalettePlace(design, SIZE{rc.right - rc.left, rc.bottom - rc.top},
                                         SIZE{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)},
                                         SIZE{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)});
    MovePalette(inst->palette, at.x, at.y);
    RememberPosition(inst, false);
}

// On a screen 1920 wide, a palette from 1900 to 1960 moves to x = 1860. The test against zero
// comes last, so a palette larger than the screen keeps its left and top edges visible and runs
// over at the right or bottom.
POINT PaletteOnScreen(const RECT& palette, SIZE screen) {
    const int width = palette.right - palette.left, height = palette.bottom - palette.top;
    POINT at = {palette.left, palette.top};
    if (palette.right > screen.cx) at.x = screen.cx - width;
    if (at.x < 0) at.x = 0;
    if (palette.bottom > screen.cy) at.y = screen.cy - height;
    if (at.y < 0) at.y = 0;
    return at;
}

void KeepPaletteOnScreen(DesignerInstance* inst) {
    RECT rc;
    if (!inst->palette || !GetWindowRect(inst->palette, &rc)) return;
    const POINT at = PaletteOnScreen(rc, SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    if (at.x == rc.left && at.y == rc.top) return;
    MovePalette(inst->palette, at.x, at.y);
    RememberPosition(inst, true);
}
