// The stored form of an object: the bytes that a report keeps for it, the same on every
// platform width. Little-endian fields:
//   0  4 bytes  "FRTY"
//   4  16-bit   header size (24)
//   6  16-bit   version (1)
//   8  16-bit   kind of picture: 1 BMP, 2 WMF, 3 EMF
//  10  16-bit   0
//  12  32-bit   width, hundredths of a millimetre
//  16  32-bit   height, hundredths of a millimetre
//  20  32-bit   n, the size of the picture file that follows
//  24  n bytes  the picture file
#pragma once
#include <cstddef>
#include <cstdint>

#include "picture.h"

namespace ferrity {

constexpr size_t storedHeaderSize = 24;

size_t storedSize(const picture::Picture& picture);

// Writes the stored form into storedSize() bytes.
void writeStored(const picture::Picture& picture, uint8_t* out);

// The picture in a stored form; null unless every size agrees and the picture is sound.
picture::PicturePtr readStored(const uint8_t* bytes, size_t size);

}  // namespace ferrity
