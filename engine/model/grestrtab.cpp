// The text functions of the built-ins: TAB-separating words, and suppressing repeated
// columns of a TAB-separated line or repeated rows of a CR LF-separated text.
#include <cstring>

#include "gregeecb.h"
#include "wendrix.h"

namespace {

bool blank(const char* p) { return !ToolsIsLeadByte(static_cast<unsigned char>(*p)) && ToolsIsWordEnd(*p); }

// A result block of at least size bytes, zero-filled.
char* block(size_t size) { return static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(size))); }

bool at(const char* p, const char* separator) { return std::strncmp(p, separator, std::strlen(separator)) == 0; }

// Tokens of a text separated by one separator; the same token twice is a repeat only
// when both its length and its bytes agree.
struct Token {
    const char* start = nullptr;
    size_t length = 0;
    bool same(const Token& other) const {
        return start && other.start && length == other.length && std::memcmp(start, other.start, length) == 0;
    }
};

// The text with each token that equals the one before it left empty. Every separator
// stays, so that the tokens keep their places; an empty token starts the comparison
// again when emptyRestarts, else it leaves the comparison as it was.
char* suppressRepeats(const char* text, const char* separator, bool emptyRestarts, uint32_t* length) {
    if (!text) return nullptr;
    char* out = block(std::strlen(text) + 1);
    if (!out) return nullptr;
    const size_t step = std::strlen(separator);
    char* o = out;
    const char* p = text;
    for (; at(p, separator); p += step, o += step) std::memcpy(o, p, step);
    Token previous;
    for (bool first = true;; first = false) {
        Token token{p, 0};
        while (*p && !at(p, separator)) p += ToolsCharSize(p);
        token.length = static_cast<size_t>(p - token.start);
        if (!first) {
            std::memcpy(o, separator, step);
            o += step;
        }
        if (token.length == 0) {
            if (emptyRestarts) previous = Token{};
        } else if (!token.same(previous)) {
            std::memcpy(o, token.start, token.length);
            o += token.length;
            previous = token;
        }
        if (!at(p, separator)) break;
        p += step;
    }
    *o = '\0';
    if (length) *length = static_cast<uint32_t>(o - out);
    return out;
}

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

// Columns of a TAB-separated line; an empty column starts the comparison again.
char* GreStrTabColSuppress(const char* text, uint32_t* length) { return suppressRepeats(text, "\t", true, length); }

// Rows of a CR LF-separated text; empty rows (extra line breaks) leave the comparison
// as it was.
char* GreStrTabRowSuppress(const char* text, uint32_t* length) { return suppressRepeats(text, "\r\n", false, length); }
