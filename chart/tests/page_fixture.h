// One chart page in a sheet over a chart in a host window, driven as a user would: the
// chart as given, the controls changed, then OK, "Apply Now", Cancel or a change of tab
// (to a page without options); the chart's properties and its change notices afterwards.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dialog_fixture.h"
#include "sheet_fixture.h"

enum class PageEnd { Ok, Apply, Cancel, TabChange };

using PageMaker = std::function<std::unique_ptr<CGraphPropertyPage>(CGraph*, HWND)>;

struct PageRun {
    int notices = 0;          // change notices the host window received
    bool modified = false;    // the chart's modified flag afterwards
    INT_PTR result = 0;       // the sheet's result
};

// Runs the page: before sets the chart up, edit acts on the page's window (it may run
// in several steps, one per function), end closes.
PageRun RunPage(ChartHost& host, const PageMaker& make, const std::function<void(CGraph&)>& before,
                std::vector<std::function<void(HWND page)>> edits, PageEnd end);

template <typename Page>
PageMaker Make() {
    return [](CGraph* chart, HWND owner) { return std::make_unique<Page>(chart, owner); };
}

// One row of a page's table of cases: {chart before, controls set, how the sheet ends,
// properties after, whether the owner was told}.
struct PageCase {
    const char* what;
    std::function<void(CGraph&)> before;
    std::vector<std::function<void(HWND)>> edits;
    PageEnd end;
    std::function<void(const CGraph&)> after;
    bool notice;
};

// Each case over a fresh chart; a case that tells the owner also marks the chart modified.
void RunPageCases(const PageMaker& make, const std::vector<PageCase>& cases);
