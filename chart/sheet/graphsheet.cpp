/*
 * Plans which property pages a chart offers, makes them and runs the sheet modally.
 * BuildGraphSheet does the work, and ShowPropertySheet calls it with defaults: it plans the
 * entries, makes the pages, drops the entries whose page is null, and only then turns the
 * requested entry into a tab position. Plan, page lookup and tab search all speak in entry
 * numbers, which differ from tab positions as soon as one page is missing. Apart from the caller's
 * extra page, the pages belong to locals of that call and live until it returns.
 */
#include "graphsheet.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "axispage.h"
#include "backgroundpage.h"
#include "bastrelhost.h"
#include "cgraph.h"
#include "designpage.h"
#include "fontspage.h"
#include "galleries.h"
#include "markerspage.h"
#include "modalsheet.h"
#include "page3d.h"
#include "datapagesfactory.h"
#include "sheetids.h"
#include "sheetmodule.h"
#include "stylepages.h"
#include "trendspage.h"

namespace {

constexpr int kExtraEntry = 17;
constexpr int kDesignEntry = 14;
// This entry is absent from kEntries, so no tab stands for it and the tab search passes over it
// too.
constexpr int kHelpEntry = 15;
// The entries of the page list, in tab order.
constexpr int kEntries[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kDesignEntry, 16};

template <typename Page, typename... Args>
std::unique_ptr<CGraphPropertyPage> make(Args... args) {
    // A failed allocation of the page object gives null rather than an exception; BuildGraphSheet
    // then leaves that tab out.
    return std::unique_ptr<CGraphPropertyPage>(new (std::nothrow) Page(args...));
}

}  // namespace

GraphSheetPlan PlanGraphSheet(const CGraph& chart, bool extraPage) {
    GraphSheetPlan plan;
    plan.allPages = chart.m_live == 0;
    for (int entry : kEntries) {
        const bool offered = plan.allPages || (entry != kDesignEntry && chart.GetPageState(entry) == 0);
        if (offered) plan.entries.push_back(entry);
    }
    // The extra page counts here even when its state withholds it below. The entries may then be
    // empty although show is true, and BuildGraphSheet's check for an empty list still ends the
    // call.
    plan.show = !plan.entries.empty() || extraPage;
    if (extraPage && (plan.allPages || chart.GetPageState(kExtraEntry) == 0)) plan.entries.push_back(kExtraEntry);
    return plan;
}

// Counts the offered entries below the requested one. With entries 0, 2, 5, 16, page 5 gives tab
// 2, page 3 also gives tab 2 (the next one offered), and page 17 counts 4 and is cut to 3. An
// empty list gives 0.
int GraphSheetInitialTab(const std::vector<int>& entries, int page) {
    int tab = 0;
    for (int entry : entries)
        if (entry < page && entry != kHelpEntry) ++tab;
    return std::min(tab, std::max(0, static_cast<int>(entries.size()) - 1));
}

// The result indexes ChartSheetPages::style. Types without a case, such as 0, 12, 13, 19 and 22,
// get the kStyleNoop page.
GraphStylePage StylePageOf(int type) {
    switch (type) {
    case 1: case 2: return kStylePie;
    case 10: return kStylePolar;
    case 9: return kStyleScatter2D;
    case 6: case 7: case 15: case 16: return kStyleLine2D;
    case 3: return kStyleBar2D;
    case 8: case 14: return kStyleArea;
    case 5: return kStyleGantt;
    case 11: case 18: return kStyleHLC;
    case 17: return kStyleBoxWhisker;
    case 4: return kStyleBar3D;
    case 21: return kStyleScatter3D;
    case 20: return kStyleSurface;
    default: return kStyleNoop;
    }
}

// The style initialisers must keep the order of GraphStylePage, because the array is indexed by
// it. The style pages are made before the galleries that point to them, and go after them on
// destruction.
ChartSheetPages::ChartSheetPages(CGraph* c, HWND owner)
    : chart(c),
      style{make<CPPStylePie>(c, owner),        make<CPPStylePolar>(c, owner),     make<CPPStyleNoop>(c, owner),
            make<CPPStyleScatter2D>(c, owner),  make<CPPStyleLine2D>(c, owner),    make<CPPStyleBar2D>(c, owner),
            make<CPPStyleArea>(c, owner),       make<CPPStyleGantt>(c, owner),     make<CPPStyleHLC>(c, owner),
            make<CPPStyleBoxWhisker>(c, owner), make<CPPStyleBar3D>(c, owner),     make<CPPStyleScatter3D>(c, owner),
            make<CPPStyleSurface>(c, owner)},
      gallery2D(new (std::nothrow) CPPGallery2D(c, owner)),
      gallery3D(new (std::nothrow) CPPGallery3D(c, owner)),
      common{make<CPPAxis>(c, owner),    make<CPP3D>(c, owner),         make<CPPFonts>(c, owner),
             make<CPPMarkers>(c, owner), make<CPPTrends>(c, owner),     MakeOverlayPage(c, owner),
             MakeErrorBarPage(c, owner), make<CPPBackground>(c, owner), make<CPPSystem>(c, owner)} {
    // The galleries' style pages follow their type tables.
    if (gallery2D)
        for (int type : gallery2D->StyleTable()) gallery2D->AddStylePage(style[StylePageOf(type)].get());
    // A null style page is handed over as well, so that positions in the gallery's list stay in
    // step with its type table.
    if (gallery3D)
        for (int type : gallery3D->StyleTable()) gallery3D->AddStylePage(style[StylePageOf(type)].get());
}

// Defined here because the header merely forward-declares the page classes, and unique_ptr needs
// the complete types to delete them.
ChartSheetPages::~ChartSheetPages() = default;

CGraphPropertyPage* ChartSheetPages::Page(int entry) const {
    if (entry == 0) return gallery2D.get();
    if (entry == 1) return gallery3D.get();
    // Looked up from the chart's type at the time of the call, not from the type it had when the
    // pages were made.
    if (entry == 2) return style[StylePageOf(chart->GraphType)].get();
    // Entry 5 is common[0] and entry 13 is common[8]; entry 8, for example, gives common[3], the
    // markers page.
    if (entry >= 5 && entry <= 13) return common[entry - 5].get();
    return nullptr;
}

void CGraphPropertySheet::BuildGraphSheet(CGraph* chart, int page, int multiRow, HWND parent, CGraphPropertyPage* extra) {
    if (!chart) return;
    GraphSheetPlan plan = PlanGraphSheet(*chart, extra != nullptr);
    if (!plan.show) return;
    HWND owner = parent ? parent : chart->GetSafeHwnd();
    // Declared first, so it goes after every page.
    std::unique_ptr<CModalPropSheet> sheet;

    ChartSheetPages shared(chart, owner);
    std::unique_ptr<CGraphPropertyPage> others[] = {
        MakeDataPage(chart, owner), MakeTitlesPage(chart, owner), make<CPPDesign>(chart, owner),
        make<CAboutPropPage>(chart, owner),
    };
    auto pageOf = [&](int entry) -> CGraphPropertyPage* {
        if (entry == 3 || entry == 4) return others[entry - 3].get();
        if (entry == kDesignEntry) return others[2].get();
        if (entry == 16) return others[3].get();
        if (entry == kExtraEntry) return extra;
        return shared.Page(entry);
    };
    // A page that could not be made is left out, and the tab found among the others.
    std::vector<int> added;
    for (int entry : plan.entries)
        if (pageOf(entry)) added.push_back(entry);
    if (added.empty()) return;

    const std::string caption = plan.allPages ? SheetString(IDS_GRAPH_TITLE) : std::string(static_cast<const char*>(chart->PropertyCaption));
    sheet.reset(new (std::nothrow) CModalPropSheet(caption.c_str(), owner, GraphSheetInitialTab(added, page)));
    if (!sheet) return;
    sheet->SetMultiRow(multiRow != 0);
    for (int entry : added) sheet->AddPage(pageOf(entry));

    // The token from the begin call must reach the matching end call once the modal loop has
    // returned.
    const LONG token = BastrelModalBegin(0);
    sheet->DoModal();
    BastrelModalEnd(token);
    // What the pages stored stays in the chart; the sheet's answer is not needed.
}

void CGraph::ShowPropertySheet(int page) { CGraphPropertySheet::BuildGraphSheet(this, page, 1, nullptr, nullptr); }
