// The Trends page: the chart's statistics lines, its curve fit and their colours.
#pragma once
#include "chartpage.h"
#include "picturecombos.h"

class CPPTrends : public CChartPage {
public:
    CPPTrends(CGraph* chart, HWND owner);
    static bool StatisticsApply(int type, int overlay, int style);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void enable();

    CColorCombo m_colors[5];  // mean, min/max, standard deviation, best fit, curve fit
    int m_lineStats = 0, m_curveType = 0, m_curveOrder = 0, m_curveSteps = 0;
    int m_foreground[5] = {};  // Foreground 8, 9, 10, 11, 12 in the order of the lists
};
