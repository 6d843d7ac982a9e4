/*
 * Moves the four titles and two directions between the chart and the page's controls, with the
 * members as copies in between. Loading fills copies and controls from the chart. Saving reads the
 * controls into the copies, compares them with the chart, and writes all six values and calls
 * Stored if at least one differs.
 */
#include "titlespage.h"

#include <vector>

#include "dataids.h"
#include "pagedata.h"

namespace {

std::string textOf(HWND page, int id) {
    HWND control = GetDlgItem(page, id);
    // One extra character holds the terminating zero. The buffer starts zeroed, so a control
    // without text gives an empty string.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1);
    GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Horizontal 0, up 1, down 2: a later box wins, so down wins over up.
int directionOf(HWND page, int horizontal) {
    int style = 0;
    if (IsChecked(page, horizontal + 1)) style = 1;
    if (IsChecked(page, horizontal + 2)) style = 2;
    return style;
}

void showDirection(HWND page, int horizontal, int style) {
    // A style outside 0 to 2 leaves all three boxes unchecked, which directionOf reads back as 0.
    for (int i = 0; i < 3; ++i) SetChecked(page, horizontal + i, i == style);
}

}  // namespace

CPPTitles::CPPTitles(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_TITLES, IDD_TITLES, IDD_TITLES) {}

bool CPPTitles::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    // Pairs each edit control with its copy, so loading and saving run over the same table.
    const std::pair<int, std::string*> edits[4] = {
        {IDC_TITLE_GRAPH, &m_graph}, {IDC_TITLE_BOTTOM, &m_bottom}, {IDC_TITLE_LEFT, &m_left}, {IDC_TITLE_RIGHT, &m_right}};
    if (!save) {
        m_bottom = static_cast<const char*>(g.BottomTitle);
        m_graph = static_cast<const char*>(g.GraphTitle);
        m_left = static_cast<const char*>(g.LeftTitle);
        m_right = static_cast<const char*>(g.RightTitle);
        m_leftStyle = g.LeftTitleStyle;
        m_rightStyle = g.RightTitleStyle;
        showDirection(p, IDC_TITLE_LEFT_HORIZONTAL, m_leftStyle);
        showDirection(p, IDC_TITLE_RIGHT_HORIZONTAL, m_rightStyle);
        for (const auto& [id, text] : edits) SetDlgItemTextA(p, id, text->c_str());
        return true;
    }
    m_leftStyle = directionOf(p, IDC_TITLE_LEFT_HORIZONTAL);
    m_rightStyle = directionOf(p, IDC_TITLE_RIGHT_HORIZONTAL);
    for (const auto& [id, text] : edits) *text = textOf(p, id);
    const bool differs = g.LeftTitleStyle != m_leftStyle || g.RightTitleStyle != m_rightStyle ||
                         g.BottomTitle != m_bottom.c_str() || g.GraphTitle != m_graph.c_str() ||
                         g.LeftTitle != m_left.c_str() || g.RightTitle != m_right.c_str();
    // Saving unchanged titles leaves the chart untouched and skips Stored.
    if (!differs) return true;
    g.LeftTitleStyle = static_cast<int16_t>(m_leftStyle);
    g.RightTitleStyle = static_cast<int16_t>(m_rightStyle);
    g.BottomTitle = m_bottom.c_str();
    g.GraphTitle = m_graph.c_str();
    g.LeftTitle = m_left.c_str();
    g.RightTitle = m_right.c_str();
    Stored();
    return true;
}
