// The control's way into its property sheet: the five sheet commands of its tool bar and
// the hosts' calls open the sheet over a temporary report of the control's design.
#include "cgrereport.h"
#include "pagesizepage.h"
#include "reportctl.h"
#include "reportsheet.h"

int CReportCtl::OpenPropertySheet(CWnd* owner, UINT firstPage) {
    if (!m_properties) return 0;
    UpdateSourceInputs();
    // The temporary report goes on every way out, its engine window with it.
    CGREReport report;
    if (!m_properties->HasReportDesign()) {
        // Settings without a design yet (the palette's sheet was cancelled, say): the sheet
        // starts a new report over the source's columns, and OK stores it.
        if (!report.OpenNew()) return 0;
        m_properties->SyncInputsWithItems(&report);
    } else if (!m_properties->LoadReportDesign(&report)) {
        return 0;
    }
    // The sheet starts from the report's own page layout: a form kept from before (or
    // the constructor's labels) would be laid over the report by OK on any page.
    m_properties->m_form = FormFromReport(&report);
    const int accepted = BuildReportCtlPropertySheet(m_properties, owner, &report, firstPage, this);
    // A sheet whose control went while it was up ends as if cancelled, whatever closed it.
    return accepted && !WindowGone() ? 1 : 0;
}

namespace {
void openAt(CReportCtl* control, UINT page) {
    // While the in-place designer is open the commands only bring its frame up.
    if (control->m_designFrame) {
        ::BringWindowToTop(control->m_designFrame->m_hWnd);
        return;
    }
    control->OpenPropertySheet(control, page);
}
}  // namespace

void CReportCtl::OnDataSourceCmd() { openAt(this, HVDLG_DATASOURCE); }
void CReportCtl::OnPageSetupCmd() { openAt(this, HVDLG_PAGESETUP); }
void CReportCtl::OnFormsCmd() { openAt(this, HVDLG_FORMS); }
void CReportCtl::OnToolBarCmd() { openAt(this, HVDLG_TOOLBAR); }
void CReportCtl::OnGeneralCmd() { openAt(this, HVDLG_GENERAL); }
