// Every label of the sheets' pages keeps its whole text when its control is disabled: a
// disabled label is drawn into a picture exactly as wide as the text measures, so a last
// glyph inked past its measured width (an "l" at a word's end) would be lost.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cgraph.h"
#include "pictures.h"
#include "propsheet.h"
#include "sheet_fixture.h"

using gswtest::Image;

namespace {

std::string textOf(HWND control) {
    char text[512] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

// Buttons and static texts that draw their own text (owner-drawn ones measure theirs).
bool drawsText(HWND control) {
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(name, "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
    }
    if (lstrcmpiA(name, "Button") != 0) return false;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE: case BS_GROUPBOX: return true;
    default: return false;
    }
}

// The control as it paints itself into a picture of its client area.
Image painted(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    const Image image = gswtest::FromDc(dc, 0, 0, r.right, r.bottom);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return image;
}

int lightness(COLORREF c) { return (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10; }

// The rightmost column of the text's own strokes: pixels clearly darker than the
// background where the same control without its text shows background (a group box's
// line, broken by its text, is no stroke; nor is a disabled text's light relief, nor a
// push button's edge); -1 when none.
int inkRight(HWND control, const std::string& text) {
    const Image with = painted(control);
    SetWindowTextA(control, "");
    const Image without = painted(control);
    SetWindowTextA(control, text.c_str());
    if (with.width != without.width || with.height != without.height || with.pixels.empty()) return -1;
    std::map<COLORREF, int> counts;
    for (COLORREF c : without.pixels) ++counts[c];
    COLORREF background = 0;
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most) most = n, background = c;
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    char name[16] = {};
    GetClassNameA(control, name, sizeof name);
    const int edge = lstrcmpiA(name, "Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? 3 : 0;
    for (int x = with.width - 1 - edge; x >= edge; --x)
        for (int y = edge; y < with.height - edge; ++y)
            if (without.At(x, y) == background && lightness(with.At(x, y)) < lightness(background) - 60) return x;
    return -1;
}

// The labels of a page whose ink ends short of where it ends while enabled.
std::vector<std::string> CutWhenDisabled(HWND page, const std::string& where) {
    std::vector<std::string> cut;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::string text = textOf(c);
        if (text.empty() || !drawsText(c)) continue;
        const bool wasEnabled = IsWindowEnabled(c) != FALSE;
        EnableWindow(c, TRUE);
        const int enabled = inkRight(c, text);
        EnableWindow(c, FALSE);
        const int disabled = inkRight(c, text);
        EnableWindow(c, wasEnabled);
        if (disabled < enabled)
            cut.push_back(where + ": \"" + text + "\" (" + std::to_string(GetDlgCtrlID(c)) + ") inks to column " +
                          std::to_string(enabled) + ", disabled to " + std::to_string(disabled));
    }
    return cut;
}

// No control takes the focus: its dotted frame is not the text's ink.
INT_PTR CALLBACK plainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK eachTemplate(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    return TRUE;
}

}  // namespace

// Every page template of the sheets, each made as a plain dialog, with every control of
// it disabled in turn.
TEST(DisabledText, EveryLabelKeepsItsLastGlyph) {
    ChartHost host;
    std::vector<UINT> ids;
    HMODULE module = GetModuleHandleA(nullptr);
    EnumResourceNamesA(module, MAKEINTRESOURCEA(5) /* dialog */, eachTemplate, reinterpret_cast<LONG_PTR>(&ids));
    std::vector<std::string> cut;
    int pages = 0, labels = 0;
    for (UINT id : ids) {
        HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(id), host.window, plainDialog, 0);
        ASSERT_NE(page, nullptr) << "template " << id;
        ++pages;
        for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) labels += drawsText(c) && !textOf(c).empty();
        const std::vector<std::string> found = CutWhenDisabled(page, "template " + std::to_string(id));
        cut.insert(cut.end(), found.begin(), found.end());
        DestroyWindow(page);
    }
    EXPECT_GE(pages, 30);
    EXPECT_GE(labels, 300);
    std::string all;
    for (const auto& line : cut) all += line + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}

// The axis page of the running sheet names its axes and their places by the kind of
// chart: those texts too, disabled in turn.
TEST(DisabledText, AxisNamesSetByThePageKeepTheirLastGlyph) {
    struct Chart {
        const char* what;
        int16_t type, style;
    } charts[] = {
        {"bars", 3, 0},             // X, Y Primary, Left, Right
        {"horizontal bars", 3, 2},  // Y Primary, X, Top, Bottom
        {"polar", 10, 0},           // Angular and Radial
    };
    std::vector<std::string> cut;
    for (const Chart& c : charts) {
        ChartHost host;
        CGraph& g = *host.chart;
        g.GraphType = c.type;
        g.GraphStyle = c.style;
        g.m_live = 0;
        const bool opened = RunOpenedSheet([&] { g.ShowPropertySheet(5); }, {[&] {
                                               SetFocus(nullptr);
                                               EXPECT_EQ(OpenedSheet().GetActivePage()->Caption(), "Axis") << c.what;
                                               const auto found = CutWhenDisabled(ActivePage(OpenedSheet()), c.what);
                                               cut.insert(cut.end(), found.begin(), found.end());
                                           }});
        EXPECT_TRUE(opened) << c.what;
    }
    std::string all;
    for (const auto& line : cut) all += line + "\n";
    EXPECT_TRUE(cut.empty()) << all;
}
