#include "textfit.h"

#include <algorithm>
#include <cmath>

#include "numbertext.h"
#include "textapart.h"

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

namespace {

using textapart::kMore;

// The text shortened to the room keeping its end from `from` (the start of the word
// where it parts from its rivals): as much of its beginning as fits before "..." and that
// end. Where not even "..." and that end fit, the end starts later, as near `from` as the
// room allows but never past `parts` (the first character that differs), so that the
// difference shows wherever it lies in a long word (a path, an account number); an end
// too long even from there keeps its own beginning and ends in "..." too.
std::string keepingEnd(Painter& p, const FontSpec& font, const std::string& text, size_t from, size_t parts,
                       double room) {
    const std::string end = text.substr(from);
    auto joined = [&](size_t k) {
        std::string head = text.substr(0, k);
        while (!head.empty() && (head.back() == ' ' || head.back() == '.')) head.pop_back();
        return head + kMore + end;
    };
    if (p.TextWidth(font, joined(0)) > room) {
        parts = std::clamp(parts, from, text.size() - 1);
        auto later = [&](size_t at) { return kMore + text.substr(at); };
        if (p.TextWidth(font, later(parts)) <= room) {
            size_t lo = from, hi = parts;
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (p.TextWidth(font, later(mid)) <= room) hi = mid;
                else lo = mid + 1;
            }
            return later(lo);
        }
        const std::string start = p.Fit(font, text.substr(parts), room - p.TextWidth(font, kMore));
        return start.empty() ? std::string() : kMore + start;
    }
    size_t lo = 0, hi = from;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (p.TextWidth(font, joined(mid)) <= room) lo = mid;
        else hi = mid - 1;
    }
    return joined(lo);
}

}  // namespace

std::vector<std::string> FitApart(Painter& p, const FontSpec& font, const std::vector<std::string>& texts,
                                  const std::vector<double>& rooms) {
    std::vector<std::string> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const double room = i < rooms.size() ? rooms[i] : 0;
        out[i] = p.Fit(font, texts[i], room);
        // Shortened to a beginning that another name begins with too, it would read as
        // either: it keeps its end from where it parts from the nearest of them.
        if (out[i] == texts[i] || out[i].size() < kMore.size() || numbertext::IsNumberText(texts[i])) continue;
        const std::string head = out[i].substr(0, out[i].size() - kMore.size());
        size_t from = 0, parts = 0;
        bool rivalled = false;
        for (const std::string& other : texts)
            if (other != texts[i] && other.compare(0, head.size(), head) == 0) {
                const size_t shared = textapart::Shared(texts[i], other);
                from = std::max(from, textapart::PartingAt(texts[i], shared));
                parts = std::max(parts, shared);
                rivalled = true;
            }
        if (!rivalled || from >= texts[i].size()) continue;
        const std::string apart = keepingEnd(p, font, texts[i], from, parts, room);
        if (!apart.empty()) out[i] = apart;
    }
    return out;
}

std::vector<std::string> FitApart(Painter& p, const FontSpec& font, const std::vector<std::string>& texts, double room) {
    return FitApart(p, font, texts, std::vector<double>(texts.size(), room));
}

FontSpec Scaled(FontSpec font, double factor) {
    const double size = std::trunc(font.size * factor);
    font.size = static_cast<int>(size == 0 ? (font.size < 0 ? -1 : 1) : size);
    return font;
}

}  // namespace gsw
