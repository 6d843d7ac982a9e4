/*
 * Edits the statistics lines, the fitted curve and their colours for a chart. Loading copies the
 * chart's values into members and controls, then enable greys out what the chart type and the
 * checked boxes rule out. Clicks and a new curve type run enable again, while scroll messages
 * change the step count directly in its member. Saving reads the remaining controls, and writes to
 * the chart and calls Stored if some value differs.
 */
#include "trendspage.h"

#include "graphranges.h"
#include "pagedata.h"
#include "sheetids.h"

namespace {

// The boxes of the statistics lines in the order of their bits (1, 2, 4, 8, 16), with
// their colour lists and labels.
constexpr int kBoxes[5] = {IDC_TREND_MEAN, IDC_TREND_MINMAX, IDC_TREND_STDDEV, IDC_TREND_BEST, IDC_TREND_FIT_ON};
// Runs parallel to the boxes: one index stands for the same line in the boxes, colour lists and
// foreground elements, and is also its bit number.
constexpr int kColors[5] = {IDC_TREND_MEAN_COLOR, IDC_TREND_MINMAX_COLOR, IDC_TREND_STDDEV_COLOR, IDC_TREND_BEST_COLOR,
                            IDC_TREND_FIT_COLOR};
// Has four entries, because the curve's label is enabled separately with the other curve controls;
// loops over five must skip index 4 here.
constexpr int kLabels[4] = {IDC_TREND_MEAN_LABEL, IDC_TREND_MINMAX_LABEL, IDC_TREND_STDDEV_LABEL, IDC_TREND_BEST_LABEL};
// Foreground elements of the lists: mean 8, min/max 9, deviation 10, best fit 11, curve 12.
constexpr uint32_t kForeground[5] = {8, 9, 10, 11, 12};

}  // namespace

CPPTrends::CPPTrends(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_TRENDS, IDD_TRENDS, IDD_TRENDS) {}

bool CPPTrends::StatisticsApply(int type, int overlay, int style) {
    // Types 3 and 8 qualify only with an overlay, type 17 only with style 2. Type 3 with overlay 0
    // gives false, type 6 gives true whatever the rest.
    return ((type == 3 || type == 8) && overlay != 0) || type == 6 || type == 9 || type == 11 || type == 18 || type == 19 ||
           (type == 17 && style == 2);
}

BOOL CPPTrends::OnInitDialog() {
    // The lists are subclassed before the base handler runs, so whatever it does already meets the
    // colour combos.
    for (int i = 0; i < 5; ++i) m_colors[i].SubclassWindow(Item(kColors[i]));
    return CChartPage::OnInitDialog();
}

void CPPTrends::enable() {
    HWND p = GetSafeHwnd();
    const bool apply = StatisticsApply(m_chart->GraphType, m_chart->OverlayGraph, m_chart->GraphStyle);
    for (int i = 0; i < 5; ++i) {
        EnableItem(p, kBoxes[i], apply);
        // A colour list needs both a suitable chart and its checked box; greying a box leaves its
        // check mark as it is.
        const bool on = apply && IsChecked(p, kBoxes[i]);
        EnableItem(p, kColors[i], on);
        if (i < 4) EnableItem(p, kLabels[i], on);
    }
    const bool fit = apply && IsChecked(p, IDC_TREND_FIT_ON);
    for (int id : {IDC_TREND_FIT_TYPE, IDC_TREND_FIT_COLOR_LABEL, IDC_TREND_FIT_ORDER_TYPE_LABEL}) EnableItem(p, id, fit);
    const int type = static_cast<int>(::SendMessageA(Item(IDC_TREND_FIT_TYPE), CB_GETCURSEL, 0, 0));
    // Type 0 uses order and steps, types 11 and 12 the order alone, and the others the steps
    // alone.
    const bool order = fit && (type == 0 || type == 11 || type == 12);
    const bool steps = fit && type != 11 && type != 12;
    EnableItem(p, IDC_TREND_ORDER, order);
    EnableItem(p, IDC_TREND_ORDER_LABEL, order);
    EnableItem(p, IDC_TREND_STEPS, steps);
    EnableItem(p, IDC_TREND_STEPS_LABEL, steps);
}

void CPPTrends::OnControl(int id, int code) {
    if (code == BN_CLICKED || (code == CBN_SELCHANGE && id == IDC_TREND_FIT_TYPE)) enable();
}

bool CPPTrends::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Item(IDC_TREND_STEPS)) return false;
    int& steps = m_curveSteps;
    switch (LOWORD(wParam)) {
    // The tests keep line and page moves between 10 and 1000: 12 goes to 10 but 11 stays, 30 pages
    // to 10, and 980 pages to 1000 while 981 stays.
    case SB_LINELEFT: if (steps >= 12) steps -= 2; break;
    case SB_LINERIGHT: if (steps < 999) steps += 2; break;
    case SB_PAGELEFT: if (steps >= 30) steps -= 20; break;
    case SB_PAGERIGHT: if (steps < 981) steps += 20; break;
    case SB_THUMBPOSITION: steps = static_cast<short>(HIWORD(wParam)); break;
    default: break;
    }
    // A scroll bar control does not move its own thumb, so the new position has to be set here.
    SetScrollPos(Item(IDC_TREND_STEPS), SB_CTL, steps, TRUE);
    if (!IsModified()) SetModified(true);
    *result = 0;
    return true;
}

bool CPPTrends::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_lineStats = g.LineStats;
        m_curveType = g.CurveType;
        m_curveOrder = g.CurveOrder;
        m_curveSteps = g.CurveSteps;
        for (int i = 0; i < 5; ++i) m_foreground[i] = g.Foreground.GetAt(kForeground[i]);
        for (int i = 0; i < 5; ++i) SetChecked(p, kBoxes[i], m_lineStats & (1 << i));
        FillComboBox(Item(IDC_TREND_FIT_TYPE), IDS_CURVE_TYPES, m_curveType);
        ExchangeInt(p, IDC_TREND_ORDER, m_curveOrder, false);
        // The range comes before the position, because Windows clamps a position to the range in
        // force.
        SetScrollRange(Item(IDC_TREND_STEPS), SB_CTL, graphranges::CurveSteps.low, graphranges::CurveSteps.high, FALSE);
        SetScrollPos(Item(IDC_TREND_STEPS), SB_CTL, m_curveSteps, TRUE);
        for (int i = 0; i < 5; ++i) {
            m_colors[i].Fill(m_chart);
            m_colors[i].SetColorIndex(m_foreground[i]);
        }
        // Must come last, since it reads the boxes and the curve type just filled in.
        enable();
        return true;
    }
    int order = 1;
    // An order that can't be read ends the save before any copy or the chart has changed. A number
    // below 1 is raised to 1.
    if (!ExchangeInt(p, IDC_TREND_ORDER, order, true)) return false;
    m_curveOrder = order > 1 ? order : 1;
    // The bits are rebuilt from nothing, so cleared boxes drop out: mean and deviation checked
    // give 1 + 4 = 5.
    m_lineStats = 0;
    for (int i = 0; i < 5; ++i)
        if (IsChecked(p, kBoxes[i])) m_lineStats |= 1 << i;
    const int type = static_cast<int>(::SendMessageA(Item(IDC_TREND_FIT_TYPE), CB_GETCURSEL, 0, 0));
    // Without a selection the list answers -1, and the previous curve type stays; the colours
    // below follow the same rule.
    if (type >= 0) m_curveType = type;
    for (int i = 0; i < 5; ++i)
        if (m_colors[i].GetColorIndex() >= 0) m_foreground[i] = m_colors[i].GetColorIndex();
    // Compared and stored in the order: statistics, curve type, order, steps, then the
    // colours of mean, min/max, deviation, curve fit and best fit.
    const int order5[5] = {0, 1, 2, 4, 3};
    bool differs = g.LineStats != m_lineStats || g.CurveType != m_curveType || g.CurveOrder != m_curveOrder ||
                   g.CurveSteps != m_curveSteps;
    for (int k : order5) differs = differs || g.Foreground.GetAt(kForeground[k]) != m_foreground[k];
    if (!differs) return true;
    g.LineStats = static_cast<int16_t>(m_lineStats);
    g.CurveType = static_cast<int16_t>(m_curveType);
    g.CurveOrder = static_cast<int16_t>(m_curveOrder);
    g.CurveSteps = static_cast<int16_t>(m_curveSteps);
    for (int k : order5) g.Foreground.ElementAt(kForeground[k]) = m_foreground[k];
    Stored();
    return true;
}
