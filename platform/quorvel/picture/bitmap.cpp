// Bitmaps: BMP files and packed device-independent bitmaps, checked field by field
// before GDI sees them, and drawn with StretchDIBits.
#include <cstring>

#include "picture.h"

namespace picture {

namespace {

constexpr size_t fileHeaderSize = 14;
constexpr int32_t maxPixels = 65535;  // per side
constexpr int32_t screenDpi = 96;     // for bitmaps that do not say their resolution

bool knownHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// Bytes of colour masks that follow a plain 40-byte header (the later headers hold them).
uint32_t trailingMasks(uint32_t headerSize, uint32_t compression) {
    return compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
}

// Colour table entries, or -1 when the header asks for an impossible table.
int64_t colourCount(uint16_t bitCount, uint32_t clrUsed) {
    if (bitCount <= 8) {
        const uint32_t most = 1u << bitCount;
        if (clrUsed > most) return -1;
        return clrUsed ? clrUsed : most;
    }
    return clrUsed <= 256 ? clrUsed : -1;
}

// Hundredths of a millimetre along one side: from the stated resolution when it is
// believable, else at the screen's customary 96 pixels per inch.
int64_t sideLength(int32_t pixels, int32_t pixelsPerMetre) {
    if (pixelsPerMetre >= 400 && pixelsPerMetre <= 400'000)
        return (static_cast<int64_t>(pixels) * 100'000 + pixelsPerMetre / 2) / pixelsPerMetre;
    return (static_cast<int64_t>(pixels) * 2540 + screenDpi / 2) / screenDpi;
}

}  // namespace

std::vector<uint8_t> bitmapFileFromPackedDib(const uint8_t* dib, size_t size) {
    if (!dib || size < 40) return {};
    const uint32_t headerSize = u32(dib);
    if (!knownHeaderSize(headerSize) || headerSize > size) return {};
    const uint16_t bitCount = u16(dib + 14);
    const uint32_t compression = u32(dib + 16);
    const int64_t colours = colourCount(bitCount, u32(dib + 32));
    if (colours < 0 || size > 0x7FFF'0000u) return {};
    const uint64_t offBits = fileHeaderSize + headerSize + trailingMasks(headerSize, compression) + colours * 4;
    std::vector<uint8_t> file(fileHeaderSize + size);
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const uint8_t head[fileHeaderSize] = {'B',
                                          'M',
                                          static_cast<uint8_t>(fileSize),
                                          static_cast<uint8_t>(fileSize >> 8),
                                          static_cast<uint8_t>(fileSize >> 16),
                                          static_cast<uint8_t>(fileSize >> 24),
                                          0,
                                          0,
                                          0,
                                          0,
                                          static_cast<uint8_t>(offBits),
                                          static_cast<uint8_t>(offBits >> 8),
                                          static_cast<uint8_t>(offBits >> 16),
                                          static_cast<uint8_t>(offBits >> 24)};
    std::memcpy(file.data(), head, fileHeaderSize);
    std::memcpy(file.data() + fileHeaderSize, dib, size);
    return file;
}

PicturePtr makeBitmap(std::vector<uint8_t> bytes, const Extent* given) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    if (n < fileHeaderSize + 40 || p[0] != 'B' || p[1] != 'M') return nullptr;
    const uint8_t* h = p + fileHeaderSize;
    const uint32_t headerSize = u32(h);
    if (!knownHeaderSize(headerSize) || fileHeaderSize + headerSize > n) return nullptr;

    const int32_t width = s32(h + 4);
    const int32_t height = s32(h + 8);
    const uint16_t planes = u16(h + 12);
    const uint16_t bitCount = u16(h + 14);
    const uint32_t compression = u32(h + 16);
    const uint32_t sizeImage = u32(h + 20);
    if (planes != 1 || width <= 0 || width > maxPixels || height == 0 || height < -maxPixels || height > maxPixels)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return nullptr;
    const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    switch (compression) {
        case BI_RGB: break;
        case BI_RLE8:
            if (bitCount != 8 || height < 0) return nullptr;
            break;
        case BI_RLE4:
            if (bitCount != 4 || height < 0) return nullptr;
            break;
        case BI_BITFIELDS:
            if (bitCount != 16 && bitCount != 32) return nullptr;
            break;
        default: return nullptr;  // JPEG and PNG inside a bitmap are for printers only
    }
    const int64_t colours = colourCount(bitCount, u32(h + 32));
    if (colours < 0) return nullptr;

    const uint32_t masks = compression == BI_BITFIELDS ? 12 : 0;
    const uint64_t infoEnd = fileHeaderSize + headerSize + trailingMasks(headerSize, compression) + colours * 4;
    if (infoEnd > n) return nullptr;
    const uint32_t offBits = u32(p + 10);
    const uint64_t bitsOffset = offBits == 0 ? infoEnd : offBits;
    if (bitsOffset < infoEnd || bitsOffset > n) return nullptr;
    const uint64_t available = n - bitsOffset;
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    uint64_t imageSize = sizeImage;
    if (runLength) {
        if (sizeImage == 0 || sizeImage > available) return nullptr;
    } else {
        const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
        imageSize = stride * rows;
        if (imageSize > available || imageSize > 0x7FFF'FFFFu) return nullptr;
    }

    Extent extent;
    if (given) {
        extent = *given;
    } else {
        const int64_t cx = sideLength(width, s32(h + 24));
        const int64_t cy = sideLength(static_cast<int32_t>(rows), s32(h + 28));
        extent = {static_cast<int32_t>(cx < 1 ? 1 : cx > maxExtent + 1LL ? maxExtent + 1LL : cx),
                  static_cast<int32_t>(cy < 1 ? 1 : cy > maxExtent + 1LL ? maxExtent + 1LL : cy)};
    }
    if (!extentValid(extent)) return nullptr;

    // GDI gets a plain 40-byte header with the masks and colours after it: the later
    // headers' colour profile fields would point outside the copy.
    const size_t infoSize = 40 + masks + static_cast<size_t>(colours) * 4;
    std::vector<uint8_t> info(infoSize);
    std::memcpy(info.data(), h, 40);
    info[0] = 40;
    info[1] = info[2] = info[3] = 0;
    // The pixels' size stated, for recording contexts that copy only what the header says.
    for (int i = 0; i < 4; ++i) info[20 + i] = static_cast<uint8_t>(imageSize >> (8 * i));
    std::memcpy(info.data() + 40, h + 40, masks);  // after a 40-byte header or inside a later one
    std::memcpy(info.data() + 40 + masks, h + headerSize + trailingMasks(headerSize, compression),
                static_cast<size_t>(colours) * 4);

    auto picture = std::make_shared<Picture>();
    picture->kind = Kind::bitmap;
    picture->extent = extent;
    picture->info.resize((infoSize + 3) / 4);
    std::memcpy(picture->info.data(), info.data(), infoSize);
    picture->bitsOffset = static_cast<size_t>(bitsOffset);
    picture->pixelWidth = width;
    picture->pixelHeight = static_cast<int32_t>(rows);
    picture->bytes = std::move(bytes);
    return picture;
}

}  // namespace picture
