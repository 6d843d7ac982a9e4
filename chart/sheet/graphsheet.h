// The chart's whole property sheet: which pages it offers for a chart, in which order,
// at which tab it opens, and the style page that serves each graph type.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

class CGraph;
class CGraphPropertyPage;
class CPPGallery2D;
class CPPGallery3D;

// The page-state entries of the pages in tab order (0 and 1 the galleries, 2 the style
// page, 3-13 the data, titles, axis, 3D, fonts, markers, trends, overlay, error bar,
// background and system pages, 14 design, 16 about, 17 the caller's extra page).
struct GraphSheetPlan {
    bool show = false;           // anything to show at all
    bool allPages = false;       // design mode: every page, under the chart's title
    std::vector<int> entries;    // the pages offered, by their entry
};

// Design mode (the chart not live) offers every page; live mode those whose state is 0,
// never the design page, and the extra page only while entry 17 is 0.
GraphSheetPlan PlanGraphSheet(const CGraph& chart, bool extraPage);
// The tab of the requested page among the entries (entry 15 never counts): its own tab,
// or the next one offered after it, the last at most.
int GraphSheetInitialTab(const std::vector<int>& entries, int page);

// The style pages, in the order the builder makes them.
enum GraphStylePage {
    kStylePie, kStylePolar, kStyleNoop, kStyleScatter2D, kStyleLine2D, kStyleBar2D, kStyleArea, kStyleGantt, kStyleHLC,
    kStyleBoxWhisker, kStyleBar3D, kStyleScatter3D, kStyleSurface, kStylePages
};
GraphStylePage StylePageOf(int graphType);

// The pages that the chart's sheet and the report chart's share, made for a chart: the
// style pages, the galleries linked to them, and the pages of entries 5 to 13 (axis to
// system). A page that could not be made is null.
struct ChartSheetPages {
    ChartSheetPages(CGraph* chart, HWND owner);
    ~ChartSheetPages();
    // The page of entry 0, 1, 2 (the chart's style page) or 5 to 13; null for the others.
    CGraphPropertyPage* Page(int entry) const;

    CGraph* chart;
    std::unique_ptr<CGraphPropertyPage> style[kStylePages];
    std::unique_ptr<CPPGallery2D> gallery2D;
    std::unique_ptr<CPPGallery3D> gallery3D;
    std::unique_ptr<CGraphPropertyPage> common[9];
};
