/*
 * Lets the user pick a paper form from a combo box that can be sorted by name or description and
 * limited to one paper kind. The choice is kept as a form number in m_form, and the combo's
 * selection is found again from it after each reload. A new choice is passed to the page size
 * page, and the number reaches the properties when the page is left.
 */
#include "formspage.h"

#include "pagesizepage.h"

// The properties' form is read here, so it must be set before the page is made.
CFormsPage::CFormsPage(CReportCtlProperties* properties)
    : CReportPropPage(HVDLG_FORMS, 1150, properties), m_oldForm(properties->m_form), m_form(properties->m_form) {}

void CFormsPage::selectCurrent() {
    HWND combo = ::GetDlgItem(m_hWnd, HVC_FORM_COMBO);
    CString text;
    // Positions change with sorting, so the form is looked up by its text. If it is not found, -1
    // clears the selection.
    int at = -1;
    if (m_forms.GetText(m_form, text))
        at = int(::SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(static_cast<const char*>(text))));
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
}

void CFormsPage::reload() {
    m_forms.Load();
    m_forms.FillCombo(::GetDlgItem(m_hWnd, HVC_FORM_COMBO));
    selectCurrent();
}

BOOL CFormsPage::OnInitDialog() {
    // Kept and put back below, so that filling the controls does not count as a change by the
    // user.
    const bool modified = IsModified();
    m_initialising = true;
    CReportPropPage::OnInitDialog();
    // Has to come before reload, so that the list is loaded for the current form's paper kind.
    m_forms.SetPaperKind(PaperKindOfForm(m_form));
    reload();
    CheckRadioButton(m_hWnd, HVC_SORT_DESCRIPTION, HVC_SORT_NAME,
                     m_forms.m_sortMode == 1 ? HVC_SORT_NAME : HVC_SORT_DESCRIPTION);
    CheckRadioButton(m_hWnd, HVC_PAPER_A4, HVC_PAPER_LETTER, m_forms.m_paperKind == 1 ? HVC_PAPER_LETTER : HVC_PAPER_A4);
    SetModified(modified);
    m_initialising = false;
    return TRUE;
}

CPaperForm* CFormsPage::SelectedForm() const {
    if (!m_hWnd) return nullptr;
    HWND combo = ::GetDlgItem(m_hWnd, HVC_FORM_COMBO);
    const int at = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (at < 0) return nullptr;
    char text[256] = {};
    ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
    return m_forms.FindByText(text);
}

void CFormsPage::SwitchToCustom() {
    // Set even without a window; OnInitDialog then selects from it later.
    m_form = 0;
    if (m_hWnd) selectCurrent();
}

BOOL CFormsPage::OnKillActive() {
    m_properties->m_form = m_form;
    return TRUE;
}

// Undoes an earlier OnKillActive: opened with form 5 and left with 8, the properties hold 8 until
// Cancel puts 5 back.
void CFormsPage::OnCancel() { m_properties->m_form = m_oldForm; }

bool CFormsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == HVC_FORM_COMBO) {
        if (HIWORD(wParam) != CBN_SELCHANGE) return true;
        const CPaperForm* form = SelectedForm();
        if (!m_initialising && m_pageSizePage) m_pageSizePage->TakeForm(form);
        // Set after TakeForm, so the number picked here stands whatever that call did to m_form;
        // no selection gives 0.
        m_form = form ? form->m_number : 0;
        SetModified(true);
        return true;
    }
    if (HIWORD(wParam) != BN_CLICKED) return CReportPropPage::OnCommand(wParam, lParam);
    switch (id) {
    case HVC_SORT_NAME:
        m_forms.m_sortMode = 1;
        break;
    case HVC_SORT_DESCRIPTION:
        m_forms.m_sortMode = 2;
        break;
    case HVC_PAPER_LETTER:
        m_forms.SetPaperKind(1);
        break;
    case HVC_PAPER_A4:
        m_forms.SetPaperKind(2);
        break;
    default:
        return CReportPropPage::OnCommand(wParam, lParam);
    }
    // Sorting or switching the paper kind leaves m_form as it is, even when the new list lacks
    // that form and the combo shows no selection.
    reload();
    return true;
}
