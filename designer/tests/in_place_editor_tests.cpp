// The in-place editor opened by the user over a field shows the field's whole text from
// its first letter, the field just as wide as its text or not.
#include <gtest/gtest.h>

#include <string>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxinst.h"
#include "real_input.h"

using namespace dsntest;

namespace {

HWND ItemWindowOf(HWND canvas, uint32_t field) {
    for (HWND block = GetWindow(canvas, GW_CHILD); block; block = GetWindow(block, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(block, name, sizeof name);
        if (lstrcmpA(name, "Velmora:Report:Block") != 0) continue;
        if (HWND item = FindItemWindow(block, field)) return item;
    }
    return nullptr;
}

// Where the edit draws a character: its left edge in the client area.
int CharLeft(HWND editor, int at) {
    return static_cast<short>(LOWORD(SendMessageA(editor, EM_POSFROMCHAR, static_cast<WPARAM>(at), 0)));
}

int CharWidth(HWND editor, char c) {
    HDC dc = GetDC(editor);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(editor, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, &c, 1, &size);
    SelectObject(dc, old);
    ReleaseDC(editor, dc);
    return size.cx;
}

TEST(InPlaceEditor, ShowsTheWholeTextFromItsFirstLetter) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    HWND design = SampleInDesign(frame.hwnd(), 760, 560);
    ASSERT_NE(design, nullptr);
    SetWindowPos(frame.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(frame.hwnd());
    HWND engine = EngineOf(design);
    HWND canvas = GetDlgItem(design, CANVAS_ID);
    for (const char* name : {"Ordered", "Customer", "Amount"}) {
        SCOPED_TRACE(name);
        uint32_t field = 0;
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (FormulaText(engine, f) == name) field = f;
        HWND item = ItemWindowOf(canvas, field);
        ASSERT_TRUE(item && IsWindowVisible(item));
        PointAt(item, POINT{3, 3});
        Button(true, true);
        Button(true, false);
        HWND editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
        ASSERT_NE(editor, nullptr);
        const std::string text = TextOf(editor);
        ASSERT_EQ(text, name);
        RECT client;
        GetClientRect(editor, &client);
        const int last = static_cast<int>(text.size()) - 1;
        EXPECT_GE(CharLeft(editor, 0), 0) << "the first letter is shown";
        EXPECT_LE(CharLeft(editor, last) + CharWidth(editor, text[last]), client.right) << "the last letter is shown";
        Key(VK_ESCAPE);
        EXPECT_EQ(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0), 0);
    }
    DestroyWindow(design);
    Pump();
}

}  // namespace
