// A framed picture: the fill, the frame's line and the slot's picture placed by the
// size mode, all laid out in device pixels.
#include <algorithm>

#include "picturetable.h"
#include "quorvel.h"

namespace {

bool transparent(COLORREF colour) { return (colour & 0x8000'0000u) != 0; }

int percent(DWORD value) { return value > 100'000 ? 100'000 : static_cast<int>(value); }

// Where the picture goes inside the inner rectangle.
RECT placePicture(HDC dc, const RECT& inner, picture::Extent natural, UINT sizeMode, DWORD scaleX, DWORD scaleY) {
    const int innerWidth = inner.right - inner.left;
    const int innerHeight = inner.bottom - inner.top;
    if ((sizeMode & 12) == 12) {
        int width = MulDiv(MulDiv(natural.cx, GetDeviceCaps(dc, LOGPIXELSX), 2540), percent(scaleX), 100);
        int height = MulDiv(MulDiv(natural.cy, GetDeviceCaps(dc, LOGPIXELSY), 2540), percent(scaleY), 100);
        width = std::max(width, 0);
        height = std::max(height, 0);
        const int left = width <= innerWidth ? inner.left + (innerWidth - width) / 2 : inner.left;
        const int top = height <= innerHeight ? inner.top + (innerHeight - height) / 2 : inner.top;
        return {left, top, left + width, top + height};
    }
    if ((sizeMode & 3) == 3) {
        int width = innerWidth;
        int height = MulDiv(natural.cy, innerWidth, natural.cx);
        if (height > innerHeight) {
            width = MulDiv(natural.cx, innerHeight, natural.cy);
            height = innerHeight;
        }
        const int left = inner.left + (innerWidth - width) / 2;
        const int top = inner.top + (innerHeight - height) / 2;
        return {left, top, left + width, top + height};
    }
    return inner;
}

}  // namespace

extern "C" {

BOOL WINAPI CtlDrawPicture(HDC dc, const RECT* frame, UINT frameKind, DWORD style, const CtlFrameColors* colors,
                           UINT sourceKind, UINT sizeMode, DWORD scaleX, DWORD scaleY, const CtlPicture* slot) {
    if (!dc || !frame) return FALSE;
    picture::PicturePtr shown;
    bool missing = false;
    if (sourceKind == CTL_SOURCE_FILE && slot && slot->id) {
        shown = quorvel::findPicture(slot->id);
        missing = !shown;
    }

    // The frame in device pixels; an old-style recording context has no device, so its
    // logical units stand in for pixels there.
    const bool recording = GetObjectType(dc) == OBJ_METADC;
    POINT corners[2] = {{frame->left, frame->top}, {frame->right, frame->bottom}};
    if (!recording && !LPtoDP(dc, corners, 2)) return FALSE;
    RECT box{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
             std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};

    picture::SavedDc saved(dc);
    if (!saved.ok()) return FALSE;
    if (!recording) {
        if (GetGraphicsMode(dc) == GM_ADVANCED) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    }

    // A brush or a picture that GDI cannot make (its table of objects full) is told:
    // the frame is not drawn whole.
    bool whole = true;
    if ((style & CTL_STYLE_FILL) && colors && !transparent(colors->fill)) {
        picture::Brush fill(CreateSolidBrush(colors->fill));
        if (fill) FillRect(dc, &box, fill.get());
        whole = whole && fill;
    }
    const int thickness = frameKind == CTL_FRAME_THIN ? 1 : frameKind == CTL_FRAME_THICK ? 2 : 0;
    const COLORREF line = colors ? colors->line : RGB(0, 0, 0);
    if (thickness && !transparent(line)) {
        picture::Brush pen(CreateSolidBrush(line));
        whole = whole && pen;
        RECT ring = box;
        for (int i = 0; pen && i < thickness && ring.right > ring.left && ring.bottom > ring.top; ++i) {
            FrameRect(dc, &ring, pen.get());
            InflateRect(&ring, -1, -1);
        }
    }

    RECT inner = box;
    InflateRect(&inner, -thickness, -thickness);
    if (shown && inner.right > inner.left && inner.bottom > inner.top) {
        const RECT target = placePicture(dc, inner, shown->extent, sizeMode, scaleX, scaleY);
        IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
        whole = shown->draw(dc, target) && whole;
    }
    return missing || !whole ? FALSE : TRUE;
}

}  // extern "C"
