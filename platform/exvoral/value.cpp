// Conversions of the formula language, built on the decimal cell operations.
#include "value.h"

#include <cstdio>
#include <cstring>

#include "diclave.h"
#include "numcore.h"

namespace exv {

namespace {

// A number as decimal digits: value = 0.digits x 10^point; no leading or trailing zero
// digits; no digits is zero.
struct Decimal {
    // The form is unique for each value: 1250.75 is digits "125075" with point 4, and 0.05 is
    // digits "5" with point -1.
    bool negative = false;
    std::string digits;
    int point = 0;
};

Decimal toDecimal(const uint8_t* cell) {
    NumWork w;
    numunpack(cell + 1, cell[0], w);
    Decimal d;
    d.negative = w.negative;
    for (int i = 0; i < w.count; ++i) {
        d.digits += static_cast<char>('0' + w.digits[i] / 10);
        d.digits += static_cast<char>('0' + w.digits[i] % 10);
    }
    // One step of the base-100 exponent is two decimal places. The number 4 is unpacked as "04"
    // with point 2; dropping the leading zero below lowers the point to 1.
    d.point = 2 * (w.exponent - kNumBias);
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero also loses its sign and point here, so it cannot be printed as "-0".
    if (d.digits.empty()) d = Decimal{};
    return d;
}

// Returns false when the exponent or the number of digits is out of range, and in that case cell
// has not been touched.
bool fromDecimal(Decimal d, uint8_t* cell) {
    if (d.digits.empty()) {
        cell[0] = static_cast<uint8_t>(numpack(nullptr, 0, false, 0, cell + 1));
        return true;
    }
    // Compared with != 0 because the remainder of a negative odd number is -1 in C++. For 0.05,
    // digits "5" with point -1 become "05" with point 0.
    if (d.point % 2 != 0) {  // base-100 digits start at an even decimal position
        d.digits.insert(d.digits.begin(), '0');
        ++d.point;
    }
    // A zero at the end of the fraction does not change the value and completes the last pair.
    if (d.digits.size() % 2 != 0) d.digits += '0';
    const int exponent = d.point / 2 + kNumBias;
    if (exponent < kNumMinExp || exponent > kNumMaxExp) return false;
    uint8_t pairs[kNumMaxWork] = {};
    const int n = static_cast<int>(d.digits.size() / 2);
    if (n > kNumMaxWork) return false;
    for (int i = 0; i < n; ++i)
        pairs[i] = static_cast<uint8_t>((d.digits[2 * i] - '0') * 10 + (d.digits[2 * i + 1] - '0'));
    cell[0] = static_cast<uint8_t>(numpack(pairs, n, d.negative, exponent, cell + 1));
    return true;
}

// Keeps the first k digits of d, rounding half away from zero when asked.
Decimal keepDigits(Decimal d, int k, bool round) {
    if (k >= static_cast<int>(d.digits.size())) return d;
    // The cut lies left of the place before the first digit, so even rounding gives zero: 0.05 to
    // whole numbers has k = -1. With k = 0 rounding can still carry, as 0.5 becomes 1.
    if (k < 0) return Decimal{};
    const bool up = round && d.digits[k] >= '5';
    d.digits.resize(k);
    if (up) {
        // Nines turn to zeros until a digit can take the carry. If none can, a new leading 1 moves
        // the point: 9.96 to one place goes from "99" to "100" with point 2, which is 10.
        int i = k - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) return Decimal{};
    return d;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool leapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month is used as an index, so it must already be known to lie between 1 and 12.
int daysInMonth(int64_t y, int64_t m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Reads 1 to maxDigits digits; false when there are none.
bool readInt(std::string_view& s, int maxDigits, int64_t& out) {
    // The view moves only on success, and digits beyond maxDigits stay in it. From "20001" with a
    // limit of 4 it takes 2000 and leaves "1", which then fails the check for the dash.
    int n = 0;
    out = 0;
    while (n < static_cast<int>(s.size()) && n < maxDigits && s[n] >= '0' && s[n] <= '9') out = out * 10 + (s[n++] - '0');
    if (n == 0) return false;
    s.remove_prefix(n);
    return true;
}

// Takes nothing when the character differs, so it can also test for an optional part.
bool readChar(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

}  // namespace

void cellFromInt(uint8_t* cell, int64_t v) { cell[0] = static_cast<uint8_t>(numlltn(cell + 1, v)); }

// A null cell has length 0 and is therefore not zero; the length is checked first so that its
// unused bytes are not read as a value.
bool cellIsZero(const uint8_t* cell) { return cell[0] > 0 && cell[1] == 0x80; }

int cellCompare(const uint8_t* a, const uint8_t* b) { return numorder(a + 1, a[0], b + 1, b[0]); }

int64_t cellToInt(const uint8_t* cell) { return numntll(cell + 1, cell[0]); }

std::string numberText(const uint8_t* cell) {
    if (cell[0] == 0) return {};
    const Decimal d = toDecimal(cell);
    if (d.digits.empty()) return "0";
    std::string s = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    // The three cases depend on where the point falls: 0.05 needs a zero after "0.", 1200 is "12"
    // with two zeros appended, and 1250.75 is split after its fourth digit.
    if (d.point <= 0) {
        s += "0.";
        s.append(-d.point, '0');
        s += d.digits;
    } else if (d.point >= n) {
        s += d.digits;
        s.append(d.point - n, '0');
    } else {
        s += d.digits.substr(0, d.point);
        s += '.';
        s += d.digits.substr(d.point);
    }
    return s;
}

std::string dateText(const uint8_t* cell) {
    if (cell[0] == 0) return {};
    const DateParts p = dateParts(cell);
    char buf[48];
    // A time of midnight is left out, so a date with an explicit 00:00:00 reads the same as one
    // without a time.
    if (p.hour == 0 && p.minute == 0 && p.second == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    return buf;
}

std::string valueText(const Value& v) {
    switch (v.type) {
    case Type::Number: return numberText(v.cell);
    case Type::Date: return dateText(v.cell);
    default: return v.text;
    }
}

bool numberFromText(std::string_view text, uint8_t* cell) {
    text = trimBlanks(text);
    // Blank text is a success that yields null, not an error or zero.
    if (text.empty()) {
        cell[0] = 0;
        return true;
    }
    const std::string s(text);
    uint8_t tmp[13] = {};
    // The whole text must be used up, so "12x" is refused. Converting into tmp keeps the caller's
    // cell unchanged on failure.
    const int used = numstn(s.c_str(), tmp);
    if (used <= 0 || used != static_cast<int>(s.size())) return false;
    std::memcpy(cell, tmp, 13);
    return true;
}

bool dateFromParts(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                   uint8_t* cell) {
    // The month is checked before the day, because daysInMonth indexes by it. 2000-02-29 passes
    // and 1900-02-29 does not. The cell is written only after all checks.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    const DateTimeRecord r{static_cast<int32_t>(month), static_cast<int32_t>(day), static_cast<int32_t>(year),
                           static_cast<int32_t>(hour), static_cast<int32_t>(minute), static_cast<int32_t>(second), 0};
    cell[0] = static_cast<uint8_t>(datdti(cell + 1, &r));
    return true;
}

bool dateFromText(std::string_view text, uint8_t* cell) {
    text = trimBlanks(text);
    if (text.empty()) {
        cell[0] = 0;
        return true;
    }
    int64_t y, m, d, hh = 0, mi = 0, ss = 0;
    std::string_view s = text;
    // Checks the shape only and leaves ranges to dateFromParts. The digit counts are upper limits,
    // so "2000-1-2" is accepted too.
    if (!readInt(s, 4, y) || !readChar(s, '-') || !readInt(s, 2, m) || !readChar(s, '-') || !readInt(s, 2, d))
        return false;
    if (!s.empty()) {
        if (!isBlank(s.front())) return false;
        while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
        if (!readInt(s, 2, hh) || !readChar(s, ':') || !readInt(s, 2, mi)) return false;
        // Seconds are optional, but a second colon demands them: "12:30" passes and "12:30:"
        // fails.
        if (readChar(s, ':') && !readInt(s, 2, ss)) return false;
        if (!s.empty()) return false;
    }
    return dateFromParts(y, m, d, hh, mi, ss, cell);
}

DateParts dateParts(const uint8_t* cell) {
    DateTimeRecord r{};
    datitd(cell + 1, cell[0], &r);
    const int32_t jd = datdtj(&r);
    // The weekday always lies between 1 and 7. Adding 7 and taking the remainder again handles a
    // negative jd: -3 gives -2, then 5, then 6.
    return {r.year, r.month, r.day, r.hour, r.minute, r.second, static_cast<int>(((jd + 1) % 7 + 7) % 7) + 1};
}

bool cellRound(const uint8_t* cell, int places, uint8_t* out) {
    Decimal d = toDecimal(cell);
    // The digits kept are those before the point plus places. For 1250.75 with one place k is 5
    // and the result 1250.8; with -2 places k is 2 and the result 1300.
    return fromDecimal(keepDigits(d, d.point + places, true), out);
}

bool cellTruncate(const uint8_t* cell, uint8_t* out) {
    Decimal d = toDecimal(cell);
    // Dropping digits without rounding cuts towards zero, so -2.7 becomes -2.
    return fromDecimal(keepDigits(d, d.point, false), out);
}

int compareValues(const Value& a, const Value& b) {
    const bool an = a.isNull(), bn = b.isNull();
    // Nulls sort before other values and equal each other. Below this line only a's type is
    // examined, so both values must be of the same type.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (a.type == Type::String) {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return cellCompare(a.cell, b.cell);
}

}  // namespace exv
