/*
 * Writes pictures as a fixed little-endian header followed by the picture file, and reads them
 * back. The caller sizes the buffer with storedSize before writeStored fills it. Reading checks
 * the header against the byte count first, then leaves the extent and the picture data to
 * picture::fromParts.
 */
#include "storedform.h"

#include <cstring>

namespace ferrity {

namespace {

constexpr uint8_t signature[4] = {'F', 'R', 'T', 'Y'};
constexpr uint16_t version = 1;

// Shifts give the low byte first on any host: 24 becomes 0x18, 0x00.
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

size_t storedSize(const picture::Picture& picture) { return storedHeaderSize + picture.bytes.size(); }

void writeStored(const picture::Picture& picture, uint8_t* out) {
    std::memcpy(out, signature, 4);
    put16(out + 4, storedHeaderSize);
    put16(out + 6, version);
    put16(out + 8, static_cast<uint16_t>(picture.kind));
    put16(out + 10, 0);
    put32(out + 12, static_cast<uint32_t>(picture.extent.cx));
    put32(out + 16, static_cast<uint32_t>(picture.extent.cy));
    put32(out + 20, static_cast<uint32_t>(picture.bytes.size()));
    std::memcpy(out + storedHeaderSize, picture.bytes.data(), picture.bytes.size());
}

picture::PicturePtr readStored(const uint8_t* bytes, size_t size) {
    // The size test must come before the reads of the header fields below.
    if (!bytes || size < storedHeaderSize || std::memcmp(bytes, signature, 4) != 0) return nullptr;
    if (picture::u16(bytes + 4) != storedHeaderSize || picture::u16(bytes + 6) != version) return nullptr;
    const uint16_t kind = picture::u16(bytes + 8);
    // Keeps the cast to Kind below within its three values.
    if (kind < 1 || kind > 3) return nullptr;
    // The size is at least 24 here, so the subtraction cannot wrap. Missing and surplus bytes are
    // both refused: 100 bytes need a count of 76.
    if (picture::u32(bytes + 20) != size - storedHeaderSize) return nullptr;
    const picture::Extent extent{picture::s32(bytes + 12), picture::s32(bytes + 16)};
    return picture::fromParts(static_cast<picture::Kind>(kind), extent,
                              std::vector<uint8_t>(bytes + storedHeaderSize, bytes + size));
}

}  // namespace ferrity
