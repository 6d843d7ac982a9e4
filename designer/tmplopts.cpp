// The template options page and the designer's sheet around it.
#include "tmplopts.h"

#include <cstring>

#include "cgrereport.h"
#include "plxinst.h"

namespace {

// The radio buttons' order in their group.
enum : int { KIND_AUTOLINK = 0, KIND_CROSSTAB = 1, KIND_TABULAR = 2 };

// An empty prefix matches nothing. Without the length test, comparing zero characters would
// succeed for every text, and an empty tabular prefix would turn every description into a tabular
// one.
bool StartsWith(const CString& text, const CString& prefix) {
    return prefix.GetLength() > 0 && std::strncmp(text, prefix, static_cast<size_t>(prefix.GetLength())) == 0;
}

}  // namespace

CTemplateOptionsPage::CTemplateOptionsPage(UINT captionId, CGREReport* report)
    : CPropertyPage(TPL_DIALOG, captionId), m_report(report) {}

void CTemplateOptionsPage::DoDataExchange(CDataExchange* exchange) {
    const CString tabular = ClLoadString(TPL_IDS_TABULAR), crosstab = ClLoadString(TPL_IDS_CROSSTAB);
    int kind = KIND_AUTOLINK;
    CString text;
    // Loading splits the stored description into kind and text; saving skips this block and takes
    // both from the controls.
    if (!exchange->m_bSaveAndValidate) {
        m_description.Empty();
        if (m_report) m_report->GetDescription(m_description, TPL_MAX_DESCRIPTION);
        text = m_description;
        // The prefixes count as typed: exact and case-sensitive.
        if (StartsWith(m_description, tabular)) {
            kind = KIND_TABULAR;
            text = static_cast<const char*>(m_description) + tabular.GetLength();
        } else if (StartsWith(m_description, crosstab)) {
            kind = KIND_CROSSTAB;
            text = static_cast<const char*>(m_description) + crosstab.GetLength();
        }
    }
    DDX_Radio(exchange, TPL_AUTOLINK, kind);
    DDX_Text(exchange, TPL_DESCRIPTION, text);
    if (!exchange->m_bSaveAndValidate) return;
    // Puts the prefix back in front, the reverse of the split above. The length check that follows
    // covers the whole: a prefix of 10 characters leaves 244 of the 254 for the text.
    m_description = kind == KIND_CROSSTAB ? crosstab + text : kind == KIND_TABULAR ? tabular + text : text;
    // The prefix shares the room with the text.
    DDV_MaxChars(exchange, m_description, TPL_MAX_DESCRIPTION);
}

BOOL CTemplateOptionsPage::OnInitDialog() {
    // Filling the edit is no change of the user's.
    const bool modified = IsModified();
    CPropertyPage::OnInitDialog();
    SendDlgItemMessageA(m_hWnd, TPL_DESCRIPTION, EM_LIMITTEXT, TPL_MAX_DESCRIPTION, 0);
    // Puts the flag back as it was before the fill rather than clearing it, so an earlier change
    // stays marked.
    SetModified(modified);
    return TRUE;
}

// When the exchange fails, this returns early: the report keeps its old description and the
// modified flag is left alone.
void CTemplateOptionsPage::OnOK() {
    // A page never shown has nothing to write.
    if (!m_hWnd || !UpdateData(true)) return;
    if (m_report) m_report->SetDescription(m_description);
    SetModified(false);
}

bool CTemplateOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == TPL_DESCRIPTION && HIWORD(wParam) == EN_CHANGE) {
        SetModified(true);
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT TemplateOptionsSheet(DesignerInstance* inst) {
    if (!inst || !IsWindow(inst->design) || !IsWindow(inst->engine) || !inst->report) {
        InternalError("PLXCMD", 116);
        return 0;
    }
    CGREReport report;
    if (!report.AttachWindow(inst->engine, inst->report)) return 0;
    {
        // The inner scope destroys the sheet and then the page, which holds a pointer to the
        // report, before the report is detached.
        CTemplateOptionsPage page(TPL_IDS_PAGE_TITLE, &report);
        CPropertySheet sheet(TPL_IDS_TITLE);
        sheet.m_parentWindow = inst->design;
        sheet.AddPage(&page);
        sheet.DoModal();
    }
    report.DetachWindow();
    // Says that the sheet was run. DoModal's result is not looked at, so a cancelled sheet gives 1
    // as well.
    return 1;
}
