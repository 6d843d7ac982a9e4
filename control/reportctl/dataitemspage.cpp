/*
 * Lets the user choose and order the report's columns by moving names between two list boxes. The
 * source list is filled from the data source, the target list from the report's first detail line.
 * The mover carries out the button and double-click commands on both lists. Leaving the page
 * copies the target list to m_chosen, which ChoiceChanged compares with m_shown, the columns read
 * from the report.
 */
#include "dataitemspage.h"

#include "cgregroup.h"
#include "cgreline.h"
#include "cgrereport.h"

// A field counts only when its whole formula is the name of an input. If Name and City are inputs,
// fields with Name, Price * 2 and City give Name and City. A missing report, block or line gives
// an empty list.
std::vector<CString> ReportColumns(CGREReport* report) {
    std::vector<CString> names;
    const uint32_t detail = report ? report->GetBlock(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL) : 0;
    if (!detail) return names;
    const uint32_t line = CGREBlock(report, detail).AttachLine(0);
    if (!line) return names;
    std::vector<uint32_t> fields;
    CGRELine(report, line).ReadFields(fields);
    for (uint32_t field : fields) {
        CString formula;
        CGREField(report, field).GetDataFormulaText(formula);
        if (!formula.IsEmpty() && report->FindInput(formula)) names.push_back(formula);
    }
    return names;
}

CDataItemsPage::CDataItemsPage(CReportCtlProperties* properties, CGREReport* report, SourceInputList* sources)
    : CReportPropPage(HVDLG_DATAITEMS, 1151, properties), m_report(report), m_sources(sources) {}

// List box and m_shown are filled from the same reading, so an untouched page compares as
// unchanged.
void CDataItemsPage::fillTarget() {
    m_target.ResetContent();
    m_shown = ReportColumns(m_report);
    for (const CString& name : m_shown) m_target.AddString(name);
}

BOOL CDataItemsPage::OnInitDialog() {
    // The list boxes are attached first because the mover and the filling below work through them.
    m_source.Attach(::GetDlgItem(m_hWnd, HVC_ITEMS_SOURCE));
    m_target.Attach(::GetDlgItem(m_hWnd, HVC_ITEMS_CHOSEN));
    CReportPropPage::OnInitDialog();
    auto button = [&](int id) { return ::GetDlgItem(m_hWnd, id); };
    m_mover.SetUp(&m_source, &m_target, button(HVC_ITEMS_ADD), button(HVC_ITEMS_DELETE), button(HVC_ITEMS_DOWN),
                  button(HVC_ITEMS_UP), nullptr, nullptr);
    m_visited = true;
    fillTarget();
    for (int i = 0; i < m_sources->GetCount(); ++i) m_source.AddString(m_sources->GetAt(i)->GetColumnName());
    m_source.SetCurSel(0);
    // Runs last, so that the mover sees both filled lists and the selection.
    m_mover.UpdateButtons();
    return TRUE;
}

BOOL CDataItemsPage::OnKillActive() {
    // The page can be left more than once, so the earlier copy is dropped first. Order counts too:
    // A, B moved to B, A is a changed choice.
    m_chosen.clear();
    for (int i = 0; i < m_target.GetCount(); ++i) m_chosen.push_back(m_target.GetText(i));
    return TRUE;
}

void CDataItemsPage::OnCancel() {
    m_chosen.clear();
    // Without a window there is no list box to refill.
    if (m_hWnd) fillTarget();
}

bool CDataItemsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == LBN_DBLCLK && (id == HVC_ITEMS_SOURCE || id == HVC_ITEMS_CHOSEN)) {
        id == HVC_ITEMS_SOURCE ? m_mover.Add() : m_mover.Delete();
        SetModified(true);
        return true;
    }
    // Selecting a name changes no column, so the page is not marked modified.
    if (code == LBN_SELCHANGE && (id == HVC_ITEMS_SOURCE || id == HVC_ITEMS_CHOSEN)) {
        m_mover.UpdateButtons();
        return true;
    }
    if (code != BN_CLICKED) return CReportPropPage::OnCommand(wParam, lParam);
    switch (id) {
    case HVC_ITEMS_ADD: m_mover.Add(); break;
    case HVC_ITEMS_DELETE: m_mover.Delete(); break;
    case HVC_ITEMS_UP: m_mover.Up(); break;
    case HVC_ITEMS_DOWN: m_mover.Down(); break;
    case HVC_ITEMS_ALL: m_mover.All(); break;
    case HVC_ITEMS_NONE: m_mover.None(); break;
    default: return CReportPropPage::OnCommand(wParam, lParam);
    }
    // Reached for the six buttons only; whether the columns really differ is left to
    // ChoiceChanged.
    SetModified(true);
    return true;
}

void CDataItemsPage::PostNcDestroy() {
    // Drops the handles of the destroyed list boxes, so that OnInitDialog can attach new ones.
    m_source.Detach();
    m_target.Detach();
}
