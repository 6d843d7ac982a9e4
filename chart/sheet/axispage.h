// The Axis page: one set of controls for the chart's four axes (X, Y primary, Z and
// the overlay's Y), with a copy of every axis' values; the controls' contents are
// swapped when another axis is chosen.
#pragma once
#include "chartpage.h"
#include "picturecombos.h"

class CPPAxis : public CChartPage {
public:
    CPPAxis(CGraph* chart, HWND owner);
    enum Axis { kX = 0, kY = 1, kZ = 2, kY2 = 3 };
    int CurrentAxis() const { return m_axis; }

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    void loadAxis();
    bool saveAxis();
    void chooseAxis(int axis);
    void enable();
    void setPositionTexts(const char* first, const char* second);

    CColorCombo m_axisColorCombo, m_gridColorCombo;
    CPatternCombo m_gridStyleCombo;
    int m_type = 0, m_overlay = 0, m_gridStyle = 0, m_gridLineStyle = 0, m_gridColor = 0;
    int m_labelEvery = 1, m_labels = 0, m_labelStyle = 0, m_tickEvery = 1, m_ticks = 0, m_axisColor = 0;
    // Per axis (X, Y primary, Z, Y overlay). Limits stay doubles: the Y limits are
    // doubles in the chart, and a visit must not change them.
    double m_max[4] = {}, m_min[4] = {};
    int m_pos[4] = {}, m_scale[4] = {}, m_axisTicks[4] = {}, m_minor[4] = {};
    int m_axis = kY;
    bool m_pie = false, m_polar = false, m_threeD = false, m_horizontal = false, m_secondY = false;
    bool m_positionsEnabled = false;
};
