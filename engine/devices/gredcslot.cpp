// The engine's tracked device contexts.
#include "gredcslot.h"

#include <cstring>

#include "grectx.h"

namespace {

// The kinds of object whose original each slot keeps; other objects (regions) are
// selected plainly.
int kindOf(HGDIOBJ object) {
    switch (GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return 0;
    case OBJ_BRUSH:
        return 1;
    case OBJ_FONT:
        return 2;
    case OBJ_BITMAP:
        return 3;
    default:
        return -1;
    }
}

// A null dc finds a free slot, because GreForgetDC clears a slot to zeros when it gives it up.
GreTrackedDC* slotOf(GreEngineContext* ctx, HDC dc) {
    for (GreTrackedDC& slot : ctx->trackedDCs)
        if (slot.dc == dc) return &slot;
    return nullptr;
}

// The context's slot, else the first free one, which takes the context.
GreTrackedDC* takeSlot(GreEngineContext* ctx, HDC dc) {
    if (GreTrackedDC* slot = slotOf(ctx, dc)) return slot;
    if (GreTrackedDC* slot = slotOf(ctx, nullptr)) {
        slot->dc = dc;
        return slot;
    }
    // With every slot taken, GreDCSelectObject still selects the object, but nothing records what
    // to put back.
    return nullptr;
}

}  // namespace

HGDIOBJ GreDCSelectObject(GreEngineContext* ctx, HDC dc, HGDIOBJ object) {
    const int kind = kindOf(object);
    GreTrackedDC* slot = ctx && dc && kind >= 0 ? takeSlot(ctx, dc) : nullptr;
    if (!slot) return SelectObject(dc, object);
    // Here the answer is the object itself, not an earlier one. The test trusts the slot, so a
    // pen, brush, font or bitmap selected into a tracked context by a plain SelectObject goes
    // unnoticed.
    if (slot->selected[kind] == object) return object;
    HGDIOBJ previous = SelectObject(dc, object);
    if (!previous) return nullptr;
    // Only the first selection of a kind saves what it replaced. Selecting font A and then B over
    // the stock font keeps the stock font in saved and B in selected.
    if (!slot->selected[kind]) slot->saved[kind] = previous;
    slot->selected[kind] = object;
    return previous;
}

void GreForgetDC(GreEngineContext* ctx, HDC dc) {
    GreTrackedDC* slot = ctx && dc ? slotOf(ctx, dc) : nullptr;
    if (!slot) return;
    for (int kind = 0; kind < GRE_TRACKED_KINDS; ++kind)
        if (slot->saved[kind] && slot->selected[kind] && slot->saved[kind] != slot->selected[kind])
            SelectObject(dc, slot->saved[kind]);
    // Clearing dc as well frees the slot for another context.
    std::memset(slot, 0, sizeof *slot);
}

void GreReleaseDeviceDC(GreEngineContext* ctx, HDC dc) {
    if (!dc) return;
    GreForgetDC(ctx, dc);
    DeleteDC(dc);
}

HANDLE GreCloseMetaFileDC(GreEngineContext* ctx, HDC dc) {
    if (!dc) return nullptr;
    // The originals must go back while the context is still open, since closing it ends the
    // handle.
    GreForgetDC(ctx, dc);
    if (GetObjectType(dc) == OBJ_ENHMETADC) return CloseEnhMetaFile(dc);
    return CloseMetaFile(dc);
}
