// The pages of a run: the first-page and next-page requests, each filling one page into
// a memory metafile recorded against the display (held as its bytes, grepagemf.h), the
// pages kept when the report asks for it (bookmarks) and going to any of them in one
// step, the page count and the page range.
#pragma once
#include <windows.h>

#include <cstdint>

#include "grepagerun.h"
#include "greproto.h"
#include "grepagestore.h"

struct GreEngineContext;
struct GrePageObject;

struct GreMetafileBits;

// A kept page: its metafile, the embedded objects drawn over it and its stores.
struct GrePageBookmark {
    GrePageBookmark* next;
    int32_t page;               // its place in the list, from 1
    GreMetafileBits* metafile;  // owned
    GrePageObject* objects;     // the screen's object list of the page
    uint32_t objectCount;
    GrePageStores stores;       // the page's text runs, segments and fill rectangles
};

// WM_GRE_RUN_FILL_FIRST_PAGE: page 1 (served from the kept pages when there are some at
// the same zoom). 1, or 0 without a run or when the page cannot be made.
int GreCreatePageMetafile(GreEngineContext* ctx);
// WM_GRE_RUN_FILL_NEXT_PAGE: the next page. 1, or 0 when there is none (the last page
// stays current).
int GreBeginPageRecording(GreEngineContext* ctx);
// Fills one further page on a device context: `reference` tells the device's class,
// `recording` is where the screen's pages are drawn (the page metafile); noDrawing lays
// the page out without drawing it. 1, or 0 when the report is done or the device is not
// supported. Printing calls it with the printer's context.
int GreStartPage(GreEngineContext* ctx, HDC reference, HDC recording, int noDrawing);
// Restarts the data and fills page 1 on a device context, as GreStartPage.
int GreFillFirstPage(GreEngineContext* ctx, HDC reference, HDC recording, int noDrawing);
// Whether GreStartPage would make another page: the run is open and still has data or
// blocks waiting for a page.
int GreRunHasMorePages(GreEngineContext* ctx);
// The preview's current page while a print or an export drives the run's pages
// elsewhere. Made before the output starts, it sets aside what the output would
// overwrite: the page's stores (the page's metafile and screen objects are not
// touched by pages made for a printer or a file). restore(), or the end of its scope,
// makes the page current again from what was kept: a kept page stays current as it is
// (the next page request catches the run up); otherwise the run is brought back to
// the page by laying out, without drawing, only the pages between where the output
// left it and the page (none when the output ended on that page), and the kept stores
// are put back. The page itself is not made again.
class GrePreviewAside {
public:
    explicit GrePreviewAside(GreEngineContext* ctx);
    ~GrePreviewAside() { restore(); }
    GrePreviewAside(const GrePreviewAside&) = delete;
    GrePreviewAside& operator=(const GrePreviewAside&) = delete;
    // 1 when the preview's page is current again, 0 when there was none or the run
    // cannot reach it any more. Does its work once.
    int restore();

private:
    GreEngineContext* ctx_;
    int32_t page_;                 // the preview's page, 0 for none
    bool done_ = false;
    int result_ = 0;
    GrePageStores stores_{};       // the page's stores, when no bookmark holds them
    // How the preview's page was being drawn.
    int32_t deviceClass_ = 0;
    int32_t mode_ = 0;
};
// The heights of the page header and footer as the page starts (0 for a missing or
// suppressed block).
void GrePageHeaderFooterHeights(GreEngineContext* ctx, GreHeightPair* header, GreHeightPair* footer);
// The class of a device context: 1 display, 2 raster printer, 4 character stream, or 0
// for a device that is not supported (the user was told). 2 while an export runs.
int GrePageDeviceClass(GreEngineContext* ctx, HDC dc);

// Kept pages.
void GreResetPageBookmarks(GreEngineContext* ctx);
void GreFreePageBookmarks(GreEngineContext* ctx);
int GreAddPageBookmark(GreEngineContext* ctx);
int GreGotoPageBookmark(GreEngineContext* ctx, int32_t page);
// WM_GRE_GOTO_PAGE: a kept page (0: the last, once all are known). 1, or 0.
int GreGotoPage(GreEngineContext* ctx, int32_t page);
// WM_GRE_DISCARD_CACHED_PAGES. 1.
int GreDiscardCachedPages(GreEngineContext* ctx);
// The current page's stores and screen objects (a kept page's own, or the context's).
const GrePageStores* GreCurrentPageStores(GreEngineContext* ctx);
void GreCurrentPageObjects(GreEngineContext* ctx, GrePageObject** list, uint32_t* count);
// The page shown now (the kept page gone back to, else the last page filled); 0 none.
int32_t GreCurrentPageNumber(GreEngineContext* ctx);
// WM_GRE_RUN_GET_PAGE_COUNT: 0 without a run; all pages once known, else the current.
int32_t GrePageCount(GreEngineContext* ctx);

// What the run's pages hold, released (run close).
void GreFreeRunPages(GreEngineContext* ctx);

// Handlers of the dispatch table.
LRESULT GreOnFillFirstPage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillNextPage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnGotoPage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnDiscardCachedPages(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnGetPageCount(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnSetPageRange(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnPagePlay(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);

// Painting the current page into a device context (WM_GRE_PAGE_PLAY): 1 when drawn
// whole; 0 when a GDI object of the page could not be made, and the page says so.
int GrePaintPage(GreEngineContext* ctx, HDC dc, const GrePagePlayOptions* options);
int GreDrawPageOutline(GreEngineContext* ctx, HDC dc);
int GreDrawMarginOutline(GreEngineContext* ctx, HDC dc);
