// The sheet opened for an entry of the class palette: over the entry's report file, or a
// new report, with its inputs made to match the data source's columns first.
#include "cgrereport.h"
#include "hvctl.h"
#include "pagesizepage.h"
#include "reportctlprops.h"
#include "reportsheet.h"

int CReportCtlProperties::EditProperties(CWnd* parent, int entry, CReportCtl* control) {
    CString path;
    m_dataMode = 0;
    if (auto* palette = dynamic_cast<CPaletteEntries*>(m_owner); palette && entry > 0) {
        palette->GetPaletteReportName(entry, path);
        m_dataMode = palette->GetPaletteEntry(entry);
    }
    // The temporary report goes on every way out, its engine window with it.
    CGREReport report;
    const bool isNew = path.IsEmpty();
    if (isNew ? !report.OpenNew() : !report.OpenFromFile(path)) {
        if (!isNew) HalvernMessageId(HVIDS_FILE_ERROR);
        return 0;
    }
    m_form = FormFromReport(&report);
    report.SendEngineMessage(WM_GRE_SET_PALETTE_SHOWN_1, 1, 0);
    report.SendEngineMessage(WM_GRE_SET_REPORT_MODE, 1, 0);
    if (m_dataMode != 0 || isNew) SyncInputsWithItems(&report);
    // A crosstab entry (mode 2) is made ready here: a designer on the report's engine
    // window, then BuildCrossTab with its Design window (the wizard fills the crosstab in)
    // and PrepareCrossTabBlocks. Without the designer the entry opens as it is, paired
    // like a plain one: a crosstab the wizard never filled would show nothing.
    BuildReportCtlPropertySheet(this, parent, &report, HVDLG_DATASOURCE, control);
    return 1;
}
