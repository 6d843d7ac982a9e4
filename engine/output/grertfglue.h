// Rich-text export of a report's pages: what the output routing and the page drawing
// call while pages are written as rich text. One output at a time per engine window:
//
//   GreRtfBegin               once, before the first page is filled;
//   GreRtfTextRun, GreRtfFrame, GreRtfPicture
//                             for the elements of each page as it is drawn;
//   GreRtfPageEnd             between two pages (a section break; a file gets the text
//                             so far);
//   GreRtfEnd                 once, after the last page, also after a failure: it
//                             always frees the document.
//
// The document is kept in the context (rtfDocument) with the font handles of its font
// table (rtfFonts, rtfFontCount). An element that cannot be written (memory ran out,
// the file could not be written) answers 0 and marks the output failed (rtfFailed):
// GreRtfEnd then answers 0, leaves no file behind and puts nothing on the clipboard.
//
// Geometry is in thousandths of an inch in the coordinates of the page recording: the
// y axis points up, so a point d below the page's top edge has y = -d (the drawing
// negates every y, as in MM_HIENGLISH). Rectangles may come with top above or below
// bottom; the writer takes the upper edge as the top.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// Up to this many distinct field fonts are told apart; the document's font table holds
// font 0, the report's default font, and the first RTF_MAX_FONTS - 1 of them (numbers
// 1 to 19); the others' runs use number 0.
constexpr uint32_t GRE_RTF_FONT_HANDLES = 200;

// Starts the document: to the file named, or with a null name for the clipboard. The
// font table is made from the realized fonts of the report's fields (in the order of
// first use), and the header from the report's paper size and margins. 1, or 0 when a
// document is already open, memory runs out, or the file cannot be made (a folder that
// does not exist, a name that is a folder).
int GreRtfBegin(GreEngineContext* ctx, const char* fileName);

// One line of a field's text.
//   borders  the field's four border codes, left, top, right, bottom (GreBorderCode:
//            0 none, 1 thin, 2 thick); only the low byte of each is read, so the field
//            record's borders can be passed as they are.
//   adjust   GreAdjust: 0 left, 1 centre, 2 right.
//   x        the left edge of a left-adjusted run, the right edge of a right-adjusted
//            one, the centre of a centred one.
//   y, yOffset  the two vertical offsets of the drawing; their sum is the top of the
//            run's text box (below a top border).
//   width    the run's width, borders included.
//   font     the realized font the text is drawn in, or null.
//   text, length  length 0: up to the terminating zero.
// The paragraph's borders are placed around the run (thin "brdrs", thick "brdrdb"), the
// frame taking the border widths off the run's width. 1, or 0.
int GreRtfTextRun(GreEngineContext* ctx, const uint32_t borders[4], uint16_t adjust, int32_t x, int32_t y,
                  int32_t yOffset, int32_t width, HFONT font, const char* text, uint32_t length);

// A box or a block background: the frame rectangle, the clip rectangle or null, and
// the border code (0 none, 1 thin, 2 thick). A clipped frame is written as its visible
// part, with borders only on the sides that the clip rectangle does not cut. A frame
// that is not visible at all writes nothing. 1, or 0.
int GreRtfFrame(GreEngineContext* ctx, const RECT* frame, const RECT* clip, uint16_t border);

// A picture or other embedded object (Ferrity's object handle) placed in a rectangle,
// clipped by the clip rectangle (or null), with the border code. The object's metafile
// picture is written, cropped to the visible part and scaled to the placed size.
// 1, or 0; an object that cannot give a picture answers 0 without failing the output.
int GreRtfPicture(GreEngineContext* ctx, uint32_t object, const RECT* placed, const RECT* clip, uint16_t border);

// The end of a page that another page follows: a section break. 1, or 0.
int GreRtfPageEnd(GreEngineContext* ctx);

// Finishes the document and frees it with its font table.
//   toClipboard 0: the file named at the start gets the document (it replaces the file
//                  only now, when the whole document is out).
//   toClipboard 1: the document goes onto the clipboard as "Rich Text Format"; owner
//                  null when the clipboard is already open (delayed rendering), else
//                  the clipboard is opened with the owner window and closed again.
// 1 when the whole document went out; 0 after any failure of the output, or when no
// document was open.
int GreRtfEnd(GreEngineContext* ctx, int toClipboard, HWND owner);

// Drops a document left open (its temporary file is removed, nothing is written) and
// frees the font table; nothing when none is open. The engine calls it when the
// context goes away.
void GreRtfDiscard(GreEngineContext* ctx);
