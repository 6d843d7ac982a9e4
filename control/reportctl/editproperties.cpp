// The sheet opened for an entry of the class palette: over the entry's report file, or a
// new report, with its inputs made to match the data source's columns first; a crosstab
// entry gets its crosstab from the designer's wizard before the sheet.
#include "cgrereport.h"
#include "classpalette.h"
#include "crosstabprep.h"
#include "designlauncher.h"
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
        if (!isNew) ReportFileNotOpened(path);
        return 0;
    }
    m_form = FormFromReport(&report);
    report.SendEngineMessage(WM_GRE_SET_PALETTE_SHOWN_1, 1, 0);
    report.SendEngineMessage(WM_GRE_SET_REPORT_MODE, 1, 0);
    if (m_dataMode != 0 || isNew) SyncInputsWithItems(&report);
    if (m_dataMode == PALETTE_CROSSTAB) {
        // The wizard runs in a designer over the report's own engine window. The designer
        // goes as soon as the crosstab is made, and with it its pin on the library and
        // its start of the custom controls: nothing of it outlives this call.
        DesignerLauncherWnd launcher;
        if (!launcher.CreateDesignerWindow(report.GetEngineWindow())) return 0;
        launcher.SendDesignCommand(DSNCMD_CLOSEPREVIEW);
        BuildCrossTab(&report, m_sourceInputs, launcher.m_hWnd, parent ? parent->m_hWnd : nullptr);
        PrepareCrossTabBlocks(&report);
    }
    BuildReportCtlPropertySheet(this, parent, &report, HVDLG_DATASOURCE, control);
    return 1;
}
