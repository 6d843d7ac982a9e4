// Numbers in the one fixed form of stored and exchanged text: a point before the
// decimals, no thousand character, an exponent after "e"; whatever C locale the host
// process has set. The C runtime's printf, strtod and iostreams follow that locale (a
// host that calls setlocale(LC_ALL, "") on a German machine makes them write and read
// "1,5"), so text that is kept or handed on is made and read here. What the user types
// and reads takes the regional settings' punctuation on top of these texts.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace fixednumber {

namespace detail {

template <typename... Format>
std::string chars(double value, Format... format) {
    // The longest fixed text of a double: 309 whole digits, the point, the decimals asked.
    char text[400];
    const auto done = std::to_chars(text, text + sizeof text, value, format...);
    return done.ec == std::errc() ? std::string(text, done.ptr) : std::string();
}

// A number past what a double holds, or below its least step: infinite or 0 by the
// place of its first digit that is not 0, and its exponent.
inline double outOfRange(std::string_view digits) {
    long long whole = 0, zeros = 0, exponent = 0;
    bool seen = false, afterPoint = false;
    size_t at = 0;
    for (; at < digits.size() && digits[at] != 'e' && digits[at] != 'E'; ++at) {
        const char c = digits[at];
        if (c == '.') afterPoint = true;
        else if (!afterPoint && (seen || c != '0')) seen = true, ++whole;
        else if (afterPoint && !seen && c == '0') ++zeros;
        else seen = true;
    }
    if (at + 1 < digits.size()) {
        size_t e = at + 1;
        const bool down = digits[e] == '-';
        if (digits[e] == '-' || digits[e] == '+') ++e;
        for (; e < digits.size() && exponent < 100000; ++e) exponent = exponent * 10 + (digits[e] - '0');
        if (down) exponent = -exponent;
    }
    return (whole > 0 ? whole : -zeros) + exponent > 0 ? HUGE_VAL : 0.0;
}

}  // namespace detail

// The fewest significant digits, from a type's own precision up (15 for a double, 6 for
// a float), that read back as the value, as "%.*g" writes them in the C locale ("0.1",
// "1e-07", "100000", "-1.7976931348623157e+308"); "nan", "inf" or "-inf" for a value that
// is no number.
template <typename Number>
std::string Shortest(Number value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    constexpr bool single = sizeof(Number) == sizeof(float);
    std::string text;
    for (int digits = single ? 6 : 15; digits <= (single ? 9 : 17); ++digits) {
        text = detail::chars(static_cast<double>(value), std::chars_format::general, digits);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (static_cast<Number>(back) == value) break;
    }
    return text;
}

// Rounded to so many decimals, each written ("2.50000"), as "%.*f" writes in the C locale.
inline std::string Decimals(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    return detail::chars(value, std::chars_format::fixed, decimals);
}

// Rounded to at most so many decimals, as a reader writes it: the trailing zeros and a
// bare point dropped, "-0" as "0" ("2.5", "100", "0").
inline std::string Trimmed(double value, int decimals) {
    std::string text = Decimals(value, decimals);
    if (!std::isfinite(value)) return text;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? std::string("0") : text;
}

// With so many significant digits, as "%.*g" writes in the C locale ("0.333333", "1e-07").
inline std::string Significant(double value, int digits) {
    if (!std::isfinite(value)) return Shortest(value);
    return detail::chars(value, std::chars_format::general, digits);
}

// In exponent form with so many decimals, as "%.*e" writes in the C locale ("2.50e-13").
inline std::string Exponent(double value, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    return detail::chars(value, std::chars_format::scientific, decimals);
}

// What a text read in the fixed form is.
enum class Kind { Number, NotANumber, TooLarge };

struct Read {
    Kind kind = Kind::NotANumber;
    double value = 0;       // of a number; +-inf for one too large
    size_t length = 0;      // of the number at the text's start (0 where it begins with none)
};

// The number at the start of the text, blanks before it skipped: a sign, digits with a
// point among or before them, an exponent. Words ("inf", "nan") and hexadecimal forms are
// no numbers; a number too small for a double is 0. `kind` tells whether the whole text
// (blanks around it allowed) is that number.
inline Read ReadStart(std::string_view text) {
    Read read;
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!(digit(at) || (at < text.size() && text[at] == '.' && digit(at + 1)))) return read;
    if (text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        read.value = 0, read.length = at + 1;
        return read;
    }
    // The number's own characters, as strtod would take them.
    size_t end = at;
    while (digit(end)) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (digit(end)) ++end;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (digit(e)) {
            while (digit(e)) ++e;
            end = e;
        }
    }
    const std::string_view digits = text.substr(at, end - at);
    double value = 0;
    const auto done = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (done.ec == std::errc::result_out_of_range) value = detail::outOfRange(digits);
    else if (done.ec != std::errc()) return read;
    read.value = negative ? -value : value;
    read.length = end;
    size_t rest = end;
    while (rest < text.size() && (text[rest] == ' ' || text[rest] == '\t')) ++rest;
    if (rest == text.size()) read.kind = std::isinf(read.value) ? Kind::TooLarge : Kind::Number;
    return read;
}

// True when the whole text (blanks around it allowed) is one number of a double's range
// in the fixed form, then in value.
inline bool Parse(std::string_view text, double& value) {
    const Read read = ReadStart(text);
    if (read.kind != Kind::Number) return false;
    value = read.value;
    return true;
}

}  // namespace fixednumber
