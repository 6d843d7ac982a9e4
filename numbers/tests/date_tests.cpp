/*
 * Checks the conversions between date records, decimal day numbers and Julian days, then interval
 * arithmetic and the clock calls. Records built by rec pass through dayNumber and fromDayNumber,
 * so most cases compare either stored bytes or a record that made the round trip. Fixed examples
 * pin the origin, 1899-12-30, while seeded random runs and a full walk over the years 1 to 9999
 * cover the rest. The platform's own automation dates serve as a second source for the day count.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <oleauto.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "diclave.h"
#include "numtest.h"

namespace {

// DateTimeRecord begins with month, day, year, so the year-first arguments are reordered here.
// Time fields that are left out are midnight.
DateTimeRecord rec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return DateTimeRecord{mo, d, y, h, mi, s, us};
}

// datdti writes the bytes and returns their count, which must go into len before the number can be
// compared or passed on.
TNum dayNumber(const DateTimeRecord& r) {
    TNum n;
    n.len = datdti(n.b, &r);
    return n;
}

// datitd reports the microsecond twice, as its return value and in the record, and the two have to
// agree.
DateTimeRecord fromDayNumber(const TNum& n) {
    DateTimeRecord r{};
    const int32_t us = datitd(n.b, n.len, &r);
    EXPECT_EQ(us, r.microsecond);
    return r;
}

void expectSame(const DateTimeRecord& a, const DateTimeRecord& b) {
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(a.microsecond, b.microsecond);
}

TEST(DayNumbers, KnownDates) {
    struct Case {
        DateTimeRecord r;
        const char* day;
    };
    // The fraction is the elapsed part of the day: 6:30 is 23400 of 86400 seconds, or 0.27083333.
    // Before the origin the time still counts forward, so 6:00 on 1899-12-29 is -1 + 0.25 = -0.75.
    const Case cases[] = {
        {rec(1899, 12, 30), "0"},
        {rec(1900, 1, 1), "2"},
        {rec(1996, 5, 9), "35194"},
        {rec(1996, 5, 9, 12), "35194.5"},
        {rec(1996, 5, 9, 6, 30), "35194.2708333333333333"},
        {rec(1899, 12, 29, 6), "-0.75"},
        {rec(1900, 2, 28), "60"},
        {rec(1900, 3, 1), "61"},  // 1900 is not a leap year
        {rec(2000, 2, 29), "36585"},
        {rec(2000, 12, 31, 23, 59, 59), "36891.9999884259259259"},
        {rec(1, 1, 1), "-693593"},
        {rec(9999, 12, 31), "2958465"},
        // Unvalidated fields enter linearly: day 0 is the last of the month before,
        // hour 24 is the next midnight.
        {rec(1996, 3, 0), "35124"},
        {rec(1996, 5, 8, 24), "35194"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(dayNumber(c.r), TNum::text(c.day));
    }
    EXPECT_EQ(dayNumber(rec(1899, 12, 30)).hex(), "80 00 00 00");
}

TEST(DayNumbers, SplitBackIntoRecords) {
    expectSame(fromDayNumber(TNum::text("35194.5")), rec(1996, 5, 9, 12));
    // The split has to round down, not toward zero: -0.75 is day -1 plus 0.25, which gives 6:00 on
    // the 29th. Truncation would land on the 30th.
    expectSame(fromDayNumber(TNum::text("-0.75")), rec(1899, 12, 29, 6));
    expectSame(fromDayNumber(TNum::text("0")), rec(1899, 12, 30));
    // The two ends of the range are the tightest for precision. A microsecond is about 1.2e-11 of
    // a day; 2958465 takes four of a positive number's eleven base-100 digits, and the other seven
    // leave 14 decimals.
    expectSame(fromDayNumber(dayNumber(rec(9999, 12, 31, 23, 59, 59, 999999))), rec(9999, 12, 31, 23, 59, 59, 999999));
    expectSame(fromDayNumber(dayNumber(rec(1, 1, 1, 0, 0, 0, 1))), rec(1, 1, 1, 0, 0, 0, 1));
}

TEST(DayNumbers, RoundTripsWithMicroseconds) {
    // The fixed seed repeats the same dates on each run with the same library, and days stop at 28
    // so that every month accepts them.
    std::mt19937 rng(1996);
    std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
        second(0, 59), micro(0, 999999);
    for (int i = 0; i < 20000; ++i) {
        // Three of four years are folded into 1800 to 2099, which puts many dates close to the
        // origin on both sides. Every third record has no microseconds.
        const DateTimeRecord r = rec(i % 4 ? year(rng) % 300 + 1800 : year(rng), month(rng), day(rng), hour(rng),
                                     minute(rng), second(rng), i % 3 ? micro(rng) : 0);
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":"
                                        << r.minute << ":" << r.second << "." << r.microsecond);
        expectSame(fromDayNumber(dayNumber(r)), r);
        // expectSame uses EXPECT checks, which do not leave the loop, so this stops after the
        // first bad record.
        if (HasFailure()) break;
    }
}

// The cache must never hand out a value made for another day or time.
TEST(DayNumbers, RepeatedAndInterleavedCallsGiveTheSameBytes) {
    // Neighbours share the date but not the time, or the time but not the date, so a cache keyed
    // on only one of them would return a wrong value.
    const DateTimeRecord seq[] = {rec(1996, 5, 9, 1, 23), rec(2001, 2, 3), rec(2001, 2, 3, 0, 0, 0, 7),
                                  rec(1996, 5, 9, 1, 23), rec(1996, 5, 9), rec(2001, 2, 3, 0, 0, 0, 7),
                                  rec(1996, 5, 9, 0, 0, 0, 7), rec(1996, 5, 9, 1, 23)};
    std::vector<TNum> first;
    for (const auto& r : seq) first.push_back(dayNumber(r));
    // Fresh values: each computed right after a call for an unrelated date.
    for (size_t i = 0; i < std::size(seq); ++i) {
        dayNumber(rec(1700 + static_cast<int>(i), 1, 1, 5));
        EXPECT_EQ(dayNumber(seq[i]), first[i]) << i;
    }
    EXPECT_EQ(first[2], first[5]);
    EXPECT_EQ(first[0], first[3]);
    // Same date, seven microseconds apart: the smallest field alone must change the bytes.
    EXPECT_FALSE(first[4] == first[6]);
    // A huge hour field does not wrap around.
    EXPECT_EQ(dayNumber(rec(1899, 12, 30, 600)), TNum::text("25"));
}

TEST(JulianDays, KnownValuesAndEveryDayBackAndForth) {
    DateTimeRecord r = rec(1899, 12, 30);
    EXPECT_EQ(datdtj(&r), 2415019);
    r = rec(2000, 1, 1);
    EXPECT_EQ(datdtj(&r), 2451545);
    r = rec(1582, 10, 15);
    EXPECT_EQ(datdtj(&r), 2299161);
    DateTimeRecord back{};
    // datjtd returns the day of the month and fills in the record. The day before 1582-10-15 is
    // the 14th, so the Gregorian rules run backwards without the historical ten-day gap.
    EXPECT_EQ(datjtd(2299160, &back), 14);
    EXPECT_EQ(back.year, 1582);
    EXPECT_EQ(back.month, 10);

    // Every day of the years 1 to 9999: consecutive Julian days, and back again.
    int32_t previous = 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1; y <= 9999; ++y) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        for (int m = 1; m <= 12; ++m) {
            const int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
            for (int d = 1; d <= last; ++d) {
                DateTimeRecord in = rec(y, m, d);
                const int32_t j = datdtj(&in);
                // Zero marks the first pass, which has no predecessor. No real day collides with
                // it, as 0001-01-01 is already 1721426.
                if (previous != 0) {
                    ASSERT_EQ(j, previous + 1) << y << "-" << m << "-" << d;
                }
                previous = j;
                DateTimeRecord out{};
                ASSERT_EQ(datjtd(j, &out), d);
                ASSERT_EQ(out.month, m);
                ASSERT_EQ(out.year, y);
            }
        }
    }
}

// The platform's automation dates count days from the same origin: an independent reference.
TEST(DayNumbers, AgreeWithThePlatformsAutomationDates) {
    std::mt19937 rng(2024);
    // Years start at 1900 because automation dates before the origin count the fraction away from
    // zero: 6:00 on 1899-12-29 is -1.25 there but -0.75 here.
    std::uniform_int_distribution<int> year(1900, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
        second(0, 59);
    for (int i = 0; i < 3000; ++i) {
        const DateTimeRecord r = rec(year(rng), month(rng), day(rng), hour(rng), minute(rng), second(rng));
        SYSTEMTIME st{};
        st.wYear = static_cast<WORD>(r.year);
        st.wMonth = static_cast<WORD>(r.month);
        st.wDay = static_cast<WORD>(r.day);
        st.wHour = static_cast<WORD>(r.hour);
        st.wMinute = static_cast<WORD>(r.minute);
        st.wSecond = static_cast<WORD>(r.second);
        double ole = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &ole));
        const TNum n = dayNumber(r);
        // Near day 2958465 neighbouring doubles are about 4.7e-10 apart, so 1e-9 leaves room for
        // rounding and still catches an error of one second.
        ASSERT_NEAR(numntd(n.b, n.len), ole, 1e-9) << r.year << "-" << r.month << "-" << r.day;
        int32_t whole = 0;
        numntl(&whole, n.b, n.len);
        ASSERT_EQ(whole, static_cast<int32_t>(ole));
    }
}

TEST(Intervals, AddSubtractAndDifference) {
    const TNum d = TNum::text("35194");
    TNum r;
    r.len = DateAddInterval(r.b, d.b, d.len, 0.25);
    EXPECT_EQ(r, TNum::text("35194.25"));
    // The destination is also the source here, so the operand must be read before the result
    // overwrites it.
    r.len = DateSubInterval(r.b, r.b, r.len, 1.5);
    EXPECT_EQ(r, TNum::text("35192.75"));
    // A result of exactly zero must collapse to the four-byte zero form, without leftover digits.
    r.len = DateAddInterval(r.b, d.b, d.len, -35194);
    EXPECT_EQ(r.hex(), "80 00 00 00");
    // A tiny interval is no change; one that no number can hold leaves the day as it was.
    r.len = DateAddInterval(r.b, d.b, d.len, 1e-250);
    EXPECT_EQ(r, d);
    r.len = DateAddInterval(r.b, d.b, d.len, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(r, d);
    r.len = DateSubInterval(r.b, d.b, d.len, 1e300);
    EXPECT_EQ(r, d);

    const TNum a = dayNumber(rec(1996, 5, 9, 12)), b = dayNumber(rec(1996, 5, 8));
    double diff = 0;
    // The difference is first minus second, in days, delivered as a double: noon on the 9th less
    // midnight on the 8th is 1.5.
    DateSubDate(a.b, a.len, b.b, b.len, &diff);
    EXPECT_EQ(diff, 1.5);
    DateSubDate(b.b, b.len, a.b, a.len, &diff);
    EXPECT_EQ(diff, -1.5);
}

TEST(Clock, OriginAndCurrentDateAndTime) {
    uint8_t buf[12] = {};
    uint8_t len = 0;
    // The return value 7 is not the byte count; that arrives through the second pointer as 8.
    EXPECT_EQ(datjof(buf, &len), 7);
    EXPECT_EQ(len, 8);
    TNum origin;
    origin.len = len;
    std::memcpy(origin.b, buf, len);
    // The digit bytes 02 29 32 13 are 2, 41, 50 and 19, which read as 2415019, the Julian day of
    // 1899-12-30.
    EXPECT_EQ(origin.hex(), "C4 02 29 32 13 00 00 00");

    SYSTEMTIME before, after;
    uint8_t date[4], time[4];
    for (int attempt = 0; attempt < 3; ++attempt) {
        GetLocalTime(&before);
        sysgdt(date);
        sysgtm(time);
        GetLocalTime(&after);
        // A second or midnight passing between the calls would make the comparison below fail, so
        // such an attempt is repeated.
        if (before.wSecond == after.wSecond && before.wDay == after.wDay) break;
    }
    EXPECT_EQ(date[0], after.wYear / 100);
    EXPECT_EQ(date[1], after.wYear % 100);
    EXPECT_EQ(date[2], after.wMonth);
    EXPECT_EQ(date[3], after.wDay);
    EXPECT_EQ(time[0], after.wHour);
    EXPECT_EQ(time[1], after.wMinute);
    EXPECT_EQ(time[2], after.wSecond);
    // Hundredths move on between the calls, so only their range can be checked.
    EXPECT_LT(time[3], 100);
}

}  // namespace
