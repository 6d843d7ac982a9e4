// The picture lists: positions and chart numbers, the palette's generated colours,
// filling, item heights, and the pictures they draw.
#include <gtest/gtest.h>

#include "cgraph.h"
#include "dib_capture.h"
#include "picturecombos.h"
#include "sheetids.h"

namespace {

// Three bytes a pixel, with no padding at the end of a row: in a picture 40 wide, pixel (1, 1)
// starts at byte (40 + 1) * 3 = 123.
COLORREF pixel(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
}

// What the list draws for one item in a rectangle of the size.
std::vector<uint8_t> drawn(CPictureCombo& combo, LRESULT data, int width, int height, UINT action, UINT state) {
    return DrawnRgb(width, height, [&](HDC dc) {
        // The combo has no window in these drawings. What it is to draw comes from this structure:
        // the item's data, the action and the state.
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_COMBOBOX;
        item.itemID = 0;
        item.itemAction = action;
        item.itemState = state;
        item.hDC = dc;
        item.rcItem = {0, 0, width, height};
        item.itemData = static_cast<ULONG_PTR>(data);
        combo.DrawItem(&item);
        return true;
    });
}

// Owner-drawn without CBS_HASSTRINGS, so the control keeps a value for each entry and not a text.
// The height is one for all items, which lets the test ask for item 0 alone.
HWND ownerDrawnList(HWND parent, int id) {
    return CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, 0, 0, 100, 200,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

TEST(PictureCombos, PositionsAndChartNumbers) {
    // Position 0 is the "none" entry, colour 16. Positions 1 to 16 are colours 0 to 15, and from
    // 17 on the colour is the position plus 15, so 17 gives 32 and 112 gives 127. Colours 17 to 31
    // have no place in the list.
    struct Case {
        int position, colour;
    } colours[] = {{0, 16}, {1, 0}, {13, 12}, {16, 15}, {17, 32}, {112, 127}};
    for (const Case& c : colours) {
        EXPECT_EQ(CColorCombo::ColorOfPosition(c.position), c.colour) << c.position;
        EXPECT_EQ(CColorCombo::PositionOfColor(c.colour), c.position) << c.colour;
    }
    EXPECT_EQ(CColorCombo::PositionOfColor(-1), 0) << "a stored none";
    // Items 0 to 7 are their own pattern numbers; from item 8 on the pattern is 8 higher, so 23
    // gives 31. A negative item falls back to pattern 0.
    struct Pattern {
        int item, pattern;
    } patterns[] = {{0, 0}, {7, 7}, {8, 16}, {23, 31}};
    for (const Pattern& p : patterns) {
        EXPECT_EQ(CPatternCombo::PatternOfItem(p.item), p.pattern);
        EXPECT_EQ(CPatternCombo::ItemOfPattern(p.pattern), p.item);
    }
    EXPECT_EQ(CPatternCombo::PatternOfItem(-3), 0);
}

TEST(PictureCombos, GeneratedPaletteColours) {
    // Entries 32 and 127 are the ends of the generated range, and 79 and 80 lie on either side of
    // its middle, with 48 entries in each half. Palette 5 runs from black to blue in the first and
    // from black to yellow in the second. Palette 2 gives black at all four.
    struct Case {
        int palette;
        COLORREF at32, at79, at80, at127;
    } cases[] = {
        {3, RGB(0, 0, 0), RGB(124, 124, 124), RGB(127, 127, 127), RGB(252, 252, 252)},
        {4, RGB(255, 0, 0), RGB(239, 239, 255), RGB(0, 255, 255), RGB(255, 255, 239)},
        {5, RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 0)},
        {6, RGB(255, 0, 0), RGB(255, 0, 31), RGB(127, 0, 0), RGB(127, 0, 15)},
        {7, RGB(0, 0, 0), RGB(124, 0, 0), RGB(127, 0, 0), RGB(252, 0, 0)},
        {12, RGB(0, 0, 0), RGB(124, 124, 0), RGB(127, 127, 0), RGB(252, 252, 0)},
        {2, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const auto entries = CColorCombo::PaletteEntries(c.palette);
        EXPECT_EQ(entries[32], c.at32) << c.palette;
        EXPECT_EQ(entries[79], c.at79) << c.palette;
        EXPECT_EQ(entries[80], c.at80) << c.palette;
        EXPECT_EQ(entries[127], c.at127) << c.palette;
        EXPECT_EQ(entries[12], RGB(255, 0, 0));
        // Sixteen above entry 12, which is full red.
        EXPECT_EQ(entries[28], RGB(127, 0, 0)) << "the standard colours at half intensity";
    }
}

TEST(PictureCombos, FillingAndItemHeights) {
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CGraph chart;
    struct Case {
        int kind;  // -1 symbols, -2 colours
        int palette;
        // The colour list has "none" and 16 standard colours, 17 in all. Palette 3 adds the 96
        // generated colours 32 to 127, which makes 113.
        int count, height;
    } cases[] = {{CPatternCombo::kFill, 0, 24, 16}, {CPatternCombo::kLineStyle, 0, 6, 11}, {CPatternCombo::kLineWidth, 0, 5, 11},
                 {-1, 0, 14, 16}, {-2, 0, 17, 10}, {-2, 3, 113, 10}};
    int id = 10;
    for (const Case& c : cases) {
        HWND list = ownerDrawnList(parent, ++id);
        // Set before Fill, as the number of colour entries depends on it.
        chart.Palette = static_cast<int16_t>(c.palette);
        CPatternCombo patterns;
        CSymbolCombo symbols;
        CColorCombo colours;
        CPictureCombo* combo = c.kind == -1 ? static_cast<CPictureCombo*>(&symbols)
                                            : (c.kind == -2 ? static_cast<CPictureCombo*>(&colours) : &patterns);
        // Attached before filling, so the object has a list to put its entries in.
        combo->SubclassWindow(list);
        if (c.kind >= 0) {
            patterns.SetKind(c.kind);
            patterns.Fill(&chart);
            patterns.Fill(&chart);
        } else if (c.kind == -1) {
            symbols.Fill(&chart);
            symbols.Fill(&chart);
        } else {
            colours.Fill(&chart);
            colours.Fill(&chart);  // the colour list is made anew
        }
        EXPECT_EQ(combo->GetCount(), c.count) << c.kind << " a second fill adds nothing";
        EXPECT_EQ(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0), c.height) << c.kind;
        if (c.kind == -2) {
            EXPECT_EQ(combo->GetItemData(0), -1) << "none first";
            // Colour 12 stands at position 13 because "none" takes position 0. The item's data is
            // the RGB value itself, not the colour number.
            colours.SetColorIndex(12);
            EXPECT_EQ(colours.GetCurSel(), 13);
            EXPECT_EQ(static_cast<COLORREF>(combo->GetItemData(13)), RGB(255, 0, 0));
            EXPECT_EQ(colours.GetColorIndex(), 12);
        }
    }
    DestroyWindow(parent);
}

TEST(PictureCombos, ThePicturesDrawn) {
    const UINT entire = ODA_DRAWENTIRE;
    {
        CPatternCombo patterns;
        // Item 8 stands for pattern 16, a checkerboard. In 40 by 16 the frame runs from (1, 1) to
        // (38, 14), which leaves columns 2 to 37 and rows 2 to 13 for the pattern. A pixel there
        // is black where x + y is even.
        const auto rgb = drawn(patterns, 8, 40, 16, entire, 0);
        EXPECT_EQ(pixel(rgb, 40, 0, 0), RGB(255, 255, 255)) << "white around the swatch";
        EXPECT_EQ(pixel(rgb, 40, 1, 1), RGB(0, 0, 0)) << "a black frame";
        EXPECT_EQ(pixel(rgb, 40, 38, 14), RGB(0, 0, 0));
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 38; ++x)
                ASSERT_EQ(pixel(rgb, 40, x, y), (x + y) % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
        const auto white = drawn(patterns, 1, 40, 16, entire, 0);
        EXPECT_EQ(pixel(white, 40, 1, 1), RGB(0, 0, 0));
        EXPECT_EQ(pixel(white, 40, 20, 8), RGB(255, 255, 255)) << "item 1 is a white swatch";
    }
    {
        CSymbolCombo symbols;
        // The samples tell a triangle standing on its point from one standing on its base: four
        // pixels left of the middle, row 11 is already outside the shape.
        const auto rgb = drawn(symbols, 5, 40, 16, entire, 0);
        EXPECT_EQ(pixel(rgb, 40, 20, 6), RGB(128, 128, 128)) << "a grey triangle";
        EXPECT_EQ(pixel(rgb, 40, 20, 3), RGB(0, 0, 0)) << "its wide side at the top";
        EXPECT_EQ(pixel(rgb, 40, 16, 11), RGB(255, 255, 255)) << "narrow at the bottom";
    }
    {
        CColorCombo colours;
        // The value -1 is the "none" entry. Its samples lie on the arms of the plus, on the frame
        // and in the white between them.
        const auto none = drawn(colours, -1, 40, 10, entire, 0);
        EXPECT_EQ(pixel(none, 40, 10, 5), RGB(0, 0, 0)) << "the plus across";
        EXPECT_EQ(pixel(none, 40, 20, 3), RGB(0, 0, 0)) << "the plus up";
        EXPECT_EQ(pixel(none, 40, 0, 0), RGB(0, 0, 0)) << "a black frame";
        EXPECT_EQ(pixel(none, 40, 6, 2), RGB(255, 255, 255));
        const auto selected = drawn(colours, RGB(255, 0, 0), 40, 10, entire, ODS_SELECTED);
        EXPECT_EQ(pixel(selected, 40, 0, 0), RGB(0, 255, 255)) << "framed in its inverse";
        EXPECT_EQ(pixel(selected, 40, 5, 5), RGB(255, 0, 0));
        // ODA_SELECT with no state is the selection leaving the item. The corner must then have
        // the item's own colour again, where the selected item showed cyan, the inverse of red.
        const auto left = drawn(colours, RGB(255, 0, 0), 40, 10, ODA_SELECT, 0);
        EXPECT_EQ(pixel(left, 40, 0, 0), RGB(255, 0, 0)) << "the frame erased in the colour";
    }
}

TEST(FixedLists, FilledFromAStringAndSelected) {
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // With CBS_HASSTRINGS the control stores the texts, so CB_GETLBTEXT can copy one back.
    HWND list = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 100, 200, parent, nullptr,
                              nullptr, nullptr);
    FillComboBox(list, IDS_CURVE_TYPES, 11);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 13);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 11);
    // CB_GETLBTEXT takes no buffer length, so the buffer must have room for the text and its
    // terminating zero; this one takes 18 characters and the zero.
    char text[64] = {};
    SendMessageA(list, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Moving Average End");
    // The list still holds 13 entries with item 11 selected, so this also shows that filling
    // clears the old contents first. Selecting item 2 in an empty list leaves no selection.
    FillComboBox(list, 9998, 2);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 0) << "a missing string leaves it empty";
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);
    // Destroying the parent destroys the list too, as it is a child window.
    DestroyWindow(parent);
}
