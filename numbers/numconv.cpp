// Conversions between the stored decimal number and integers, text and doubles.
#include "numcore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "fixednumber.h"

int32_t numlltn(uint8_t* dst, int64_t value) {
    // The magnitude as a 12-digit base-100 run above the point (exponent 76).
    uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint8_t digits[12];
    for (int i = 11; i >= 0; --i) {
        digits[i] = static_cast<uint8_t>(mag % 100);
        mag /= 100;
    }
    return numpack(digits, 12, value < 0, kNumBias + 12, dst);
}

int64_t numntll(const uint8_t* bytes, int32_t len) {
    NumWork w;
    numunpack(bytes, len, w);
    int k = w.exponent - kNumBias - w.count;
    int keep = w.count;
    if (k < 0) {
        keep += k;  // the fraction is dropped: truncation toward zero
        k = 0;
    }
    if (keep <= 0) return 0;
    const uint64_t limit = w.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t acc = 0;
    bool saturated = false;
    for (int i = 0; i < keep + k && !saturated; ++i) {
        const uint64_t d = i < keep ? w.digits[i] : 0;
        if (acc > (limit - d) / 100) saturated = true;
        else acc = acc * 100 + d;
    }
    if (saturated) acc = limit;
    return w.negative ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
}

int numdtn(const uint8_t* digits, int count, int64_t exponent, bool negative, int maxPairs, uint8_t* cell) {
    while (count > 0 && digits[0] == 0) {
        ++digits;
        --count;
        --exponent;
    }
    while (count > 0 && digits[count - 1] == 0) --count;
    if (count <= 0) {
        cell[0] = static_cast<uint8_t>(numpack(nullptr, 0, false, 0, cell + 1));
        return 0;
    }
    // Base-100 digits need an even decimal exponent: a leading zero makes it so. Only
    // the first dropped base-100 digit decides the rounding, so twelve are enough.
    const bool odd = exponent % 2 != 0;
    if (odd) ++exponent;
    const int64_t pairsNeeded = (count + (odd ? 1 : 0) + 1) / 2;
    const int64_t e = exponent / 2 + kNumBias;
    if (e < kNumMinExp) return -2;
    if (e > kNumMaxExp || (maxPairs > 0 && pairsNeeded > maxPairs)) return -1;
    uint8_t pairs[12] = {};
    const int np = static_cast<int>(pairsNeeded < 12 ? pairsNeeded : 12);
    for (int i = 0; i < 2 * np; ++i) {
        const int at = odd ? i - 1 : i;
        const uint8_t d = at >= 0 && at < count ? digits[at] : 0;
        pairs[i / 2] = static_cast<uint8_t>(pairs[i / 2] * 10 + d);
    }
    // A rounding that carries out of the first digit raises the exponent by one.
    const int limit = negative ? 10 : 11;
    if (np > limit && pairs[limit] >= 50 && e == kNumMaxExp &&
        std::all_of(pairs, pairs + limit, [](uint8_t p) { return p == 99; }))
        return -1;
    cell[0] = static_cast<uint8_t>(numpack(pairs, np, negative, static_cast<int>(e), cell + 1));
    return 0;
}

int numstn(const char* text, uint8_t* cell) {
    const char* p = text;
    while (*p == '\t' || *p == '\n' || *p == ' ') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';

    // Decimal digits with a decimal exponent biased by 128: the value is
    // 0.d1d2d3... x 10^(dexp - 128).
    constexpr int kMaxDigits = 2 * kNumMaxWork;
    uint8_t digits[kMaxDigits];
    int nd = 0;
    bool tooMany = false, found = false;
    int64_t dexp = 128;
    auto take = [&](char c) {
        if (nd < kMaxDigits) digits[nd++] = static_cast<uint8_t>(c - '0');
        else if (c != '0') tooMany = true;  // zeros past the buffer only matter if more digits follow
    };
    while (*p == '0') {
        ++p;
        found = true;
    }
    while (*p >= '0' && *p <= '9') {
        take(*p++);
        ++dexp;
        found = true;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            if (nd == 0 && *p == '0') --dexp;
            else take(*p);
            ++p;
            found = true;
        }
    }
    if (!found) return 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool expNegative = false;
        if (*p == '-' || *p == '+') expNegative = *p++ == '-';
        if (*p < '0' || *p > '9') return -1;
        int64_t e = 0;
        while (*p >= '0' && *p <= '9') {
            e = e * 10 + (*p++ - '0');
            if (e > std::numeric_limits<int32_t>::max()) return -1;
        }
        dexp += expNegative ? -e : e;
    }
    const int consumed = static_cast<int>(p - text);
    while (nd > 0 && digits[nd - 1] == 0) --nd;
    if (nd > 0 && tooMany) return -1;
    if (nd > 0 && dexp < 0) return -2;
    // Text takes at most eleven base-100 digits: more are refused, not rounded.
    const int result = numdtn(digits, nd, dexp - 128, negative, 11, cell);
    return result < 0 ? result : consumed;
}

double numntd(const uint8_t* bytes, int32_t len) {
    NumWork w;
    numunpack(bytes, len, w);
    long double v = 0;
    for (int i = 0; i < w.count; ++i) v = v * 100 + w.digits[i];
    for (int k = w.exponent - kNumBias - w.count; k < 0; ++k) v *= 0.01;
    for (int k = w.exponent - kNumBias - w.count; k > 0; --k) v *= 100;
    return static_cast<double>(w.negative ? -v : v);
}

void numftn(double value, uint8_t* cell) {
    cell[0] = 0;
    if (!std::isfinite(value)) return;
    // The fixed form, whatever the host's C locale: under a German one "%g" writes
    // "1,5", which reads back as 1.
    const std::string text = fixednumber::Significant(value, 15);
    if (numstn(text.c_str(), cell) == -2) cell[0] = static_cast<uint8_t>(numpack(nullptr, 0, false, 0, cell + 1));
}
