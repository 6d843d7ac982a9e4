// The page's line segments: rules and borders.
#include "grectx.h"
#include "gregdi.h"
#include "grepagestore.h"
#include "gresaveddc.h"

int GreAddLineSegment(GreEngineContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, HPEN pen) {
    if (!ctx) return 0;
    GrePageStores& s = ctx->pageStores;
    auto* entry =
        static_cast<GreLineSegment*>(GreStoreReserve(&s.lineSegments, s.lineSegmentCount, GRE_LINE_SEGMENT_STORE));
    if (!entry) return 0;
    *entry = GreLineSegment{x1, y1, x2, y2, pen};
    ++s.lineSegmentCount;
    return 1;
}

const GreLineSegment* GreGetLineSegment(const GreEngineContext* ctx, uint32_t index) {
    if (!ctx) return nullptr;
    const GrePageStores& s = ctx->pageStores;
    return static_cast<const GreLineSegment*>(
        GreStoreEntry(s.lineSegments, s.lineSegmentCount, index, GRE_LINE_SEGMENT_STORE));
}

void GreFreeLineSegments(GreEngineContext* ctx) {
    if (ctx) GreStoreFree(&ctx->pageStores.lineSegments, &ctx->pageStores.lineSegmentCount);
}

int GreDrawLineSegments(GreEngineContext* ctx, HDC dc, const RECT* clip) {
    if (!ctx || !dc) return 1;
    GreSavedDC state(dc, clip);
    // Half a thin border right and down (y is negated in the recording), so that a
    // border drawn on a box's edge lies inside it.
    const int32_t h = GreThinBorderWidth() / 2;
    HPEN selected = nullptr;
    for (uint32_t i = 0; i < ctx->pageStores.lineSegmentCount; ++i) {
        const GreLineSegment* s = GreGetLineSegment(ctx, i);
        const HPEN pen = s->pen ? s->pen : GreDefaultBorderPen();
        if (pen != selected) {
            SelectObject(dc, pen);
            selected = pen;
        }
        MoveToEx(dc, s->x1 + h, s->y1 - h, nullptr);
        LineTo(dc, s->x2 + h, s->y2 - h);
    }
    return 1;
}
