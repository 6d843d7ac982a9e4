// Internal operations on the stored decimal number, shared by the project's own
// modules (number and date library, tools library, text input). Not exported.
#pragma once
#include <cstdint>

// Largest digit run the operations work with: a product of two 11-digit numbers.
constexpr int kNumMaxWork = 24;
// Exponent bias and limits of the stored form.
constexpr int kNumBias = 64;
constexpr int kNumMinExp = 14;
constexpr int kNumMaxExp = 114;

// Working form: sign, exponent and plain base-100 digits without trailing zeros.
struct NumWork {
    uint8_t digits[kNumMaxWork];
    int count;      // 0 means zero
    int exponent;   // E of the stored form
    bool negative;
};

// Stored bytes -> working form.
void numunpack(const uint8_t* bytes, int32_t len, NumWork& out);
// Digits -> stored bytes (rounded, clamped, padded to 4, 8 or 12). Returns the length.
int32_t numpack(const uint8_t* digits, int count, bool negative, int exponent, uint8_t* out);
int32_t numpack(const NumWork& w, uint8_t* out);
// Byte runs compared as unsigned bytes; a longer run with a non-zero tail is greater.
int numcmp(const uint8_t* a, int alen, const uint8_t* b, int blen);
// a + b or a - b; the destination may alias either operand.
int32_t numaddsub(uint8_t* dst, const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen,
                  bool subtract);
int32_t nummul(uint8_t* dst, const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen);
// Division; the divisor must not be zero (a zero divisor answers zero).
int32_t numdiv(uint8_t* dst, const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen);
// Decimal digits (0..9) to a number in a cell (length byte then bytes): the value
// 0.d1d2d3... x 10^exponent. The digits pair into base-100 digits, rounded by the
// packing rule (half up on the magnitude at the first dropped digit, eleven digits,
// ten when negative). Answers 0 when written (no digit, or only zeros, is zero), -2
// when too small for the stored form, -1 when too large (also when the rounding
// carries past the top exponent) or when maxPairs is not 0 and more than maxPairs
// base-100 digits are needed. On -1 and -2 the cell is left as it was.
int numdtn(const uint8_t* digits, int count, int64_t exponent, bool negative, int maxPairs, uint8_t* cell);
// Text to number into a cell (length byte then bytes). Returns the characters consumed,
// 0 when no digit was found, -2 on underflow, -1 on overflow or too many digits.
int numstn(const char* text, uint8_t* cell);
double numntd(const uint8_t* bytes, int32_t len);
// Double to number into a cell, with 15 significant digits. A magnitude too small for
// the stored form gives zero; one too large or not finite leaves the cell length 0.
void numftn(double value, uint8_t* cell);
// 64-bit integer to number (exact: at most ten digits).
int32_t numlltn(uint8_t* dst, int64_t value);
// Integer part of a number, truncated toward zero and saturated to the 64-bit range.
int64_t numntll(const uint8_t* bytes, int32_t len);
// Ordering of two stored numbers: the byte order of their padded forms.
int numorder(const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen);
