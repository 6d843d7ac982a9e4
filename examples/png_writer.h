// Writes 24-bit RGB pictures as PNG files, the pixel rows deflated by zlib. Rows go in
// unfiltered: a page of text is long runs of white that deflate folds to little (a
// letter page of the orders report takes about 30 KB).
#pragma once
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace png {

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t body = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + body, static_cast<uInt>(out.size() - body))));
}

// rgb: height rows of width x 3 bytes, top row first. true when the file was written.
inline bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (stride + 1));
    for (int y = 0; y < height; ++y) {
        const auto row = rgb.begin() + static_cast<ptrdiff_t>(y * stride);
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(stride));
    }
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(packed);
    if (compress2(z.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    z.resize(packed);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filtered, not interlaced
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", z);
    Chunk(file, "IEND", {});
    // A picture that is not written says which and why: its caller knows only that it
    // has none.
    FILE* f = std::fopen(path.c_str(), "wb");
    int error = f ? 0 : (errno ? errno : EIO);
    if (f) {
        if (std::fwrite(file.data(), 1, file.size(), f) != file.size()) error = errno ? errno : EIO;
        if (std::fclose(f) != 0 && !error) error = errno ? errno : EIO;
    }
    if (error) std::fprintf(stderr, "%s could not be written: %s\n", path.c_str(), std::strerror(error));
    return error == 0;
}

}  // namespace png
