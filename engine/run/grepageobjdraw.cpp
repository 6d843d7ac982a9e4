// Drawing the page's embedded objects and pictures: the frame and a picture file's
// picture by the custom-controls library, then the object by the embedded-object
// manager, placed inside the frame by the size mode.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "grectx.h"
#include "greoutput.h"
#include "gregdi.h"
#include "greline.h"
#include "greobj.h"
#include "grepageobj.h"
#include "greproto.h"
#include "gresaveddc.h"

namespace {

// The rectangle in y-down terms, ordered: with the y axis up its y are negated.
RECT downward(const RECT& r, int yUp) {
    RECT d = r;
    if (yUp) {
        d.top = -r.top;
        d.bottom = -r.bottom;
    }
    if (d.left > d.right) std::swap(d.left, d.right);
    if (d.top > d.bottom) std::swap(d.top, d.bottom);
    return d;
}

// Back to the caller's orientation: with the y axis up, top is the larger y.
RECT inCallerTerms(const RECT& d, int yUp) { return yUp ? RECT{d.left, -d.top, d.right, -d.bottom} : d; }

// The width of the frame's line: the engine's border widths in thousandths of an inch,
// or the picture drawing's own 1 or 2 device pixels.
int32_t frameWidth(const GrePageObject& e) {
    if (e.frameKind != 1 && e.frameKind != 2) return 0;
    return e.logicalUnits ? GreBorderWidth(e.frameKind) : e.frameKind;
}

}  // namespace

bool GrePlacePageObject(const GrePageObject& e, int yUp, const RECT& bounds, RECT* innerOut, RECT* destinationOut) {
    RECT inner = downward(e.frame, yUp);
    const int32_t line = frameWidth(e);
    InflateRect(&inner, -line, -line);
    if (inner.right <= inner.left || inner.bottom <= inner.top) return false;
    const int32_t innerWidth = inner.right - inner.left;
    const int32_t innerHeight = inner.bottom - inner.top;

    // The object's natural size in the entry's units.
    RECT natural{0, 0, std::abs(bounds.right - bounds.left), std::abs(bounds.bottom - bounds.top)};
    GreMillimetersToInches(&natural);
    SIZE size{natural.right, natural.bottom};
    if (!e.logicalUnits) size = SIZE{GreToScreenPixels(size.cx, 0), GreToScreenPixels(size.cy, 1)};

    RECT d = inner;
    if ((e.sizeMode & 12) == 12) {
        GreScalePercent(static_cast<int32_t>(std::min<uint32_t>(e.scaleX, 100'000)),
                        static_cast<int32_t>(std::min<uint32_t>(e.scaleY, 100'000)), &size);
        // Centred on an axis where it fits; from the inside's left or top where it does not.
        d.left = size.cx <= innerWidth ? inner.left + (innerWidth - size.cx) / 2 : inner.left;
        d.top = size.cy <= innerHeight ? inner.top + (innerHeight - size.cy) / 2 : inner.top;
        d.right = d.left + size.cx;
        d.bottom = d.top + size.cy;
    } else if ((e.sizeMode & 3) == 3) {
        if (size.cx <= 0 || size.cy <= 0) return false;  // no proportions to keep
        int32_t width = innerWidth;
        int32_t height = MulDiv(size.cy, innerWidth, size.cx);
        if (height > innerHeight) {
            width = MulDiv(size.cx, innerHeight, size.cy);
            height = innerHeight;
        }
        d.left = inner.left + (innerWidth - width) / 2;
        d.top = inner.top + (innerHeight - height) / 2;
        d.right = d.left + width;
        d.bottom = d.top + height;
    }
    if (innerOut) *innerOut = inCallerTerms(inner, yUp);
    if (destinationOut) *destinationOut = inCallerTerms(d, yUp);
    return true;
}

int GreDrawEmbeddedObjects(GreEngineContext* ctx, HDC dc, int yUp, const GrePageObject* list, uint32_t count) {
    if (!dc || !list) return 1;
    bool whole = true;
    const bool drawObjects = !ctx || GreOutputMode(ctx) == 0;  // the text export shows no objects
    for (uint32_t i = 0; i < count; ++i) {
        // A copy: the entry's fields are unaligned, and the libraries take addresses.
        const GrePageObject e = list[i];
        if (!e.inUse) continue;
        // Each entry's clipping ends with it, so that it never narrows the next one.
        const RECT clip = e.clip;
        GreSavedDC state(dc, e.clipped ? &clip : nullptr);

        const RECT frame = e.frame;
        const CtlFrameColors colours = e.colours;
        const CtlPicture picture = e.picture;
        if (!CtlDrawPicture(dc, &frame, e.frameKind, e.style, &colours, e.sourceKind, e.sizeMode, e.scaleX, e.scaleY,
                            &picture))
            whole = false;

        if (!e.object || !drawObjects) continue;
        RECT bounds{};
        if (!GoomQueryBounds(e.object, &bounds)) continue;
        RECT inner, destination;
        if (!GrePlacePageObject(e, yUp, bounds, &inner, &destination)) continue;
        state.clipTo(inner);
        if (!GoomDrawObject(e.object, dc, &destination, 0, 0)) whole = false;
    }
    return whole ? 1 : 0;
}
