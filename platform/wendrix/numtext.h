// Decimal digits of a number, the common ground of number parsing and formatting.
#pragma once
#include <cstdint>

// value = 0.d1 d2 d3 ... x 10^exponent, digits 0..9, no leading or trailing zero digit;
// count 0 is zero.
struct NumberText {
    static constexpr int kMaxDigits = 48;
    uint8_t digits[kMaxDigits];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// Reads an optional sign, digits, an optional "." with fraction digits and an optional
// exponent ("E+12"). Answers the characters used, 0 when there is no digit.
int scanPlainNumber(const char* text, NumberText& out);
// Adds one decimal digit while scanning; digits past the kept ones only decide rounding.
void appendDigit(NumberText& t, int digit, bool beforePoint, bool& sawNonZero);
// Packs into a 13-byte cell by the shared conversion (numdtn): rounded half away from
// zero at eleven base-100 digits (ten for negative numbers). A value too large for the
// cell, also after rounding, answers false; one too small becomes zero.
bool packNumberText(const NumberText& t, unsigned char* cell);
// The digits of a cell (which must not be null).
void cellToNumberText(const unsigned char* cell, NumberText& out);
// Rounds half away from zero so that no digit is left below 10^-decimals.
void roundToDecimals(NumberText& t, int decimals);
// Rounds half away from zero to at most `significant` digits.
void roundToSignificant(NumberText& t, int significant);
// The digit at decimal position p (10^p units place is p = 0, tenths p = -1).
inline int digitAt(const NumberText& t, int p) {
    const int i = t.exponent - 1 - p;
    return (i >= 0 && i < t.count) ? t.digits[i] : 0;
}
