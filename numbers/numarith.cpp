// Addition, subtraction, multiplication and division of stored decimal numbers.
#include "numcore.h"

#include <algorithm>
#include <cstring>

namespace {

// Magnitude comparison on the (exponent, digits) run; digits past the count are 0.
int compareMagnitude(const NumWork& a, const NumWork& b) {
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    for (int i = 0; i < 12; ++i)
        if (a.digits[i] != b.digits[i]) return a.digits[i] < b.digits[i] ? -1 : 1;
    return 0;
}

}  // namespace

int32_t numaddsub(uint8_t* dst, const uint8_t* pa, int32_t alen, const uint8_t* pb, int32_t blen,
                  bool subtract) {
    NumWork a, b;
    numunpack(pa, alen, a);
    numunpack(pb, blen, b);
    if (a.count == 0) a.exponent = b.exponent;
    if (b.count == 0) b.exponent = a.exponent;

    const bool sa = a.negative, sb = b.negative;
    const bool swapped = compareMagnitude(a, b) < 0;
    if (swapped) std::swap(a, b);
    // The two decision tables, written as the rules they encode.
    const bool subtractMagnitudes = sa != sb ? !subtract : subtract;
    const bool negative = !swapped ? sa : (subtract ? !sb : sb);

    // Window of 12 positions; an addition keeps one free for its carry.
    const int width = subtractMagnitudes ? 12 : 11;
    uint8_t small[12] = {};
    const uint8_t* large = a.digits;  // zero past its count
    int used = a.count;
    const int shift = a.exponent - b.exponent;
    for (int j = 0; j < b.count; ++j) {
        const int pos = shift + j;
        if (pos >= width) break;
        small[pos] = b.digits[j];
        used = std::max(used, pos + 1);
    }

    uint8_t result[13];
    int count, exponent;
    if (subtractMagnitudes) {
        int borrow = 0;
        for (int i = used - 1; i >= 0; --i) {
            int d = large[i] - small[i] - borrow;
            borrow = d < 0;
            result[i] = static_cast<uint8_t>(d + (borrow ? 100 : 0));
        }
        count = used;
        exponent = a.exponent;
    } else {
        int carry = 0;
        for (int i = used - 1; i >= 0; --i) {
            int d = large[i] + small[i] + carry;
            carry = d >= 100;
            result[i + 1] = static_cast<uint8_t>(d - (carry ? 100 : 0));
        }
        result[0] = static_cast<uint8_t>(carry);
        count = used + 1;
        exponent = a.exponent + 1;
    }
    return numpack(result, count, negative, exponent, dst);
}

int32_t nummul(uint8_t* dst, const uint8_t* pa, int32_t alen, const uint8_t* pb, int32_t blen) {
    NumWork a, b;
    numunpack(pa, alen, a);
    numunpack(pb, blen, b);
    if (a.count == 0 || b.count == 0) return numpack(nullptr, 0, false, 0, dst);
    int product[2 * 12] = {};
    for (int i = a.count - 1; i >= 0; --i)
        for (int j = b.count - 1; j >= 0; --j) product[i + j + 1] += a.digits[i] * b.digits[j];
    uint8_t digits[2 * 12];
    const int n = a.count + b.count;
    int carry = 0;
    for (int k = n - 1; k >= 0; --k) {
        const int v = product[k] + carry;
        digits[k] = static_cast<uint8_t>(v % 100);
        carry = v / 100;
    }
    return numpack(digits, n, a.negative != b.negative, a.exponent + b.exponent - kNumBias, dst);
}

namespace {

// Multiplies a digit run by a small factor in place; returns the carry out of the top.
int scaleDigits(uint8_t* d, int n, int factor) {
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int v = d[i] * factor + carry;
        d[i] = static_cast<uint8_t>(v % 100);
        carry = v / 100;
    }
    return carry;
}

}  // namespace

int32_t numdiv(uint8_t* dst, const uint8_t* pa, int32_t alen, const uint8_t* pb, int32_t blen) {
    NumWork a, b;
    numunpack(pa, alen, a);
    numunpack(pb, blen, b);
    if (a.count == 0 || b.count == 0) return numpack(nullptr, 0, false, 0, dst);

    // Long division in base 100 (normalised so that each estimated digit is at most
    // two too large). The remainder window holds nb + 1 digits.
    const int nb = b.count;
    const int factor = 100 / (b.digits[0] + 1);
    uint8_t v[12] = {};
    std::memcpy(v, b.digits, nb);
    scaleDigits(v, nb, factor);

    // Dividend digits, scaled: the top carry becomes a leading digit.
    uint8_t u[1 + kNumMaxWork + 12] = {};
    std::memcpy(u + 1, a.digits, a.count);
    u[0] = static_cast<uint8_t>(scaleDigits(u + 1, a.count, factor));
    const int ulen = 1 + a.count;

    // rem holds nb + 1 digits: rem[0] is the top digit.
    uint8_t rem[13] = {};
    for (int i = 0; i <= nb; ++i) rem[i] = i < ulen ? u[i] : 0;
    int next = nb + 1;  // index of the next dividend digit to bring down

    constexpr int kQuotientDigits = 12;
    uint8_t q[kQuotientDigits];
    int produced = 0;
    // The first quotient digit is the integer part of 0.A / 0.B, i.e. of the scaled
    // (u0 u1 .. u[nb]) over v; each further digit brings one dividend digit down.
    for (int k = 0; k < kQuotientDigits; ++k) {
        if (k > 0) {
            std::memmove(rem, rem + 1, nb);
            rem[nb] = next < ulen ? u[next] : 0;
            ++next;
        }
        int top = rem[0] * 100 + rem[1];
        int qhat = top / v[0];
        if (qhat > 99) qhat = 99;
        // Trial subtraction with correction.
        for (;;) {
            uint8_t trial[13];
            int borrow = 0, carry = 0;
            for (int i = nb; i >= 0; --i) {
                const int prod = (i > 0 ? v[i - 1] * qhat : 0) + carry;
                carry = prod / 100;
                int d = rem[i] - prod % 100 - borrow;
                borrow = d < 0;
                trial[i] = static_cast<uint8_t>(d + (borrow ? 100 : 0));
            }
            if (!borrow && carry == 0) {
                std::memcpy(rem, trial, nb + 1);
                break;
            }
            --qhat;
        }
        q[produced++] = static_cast<uint8_t>(qhat);
        bool zero = next >= ulen;
        for (int i = 0; zero && i <= nb; ++i) zero = rem[i] == 0;
        if (zero) break;
    }
    return numpack(q, produced, a.negative != b.negative, a.exponent - b.exponent + kNumBias + 1, dst);
}
