#include "textfit.h"

#include <cmath>

namespace gsw {

std::vector<std::string> Wrapped(Painter& p, const FontSpec& font, const std::string& text, double room, int most) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        const size_t space = text.find(' ', at);
        const size_t end = space == std::string::npos ? text.size() : space;
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> lines;
    std::string line;
    size_t next = 0;
    for (; next < words.size(); ++next) {
        const std::string longer = line.empty() ? words[next] : line + " " + words[next];
        if (line.empty() || p.TextWidth(font, longer) <= room) {
            line = longer;
            continue;
        }
        lines.push_back(line);
        line = words[next];
        if (static_cast<int>(lines.size()) == most - 1) break;
    }
    // The last line takes what is left of the text.
    for (size_t w = next + 1; w < words.size(); ++w) line += " " + words[w];
    if (!line.empty() || lines.empty()) lines.push_back(line);
    for (auto& l : lines) l = p.Fit(font, l, room);
    return lines;
}

FontSpec Scaled(FontSpec font, double factor) {
    const double size = std::trunc(font.size * factor);
    font.size = static_cast<int>(size == 0 ? (font.size < 0 ? -1 : 1) : size);
    return font;
}

}  // namespace gsw
