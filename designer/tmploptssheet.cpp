// Command 116: the template options page in a sheet of its own over the Design window's
// report.
#include "cgrereport.h"
#include "plxinst.h"
#include "tmplopts.h"

LRESULT TemplateOptionsSheet(DesignerInstance* inst) {
    if (!inst || !IsWindow(inst->design) || !IsWindow(inst->engine) || !inst->report) {
        InternalError("PLXCMD", 116);
        return 0;
    }
    CGREReport report;
    if (!report.AttachWindow(inst->engine, inst->report)) return 0;
    bool gone = false;
    {
        CTemplateOptionsPage page(TPL_IDS_PAGE_TITLE, &report);
        CPropertySheet sheet(TPL_IDS_TITLE);
        sheet.m_parentWindow = inst->design;
        sheet.AddPage(&page);
        const LoopHold<DesignerInstance> loop(inst);
        sheet.DoModal();
        gone = loop.WindowGone();
    }
    report.DetachWindow();
    return gone ? 0 : 1;
}
