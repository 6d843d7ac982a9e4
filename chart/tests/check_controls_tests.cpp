// The check bitmap button's faces and the check list box's marks, clicks and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "chkbitmapbutton.h"
#include "chklistbox.h"
#include "message_log.h"
#include "pictures.h"
#include "sheetids.h"

namespace {

// What a button's drawing leaves in a small memory picture.
gswtest::Image drawn(const std::function<void(HDC, const RECT&)>& draw) {
    const RECT r = {0, 0, 31, 15};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds a monochrome bitmap of one
    // pixel and a bitmap compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A new bitmap's contents are undefined. The white ground makes the pixels that the drawing
    // leaves alone equal in two pictures.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc, r);
    gswtest::Image image = gswtest::FromDc(dc, 0, 0, r.right, r.bottom);
    // The bitmap must be out of the context before DeleteObject, which fails on one still
    // selected. The picture has been read by then.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return image;
}

// Copies a bitmap resource unscaled from its top left corner, on the same ground and in the same
// size as the button's drawing. The two pictures can then be compared pixel by pixel.
gswtest::Image resource(const char* name) {
    return drawn([&](HDC dc, const RECT& r) {
        HBITMAP b = LoadBitmapA(ClModuleInstance(), name);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, b);
        BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(b);
    });
}

}  // namespace

// Six different pictures as the six faces; each state of the button must draw the one
// its checked state and its window state call for.
TEST(CheckBitmapButton, FacesByCheckedStateAndWindowState) {
    // Numbered resources by name: "#n".
    std::string names[6];
    // In the order of the face enumeration below, so position i here is face i there. Windows
    // reads a resource name such as "#101" as the number 101.
    const int numbers[6] = {IDB_TAB_ARROWS, IDB_TAB_LEFT_DOWN, IDB_TAB_RIGHT_DOWN, IDB_TAB_LEFT_OFF, IDB_TAB_RIGHT_OFF, 101};
    for (int i = 0; i < 6; ++i) {
        char name[16];
        snprintf(name, sizeof name, "#%d", numbers[i]);
        names[i] = name;
    }
    enum { normal, selected, focused, selectedFocused, disabled, selectedDisabled };
    // The expected picture of each face. The pairwise check that follows matters: if two faces
    // looked alike, a button drawing the wrong one of them would pass.
    std::vector<gswtest::Image> faces;
    for (const std::string& n : names) faces.push_back(resource(n.c_str()));
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) ASSERT_GT(faces[a].Differences(faces[b]), 0) << a << " " << b;

    // A checked button shows the selected face whether pressed or not. Focus or disabling moves it
    // to the selected variant of that face, so checked with ODS_FOCUS gives selectedFocused.
    struct Case {
        int checked;
        UINT state;
        int face;
    } cases[] = {
        {0, 0, normal},           {0, ODS_SELECTED, selected},           {0, ODS_FOCUS, focused},
        {0, ODS_DISABLED, disabled}, {1, 0, selected},                   {1, ODS_SELECTED, selected},
        {1, ODS_FOCUS, selectedFocused}, {1, ODS_DISABLED, selectedDisabled},
    };
    CChkBitmapButton button;
    button.SetNames(names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(), names[4].c_str(),
                    names[5].c_str());
    ASSERT_NE(button.m_bitmap.GetSafeHandle(), nullptr);
    // The same button goes through all the cases, so a face left over from the case before would
    // show as a difference.
    for (const Case& c : cases) {
        button.SetCheck(c.checked);
        EXPECT_EQ(button.GetCheck(), c.checked);
        const gswtest::Image image = drawn([&](HDC dc, const RECT& r) {
            DRAWITEMSTRUCT item = {};
            item.CtlType = ODT_BUTTON;
            item.itemAction = ODA_DRAWENTIRE;
            // The button has no window here; the pressed, focused or disabled state reaches it
            // through this field.
            item.itemState = c.state;
            item.hDC = dc;
            item.rcItem = r;
            button.DrawItem(&item);
        });
        EXPECT_EQ(image.Differences(faces[c.face]), 0) << c.checked << " " << c.state;
    }

    // Without names, the numbered faces: a checked, disabled sort button.
    CChkBitmapButton numbered(IDB_TAB_ARROWS, IDB_TAB_LEFT_DOWN, IDB_TAB_RIGHT_DOWN, IDB_TAB_LEFT_OFF,
                              IDB_TAB_RIGHT_OFF, 101);
    numbered.SetCheck(1);
    numbered.Enable(FALSE);
    const gswtest::Image image = drawn([&](HDC dc, const RECT& r) {
        DRAWITEMSTRUCT item = {};
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_DISABLED;
        item.hDC = dc;
        item.rcItem = r;
        numbered.DrawItem(&item);
    });
    // The same six numbers were given in the same order, so the pictures loaded by name serve as
    // the expected faces here too.
    EXPECT_EQ(image.Differences(faces[selectedDisabled]), 0);
}

namespace {

// An owner-drawn list of three entries in a visible parent that notes its commands; the
// object attached after the list was made (as a dialog's list is).
struct ListHost {
    // Declared before the list, so it is destroyed after it: members go in reverse order.
    MessageLog parent;
    CDPChkListBox list;
    HWND window = nullptr;
    ListHost() {
        EXPECT_TRUE(parent.Make({50, 50, 300, 250}));
        // A fixed-height owner-drawn list asks its parent for the item height while it is being
        // created, before SubclassWindow below can route messages to the object. The object
        // therefore has to set the height itself when attached.
        window = CreateWindowExA(0, "LISTBOX", "",
                                 WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 10, 10,
                                 200, 150, parent, reinterpret_cast<HMENU>(77), nullptr, nullptr);
        EXPECT_TRUE(list.SubclassWindow(window));
        // The list has no LBS_SORT style, so the entries keep this order and row 1 is "Customer".
        for (const char* t : {"Region", "Customer", "Product"}) list.AddString(t);
    }
    int height() const { return static_cast<int>(list.SendMessage(LB_GETITEMHEIGHT)); }
    // The button is released as well, so the list does not stay in its mouse tracking between
    // clicks.
    void click(int y) { list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y)), list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, y)); }
    // States are reduced to 0 or 1, so the tests compare marked with unmarked and not the stored
    // value.
    std::vector<LRESULT> checks() const {
        std::vector<LRESULT> c;
        for (int i = 0; i < 3; ++i) c.push_back(list.GetCheck(i) != 0);
        return c;
    }
};

}  // namespace

TEST(CheckListBox, MeasuredWhenAttachedAndToggledByClickAndSpace) {
    ListHost host;
    CDPChkListBox& list = host.list;
    EXPECT_EQ(host.height(), list.m_metrics.tmHeight + list.m_metrics.tmExternalLeading)
        << "the template's list was measured before the object existed";
    EXPECT_GT(list.m_bitmapWidth, 0) << "the check pictures are the library's own";

    using V = std::vector<LRESULT>;
    // Two pixels into the second row, so entry 1. The later click at three heights plus 2 falls in
    // row 3, one past the last entry.
    host.click(host.height() + 2);
    EXPECT_EQ(host.checks(), (V{0, 1, 0}));
    EXPECT_EQ(list.GetCurSel(), 1);
    host.click(host.height() + 2);
    EXPECT_EQ(host.checks(), (V{0, 0, 0})) << "a second click takes the mark off";
    host.click(3 * host.height() + 2);
    EXPECT_EQ(host.checks(), (V{0, 0, 0})) << "below the last entry: nothing changes";

    // Space toggles the selected entry and tells the parent of a selection change.
    list.SetCurSel(2);
    // The clicks have already sent commands to the parent. Clearing them makes the first one found
    // below the answer to the key.
    host.parent.commands.clear();
    list.SendMessage(WM_CHAR, ' ', 0);
    EXPECT_EQ(host.checks(), (V{0, 0, 1}));
    ASSERT_FALSE(host.parent.commands.empty());
    // WM_COMMAND packs the control's id, 77, in the low word and the notification in the high
    // word.
    EXPECT_EQ(host.parent.commands.front(), MAKEWPARAM(77, LBN_SELCHANGE));
    list.SendMessage(WM_CHAR, 'x', 0);
    EXPECT_EQ(host.checks(), (V{0, 0, 1})) << "another key toggles nothing";

    // Entry 2 was marked by the space key, so the call returns 1 while it sets 0. Index 5 is past
    // the three entries: SetCheck returns 0 there and GetCheck still finds no mark.
    EXPECT_EQ(list.SetCheck(2, 0), 1) << "the old state";
    EXPECT_EQ(list.SetCheck(5, 1), 0);
    EXPECT_EQ(list.GetCheck(5), 0) << "past the last entry";
}

TEST(CheckListBox, DrawsTheMarkOfEachEntryBeforeItsText) {
    ListHost host;
    host.list.SetCheck(0, 1);
    // RDW_UPDATENOW has the list painted before the call returns, so the picture taken next
    // already shows the new mark.
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const gswtest::Image shown = gswtest::Screen(host.window);
    const int h = host.height(), w = host.list.m_bitmapWidth;
    const int x0 = host.list.m_metrics.tmAveCharWidth;
    // Counts the pixels close to the mark's green in one row, within the column of the check
    // picture, which begins one average character width from the left. Rows are taken as y = row *
    // h, which holds while the list is not scrolled.
    auto greenIn = [&](int row) {
        int n = 0;
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += gswtest::Similar(shown.At(x, y), RGB(0, 128, 0), 8);
        return n;
    };
    EXPECT_GT(greenIn(0), 5) << "the checked entry's mark";
    EXPECT_EQ(greenIn(1), 0) << "an unchecked entry's box is empty";
}
