// The sheet over a class palette entry's report: what a newly placed control takes as
// its first design.
#include "classpalette.h"
#include "cgrereport.h"
#include "greproto.h"
#include "pagesizepage.h"
#include "reportsheet.h"

int CReportCtlProperties::EditProperties(CWnd* parent, int entry, CReportCtl* control) {
    const auto* palette = dynamic_cast<const ClassPaletteModel*>(m_owner);
    CString path;
    GetPaletteReportName(palette, entry, path);
    m_dataMode = GetPaletteEntry(palette, entry);
    // The temporary report goes on every way out, its engine window with it.
    CGREReport report;
    if (!(path.IsEmpty() ? report.OpenNew() : report.OpenFromFile(path))) return 0;
    m_form = FormFromReport(&report);
    report.SendEngineMessage(WM_GRE_SET_PALETTE_SHOWN_1, 1, 0);
    report.SendEngineMessage(WM_GRE_SET_REPORT_MODE, 1, 0);
    BuildReportCtlPropertySheet(this, parent, &report, HVDLG_DATASOURCE, control);
    return 1;
}
