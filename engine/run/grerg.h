// Drawing block instances onto the page being drawn: mode 1 draws on the screen's
// page metafile in pixels at the run's zoom, modes 2 and 4 draw on a device in
// thousandths of an inch; every page also keeps its text runs, line segments, fill
// rectangles and embedded objects in the page's stores (recording coordinates: y
// negated), and while an export runs the page's elements go to the output routing.
#pragma once
#include <windows.h>

#include <cstdint>

#include "grerec.h"

struct GreEngineContext;
struct GreBlockInstance;
struct GrePart;

// Draws the part of the instance that placement put on the page being drawn.
void GreDrawInstancePart(GreEngineContext* ctx, GreBlockInstance* instance, const GrePart& part);

// The zoom that pages are recorded at: the run's, or 1:1 while it is not active.
void GreEffectiveZoom(const GreEngineContext* ctx, int32_t* numerator, int32_t* denominator);
// Thousandths of an inch on the page to screen pixels at the effective zoom.
int32_t GreZoomedPixels(const GreEngineContext* ctx, int32_t thousandths, int32_t vertical);

// The screen font of a field at the effective zoom, with its character widths in
// pixels (256 entries); null when none can be made.
HFONT GreRunScaledFont(GreEngineContext* ctx, const GreFieldRec* field, const int32_t** widths);
// Releases the screen fonts of the run.
void GreReleaseRunScaledFonts(GreEngineContext* ctx);

// Character advances on the screen for a text of a field, spread so that the text
// ends where the printed text ends: one advance per character (the advance of a
// double-byte character is on its lead byte, 0 on its trail byte), `bytes` entries.
// With zoom the advances are at the effective zoom, else at 1:1. Answers the sum.
int32_t GreBuildCharPositions(GreEngineContext* ctx, const GreFieldRec* field, const char* text, uint32_t bytes,
                              bool zoom, int32_t* advances);

// WM_GRE_GET_TEXT_CHAR_POSITIONS.
LRESULT GreOnGetTextCharPositions(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
