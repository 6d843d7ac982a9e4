// The control's property sheet, "Halvern Properties": its pages edit how the report
// pairs with the data source or which columns it lays out, its page and form, the tool
// bar and the control's settings over a temporary report, and OK moves them into that
// report and stores the design once, then lays the control out again.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"
#include "reportctlprops.h"

class CGREReport;
class CReportCtl;
class CGeneralPage;
class CToolBarPage;
class CPageSizePage;
class CReportInputsPage;
class CDataItemsPage;

// Dialog ids of the pages (also the first-page argument).
constexpr UINT HVDLG_DATASOURCE = 7008;
constexpr UINT HVDLG_DATAITEMS = 7009;  // the data page's template in data-items mode
constexpr UINT HVDLG_PAGESETUP = 7006;
constexpr UINT HVDLG_FORMS = 1154;
constexpr UINT HVDLG_TOOLBAR = 7005;
constexpr UINT HVDLG_GENERAL = 7003;
constexpr UINT HVIDS_SHEET_CAPTION = 61989;  // "Halvern Properties"
constexpr UINT HVIDS_ENTER_FILE_NAME = 61990;  // "Enter File Name."

// A page of the sheet: OK reaches the sheet's Apply.
class CReportPropPage : public CPropertyPage {
public:
    CReportPropPage(UINT templateId, UINT captionId, CReportCtlProperties* properties);
    void OnOK() override;
    CReportCtlProperties* m_properties;
};

class CReportPropSheet : public CPropertySheet {
public:
    CReportPropSheet(CWnd* parent, CReportCtlProperties* properties, CGREReport* report, CReportCtl* control);
    // Moves the pages' values into the report and stores the design: once per OK, however
    // many pages reach it.
    virtual int Apply();
    // Help: "velmora.hlp" beside the library, context 113.
    virtual void ShowHelp();
    void OnHelp() override { ShowHelp(); }

    CReportCtlProperties* m_properties;
    CGREReport* m_report;
    CPropertyPage* m_pageSizePage = nullptr;
    CPropertyPage* m_inputsPage = nullptr;
    CPropertyPage* m_dataItemsPage = nullptr;
    CReportCtl* m_control;
    // Set by the first Apply of an OK; its result.
    bool m_applied = false;
    int m_applyResult = 0;
};

// The pages a sheet shows: bit 1 data, 2 Page, 4 Forms, 8 ToolBar, 16 General; and the
// index of the first page among them (by its dialog id).
struct ReportSheetPlan {
    uint32_t pages;
    int first;
};
ReportSheetPlan PlanReportSheet(uint32_t flags, uint32_t commandMask, UINT firstPageId);

// Runs the sheet over the report; 1 when it ended with OK.
int BuildReportCtlPropertySheet(CReportCtlProperties* properties, CWnd* parent, CGREReport* report, UINT firstPage,
                                CReportCtl* control);
// Writes the pages' values into the report and stores the design; 1 when stored.
int ApplyToReport(CReportCtlProperties* properties, CGREReport* report, CReportInputsPage* inputs,
                  CDataItemsPage* dataItems, CPageSizePage* pageSize, CReportCtl* control);

// WinHelp on "velmora.hlp" in the library's folder, context 113.
void OpenLibraryHelp(HWND owner);
