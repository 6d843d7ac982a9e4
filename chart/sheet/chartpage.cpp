#include "chartpage.h"

#include <string>

#include "modalsheet.h"
#include "pagedata.h"
#include "sheetids.h"

BOOL CChartPage::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

bool CChartPage::OnPageCommand(int id, int code, HWND control) {
    if (id == ID_SHEET_HELP && !control) {
        m_chart->ShowHelp(std::to_string(m_helpTopic).c_str());
        return true;
    }
    if (!control) return false;
    OnControl(id, code);
    // Any change the user makes to a control lets the sheet offer "Apply Now".
    // (A text set while loading is no change: only the focused edit's own.)
    const bool edited = code == BN_CLICKED || code == CBN_SELCHANGE || (code == EN_CHANGE && GetFocus() == control);
    if (edited && !IsModified()) SetModified(true);
    return true;
}

void CChartPage::Stored() {
    m_chart->SetModified(1);
    m_chart->DoDrawMode(m_chart->GetDrawMode());
}

void CChartPage::FocusOwner() {
    HWND target = m_ownerWindow && IsWindow(m_ownerWindow) && IsWindowEnabled(m_ownerWindow) ? m_ownerWindow : nullptr;
    if (!target && Sheet()) target = Sheet()->GetSafeHwnd();
    if (target) ::SetFocus(target);
}

void CChartPage::BrowseInto(int edit, bool open, const char* extension, const char* filter, DWORD flags) {
    CModalFileDialog dialog(open, extension, ItemText(GetSafeHwnd(), edit).c_str(), flags, filter, GetSafeHwnd());
    if (dialog.DoModal() == IDOK) SetDlgItemTextA(GetSafeHwnd(), edit, dialog.GetPathName());
    FocusOwner();
}
