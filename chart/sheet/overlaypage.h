// The Overlay page: a second graph drawn over the chart, on or off, on the shared or a
// second axis, its style, colour, symbol and line, and the editors of its data and of
// the Y labels.
#pragma once
#include "editorpage.h"
#include "picturecombos.h"

class CPPOverlay : public CEditorOpeningPage {
public:
    CPPOverlay(CGraph* chart, HWND owner);
    // Whether the chart type can carry an overlay.
    static bool OverlayPossible(int type, int style);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    void onOffRule();
    void styleRule();
    void lineRule();
    void selectCombos();

    CColorCombo m_color;
    CSymbolCombo m_symbol;
    CPatternCombo m_width, m_lineStyle;
    int m_type = 0, m_style = 0, m_overlay = 0, m_overlayType = 0, m_overlayStyle = 0;
    int m_thick = 0, m_patterned = 0, m_colour = 0, m_symbolValue = 0, m_pattern = 0;
};
