/*
 * Tests the decimal number format and its operations, from the stored bytes up to conversions to
 * and from text, integers and doubles. Most expected values are written as text and packed by
 * TNum::text, so the early tests, which compare raw bytes, carry the later ones. Small wrappers
 * turn the pointer and length calls into functions on TNum values. Random runs check sums against
 * 64-bit integers and byte order against numeric order, and the last tests feed in values at or
 * beyond the limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "diclave.h"
#include "numtest.h"

namespace {

// The operation returns the length of what it wrote, and r is unusable until len is set from it.
// The three wrappers below follow the same pattern.
TNum add(const TNum& a, const TNum& b) {
    TNum r;
    r.len = numadd(r.b, a.b, a.len, b.b, b.len);
    return r;
}
TNum sub(const TNum& a, const TNum& b) {
    TNum r;
    r.len = numsub(r.b, a.b, a.len, b.b, b.len);
    return r;
}
TNum mul(const TNum& a, const TNum& b) {
    TNum r;
    r.len = nummul(r.b, a.b, a.len, b.b, b.len);
    return r;
}
TNum divide(const TNum& a, const TNum& b) {
    TNum r;
    r.len = numdiv(r.b, a.b, a.len, b.b, b.len);
    return r;
}
// The odd starting value shows up if numntl fails to store a result, and the returned pointer must
// be the one passed in.
int32_t toLong(const TNum& n) {
    int32_t v = 12345;
    EXPECT_EQ(numntl(&v, n.b, n.len), &v);
    return v;
}
// Multiplies a positive number by 100^k by moving its exponent.
TNum shifted(TNum n, int k) {
    // Zero has no exponent to move, so its lead byte 0x80 stays. Adding k suits positive numbers
    // only, since a negative's lead byte falls as its exponent rises.
    if (n.b[0] != 0x80) n.b[0] = static_cast<uint8_t>(n.b[0] + k);
    return n;
}

struct StoredForm {
    const char* text;
    const char* hex;
};

TEST(StoredForm, ValuesPackToTheirBytes) {
    // 123.45 splits into base-100 digits 1, 23, 45 with exponent 66, so the lead byte is 0x80 + 66
    // = C2. The negative form starts with 127 - 66 = 3D and stores 100 minus each digit: 99, 77,
    // 55. With the closing 65 that makes five bytes, so 64 fills the gap up to eight.
    const StoredForm cases[] = {
        {"0", "80 00 00 00"},
        {"1", "C1 01 00 00"},
        {"-1", "3E 63 64 65"},
        {"0.5", "C0 32 00 00"},
        {"-0.5", "3F 32 64 65"},
        {"99", "C1 63 00 00"},
        {"100", "C2 01 00 00"},
        {"123.45", "C2 01 17 2D"},
        {"-123.45", "3D 63 4D 37 64 64 64 65"},
        {"0.0005", "BF 05 00 00"},
        {"86400000", "C4 56 28 00"},
        {"2415019", "C4 02 29 32 13 00 00 00"},
        {"-2147483648", "3A 4F 35 34 40 34 64 65"},
        {"-0", "80 00 00 00"},
        {"  +00012.3400e1", "C2 01 17 28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TNum n = TNum::text(c.text);
        EXPECT_EQ(n.hex(), c.hex);
    }
}

TEST(StoredForm, UnpackThenPackGivesTheSameBytes) {
    for (const char* text : {"0", "1", "-1", "-123.45", "12345678901234567890.12", "-1234567890123456789.1",
                             "0.000001", "-99.99", "1e99", "-1e-99"}) {
        SCOPED_TRACE(text);
        // A negative keeps at most ten base-100 digits, so the long negative text is already
        // shortened in n; the round trip starts from bytes that fit.
        const TNum n = TNum::text(text);
        ASSERT_GT(n.len, 0);
        NumWork w;
        numunpack(n.b, n.len, w);
        TNum back;
        back.len = numpack(w, back.b);
        // Unpacking drops padding and trailing zeros, so equal bytes mean that numpack rebuilt the
        // padding exactly.
        EXPECT_EQ(back, n);
    }
}

TEST(StoredForm, LongRunsRoundHalfUpOnTheFirstDroppedDigit) {
    const uint8_t run[13] = {0x01, 0x17, 0x2D, 0x43, 0x59, 0x01, 0x17, 0x2D, 0x43, 0x59, 0x01, 0x17, 0x2D};
    TNum r;
    // A positive number keeps eleven digits. The twelfth is 0x17, or 23, which is below 50, so the
    // rest is cut. The lead byte is 128 + 77 = CD.
    r.len = numpack(run, 13, false, 77, r.b);
    EXPECT_EQ(r.hex(), "CD 01 17 2D 43 59 01 17 2D 43 59 01");

    // Twelve 99s round up with a carry out of the first digit.
    uint8_t nines[12];
    std::memset(nines, 99, sizeof nines);
    // The dropped digit is 50, the lowest that rounds up. All eleven kept 99s turn to 0, a single
    // 1 remains and the exponent goes from 70 to 71, giving C7.
    nines[11] = 50;
    r.len = numpack(nines, 12, false, 70, r.b);
    EXPECT_EQ(r.hex(), "C7 01 00 00");
    // A negative keeps ten digits and rounds its magnitude away from zero.
    const uint8_t neg[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50};
    // The dropped 50 raises the tenth digit from 10 to 11, stored as 100 - 11 = 89, or 59. Ten
    // digits, the lead byte and the terminator fill all twelve bytes.
    r.len = numpack(neg, 11, true, 70, r.b);
    EXPECT_EQ(r.hex(), "39 63 62 61 60 5F 5E 5D 5C 5B 59 65");
    const uint8_t negCut[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 49};
    // With 49 dropped the tenth digit stays 10, stored as 5A.
    r.len = numpack(negCut, 11, true, 70, r.b);
    EXPECT_EQ(r.hex(), "39 63 62 61 60 5F 5E 5D 5C 5B 5A 65");
    // Leading zeros lower the exponent; trailing zeros are not stored.
    const uint8_t padded[5] = {0, 0, 7, 0, 0};
    // Two leading zeros take the exponent from 66 to 64, hence C0.
    r.len = numpack(padded, 5, false, 66, r.b);
    EXPECT_EQ(r.hex(), "C0 07 00 00");
}

TEST(StoredForm, ExponentIsClampedAtTheLimits) {
    const uint8_t one[1] = {1};
    TNum r;
    // Exponents stay within 14 to 114. For positives that is 8E to F2; for negatives the order
    // turns round, giving 71 at the bottom and 0D at the top.
    r.len = numpack(one, 1, false, 200, r.b);
    EXPECT_EQ(r.hex(), "F2 01 00 00");
    r.len = numpack(one, 1, false, 3, r.b);
    EXPECT_EQ(r.hex(), "8E 01 00 00");
    r.len = numpack(one, 1, true, 3, r.b);
    EXPECT_EQ(r.hex(), "71 63 64 65");
    r.len = numpack(one, 1, true, 200, r.b);
    EXPECT_EQ(r.hex(), "0D 63 64 65");
    // The sum of two numbers at the top keeps its digits with the exponent clamped.
    const TNum big = TNum::text("9e99");
    // 9e99 already has the top exponent 114. The doubled value, 1.8e100, would need 115, so the
    // lead byte stays at F2.
    EXPECT_EQ(add(big, big).b[0], 0xF2);
}

TEST(Arithmetic, AdditionAndSubtractionCases) {
    struct Case {
        const char *a, *b;
        bool subtract;
        const char* expected;
    };
    // 1e21 - 0.5 is 9, ten digits of 99, then 50. That is twelve digits, so the 50 is dropped and
    // rounds up, and the carry runs through all the 99s back to 1e21. The cases with a zero
    // operand check that the other one comes through with the right sign.
    const Case cases[] = {
        {"1e21", "0.5", true, "1e21"},  // rounding carry through ten 99 digits
        {"1e21", "0.5", false, "1e21"}, // the carry position cuts 0.5 before adding
        {"123.45", "-123.45", false, "0"},
        {"-123.45", "-123.45", true, "0"},
        {"0", "-7.25", false, "-7.25"},
        {"-7.25", "0", true, "-7.25"},
        {"0", "7.25", true, "-7.25"},
        {"1", "2", true, "-1"},
        {"-1", "-2", true, "1"},
        {"-1", "2", false, "1"},
        {"1", "-2", false, "-1"},
        {"99", "1", false, "100"},
        {"100", "0.01", true, "99.99"},
        {"0.01", "-100", true, "100.01"},
        {"12345678901234567890.12", "0.005", false, "12345678901234567890.12"},
        {"9999999999.99", "0.01", false, "10000000000"},
        {"-9999999999.99", "-0.01", false, "-10000000000"},
        {"1e-20", "1e20", false, "1e20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + (c.subtract ? " - " : " + ") + c.b);
        const TNum a = TNum::text(c.a), b = TNum::text(c.b);
        EXPECT_EQ(c.subtract ? sub(a, b) : add(a, b), TNum::text(c.expected));
    }
}

TEST(Arithmetic, DestinationMayAliasEitherOperand) {
    TNum a = TNum::text("123.45"), b = TNum::text("-0.45");
    // Each operand takes a turn as the destination: the first one here, the second one below.
    // Writing dst before both operands are read would spoil the result.
    a.len = numadd(a.b, a.b, a.len, b.b, b.len);
    EXPECT_EQ(a, TNum::text("123"));
    // This computes 123 - (-0.45), so the old value of b is needed while b is being replaced.
    b.len = numsub(b.b, a.b, a.len, b.b, b.len);
    EXPECT_EQ(b, TNum::text("123.45"));
}

// Exact integer sums checked against 64-bit arithmetic, then the same operands moved to
// other exponents: the result must move with them.
TEST(Arithmetic, RandomSumsAgreeWithIntegerArithmetic) {
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int64_t> mag(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> digits(1, 15);
    for (int i = 0; i < 20000; ++i) {
        int64_t p = 1;
        // p is a power of ten from 10 to 10^15, so the remainder below gives operands of many
        // different lengths. Sums stay under 2 * 10^15, at most eight base-100 digits, so they are
        // exact even for negatives, which keep ten.
        for (int k = digits(rng); k > 0; --k) p *= 10;
        const int64_t x = mag(rng) % p, y = mag(rng) % (i % 3 ? p : 1000);
        const TNum a = TNum::integer(x), b = TNum::integer(y);
        ASSERT_EQ(add(a, b), TNum::integer(x + y)) << x << " + " << y;
        ASSERT_EQ(sub(a, b), TNum::integer(x - y)) << x << " - " << y;
        // Only positive pairs are moved, because shifted adjusts the lead byte in the positive
        // direction.
        if (x > 0 && y > 0) {
            // k runs from -30 to 29. With unshifted exponents of 65 to 72 the results stay between
            // 35 and 101, clear of the clamping at 14 and 114.
            const int k = static_cast<int>(i % 60) - 30;
            ASSERT_EQ(add(shifted(a, k), shifted(b, k)), shifted(TNum::integer(x + y), k));
        }
    }
}

TEST(Arithmetic, ByteOrderIsNumericOrder) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int64_t> v(-99999999999LL, 99999999999LL);
    std::uniform_int_distribution<int> scale(0, 6);
    for (int i = 0; i < 20000; ++i) {
        // Values x / 100^s: compare exactly at a common scale.
        const int64_t x = v(rng) >> (i % 30), y = i % 5 ? v(rng) >> (i % 30) : x;
        // One time in five x and y start out equal, so equal scales test a tie and different
        // scales test numbers that differ only in exponent.
        const int sx = scale(rng), sy = scale(rng);
        TNum a = TNum::integer(x), b = TNum::integer(y);
        const TNum div100 = TNum::text("0.01");
        // Each product with 0.01 lowers the exponent by one and leaves the digits alone, so no
        // rounding enters the comparison.
        for (int k = 0; k < sx; ++k) a = mul(a, div100);
        for (int k = 0; k < sy; ++k) b = mul(b, div100);
        // x * 100^(6 - sx) against y * 100^(6 - sy), in long double (exact here: < 2^64).
        long double ex = static_cast<long double>(x), ey = static_cast<long double>(y);
        for (int k = sx; k < 6; ++k) ex *= 100;
        for (int k = sy; k < 6; ++k) ey *= 100;
        const int expected = ex < ey ? -1 : (ex > ey ? 1 : 0);
        // numorder pads both numbers to twelve bytes according to their sign, which lets numbers
        // of different lengths be compared.
        ASSERT_EQ(numorder(a.b, a.len, b.b, b.len), expected) << a.hex() << " vs " << b.hex();
        // At equal lengths the stored padding already lines up, so a plain memcmp must give the
        // same order. At different lengths it would run past the shorter number.
        if (a.len == b.len) {
            const int c = std::memcmp(a.b, b.b, a.len);
            ASSERT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), expected);
        }
    }
}

TEST(Arithmetic, ProductsAndQuotients) {
    struct Case {
        const char *a, *b, *product, *quotient;
    };
    // 2 / 3 ends in 66 and not 67, so a quotient is cut after its last digit rather than rounded.
    // The negative third has one base-100 digit fewer than 100 / 3, the cost of the terminator
    // byte. In the last row the exact product ends in .01, a twelfth digit that is dropped.
    const Case cases[] = {
        {"1000", "86400000", "86400000000", "0.00001157407407407407407407"},
        {"2", "3", "6", "0.6666666666666666666666"},
        {"-1", "3", "-3", "-0.33333333333333333333"},
        {"100", "3", "300", "33.33333333333333333333"},
        {"0.5", "0.5", "0.25", "1"},
        {"-7", "-0.25", "1.75", "28"},
        {"0", "3", "0", "0"},
        {"123456789", "987654321", "121932631112635269", "0.1249999988609375000142"},
        {"99999999999999999999.99", "99", "9899999999999999999999", "1010101010101010101.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        const TNum a = TNum::text(c.a), b = TNum::text(c.b);
        EXPECT_EQ(mul(a, b), TNum::text(c.product));
        EXPECT_EQ(divide(a, b), TNum::text(c.quotient));
    }
}

TEST(Conversion, LongIntegersBothWays) {
    for (int32_t v : {0, 1, -1, 99, 100, -100, 123456789, std::numeric_limits<int32_t>::max(),
                      std::numeric_limits<int32_t>::min()}) {
        TNum n;
        n.len = numltn(n.b, v);
        // A 32-bit integer has at most ten decimal digits, or five base-100 digits. With lead byte
        // and terminator that is seven bytes, padded to eight, so twelve never occurs.
        EXPECT_TRUE(n.len == 4 || n.len == 8);
        EXPECT_EQ(toLong(n), v);
    }
    TNum zero;
    zero.len = numltn(zero.b, 0);
    EXPECT_EQ(zero.len, 4);
    EXPECT_EQ(zero.hex(), "80 00 00 00");

    struct Case {
        const char* text;
        int32_t expected;
    };
    // Fractions are dropped toward zero for both signs: -123.99 gives -123 and -0.5 gives 0.
    const Case truncations[] = {
        {"123.99", 123}, {"-123.99", -123}, {"0.5", 0}, {"-0.5", 0}, {"1e8", 100000000},
        // Beyond the 32-bit range the result saturates.
        {"1e20", std::numeric_limits<int32_t>::max()}, {"-1e20", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::numeric_limits<int32_t>::max()}, {"1e-30", 0},
    };
    for (const auto& c : truncations) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toLong(TNum::text(c.text)), c.expected);
    }
}

TEST(Conversion, TextResults) {
    // The cell holds a length byte followed by up to twelve number bytes, hence 13.
    uint8_t cell[13];
    EXPECT_EQ(numstn("abc", cell), 0);
    EXPECT_EQ(numstn("", cell), 0);
    // A positive result is the count of characters used: reading stops before the x and returns 2.
    // Text with no number returns 0, while -1 and -2 mark numbers that are refused, -2 being for
    // those too small.
    EXPECT_EQ(numstn("12x", cell), 2);
    EXPECT_EQ(numstn("1e", cell), -1);
    EXPECT_EQ(numstn("1e99999999999", cell), -1);
    EXPECT_EQ(numstn("1e228", cell), -1);
    EXPECT_EQ(numstn("1e-201", cell), -2);
    EXPECT_EQ(numstn("1e-300", cell), -2);
    EXPECT_EQ(numstn("123456789012345678901234", cell), -1);  // twelve pairs
    // Twenty-two digits make eleven pairs, the most that text may have, and all 22 characters are
    // consumed.
    EXPECT_EQ(numstn("1234567890123456789012", cell), 22);
    EXPECT_EQ(numstn("0.000", cell), 5);
    EXPECT_EQ(cell[0], 4);
    EXPECT_EQ(cell[1], 0x80);
}

// Decimal digits to the stored form, the one conversion behind text and typed numbers.
TEST(Conversion, DigitsToNumber) {
    struct Case {
        const char* digits;
        int64_t exponent;  // the value is 0.digits x 10^exponent
        bool negative;
        int maxPairs;
        int result;
        const char* hex;  // the cell's bytes when written
    };
    const std::string nines22(22, '9'), nines24(24, '9');
    // Digits are paired around the decimal point, so 12345 with the odd exponent 3 becomes 1, 23,
    // 45 and not 12, 34, 50. A maxPairs of 0 sets no limit and cuts long input, while 11 refuses
    // the same 25 digits with -1.
    const Case cases[] = {
        {"1", 1, false, 0, 0, "C1 01 00 00"},
        {"12345", 3, true, 0, 0, "3D 63 4D 37 64 64 64 65"},  // -123.45
        {"", 0, false, 0, 0, "80 00 00 00"},
        {"000", 5, true, 0, 0, "80 00 00 00"},
        // Thirteen base-100 digits: the twelfth is the first dropped, and 23 cuts.
        {"1234567890123456789012345", 25, false, 0, 0, "CD 01 17 2D 43 59 01 17 2D 43 59 01"},
        {"1234567890123456789012345", 25, false, 11, -1, nullptr},
        // Half up at the first dropped base-100 digit, on the magnitude.
        {"123456789012345678901250", 24, false, 0, 0, "CC 0C 22 38 4E 5A 0C 22 38 4E 5A 0D"},
        {"123456789012345678901249", 24, false, 0, 0, "CC 0C 22 38 4E 5A 0C 22 38 4E 5A 0C"},
        {"1234567890123456789050", 22, true, 11, 0, "34 58 42 2C 16 0A 58 42 2C 16 09 65"},
        // A carry out of the first digit raises the exponent, up to the top one.
        {nines24.c_str(), 98, false, 0, 0, "F2 01 00 00"},
        {nines24.c_str(), 100, false, 0, -1, nullptr},
        {nines22.c_str(), 100, true, 11, -1, nullptr},
        {"1", 101, false, 0, -1, nullptr},
        {"1", -101, false, 0, 0, "8E 01 00 00"},
        {"1", -103, false, 0, -2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + " e" + std::to_string(c.exponent));
        uint8_t digits[32] = {};
        const int count = static_cast<int>(std::strlen(c.digits));
        // numdtn takes digit values 0 to 9, not characters.
        for (int i = 0; i < count; ++i) digits[i] = static_cast<uint8_t>(c.digits[i] - '0');
        // The marker in the length byte reveals any write to the cell when the value is refused.
        uint8_t cell[13] = {0x77};
        ASSERT_EQ(numdtn(digits, count, c.exponent, c.negative, c.maxPairs, cell), c.result);
        if (!c.hex) {
            EXPECT_EQ(cell[0], 0x77) << "a refused value leaves the cell alone";
            continue;
        }
        TNum n;
        n.len = cell[0];
        std::memcpy(n.b, cell + 1, n.len);
        EXPECT_EQ(n.hex(), c.hex);
    }
    // Text goes through it: a negative number whose rounding would carry past the top
    // exponent is refused rather than kept a hundred times too small.
    uint8_t cell[13];
    EXPECT_EQ(numstn(("-0." + nines22 + "e100").c_str(), cell), -1);
    // Rounding to ten digits carries here too, but only from exponent 113 to 114, which still
    // fits. The 28 characters are "-0.", the 22 nines and "e98".
    EXPECT_EQ(numstn(("-0." + nines22 + "e98").c_str(), cell), 28);
    EXPECT_EQ(TNum::text(("-0." + nines22 + "e98").c_str()).hex(), "0D 63 64 65");
}

TEST(Conversion, Doubles) {
    for (double d : {0.0, 1.0, -1.5, 0.25, 123.45, -86400000.0, 1e-12, 6.02214076e23, -1e99, 35194.2708333333}) {
        uint8_t cell[13];
        numftn(d, cell);
        ASSERT_GT(cell[0], 0) << d;
        // This comparison allows a few units in the last place, since the value passes through
        // decimal and back.
        EXPECT_DOUBLE_EQ(numntd(cell + 1, cell[0]), d);
    }
    uint8_t cell[13];
    numftn(1e-250, cell);  // too small for the number range: zero rather than no number
    // The four bytes and the length are put together by hand because zero is stored in exactly
    // four bytes.
    EXPECT_EQ(TNum::text("0").hex(), (TNum{{cell[1], cell[2], cell[3], cell[4]}, cell[0]}).hex());
    numftn(1e250, cell);
    // numftn has no error code in use here; a length byte of 0 means that no number was made, as
    // for NaN and infinity below.
    EXPECT_EQ(cell[0], 0);
    numftn(std::nan(""), cell);
    EXPECT_EQ(cell[0], 0);
    numftn(std::numeric_limits<double>::infinity(), cell);
    EXPECT_EQ(cell[0], 0);
    // The literal 4 is the stored length of 1.5: lead byte, 1, 50 and one padding zero.
    EXPECT_EQ(numntd(TNum::text("1.5").b, 4), 1.5);
}

TEST(Conversion, InvalidBytesNeverOverrun) {
    // Lengths and digits outside the stored form are read safely.
    const uint8_t junk[16] = {0xC1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    TNum r;
    // numunpack cuts a length of 16 to 12 and limits each FF digit to 99, and it takes a length of
    // 0 as zero. The sum must still have one of the three valid lengths.
    r.len = numadd(r.b, junk, 16, junk, 0);
    EXPECT_TRUE(r.len == 4 || r.len == 8 || r.len == 12);
    int32_t v;
    // A negative length counts as no number, so the result is 0 and v is still written.
    numntl(&v, junk, -5);
    EXPECT_EQ(v, 0);
}

}  // namespace
