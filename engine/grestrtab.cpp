// The text functions of the built-ins: TAB-separating words, and suppressing repeated
// columns of a TAB-separated line or repeated rows of a CR LF-separated text.
#include <cstring>

#include "gregeecb.h"
#include "wendrix.h"

namespace {

bool blank(const char* p) { return !ToolsIsLeadByte(static_cast<unsigned char>(*p)) && ToolsIsWordEnd(*p); }

// A result block of at least size bytes, zero-filled.
char* block(size_t size) { return static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(size))); }

bool crlf(const char* p) { return p[0] == '\r' && p[1] == '\n'; }

// Tokens of a text separated by one separator; the same token twice is a repeat only
// when both its length and its bytes agree.
struct Token {
    const char* start = nullptr;
    size_t length = 0;
    bool same(const Token& other) const {
        return start && other.start && length == other.length && std::memcmp(start, other.start, length) == 0;
    }
};

}  // namespace

char* GreStrTabSeparate(const char* text, uint32_t* length) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    // Each word with the blanks behind it is one group, and each group gets one TAB.
    size_t groups = 0;
    for (const char* p = text; *p;) {
        ++groups;
        while (*p && !blank(p)) p += ToolsCharSize(p);
        while (*p && blank(p)) ++p;
    }
    char* out = block(groups + n + 1);
    if (!out) return nullptr;
    char* o = out;
    for (const char* p = text; *p;) {
        *o++ = '\t';
        while (*p && !blank(p)) {
            const int size = ToolsCharSize(p);
            for (int i = 0; i < size; ++i) *o++ = *p++;
        }
        while (*p && blank(p)) *o++ = *p++;
    }
    *o = '\0';
    if (length) *length = static_cast<uint32_t>(o - out);
    return out;
}

char* GreStrTabColSuppress(const char* text, uint32_t* length) {
    if (!text) return nullptr;
    char* out = block(std::strlen(text) + 1);
    if (!out) return nullptr;
    char* o = out;
    const char* p = text;
    while (*p == '\t') *o++ = *p++;
    // Every TAB stays, so that the columns keep their places; a column equal to the one
    // before it is left empty, and an empty column starts the comparison again.
    Token previous;
    for (bool first = true;; first = false) {
        Token column{p, 0};
        while (*p && *p != '\t') p += ToolsCharSize(p);
        column.length = static_cast<size_t>(p - column.start);
        if (!first) *o++ = '\t';
        if (column.length == 0) {
            previous = Token{};
        } else if (!column.same(previous)) {
            std::memcpy(o, column.start, column.length);
            o += column.length;
            previous = column;
        }
        if (*p != '\t') break;
        ++p;
    }
    *o = '\0';
    if (length) *length = static_cast<uint32_t>(o - out);
    return out;
}

char* GreStrTabRowSuppress(const char* text, uint32_t* length) {
    if (!text) return nullptr;
    char* out = block(std::strlen(text) + 1);
    if (!out) return nullptr;
    char* o = out;
    const char* p = text;
    while (crlf(p)) {
        *o++ = *p++;
        *o++ = *p++;
    }
    // Empty rows (extra line breaks) are kept and leave the comparison as it was.
    Token previous;
    for (bool first = true;; first = false) {
        Token row{p, 0};
        while (*p && !crlf(p)) p += ToolsCharSize(p);
        row.length = static_cast<size_t>(p - row.start);
        if (!first) {
            *o++ = '\r';
            *o++ = '\n';
        }
        if (row.length != 0 && !row.same(previous)) {
            std::memcpy(o, row.start, row.length);
            o += row.length;
            previous = row;
        }
        if (!crlf(p)) break;
        p += 2;
    }
    *o = '\0';
    if (length) *length = static_cast<uint32_t>(o - out);
    return out;
}
