// Word wrap: the next row of a field's text in the room a row has, measured with the
// field's font on the report's device. Words end at blanks, tabs and line ends; the
// blanks after a word belong to it and are skipped at the start of the next row.
#include <algorithm>

#include "grergrec.h"
#include "spm.h"
#include "wendrix.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

bool dbcs() {
    static const bool value = ToolsIsDbcs() != 0;
    return value;
}

// Bytes of the character at p (a lead byte with its trail byte counts as two).
uint32_t charBytes(const char* p, const char* end) {
    if (dbcs() && p + 1 < end && IsDBCSLeadByte(static_cast<BYTE>(*p))) return 2;
    return 1;
}

uint32_t countChars(const char* p, uint32_t bytes) {
    if (!dbcs()) return bytes;
    uint32_t n = 0;
    for (const char* end = p + bytes; p < end; p += charBytes(p, end)) ++n;
    return n;
}

int32_t measure(uint32_t realized, const char* p, uint32_t bytes) {
    if (bytes == 0 || !realized) return 0;
    int32_t height = 0;
    return SpmGetTextSize(realized, p, static_cast<int32_t>(bytes), &height);
}

// How many leading bytes of p..end fit the width, whole characters only; at least one
// character, so that a row always takes something.
uint32_t bytesThatFit(uint32_t realized, const char* p, const char* end, int32_t width) {
    uint32_t fit = 0;
    if (realized && width > 0) {
        // The measure stops at the text's zero byte: bounded by the end here.
        const int32_t counted = SpmCharsThatFit(realized, p, width);
        fit = static_cast<uint32_t>(std::clamp<int64_t>(counted, 0, end - p));
    }
    // Never half a double-byte character.
    uint32_t whole = 0;
    for (const char* q = p; q < p + fit;) {
        const uint32_t n = charBytes(q, end);
        if (q + n > p + fit) break;
        q += n;
        whole += n;
    }
    return whole ? whole : charBytes(p, end);
}

// The end of the line end at p: a CR or LF and every LF right after it.
uint32_t skipLineEnd(const char* text, uint32_t length, uint32_t at) {
    if (at < length && isLineEnd(text[at])) ++at;
    while (at < length && text[at] == '\n') ++at;
    return at;
}

uint32_t afterBlanksOf(const char* text, uint32_t length, uint32_t at) {
    while (at < length && isBlank(text[at])) ++at;
    return at;
}

GreRowCut rowOf(const char* text, uint32_t start, uint32_t bytes, int32_t width, uint32_t next) {
    return GreRowCut{bytes, countChars(text + start, bytes), width, next, true};
}

}  // namespace

GreRowCut GreNextTextRow(const GreWrapSpec& spec, const char* text, uint32_t length, uint32_t offset) {
    if (!text || offset >= length) return GreRowCut{};
    const char* const end = text + length;
    // A row that starts at a line end is empty.
    if (isLineEnd(text[offset])) return rowOf(text, offset, 0, 0, skipLineEnd(text, length, offset));

    const uint32_t start = offset;
    uint32_t kept = start;     // end of the words taken so far (their blanks not counted)
    int32_t keptWidth = 0;
    bool haveWord = false;
    uint32_t at = start;
    for (;;) {
        // The next word: up to a word end, then its blanks.
        uint32_t wordEnd = at;
        if (spec.oneRow) {
            while (wordEnd < length && text[wordEnd] != '\r') wordEnd += charBytes(text + wordEnd, end);
        } else {
            while (wordEnd < length && !isBlank(text[wordEnd]) && !isLineEnd(text[wordEnd]))
                wordEnd += charBytes(text + wordEnd, end);
        }
        uint32_t afterBlanks = wordEnd;
        while (afterBlanks < length && isBlank(text[afterBlanks])) ++afterBlanks;

        const int32_t width = keptWidth + measure(spec.realized, text + kept, wordEnd - kept);
        if (width <= spec.width) {
            kept = wordEnd;
            keptWidth = width;
            haveWord = true;
            if (afterBlanks >= length) {
                // The text's last row keeps its trailing blanks: a field that flows after
                // it starts behind them.
                if (afterBlanks > kept) keptWidth += measure(spec.realized, text + kept, afterBlanks - kept);
                return rowOf(text, start, afterBlanks - start, keptWidth, length);
            }
            if (isLineEnd(text[afterBlanks]) && !(spec.oneRow && text[afterBlanks] == '\n'))
                return rowOf(text, start, kept - start, keptWidth, skipLineEnd(text, length, afterBlanks));
            at = afterBlanks;
            continue;
        }

        if (haveWord && spec.wraps && !spec.tabColumn)
            return rowOf(text, start, kept - start, keptWidth, afterBlanksOf(text, length, kept));

        if (!haveWord && spec.wraps && spec.flexible && !spec.tabColumn &&
            measure(spec.realized, text + start, wordEnd - start) <= spec.fullWidth && spec.width < spec.fullWidth)
            return rowOf(text, start, 0, 0, start);  // the word goes whole to the next row

        // Cut at the last character that fits.
        const uint32_t fit = bytesThatFit(spec.realized, text + start, end, spec.width);
        uint32_t next = start + fit;
        if (spec.tabColumn) {
            // The rest of this line of the column is dropped.
            while (next < length && text[next] != '\r') ++next;
            next = skipLineEnd(text, length, next);
        } else if (next < length && isLineEnd(text[next])) {
            next = skipLineEnd(text, length, next);
        } else {
            while (next < length && isBlank(text[next])) ++next;
        }
        return rowOf(text, start, fit, measure(spec.realized, text + start, fit), next);
    }
}
