// What reads as a number in a shown text, for every output that fits texts to their
// room (the plain-text grid, a chart's labels): a text may be cut, a number may not. It
// is shown whole or, where it cannot be, as "#" filling its room, never short of digits.
//
// A number is a run of digits with the signs, separators and marks that a picture puts
// around them ("-1,234.50", "(12)", "45%", "$9", "2024-03-31"), and "#" alone is the mark
// of a number too wide for its place.
#pragma once
#include <algorithm>
#include <string_view>

namespace numbertext {

// A character of a number: a digit, a sign, a separator, a mark, or a currency sign of
// the Western code page (euro, pound, yen). In a double-byte code page those bytes
// begin other characters, so there only the ASCII ones count.
inline bool IsPart(char c, bool singleByte = true) {
    constexpr std::string_view kMarks = ".,'+-()%#$";
    constexpr std::string_view kCurrencies = "\x80\xa3\xa5";
    return (c >= '0' && c <= '9') || kMarks.find(c) != std::string_view::npos ||
           (singleByte && kCurrencies.find(c) != std::string_view::npos);
}

// Whether a run of number characters is a number: it holds a digit, or it is all "#".
inline bool IsNumber(std::string_view run) {
    if (run.empty()) return false;
    return std::any_of(run.begin(), run.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
           run.find_first_not_of('#') == std::string_view::npos;
}

// Whether the whole text, blanks around it aside, is a number.
inline bool IsNumberText(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return std::all_of(text.begin(), text.end(), [](char c) { return IsPart(c); }) && IsNumber(text);
}

// Where a cut after `take` bytes of a text may fall: a cut inside a number moves to the
// number's end.
inline size_t WholeNumbers(std::string_view text, size_t take, bool singleByte = true) {
    const auto part = [singleByte](char c) { return IsPart(c, singleByte); };
    if (take == 0 || take >= text.size() || !part(text[take - 1]) || !part(text[take])) return take;
    size_t start = take, end = take;
    while (start > 0 && part(text[start - 1])) --start;
    while (end < text.size() && part(text[end])) ++end;
    return IsNumber(text.substr(start, end - start)) ? end : take;
}

}  // namespace numbertext
