// Day numbers (days since 1899-12-30 with the time as a fraction), the date-time
// record and Julian day numbers.
#include "diclave.h"
#include "numcore.h"

#include <cstring>

namespace {

constexpr int32_t kOriginJulian = 2415019;  // Julian day of 1899-12-30

// One stored number with its length held beside it, since the bytes carry no length of their own.
// A len of 0 means nothing was written.
struct Num {
    uint8_t b[12] = {};
    int32_t len = 0;
};

// numstn puts the length in cell[0] and the number after it. The cell starts zeroed because a
// refused text leaves it untouched, which then gives a len of 0.
Num fromText(const char* text) {
    uint8_t cell[13] = {};
    numstn(text, cell);
    Num n;
    n.len = cell[0];
    std::memcpy(n.b, cell + 1, n.len);
    return n;
}

Num fromInt(int64_t v) {
    Num n;
    n.len = numlltn(n.b, v);
    return n;
}

Num add(const Num& a, const Num& b) {
    Num r;
    r.len = numaddsub(r.b, a.b, a.len, b.b, b.len, false);
    return r;
}

Num sub(const Num& a, const Num& b) {
    Num r;
    r.len = numaddsub(r.b, a.b, a.len, b.b, b.len, true);
    return r;
}

Num mul(const Num& a, const Num& b) {
    Num r;
    r.len = nummul(r.b, a.b, a.len, b.b, b.len);
    return r;
}

// A zero divisor gives zero, as numdiv packs a zero when either operand has no digits.
Num div(const Num& a, const Num& b) {
    Num r;
    r.len = numdiv(r.b, a.b, a.len, b.b, b.len);
    return r;
}

struct Constants {
    Num thousand = fromInt(1000);
    // Members initialise in declaration order, so thousand must stay above this one.
    Num microsecondsPerDay = mul(fromInt(86400000), thousand);
    Num originJulian = fromInt(kOriginJulian);
    Num millisecondsPerDay = fromText("86400000");
    // 0.0005 ms as a fraction of a day, the unit datitd adds it in.
    Num halfMicrosecond = div(fromText("0.0005"), fromText("86400000"));
};

const Constants& constants() {
    static const Constants c;
    return c;
}

// The last day and time converted, so that runs of rows on one day cost one
// conversion. Each entry says what it was made from; nothing is reused across keys.
struct DayCache {
    // Without the flag, a Julian day of 0 would match the entry before it was filled.
    bool haveDay = false;
    int32_t julian = 0;
    Num dayCount;
    bool haveSum = false;
    int32_t sumJulian = 0;
    int64_t sumMs = 0;
    Num sum;
};
DayCache cache;

}  // namespace

extern "C" {

int32_t __stdcall datdtj(const DateTimeRecord* r) {
    // 64-bit, so that unvalidated fields cannot overflow; division truncates toward zero.
    const int64_t m = r->month, d = r->day, y = r->year;
    // For 1899-12-30 the terms are 696933 - 3325 - 14 + 366 + 30 + 1721029 = 2415019. The -14 is
    // -57 / 4 truncated; rounding down would give -15 and lose a day.
    const int64_t jd = 367 * y - (7 * (y + (m + 9) / 12)) / 4 + (3 * (((9 - m) / 7 - y) / 100) - 3) / 4 +
                       (275 * m) / 9 + d + 1721029;
    return static_cast<int32_t>(jd);
}

int32_t __stdcall datjtd(int32_t julian, DateTimeRecord* r) {
    const long double j = julian;
    const int32_t alpha = static_cast<int32_t>(j * 2.7379070069885075e-05 - 51.12264);
    const int32_t b = julian + alpha - alpha / 4 + 1525;
    const int32_t c = static_cast<int32_t>(static_cast<long double>(b) * 0.0027378507871321013 - 0.3343);
    const int32_t d = static_cast<int32_t>(static_cast<long double>(c) * 365.25);
    const int32_t e = static_cast<int32_t>(static_cast<long double>(b - d) * 0.032669062397909183);
    const int32_t eDays = static_cast<int32_t>(static_cast<long double>(e) * 30.61);
    const int32_t day = static_cast<int32_t>(static_cast<long double>(b - eDays - d) + 0.5);
    // e counts months in a year that starts in March, so 14 and 15 are January and February, which
    // belong to the next calendar year. Day 2415019 gives e = 13, hence December 1899.
    const int32_t month = e <= 13 ? e - 1 : e - 13;
    r->month = month;
    r->day = day;
    r->year = c - 4716 + (month < 3 ? 1 : 0);
    return day;
}

int32_t __stdcall datdti(unsigned char* dst, const DateTimeRecord* r) {
    const Constants& k = constants();
    const int32_t julian = datdtj(r);
    if (!cache.haveDay || cache.julian != julian) {
        cache.dayCount = sub(fromInt(julian), k.originJulian);
        cache.julian = julian;
        cache.haveDay = true;
    }
    // 64-bit: the fields are not validated, so an hour of 597 must not wrap.
    const int64_t ms = int64_t{r->second} * 1000 + int64_t{r->hour} * 3600000 + int64_t{r->minute} * 60000;
    Num result;
    if (ms == 0 && r->microsecond == 0) {
        result = cache.dayCount;
    } else {
        // The key leaves out microseconds, so they are added to a copy below and never enter the
        // cached sum.
        if (!cache.haveSum || cache.sumJulian != julian || cache.sumMs != ms) {
            const Num fraction = div(mul(fromInt(ms), k.thousand), k.microsecondsPerDay);
            cache.sum = add(cache.dayCount, fraction);
            cache.sumJulian = julian;
            cache.sumMs = ms;
            cache.haveSum = true;
        }
        result = cache.sum;
        if (r->microsecond != 0) result = add(result, div(fromInt(r->microsecond), k.microsecondsPerDay));
    }
    std::memcpy(dst, result.b, result.len);
    return result.len;
}

int32_t __stdcall datitd(const unsigned char* num, int32_t len, DateTimeRecord* r) {
    const Constants& k = constants();
    Num x;
    x.len = numaddsub(x.b, num, len, k.originJulian.b, k.originJulian.len, false);
    // This must precede taking the whole day, so that a time rounding up to midnight moves the
    // date too.
    x = add(x, k.halfMicrosecond);  // the split below then rounds to the nearest microsecond
    // Truncation finds the day even for small negative numbers because the origin is already
    // added: -0.25 becomes 2415018.75, 18:00 on 1899-12-29.
    const int64_t j = numntll(x.b, x.len);
    const Num f = sub(x, fromInt(j));
    const Num t = mul(f, k.millisecondsPerDay);
    const int64_t ms = numntll(t.b, t.len);
    const Num u = mul(sub(t, fromInt(ms)), k.thousand);
    const int64_t us = numntll(u.b, u.len);
    datjtd(static_cast<int32_t>(j), r);
    r->hour = static_cast<int32_t>(ms / 3600000);
    r->minute = static_cast<int32_t>((ms % 3600000) / 60000);
    r->second = static_cast<int32_t>((ms % 60000) / 1000);
    // The field holds the whole part below a second: 250 ms and 7 us give 250007.
    r->microsecond = static_cast<int32_t>((ms % 1000) * 1000 + us);
    return r->microsecond;
}

// The length goes out through lenByte; the return value is a constant, not that length.
int32_t __stdcall datjof(unsigned char* dst, unsigned char* lenByte) {
    const Num& origin = constants().originJulian;
    std::memcpy(dst, origin.b, origin.len);
    *lenByte = static_cast<unsigned char>(origin.len);
    return 7;
}

}  // extern "C"
