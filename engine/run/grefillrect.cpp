// The page's filled rectangles: backgrounds of fields and lines.
#include "grectx.h"
#include "grepagestore.h"
#include "gresaveddc.h"

// Fills the slot at the current count and raises the count only afterwards, so a failed reserve
// returns 0 with the list unchanged. The brush is kept as a handle, so it must still exist when
// the page is painted.
int GreAddFillRect(GreEngineContext* ctx, const RECT* rect, COLORREF colour, HBRUSH brush) {
    if (!ctx || !rect) return 0;
    GrePageStores& s = ctx->pageStores;
    auto* entry = static_cast<GreFillRect*>(GreStoreReserve(&s.fillRects, s.fillRectCount, GRE_FILL_RECT_STORE));
    if (!entry) return 0;
    entry->rect = *rect;
    entry->colour = colour;
    entry->brush = brush;
    ++s.fillRectCount;
    return 1;
}

// Returns a pointer into the store, not a copy.
const GreFillRect* GreGetFillRect(const GreEngineContext* ctx, uint32_t index) {
    if (!ctx) return nullptr;
    const GrePageStores& s = ctx->pageStores;
    return static_cast<const GreFillRect*>(GreStoreEntry(s.fillRects, s.fillRectCount, index, GRE_FILL_RECT_STORE));
}

void GreFreeFillRects(GreEngineContext* ctx) {
    if (ctx) GreStoreFree(&ctx->pageStores.fillRects, &ctx->pageStores.fillRectCount);
}

// Paints in the order added, so a later rectangle covers an earlier one. The answer is 1 even
// without a context or device.
int GrePaintFillRects(GreEngineContext* ctx, HDC dc, const RECT* clip) {
    if (!ctx || !dc) return 1;
    GreSavedDC state(dc, clip);
    for (uint32_t i = 0; i < ctx->pageStores.fillRectCount; ++i) {
        const GreFillRect* f = GreGetFillRect(ctx, i);
        const RECT rect = f->rect;
        // An entry without a brush paints nothing, whatever its colour. FillRect leaves out the
        // right and bottom edges.
        if (f->brush) FillRect(dc, &rect, f->brush);
    }
    return 1;
}
