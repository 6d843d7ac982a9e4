// Text routines: lengths, copies, comparisons, searches, tokens and trimming, all
// walking double-byte text a character at a time.
#include <cstring>

#include "textcore.h"
#include "textorder.h"
#include "wendrix.h"

using wendrix::charLen;
using wendrix::isSpace;

namespace wendrix {

const CodePage& codePage() {
    // Filled on the first call and kept for the life of the process; C++ makes this initialisation
    // run once even when threads race for it.
    static const CodePage page = [] {
        CodePage cp;
        CPINFO info{};
        // If the query fails or characters have one byte, the table stays all false and every byte
        // counts as a character.
        if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1) {
            cp.dbcs = true;
            // LeadByte holds pairs of first and last byte, both inclusive, ended by two zeros. The
            // int counter lets a range that ends at 255 finish.
            for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2)
                for (int c = info.LeadByte[i]; c <= info.LeadByte[i + 1]; ++c) cp.lead[c] = true;
        }
        return cp;
    }();
    return page;
}

}  // namespace wendrix

namespace {

const char* orEmpty(const char* s) { return s ? s : ""; }

}  // namespace

extern "C" {

int32_t WINAPI ToolsStrLen(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

int32_t WINAPI ToolsStrCopyN(char* dst, const char* src, int32_t size) {
    if (!dst || size <= 0) return 0;
    src = orEmpty(src);
    int32_t n = 0;
    while (src[n] != '\0') {
        const int len = charLen(src + n);
        // A two-byte character that would not fit whole before the terminator is left out: with
        // size 4, two single bytes and then a pair copy only 2 bytes.
        if (n + len > size - 1) break;
        n += len;
    }
    // The length is measured before anything is written, and memmove allows the two buffers to
    // overlap.
    std::memmove(dst, src, n);
    dst[n] = '\0';
    return n;
}

int32_t WINAPI ToolsStrCompare(const char* a, const char* b) {
    const int c = std::strcmp(orEmpty(a), orEmpty(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t WINAPI ToolsStrCollate(const char* a, const char* b) {
    a = orEmpty(a);
    b = orEmpty(b);
    const int c = CompareStringA(LOCALE_USER_DEFAULT, 0, a, -1, b, -1);
    if (c == CSTR_LESS_THAN) return -1;
    if (c == CSTR_GREATER_THAN) return 1;
    // Reached when the locale ranks the texts equal or the comparison fails; byte order then
    // decides, so 0 means identical bytes.
    return ToolsStrCompare(a, b);
}

BOOL WINAPI ToolsStrEqual(const char* a, const char* b) {
    a = orEmpty(a);
    b = orEmpty(b);
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

BOOL WINAPI ToolsStrEqualN(const char* a, const char* b, int32_t n) {
    a = orEmpty(a);
    b = orEmpty(b);
    if (n <= 0) return TRUE;
    // n counts bytes, and a text shorter than n is compared only up to its terminator.
    const int la = static_cast<int>(strnlen(a, n)), lb = static_cast<int>(strnlen(b, n));
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, la, b, lb) == CSTR_EQUAL;
}

char* WINAPI ToolsStrChr(const char* text, int32_t ch) {
    if (!text) return nullptr;
    // Stepping by characters keeps a trail byte from matching; a two-byte character is sought by
    // its combined code, lead byte high.
    for (const char* p = text; *p; p += charLen(p)) {
        const int code = ToolsCharCode(p);
        if (code == ch) return const_cast<char*>(p);
    }
    return ch == 0 ? const_cast<char*>(text + std::strlen(text)) : nullptr;
}

int32_t WINAPI ToolsStrFindAny(const char* text, const char* sought) {
    if (!text || !sought) return -1;
    const size_t n = std::strlen(sought);
    for (const char* p = text;; p += charLen(p)) {
        // Tested before the end check, so an empty sought text is found at 0 even in an empty
        // text.
        if (std::strncmp(p, sought, n) == 0) return static_cast<int32_t>(p - text);
        if (*p == '\0') return -1;
    }
}

int32_t WINAPI ToolsStrToken(const char* text, const char* delimiters, int32_t* start) {
    if (start) *start = 0;
    if (!text) return 0;
    delimiters = orEmpty(delimiters);
    // strchr also finds the terminator, so both loops below must test for the end of the text
    // first.
    auto isDelimiter = [&](const char* p) { return charLen(p) == 1 && std::strchr(delimiters, *p) != nullptr; };
    const char* p = text;
    while (*p && isDelimiter(p)) ++p;
    const char* q = p;
    while (*q && !isDelimiter(q)) q += charLen(q);
    // At the end of the text the length is 0 and start still gives the delimiters skipped: "--"
    // gives start 2, length 0.
    if (start) *start = static_cast<int32_t>(p - text);
    return static_cast<int32_t>(q - p);
}

int32_t WINAPI ToolsStrTrim(char* text) {
    if (!text) return 0;
    const char* p = text;
    while (isSpace(static_cast<unsigned char>(*p))) ++p;
    // The end is found by characters, so that a trail byte is never taken for a blank.
    const char* end = p;
    // The end moves only past characters that are not blank, so "a b " ends after "b"; with blanks
    // alone it stays at p and the length is 0.
    for (const char* q = p; *q; q += charLen(q))
        if (!isSpace(static_cast<unsigned char>(*q))) end = q + charLen(q);
    const size_t n = end - p;
    std::memmove(text, p, n);
    text[n] = '\0';
    return static_cast<int32_t>(n);
}

char* WINAPI ToolsStrSkipSpace(const char* text) {
    if (!text) return nullptr;
    while (isSpace(static_cast<unsigned char>(*text))) ++text;
    return const_cast<char*>(text);
}

char* WINAPI ToolsSkipBlanks(const char* text) {
    if (!text) return nullptr;
    while (*text == ' ' || *text == '\t') ++text;
    return const_cast<char*>(text);
}

BOOL WINAPI ToolsIsWordEnd(int32_t ch) { return isSpace(ch); }

BOOL WINAPI ToolsIsDbcs(void) { return wendrix::codePage().dbcs; }

// The range is checked first because isLead takes an unsigned char: 256 would wrap to 0 and -1 to
// 255.
BOOL WINAPI ToolsIsLeadByte(int32_t byte) { return byte >= 0 && byte < 256 && wendrix::isLead(byte); }

// Answers 1 at the terminator as well, so a caller that steps by it must check for the end itself.
int32_t WINAPI ToolsCharSize(const char* text) { return text ? charLen(text) : 1; }

int32_t WINAPI ToolsCharCode(const char* text) {
    if (!text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Read as unsigned bytes, so 0xE9 gives 233 and not a negative number; where 0x82 is a lead
    // byte, 0x82 0x60 gives 0x8260.
    return charLen(text) == 2 ? (p[0] << 8) | p[1] : p[0];
}

}  // extern "C"
