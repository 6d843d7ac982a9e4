// The Page page of the control's sheet: page size, margins, columns, gutter and detail
// height in thousandths of an inch, shown as inches or metric, with the column width
// they leave; its values come from the report or from the form chosen on the Forms page.
#pragma once
#include <cstdint>

#include "paperform.h"
#include "reportsheet.h"

constexpr int HVC_PAGE_WIDTH = 2076, HVC_PAGE_HEIGHT = 2077, HVC_COLUMN_WIDTH = 2078, HVC_DETAIL_HEIGHT = 2079,
              HVC_COLUMNS = 2080, HVC_TOP = 2071, HVC_BOTTOM = 2072, HVC_LEFT = 2073, HVC_RIGHT = 2074,
              HVC_GUTTER = 2075;

class CFormsPage;

// The most columns of at least 125 that fit between the margins with the gutter.
uint32_t MaximumColumns(int32_t width, int32_t left, int32_t right, uint32_t gutter);
// The width each column gets (never below 0; 0 without columns).
int32_t ColumnWidthOf(int32_t width, int32_t left, int32_t right, int32_t gutter, int32_t columns);

class CPageSizePage : public CReportPropPage {
public:
    CPageSizePage(CReportCtlProperties* properties, CGREReport* report);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The values of the form, or of the report without one.
    void LoadValues(const CPaperForm* form);
    // The Forms page picked a form (null: "Custom").
    void TakeForm(const CPaperForm* form);
    // The form the Forms page has selected, or null.
    const CPaperForm* StartForm() const;

    int m_changedMark = 0;
    int32_t m_columns = 1;
    CPaperFormList m_forms;
    int m_metric;
    int m_initialised = 0;
    CFormsPage* m_formsPage = nullptr;
    uint32_t m_gutter = 0;
    int32_t m_columnWidth = 0;
    int32_t m_detailHeight = 0;
    int32_t m_pageWidth = 8500;
    int32_t m_pageHeight = 11000;
    int32_t m_left = 1250;
    int32_t m_top = 1000;
    int32_t m_right = 1250;
    int32_t m_bottom = 1000;
    CGREReport* m_report;

private:
    void updateColumnWidth();
    bool m_loading = false;
};

// Writes the chosen form, or the page's values when it was shown, into the report.
int ApplyPageSetup(CReportCtlProperties* properties, CGREReport* report, CPageSizePage* page);
// The number of the form the report is laid out for, or 0.
int32_t FormFromReport(CGREReport* report);
