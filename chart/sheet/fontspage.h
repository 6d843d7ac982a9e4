// The Fonts page: typeface, style, size and smart scaling of the chart's four text
// targets (graph title, other titles, labels, legend), one set of controls for all.
#pragma once
#include <string>

#include "chartpage.h"

class CPPFonts : public CChartPage {
public:
    CPPFonts(CGraph* chart, HWND owner);
    int CurrentTarget() const { return m_target; }
    // A size step of the scroll bar (line and page, left and right), kept inside 50..500.
    static int ScrollSize(int size, int code, int position);

protected:
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void loadTarget();
    void saveTarget();
    void fillTypefaces(const std::string& selected);

    std::string m_names[4];
    int m_family[4] = {}, m_size[4] = {}, m_smart[4] = {}, m_style[4] = {};
    int m_target = 0;
};
