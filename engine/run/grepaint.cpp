// Painting the run's current page into a caller's device context: the page's embedded
// objects, the page metafile, and the outlines of the paper and the margins asked for.
#include "grectx.h"
#include "gregdi.h"
#include "greheld.h"
#include "grepageobj.h"
#include "grepagefill.h"
#include "grepagemf.h"
#include "grestrings.h"

namespace {

// A line of the engine's strings at the top left of the device context, in its font.
void say(GreEngineContext* ctx, HDC dc, UINT id) {
    char text[160] = {};
    const int length = LoadStringA(ctx->resourceInstance, id, text, sizeof text);
    TextOutA(dc, 10, 10, text, length);
}

// Draws a rectangle of page coordinates in screen pixels, with the context's pen and
// brush and a transparent background, which is put back afterwards.
int outline(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, GreToScreenPixels(left, 0), GreToScreenPixels(top, 1), GreToScreenPixels(right, 0),
              GreToScreenPixels(bottom, 1));
    SetBkMode(dc, mode);
    return 1;
}

}  // namespace

int GreDrawPageOutline(GreEngineContext* ctx, HDC dc) { return outline(dc, 0, 0, ctx->pageWidth, ctx->pageHeight); }

int GreDrawMarginOutline(GreEngineContext* ctx, HDC dc) {
    return outline(dc, ctx->marginLeft, ctx->marginTop, ctx->pageWidth - ctx->marginRight,
                   ctx->pageHeight - ctx->marginBottom);
}

int GrePaintPage(GreEngineContext* ctx, HDC dc, const GrePagePlayOptions* options) {
    if (!ctx || !dc) return 0;
    GreHoldMessages hold(ctx);
    if (!ctx->runOpen) {
        say(ctx, dc, IDS_REPORT_NOT_OPEN);
        return 0;
    }
    if (!ctx->pages.metafile) return 0;
    GrePageObject* objects = nullptr;
    uint32_t count = 0;
    GreCurrentPageObjects(ctx, &objects, &count);
    const bool objectsDrawn = GreDrawEmbeddedObjects(ctx, dc, 0, objects, count) != 0;
    const int mode = SetBkMode(dc, TRANSPARENT);
    const bool played = GrePlayMetafileBits(dc, ctx->pages.metafile) != 0;
    SetBkMode(dc, mode);
    if (options && options->paperOutline) GreDrawPageOutline(ctx, dc);
    if (options && options->marginOutline) GreDrawMarginOutline(ctx, dc);
    if (!objectsDrawn || !played) {
        // Some font, pen, brush or picture of the page could not be made (the system's
        // table of GDI objects is full): a page shown without them would pass for whole.
        say(ctx, dc, IDS_LOW_RESOURCES);
        return 0;
    }
    return 1;
}
