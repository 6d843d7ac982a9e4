// The host's way into the control's property sheet.
#include "hvctl.h"
#include "reportctl.h"
#include "reportsheet.h"

extern "C" HV_API LONG WINAPI HV_DoPropertyDialog(HWND window, HWND owner, WORD page) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control) return 0;
    static constexpr UINT pages[] = {HVDLG_DATASOURCE, HVDLG_PAGESETUP, HVDLG_FORMS, HVDLG_TOOLBAR, HVDLG_GENERAL};
    if (page < 1 || page > 5) return 0;
    // The sheet's loop from inside the control's work (an event of its run) would stand in
    // the middle of that work's page: refused, and said why.
    if (control->AtWork()) {
        SetLastError(ERROR_BUSY);
        return 0;
    }
    return control->OpenPropertySheet(owner ? CWnd::FromHandle(owner) : nullptr, pages[page - 1]);
}
