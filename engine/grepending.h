// What the engine does not do yet: the messages whose handlers come with later parts
// of the engine, and the operations of the model's other kinds that the built parts
// call. Each message listed here answers 0 and changes nothing; each operation
// answers what "not done" means for its caller (no run open, no such object part).
// As the parts arrive, their entries leave this file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grefonts.h"
#include "greinfile.h"
#include "grergprt.h"
#include "grergxtb.h"

struct GreEngineContext;

// True for a message of the protocol whose handler is not there yet.
bool GreIsPendingMessage(UINT message);
// The stand-in handler of those messages: answers 0.
LRESULT GrePending(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// The run and output dispatcher.
LRESULT GreOutputMessage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);


// Output: the export that pages are being produced for right now: 0 none, 1 rich text,
// 2 plain text, 9 both.
int GreOutputMode(const GreEngineContext* ctx);

// The output routing of the exports: what the drawing of a page hands over while pages
// are produced for an export (GreOutputMode not 0). Each answers 1 when taken, 0
// outside an export.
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
// A picture or embedded object in its rectangle (recording coordinates), clipped.
int GreOutputPicture(GreEngineContext* ctx, uint32_t object, const RECT* placed, const RECT* clip, uint16_t border);
// The frame of a box or a block background.
int GreOutputFrame(GreEngineContext* ctx, const RECT* frame, const RECT* clip, uint16_t border);
