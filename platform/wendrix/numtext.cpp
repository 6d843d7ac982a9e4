// Decimal digits of numbers: scanning, packing into the cell, unpacking and rounding.
#include "numtext.h"

#include <cstring>

#include "numcore.h"

namespace {

// Turns numbers between text, the cell and a common form of decimal digits with a power of ten.
// Scanning feeds digits one by one through appendDigit, and packing passes the result to the
// shared conversion; the way back unpacks base-100 digits into decimal pairs. Scanning, unpacking
// and rounding finish by restoring the form without outer zeros, on which the position arithmetic
// of the rounding functions rests.
void trimZeros(NumberText& t) {
    int lead = 0;
    while (lead < t.count && t.digits[lead] == 0) ++lead;
    if (lead > 0) {
        std::memmove(t.digits, t.digits + lead, t.count - lead);
        t.count -= lead;
        // Dropping leading zeros shifts the point: digits 0 0 5 with exponent 3 become 5 with
        // exponent 1, both the value 5.
        t.exponent -= lead;
    }
    while (t.count > 0 && t.digits[t.count - 1] == 0) --t.count;
    if (t.count == 0) {
        t.exponent = 0;
        t.negative = false;
    }
}

// Drops digits from index `keep` on, rounding half away from zero.
void roundAt(NumberText& t, int keep) {
    if (keep >= t.count) return;
    // The cut lies above the first digit's place, so the value is under a tenth of the unit kept
    // and becomes zero.
    if (keep < 0) {
        t.count = 0;
        trimZeros(t);
        return;
    }
    const bool up = t.digits[keep] >= 5;
    t.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && t.digits[i] == 9) t.digits[i--] = 0;
        // With keep 0 there is no digit to raise and the branch below applies: 0.6 at no decimals
        // becomes digit 1 with exponent 1, which is 1.
        if (i >= 0) {
            ++t.digits[i];
        } else {
            // All nines: the number becomes 1 followed by zeros, one place higher.
            t.digits[0] = 1;
            t.count = 1;
            ++t.exponent;
            return;
        }
    }
    trimZeros(t);
}

}  // namespace

void appendDigit(NumberText& t, int digit, bool beforePoint, bool& sawNonZero) {
    if (!sawNonZero && digit == 0) {
        if (!beforePoint) --t.exponent;  // a leading fraction zero lowers the value
        return;
    }
    sawNonZero = true;
    if (beforePoint) ++t.exponent;
    // A digit beyond the room is dropped, but the exponent has already counted its place, so the
    // magnitude stays right.
    if (t.count < NumberText::kMaxDigits) t.digits[t.count++] = static_cast<uint8_t>(digit);
}

int scanPlainNumber(const char* text, NumberText& t) {
    t = NumberText{};
    const char* p = text;
    if (*p == '-' || *p == '+') t.negative = *p++ == '-';
    bool any = false, sawNonZero = false;
    while (*p >= '0' && *p <= '9') {
        appendDigit(t, *p++ - '0', true, sawNonZero);
        any = true;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            appendDigit(t, *p++ - '0', false, sawNonZero);
            any = true;
        }
    }
    if (!any) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negExp = false;
        if (*q == '-' || *q == '+') negExp = *q++ == '-';
        if (*q >= '0' && *q <= '9') {
            int e = 0;
            while (*q >= '0' && *q <= '9') {
                // Further exponent digits are read but ignored, which keeps e below 1000000 and
                // free of overflow.
                if (e < 100000) e = e * 10 + (*q - '0');
                ++q;
            }
            t.exponent += negExp ? -e : e;
            // An "e" without digits is not consumed: for "5e" the answer is 1.
            p = q;
        }
    }
    trimZeros(t);
    return static_cast<int>(p - text);
}

bool packNumberText(const NumberText& t, unsigned char* cell) {
    // Typed numbers round to what the cell keeps; one too small for it is zero.
    const int result = numdtn(t.digits, t.count, t.exponent, t.negative, 0, cell);
    // The result -2 stands for a value too small, stored as zero; -1 is the one failure.
    if (result == -2) cell[0] = static_cast<unsigned char>(numpack(nullptr, 0, false, 0, cell + 1));
    return result != -1;
}

void cellToNumberText(const unsigned char* cell, NumberText& t) {
    t = NumberText{};
    NumWork w;
    numunpack(cell + 1, cell[0], w);
    t.negative = w.negative;
    // One base-100 place is two decimal places. A first pair 05 with exponent 2 is trimmed to 5
    // with exponent 1.
    t.exponent = 2 * (w.exponent - kNumBias);
    for (int i = 0; i < w.count && t.count + 2 <= NumberText::kMaxDigits; ++i) {
        t.digits[t.count++] = static_cast<uint8_t>(w.digits[i] / 10);
        t.digits[t.count++] = static_cast<uint8_t>(w.digits[i] % 10);
    }
    trimZeros(t);
}

void roundToDecimals(NumberText& t, int decimals) { roundAt(t, t.exponent + decimals); }

void roundToSignificant(NumberText& t, int significant) { roundAt(t, significant); }
