/*
 * Draws a list box item straight into a canvas through CtlDrawListItem and checks the text, the
 * background and the strip left of the indent by their pixels.
 */
#include <gtest/gtest.h>

#include "picturefixtures.h"
#include "quorvel.h"

namespace {

// A list box with one string, in a window of its own.
class ListBox : public ::testing::Test {
protected:
    void SetUp() override {
        // Never shown; it only gives the list a parent, and destroying it destroys the list.
        owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100,
                               owner, nullptr, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWW"));
    }
    void TearDown() override { DestroyWindow(owner); }

    // Draws item 0 in the state and counts the pixels of the text colour right of x.
    int draw(fixtures::Canvas& canvas, UINT state, COLORREF text, int fromX) {
        // Filled by hand as Windows would for an owner-drawn list, so no painting has to take
        // place.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.itemID = 0;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = list;
        item.hDC = canvas.dc();
        item.rcItem = RECT{0, 0, 120, 20};
        // The last argument is the indent: 23 pixels at the left stay clear.
        CtlDrawListItem(&item, 0, 0, 0, 0, 23);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = fromX; x < 120; ++x) count += canvas.at(x, y) == text;
        return count;
    }

    HWND owner = nullptr;
    HWND list = nullptr;
};

TEST_F(ListBox, DrawsTheTextAfterTheIndentInTheStateColours) {
    fixtures::Canvas selected(120, 20);
    // Only the presence of text pixels is checked, as their number depends on the font.
    EXPECT_GT(draw(selected, ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHTTEXT), 23), 0);
    EXPECT_EQ(selected.at(110, 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.at(10, 10), fixtures::grey);  // the swatch's place is not touched

    fixtures::Canvas plain(120, 20);
    EXPECT_GT(draw(plain, 0, GetSysColor(COLOR_WINDOWTEXT), 23), 0);
    EXPECT_EQ(plain.at(110, 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(plain.at(10, 10), fixtures::grey);
}

}  // namespace
