// The report chart's property sheet: which pages it offers a report chart, in which
// order, and the tab it opens at.
#pragma once
#include <vector>

class CHVGraph;

struct ReportSheetPlan {
    bool show = false;
    std::vector<int> entries;  // page numbers in tab order
    int startTab = 0;
};

// An unbound chart gets every page; a bound one the pages 0-13 whose state is 0, no
// sample, and the four field pages while state 17 is 0. A bound chart whose states 0-13
// and 16 are all set gets no sheet. The start tab is the number of pages offered below
// the one asked for (0 for a number outside 0-19).
ReportSheetPlan PlanReportSheet(const CHVGraph& chart, int page);
