/*
 * Checks arithmetic, comparison and conversion on the number cell, which holds decimal values as
 * base-100 digits and has a separate null state. Failed operations return false and must also
 * leave the destination null, so several tests fill it with a value beforehand to prove that it
 * was overwritten. Most results are compared as text, which shows the exact digits kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testcell.h"

namespace {

TEST(NumberCell, AddAndDivideAllowTheDestinationToBeAnOperand) {
    Cell a("12.5"), b("-0.75");
    ASSERT_TRUE(ToolsNumAdd(a.b, a.b, b.b));
    EXPECT_EQ(text(a), "11.75");
    Cell c("10"), three = Cell::ofLong(3);
    ASSERT_TRUE(ToolsNumDiv(c.b, c.b, three.b));
    EXPECT_EQ(text(c), "3.33333333333333333333");  // eleven base-100 digits
    Cell d("1");
    // Here the destination is the divisor. The quotient has no whole part, so its eleven pairs
    // give 22 decimals; 10 / 3 spends one base-100 digit on the leading 3 and has 20.
    ASSERT_TRUE(ToolsNumDiv(three.b, d.b, three.b));
    EXPECT_EQ(text(three), "0.3333333333333333333333");
}

TEST(NumberCell, NullOperandsAndDivisionByZeroGiveNull) {
    Cell one("1"), zero = Cell::ofLong(0), null = Cell::null();
    Cell out("5");
    EXPECT_FALSE(ToolsNumAdd(out.b, one.b, null.b));
    EXPECT_TRUE(ToolsNumIsNull(out.b));
    out = Cell("5");
    EXPECT_FALSE(ToolsNumDiv(out.b, one.b, zero.b));
    EXPECT_TRUE(ToolsNumIsNull(out.b));
    out = Cell("5");
    EXPECT_FALSE(ToolsNumDiv(out.b, null.b, one.b));
    EXPECT_TRUE(ToolsNumIsNull(out.b));
}

TEST(NumberCell, CompareOrdersValuesWithNullBelowAll) {
    const Cell n = Cell::null(), m("-1000000"), a("-0.5"), z = Cell::ofLong(0), b("0.5"), c("99"), d("100");
    const Cell* order[] = {&n, &m, &a, &z, &b, &c, &d};
    // Each pair is compared both ways round, so the sign must flip when the operands are swapped.
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const int got = ToolsNumCompare(order[i]->b, order[j]->b);
            EXPECT_EQ(got < 0, i < j) << i << " " << j;
            EXPECT_EQ(got == 0, i == j) << i << " " << j;
        }
    // A second null cell, so that equality does not rest on comparing a cell with itself.
    const Cell n2 = Cell::null();
    EXPECT_EQ(ToolsNumCompare(n.b, n2.b), 0);
}

TEST(NumberCell, LongsAndDoubles) {
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {-1, "-1"}, {123456789, "123456789"}, {INT32_MIN, "-2147483648"}};
    for (const Case& k : cases) {
        const Cell c = Cell::ofLong(k.value);
        EXPECT_EQ(text(c), k.text);
        EXPECT_EQ(ToolsNumToLong(c.b), k.value);
        EXPECT_EQ(ToolsNumToDouble(c.b), static_cast<double>(k.value));
    }
    EXPECT_EQ(ToolsNumToLong(Cell("-7.9").b), -7);  // truncated toward zero
    // Values outside the range stop at its nearest end instead of wrapping.
    EXPECT_EQ(ToolsNumToLong(Cell("1E15").b), INT32_MAX);
    EXPECT_EQ(ToolsNumToLong(Cell("-1E15").b), INT32_MIN);
    // Null converts to zero, so a caller that must tell them apart has to test for null first.
    EXPECT_EQ(ToolsNumToLong(Cell::null().b), 0);
    EXPECT_EQ(ToolsNumToDouble(Cell::null().b), 0.0);

    Cell d;
    ASSERT_TRUE(ToolsNumFromDouble(d.b, 1234.5));
    EXPECT_EQ(text(d), "1234.5");
    EXPECT_DOUBLE_EQ(ToolsNumToDouble(d.b), 1234.5);
    EXPECT_FALSE(ToolsNumFromDouble(d.b, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(ToolsNumIsNull(d.b));
    EXPECT_FALSE(ToolsNumFromDouble(d.b, std::nan("")));
    EXPECT_FALSE(ToolsNumFromDouble(d.b, 1e300));  // beyond the cell's exponent
}

TEST(NumberCell, SmallIntegersZeroAndNull) {
    Cell c;
    ToolsNumSetInt(c.b, 42);
    EXPECT_EQ(text(c), "42");
    ToolsNumSetZero(c.b, 0);
    EXPECT_EQ(c.b[0], 4);
    EXPECT_EQ(c.b[1], 0x80);  // the stored zero
    EXPECT_FALSE(ToolsNumIsNull(c.b));
    ToolsNumSetNull(c.b);
    EXPECT_TRUE(ToolsNumIsNull(c.b));
    EXPECT_EQ(text(c), "");
}

// Rounding can change the exponent. 23 nines round up to 1E+23, which with E76 just fits as 1E+99,
// while 9999999999999999999999.99E78 rounds up to 1E+100 and is refused.
TEST(NumberCell, FromTextRoundsAtElevenBase100Digits) {
    struct Case {
        const char* in;
        const char* out;  // null: refused
    } cases[] = {
        {"0", "0"},
        {"  -12.50  ", "-12.5"},
        {"+3", "3"},
        {".25", "0.25"},
        {"1.5E3", "1500"},
        {"1234567890123456789012", "1234567890123456789012"},
        // Twelve pairs of digits: the twelfth is dropped, rounding half up.
        {"1234567890.12345678901250", "1234567890.123456789013"},
        {"1234567890.12345678901249", "1234567890.123456789012"},
        {"99999999999999999999999", "1E+23"},
        // Negative numbers keep ten base-100 digits.
        {"-123456789012345678901", "-123456789012345678900"},
        {"", nullptr},
        {"abc", nullptr},
        {"1.2.3", nullptr},
        {"12 34", nullptr},
        {"1E999", nullptr},
        // A rounding that carries past the top exponent does not fit.
        {"99999999999999999999999E76", "1E+99"},
        {"9999999999999999999999.99E78", nullptr},
        {"-0.9999999999999999999999E100", nullptr},
    };
    for (const Case& k : cases) {
        Cell c("7");
        const BOOL ok = ToolsNumFromText(c.b, k.in);
        if (!k.out) {
            EXPECT_FALSE(ok) << k.in;
            EXPECT_TRUE(ToolsNumIsNull(c.b)) << k.in;
        } else {
            EXPECT_TRUE(ok) << k.in;
            EXPECT_EQ(text(c), k.out) << k.in;
        }
    }
    Cell tiny;
    // Too small a number is not an error as too large a one is: it is accepted and becomes zero.
    EXPECT_TRUE(ToolsNumFromText(tiny.b, "1E-400"));
    EXPECT_EQ(text(tiny), "0");
}

}  // namespace
