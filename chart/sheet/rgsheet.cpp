// The report chart's property sheet: the chart's own pages with the report's data,
// titles and sample pages, run modally over the report chart window's lists.
#include "rgsheet.h"

#include <memory>
#include <new>
#include <string>

#include "graphsheet.h"
#include "hvgraph.h"
#include "modalsheet.h"
#include "reportpages.h"
#include "sheetids.h"
#include "sheetmodule.h"
#include "zorvath.h"

namespace {

constexpr int kSampleEntry = 14;
constexpr int kFieldEntries[] = {16, 17, 18, 19};
constexpr int kFieldStateEntry = 17;

bool bound(const CHVGraph& chart) { return chart.m_owner ? chart.m_owner->m_bound != 0 : chart.m_ownerBound != 0; }

}  // namespace

ReportSheetPlan PlanReportSheet(const CHVGraph& chart, int page) {
    ReportSheetPlan plan;
    const bool isBound = bound(chart);
    if (isBound) {
        bool any = chart.GetPageState(16) == 0;
        for (int entry = 0; entry <= 13; ++entry) any = any || chart.GetPageState(entry) == 0;
        if (!any) return plan;
    }
    for (int entry = 0; entry <= 13; ++entry)
        if (!isBound || chart.GetPageState(entry) == 0) plan.entries.push_back(entry);
    if (!isBound) plan.entries.push_back(kSampleEntry);
    if (!isBound || chart.GetPageState(kFieldStateEntry) == 0)
        for (int entry : kFieldEntries) plan.entries.push_back(entry);
    plan.show = !plan.entries.empty();
    // The tab counts the pages as they are added: a bound chart's field pages by state 17.
    if (page >= 0 && page <= 19)
        for (int entry : plan.entries)
            if (entry < page) ++plan.startTab;
    return plan;
}

void CHVGraph::EditProperties(CHVGraph* chart, int page, int flag, HWND parent) {
    if (!chart) return;
    const ReportSheetPlan plan = PlanReportSheet(*chart, page);
    if (!plan.show) return;
    const std::string caption =
        bound(*chart) ? std::string(static_cast<const char*>(chart->PropertyCaption)) : SheetString(IDS_GRAPH_TITLE);
    HWND owner = parent ? parent : chart->GetSafeHwnd();
    // Declared first, so it goes after every page.
    std::unique_ptr<CModalPropSheet> sheet(new (std::nothrow) CModalPropSheet(caption.c_str(), owner, plan.startTab));
    if (!sheet) return;

    CZorvathGraph* window = chart->m_owner;
    ChartSheetPages shared(chart, owner);
    auto make = [](CGraphPropertyPage* page) { return std::unique_ptr<CGraphPropertyPage>(page); };
    std::unique_ptr<CGraphPropertyPage> report[] = {
        make(new (std::nothrow) CGGraphPropDlg(window)),       make(new (std::nothrow) CTitlesDialog(window)),
        make(new (std::nothrow) CSampleDialog()),              make(new (std::nothrow) CGGraphPropRowsDlg(window)),
        make(new (std::nothrow) CGGraphPropSeriesDlg(window)), make(new (std::nothrow) CGGraphPropValuesDlg(window)),
        make(new (std::nothrow) CGGraphPropStatsDlg(window)),
    };
    auto pageOf = [&](int entry) -> CGraphPropertyPage* {
        if (entry == 3 || entry == 4) return report[entry - 3].get();
        if (entry == kSampleEntry) return report[2].get();
        if (entry >= 16 && entry <= 19) return report[entry - 13].get();
        return shared.Page(entry);
    };
    for (int entry : plan.entries)
        if (CGraphPropertyPage* p = pageOf(entry)) sheet->AddPage(p);
    if (sheet->GetPageCount() == 0) return;
    sheet->SetMultiRow(flag != 0);
    sheet->DoModal();
}

void CHVGraph::ShowPropertySheet(int page) {
    CZorvathGraph* window = m_owner;
    if (!window) return;
    // The host may take the chart window, its parent or its owner away while the sheet
    // is up: both objects stay until the sheet is done, and then nothing of them is used.
    const LoopHold<CZorvathGraph> windowHold(window);
    const LoopHold<CHVGraph> chartHold(this);
    window->m_editDefinition = window->m_definition;
    window->m_currentSource = window->m_definition.GetName();
    for (uint16_t code : {RG_NOTIFY_SHEET_OPENING, RG_NOTIFY_FILL_ROWS, RG_NOTIFY_FILL_SERIES, RG_NOTIFY_FILL_VALUES,
                          RG_NOTIFY_FILL_STATS, RG_NOTIFY_FILL_NUMBER_PICTURES, RG_NOTIFY_FILL_DATE_PICTURES}) {
        window->Notify(code);
        if (windowHold.WindowGone()) return;
    }
    // Only what this sheet changes is told afterwards.
    m_modified = 0;
    EditProperties(this, page, 1, nullptr);
    if (windowHold.WindowGone() || chartHold.WindowGone()) return;
    window->m_editDefinition.EmptyLists();
    window->m_rowFields.RemoveAll();
    window->m_seriesFields.RemoveAll();
    window->m_valueFields.RemoveAll();
    window->m_stats.RemoveAll();
    window->m_numberPictures.RemoveAll();
    window->m_datePictures.RemoveAll();
    window->m_sources.RemoveAll();
    window->m_currentSource = "";
    NotifyChanged();
}
