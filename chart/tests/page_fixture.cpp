/*
 * Puts one property page into a modal sheet, turns the edits and the chosen ending into steps run
 * while the sheet is up, and returns what the chart and its host were left with. The table runner
 * repeats this with a new host per row and holds both the notices and the modified flag to the
 * same expectation.
 */
#include "page_fixture.h"

#include <gtest/gtest.h>

#include "modalsheet.h"
#include "sheetids.h"
#include "stylepages.h"

PageRun RunPage(ChartHost& host, const PageMaker& make, const std::function<void(CGraph&)>& before,
                std::vector<std::function<void(HWND page)>> edits, PageEnd end) {
    CGraph& chart = *host.chart;
    if (before) before(chart);
    host.Notices();
    // Taken after the setup, so that changes made by it are not counted as the page's.
    const int noticesBefore = host.Notices();
    std::unique_ptr<CGraphPropertyPage> page = make(&chart, host.window);
    CGraphPropertyPage other(IDD_STYLE_NOOP, 0);  // a page that leaves the chart alone
    CModalPropSheet sheet("Chart", host.window, 0);
    sheet.AddPage(page.get());
    sheet.AddPage(&other);
    std::vector<SheetStep> steps;
    for (auto& edit : edits) steps.push_back([&sheet, edit] { edit(ActivePage(sheet)); });
    steps.push_back([&sheet, end] {
        switch (end) {
        case PageEnd::Ok: Press(sheet.GetSafeHwnd(), IDOK); break;
        case PageEnd::Apply: Press(sheet.GetSafeHwnd(), ID_SHEET_APPLY_NOW); break;
        case PageEnd::Cancel: Press(sheet.GetSafeHwnd(), IDCANCEL); break;
        case PageEnd::TabChange: sheet.TabControl().SetCurSel(1); break;
        }
    });
    // Applying or changing the tab leaves the sheet open, so a further step closes it; otherwise
    // the modal run would not end.
    if (end == PageEnd::Apply || end == PageEnd::TabChange)
        steps.push_back([&sheet] { PostMessageA(sheet.GetSafeHwnd(), WM_CLOSE, 0, 0); });
    PageRun run;
    run.result = RunSheet(sheet, std::move(steps));
    run.notices = host.Notices() - noticesBefore;
    run.modified = chart.IsModified();
    return run;
}

void RunPageCases(const PageMaker& make, const std::vector<PageCase>& cases) {
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChartHost host;
        const PageRun run = RunPage(host, make, c.before, c.edits, c.end);
        c.after(*host.chart);
        EXPECT_EQ(run.notices > 0, c.notice);
        EXPECT_EQ(run.modified, c.notice);
    }
}
