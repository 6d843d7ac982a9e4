// The Titles page: the chart's four titles and the direction of the left and right ones.
#pragma once
#include <string>

#include "chartpage.h"

class CPPTitles : public CChartPage {
public:
    CPPTitles(CGraph* chart, HWND owner);

protected:
    bool ExchangeValues(bool save) override;

private:
    std::string m_bottom, m_graph, m_left, m_right;
    int m_leftStyle = 0, m_rightStyle = 0;
};
