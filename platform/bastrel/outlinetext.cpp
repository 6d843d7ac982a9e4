// Outlines written as text and read back, for tests and sample hosts (the form is
// described in bastrel.h).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "kit.h"
#include "bastreltest.h"

using namespace bastrel;

namespace {

// Reads an outline from text with one item per line, and writes one back in that form. On reading,
// the indent picks the parent from the path of items above, appendItem makes the item, and
// readLine fills its text, parts and data from the fields between '|' characters. On writing, dump
// walks the children depth first. Both exported calls hold the model's lock throughout, and one
// malformed line makes the whole reading fail.
void escapeText(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '|') out += "\\|";
        else out += c;
    }
}

void escapeBytes(std::string& out, const std::vector<char>& bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Judged as an unsigned value, so that bytes from 128 up don't turn negative and print as
        // more than two digits. Byte 10 becomes \x0A, which with its terminator fills the five
        // characters of hex.
        if (b < 32 || b > 126 || c == '\\' || c == '|') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
}

// The field with its escapes resolved; false for a broken escape.
bool unescape(const std::string& field, std::string& out) {
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return false;
        const char c = field[i];
        if (c == '\\' || c == '|') out += c;
        else if (c == 'n') out += '\n';
        else if (c == 'x' && i + 2 < field.size() && std::isxdigit(static_cast<unsigned char>(field[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(field[i + 2]))) {
            out += static_cast<char>(std::strtol(field.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else return false;
    }
    return true;
}

// The fields of a line's rest at its unescaped '|' characters.
std::vector<std::string> splitFields(const std::string& rest) {
    // Starts with one field, so the caller may read fields[0] even when the rest is empty.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape pair is copied unresolved, so "a\|b" stays one field and unescape can still
        // tell the escaped '|' from a separator.
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            fields.back() += rest.substr(i, 2);
            ++i;
        } else if (rest[i] == '|') {
            fields.emplace_back();
        } else {
            fields.back() += rest[i];
        }
    }
    return fields;
}

bool readLine(Model& m, HostItem item, const std::string& rest) {
    Item& i = m.items.at(item);
    if (rest.empty()) return true;
    if (rest[0] != ' ') return false;
    std::vector<std::string> fields = splitFields(rest.substr(1));
    // The blank before each '|' belongs to the separator and is dropped before escapes are
    // resolved. "Name |471=x" gives the text "Name"; a text that itself ends in a blank is written
    // with two and keeps one.
    for (size_t f = 0; f + 1 < fields.size(); ++f) {
        if (fields[f].empty() || fields[f].back() != ' ') return false;
        fields[f].pop_back();
    }
    if (!unescape(fields[0], i.text)) return false;
    for (size_t f = 1; f < fields.size(); ++f) {
        const std::string& field = fields[f];
        // The first '=' ends the name, so a value may hold more of them.
        const size_t equals = field.find('=');
        if (equals == std::string::npos || equals == 0) return false;
        std::string value;
        if (!unescape(field.substr(equals + 1), value)) return false;
        if (field[0] == '@') {
            if (equals == 1) return false;
            i.data[field.substr(1, equals - 1)].assign(value.begin(), value.end());
        } else {
            char* end = nullptr;
            const long part = std::strtol(field.c_str(), &end, 10);
            // The number must run right up to the '=': "47a=x" is refused, as is part 0.
            if (end != field.c_str() + equals || part <= 0) return false;
            // Replaces the first text that addItem gave the part, or adds a part the type doesn't
            // carry.
            i.parts[static_cast<LONG>(part)] = value;
        }
    }
    return true;
}

bool build(Model& m, HostOutline outline, const std::string& text) {
    // The root is at index 0, so the parent of an item at depth d is at index d.
    std::vector<HostItem> path{m.outlines.at(outline).root};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        const size_t indent = line.find_first_not_of(' ');
        if (indent % 2) return false;
        const size_t depth = indent / 2;
        // A line may go only one level deeper than the one before. After an item at depth 0 the
        // path holds two entries, so an indent of 4 (depth 2) would need a third and is refused.
        if (depth + 1 > path.size()) return false;
        // Cuts off deeper items from earlier lines: with items at depths 0 and 1 on the path, a
        // new line at indent 2 leaves the root and the depth 0 item, which becomes the parent.
        path.resize(depth + 1);
        size_t p = indent;
        char* end = nullptr;
        const long type = std::strtol(line.c_str() + p, &end, 10);
        if (end == line.c_str() + p || type <= 0) return false;
        p = static_cast<size_t>(end - line.c_str());
        const HostItem parent = path.back();
        const HostItem item = appendItem(m, outline, parent, type);
        if (!item) return false;
        for (; p < line.size() && (line[p] == '*' || line[p] == '^'); ++p)
            (line[p] == '*' ? m.items.at(item).modified : m.items.at(item).locked) = true;
        if (!readLine(m, item, line.substr(p))) return false;
        path.push_back(item);
    }
    return true;
}

void dump(const Model& m, HostItem item, size_t depth, std::string& out) {
    const Item& i = m.items.at(item);
    out.append(depth * 2, ' ');
    out += std::to_string(i.type);
    if (i.modified) out += '*';
    if (i.locked) out += '^';
    std::string rest;
    const auto& defaults = partsOfType(i.type);
    for (const auto& [part, value] : i.parts) {
        const auto d = defaults.find(part);
        // A part that still has its type's first text is left out, since addItem supplies it again
        // on reading.
        if (d != defaults.end() && d->second == value) continue;
        rest += " |" + std::to_string(part) + "=";
        escapeText(rest, value);
    }
    for (const auto& [name, bytes] : i.data) {
        rest += " |@" + name + "=";
        escapeBytes(rest, bytes);
    }
    if (!i.text.empty() || !rest.empty()) {
        out += ' ';
        escapeText(out, i.text);
        out += rest;
    }
    out += '\n';
    for (HostItem child : childrenOf(m, i)) dump(m, child, depth + 1, out);
}

}  // namespace

extern "C" HostOutline WINAPI BastrelTestOutlineFromText(LPCSTR text) {
    if (!text) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    const HostOutline outline = addOutline(m);
    if (!outline) return 0;
    bool built = false;
    try {
        built = build(m, outline, text);
    } catch (const std::bad_alloc&) {
    }
    if (built) return outline;
    // Reached after a malformed line or when memory ran out. This thread still holds the model's
    // lock here, which KitLock lets its owner take again.
    BastrelOutlineClose(outline);
    return 0;
}

extern "C" BOOL WINAPI BastrelTestOutlineDump(HostOutline outline, HostString* text) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    const auto it = m.outlines.find(outline);
    if (it == m.outlines.end()) return FALSE;
    std::string out;
    try {
        // Begins below the root, which gets no line of its own, as build supplies one from
        // addOutline.
        for (HostItem child : childrenOf(m, it->second.root)) dump(m, child, 0, out);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return fillString(text, out);
}
