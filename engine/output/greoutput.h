// Output of a run's pages as rich text, plain text or both, to a file or to the
// clipboard (with delayed rendering), and the routing of each page element to the
// writers while pages are produced for an export.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// The export that pages are being produced for right now: GRE_OUTPUT_RTF,
// GRE_OUTPUT_TEXT, GRE_OUTPUT_BOTH, or 0 for none.
int GreOutputMode(const GreEngineContext* ctx);

// What the drawing of a page hands over while pages are produced for an export
// (GreOutputMode not 0). Each answers 1 when taken, 0 outside an export.
struct GreOutputText {
    uint32_t borders[4];   // the field's border codes, left, top, right, bottom
    uint16_t adjust;       // GreAdjust
    uint16_t alignment;    // TA_ flags of the reference point
    int32_t x, y;          // reference point, recording coordinates (y negated)
    RECT box;              // the text's box, recording coordinates
    HFONT font;            // the realized font
    COLORREF textColour;
    COLORREF background;   // bit 31: transparent
    const char* text;
    uint32_t length;
};
int GreOutputTextRun(GreEngineContext* ctx, const GreOutputText* text);
// A picture or embedded object in its rectangle (recording coordinates), clipped:
// rich text only (plain text takes it and writes nothing).
int GreOutputPicture(GreEngineContext* ctx, uint32_t object, const RECT* placed, const RECT* clip, uint16_t border);
// The frame of a box or a block background: rich text only.
int GreOutputFrame(GreEngineContext* ctx, const RECT* frame, const RECT* clip, uint16_t border);

// Produces pages first to last of the open run for the format (GRE_OUTPUT_RTF,
// GRE_OUTPUT_TEXT, or GRE_OUTPUT_BOTH for the clipboard) to the file named, or to the
// clipboard (already open) with a null name. The pages are laid out afresh, also where
// the preview keeps them; the preview's page is current again afterwards. Writing
// stops where the data end. 1, or 0 with the result GRE_OUTPUT_FAILED: a writer could
// not start or the output could not be written out whole, or GRE_OUTPUT_BAD_RANGE: the
// range begins after the last page (no file is then left behind, an existing target
// stays as it was).
int GreProducePages(GreEngineContext* ctx, int32_t first, int32_t last, uint16_t format, const char* fileName,
                    uint16_t* result);

// The copied pages waiting on the clipboard (GreEngineContext::clipboardOutput).
#pragma pack(push, 2)
struct GreClipboardOutput {
    uint32_t owner;
    uint32_t allPages;
    int32_t firstPage;
    int32_t lastPage;
    uint16_t result;
    uint16_t flags;
    uint16_t spare;
};
#pragma pack(pop)
static_assert(sizeof(GreClipboardOutput) == 22);

// Frees what an output still holds (the engine window goes away).
void GreOutputRelease(GreEngineContext* ctx);

// Handlers of the dispatch table.
LRESULT GreOnSaveOutput(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnCopyOutput(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnRenderFormat(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnRenderAllFormats(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
