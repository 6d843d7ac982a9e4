// Rich-text export of a picture or other embedded object: a temporary copy of the
// object gives its metafile picture, which is written cropped to what the clip
// rectangle lets show and scaled to the placed size.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "grectx.h"
#include "grertf.h"
#include "grertfgeo.h"
#include "grertfglue.h"
#include "ferrity.h"

namespace {

// A copy of the object made from its stored bytes, deleted at the end.
class TemporaryObject {
public:
    TemporaryObject(GoomClient client, GoomObject original) {
        const DWORD size = GoomGetObjectSize(original);
        std::unique_ptr<BYTE[]> bytes(size ? new (std::nothrow) BYTE[size] : nullptr);
        if (bytes && GoomGetObjectBytes(original, bytes.get(), size) == size)
            object_ = GoomCreateObject(client, bytes.get(), size, GOOM_CREATE_FROM_BYTES);
    }
    ~TemporaryObject() {
        if (object_) GoomDeleteObject(object_);
    }
    TemporaryObject(const TemporaryObject&) = delete;
    TemporaryObject& operator=(const TemporaryObject&) = delete;
    GoomObject get() const { return object_; }

private:
    GoomObject object_ = 0;
};

// A metafile picture, whose metafile is deleted at the end.
struct OwnedMetafilePicture {
    METAFILEPICT picture{};
    ~OwnedMetafilePicture() {
        if (picture.hMF) DeleteMetaFile(picture.hMF);
    }
};

// The engine window's device context in the anisotropic mapping mode, for the object's
// conversion to a Windows metafile.
class AnisotropicDC {
public:
    explicit AnisotropicDC(HWND window) : window_(window), dc_(GetDC(window)) {
        if (dc_) oldMode_ = SetMapMode(dc_, MM_ANISOTROPIC);
    }
    ~AnisotropicDC() {
        if (!dc_) return;
        if (oldMode_) SetMapMode(dc_, oldMode_);
        ReleaseDC(window_, dc_);
    }
    AnisotropicDC(const AnisotropicDC&) = delete;
    AnisotropicDC& operator=(const AnisotropicDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    int oldMode_ = 0;
};

// Hundredths of a millimetre to thousandths of an inch.
int32_t fromHimetric(int32_t value) { return static_cast<int32_t>(int64_t{value} * 100 / 254); }

// The placed size in percent of the own size, rounded half up; 0 without an own size.
int32_t scaleOf(int32_t placed, int32_t own) {
    return own > 0 ? static_cast<int32_t>(std::floor(placed * 100.0 / own + 0.5)) : 0;
}

// A cut-off part of the placed rectangle in the picture's own size.
int32_t cropOf(int32_t cut, int32_t scale) {
    return scale > 0 ? static_cast<int32_t>(int64_t{cut} * 100 / scale) : cut;
}

}  // namespace

int GreRtfPicture(GreEngineContext* ctx, uint32_t object, const RECT* placed, const RECT* clip, uint16_t border) {
    if (!ctx || !ctx->rtfDocument || !object || !placed) return 0;
    const GreRtfRect p = GreRtfPageRect(*placed);
    const GreRtfRect c = clip ? GreRtfPageRect(*clip) : p;
    const GreRtfRect v{std::max(p.left, c.left), std::max(p.top, c.top), std::min(p.right, c.right),
                       std::min(p.bottom, c.bottom)};
    if (v.left >= v.right || v.top >= v.bottom) return 1;  // nothing of it shows

    const TemporaryObject copy(ctx->objectClient, object);
    if (!copy.get()) return 0;
    OwnedMetafilePicture metafile;
    {
        const AnisotropicDC dc(ctx->window);
        if (!GoomGetMetafilePicture(copy.get(), dc.get(), &metafile.picture) || !metafile.picture.hMF) return 0;
    }
    // The own size: the bounds of an object of another program, else the picture's
    // extent (the bounds again when the picture names none).
    int32_t ownWidth = metafile.picture.xExt, ownHeight = metafile.picture.yExt;
    RECT bounds{};
    if ((GoomIsObjectOLE(copy.get()) || ownWidth <= 0 || ownHeight <= 0) && GoomQueryBounds(copy.get(), &bounds)) {
        ownWidth = bounds.right - bounds.left;
        ownHeight = std::abs(bounds.bottom - bounds.top);
    }
    ownWidth = fromHimetric(ownWidth);
    ownHeight = fromHimetric(ownHeight);

    RtfPictureInfo info{};
    info.x = v.left;
    info.y = v.top;
    info.width = v.right - v.left;
    info.height = v.bottom - v.top;
    info.goalWidth = ownWidth;
    info.goalHeight = ownHeight;
    const DWORD state = GoomQueryState(object);
    if (!((state & GOOM_STATE_SCALE_X) && (state & GOOM_STATE_SCALE_Y))) {
        info.scaleX = scaleOf(p.right - p.left, ownWidth);
        info.scaleY = scaleOf(p.bottom - p.top, ownHeight);
    }
    info.cropLeft = cropOf(v.left - p.left, info.scaleX);
    info.cropTop = cropOf(v.top - p.top, info.scaleY);
    info.cropRight = cropOf(p.right - v.right, info.scaleX);
    info.cropBottom = cropOf(p.bottom - v.bottom, info.scaleY);
    info.mappingMode = metafile.picture.mm;

    // Borders where the placed rectangle lies inside the clip rectangle; all four
    // without one.
    if (!clip || p.left >= c.left) GreRtfQueueBorder(ctx->rtfDocument, RTF_SIDE_LEFT, border, RTF_STYLE_THICK);
    if (!clip || p.top >= c.top) GreRtfQueueBorder(ctx->rtfDocument, RTF_SIDE_TOP, border, RTF_STYLE_THICK);
    if (!clip || p.right <= c.right) GreRtfQueueBorder(ctx->rtfDocument, RTF_SIDE_RIGHT, border, RTF_STYLE_THICK);
    if (!clip || p.bottom < c.bottom) GreRtfQueueBorder(ctx->rtfDocument, RTF_SIDE_BOTTOM, border, RTF_STYLE_THICK);
    const int written = RtfPicture(ctx->rtfDocument, info, metafile.picture.hMF, nullptr);
    if (!written) ctx->rtfFailed = 1;
    return written;
}
