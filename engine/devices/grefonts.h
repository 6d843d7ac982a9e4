// The fonts of a report on its device: every field's font realized on the report's
// device and, while a run is open, scaled to the run's zoom; the report's default
// font and default line height.
#pragma once
#include <windows.h>

#include <cstdint>

#include "grerec.h"

struct GreEngineContext;

// Realizes every field's font on the report's device. 1.
int GreFieldsRealizeFonts(GreEngineContext* ctx);
// Releases every field's realized font. 1.
int GreFieldsReleaseFonts(GreEngineContext* ctx);
// Makes every field's scaled font for the run's zoom. 1, or 0 (after the low-resources
// message, unless told not to tell) when one cannot be made; the fonts made before it
// are released again.
int GreFieldsRealizeScaledFonts(GreEngineContext* ctx, bool tell = true);
// Releases every field's scaled font. 1.
int GreFieldsReleaseScaledFonts(GreEngineContext* ctx);
// The default font from the string table: "Times New Roman", 10 points.
LOGFONTA GreDefaultFontDescription(const GreEngineContext* ctx);
// Sets the report's default font from the string table and measures its letter. 1.
int GreSetDefaultFont(GreEngineContext* ctx);
// The letter "X" of a font description (height in hundredths of a point) on the
// screen, kept in the context in thousandths of an inch: the unit of the default
// layout's field widths, so that they are measured in the font the fields show.
void GreMeasureLetter(GreEngineContext* ctx, const LOGFONTA& description);
// The width of a text in the report's default font on the screen, in thousandths of an
// inch; 0 without a screen.
int32_t GreDefaultFontTextWidth(const GreEngineContext* ctx, const char* text);
// The height of an empty line in the default font on the report's device. 1.
int GreUpdateDefaultLineHeight(GreEngineContext* ctx);

// One field's font realized on the report's device (none without a device or a
// font), its GDI font and line height with it; the font it held before is released.
void GreFieldRealizeFont(GreEngineContext* ctx, GreFieldRec* field);
// WM_GRE_SET_DEFAULT_FONT: the 60-byte description becomes the report's default font,
// its family and character set completed from the device's fonts; the default line
// height follows. 1.
LRESULT GreOnSetDefaultFont(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
