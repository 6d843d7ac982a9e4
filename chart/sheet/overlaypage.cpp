/*
 * Edits the overlay settings of a chart: whether there is one, its symbols, lines or sticks, and
 * its colour and line look. Loading copies the chart's values into members and sets the controls
 * from them; saving reads the controls back into the members and stores them if they differ from
 * the chart. In between, three rules enable the controls and build on each other: onOffRule calls
 * styleRule, which calls lineRule. They read the check marks, so the marks must be set before a
 * rule runs.
 */
#include "overlaypage.h"

#include "dataids.h"
#include "pagedata.h"

CPPOverlay::CPPOverlay(CGraph* chart, HWND owner)
    : CEditorOpeningPage(chart, owner, IDD_OVERLAY, IDD_OVERLAY, IDD_OVERLAY) {}

// Type 3 qualifies while bit 0 of its style is clear: styles 0, 2 and 4 do, 1 and 3 do not.
bool CPPOverlay::OverlayPossible(int type, int style) {
    return type == 6 || type == 8 || type == 9 || type == 11 || type == 18 || type == 19 || (type == 3 && !(style & 1));
}

BOOL CPPOverlay::OnInitDialog() {
    m_width.SetKind(CPatternCombo::kLineWidth);
    m_lineStyle.SetKind(CPatternCombo::kLineStyle);
    m_color.SubclassWindow(Item(IDC_OVER_COLOR));
    m_symbol.SubclassWindow(Item(IDC_OVER_SYMBOL));
    m_width.SubclassWindow(Item(IDC_OVER_WIDTH));
    m_lineStyle.SubclassWindow(Item(IDC_OVER_LINESTYLE));
    return CEditorOpeningPage::OnInitDialog();
}

// Width and line style show the same number, because the overlay has a single pattern value that
// serves whichever line mode is on.
void CPPOverlay::selectCombos() {
    m_color.SetColorIndex(m_colour);
    m_symbol.SetCurSel(m_symbolValue);
    m_width.SetCurSel(m_pattern);
    m_lineStyle.SetCurSel(m_pattern);
}

void CPPOverlay::onOffRule() {
    HWND p = GetSafeHwnd();
    if (!IsChecked(p, IDC_OVER_OFF)) {
        // Enables just the controls that depend on nothing but the overlay being on. Symbol list,
        // line boxes and their lists are left to styleRule.
        for (int id : {IDC_OVER_COLOR, IDC_OVER_DATA, IDC_OVER_Y_LABELS, IDC_OVER_LINES, IDC_OVER_STICKS, IDC_OVER_SYMBOLS})
            EnableItem(p, id, true);
        selectCombos();
        styleRule();
        return;
    }
    for (int id : {IDC_OVER_COLOR, IDC_OVER_DATA, IDC_OVER_THICK, IDC_OVER_PATTERNED, IDC_OVER_Y_LABELS, IDC_OVER_LINESTYLE,
                   IDC_OVER_LINES, IDC_OVER_WIDTH, IDC_OVER_STICKS, IDC_OVER_SYMBOL, IDC_OVER_SYMBOLS})
        EnableItem(p, id, false);
}

void CPPOverlay::styleRule() {
    HWND p = GetSafeHwnd();
    EnableItem(p, IDC_OVER_SYMBOL, IsChecked(p, IDC_OVER_SYMBOLS));
    // Sticks count as lines here, so either box opens the thick and patterned choices.
    const bool lines = IsChecked(p, IDC_OVER_LINES) || IsChecked(p, IDC_OVER_STICKS);
    EnableItem(p, IDC_OVER_THICK, lines);
    EnableItem(p, IDC_OVER_PATTERNED, lines);
    if (lines) {
        lineRule();
    } else {
        // Without lines their width and style lists have nothing to act on.
        EnableItem(p, IDC_OVER_WIDTH, false);
        EnableItem(p, IDC_OVER_LINESTYLE, false);
    }
}

// Meant for the case where lines or sticks are on; styleRule switches both lists off itself
// otherwise.
void CPPOverlay::lineRule() {
    HWND p = GetSafeHwnd();
    EnableItem(p, IDC_OVER_WIDTH, IsChecked(p, IDC_OVER_THICK));
    EnableItem(p, IDC_OVER_LINESTYLE, IsChecked(p, IDC_OVER_PATTERNED));
}

void CPPOverlay::OnControl(int id, int code) {
    if (code != BN_CLICKED) return;
    HWND p = GetSafeHwnd();
    switch (id) {
    case IDC_OVER_OFF:
    case IDC_OVER_SHARED:
    case IDC_OVER_SECOND: onOffRule(); break;
    case IDC_OVER_SYMBOLS:
    case IDC_OVER_LINES:
    case IDC_OVER_STICKS: styleRule(); break;
    case IDC_OVER_THICK:
    case IDC_OVER_PATTERNED:
        // Thick and patterned lines exclude each other.
        if (IsChecked(p, id)) SetChecked(p, id == IDC_OVER_THICK ? IDC_OVER_PATTERNED : IDC_OVER_THICK, false);
        // Runs after the other box has been cleared, so that its list is disabled in the same
        // step.
        lineRule();
        break;
    case IDC_OVER_DATA: OpenDataEditor(id, 19); break;
    case IDC_OVER_Y_LABELS: OpenDataEditor(id, 11); break;
    default: break;
    }
}

bool CPPOverlay::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_type = g.GraphType;
        m_style = g.GraphStyle;
        m_overlay = g.OverlayGraph;
        // No control on this page changes the overlay type; it is kept and written back as loaded.
        m_overlayType = g.OverlayGraphType;
        m_overlayStyle = g.OverlayGraphStyle;
        m_thick = g.OverlayThickLines;
        m_patterned = g.OverlayPatternedLines;
        m_colour = g.OverlayColor.GetAt(0);
        m_symbolValue = g.OverlaySymbol.GetAt(0);
        m_pattern = g.OverlayPattern.GetAt(0);
        const bool possible = OverlayPossible(m_type, m_style);
        // A chart that cannot have an overlay shows "off" with all three choices disabled, and
        // saving then stores 0 even if the chart held another value.
        if (!possible) m_overlay = 0;
        const int overlayIds[3] = {IDC_OVER_OFF, IDC_OVER_SHARED, IDC_OVER_SECOND};
        for (int i = 0; i < 3; ++i) {
            // The position in overlayIds equals the value of OverlayGraph; a value outside 0 to 2
            // checks the first choice, off.
            SetChecked(p, overlayIds[i], i == (m_overlay >= 0 && m_overlay <= 2 ? m_overlay : 0));
            EnableItem(p, overlayIds[i], possible);
        }
        SetChecked(p, IDC_OVER_SYMBOLS, m_overlayStyle & 1);
        SetChecked(p, IDC_OVER_LINES, m_overlayStyle & 4);
        SetChecked(p, IDC_OVER_STICKS, m_overlayStyle & 2);
        SetChecked(p, IDC_OVER_THICK, m_thick == 1);
        SetChecked(p, IDC_OVER_PATTERNED, m_patterned == 1);
        m_color.Fill(m_chart);
        m_symbol.Fill(m_chart);
        m_width.Fill(m_chart);
        m_lineStyle.Fill(m_chart);
        selectCombos();
        // Comes last because it reads the marks set above and selects the list entries again.
        onOffRule();
        return true;
    }
    m_overlay = IsChecked(p, IDC_OVER_SHARED) ? 1 : IsChecked(p, IDC_OVER_SECOND) ? 2 : 0;
    // The style is put together from three bits, so symbols with lines give 1 + 4 = 5.
    m_overlayStyle = (IsChecked(p, IDC_OVER_SYMBOLS) ? 1 : 0) | (IsChecked(p, IDC_OVER_STICKS) ? 2 : 0) |
                     (IsChecked(p, IDC_OVER_LINES) ? 4 : 0);
    m_thick = IsChecked(p, IDC_OVER_THICK) ? 1 : 0;
    // An empty selection keeps the loaded pattern. The width counts in thick mode and the line
    // style in patterned mode, so the list of a mode that is off cannot overwrite the shared
    // value.
    if (m_thick && m_width.GetCurSel() >= 0) m_pattern = m_width.GetCurSel();
    m_patterned = IsChecked(p, IDC_OVER_PATTERNED) ? 1 : 0;
    if (m_patterned && m_lineStyle.GetCurSel() >= 0) m_pattern = m_lineStyle.GetCurSel();
    if (m_color.GetColorIndex() >= 0) m_colour = m_color.GetColorIndex();
    if (m_symbol.GetCurSel() >= 0) m_symbolValue = m_symbol.GetCurSel();
    // Statistics lines belong to a bar or area chart's overlay: without one they go at once.
    if ((m_type == 3 || m_type == 8) && m_overlay == 0) g.LineStats = 0;
    const bool differs = g.OverlayGraph != m_overlay || g.OverlayGraphType != m_overlayType ||
                         g.OverlayGraphStyle != m_overlayStyle || g.OverlayThickLines != m_thick ||
                         g.OverlayPatternedLines != m_patterned || g.OverlayColor.GetAt(0) != m_colour ||
                         g.OverlaySymbol.GetAt(0) != m_symbolValue || g.OverlayPattern.GetAt(0) != m_pattern;
    // With nothing changed the page ends here, without writing the overlay values or calling
    // Stored.
    if (!differs) return true;
    g.OverlayGraph = static_cast<int16_t>(m_overlay);
    g.OverlayGraphType = static_cast<int16_t>(m_overlayType);
    g.OverlayGraphStyle = static_cast<int16_t>(m_overlayStyle);
    g.OverlayThickLines = static_cast<int16_t>(m_thick);
    g.OverlayPatternedLines = static_cast<int16_t>(m_patterned);
    g.OverlayColor.ElementAt(0) = m_colour;
    g.OverlaySymbol.ElementAt(0) = m_symbolValue;
    g.OverlayPattern.ElementAt(0) = m_pattern;
    Stored();
    return true;
}
