// The Markers page: colours, fill patterns, line styles or widths and symbols of the
// chart's points or sets, the symbol size and thick or patterned lines. The user picks
// the item by clicking it in a live sample chart, whose own arrays are the page's
// working copies.
#pragma once
#include <memory>

#include "chartpage.h"
#include "picturecombos.h"

class CPPMarkers : public CChartPage {
public:
    CPPMarkers(CGraph* chart, HWND owner);
    ~CPPMarkers() override;
    CGraph* Sample() const { return m_sample.get(); }
    int SelectedSet() const { return m_set; }
    int SelectedPoint() const { return m_point; }

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void setUpSample();
    void enableByType();
    void select(int set, int point);
    void showItem();
    // The index into the sample's array of the kind (2 colours, 6 patterns, 7 symbols).
    uint32_t indexOf(int kind) const;
    void redraw();

    CColorCombo m_color;
    CPatternCombo m_pattern, m_width, m_lineStyle;
    CSymbolCombo m_symbol;
    std::unique_ptr<CGraph> m_sample;
    int m_set = 0, m_point = 0, m_type = 0;
    bool m_reset = false;
};
