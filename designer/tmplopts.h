// The template options page: a report's description with the kind of template it
// makes (auto-linked, crosstab or tabular), kept as a prefix in front of the text.
// A page of the class library's sheets, so that any sheet can show it.
#pragma once
#include <windows.h>

#include "classlib.h"

class CGREReport;
struct DesignerInstance;

// The page's dialog and controls; its caption strings.
constexpr UINT TPL_DIALOG = 1156;
constexpr int TPL_DESCRIPTION = 2119, TPL_CROSSTAB = 2122, TPL_AUTOLINK = 2123, TPL_TABULAR = 2124;
constexpr UINT TPL_IDS_TABULAR = 1148, TPL_IDS_CROSSTAB = 1149;
// Both read "Template Options": the designer's sheet takes the first as its title and
// the second for its page.
constexpr UINT TPL_IDS_TITLE = 1157, TPL_IDS_PAGE_TITLE = 1158;
// A description holds at most this many characters, prefix included.
constexpr int TPL_MAX_DESCRIPTION = 254;

class CTemplateOptionsPage : public CPropertyPage {
public:
    // The report is the caller's: the page only reads and writes its description.
    CTemplateOptionsPage(UINT captionId, CGREReport* report);

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    // The composed description goes to the report once the exchange passed.
    void OnOK() override;
    void OnCancel() override {}
    BOOL OnSetActive() override { return CPropertyPage::OnSetActive(); }
    BOOL OnKillActive() override { return UpdateData(true); }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The description as stored: the kind's prefix, then the text.
    CString m_description;
    CGREReport* m_report;
};

// Command 116: the page in a sheet of its own over the Design window's report.
LRESULT TemplateOptionsSheet(DesignerInstance* inst);
