// Pictures made from the bytes of BMP, WMF and EMF files: checked before use, measured
// in hundredths of a millimetre and drawn with GDI. A picture never changes once made,
// so one may be shared by any number of holders.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdihandles.h"

namespace picture {

enum class Kind : uint16_t { bitmap = 1, metafile = 2, enhMetafile = 3 };

// Natural size in hundredths of a millimetre; both values are positive in a picture.
struct Extent {
    int32_t cx = 0;
    int32_t cy = 0;
};

// The largest natural size taken (5 m). Larger values mean damage, and callers convert
// sizes to thousandths of an inch (x 3937 / 10000) in 32 bits, which this keeps safe.
constexpr int32_t maxExtent = 500'000;

struct Picture {
    Kind kind{};
    Extent extent;
    std::vector<uint8_t> bytes;  // the file form: a BMP file, a WMF file (placeable or not), an EMF file

    // Bitmaps: the header and colour table copied to aligned memory, and where the pixels start.
    std::vector<uint32_t> info;
    size_t bitsOffset = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;

    // Metafiles. A picture holds no GDI object: each takes a slot of the process's table
    // (65 536 in all), and a picture may be kept on each of tens of thousands of pages.
    // GDI's metafiles are made from the bytes while a draw or a conversion lasts.
    // An EMF: the bytes of `bytes` that GDI takes (up to its end record).
    size_t enhancedSize = 0;
    // A WMF: its header and records as a memory metafile, and the window that its
    // drawing fills; recorded into an enhanced metafile framed by its natural size when
    // it is first drawn, kept as that metafile's bytes.
    std::vector<uint8_t> windowsBits;
    RECT windowBox{};
    mutable std::vector<uint8_t> framedBits;
    // The enhanced metafile that plays the picture, made anew; null when GDI cannot make it.
    EnhMetafile playableForm() const;
    // A WMF as GDI holds it, made anew; null when GDI cannot make it.
    Metafile windowsForm() const;

    // Draws the picture scaled into the rectangle, given in the device context's logical
    // units. Its top left corner is the one that lies top left on the device, so the
    // picture stands upright whatever the mapping mode. An empty rectangle draws nothing.
    bool draw(HDC dc, const RECT& rect) const;

    // A new Windows-format metafile of the picture for readers of metafile pictures:
    // its records set the window origin and extent and draw the picture in that
    // window, so that the reader's viewport decides the size. An enhanced metafile is
    // converted against the reference context.
    Metafile toWindowsMetafile(HDC reference) const;
};

using PicturePtr = std::shared_ptr<const Picture>;

// From the bytes of a picture file: a BMP file, a packed device-independent bitmap, a
// placeable or plain WMF file or an EMF file. Null when the bytes are none of these or
// are damaged.
PicturePtr fromFile(std::vector<uint8_t> bytes);

// From the file form of a known kind and its natural size (a stored picture). Null when
// the bytes are not a sound picture of that kind or the size is out of range.
PicturePtr fromParts(Kind kind, Extent extent, std::vector<uint8_t> bytes);

// The whole content of a file; false when it cannot be read.
bool readFile(const char* path, std::vector<uint8_t>& out);

// A packed device-independent bitmap (header, colour table, pixels) as the bytes of a
// BMP file; empty when its header cannot be sized.
std::vector<uint8_t> bitmapFileFromPackedDib(const uint8_t* dib, size_t size);

// Builders of the three kinds; the extent is measured from the bytes when none is given.
PicturePtr makeBitmap(std::vector<uint8_t> bytes, const Extent* given);
PicturePtr makeMetafile(std::vector<uint8_t> bytes, const Extent* given);
// Plays a WMF so that its window box fills the frame of a new enhanced metafile.
EnhMetafile recordInFrame(HMETAFILE wmf, const RECT& box, Extent extent);
PicturePtr makeEnhMetafile(std::vector<uint8_t> bytes, const Extent* given);

// Little-endian fields of file bytes.
inline uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline int16_t s16(const uint8_t* p) { return static_cast<int16_t>(u16(p)); }
inline int32_t s32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

inline bool extentValid(Extent e) { return e.cx > 0 && e.cy > 0 && e.cx <= maxExtent && e.cy <= maxExtent; }

}  // namespace picture
