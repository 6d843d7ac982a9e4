// The state of a run's pages: block instances waiting for a page, where placement
// stands on the page being filled, the group keep, the page being drawn and its
// metafile, the pages kept, and the screen fonts of the zoom. One member of the
// engine context (GreEngineContext::pages); zero while no run is open.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreBlockInstance;
struct GrePageBookmark;
struct GreScaledFontSlot;
struct GreRepeatMemory;

// A page block's identity and height, as the page's header and footer were measured.
struct GreHeightPair {
    uint32_t block;
    int32_t height;
};

class GrePageMetafile;
struct GreMetafileBits;

struct GrePageRun {
    // The pending-output chain, in output order.
    GreBlockInstance* head;
    GreBlockInstance* tail;
    // The page footer and page header that a break of a kept group would need, made
    // when the keep started.
    GreBlockInstance* preparedFooter;
    GreBlockInstance* preparedHeader;

    // Placement: lengths in thousandths of an inch from the top of the page area.
    int32_t position;            // space used in this page or column
    int32_t bottomLimit;         // page area height less the page footer
    int32_t column;              // 1-based
    int32_t pageHeaderHeight;
    int32_t reportHeaderHeight;  // on this page
    GreHeightPair headerHeight;
    GreHeightPair footerHeight;
    int32_t footerTop;           // where the page footer area begins

    // Group keep.
    int32_t keeping;
    uint16_t keepMode;           // 1 the page, 2 the column
    uint16_t keepLevel;          // the level of the header that started it
    GreBlockInstance* firstKept;
    int32_t keptHeight;

    // Run flags.
    int32_t bodyOutputStarted;   // some body block has been placed
    int32_t keptBlockPlaced;     // a block with keep has been placed
    int32_t remaking;            // an instance is being formatted again after a move
    int32_t recordsOnly;         // records are output without instances (a test driver)
    int32_t rowsExhausted;
    int32_t recordWaiting;       // the current row was fetched for a page that was complete
    int32_t reportHeaderShown;
    uint32_t record;             // records output since the first page, for the instances
    int32_t forcedPages;         // pages broken to make room for what did not fit an empty page

    // The page being drawn.
    int32_t noDrawing;           // lay the page out only (printing passes over pages)
    int32_t deviceClass;         // 1 display, 2 raster printer, 4 character stream
    HDC recordingDC;             // the page metafile (display) or the printer
    int32_t mode;                // 1 screen pixels, 2 or 4 recording in thousandths
    int32_t drawPage;            // the page whose parts are drawn
    int32_t drawnSomething;      // the page being drawn holds a body or report block part
    int32_t lastPageEmpty;       // the last page drawn held no body or report block
    GreMetafileBits* metafile;   // the current page's (grepagemf.h: never a GDI object)
    // What the page metafile has selected and set so far: a change only is recorded.
    HGDIOBJ screenFont;
    HGDIOBJ screenPen;
    uint32_t screenAlign;
    COLORREF screenColour;
    int32_t screenBkMode;
    COLORREF screenBk;
    int32_t metafileKept;        // the current page is a kept one: its bookmark owns it all

    // Pages kept (the cache-pages option).
    GrePageBookmark* firstBookmark;
    GrePageBookmark* lastBookmark;
    int32_t bookmarkCount;
    // The kept pages by number (page n at n - 1): going to any of them takes one step,
    // however many are kept.
    GrePageBookmark** bookmarkIndex;
    uint32_t bookmarkRoom;
    int32_t cachedZoom[2];       // the effective zoom the pages were recorded at
    int32_t lastPageKnown;       // the report footer is out and the chain is empty
    int32_t keptAll;             // the last page is among the kept ones

    // The preview's page range.
    int32_t rangeOn;
    int32_t rangeFirst;
    int32_t rangeLast;

    // Screen fonts of the run's zoom, by logical font.
    GreScaledFontSlot* scaledFonts;
    uint32_t scaledCount;
    uint32_t scaledCapacity;
    int32_t scaledZoom[2];

    // Remembered texts of fields that suppress repeated values, sorted by field.
    GreRepeatMemory* repeats;
    uint32_t repeatCount;
    uint32_t repeatCapacity;

    // Where a screen page is being recorded (mode 1), while it is drawn.
    GrePageMetafile* screenMetafile;
    // Page footers in the pending-output chain: the page is complete while there is one.
    uint32_t chainFooters;
};
