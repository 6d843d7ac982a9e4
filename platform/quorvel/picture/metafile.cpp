// Metafiles: placeable and plain WMF files and EMF files, their records walked before
// GDI sees them. A WMF is recorded into an enhanced metafile framed by its natural size
// when it is first drawn, so that both kinds play scaled into any rectangle through
// PlayEnhMetaFile; pictures only kept or passed on never pay for the recording. A
// picture keeps bytes only: GDI's metafiles are checked once when it is made and made
// again for each draw.
#include <cstdlib>
#include <cstring>

#include "picture.h"

namespace picture {

namespace {

constexpr uint32_t placeableKey = 0x9AC6CDD7;
constexpr size_t placeableHeaderSize = 22;
constexpr size_t metaHeaderSize = 18;
constexpr uint16_t recordSetWindowOrg = 0x020B;
constexpr uint16_t recordSetWindowExt = 0x020C;
constexpr size_t enhHeaderMinimum = 88;
constexpr int32_t screenDpi = 96;  // a plain WMF's window extent is taken in screen pixels

int32_t clampExtent(int64_t v) { return static_cast<int32_t>(v < 1 ? 1 : v > maxExtent ? maxExtent + 1LL : v); }


}  // namespace

// Plays the WMF so that its window box fills the frame of a new enhanced metafile.
EnhMetafile recordInFrame(HMETAFILE wmf, const RECT& box, Extent extent) {
    const RECT frame{0, 0, extent.cx, extent.cy};
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    if (!dc) return {};
    const int cx = MulDiv(extent.cx, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, HORZSIZE) * 100);
    const int cy = MulDiv(extent.cy, GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, VERTSIZE) * 100);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, box.left, box.top, nullptr);
    SetWindowExtEx(dc, box.right - box.left, box.bottom - box.top, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, cx > 0 ? cx : 1, cy > 0 ? cy : 1, nullptr);
    const BOOL played = PlayMetaFile(dc, wmf);
    EnhMetafile recorded(CloseEnhMetaFile(dc));
    return played ? std::move(recorded) : EnhMetafile{};
}

PicturePtr makeMetafile(std::vector<uint8_t> bytes, const Extent* given) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    size_t start = 0;
    bool placeable = false;
    RECT box{};
    int inch = 0;
    if (n >= placeableHeaderSize && u32(p) == placeableKey) {
        placeable = true;
        box = {s16(p + 6), s16(p + 8), s16(p + 10), s16(p + 12)};
        inch = u16(p + 14);
        if (inch == 0) return nullptr;
        start = placeableHeaderSize;
    }
    if (n - start < metaHeaderSize) return nullptr;
    const uint8_t* m = p + start;
    const uint16_t type = u16(m);
    const uint16_t version = u16(m + 4);
    if ((type != 1 && type != 2) || u16(m + 2) != 9 || (version != 0x0100 && version != 0x0300)) return nullptr;

    // Walk the records up to the end record, noting the first window origin and extent.
    size_t pos = start + metaHeaderSize;
    bool ended = false, haveOrg = false, haveExt = false;
    POINT org{}, ext{};
    while (n - pos >= 6) {
        const uint32_t words = u32(p + pos);
        const uint16_t function = u16(p + pos + 4);
        if (words < 3 || words > (n - pos) / 2) return nullptr;
        if (function == 0) {
            pos += words * 2;
            ended = true;
            break;
        }
        if (words >= 5 && (function == recordSetWindowOrg || function == recordSetWindowExt)) {
            POINT& target = function == recordSetWindowOrg ? org : ext;
            bool& seen = function == recordSetWindowOrg ? haveOrg : haveExt;
            if (!seen) target = {s16(p + pos + 8), s16(p + pos + 6)};  // stored y first
            seen = true;
        }
        pos += words * 2;
    }
    if (!ended) return nullptr;
    if (!placeable) {
        if (!haveExt) return nullptr;  // a plain metafile that never says its size
        box = {org.x, org.y, org.x + ext.x, org.y + ext.y};
    }
    const int64_t boxWidth = std::labs(box.right - box.left);
    const int64_t boxHeight = std::labs(box.bottom - box.top);
    if (boxWidth == 0 || boxHeight == 0) return nullptr;

    const int64_t perInch = placeable ? inch : screenDpi;
    Extent extent = given ? *given
                          : Extent{clampExtent((boxWidth * 2540 + perInch / 2) / perInch),
                                   clampExtent((boxHeight * 2540 + perInch / 2) / perInch)};
    if (!extentValid(extent)) return nullptr;

    // GDI gets the records as a memory metafile whose header states their true length.
    std::vector<uint8_t> bits(p + start, p + pos);
    const uint32_t totalWords = static_cast<uint32_t>(bits.size() / 2);
    bits[0] = 1;
    bits[1] = 0;
    std::memcpy(bits.data() + 6, &totalWords, 4);
    if (!Metafile(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()))) return nullptr;

    auto picture = std::make_shared<Picture>();
    picture->kind = Kind::metafile;
    picture->extent = extent;
    picture->windowsBits = std::move(bits);
    picture->windowBox = box;
    picture->bytes = std::move(bytes);
    return picture;
}

PicturePtr makeEnhMetafile(std::vector<uint8_t> bytes, const Extent* given) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    if (n < enhHeaderMinimum || u32(p) != EMR_HEADER || u32(p + 40) != ENHMETA_SIGNATURE) return nullptr;
    const uint32_t headerSize = u32(p + 4);
    const uint32_t total = u32(p + 48);
    if (headerSize < enhHeaderMinimum || headerSize > n || total < headerSize || total > n || total % 4) return nullptr;

    size_t pos = 0;
    bool ended = false;
    while (pos < total) {
        if (total - pos < 8) return nullptr;
        const uint32_t type = u32(p + pos);
        const uint32_t size = u32(p + pos + 4);
        if (size < 8 || size % 4 || size > total - pos) return nullptr;
        pos += size;
        if (type == EMR_EOF) {
            ended = true;
            break;
        }
    }
    if (!ended) return nullptr;

    // PlayEnhMetaFile scales by the frame, so a metafile without one cannot be placed.
    const int64_t frameWidth = static_cast<int64_t>(s32(p + 32)) - s32(p + 24);
    const int64_t frameHeight = static_cast<int64_t>(s32(p + 36)) - s32(p + 28);
    if (frameWidth <= 0 || frameHeight <= 0) return nullptr;
    const Extent extent = given ? *given : Extent{clampExtent(frameWidth), clampExtent(frameHeight)};
    if (!extentValid(extent)) return nullptr;

    if (!EnhMetafile(SetEnhMetaFileBits(static_cast<UINT>(pos), p))) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->kind = Kind::enhMetafile;
    picture->extent = extent;
    picture->enhancedSize = pos;
    picture->bytes = std::move(bytes);
    return picture;
}

}  // namespace picture
