// The in-place editor opened by the user over a field shows the field's whole text from
// its first letter, the field just as wide as its text or not; a new field the user leaves
// empty goes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "real_input.h"
#include "sample_in_front.h"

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

class InPlaceEditor : public SampleInFront {
protected:
    void SetUp() override { Open(); }
};

TEST_F(InPlaceEditor, ShowsTheWholeTextFromItsFirstLetter) {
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
}

// A click of the Field tool in a line opens an editor over a new field. Left empty (by
// Escape, by Enter, or by a click elsewhere) the field goes again: no empty field stays
// behind in the line. A formula typed there, or in the ribbon's content box, is kept.
TEST_F(InPlaceEditor, ANewFieldLeftEmptyIsNotKept) {
    HWND detail = GetDlgItem(canvas, GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
    ASSERT_NE(detail, nullptr);
    // Right of the detail line's fields, in its first line; and a place of the canvas
    // below the blocks, where a click makes nothing.
    int right = 0;
    for (HWND item = GetWindow(detail, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(item, &r);
        MapWindowPoints(nullptr, detail, reinterpret_cast<POINT*>(&r), 2);
        right = std::max<int>(right, r.right);
    }
    const POINT place = {right + 40, 5};
    RECT room;
    GetClientRect(detail, &room);
    ASSERT_LT(place.x, room.right) << "room right of the fields";
    RECT canvasRoom;
    GetClientRect(canvas, &canvasRoom);
    const POINT elsewhere = {canvasRoom.right - 30, canvasRoom.bottom - 30};

    const struct {
        const char* name;
        const wchar_t* typed;
        int end;  // a key, or 0 for a click elsewhere
        bool kept;
        bool inRibbon = false;  // typed into the ribbon's content box, not into the editor
    } cases[] = {
        {"Escape", L"", VK_ESCAPE, false},
        {"Enter", L"", VK_RETURN, false},
        {"a click elsewhere", L"", 0, false},
        {"blanks typed, Enter", L"  ", VK_RETURN, false},
        {"a formula typed, Enter", L"Amount", VK_RETURN, true},
        {"the ribbon's content box, nothing typed, a click elsewhere", L"", 0, false, true},
        {"a formula typed in the ribbon's content box, Enter", L"Amount", VK_RETURN, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> old = ObjectsOf(engine, GRE_KIND_FIELD);
        const size_t before = old.size();
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_FIELDTOOL, 0);
        // Past the double-click time: the case before clicked at the same place.
        Sleep(GetDoubleClickTime() + 50);
        ClickAt(detail, place);
        HWND editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
        ASSERT_NE(editor, nullptr) << "the new field's editor";
        EXPECT_EQ(ObjectsOf(engine, GRE_KIND_FIELD).size(), before + 1);
        if (c.inRibbon) ClickControlOf(design, RIB_CONTENT);
        TypeText(c.typed);
        if (c.end) Key(static_cast<WORD>(c.end));
        else ClickAt(canvas, elsewhere);
        Pump();
        // The ribbon's box, once typed into, is the active editor in its turn.
        if (!c.inRibbon) {
            EXPECT_EQ(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0), 0) << "the editor is closed";
        }
        EXPECT_FALSE(IsWindow(editor));
        const std::vector<uint32_t> fields = ObjectsOf(engine, GRE_KIND_FIELD);
        EXPECT_EQ(fields.size(), before + (c.kept ? 1 : 0));
        for (uint32_t f : fields) EXPECT_NE(FormulaText(engine, f), "") << "an empty field stays behind";
        for (uint32_t f : fields)
            if (std::find(old.begin(), old.end(), f) == old.end()) {
                EXPECT_EQ(FormulaText(engine, f), "Amount");
                // Gone again, so that the next case's click finds the place empty.
                SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
                SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, f);
                Pump();
            }
    }
}

}  // namespace
