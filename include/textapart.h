// Names cut short so that they still read apart: one rule for the chart, which cuts the
// texts it hands to the charting engine to the characters the engine takes, and for the
// engine, which shortens them again to the room they have on the page.
//
// - Where a text parts from another that shares its beginning: the first character that
//   differs, moved back to the start of the number or word it falls in ("Sales 2024"
//   parts from "Sales 2023" at "2024").
// - A text longer than its room is cut to its beginning with "..." after it; where that
//   beginning is one that another text of its group begins with too, it keeps after the
//   "..." its end from where it parts from them ("Quarterly revenue...2024").
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace textapart {

inline const std::string kMore = "...";

// How many characters two texts share from their beginning.
inline size_t Shared(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// Where the text parts from another with which it shares its first `shared` characters:
// the start of the number or word that the first difference falls in. Words end at
// blanks and at the marks that join parts of one long word (a file path's "\" and "/",
// "-", "_", ".", ":"), so that "north" in "C:\Exports\north-region.csv" is one.
inline size_t PartingAt(const std::string& text, size_t shared) {
    size_t at = std::min(shared, text.size());
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto joins = [](char c) {
        return c == ' ' || c == '\\' || c == '/' || c == '-' || c == '_' || c == '.' || c == ':' || c == ',' || c == ';' ||
               c == '|' || c == '@' || c == '#';
    };
    if (at > 0 && digit(text[at - 1])) {
        while (at > 0 && digit(text[at - 1])) --at;
    } else {
        while (at > 0 && !joins(text[at - 1])) --at;
    }
    return at;
}

// The text in at most `most` characters (most above 20), keeping its end from `from`:
// as much of its beginning as there is room for, "..." and that end; an end too long for
// the room keeps its own beginning and ends in "..." too.
inline std::string KeepingEnd(const std::string& text, size_t from, size_t most) {
    constexpr size_t kLeastHead = 12;
    const size_t room = most - kMore.size();
    std::string end = text.substr(std::min(from, text.size()));
    if (end.size() + kLeastHead > room) end = end.substr(0, room - kLeastHead - kMore.size()) + kMore;
    std::string head = text.substr(0, room - end.size());
    while (!head.empty() && (head.back() == ' ' || head.back() == '.')) head.pop_back();
    return head + kMore + end;
}

// Every text longer than `most` characters (most above 20) cut to them so that the cut
// shows and the texts of the group still read apart.
inline void CutApart(std::vector<std::string>& texts, size_t most) {
    const size_t kept = most - kMore.size();
    // The texts whose beginning a cut keeps, in order: a text's nearest rivals stand
    // beside it.
    std::vector<std::string> rivals;
    bool cut = false;
    for (const auto& t : texts) {
        if (t.size() >= kept) rivals.push_back(t);
        cut = cut || t.size() > most;
    }
    if (!cut) return;
    std::sort(rivals.begin(), rivals.end());
    rivals.erase(std::unique(rivals.begin(), rivals.end()), rivals.end());
    for (auto& t : texts) {
        if (t.size() <= most) continue;
        const auto at = std::lower_bound(rivals.begin(), rivals.end(), t);
        size_t shared = 0;
        if (at != rivals.begin()) shared = std::max(shared, Shared(t, *(at - 1)));
        if (at + 1 < rivals.end()) shared = std::max(shared, Shared(t, *(at + 1)));
        if (shared < kept) {
            t = t.substr(0, kept) + kMore;
            continue;
        }
        // A word too long to start from: from the difference itself.
        size_t from = PartingAt(t, shared);
        if (shared - from > kept / 4) from = shared;
        t = KeepingEnd(t, from, most);
    }
}

}  // namespace textapart
