// The Design window's care of its ribbon: dropped lists closed when the window moves,
// is sized, clicked in its frame or scrolled; the separators under the ribbon's rows;
// the font list's item height; the list colours kept from the host's procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dib_capture.h"
#include "plxribbon.h"

using namespace dsntest;

namespace {

// SetUp fills this before the window is created; HostDefault reads it as a global because a window
// procedure has no fixture to reach. It is a stock brush, so nothing here deletes it.
HBRUSH g_hostBrush = nullptr;
// A host's default procedure that colours every list it is asked about.
LRESULT CALLBACK HostDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The one brush serves as a marker: when WM_CTLCOLORLISTBOX answers g_hostBrush, the question
    // got as far as this procedure.
    if (message == WM_CTLCOLORLISTBOX) return reinterpret_cast<LRESULT>(g_hostBrush);
    return DefWindowProcA(window, message, wParam, lParam);
}

class DesignUpkeep : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once and the test body is skipped. TearDown still runs then,
    // which is why it checks the window first.
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        g_hostBrush = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        record.defaultProc = HostDefault;
        design = CreateDesign(frame.hwnd(), &record, 760, 500);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
    }
    // The child window goes here, before its parent: frame is a member, and its destructor runs
    // only after TearDown.
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
    }
    HWND Control(int id) const { return GetDlgItem(design, id); }
    RECT ClientRectOf(HWND control) const {
        RECT rc;
        GetWindowRect(control, &rc);
        // Both corners are mapped from the screen as two points, so the result compares directly
        // with other positions in the Design window's client area.
        MapWindowPoints(nullptr, design, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    HostFrame frame;
    HWND design = nullptr;
};

TEST_F(DesignUpkeep, DroppedListsCloseWhenTheWindowMovesOrIsScrolled) {
    HWND box = Control(RIB_SIZE);
    HWND edit = GetWindow(box, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    RECT start;
    GetWindowRect(design, &start);
    // SetWindowPos places a child in its parent's client coordinates, so the screen rectangle is
    // turned into the frame's before the cases use it.
    MapWindowPoints(nullptr, frame.hwnd(), reinterpret_cast<POINT*>(&start), 2);
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer; the window and rectangle must
        // therefore come in as arguments.
        void (*act)(HWND design, const RECT& start);
    } cases[] = {
        {"sized", [](HWND d, const RECT& s) { SetWindowPos(d, nullptr, 0, 0, s.right - s.left - 20, s.bottom - s.top,
                                                           SWP_NOMOVE | SWP_NOZORDER); }},
        {"moved", [](HWND d, const RECT& s) { SetWindowPos(d, nullptr, s.left + 5, s.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"frame pressed", [](HWND d, const RECT&) { SendMessageA(d, WM_NCLBUTTONDOWN, HTBORDER, 0); }},
        {"frame pressed right", [](HWND d, const RECT&) { SendMessageA(d, WM_NCRBUTTONDOWN, HTBORDER, 0); }},
        {"scrolled", [](HWND d, const RECT&) { SendMessageA(GetDlgItem(d, 1003), WM_VSCROLL, SB_LINEDOWN, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(edit);
        SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
        // Without this check a list that never dropped would pass the expectation after the
        // action.
        ASSERT_TRUE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
        c.act(design, start);
        Pump();
        EXPECT_FALSE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
        // Closes a list that the action left open and then restores place and size, so one failed
        // case does not spoil the start of the next.
        SendMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
        SetWindowPos(design, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                     SWP_NOZORDER);
        Pump();
    }
}

// An etched line (the button shadow's colour) under each row of the ribbon's controls,
// where no control covers it.
TEST_F(DesignUpkeep, SeparatorsUnderTheRibbonsRows) {
    // The test reads pixels from the screen, so the painting has to be finished before the
    // capture; RDW_UPDATENOW does it within the call.
    RedrawWindow(design, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RECT client;
    GetClientRect(design, &client);
    const RECT first = ClientRectOf(Control(RIB_POS)), second = ClientRectOf(Control(RIB_CONTENT)),
               ruler = ClientRectOf(Control(RIB_RULER));
    POINT origin = {0, 0};
    ClientToScreen(design, &origin);
    HDC screen = GetDC(nullptr);
    // In a client area 760 wide this is x = 756, the fourth column from the right edge.
    const int x = client.right - 4;
    const auto column = CaptureRgb(screen, origin.x + x, origin.y, 1, ruler.top);
    ReleaseDC(nullptr, screen);
    // One column at three bytes a pixel: a ruler at y = 90 needs 270 bytes. A failed capture stops
    // here, before isShadow indexes the data.
    ASSERT_EQ(column.size(), static_cast<size_t>(3 * ruler.top));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const auto isShadow = [&](int y) {
        return column[3 * y] == GetRValue(shadow) && column[3 * y + 1] == GetGValue(shadow) &&
               column[3 * y + 2] == GetBValue(shadow);
    };
    // Looks at rows from `from` up to but not including `to`, held within the captured rows. An
    // empty range gives false.
    const auto shadowBetween = [&](int from, int to) {
        for (int y = std::max(0, from); y < std::min<int>(to, ruler.top); ++y)
            if (isShadow(y)) return true;
        return false;
    };
    EXPECT_TRUE(shadowBetween(first.bottom, second.top));
    EXPECT_TRUE(shadowBetween(second.bottom, ruler.top));
    EXPECT_FALSE(shadowBetween(0, first.top));
}

// The font list's items are as tall as the taller of its text and the font kind's
// picture drawn left of it.
TEST_F(DesignUpkeep, FontListItemsFitTextAndPicture) {
    HWND box = Control(RIB_FONT);
    auto font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // The font belongs to the combo box, so it is taken out of the device context before that is
    // released, and it is not deleted.
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    int picture = 0;
    for (int id : {2, 3}) {
        HBITMAP bitmap = LoadBitmapA(Library(), MAKEINTRESOURCEA(id));
        BITMAP bm = {};
        // A picture that does not load leaves the maximum as it was. With text 13 high and
        // pictures of 12 and 15, the expected height is 15; with no pictures it is 13.
        if (bitmap && GetObjectA(bitmap, sizeof bm, &bm)) picture = std::max<int>(picture, bm.bmHeight);
        if (bitmap) DeleteObject(bitmap);
    }
    EXPECT_EQ(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0), std::max<LRESULT>(tm.tmHeight, picture));
}

// The host's default procedure colours lists of its own, not the ribbon's.
TEST_F(DesignUpkeep, RibbonListsKeepThePlatformsColours) {
    HDC dc = GetDC(design);
    COMBOBOXINFO info = {};
    // GetComboBoxInfo fails unless the structure's size is set first.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Control(RIB_CONTENT), &info));
    // Asks the Design window for a brush just as a list does before it paints.
    const auto asked = [&](HWND list) {
        return reinterpret_cast<HBRUSH>(
            SendMessageA(design, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
    };
    EXPECT_NE(asked(info.hwndList), g_hostBrush);
    EXPECT_NE(asked(Control(RIB_RULER)), g_hostBrush);
    // The counterpart to the two checks above: they would also pass if HostDefault were never
    // called, and this list, foreign to the ribbon, shows that it is.
    HWND own = CreateWindowExA(0, "LISTBOX", nullptr, WS_CHILD, 0, 0, 10, 10, design, nullptr, nullptr, nullptr);
    EXPECT_EQ(asked(own), g_hostBrush);
    DestroyWindow(own);
    ReleaseDC(design, dc);
}

}  // namespace
