// Lengths in dialogs: integers with a fixed number of decimal places shown as inch text,
// or as centimetres when the units are metric (the designer's "Centimeters", whose ruler
// counts centimetres).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "picture.h"
#include "wendrix.h"

namespace {

constexpr int kMaxDecimals = 9;

int64_t pow10(int n) {
    int64_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Divides rounding half away from zero.
int64_t divRound(int64_t num, int64_t den) {
    const int64_t q = num / den, r = num % den;
    if (2 * (r < 0 ? -r : r) >= den) return q + (num < 0 ? -1 : 1);
    return q;
}

const char* decimalPoint() {
    const char* d = wendrix::intl().decimal;
    return d[0] ? d : ".";
}

int32_t writeFixed(int64_t value, int decimals, char* buffer) {
    char digits[32];
    int n = 0;
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || n <= decimals);
    char* p = buffer;
    if (value < 0) *p++ = '-';
    for (int i = n - 1; i >= 0; --i) {
        *p++ = digits[i];
        if (i == decimals && decimals > 0) {
            for (const char* d = decimalPoint(); *d; ++d) *p++ = *d;
        }
    }
    *p = '\0';
    return static_cast<int32_t>(p - buffer);
}


// A decimal text: sign, digits, the decimal point ("." or the system's), digits, blanks
// around. mantissa / 10^scale is its value.
bool readDecimal(const char* text, int64_t& mantissa, int& scale) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    const char* point = decimalPoint();
    const size_t pointLen = std::strlen(point);
    int64_t m = 0;
    int sc = 0;
    bool afterPoint = false, any = false;
    for (;;) {
        if (*p >= '0' && *p <= '9') {
            if (!afterPoint) {
                if (m > 100000000000000LL) return false;  // far beyond any length
                m = m * 10 + (*p - '0');
            } else if (sc < 12 && m < 100000000000000000LL) {
                m = m * 10 + (*p - '0');  // digits past the twelfth decimal change nothing
                ++sc;
            }
            any = true;
            ++p;
        } else if (!afterPoint && (*p == '.' || std::strncmp(p, point, pointLen) == 0)) {
            p += *p == '.' ? 1 : pointLen;
            afterPoint = true;
        } else {
            break;
        }
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (!any || *p != '\0') return false;
    mantissa = negative ? -m : m;
    scale = sc;
    return true;
}

bool fitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

int clampDecimals(int32_t d) { return d < 0 ? 0 : (d > kMaxDecimals ? kMaxDecimals : d); }

// Centimetres (m / 10^scale) in 10^-d inches, to the nearest; false beyond 32 bits.
bool fromCentimetres(int64_t m, int scale, int d, int64_t& value) {
    const long double v = static_cast<long double>(m) * 100.0L * static_cast<long double>(pow10(d)) /
                          (254.0L * static_cast<long double>(pow10(scale)));
    if (!(std::fabs(v) < 4e9L)) return false;
    value = std::llround(v);
    return fitsInt32(value);
}

// A length of 10^-d inches as centimetres. A length is kept in thousandths of an inch,
// 0.00254 cm, so a third decimal of a centimetre cannot hold every length typed with
// three: typed 2 it would show 1.999. Two decimals are coarser than the length's step,
// so a length typed with two shows again as typed; they are shown whenever they read
// back to the same length, and three (finer than the step) where they would not (a
// length typed in inches, 1.25 inch: 3.175).
int32_t writeMetric(int64_t value, int d, char* buffer) {
    const int64_t hundredths = divRound(value * 254, pow10(d));
    int64_t back = 0;
    if (fromCentimetres(hundredths, 2, d, back) && back == value) return writeFixed(hundredths, 2, buffer);
    return writeFixed(divRound(value * 2540, pow10(d)), 3, buffer);
}

}  // namespace

extern "C" {

int32_t WINAPI ToolsFixedToText(int32_t value, int32_t reserved, char* buffer, int32_t decimals) {
    if (!buffer) return 0;
    return writeFixed(value, clampDecimals(decimals), buffer);
}

int32_t WINAPI ToolsMetricToText(int32_t value, int32_t reserved, char* buffer) {
    if (!buffer) return 0;
    return writeMetric(value, 3, buffer);
}

int32_t WINAPI ToolsGetDlgItemFixed(HWND dialog, int32_t id, BOOL* ok, int32_t reserved, BOOL metric,
                                    int32_t decimals) {
    if (ok) *ok = FALSE;
    char text[64];
    if (!GetDlgItemTextA(dialog, id, text, sizeof text) && GetLastError() != ERROR_SUCCESS) text[0] = '\0';
    int64_t m = 0;
    int scale = 0;
    if (!readDecimal(text, m, scale)) return 0;
    const int d = clampDecimals(decimals);
    int64_t value;
    if (metric) {
        if (!fromCentimetres(m, scale, d, value)) return 0;
    } else if (scale <= d) {
        if (std::fabs(static_cast<long double>(m) * static_cast<long double>(pow10(d - scale))) > 4e9L) return 0;
        value = m * pow10(d - scale);
    } else {
        value = divRound(m, pow10(scale - d));
    }
    if (!fitsInt32(value)) return 0;
    if (ok) *ok = TRUE;
    return static_cast<int32_t>(value);
}

BOOL WINAPI ToolsSetDlgItemFixed(HWND dialog, int32_t id, int32_t value, int32_t reserved, BOOL metric,
                                 int32_t decimals) {
    char text[TOOLS_FIXED_TEXT_SIZE + 8];
    const int d = clampDecimals(decimals);
    if (metric) writeMetric(value, d, text);
    else writeFixed(value, d, text);
    return SetDlgItemTextA(dialog, id, text);
}

}  // extern "C"
