// The fonts of a report on its device: every field's font realized on the report's
// device and, while a run is open, scaled to the run's zoom; the report's default
// font and default line height.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// Realizes every field's font on the report's device. 1.
int GreFieldsRealizeFonts(GreEngineContext* ctx);
// Releases every field's realized font. 1.
int GreFieldsReleaseFonts(GreEngineContext* ctx);
// Makes every field's scaled font for the run's zoom. 1, or 0 (after the low-resources
// message) when one cannot be made; the fonts made before it are released again.
int GreFieldsRealizeScaledFonts(GreEngineContext* ctx);
// Releases every field's scaled font. 1.
int GreFieldsReleaseScaledFonts(GreEngineContext* ctx);
// The default font from the string table: "Times New Roman", 10 points. 1.
int GreSetDefaultFont(GreEngineContext* ctx);
// The height of an empty line in the default font on the report's device. 1.
int GreUpdateDefaultLineHeight(GreEngineContext* ctx);
