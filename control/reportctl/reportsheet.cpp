#include "reportsheet.h"

#include <cstring>
#include <memory>
#include <vector>

#include "bastrelhost.h"
#include "breakgroups.h"
#include "cgrereport.h"
#include "formspage.h"
#include "generalpage.h"
#include "pagesizepage.h"
#include "reportctl.h"
#include "toolbarpage.h"

void OpenLibraryHelp(HWND owner) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(ClModuleInstance(), path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (slash) slash[1] = '\0';
    lstrcatA(path, "velmora.hlp");
    WinHelpA(owner, path, HELP_CONTEXT, 113);
}

CReportPropPage::CReportPropPage(UINT templateId, UINT captionId, CReportCtlProperties* properties)
    : CPropertyPage(templateId, captionId), m_properties(properties) {}

void CReportPropPage::OnOK() {
    SetModified(false);
    if (auto* sheet = dynamic_cast<CReportPropSheet*>(m_pSheet)) sheet->Apply();
}

CReportPropSheet::CReportPropSheet(CWnd* parent, CReportCtlProperties* properties, CGREReport* report,
                                   CReportCtl* control)
    : CPropertySheet(HVIDS_SHEET_CAPTION, parent), m_properties(properties), m_report(report), m_control(control) {
    m_hasHelp = true;
}

int CReportPropSheet::Apply() {
    // Every page that OK reaches calls here; the report is written and stored once.
    if (m_applied) return m_applyResult;
    m_applied = true;
    m_applyResult =
        ApplyToReport(m_properties, m_report, static_cast<CPageSizePage*>(m_pageSizePage), m_control);
    return m_applyResult;
}

void CReportPropSheet::ShowHelp() { OpenLibraryHelp(m_hWnd); }

ReportSheetPlan PlanReportSheet(uint32_t flags, uint32_t commandMask, UINT firstPageId) {
    // In the order the pages are added: data, Page, Forms, ToolBar, General.
    static constexpr UINT ids[5] = {HVDLG_DATASOURCE, HVDLG_PAGESETUP, HVDLG_FORMS, HVDLG_TOOLBAR, HVDLG_GENERAL};
    const uint32_t pages = (flags & HVF_RUNMODE) ? (commandMask & 31u) : 31u;
    int wanted = 0;
    for (int i = 1; i < 5; ++i)
        if (ids[i] == firstPageId) wanted = i;
    int first = 0;
    for (int i = 0; i < wanted; ++i) first += (pages >> i) & 1;
    return {pages, first};
}

int BuildReportCtlPropertySheet(CReportCtlProperties* properties, CWnd* parent, CGREReport* report, UINT firstPage,
                                CReportCtl* control) {
    CPageSizePage pageSize(properties, report);
    CFormsPage forms(properties);
    CToolBarPage toolBar(properties);
    CGeneralPage general(properties);
    CReportPropSheet sheet(parent, properties, report, control);
    const ReportSheetPlan plan =
        PlanReportSheet(properties->m_flags, properties->m_commandMask ? *properties->m_commandMask : 0, firstPage);
    // The data pages are not part of this sheet yet: the pages added are
    // those of the plan that exist, and the first page is found among them.
    static constexpr UINT ids[5] = {HVDLG_DATASOURCE, HVDLG_PAGESETUP, HVDLG_FORMS, HVDLG_TOOLBAR, HVDLG_GENERAL};
    CPropertyPage* pages[5] = {nullptr, &pageSize, &forms, &toolBar, &general};
    for (int i = 0; i < 5; ++i) {
        if (!((plan.pages >> i) & 1) || !pages[i]) continue;
        if (ids[i] == firstPage) sheet.m_startPage = UINT(sheet.GetPageCount());
        sheet.AddPage(pages[i]);
    }
    const bool withPage = plan.pages & 2, withForms = plan.pages & 4;
    if (withPage) sheet.m_pageSizePage = &pageSize;
    if (withPage && withForms) {
        forms.m_pageSizePage = &pageSize;
        pageSize.m_formsPage = &forms;
    }
    const LONG token = BastrelModalBegin(0);
    const INT_PTR answer = sheet.DoModal();
    BastrelModalEnd(token);
    return answer == IDOK ? 1 : 0;
}

int ApplyToReport(CReportCtlProperties* properties, CGREReport* report, CPageSizePage* pageSize, CReportCtl* control) {
    ApplyPageSetup(properties, report, pageSize);
    // A report without break groups takes them from the data source's selection order.
    if (control && !report->GetGroup(1)) {
        std::vector<std::string> names;
        if (ReadSelectionOrder(control, names) && !names.empty()) CreateBreakGroups(properties, report, names);
    }
    if (!properties->SaveReportDesign(report)) return 0;
    if (control) control->ApplyToolBarLayout();
    return 1;
}
