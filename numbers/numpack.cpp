// Stored form of the decimal number: unpacking, packing with rounding and padding,
// and the byte-run comparison that orders stored numbers.
#include "numcore.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kZeroByte = 0x80;
constexpr uint8_t kNegTerminator = 101;
constexpr uint8_t kNegPad = 100;

int clampDigit(int d) { return d < 0 ? 0 : (d > 99 ? 99 : d); }
}  // namespace

void numunpack(const uint8_t* b, int32_t len, NumWork& w) {
    // Fixed-size loops throughout: the compiler keeps them inline, and every digit
    // position past the count reads as 0, which the arithmetic relies on.
    for (int i = 0; i < 12; ++i) w.digits[i] = 0;
    w.count = 0;
    w.exponent = 0;
    w.negative = false;
    if (b == nullptr || len <= 0) return;  // not a number: treated as zero
    if (len > 12) len = 12;
    int n;
    if (b[0] & 0x80) {
        w.exponent = b[0] & 0x7F;
        n = len - 1;
        for (int i = 0; i < n; ++i) w.digits[i] = static_cast<uint8_t>(clampDigit(b[1 + i]));
    } else {
        w.negative = true;
        w.exponent = static_cast<uint8_t>(~b[0]) & 0x7F;
        n = len > 2 ? len - 2 : 0;
        for (int i = 0; i < n; ++i) w.digits[i] = static_cast<uint8_t>(clampDigit(100 - b[1 + i]));
    }
    while (n > 0 && w.digits[n - 1] == 0) --n;
    w.count = n;
    if (n == 0) w.negative = false;  // there is no negative zero
}

int32_t numpack(const uint8_t* digits, int count, bool negative, int exponent, uint8_t* out) {
    while (count > 0 && digits[0] == 0) {
        ++digits;
        --count;
        --exponent;
    }
    const int limit = negative ? 10 : 11;
    uint8_t d[12];
    int n = count < limit ? count : limit;
    for (int i = 0; i < n; ++i) d[i] = digits[i];
    if (count > limit && digits[limit] >= 50) {
        // Half up on the magnitude: only the first dropped digit decides.
        int i = n - 1;
        while (i >= 0 && ++d[i] == 100) d[i--] = 0;
        if (i < 0) {
            d[0] = 1;
            n = 1;
            ++exponent;
        }
    }
    while (n > 0 && d[n - 1] == 0) --n;
    if (n == 0) {
        out[0] = kZeroByte;
        out[1] = out[2] = out[3] = 0;
        return 4;
    }
    exponent = std::clamp(exponent, kNumMinExp, kNumMaxExp);
    int len;
    if (!negative) {
        out[0] = static_cast<uint8_t>(0x80 + exponent);
        for (int i = 0; i < n; ++i) out[1 + i] = d[i];
        len = (1 + n + 3) & ~3;
        for (int i = 1 + n; i < len; ++i) out[i] = 0;
    } else {
        out[0] = static_cast<uint8_t>(127 - exponent);
        for (int i = 0; i < n; ++i) out[1 + i] = static_cast<uint8_t>(100 - d[i]);
        len = (1 + n + 1 + 3) & ~3;
        for (int i = 1 + n; i < len - 1; ++i) out[i] = kNegPad;
        out[len - 1] = kNegTerminator;
    }
    return len;
}

int32_t numpack(const NumWork& w, uint8_t* out) {
    return numpack(w.digits, w.count, w.negative, w.exponent, out);
}

int numcmp(const uint8_t* a, int alen, const uint8_t* b, int blen) {
    const int common = std::min(alen, blen);
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    for (int i = common; i < alen; ++i)
        if (a[i] != 0) return 1;
    for (int i = common; i < blen; ++i)
        if (b[i] != 0) return -1;
    return 0;
}

namespace {
// Pads a stored number to the full 12 bytes in its sign's own way.
void padTo12(const uint8_t* b, int32_t len, uint8_t* out) {
    len = std::clamp<int32_t>(len, 0, 12);
    std::memcpy(out, b, len);
    if (len > 0 && !(b[0] & 0x80)) {
        std::memset(out + len - 1, kNegPad, 12 - len + 1);
        out[11] = kNegTerminator;
    } else {
        std::memset(out + len, 0, 12 - len);
    }
}
}  // namespace

int numorder(const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen) {
    uint8_t pa[12], pb[12];
    padTo12(a, alen, pa);
    padTo12(b, blen, pb);
    const int c = std::memcmp(pa, pb, 12);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
