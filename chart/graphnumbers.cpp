#include "graphnumbers.h"

#include <windows.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "clddx.h"

GraphPunctuation GraphPunctuation::System() {
    char thousand[8] = {}, decimal[8] = {};
    GetProfileStringA("INTL", "STHOUSAND", ",", thousand, sizeof thousand);
    GetProfileStringA("INTL", "SDECIMAL", ".", decimal, sizeof decimal);
    GraphPunctuation p;
    p.thousand = thousand[0];
    p.decimal = decimal[0];
    return p;
}

std::string GraphPunctuation::Plain(const std::string& text) const {
    std::string out;
    for (char c : text) {
        if (c == thousand && thousand != '.') continue;
        out += (c == decimal && decimal != thousand) ? '.' : c;
    }
    return out;
}

bool ReadGraphNumber(const std::string& text, const GraphPunctuation& punctuation, double& value) {
    const std::string plain = punctuation.Plain(text);
    if (ClParseDouble(plain.c_str(), value)) return true;
    value = 0;
    const size_t start = plain.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    size_t at = start;
    if (plain[at] == '+' || plain[at] == '-') ++at;
    if (at >= plain.size() || !(std::isdigit(static_cast<unsigned char>(plain[at])) || plain[at] == '.')) return false;
    if (plain[at] == '0' && at + 1 < plain.size() && (plain[at + 1] == 'x' || plain[at + 1] == 'X')) return false;
    const double begun = std::strtod(plain.c_str() + start, nullptr);
    if (std::isfinite(begun)) value = begun;
    return false;
}
