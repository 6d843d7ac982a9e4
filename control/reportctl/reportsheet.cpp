#include "reportsheet.h"

#include <cstring>
#include <memory>
#include <vector>

#include "bastrelhost.h"
#include "breakgroups.h"
#include "cgrereport.h"
#include "dataitemspage.h"
#include "formspage.h"
#include "generalpage.h"
#include "inputspage.h"
#include "itemslayout.h"
#include "pagesizepage.h"
#include "reportctl.h"
#include "toolbarpage.h"

namespace {
// The pages' dialog ids in the order the pages are added: data, Page, Forms, ToolBar,
// General.
constexpr UINT kSheetPageIds[5] = {HVDLG_DATASOURCE, HVDLG_PAGESETUP, HVDLG_FORMS, HVDLG_TOOLBAR, HVDLG_GENERAL};
}  // namespace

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
    // The control went while the sheet was up: nothing is left to take the changes.
    if (m_control && m_control->WindowGone()) return m_applyResult = 0;
    m_applyResult = ApplyToReport(m_properties, m_report, static_cast<CReportInputsPage*>(m_inputsPage),
                                  static_cast<CDataItemsPage*>(m_dataItemsPage),
                                  static_cast<CPageSizePage*>(m_pageSizePage), m_control);
    return m_applyResult;
}

void CReportPropSheet::ShowHelp() { OpenLibraryHelp(m_hWnd); }

ReportSheetPlan PlanReportSheet(uint32_t flags, uint32_t commandMask, UINT firstPageId) {
    const uint32_t pages = (flags & HVF_RUNMODE) ? (commandMask & 31u) : 31u;
    int wanted = 0;
    for (int i = 1; i < 5; ++i)
        if (kSheetPageIds[i] == firstPageId) wanted = i;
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
    CReportInputsPage inputs(properties, report, &properties->m_sourceInputs);
    CDataItemsPage dataItems(properties, report, &properties->m_sourceInputs);
    CReportPropSheet sheet(parent, properties, report, control);
    const ReportSheetPlan plan = PlanReportSheet(properties->m_flags,
                                                 properties->m_commandMask ? *properties->m_commandMask : 0, firstPage);
    const bool itemsMode = properties->m_dataMode == 1;
    CPropertyPage* dataPage = itemsMode ? static_cast<CPropertyPage*>(&dataItems) : &inputs;
    CPropertyPage* pages[5] = {dataPage, &pageSize, &forms, &toolBar, &general};
    for (int i = 0; i < 5; ++i) {
        if (!((plan.pages >> i) & 1)) continue;
        // An absent first page is outside what callers ask: the sheet opens on its first.
        if (kSheetPageIds[i] == firstPage) sheet.m_startPage = UINT(plan.first);
        sheet.AddPage(pages[i]);
    }
    const bool withData = plan.pages & 1, withPage = plan.pages & 2, withForms = plan.pages & 4;
    if (withData && itemsMode) sheet.m_dataItemsPage = &dataItems;
    if (withData && !itemsMode) sheet.m_inputsPage = &inputs;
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

int ApplyToReport(CReportCtlProperties* properties, CGREReport* report, CReportInputsPage* inputs,
                  CDataItemsPage* dataItems, CPageSizePage* pageSize, CReportCtl* control) {
    ApplyPageSetup(properties, report, pageSize);
    if (properties->m_dataMode == 1) {
        // Only a new choice lays the report out again: the layout starts by clearing the
        // report, and whatever was designed on it since would go for nothing.
        if (dataItems && dataItems->ChoiceChanged() &&
            !BuildLayoutFromItems(report, properties->m_sourceInputs, dataItems->m_chosen))
            return 0;
    } else if (!ApplyReportInputs(properties, report, inputs)) {
        return 0;
    }
    // A report without break groups takes them from the data source's selection order.
    if (control && !report->GetGroup(1)) {
        std::vector<std::string> names;
        if (ReadSelectionOrder(control, names) && !names.empty()) CreateBreakGroups(properties, report, names);
    }
    if (!properties->SaveReportDesign(report)) return 0;
    if (control) control->ApplyToolBarLayout();
    return 1;
}
