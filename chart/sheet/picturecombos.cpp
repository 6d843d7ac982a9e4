/*
 * Draws the drop-down lists that show patterns, lines, symbols and colours as pictures instead of
 * text. Each Fill adds rows that carry a number as item data, and DrawItem paints a row from that
 * number alone. List positions and chart values differ where the numbering has gaps, so pairs of
 * functions convert between them. A shared routine draws and removes the selection frame. The last
 * function fills an ordinary combo box from a string list.
 */
#include "picturecombos.h"

#include <algorithm>

#include "cgraph.h"
#include "clfill.h"
#include "chartstyles.h"
#include "sheetmodule.h"

namespace {

constexpr LRESULT kNoneItem = -1;

void frameRect(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

void fillRect(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void horizontalLine(HDC dc, const RECT& r, HPEN pen) {
    HGDIOBJ old = SelectObject(dc, pen);
    const int y = (r.top + r.bottom) / 2;
    MoveToEx(dc, r.left + 2, y, nullptr);
    LineTo(dc, r.right - 2, y);
    SelectObject(dc, old);
}

}  // namespace

// ---------------------------------------------------------------- common

void CPictureCombo::frameSelection(const DRAWITEMSTRUCT* item, COLORREF frame, COLORREF background) {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // A newly selected row gets the frame. A row losing the selection has it painted over in the
    // background colour, which is needed only on a selection change because a full redraw has
    // covered it already.
    if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) frameRect(item->hDC, item->rcItem, frame);
    else if (!selected && (item->itemAction & ODA_SELECT)) frameRect(item->hDC, item->rcItem, background);
}

// ---------------------------------------------------------------- patterns

void CPatternCombo::SetKind(int kind) {
    m_kind = kind;
    // Row height depends on the kind, so an existing window must be measured again.
    if (m_hWnd) Remeasure();
}

int CPatternCombo::PatternOfItem(int item) {
    if (item < 0) return 0;
    // Patterns 8 to 15 have no row: item 7 is pattern 7, item 8 is pattern 16 and item 23 is
    // pattern 31. No selection, a negative item, counts as pattern 0.
    return item >= 8 ? item + 8 : item;
}

int CPatternCombo::ItemOfPattern(int pattern) { return pattern >= 16 ? pattern - 8 : pattern; }

void CPatternCombo::Fill(CGraph* owner) {
    // A filled list is left as it is, owner included. Set the kind before the first Fill, because
    // it decides the number of rows.
    if (GetCount() > 0) return;
    m_owner = owner;
    const int n = m_kind == kFill ? 24 : (m_kind == kLineStyle ? 6 : 5);
    for (int i = 0; i < n; ++i) AddItem(i);
}

void CPatternCombo::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = m_kind == kFill ? 16 : 11; }

void CPatternCombo::DrawItem(DRAWITEMSTRUCT* item) {
    // Windows sends item -1 for a combo with nothing to show, and that carries no value to draw.
    if (static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    const int value = static_cast<int>(item->itemData);
    if (item->itemAction & ODA_DRAWENTIRE) {
        fillRect(dc, item->rcItem, RGB(255, 255, 255));
        if (m_kind == kFill) {
            const int pattern = PatternOfItem(value);
            HBRUSH brush = pattern == 0 || (pattern > 7 && pattern < 16) || pattern > 31
                               ? CreateSolidBrush(RGB(0, 0, 0))
                               : chartstyles::PatternBrush(pattern, RGB(0, 0, 0), RGB(255, 255, 255));
            RECT swatch = item->rcItem;
            InflateRect(&swatch, -1, -1);
            // The background colour shows in the gaps of a hatched brush, so it is set to white
            // for the fill and then put back.
            const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
            FillRect(dc, &swatch, brush);
            SetBkColor(dc, oldBk);
            DeleteObject(brush);
            frameRect(dc, swatch, RGB(0, 0, 0));
        } else {
            // The row's value is a pen style for line styles and otherwise the width in pixels.
            // Windows draws a width of 0 as one pixel, so rows 0 and 1 look alike.
            HPEN pen = m_kind == kLineStyle ? CreatePen(chartstyles::PenStyle(value), 1, RGB(0, 0, 0))
                                            : CreatePen(PS_SOLID, std::max(0, value), RGB(0, 0, 0));
            horizontalLine(dc, item->rcItem, pen);
            DeleteObject(pen);
        }
    }
    frameSelection(item, RGB(0, 0, 0), RGB(255, 255, 255));
}

// ---------------------------------------------------------------- symbols

void CSymbolCombo::Fill(CGraph* owner) {
    if (GetCount() > 0) return;
    m_owner = owner;
    for (int i = 0; i < chartstyles::kSymbolCount; ++i) AddItem(i);
}

void CSymbolCombo::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = 16; }

void CSymbolCombo::DrawItem(DRAWITEMSTRUCT* item) {
    if (static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    if (item->itemAction & ODA_DRAWENTIRE) {
        fillRect(dc, item->rcItem, RGB(255, 255, 255));
        const RECT& r = item->rcItem;
        const int top = r.top + 3, bottom = r.bottom - 3;
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, grey);
        // The last argument is half the space between the margins: a row 16 high leaves 10, which
        // gives 5.
        chartstyles::DrawSymbol(dc, std::clamp(static_cast<int>(item->itemData), 0, 13), (r.left + r.right) / 2,
                                (top + bottom) / 2, (bottom - top) / 2);
        // The old pen and brush go back first, because GDI objects must not be deleted while
        // selected into a device context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(grey);
    }
    frameSelection(item, RGB(0, 0, 0), RGB(255, 255, 255));
}

// ---------------------------------------------------------------- colours

int CColorCombo::ColorOfPosition(int position) {
    if (position <= 0) return 16;
    // Position 0 is the "none" row, colour 16. Positions 1 to 16 are colours 0 to 15, and position
    // 17 jumps to colour 32, so the last palette row, 112, is colour 127.
    return position <= 16 ? position - 1 : position + 15;
}

int CColorCombo::PositionOfColor(int colour) {
    // The chart's -1 and the list's 16 both mean no colour and share the first row.
    if (colour == 16 || colour < 0) return 0;
    return colour < 16 ? colour + 1 : colour - 15;
}

std::array<COLORREF, 128> CColorCombo::PaletteEntries(int palette) { return chartstyles::Palette128(palette); }

void CColorCombo::Fill(CGraph* chart) {
    m_chart = chart;
    // Rebuilt on each call because the rows depend on the chart's palette; the selection is lost,
    // so callers set it again.
    ResetContent();
    AddItem(kNoneItem);
    const int palette = chart ? chart->Palette : 0;
    const int table = palette == 1 ? 1 : (palette == 2 ? 2 : 0);
    for (int i = 0; i < 16; ++i) AddItem(static_cast<LRESULT>(chartstyles::TableColour(table, i)));
    // Palettes from 3 up add 96 rows, entries 32 to 127, after the 16 basic colours. The logical
    // palette still receives all 128.
    if (palette >= 3) {
        const auto entries = PaletteEntries(palette);
        for (int i = 0; i < 128; ++i)
            m_palette.entries[i] = {GetRValue(entries[static_cast<size_t>(i)]), GetGValue(entries[static_cast<size_t>(i)]),
                                    GetBValue(entries[static_cast<size_t>(i)]), 0};
        for (int i = 32; i < 128; ++i) AddItem(static_cast<LRESULT>(entries[static_cast<size_t>(i)]));
    }
}

int CColorCombo::GetColorIndex() const {
    const int position = GetCurSel();
    return position < 0 ? -1 : ColorOfPosition(position);
}

int CColorCombo::GetColorOrNone(int kept) const {
    const int colour = GetColorIndex();
    // With no row selected the caller's colour survives. Colour 40, for example, maps to position
    // 25, which a list of 17 rows lacks, so nothing is selected and 40 is kept.
    if (colour < 0) return kept;
    return colour == 16 ? -1 : colour;
}

void CColorCombo::SetColorIndex(int colour) const { SetCurSel(PositionOfColor(colour)); }

void CColorCombo::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = 10; }

void CColorCombo::DrawItem(DRAWITEMSTRUCT* item) {
    if (static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    // The "none" mark is also recognised by its low 32 bits, in case the item data arrives as
    // 0xFFFFFFFF rather than a full-width -1.
    const bool none = static_cast<LRESULT>(item->itemData) == kNoneItem ||
                      static_cast<int32_t>(static_cast<uint32_t>(item->itemData)) == -1;
    const COLORREF colour = none ? RGB(255, 255, 255) : static_cast<COLORREF>(item->itemData) & 0xFFFFFF;
    const RECT& r = item->rcItem;
    if (item->itemAction & ODA_DRAWENTIRE) {
        fillRect(dc, r, colour);
        if (none) {
            frameRect(dc, r, RGB(0, 0, 0));
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            const int y = (r.top + r.bottom) / 2, x = (r.left + r.right) / 2;
            MoveToEx(dc, r.left + 2, y, nullptr);
            LineTo(dc, r.right - 2, y);
            MoveToEx(dc, x, r.bottom - 2, nullptr);
            LineTo(dc, x, r.top);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    // The frame takes the opposite of the row's colour so that it stands out: yellow, 255, 255, 0,
    // is framed in blue, 0, 0, 255. Deselecting repaints it in the row's own colour.
    const COLORREF inverse = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
    frameSelection(item, inverse, colour);
}

// ---------------------------------------------------------------- fixed lists

void FillComboBox(HWND combo, unsigned stringId, int selection) {
    CStringList pieces;
    for (const auto& piece : SheetStringList(stringId)) pieces.AddTail(piece.c_str());
    // This calls the overload that takes a list of strings; if it fails, the selection is not
    // touched.
    if (!FillComboBox(combo, pieces, 1)) return;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}
