// Numbers as stored and exchanged text: one fixed form whatever the process's C locale
// ("." the decimal point, no group marks, "e" before an exponent). A host that calls
// setlocale(LC_ALL, "") on a German machine makes printf write "1,5" and strtod stop
// at "1"; text that a file, a setting or another program keeps must read back the same
// value in any host. What a user types and sees follows the regional settings instead,
// never this form and never the C locale.
#pragma once
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace numberform {

// The value with at most `digits` significant digits, in the shorter of the plain and
// the exponent form (as "%.*g" in the "C" locale writes it). Not-finite values give "".
inline std::string Write(double value, int digits) {
    if (!std::isfinite(value)) return {};
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

// The value with exactly `decimals` digits after the point (as "%.*f" in the "C" locale).
inline std::string WriteFixed(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    char text[384];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

// A number in the fixed form at the start of the text: an optional sign, digits with
// at most one point, an optional exponent. The characters read (0: no number; the
// value is then left as it was). Infinities, NaN and hexadecimal forms are no number.
inline size_t Read(std::string_view text, double& value) {
    const bool signed_ = !text.empty() && (text[0] == '-' || text[0] == '+');
    const bool minus = signed_ && text[0] == '-';
    const size_t at = signed_ ? 1 : 0;
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!digit(at) && !(at < text.size() && text[at] == '.' && digit(at + 1))) return 0;
    double read = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), read, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(read)) return 0;
    value = minus ? -read : read;
    return static_cast<size_t>(result.ptr - text.data());
}

}  // namespace numberform
