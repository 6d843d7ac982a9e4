#include "graphnumbers.h"

#include <windows.h>

#include <cctype>
#include <cmath>
#include <vector>

#include "fixednumber.h"
#include "intlmarks.h"

GraphPunctuation GraphPunctuation::System() {
    GraphPunctuation p;
    p.thousand = intlmarks::Thousand();
    p.decimal = intlmarks::Decimal();
    return p;
}

std::string GraphPunctuation::Written(const std::string& plain) const { return intlmarks::Shown(plain, decimal); }

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// A number of the fixed form, or +-inf past a double's range.
double plainValue(const std::string& plain) { return fixednumber::ReadStart(plain).value; }

}  // namespace

TypedNumber ReadTypedNumber(const std::string& typed, const GraphPunctuation& p) {
    TypedNumber read;
    const size_t first = typed.find_first_not_of(" \t\xA0");
    if (first == std::string::npos) return read;
    const std::string text = typed.substr(first, typed.find_last_not_of(" \t\xA0") - first + 1);
    read.kind = TypedNumber::NotANumber;
    // A blank thousand character stands for any blank; a point is read before the
    // decimals wherever the system's punctuation has no use for it.
    const bool blankThousand = blank(p.thousand);
    // An apostrophe thousand character (Swiss settings) stands for any apostrophe: the
    // keyboard's, and the typographic one the settings give.
    const bool apostropheThousand = p.thousand == '\'';
    const bool hasThousand = p.thousand != p.decimal && p.thousand != 0;
    const bool pointDecimal = p.decimal == '.' || (p.thousand != '.');
    auto isThousand = [&](char c) {
        return hasThousand && (blankThousand ? blank(c) : apostropheThousand ? intlmarks::Apostrophe(c) : c == p.thousand);
    };
    auto isDecimal = [&](char c) { return c == p.decimal || (c == '.' && pointDecimal); };
    size_t at = 0;
    std::string sign;
    if (text[at] == '+' || text[at] == '-') sign = text[at++];
    // The figures: whole part (its groups apart by thousand characters), decimals.
    std::vector<std::string> groups(1);
    std::string decimals, exponent;
    bool decimalSeen = false, thousandAfterDecimal = false;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        const char c = text[at];
        if (digit(c)) {
            (decimalSeen ? decimals : groups.back()) += c;
        } else if (isDecimal(c) && !isThousand(c)) {
            if (decimalSeen) return read;
            decimalSeen = true;
        } else if (isThousand(c)) {
            if (decimalSeen) thousandAfterDecimal = true;
            groups.emplace_back();
        } else {
            return read;
        }
    }
    if (at < text.size()) {
        exponent = text.substr(at + 1);
        size_t e = exponent[0] == '+' || exponent[0] == '-' ? 1 : 0;
        if (e >= exponent.size()) return read;
        for (; e < exponent.size(); ++e)
            if (!digit(exponent[e])) return read;
        exponent = "e" + exponent;
    }
    std::string whole;
    for (const auto& g : groups) whole += g;
    if (whole.empty() && decimals.empty()) return read;
    bool grouped = !thousandAfterDecimal;
    for (size_t g = 0; grouped && g < groups.size() && groups.size() > 1; ++g)
        grouped = g == 0 ? !groups[g].empty() && groups[g].size() <= 3 : groups[g].size() == 3;
    auto settle = [&](double value) {
        read.value = value;
        read.kind = std::isfinite(value) ? TypedNumber::Number : TypedNumber::TooLarge;
        return read;
    };
    if (grouped) return settle(plainValue(sign + whole + "." + decimals + exponent));
    // A thousand "," or "." out of its place: a decimal character of other settings too,
    // where it stands alone without one of the system's.
    if (groups.size() != 2 || decimalSeen || thousandAfterDecimal || (p.thousand != ',' && p.thousand != '.'))
        return read;
    const double one = plainValue(sign + whole + exponent);
    const double other = plainValue(sign + groups[0] + "." + groups[1] + exponent);
    if (!std::isfinite(one) || !std::isfinite(other)) return settle(one);
    if (one == other) return settle(one);
    read.kind = TypedNumber::TwoWays;
    read.one = one;
    read.other = other;
    return read;
}

std::string TypedNumberText(double value, const GraphPunctuation& punctuation) {
    return punctuation.Written(fixednumber::Shortest(value));
}

TypedNumber ReadStoredNumber(const std::string& text, const GraphPunctuation& punctuation) {
    const fixednumber::Read fixed = fixednumber::ReadStart(text);
    TypedNumber read;
    if (fixed.kind != fixednumber::Kind::NotANumber) {
        read.kind = fixed.kind == fixednumber::Kind::Number ? TypedNumber::Number : TypedNumber::TooLarge;
        read.value = fixed.kind == fixednumber::Kind::Number ? fixed.value : 0;
        return read;
    }
    read = ReadTypedNumber(text, punctuation);
    if (read.kind == TypedNumber::NotANumber && fixed.length && std::isfinite(fixed.value)) read.value = fixed.value;
    if (read.kind == TypedNumber::TooLarge) read.value = 0;
    return read;
}

std::string TypedNumberRefusal(const std::string& text, const TypedNumber& read, const GraphPunctuation& punctuation,
                               double largest) {
    switch (read.kind) {
    case TypedNumber::Number:
        if (std::fabs(read.value) <= largest) return {};
        [[fallthrough]];
    case TypedNumber::TooLarge: {
        // A whole bound in its every figure; a double's or a float's rounded down.
        const std::string b = punctuation.Written(largest < 1e15 && largest == std::floor(largest)
                                                      ? fixednumber::Decimals(largest, 0)
                                                      : fixednumber::Significant(largest, 6));
        return "The number is too large. Please enter a number between -" + b + " and " + b + ".";
    }
    case TypedNumber::TwoWays:
        return "\"" + text + "\" can be read as " + TypedNumberText(read.one, punctuation) + " or as " +
               TypedNumberText(read.other, punctuation) + ": please type it again with \"" +
               std::string(1, punctuation.decimal) + "\" before its decimals.";
    default: break;
    }
    // Figures apart by a mark that the settings do not take ("1'234.5" under English
    // settings, "1 234,5" under Swiss ones): the refusal names the marks they take.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const bool mark = c == ',' || c == '.' || blank(c) || intlmarks::Apostrophe(c);
        if (!mark || !digit(text[i - 1]) || !digit(text[i + 1])) continue;
        std::string said = "Please enter a number, with ";
        if (blank(punctuation.thousand)) said += "a space";
        else if (punctuation.thousand) said.append(1, '"').append(1, punctuation.thousand).append(1, '"');
        else said += "nothing";
        said += " between the thousands and \"";
        said.append(1, punctuation.decimal);
        return said + "\" before the decimals.";
    }
    return "Please enter a number.";
}
