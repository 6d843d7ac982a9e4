// Drawing units of the engine: thousandths of an inch to screen pixels and back,
// grid snapping, percentage scaling, and the process-wide caches that share one
// brush or pen per colour among all fields and lines of all reports.
#pragma once
#include <windows.h>

#include <cstdint>

// Conversions at a given resolution (pixels per inch). Pixels are rounded to the
// nearest, halves away from zero; inches are truncated toward zero.
int32_t GreInchesToPixels(int32_t thousandths, int32_t pixelsPerInch);
int32_t GrePixelsToInches(int32_t pixels, int32_t pixelsPerInch);

// The same at the screen's resolution; vertical is 0 for the horizontal axis.
int32_t GreToScreenPixels(int32_t thousandths, int32_t vertical);
int32_t GreToScreenInches(int32_t pixels, int32_t vertical);
int32_t GreScreenPixelsPerInch(int32_t vertical);

// Exported twins of the two screen conversions, for the control and the designer.
extern "C" int32_t WINAPI GreGetScreenPixels(int32_t thousandths, int32_t vertical);
extern "C" int32_t WINAPI GreGetScreenInches(int32_t pixels, int32_t vertical);

// Snaps a length to the report's grid. snapOn and step (1, 2 or 4) are the
// report's grid setting, metric its metric-units flag. snapOn governs the inch
// grid only: the metric grid always rounds to whole grid steps.
int32_t GreSnapToGrid(int32_t snapOn, int32_t step, int32_t metric, int32_t value);

// Scales cx and cy by their percentages (truncating); 100/100 leaves it alone.
void GreScalePercent(int32_t xPercent, int32_t yPercent, SIZE* size);

// Start-up (once per process, after SpmStartup): reads the screen's resolution,
// derives the border widths, creates the default pens, takes the stock objects and
// makes the three caches. Answers 1.
int GreGdiInit();
// The caches' part of start-up: default objects and the three tables (GreGdiInit
// calls it once the border widths are known).
void GreGdiCacheCreate();
// Shut-down: deletes whatever the caches still hold (each one reported), frees the
// caches and deletes the default pens.
void GreGdiCacheRelease();

// Border widths in thousandths of an inch: one screen pixel, and 2 and 3 of it.
int32_t GreThinBorderWidth();
int32_t GreDoubleBorderWidth();
int32_t GreTripleBorderWidth();

// Default objects: never counted, never deleted by a release.
HPEN GreDefaultThinPen();    // solid black, width 1
HPEN GreDefaultBorderPen();  // solid black, half the thin border width
HPEN GreNullPen();
HBRUSH GreWhiteBrush();
HBRUSH GreBlackBrush();
HBRUSH GreNullBrush();

// Brush and pen caches by RGB colour. Black, white and transparent (negative)
// brushes are stock objects; a black pen is the default pen. Every acquire is
// balanced by one release of the same colour.
HBRUSH GreAcquireBrush(uint32_t colour);
HBRUSH GreLookupBrush(uint32_t colour);
void GreReleaseBrush(uint32_t colour);
HPEN GreAcquireThinPen(uint32_t colour);
HPEN GreLookupPen(uint32_t colour);
void GreReleaseThinPen(uint32_t colour);
HPEN GreAcquireBorderPen(uint32_t colour);
void GreReleaseBorderPen(uint32_t colour);

// One cache: 512 entries of {handle, key, reference count}; free when handle is 0.
struct GreHandleEntry {
    HGDIOBJ handle;
    uint32_t key;
    uint32_t count;
};
constexpr int GRE_HANDLE_TABLE_SIZE = 512;
struct GreHandleTable {
    GreHandleEntry entries[GRE_HANDLE_TABLE_SIZE];
};
#if defined(__i386__)
static_assert(sizeof(GreHandleEntry) == 12);
static_assert(sizeof(GreHandleTable) == 6144);
#endif

// First entry with this key, or null (also for an absent table).
GreHandleEntry* GreHandleTableFind(GreHandleTable* table, uint32_t key);
// Fills the first free entry with {handle, key, 1}; null when full or absent.
GreHandleEntry* GreHandleTableAdd(GreHandleTable* table, uint32_t key, HGDIOBJ handle);

// The three caches, for inspection (null before start-up and after shut-down).
GreHandleTable* GreBrushTable();
GreHandleTable* GreThinPenTable();
GreHandleTable* GreBorderPenTable();
