/*
 * Holds a working copy of the error bar settings of both directions and shows one of them at a
 * time in a single set of controls. ExchangeValues fills both copies from the chart; showDirection
 * and saveDirection carry the current one to and from the controls, and sourceRule then enables
 * what its source can use. saveDirection has to run before m_direction changes, or what was typed
 * for the direction being left is lost. On saving, the chart is written when at least one setting
 * of either copy differs from it.
 */
#include "errorbarpage.h"

#include "dataids.h"
#include "pagedata.h"

namespace {

// The source radios in the order of the sources 0 to 5.
constexpr int kSources[6] = {IDC_EBAR_NONE, IDC_EBAR_FIXED, IDC_EBAR_PERCENT_SOURCE, IDC_EBAR_STDDEV, IDC_EBAR_STDERR,
                             IDC_EBAR_USER};
// Edit e belongs to source e + 1, which sourceRule relies on.
constexpr int kEdits[3] = {IDC_EBAR_FIXED_VALUE, IDC_EBAR_PERCENT, IDC_EBAR_MULTIPLE};

}  // namespace

CPPErrorBar::CPPErrorBar(CGraph* chart, HWND owner)
    : CEditorOpeningPage(chart, owner, IDD_ERRORBAR, IDD_ERRORBAR, IDD_ERRORBAR) {}

// Sets marks and numbers but enables nothing, so callers run sourceRule afterwards.
void CPPErrorBar::showDirection() {
    HWND p = GetSafeHwnd();
    Direction& d = m_directions[m_direction];
    for (int s = 0; s < 6; ++s) SetChecked(p, kSources[s], s == d.source);
    // Style 0 draws both halves, 1 leaves out the plus half and 2 the minus half.
    SetChecked(p, IDC_EBAR_NO_MINUS, d.style == 2);
    SetChecked(p, IDC_EBAR_NO_PLUS, d.style == 1);
    ExchangeDouble(p, IDC_EBAR_FIXED_VALUE, d.fixed, false);
    ExchangeDouble(p, IDC_EBAR_PERCENT, d.percent, false);
    ExchangeDouble(p, IDC_EBAR_MULTIPLE, d.multiple, false);
}

// On a refused number it returns false with the source and style already stored but the value
// still the old one.
bool CPPErrorBar::saveDirection() {
    HWND p = GetSafeHwnd();
    Direction& d = m_directions[m_direction];
    for (int s = 0; s < 6; ++s)
        if (IsChecked(p, kSources[s])) {
            d.source = s;
            break;
        }
    d.style = 0;
    if (IsChecked(p, IDC_EBAR_NO_PLUS)) d.style = 1;
    if (IsChecked(p, IDC_EBAR_NO_MINUS)) d.style = 2;
    if (!ExchangeDouble(p, IDC_EBAR_FIXED_VALUE, d.fixed, true) || !ExchangeDouble(p, IDC_EBAR_PERCENT, d.percent, true) ||
        !ExchangeDouble(p, IDC_EBAR_MULTIPLE, d.multiple, true))
        return false;
    // Sources 0, 4 and 5 have no edit and leave the value alone: a fixed 2.5 stays in value after
    // a change to the standard error.
    if (d.source == 1) d.value = d.fixed;
    if (d.source == 2) d.value = d.percent;
    if (d.source == 3) d.value = d.multiple;
    return true;
}

// Takes the source from the working copy, so that must be up to date, but reads the two half boxes
// from the screen.
void CPPErrorBar::sourceRule() {
    HWND p = GetSafeHwnd();
    const int source = m_directions[m_direction].source;
    EnableItem(p, IDC_EBAR_NO_PLUS, source != 0);
    EnableItem(p, IDC_EBAR_NO_MINUS, source != 0);
    for (int e = 0; e < 3; ++e) EnableItem(p, kEdits[e], source == e + 1);
    EnableItem(p, IDC_EBAR_PLUS_DATA, source == 5 && !IsChecked(p, IDC_EBAR_NO_PLUS));
    EnableItem(p, IDC_EBAR_MINUS_DATA, source == 5 && !IsChecked(p, IDC_EBAR_NO_MINUS));
}

void CPPErrorBar::OnControl(int id, int code) {
    if (code != BN_CLICKED) return;
    HWND p = GetSafeHwnd();
    switch (id) {
    case IDC_EBAR_X:
    case IDC_EBAR_Y: {
        const int checked = IsChecked(p, IDC_EBAR_X) ? 1 : 0;
        if (checked != m_direction) {
            // The typed values of the direction left are kept; a refused one keeps it.
            const int keep = m_direction;
            if (!saveDirection()) {
                // m_direction still names the old direction, so the radios are set back to agree
                // with it.
                SetChecked(p, IDC_EBAR_X, keep == 1);
                SetChecked(p, IDC_EBAR_Y, keep == 0);
                return;
            }
            m_direction = checked;
            showDirection();
        }
        sourceRule();
        break;
    }
    case IDC_EBAR_NONE:
    case IDC_EBAR_FIXED:
    case IDC_EBAR_PERCENT_SOURCE:
    case IDC_EBAR_STDDEV:
    case IDC_EBAR_STDERR:
    case IDC_EBAR_USER:
        // The result can be ignored: the source is stored before the edits are read, so sourceRule
        // sees the new one even if a number is refused.
        saveDirection();
        sourceRule();
        break;
    case IDC_EBAR_NO_PLUS:
    case IDC_EBAR_NO_MINUS: {
        // A bar without both halves shows nothing: the other half comes back.
        const bool plus = id == IDC_EBAR_NO_PLUS;
        if (IsChecked(p, id)) SetChecked(p, plus ? IDC_EBAR_NO_MINUS : IDC_EBAR_NO_PLUS, false);
        // The new style reaches the working copy with the next saveDirection.
        sourceRule();
        break;
    }
    case IDC_EBAR_PLUS_DATA: OpenDataEditor(id, m_direction ? 17 : 15); break;
    case IDC_EBAR_MINUS_DATA: OpenDataEditor(id, m_direction ? 16 : 14); break;
    default: break;
    }
}

bool CPPErrorBar::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_type = g.GraphType;
        m_style = g.GraphStyle;
        for (uint32_t i = 0; i < 2; ++i) {
            Direction& d = m_directions[i];
            d.value = g.EBarValue.GetAt(i);
            d.source = g.EBarSource.GetAt(i);
            d.style = g.EBarStyle.GetAt(i);
            // The chart has one value per direction, and it goes to the edit of its source; the
            // others get defaults. Source 2 with value 5 gives percent 5, fixed 1 and multiple 1.
            d.fixed = d.source == 1 ? d.value : 1.0;
            d.percent = d.source == 2 ? d.value : 100.0;
            d.multiple = d.source == 3 ? d.value : 1.0;
        }
        m_direction = 0;
        SetChecked(p, IDC_EBAR_Y, true);
        SetChecked(p, IDC_EBAR_X, false);
        EnableItem(p, IDC_EBAR_X, m_type == 9);
        // Type 3 takes error bars in styles 0 and 1; X bars need type 9.
        const bool bars = m_type == 9 || m_type == 6 || (m_type == 3 && m_style < 2);
        EnableItem(p, IDC_EBAR_Y, bars);
        for (int id : kSources) EnableItem(p, id, bars);
        showDirection();
        sourceRule();
        return true;
    }
    // Saving the current direction is enough, as the other one was saved when it was left.
    if (!saveDirection()) return false;
    bool differs = false;
    for (uint32_t i = 0; i < 2; ++i) {
        const Direction& d = m_directions[i];
        differs = differs || g.EBarSource.GetAt(i) != d.source || g.EBarStyle.GetAt(i) != d.style || g.EBarValue.GetAt(i) != d.value;
    }
    if (!differs) return true;
    for (uint32_t i = 0; i < 2; ++i) {
        const Direction& d = m_directions[i];
        g.EBarSource.ElementAt(i) = d.source;
        g.EBarStyle.ElementAt(i) = d.style;
        g.EBarValue.ElementAt(i) = d.value;
    }
    Stored();
    return true;
}
