// Screen text of the preview: the run's zoom, the fields' screen fonts at that zoom,
// and character advances that make a screen text end where the printed text ends.
#include <algorithm>
#include <cstring>
#include <vector>

#include "grectx.h"
#include "gregdi.h"
#include "grerg.h"
#include "spm.h"
#include "wendrix.h"

// Works out how wide text is on the preview screen, so that a line drawn in a screen font ends
// where the printed one does. Screen fonts are kept in a table on the engine context that holds
// fonts of one zoom at a time; asking at another zoom empties it first. The advance builder takes
// character widths from that table, or from a temporary 1:1 font, measures the text with the
// field's printer font and spreads the difference between characters. A window message gives the
// host the same advances without zoom.
struct GreScaledFontSlot {
    uint32_t font;      // the logical font
    uint32_t scaled;    // its screen font
    HFONT handle;
    int32_t widths[256];
};

namespace {

bool dbcs() {
    static const bool value = ToolsIsDbcs() != 0;
    return value;
}

}  // namespace

void GreEffectiveZoom(const GreEngineContext* ctx, int32_t* numerator, int32_t* denominator) {
    int32_t n = 1, d = 1;
    // Both parts must be positive, otherwise the zoom counts as 1:1; callers can therefore divide
    // by the denominator unchecked.
    if (ctx->zoomActive && ctx->zoomNumerator > 0 && ctx->zoomDenominator > 0) {
        n = ctx->zoomNumerator;
        d = ctx->zoomDenominator;
    }
    *numerator = n;
    *denominator = d;
}

int32_t GreZoomedPixels(const GreEngineContext* ctx, int32_t thousandths, int32_t vertical) {
    int32_t n = 1, d = 1;
    GreEffectiveZoom(ctx, &n, &d);
    const int32_t pixels = GreToScreenPixels(thousandths, vertical);
    // Pixels are rounded before the zoom is applied: 201 pixels at 1/2 go through MulDiv and give
    // 101.
    return n == d ? pixels : MulDiv(pixels, n, d);
}

// The widths handed out point into the table, so they hold only until a later call grows or
// empties it. On failure the caller's pointer is left untouched and must be preset.
HFONT GreRunScaledFont(GreEngineContext* ctx, const GreFieldRec* field, const int32_t** widths) {
    GrePageRun& p = ctx->pages;
    int32_t n = 1, d = 1;
    GreEffectiveZoom(ctx, &n, &d);
    if (p.scaledZoom[0] != n || p.scaledZoom[1] != d) {
        GreReleaseRunScaledFonts(ctx);
        // Set after the release, which clears the zoom to 0/0, a pair no effective zoom can equal.
        p.scaledZoom[0] = n;
        p.scaledZoom[1] = d;
    }
    if (!field->font || !ctx->device) return nullptr;
    for (uint32_t i = 0; i < p.scaledCount; ++i) {
        if (p.scaledFonts[i].font != field->font) continue;
        if (widths) *widths = p.scaledFonts[i].widths;
        return p.scaledFonts[i].handle;
    }
    const uint32_t scaled = SpmRealizeScaledFont(ctx->device, field->font, n, d);
    if (!scaled) return nullptr;
    if (p.scaledCount == p.scaledCapacity) {
        const uint32_t grown = p.scaledCapacity ? p.scaledCapacity * 2 : 8;
        auto* table =
            static_cast<GreScaledFontSlot*>(ToolsMemRealloc(p.scaledFonts, grown * sizeof(GreScaledFontSlot)));
        if (!table) {
            // The old table stays valid when it cannot grow, but the new font has no slot to own
            // it and must go back here.
            SpmReleaseScaledFont(scaled);
            return nullptr;
        }
        p.scaledFonts = table;
        p.scaledCapacity = grown;
    }
    GreScaledFontSlot& slot = p.scaledFonts[p.scaledCount++];
    slot.font = field->font;
    slot.scaled = scaled;
    slot.handle = SpmGetScaledFontHandle(scaled);
    std::memset(slot.widths, 0, sizeof slot.widths);
    SpmGetCharWidths(scaled, slot.widths);
    if (widths) *widths = slot.widths;
    return slot.handle;
}

void GreReleaseRunScaledFonts(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    for (uint32_t i = 0; i < p.scaledCount; ++i) SpmReleaseScaledFont(p.scaledFonts[i].scaled);
    ToolsMemFree(p.scaledFonts);
    p.scaledFonts = nullptr;
    p.scaledCount = p.scaledCapacity = 0;
    p.scaledZoom[0] = p.scaledZoom[1] = 0;
}

int32_t GreBuildCharPositions(GreEngineContext* ctx, const GreFieldRec* field, const char* text, uint32_t bytes,
                              bool zoom, int32_t* advances) {
    if (!bytes || !text || !advances) return 0;
    // The screen widths at 1:1 come from a font of their own when no zoom is asked.
    int32_t n = 1, d = 1;
    if (zoom) GreEffectiveZoom(ctx, &n, &d);
    const int32_t* widths = nullptr;
    uint32_t own = 0;
    int32_t ownWidths[256] = {};
    if (zoom) {
        GreRunScaledFont(ctx, field, &widths);
    } else if (field->font && ctx->device && (own = SpmRealizeScaledFont(ctx->device, field->font, 1, 1))) {
        SpmGetCharWidths(own, ownWidths);
        widths = ownWidths;
    }
    // Each character's own screen width; a double-byte character's on its lead byte.
    int32_t extent = 0;
    uint32_t characters = 0;
    for (uint32_t i = 0; i < bytes;) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text counts as a single character, so the byte after it is
        // never read.
        const bool pair = dbcs() && i + 1 < bytes && IsDBCSLeadByte(c);
        int32_t w = widths ? widths[c] : 0;
        if (pair) {
            w = widths ? widths[c] + widths[static_cast<unsigned char>(text[i + 1])] : 0;
            advances[i + 1] = 0;
        }
        advances[i] = w;
        extent += w;
        ++characters;
        i += pair ? 2 : 1;
    }
    // The printed width of the text on the report's device, in screen pixels.
    int32_t target = extent;
    // Without a realized printer font the target stays the screen extent, and the difference to
    // spread is zero.
    if (field->realized) {
        int32_t height = 0;
        const int32_t printed = SpmGetTextSize(field->realized, text, static_cast<int32_t>(bytes), &height);
        target = GreToScreenPixels(printed, 0);
        if (n != d) target = MulDiv(target, n, d);
    }
    if (own) SpmReleaseScaledFont(own);
    // One character has no gap, and the division below would be by zero, so it takes the whole
    // printed width.
    if (characters == 1) {
        advances[0] = target;
        return target;
    }
    // The difference spread over the gaps between characters, so that the advances add
    // up to the printed width exactly: gap k takes its share of the whole, rounded.
    const int64_t difference = target - extent;
    const int64_t gaps = characters - 1;
    int64_t gap = 0;
    int32_t sum = 0;
    auto shareUpTo = [&](int64_t k) {
        // Rounds halves away from zero for either sign. With a difference of 5 over 3 gaps the
        // running shares are 2, 3 and 5, so the gaps get 2, 1 and 2.
        const int64_t scaled = difference * k * 2 + (difference >= 0 ? gaps : -gaps);
        return scaled / (2 * gaps);
    };
    for (uint32_t i = 0; i < bytes; ++i) {
        if (i > 0 && dbcs() && IsDBCSLeadByte(static_cast<unsigned char>(text[i - 1])) && advances[i] == 0) continue;
        // The last character has no gap after it and keeps its own width.
        if (gap < gaps) {
            advances[i] += static_cast<int32_t>(shareUpTo(gap + 1) - shareUpTo(gap));
            ++gap;
        }
        sum += advances[i];
    }
    return sum;
}

LRESULT GreOnGetTextCharPositions(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    auto* request = reinterpret_cast<GreCharPositionsRequest*>(lParam);
    const auto* field = GreRecordAs<GreFieldRec>(ctx, static_cast<uint32_t>(wParam), GRE_KIND_FIELD);
    if (!request || !field || !request->text || !request->advances) return 0;
    const uint32_t length = request->length ? request->length : static_cast<uint32_t>(std::strlen(request->text));
    // Capacity is compared with bytes, not characters, because the builder writes one advance per
    // byte, trail bytes included.
    if (!length || length > request->capacity || !field->font) return 0;
    GreBuildCharPositions(ctx, field, request->text, length, false, request->advances);
    return static_cast<LRESULT>(length);
}
