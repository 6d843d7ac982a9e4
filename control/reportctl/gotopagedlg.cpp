/*
 * Opens with the focus in the page edit and exchanges the number through a local int, which
 * reaches m_page after the range check.
 */
#include "gotopagedlg.h"

#include "hvctl.h"

CGoToPageDlg::CGoToPageDlg(CWnd* parent) : CDialog(HVID_GOTOPAGE_DIALOG, parent) {}

BOOL CGoToPageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    ::SetFocus(::GetDlgItem(m_hWnd, HVID_GOTOPAGE_EDIT));
    return FALSE;  // the focus is set
}

void CGoToPageDlg::DoDataExchange(CDataExchange* exchange) {
    int page = m_page;
    DDX_Text(exchange, HVID_GOTOPAGE_EDIT, page);
    DDV_MinMaxInt(exchange, page, 1, 2147483647);
    m_page = page;
}
