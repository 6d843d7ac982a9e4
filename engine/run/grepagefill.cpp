// Filling the pages of a run: the first-page request restarts the data and fills page
// 1, every next-page request fills the following page; each page is recorded into a
// memory metafile made against an information context of the display.
#include "grepagefill.h"

#include <algorithm>

#include "grecond.h"
#include "grectx.h"
#include "greoutput.h"
#include "grefetch.h"
#include "greheld.h"
#include "grenotif.h"
#include "grepagemf.h"
#include "grepageobj.h"
#include "greproto.h"
#include "grerg.h"
#include "grergput.h"
#include "grergrec.h"
#include "grestrings.h"
#include "spm.h"
#include "gremain.h"
#include "wendrix.h"

namespace {

// The page metafile of the screen: made against the display, drawn, closed.
struct PageRecording {
    HDC ic = nullptr;
    GrePageMetafile metafile;
    bool open() {
        // The device manager's screen context stands for an information context of the
        // display: making one per page costs more than filling the page.
        ic = SpmGetDisplayDC();
        return ic && metafile.open();
    }
    GreMetafileBitsPtr close() {
        ic = nullptr;
        return metafile.close();
    }
};

bool caching(const GreEngineContext* ctx) { return (ctx->engineFlags & GRE_FLAG_CACHE_PAGES) != 0; }

bool pagesDone(GreEngineContext* ctx) { return ctx->reportFooterOut && !ctx->pages.head; }

// The current page's metafile, objects and stores leave the context before the next
// page is made: kept pages own theirs, otherwise they are freed.
void dropCurrentPage(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    if (!p.metafileKept) GreFreeMetafileBits(p.metafile);
    p.metafile = nullptr;
    p.metafileKept = 0;
    GreFreePageStores(ctx);
    GreFreePageObjectList(&ctx->screenObjects, &ctx->screenObjectCount);
}

GrePageBookmark* bookmarkAt(GreEngineContext* ctx, int32_t page) {
    const GrePageRun& p = ctx->pages;
    return page >= 1 && page <= p.bookmarkCount ? p.bookmarkIndex[page - 1] : nullptr;
}

void setMode(GreEngineContext* ctx, int deviceClass) {
    GrePageRun& p = ctx->pages;
    p.deviceClass = deviceClass;
    p.mode = deviceClass == 1 ? 1 : deviceClass;
}

// The device side's object list of the page is emptied before it is drawn.
void freeDeviceObjects(GreEngineContext* ctx) {
    if (ctx->pages.mode == 1)
        GreFreePageObjectList(&ctx->screenObjects, &ctx->screenObjectCount);
    else
        GreFreePageObjectList(&ctx->printerObjects, &ctx->printerObjectCount);
}

void drawChain(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    p.drawPage = ctx->pageNumber;
    // A new recording: nothing selected or set in it yet.
    p.screenFont = p.screenPen = nullptr;
    p.screenAlign = 0xFFFFFFFFu;
    p.screenColour = p.screenBk = 0xFFFFFFFFu;
    p.screenBkMode = -1;
    GreFlushOutput(ctx);
    p.lastPageEmpty = !p.drawnSomething;
    p.lastPageKnown = pagesDone(ctx) ? 1 : 0;
}

// Records while the page is not complete, fetching the next row after each.
void outputRecords(GreEngineContext* ctx, bool haveRow) {
    GrePageRun& p = ctx->pages;
    while (haveRow) {
        if (GreHasPendingPageFooter(ctx)) {
            p.recordWaiting = 1;
            return;
        }
        if (!GreOutputRecord(ctx)) {
            // A block could not be made (memory): the data ends here.
            haveRow = false;
            break;
        }
        if (GreHasPendingPageFooter(ctx)) return;
        haveRow = GreFetchNext(ctx, GRE_FETCH_NEXT) != 0;
    }
    p.rowsExhausted = 1;
}

// Memory ran out for keeping the current page: it stays current as an unkept one, and
// so do the pages after it, made on from where the run stands (a page is kept only
// right after the kept ones). Keeping again at the next page would give it the wrong
// number, and laying out the kept pages again to stand behind the failed one would show
// that one again in place of the next. The user is told once in the run.
void tellNotKept(GreEngineContext* ctx) {
    GreHoldMessages hold(ctx);
    GreMessageBoxFromTable(ctx->window, IDS_LOW_RESOURCES, IDS_REPORT, MB_OK | MB_ICONEXCLAMATION);
}

// The current page is the run's own, made past the kept pages since one could not be
// kept: the next goes on from it.
bool pastKeptPages(const GreEngineContext* ctx) {
    const GrePageRun& p = ctx->pages;
    return p.metafile && !p.metafileKept && ctx->pageNumber > p.bookmarkCount;
}

// A page made on the screen: metafile, fill, bookmark, notice.
int recordPage(GreEngineContext* ctx, bool first) {
    GrePageRun& p = ctx->pages;
    PageRecording recording;
    if (!recording.open()) return 0;
    p.screenMetafile = &recording.metafile;
    const int made = first ? GreFillFirstPage(ctx, recording.ic, nullptr, 0) : GreStartPage(ctx, recording.ic, nullptr, 0);
    p.screenMetafile = nullptr;
    GreMetafileBitsPtr mf = recording.close();
    if (!made) return 0;
    p.metafile = mf.release();
    p.metafileKept = 0;
    if (caching(ctx) && ctx->pageNumber == p.bookmarkCount + 1) {
        if (!GreAddPageBookmark(ctx))
            tellNotKept(ctx);
        else if (pagesDone(ctx))
            p.keptAll = 1;
    }
    GreNotify(ctx, 0, GRE_NOTE_PAGE, static_cast<uint32_t>(ctx->pageNumber), 0, 0, 0);
    return 1;
}

// Lays out pages without drawing until the run stands on `page` (kept pages were made
// from this run, but printing or an export may have driven it elsewhere since): on
// from where it stands, or from the start when it is past the page.
void catchUp(GreEngineContext* ctx, int32_t page) {
    if (ctx->pageNumber == page) return;
    HDC ic = SpmGetDisplayDC();
    if (!ic) return;
    if (ctx->pageNumber > page || ctx->pageNumber < 1) GreFillFirstPage(ctx, ic, nullptr, 1);
    while (ctx->pageNumber < page && GreStartPage(ctx, ic, nullptr, 1)) {
    }
    GreFreePageStores(ctx);
    GreFreePageObjectList(&ctx->screenObjects, &ctx->screenObjectCount);
}

}  // namespace

// Devices and heights ----------------------------------------------------------------------

int GrePageDeviceClass(GreEngineContext* ctx, HDC dc) {
    if (GreOutputMode(ctx)) return 2;
    const int technology = dc ? GetDeviceCaps(dc, TECHNOLOGY) : -1;
    switch (technology) {
    case DT_RASDISPLAY: return 1;
    case DT_RASPRINTER:
    case DT_PLOTTER:
    case 11: return 2;
    case DT_CHARSTREAM: return 4;
    default:
        GreMessageBoxFromTable(ctx->window, IDS_DEVICE_NOT_SUPPORTED, IDS_REPORT, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
}

void GrePageHeaderFooterHeights(GreEngineContext* ctx, GreHeightPair* header, GreHeightPair* footer) {
    auto height = [&](uint16_t slot) {
        GreHeightPair pair{ctx->runBlocks[GRE_GROUP_PAGE][slot], 0};
        const auto* block = GreRecordAs<GreBlockRec>(ctx, pair.block, GRE_KIND_BLOCK);
        if (!block || (block->flags & GRE_BLOCK_SUPPRESSED)) return pair;
        int32_t sum = 0;
        for (uint32_t l = block->firstLine; const auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
             l = line->next)
            if (!(line->flags & GRE_LINE_SUPPRESSED)) sum += std::max(line->height, line->minimumHeight);
        pair.height = std::max({block->minimumHeight, GreBlockItemsBottom(ctx, block), sum});
        return pair;
    };
    if (header) *header = height(GRE_SLOT_HEADER);
    if (footer) *footer = height(GRE_SLOT_FOOTER);
}

// Filling ------------------------------------------------------------------------------------

int GreFillFirstPage(GreEngineContext* ctx, HDC reference, HDC recording, int noDrawing) {
    GreHoldMessages hold(ctx);
    GrePageRun& p = ctx->pages;
    p.noDrawing = noDrawing;
    const int deviceClass = GrePageDeviceClass(ctx, reference);
    if (!deviceClass) return 0;
    setMode(ctx, deviceClass);
    p.recordingDC = recording;

    GreRestartData(ctx);
    ctx->reportHeaderOut = ctx->reportFooterOut = ctx->allFootersOut = ctx->lastOutputDetail = 0;
    ctx->pageNumber = 1;
    ctx->fillPage = 1;
    ctx->runBlockKind = GRE_GROUP_PAGE;
    p.rowsExhausted = p.recordWaiting = 0;
    p.lastPageKnown = 0;
    p.lastPageEmpty = 0;
    p.forcedPages = 0;
    GreStartPagination(ctx);
    freeDeviceObjects(ctx);
    GreSuppressClearAll(ctx);

    const int haveRow = GreFetchNext(ctx, GRE_FETCH_FIRST);
    // The page starts with its header, or with the report header in its place.
    const uint32_t reportHeader = ctx->runBlocks[GRE_GROUP_REPORT][GRE_SLOT_HEADER];
    const auto* rh = GreRecordAs<GreBlockRec>(ctx, reportHeader, GRE_KIND_BLOCK);
    const bool reportHeaderShown = rh && !GreEvalConditionFormula(ctx, rh->condition);
    if (reportHeaderShown && !ctx->reportOption) {
        GrePageHeaderFooterHeights(ctx, &p.headerHeight, &p.footerHeight);
        p.footerTop = ctx->pageAreaHeight - p.footerHeight.height;
        p.position = p.pageHeaderHeight = p.reportHeaderHeight = 0;
        p.column = 1;
        p.bottomLimit = ctx->pageAreaHeight - p.footerHeight.height;
        GreOutputReportHeader(ctx);
    } else {
        GreOutputNewPage(ctx);
        GreOutputReportHeader(ctx);
    }
    if (!haveRow && ctx->inputCount) {
        // No row at all: the report's own blocks.
        p.rowsExhausted = 1;
        ctx->allFootersOut = 1;
        GreOutputReportFooter(ctx);
    } else {
        // A report without inputs is one record.
        outputRecords(ctx, haveRow || !ctx->inputCount);
        if (!ctx->inputCount) p.rowsExhausted = 1;
        if (p.rowsExhausted && !GreHasPendingPageFooter(ctx)) GreOutputBreakFooters(ctx);
    }
    drawChain(ctx);
    return 1;
}

int GreStartPage(GreEngineContext* ctx, HDC reference, HDC recording, int noDrawing) {
    GrePageRun& p = ctx->pages;
    if (!ctx->runOpen || pagesDone(ctx) || ctx->pageNumber < 1) return 0;
    GreHoldMessages hold(ctx);
    p.noDrawing = noDrawing;
    const int deviceClass = GrePageDeviceClass(ctx, reference);
    if (!deviceClass) return 0;
    setMode(ctx, deviceClass);
    p.recordingDC = recording;
    freeDeviceObjects(ctx);
    ++ctx->pageNumber;
    if (!GreHasPendingPageFooter(ctx)) {
        if (!p.rowsExhausted) {
            bool haveRow;
            if (p.recordWaiting) {
                p.recordWaiting = 0;
                haveRow = true;
            } else {
                haveRow = GreFetchNext(ctx, GRE_FETCH_NEXT) != 0;
            }
            outputRecords(ctx, haveRow);
        }
        if (p.rowsExhausted && !GreHasPendingPageFooter(ctx)) GreOutputBreakFooters(ctx);
    }
    drawChain(ctx);
    return 1;
}

int GreRunHasMorePages(GreEngineContext* ctx) {
    return ctx && ctx->runOpen && ctx->pageNumber >= 1 && !pagesDone(ctx) ? 1 : 0;
}

GrePreviewAside::GrePreviewAside(GreEngineContext* ctx) : ctx_(ctx), page_(GreCurrentPageNumber(ctx)) {
    if (page_ < 1 || ctx->pages.metafileKept) return;
    stores_ = ctx->pageStores;
    ctx->pageStores = GrePageStores{};
    deviceClass_ = ctx->pages.deviceClass;
    mode_ = ctx->pages.mode;
}

int GrePreviewAside::restore() {
    if (done_) return result_;
    done_ = true;
    GreEngineContext* ctx = ctx_;
    // What the print or export left in the context's stores is no page's.
    GreFreePageStores(ctx);
    GreFreePageObjectList(&ctx->printerObjects, &ctx->printerObjectCount);
    if (page_ < 1 || !ctx->runOpen) {
        GreFreePageStores(&stores_);
        return result_ = 0;
    }
    GrePageRun& p = ctx->pages;
    if (p.metafileKept && bookmarkAt(ctx, page_)) return result_ = 1;
    if (caching(ctx)) {
        // A page that should have been kept and is not: kept pages are made in order,
        // all of them again up to the page.
        GreFreePageStores(&stores_);
        GreFreePageBookmarks(ctx);
        GreResetPageBookmarks(ctx);
        if (!GreCreatePageMetafile(ctx)) return result_ = 0;
        while (GreCurrentPageNumber(ctx) < page_ && GreBeginPageRecording(ctx)) {
        }
        return result_ = GreCurrentPageNumber(ctx) == page_ ? 1 : 0;
    }
    if (ctx->pageNumber != page_) {
        // The page's screen objects wait aside while pages are laid out on the screen.
        GrePageObject* objects = ctx->screenObjects;
        const uint32_t objectCount = ctx->screenObjectCount;
        ctx->screenObjects = nullptr;
        ctx->screenObjectCount = 0;
        if (ctx->pageNumber > page_ || ctx->pageNumber < 1) GreLineBackgroundsSave(ctx, 0);
        catchUp(ctx, page_);
        ctx->screenObjects = objects;
        ctx->screenObjectCount = objectCount;
    }
    if (ctx->pageNumber != page_) {
        // The run no longer reaches the page: it shows none.
        GreFreePageStores(&stores_);
        dropCurrentPage(ctx);
        return result_ = 0;
    }
    ctx->pageStores = stores_;
    stores_ = GrePageStores{};
    p.deviceClass = deviceClass_;
    p.mode = mode_;
    p.recordingDC = nullptr;
    p.noDrawing = 0;
    return result_ = 1;
}

int GreCreatePageMetafile(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    GrePageRun& p = ctx->pages;
    if (caching(ctx) && p.firstBookmark) {
        int32_t n = 1, d = 1;
        GreEffectiveZoom(ctx, &n, &d);
        // Pages are recorded in zoomed pixels: any change of the zoom makes them stale.
        if (n != p.cachedZoom[0] || d != p.cachedZoom[1]) {
            GreFreePageBookmarks(ctx);
            GreResetPageBookmarks(ctx);
        } else {
            return GreGotoPageBookmark(ctx, 1);
        }
    }
    if (caching(ctx) && !p.firstBookmark) GreResetPageBookmarks(ctx);
    dropCurrentPage(ctx);
    GreLineBackgroundsSave(ctx, 0);
    return recordPage(ctx, true);
}

int GreBeginPageRecording(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    GrePageRun& p = ctx->pages;
    if (caching(ctx) && p.firstBookmark && !pastKeptPages(ctx)) {
        if (ctx->bookmarkPage < p.bookmarkCount) return GreGotoPageBookmark(ctx, ctx->bookmarkPage + 1);
        if (p.keptAll) return 0;
        catchUp(ctx, p.bookmarkCount);
    }
    if (pagesDone(ctx) || ctx->pageNumber < 1) return 0;
    dropCurrentPage(ctx);
    return recordPage(ctx, false);
}

// Kept pages ---------------------------------------------------------------------------------

void GreResetPageBookmarks(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    ctx->bookmarkPage = 0;
    p.bookmarkCount = 0;
    p.keptAll = 0;
    p.firstBookmark = p.lastBookmark = nullptr;
    GreEffectiveZoom(ctx, &p.cachedZoom[0], &p.cachedZoom[1]);
}

void GreFreePageBookmarks(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    // The current page may be one of them.
    if (p.metafileKept) p.metafile = nullptr;
    p.metafileKept = 0;
    p.keptAll = 0;
    p.cachedZoom[0] = p.cachedZoom[1] = 0;
    for (GrePageBookmark* b = p.firstBookmark; b;) {
        GrePageBookmark* next = b->next;
        GreFreeMetafileBits(b->metafile);
        GreFreePageObjectList(&b->objects, &b->objectCount);
        GreFreePageStores(&b->stores);
        ToolsMemFree(b);
        b = next;
    }
    p.firstBookmark = p.lastBookmark = nullptr;
    p.bookmarkCount = 0;
    ToolsMemFree(p.bookmarkIndex);
    p.bookmarkIndex = nullptr;
    p.bookmarkRoom = 0;
    ctx->bookmarkPage = 0;
}

int GreAddPageBookmark(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    if (static_cast<uint32_t>(p.bookmarkCount) == p.bookmarkRoom) {
        // The index doubles: adding stays one step a page on average.
        const uint32_t room = p.bookmarkRoom ? p.bookmarkRoom * 2 : 64;
        if (room > 0x3FFF'FFFFu / sizeof(GrePageBookmark*)) return 0;
        auto* index = static_cast<GrePageBookmark**>(
            ToolsMemRealloc(p.bookmarkIndex, static_cast<uint32_t>(room * sizeof(GrePageBookmark*))));
        // Not kept: the page stays current as an unkept one.
        if (!index) return 0;
        p.bookmarkIndex = index;
        p.bookmarkRoom = room;
    }
    auto* b = static_cast<GrePageBookmark*>(ToolsMemAlloc(sizeof(GrePageBookmark)));
    if (!b) return 0;
    b->metafile = p.metafile;
    // The page's objects and stores go with it.
    b->objects = ctx->screenObjects;
    b->objectCount = ctx->screenObjectCount;
    ctx->screenObjects = nullptr;
    ctx->screenObjectCount = 0;
    b->stores = ctx->pageStores;
    ctx->pageStores = GrePageStores{};
    if (p.lastBookmark)
        p.lastBookmark->next = b;
    else
        p.firstBookmark = b;
    p.lastBookmark = b;
    p.metafileKept = 1;
    p.bookmarkIndex[p.bookmarkCount] = b;
    b->page = ++p.bookmarkCount;
    ctx->bookmarkPage = b->page;
    return 1;
}

int GreGotoPageBookmark(GreEngineContext* ctx, int32_t page) {
    GrePageBookmark* b = bookmarkAt(ctx, page);
    if (!b) return 0;
    GrePageRun& p = ctx->pages;
    if (p.metafile != b->metafile) dropCurrentPage(ctx);
    p.metafile = b->metafile;
    p.metafileKept = 1;
    ctx->bookmarkPage = page;
    GreNotify(ctx, 0, GRE_NOTE_PAGE, static_cast<uint32_t>(page), 0, 0, 0);
    return 1;
}

int GreGotoPage(GreEngineContext* ctx, int32_t page) {
    if (!ctx || !ctx->runOpen || !caching(ctx) || page < 0) return 0;
    if (page == 0) {
        if (!ctx->pages.keptAll) return 0;
        page = ctx->pages.bookmarkCount;
    }
    if (page > ctx->pages.bookmarkCount) return 0;
    return GreGotoPageBookmark(ctx, page);
}

int GreDiscardCachedPages(GreEngineContext* ctx) {
    if (ctx && caching(ctx)) {
        GreFreePageBookmarks(ctx);
        GreResetPageBookmarks(ctx);
    }
    return 1;
}

const GrePageStores* GreCurrentPageStores(GreEngineContext* ctx) {
    if (GrePageBookmark* b = ctx->pages.metafileKept ? bookmarkAt(ctx, ctx->bookmarkPage) : nullptr)
        return &b->stores;
    return &ctx->pageStores;
}

void GreCurrentPageObjects(GreEngineContext* ctx, GrePageObject** list, uint32_t* count) {
    if (GrePageBookmark* b = ctx->pages.metafileKept ? bookmarkAt(ctx, ctx->bookmarkPage) : nullptr) {
        *list = b->objects;
        *count = b->objectCount;
        return;
    }
    *list = ctx->screenObjects;
    *count = ctx->screenObjectCount;
}

int32_t GreCurrentPageNumber(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    return ctx->pages.metafileKept ? ctx->bookmarkPage : ctx->pageNumber;
}

int32_t GrePageCount(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    const GrePageRun& p = ctx->pages;
    if (p.keptAll) return p.bookmarkCount;
    if ((!p.firstBookmark || ctx->pageNumber > p.bookmarkCount) && pagesDone(ctx)) return ctx->pageNumber;
    return GreCurrentPageNumber(ctx);
}

void GreFreeRunPages(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    if (!p.metafileKept) GreFreeMetafileBits(p.metafile);
    p.metafile = nullptr;
    p.metafileKept = 0;
    GreFreePageBookmarks(ctx);
    GreFreeAllInstances(ctx);
    GreSuppressClearAll(ctx);
    GreReleaseRunScaledFonts(ctx);
    GreFreePageObjects(ctx);
    // The page range is the preview's and outlives the run.
    GrePageRun empty{};
    empty.rangeOn = p.rangeOn;
    empty.rangeFirst = p.rangeFirst;
    empty.rangeLast = p.rangeLast;
    p = empty;
}

// Rendering again ------------------------------------------------------------------------------

void GreDiscardPagesAndRender(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return;
    const int32_t page = GreCurrentPageNumber(ctx);
    if (caching(ctx)) {
        GreFreePageBookmarks(ctx);
        GreResetPageBookmarks(ctx);
    }
    if (page < 1) return;
    if (!GreCreatePageMetafile(ctx)) return;
    while (GreCurrentPageNumber(ctx) < page && GreBeginPageRecording(ctx)) {
    }
}

// Messages -------------------------------------------------------------------------------------

LRESULT GreOnFillFirstPage(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreCreatePageMetafile(ctx); }
LRESULT GreOnFillNextPage(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreBeginPageRecording(ctx); }
LRESULT GreOnGotoPage(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreGotoPage(ctx, static_cast<int32_t>(wParam));
}
LRESULT GreOnDiscardCachedPages(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreDiscardCachedPages(ctx); }
LRESULT GreOnGetPageCount(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GrePageCount(ctx); }

LRESULT GreOnSetPageRange(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const auto* range = reinterpret_cast<const GrePageRange*>(lParam);
    if (!range || range->first < 1 || range->last < 1) return 0;
    GrePageRun& p = ctx->pages;
    p.rangeOn = range->first != range->last ? 1 : 0;
    p.rangeFirst = p.rangeOn ? range->first : 0;
    p.rangeLast = p.rangeOn ? range->last : 0;
    // The current page is laid out again (kept pages are served as they are).
    if (ctx->runOpen && !caching(ctx)) GreDiscardPagesAndRender(ctx);
    return 1;
}

LRESULT GreOnPagePlay(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    GrePagePlayOptions none = {};
    const auto* options = lParam ? reinterpret_cast<const GrePagePlayOptions*>(lParam) : &none;
    return GrePaintPage(ctx, reinterpret_cast<HDC>(wParam), options);
}
