// The page's object stores: the filled rectangles (backgrounds), line segments (rules
// and borders) and text runs that the drawing of block instances records while a page
// is made, so that the page can be drawn again, printed, put on a character-stream
// device or exported as text without being made anew.
//
// Coordinates are the recording's: thousandths of an inch with y negated (the y axis
// points up, as in MM_HIENGLISH), so a point 1 inch below the page's top has y -1000.
//
// The stores are kept in the engine context (GreEngineContext::pageStores) and belong
// to the current page. Keeping a page means moving the whole GrePageStores group out of
// the context (and back in to draw it); GreFreePageStores frees a group that was moved
// out. Adds answer 1, or 0 when the store is full or memory runs out: the page then
// lacks that object. Entry addresses are valid until the next add to the same store.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "grestore.h"

struct GreEngineContext;

#pragma pack(push, 1)
// A filled rectangle (24 bytes on i686).
struct GreFillRect {
    RECT rect;
    COLORREF colour;
    HBRUSH brush;  // what the rectangle is filled with; not owned (the brush cache's)
};

// A line segment (20 bytes on i686). Drawn shifted by half the thin border width
// right and down, so that a border lies inside the box it borders.
struct GreLineSegment {
    int32_t x1, y1, x2, y2;
    HPEN pen;  // 0: the engine's default border pen; not owned (the pen cache's)
};

// A piece of text with its font, position and colours (42 bytes on i686).
struct GreTextRun {
    HFONT font;            // never 0; not owned (a realized font of the device manager)
    uint16_t alignment;    // TA_ flags for SetTextAlign
    uint32_t callerWord;   // kept for the caller
    int32_t x, y;          // the text's reference point, by its alignment
    uint32_t length;       // bytes of text
    const char* text;      // the store's own copy: length bytes and a zero byte
    int32_t extentX;       // the box the text was laid out in
    int32_t extentY;
    COLORREF textColour;
    COLORREF background;   // bit 31 set: transparent
};
#pragma pack(pop)
#if defined(__i386__)
static_assert(sizeof(GreFillRect) == 24);
static_assert(sizeof(GreLineSegment) == 20);
static_assert(sizeof(GreTextRun) == 42);
static_assert(offsetof(GreTextRun, callerWord) == 6);
static_assert(offsetof(GreTextRun, text) == 22);
static_assert(offsetof(GreTextRun, background) == 38);
#endif

constexpr GreStoreShape GRE_FILL_RECT_STORE{sizeof(GreFillRect), 2720, sizeof(GreStoreHead)};
constexpr GreStoreShape GRE_LINE_SEGMENT_STORE{sizeof(GreLineSegment), 3264, sizeof(GreStoreHead)};

// The text runs' head: the segment table, and the blocks that hold the runs' text
// copies (many copies share one block; all are freed with the store).
struct GreTextChunk;
struct GreTextStoreHead : GreStoreHead {
    GreTextChunk* texts;
};
constexpr GreStoreShape GRE_TEXT_RUN_STORE{sizeof(GreTextRun), 1554, sizeof(GreTextStoreHead)};

// The three stores of one page: heads and entries used.
struct GrePageStores {
    GreStoreHead* fillRects;
    uint32_t fillRectCount;
    GreStoreHead* lineSegments;
    uint32_t lineSegmentCount;
    GreTextStoreHead* textRuns;
    uint32_t textRunCount;
};

// Adding. A text run with font 0 or length 0 is not stored and counts as success.
int GreAddFillRect(GreEngineContext* ctx, const RECT* rect, COLORREF colour, HBRUSH brush);
int GreAddLineSegment(GreEngineContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, HPEN pen);
int GreAddTextRun(GreEngineContext* ctx, uint16_t alignment, uint32_t callerWord, HFONT font, int32_t x, int32_t y,
                  int32_t extentX, int32_t extentY, const char* text, uint32_t length, COLORREF textColour,
                  COLORREF background);

// Entry i of a store, or null when i is not below the entries used.
const GreFillRect* GreGetFillRect(const GreEngineContext* ctx, uint32_t index);
const GreLineSegment* GreGetLineSegment(const GreEngineContext* ctx, uint32_t index);
const GreTextRun* GreGetTextRun(const GreEngineContext* ctx, uint32_t index);

// Freeing a store: its entries (and the text runs' copies); the count becomes 0.
void GreFreeFillRects(GreEngineContext* ctx);
void GreFreeLineSegments(GreEngineContext* ctx);
void GreFreeTextRuns(GreEngineContext* ctx);
// All three stores of the context's page, or of a group moved out of a context.
void GreFreePageStores(GreEngineContext* ctx);
void GreFreePageStores(GrePageStores* stores);

// Drawing into a device context whose logical units are the recording's. `clip`, when
// not null, is a rectangle in those units that the drawing is clipped to (a band of
// a printed page). The context's state is saved and restored around each.
// Fills every rectangle with its brush, in store order. 1.
int GrePaintFillRects(GreEngineContext* ctx, HDC dc, const RECT* clip = nullptr);
// Draws every segment with its pen. 1.
int GreDrawLineSegments(GreEngineContext* ctx, HDC dc, const RECT* clip = nullptr);
// Draws every run with its font, alignment and colours, each character where the
// layout measured it on the report's device. On a character-stream device
// the runs go through the character grid instead, laid over `clip` (the page as the
// context's page size gives it when null).
int GreDrawTextRuns(GreEngineContext* ctx, HDC dc, const RECT* clip = nullptr);

// ---------------------------------------------------------------------------------------
// The character grid: the page's text runs laid onto rows of fixed-width cells, for
// character-stream devices and the plain-text export.
//
// Each run lands in the column of its x (whole cell widths right of the page's left),
// moved left by half its length when centred and by its whole length when right-aligned,
// and kept within the row: a text never starts left of column 0 and is moved left, then
// cut, so that it never runs past the last column. Rows follow the page's lines: the
// first line lands in the row of its baseline (whole line heights below the page's top),
// runs within half a line height of a line's baseline share its row, and each further
// line takes the next row, with one blank row more for each whole line height of gap.
// Runs whose baseline lies above or below the page are left out, and so are runs of
// blanks only. No run writes over another: within a row, taken left to right by where
// their texts start on the page, a run that would reach the characters of one before
// it starts after them, with a blank between texts that were apart on the page; rows
// and columns are added where that needs them. A double-byte character is never split
// (one that does not fit is left out). Control characters and empty cells before a
// row's last character are blanks.

// The grid of a page. Each row has `columns` bytes: its text, then zero bytes to the
// row's end (none when the text fills the row). The object owns its cells.
struct GreCharGrid {
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 0;   // thousandths of an inch
    int32_t lineHeight = 0;
    std::unique_ptr<char[]> cells;

    // Row i's text: its bytes before the first zero byte.
    std::string_view row(int32_t i) const;
};

// Lays the context's text runs onto a grid for `page` (its width and height give the
// columns and rows, at least; the higher of its top and bottom is the page's top). cellWidth and
// lineHeight are the cell's size in thousandths of an inch. `codePage` tells which bytes
// lead double-byte characters (the system's code page by default). true with the grid
// filled; false, with the grid emptied, when a size is not positive, the grid would be
// too large or memory runs out.
bool GreBuildCharGrid(GreEngineContext* ctx, const RECT& page, int32_t cellWidth, int32_t lineHeight,
                      GreCharGrid* grid, UINT codePage = CP_ACP);

// The cell size of the grid on a device: the smallest average character width and the
// smallest line height among the realized fonts of the runs; 100 by 166 when no run's
// font is a realized font.
SIZE GreCharGridCell(GreEngineContext* ctx);

// Writes the runs' grid on a character-stream device: each row that holds text at the
// page's left edge with baseline alignment, one line height further down each row, in
// the device's current font. 1, or 0 when the grid could not be made.
int GreDrawCharGrid(GreEngineContext* ctx, HDC dc, const RECT& page);
