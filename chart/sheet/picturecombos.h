// Combo boxes whose items are pictures: fill patterns, line styles or widths, point
// symbols and the colours of the chart's palette. Each item's data is the value it
// draws; the class library hands the list's draw and measure requests to its object.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>

#include "clctrls.h"

class CGraph;

// An owner-drawn fixed combo box of a page, subclassed (and so measured once) when the
// page is made.
class CPictureCombo : public CComboBox {
protected:
    // The selection frame of the common drawing rule: in the frame colour when the item
    // is selected, in the background when its selection went.
    static void frameSelection(const DRAWITEMSTRUCT* item, COLORREF frame, COLORREF background);
};

class CPatternCombo : public CPictureCombo {
public:
    enum Kind { kFill = 0, kLineStyle = 1, kLineWidth = 2 };
    // The kind decides the item height: an attached list is measured again.
    void SetKind(int kind);
    int Kind() const { return m_kind; }
    // Only into an empty box: 24 patterns, 6 line styles or 5 widths.
    void Fill(CGraph* owner);
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    // The chart's pattern of a list position (positions 8 and above are patterns 16
    // and above), and back.
    static int PatternOfItem(int item);
    static int ItemOfPattern(int pattern);

private:
    CGraph* m_owner = nullptr;
    int m_kind = kFill;
};

class CSymbolCombo : public CPictureCombo {
public:
    void Fill(CGraph* owner);  // only into an empty box: symbols 0 to 13
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

private:
    CGraph* m_owner = nullptr;
};

class CColorCombo : public CPictureCombo {
public:
    // Empties the box and lists none, the sixteen table colours of the chart's palette
    // and, for Palette 3 to 12, its 96 generated colours.
    void Fill(CGraph* chart);
    // The chart's colour number of the selection (16 for none, -1 with no selection).
    int GetColorIndex() const;
    void SetColorIndex(int colour) const;
    // Positions and colour numbers: 0 is none (colour 16), 1-16 colours 0-15, 17 and
    // above colours 32 and above.
    static int ColorOfPosition(int position);
    // The colour as the cage and background fields keep it: none is -1; with nothing
    // selected the kept colour stays.
    int GetColorOrNone(int kept) const;
    static int PositionOfColor(int colour);
    // The 128-entry palette record of Palette 3 to 12 (entries 32-127 black for others).
    static std::array<COLORREF, 128> PaletteEntries(int palette);
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

private:
    CGraph* m_chart = nullptr;
    struct {
        uint16_t version = 0x300;
        uint16_t count = 128;
        PALETTEENTRY entries[128] = {};
    } m_palette;
};

// Empties the box, lists the pieces of the string resource cut at line feeds and
// selects the index; a missing string leaves the box empty with nothing selected.
void FillComboBox(HWND combo, unsigned stringId, int selection);
