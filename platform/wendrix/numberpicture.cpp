// Number pictures: compiling, formatting decimal digits, and reading number texts.
#include <cstring>

#include "picture.h"
#include "textcore.h"

namespace wendrix {
namespace {

// Stands in a compiled prefix or suffix for the currency symbol. The symbol is put in when a
// number is formatted, so it takes one byte of the affix however long it is.
constexpr char kCurrencyMark = '\x01';

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compiling moves through these parts only forwards; a picture may skip some of them.
enum Part { kPrefix, kInteger, kDecimals, kSuffix };

// The length is a reference to the picture's own field, so add() updates the picture directly. A
// text that does not fit is refused whole.
struct Affix {
    char* text;
    uint8_t& length;
    bool add(const char* s, int n) {
        if (length + n > NumberPicture::kMaxAffix) return false;
        std::memcpy(text + length, s, n);
        length = static_cast<uint8_t>(length + n);
        return true;
    }
};

void putAffix(const char* s, int n, TextSink& out) {
    for (int i = 0; i < n; ++i) {
        if (s[i] == kCurrencyMark) out.put(intl().currency);
        else out.put(s[i]);
    }
}

// The integer digits from 10^(n-1) down to units, with group separators.
void putInteger(const NumberText& t, int n, bool grouping, const char* sep, TextSink& out) {
    // A separator follows each position divisible by 3 except the units: for 1234567 after
    // positions 6 and 3, giving 1,234,567. With n = 0 nothing is written.
    for (int pos = n - 1; pos >= 0; --pos) {
        out.put(static_cast<char>('0' + digitAt(t, pos)));
        if (grouping && pos > 0 && pos % 3 == 0) out.put(sep);
    }
}

// Decimals from 10^-1 on: at most `most`, trailing zeros dropped down to `least`.
void putDecimals(const NumberText& t, int least, int most, const char* point, TextSink& out) {
    // For .2500 with least 1 and most 4, n falls from 4 to 2 and ".25" is written. When n reaches
    // 0 the decimal point is left out too.
    int n = most;
    while (n > least && digitAt(t, -n) == 0) --n;
    if (n == 0) return;
    out.put(point);
    for (int k = 1; k <= n; ++k) out.put(static_cast<char>('0' + digitAt(t, -k)));
}

void putExponent(int exp, char letter, bool alwaysSign, int digits, TextSink& out) {
    out.put(letter);
    if (exp < 0) out.put('-');
    else if (alwaysSign) out.put('+');
    char buf[12];
    int n = 0;
    // Negating as unsigned keeps the lowest int from overflowing.
    unsigned v = exp < 0 ? 0u - static_cast<unsigned>(exp) : static_cast<unsigned>(exp);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < digits && n < 11) buf[n++] = '0';
    while (n) out.put(buf[--n]);
}

// Mantissa of k integer digits: 1.2345 x 10^exp for k = 1.
void putScientific(NumberText t, int k, int least, int most, bool all, char letter, bool alwaysSign, int expDigits,
                   const ToolsPictureRequest& r, TextSink& out) {
    int exp = 0;
    if (t.count > 0) {
        // Rounding comes before the exponent is taken, because a carry such as 9.99 to 10 moves
        // it.
        if (!all) roundToSignificant(t, k + most);
        // t.exponent counts the digits before the decimal point. For 12345 it is 5; with k = 1 the
        // power is 4 and the mantissa keeps 1 integer digit: 1.2345E+04.
        exp = t.exponent - k;
        t.exponent = k;  // now the mantissa
    }
    // All digits means as many decimals as are left after the k integer digits: 5 - 1 = 4 for
    // 12345.
    if (all) least = most = t.count > k ? t.count - k : 0;
    putInteger(t, k, false, "", out);
    putDecimals(t, least, most, r.decimalSep, out);
    putExponent(exp, letter, alwaysSign, expDigits, out);
}

void formatCurrency(NumberText t, const ToolsPictureRequest& r, TextSink& out) {
    const ToolsIntlSettings& s = intl();
    const int decimals = s.currencyDigits >= 0 && s.currencyDigits <= 9 ? s.currencyDigits : 2;
    roundToDecimals(t, decimals);
    // Room for the largest number: 100 integer digits with their separators, decimals.
    char digits[TOOLS_PICTURE_TEXT_SIZE];
    TextSink n{digits, digits + sizeof digits - 1};
    // At least one integer digit is written, so a half shows as 0.50 and not .50.
    const int top = t.exponent > 1 ? t.exponent : 1;
    putInteger(t, top, true, r.thousandSep, n);
    putDecimals(t, decimals, decimals, r.decimalSep, n);
    *n.p = '\0';
    // A number cut short would read back as another one: it does not fit.
    if (n.overflow) out.overflow = true;
    // The system's positive and negative currency forms: s the symbol, N the number.
    static const char* const positive[4] = {"sN", "Ns", "s N", "N s"};
    static const char* const negative[16] = {"(sN)", "-sN",  "s-N",  "sN-",  "(Ns)", "-Ns",   "N-s",   "Ns-",
                                             "-N s", "-s N", "N s-", "s N-", "s -N", "N- s", "(s N)", "(N s)"};
    // Tested after rounding: an amount that has no digits left takes the positive form, not a
    // negative zero.
    const bool neg = t.negative && t.count > 0;
    // The masks keep any setting inside the tables. With "$", two decimals and negative form 1,
    // -1234.5 gives "-$1,234.50".
    const char* form = neg ? negative[(s.negativeCurrency & 15)] : positive[(s.currencyForm & 3)];
    for (const char* f = form; *f; ++f) {
        if (*f == 's') out.put(s.currency);
        else if (*f == 'N') out.put(digits);
        else out.put(*f);
    }
}

}  // namespace

bool compileNumberPicture(const char* text, NumberPicture& pic) {
    pic = NumberPicture{};
    if (!text) return false;
    const char* p = text;
    // The mark is optional, so a picture compiles the same with it or without it. An empty
    // picture, or the mark alone, is the general format.
    if (*p == kStoredNumberMark) ++p;
    if (*p == '\0') {
        pic.keyword = 'G';
        return true;
    }
    if (p[0] == '$' && p[1] == '\0') {
        pic.keyword = '$';
        return true;
    }
    // A lone E is short for one integer digit and ten decimals; the loop below then reads the
    // replacement text like any other picture.
    if (p[0] == 'E' && p[1] == '\0') p = "0.0000000000E+00";

    Part part = kPrefix;
    Affix prefix{pic.prefix, pic.prefixLength}, suffix{pic.suffix, pic.suffixLength};
    // Text outside the digits: before them it leads, after them it follows the number.
    auto literal = [&](const char* s, int n) {
        if (part == kPrefix) return prefix.add(s, n);
        part = kSuffix;
        return suffix.add(s, n);
    };
    while (*p) {
        const char c = *p;
        // Either quote closes only with its own kind, and an unclosed one makes the picture
        // invalid. 0' pcs' puts " pcs" after the number.
        if (c == '\'' || c == '"') {
            const char* close = std::strchr(p + 1, c);
            if (!close) return false;
            if (!literal(p + 1, static_cast<int>(close - p - 1))) return false;
            p = close + 1;
            continue;
        }
        if (c == '\\') {
            if (!p[1]) return false;
            const int n = charLen(p + 1);
            if (!literal(p + 1, n)) return false;
            p += 1 + n;
            continue;
        }
        if (c == '$') {
            if (!literal(&kCurrencyMark, 1)) return false;
            ++p;
            continue;
        }
        if (c == '#' || c == '0') {
            // Text after the first digit place ends the number, so "000-0000" is refused here at
            // the digit after the hyphen.
            if (part == kSuffix) return false;
            if (part == kPrefix) part = kInteger;
            if (part == kInteger) {
                if (pic.intPlaces == 64) return false;
                ++pic.intPlaces;
                // Counts the zeros wherever they stand among the integer places: "#,##0" has 4
                // places and 1 zero, and "0#" asks for one digit just as "#0" does.
                if (c == '0') ++pic.intZeros;
            } else {
                if (pic.decMax == 64) return false;
                ++pic.decMax;
                // The last 0 sets the least number of decimals, including any # before it:
                // "0.0#0#" gives decMax 4 and decMin 3.
                if (c == '0') pic.decMin = pic.decMax;
            }
            ++p;
            continue;
        }
        // One comma anywhere among the integer places turns on grouping by threes; its position is
        // not kept. Before or after the digits it is plain text, and among the decimals an error.
        if (c == ',' && part == kInteger) {
            pic.grouping = true;
            ++p;
            continue;
        }
        if (c == '.' && (part == kPrefix || part == kInteger)) {
            pic.point = true;
            part = kDecimals;
            ++p;
            continue;
        }
        // The 0 after the sign is required, so expDigits is at least 1. "E+00" shows the plus sign
        // and two digits; "E-00" shows a sign only when negative. A tenth zero is left over and
        // refused as a digit in the suffix.
        if ((c == 'E' || c == 'e') && (part == kInteger || part == kDecimals) && (p[1] == '+' || p[1] == '-') &&
            p[2] == '0') {
            pic.scientific = true;
            pic.expChar = c;
            pic.expAlwaysSign = p[1] == '+';
            p += 2;
            while (*p == '0' && pic.expDigits < 9) ++pic.expDigits, ++p;
            part = kSuffix;
            continue;
        }
        if ((std::strncmp(p, "%E_0%", 5) == 0 || std::strncmp(p, "%e_0%", 5) == 0) &&
            (part == kInteger || part == kDecimals)) {
            // The exponent's sign only when negative, its digits as needed.
            pic.scientific = true;
            pic.expChar = p[1];
            pic.expDigits = 1;
            // With no decimals in the picture the mantissa shows every digit: "0%E_0%" turns 12345
            // into 1.2345E4.
            pic.allDigits = pic.decMax == 0;
            p += 5;
            part = kSuffix;
            continue;
        }
        if (isAsciiLetter(c) || isDigit(c) || c == '%' || c == '.' || c == ',') {
            // Letters and digits that mean nothing must be quoted; '%' would be read as
            // a percentage by users; a second point or a stray comma is a mistake.
            if (!(c == ',' && part != kDecimals)) return false;
        }
        const int n = charLen(p);
        if (!literal(p, n)) return false;
        p += n;
    }
    // A picture of text alone, with no digit place, is invalid.
    return pic.intPlaces + pic.decMax > 0;
}

void formatGeneralNumber(NumberText t, const ToolsPictureRequest& r, TextSink& out) {
    if (t.count == 0) {
        out.put('0');
        return;
    }
    if (t.negative) out.put('-');
    // 10 to the 22nd has 23 integer digits and is the first power of ten shown as 1E+22; the
    // smallest numbers change over when more than nine zeros follow the point.
    if (t.exponent > 22 || t.exponent < -9) {
        putScientific(t, 1, 0, 0, true, 'E', true, 2, r, out);
        return;
    }
    if (t.exponent > 0) putInteger(t, t.exponent, false, "", out);
    else if (intl().leadingZero) out.put('0');
    // 0.00012 has 2 digits and exponent -3, hence 2 + 3 = 5 decimals.
    const int decimals = t.count - t.exponent;
    if (decimals > 0) putDecimals(t, decimals, decimals, r.decimalSep, out);
}

void formatNumber(const NumberPicture& pic, NumberText t, const ToolsPictureRequest& r, TextSink& out) {
    if (pic.keyword == 'G') {
        formatGeneralNumber(t, r, out);
        return;
    }
    if (pic.keyword == '$') {
        formatCurrency(t, r, out);
        return;
    }
    // Rounding precedes the sign, so that -0.004 in "0.00" shows as 0.00 without a minus. The sign
    // stands before the prefix: "$0.00" gives -$5.00.
    if (!pic.scientific) roundToDecimals(t, pic.decMax);
    else if (!pic.allDigits && t.count > 0) roundToSignificant(t, (pic.intPlaces ? pic.intPlaces : 1) + pic.decMax);
    if (t.negative && t.count > 0) out.put('-');
    putAffix(pic.prefix, pic.prefixLength, out);
    if (pic.scientific) {
        putScientific(t, pic.intPlaces ? pic.intPlaces : 1, pic.decMin, pic.decMax, pic.allDigits, pic.expChar,
                      pic.expAlwaysSign, pic.expDigits, r, out);
    } else {
        // Integer digits are never cut to the picture: 1234 in "0" stays 1234, while 7 in "000" is
        // filled up to 007. With no zeros, "#.00" shows a half as .50.
        const int top = t.exponent > pic.intZeros ? t.exponent : pic.intZeros;
        putInteger(t, top, pic.grouping, r.thousandSep, out);
        putDecimals(t, pic.decMin, pic.decMax, r.decimalSep, out);
    }
    putAffix(pic.suffix, pic.suffixLength, out);
}

bool parseNumberText(const char* text, const ToolsPictureRequest& r, NumberText& t) {
    t = NumberText{};
    if (!text) return false;
    const char* currency = intl().currency;
    const size_t currencyLen = std::strlen(currency);
    // An empty decimal separator must not reach strncmp, where a length of 0 matches everything
    // and would end the integer part at once.
    const char* point = r.decimalSep[0] ? r.decimalSep : ".";
    const size_t pointLen = std::strlen(point);
    const char* group = r.thousandSep;
    const size_t groupLen = std::strlen(group);
    const char* p = text;
    auto blanks = [&]() {
        while (*p == ' ' || *p == '\t') ++p;
    };
    auto takeCurrency = [&]() {
        if (currencyLen && std::strncmp(p, currency, currencyLen) == 0) p += currencyLen;
        else if (*p == '$') ++p;
        else return false;
        blanks();
        return true;
    };
    bool negative = false, signSeen = false;
    auto takeSign = [&]() {
        // Only one sign is taken, wherever it stands; a second one stays in the text and fails the
        // end test, so "-5-" is refused.
        if (signSeen || (*p != '-' && *p != '+')) return false;
        negative = *p++ == '-';
        signSeen = true;
        blanks();
        return true;
    };
    blanks();
    const bool bracket = *p == '(';
    if (bracket) {
        ++p;
        blanks();
    }
    takeSign();
    // A sign is tried on both sides of the symbol, so "-$5" and "$-5" both read as -5.
    const bool currencyFirst = takeCurrency();
    takeSign();

    bool any = false, sawNonZero = false, beforePoint = true;
    // The group separator is tested before the decimal point: if both are a comma, "1,234" is 1234
    // but "1,23" is 1.23.
    for (;;) {
        if (isDigit(*p)) {
            appendDigit(t, *p++ - '0', beforePoint, sawNonZero);
            any = true;
        } else if (beforePoint && any && groupLen && std::strncmp(p, group, groupLen) == 0 && isDigit(p[groupLen]) &&
                   isDigit(p[groupLen + 1]) && isDigit(p[groupLen + 2]) && !isDigit(p[groupLen + 3])) {
            p += groupLen;  // a group separator stands before exactly three digits
        } else if (beforePoint && std::strncmp(p, point, pointLen) == 0) {
            p += pointLen;
            beforePoint = false;
        } else {
            break;
        }
    }
    if (!any) return false;
    // An E counts as an exponent only with a digit after it or after its sign. In "5EUR" it is
    // left for the currency test below.
    if ((*p == 'E' || *p == 'e') && (isDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && isDigit(p[2])))) {
        ++p;
        bool negExp = false;
        if (*p == '+' || *p == '-') negExp = *p++ == '-';
        int e = 0;
        while (isDigit(*p)) {
            // Digits past this limit are skipped, so e stays below 1000000 and cannot overflow.
            if (e < 100000) e = e * 10 + (*p - '0');
            ++p;
        }
        t.exponent += negExp ? -e : e;
    }
    blanks();
    takeSign();
    if (!currencyFirst) takeCurrency();
    takeSign();
    if (bracket) {
        if (*p != ')') return false;
        ++p;
        // Brackets make the number negative whatever sign stands inside: "(5)" and "(-5)" are both
        // -5.
        negative = true;
        blanks();
    }
    if (*p != '\0') return false;
    // The digits were gathered with the leading zeros dropped; trailing zeros go too.
    while (t.count > 0 && t.digits[t.count - 1] == 0) --t.count;
    // Zero has a single form, without sign and with exponent 0, so "-0" reads the same as "0".
    t.negative = negative && t.count > 0;
    if (t.count == 0) t.exponent = 0;
    return true;
}

}  // namespace wendrix
