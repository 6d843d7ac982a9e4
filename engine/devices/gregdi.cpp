// Thousandths of an inch to screen pixels and back, grid snapping and percentage
// scaling; the screen's resolution and the border widths derived from it.
#include "gregdi.h"

#include <cmath>
#include <limits>

#include "greerror.h"
#include "spm.h"

namespace {

constexpr const char* kModule = "GREGDI.C";

// Read once at start-up from the screen's device context.
int32_t g_pixelsPerInchX = 96;
int32_t g_pixelsPerInchY = 96;

int32_t g_thinWidth = 10;
int32_t g_doubleWidth = 20;
int32_t g_tripleWidth = 30;

// The same line height is converted many times in a row: one value each.
struct LastConversion {
    int32_t input = 0;
    int32_t result = 0;
};
LastConversion g_lastVerticalPixels;
LastConversion g_lastVerticalInches;

// A conversion at the screen's resolution; the vertical one remembers its last answer.
int32_t onScreen(int32_t value, int32_t vertical, int32_t (*convert)(int32_t, int32_t), LastConversion& last) {
    if (value == 0) return 0;
    if (!vertical) return convert(value, g_pixelsPerInchX);
    if (value != last.input) {
        last.input = value;
        last.result = convert(value, g_pixelsPerInchY);
    }
    return last.result;
}

int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// The products are taken in 64 bits, so long lengths convert correctly too.
int32_t GreInchesToPixels(int32_t thousandths, int32_t pixelsPerInch) {
    if (thousandths == 0) return 0;
    const int64_t p = static_cast<int64_t>(thousandths) * pixelsPerInch;
    return clampToInt32(p >= 0 ? (p + 500) / 1000 : (p - 500) / 1000);
}

int32_t GrePixelsToInches(int32_t pixels, int32_t pixelsPerInch) {
    if (pixels == 0 || pixelsPerInch == 0) return 0;
    return clampToInt32(static_cast<int64_t>(pixels) * 1000 / pixelsPerInch);
}

int32_t GreScreenPixelsPerInch(int32_t vertical) { return vertical ? g_pixelsPerInchY : g_pixelsPerInchX; }

int32_t GreToScreenPixels(int32_t thousandths, int32_t vertical) {
    return onScreen(thousandths, vertical, GreInchesToPixels, g_lastVerticalPixels);
}

int32_t GreToScreenInches(int32_t pixels, int32_t vertical) {
    return onScreen(pixels, vertical, GrePixelsToInches, g_lastVerticalInches);
}

extern "C" int32_t WINAPI GreGetScreenPixels(int32_t thousandths, int32_t vertical) {
    return GreToScreenPixels(thousandths, vertical);
}

extern "C" int32_t WINAPI GreGetScreenInches(int32_t pixels, int32_t vertical) {
    return GreToScreenInches(pixels, vertical);
}

int32_t GreSnapToGrid(int32_t snapOn, int32_t step, int32_t metric, int32_t value) {
    if (!metric) {
        if (!snapOn) return value;
        // Sixteenths of an inch, counted in ten-thousandths to stay exact.
        const int64_t s = static_cast<int64_t>(step > 1 ? step : 1) * 625;
        return clampToInt32((s / 2 + static_cast<int64_t>(value) * 10) / s * s / 10);
    }
    // The metric grid rounds whether snapping is on or not.
    if (value == 0) return 0;
    double stepsPerInch;  // 1, 2 or 5 mm
    switch (step) {
    case 0:
    case 1: stepsPerInch = 25.4; break;
    case 2: stepsPerInch = 12.7; break;
    case 4: stepsPerInch = 5.08; break;
    default:
        GreInternalError(kModule, 417);
        stepsPerInch = 25.4;
        break;
    }
    const double k = std::trunc(value * 0.001 * stepsPerInch + 0.5);
    return clampToInt32(static_cast<int64_t>(std::trunc(k / stepsPerInch * 1000 + 0.5)));
}

void GreScalePercent(int32_t xPercent, int32_t yPercent, SIZE* size) {
    if (!size || (xPercent == 100 && yPercent == 100)) return;
    size->cx = clampToInt32(static_cast<int64_t>(size->cx) * xPercent / 100);
    size->cy = clampToInt32(static_cast<int64_t>(size->cy) * yPercent / 100);
}

int GreGdiInit() {
    if (HDC screen = SpmGetDisplayDC()) {
        const int x = GetDeviceCaps(screen, LOGPIXELSX);
        const int y = GetDeviceCaps(screen, LOGPIXELSY);
        if (x > 0) g_pixelsPerInchX = x;
        if (y > 0) g_pixelsPerInchY = y;
    }
    g_lastVerticalPixels = {};
    g_lastVerticalInches = {};
    g_thinWidth = GreToScreenInches(1, 1);
    g_doubleWidth = 2 * g_thinWidth;
    g_tripleWidth = 3 * g_thinWidth;
    GreGdiCacheCreate();
    return 1;
}

int32_t GreThinBorderWidth() { return g_thinWidth; }
int32_t GreDoubleBorderWidth() { return g_doubleWidth; }
int32_t GreTripleBorderWidth() { return g_tripleWidth; }
