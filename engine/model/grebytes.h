// Little-endian writes into a byte area of a known size, for the records of the
// report file and the clipboard blocks. A write that would leave the area is
// dropped, so that a layout mistake cannot overrun it.
#pragma once
#include <cstdint>
#include <cstring>

class GreByteWriter {
public:
    GreByteWriter(uint8_t* data, uint32_t size) : data_(data), size_(size) {}

    void put16(uint32_t at, uint32_t value) {
        if (fits(at, 2)) {
            data_[at] = static_cast<uint8_t>(value);
            data_[at + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    void put32(uint32_t at, uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    }
    void putBytes(uint32_t at, const void* bytes, uint32_t count) {
        if (count && fits(at, count)) std::memcpy(data_ + at, bytes, count);
    }
    // A text cut to room - 1 characters; the area is zero-filled beforehand, which
    // ends it.
    void putText(uint32_t at, const char* text, uint32_t room) {
        if (!room) return;
        const size_t n = strnlen(text, room - 1);
        putBytes(at, text, static_cast<uint32_t>(n));
    }

protected:
    bool fits(uint32_t at, uint32_t count) const { return data_ && at <= size_ && count <= size_ - at; }

    uint8_t* data_;
    uint32_t size_;
};
