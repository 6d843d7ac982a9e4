// Pictures between the report file's stored form and the tools library's picture
// language. Every conversion builds in a bounded working copy of a model picture.
#include <cstring>
#include <initializer_list>

#include "grevalue.h"
#include "wendrix.h"

namespace {

bool isKeyword(const char* picture, char letter) { return picture[0] == letter && picture[1] == '\0'; }

// Text built up to a fixed size; a text that does not fit is noted, never overrun.
struct Builder {
    char* out;
    int32_t size;
    int32_t length = 0;
    bool overflow = false;

    void add(const char* text, int32_t n) {
        if (overflow || length + n >= size) {
            overflow = true;
            return;
        }
        std::memcpy(out + length, text, n);
        length += n;
        out[length] = '\0';
    }
    void add(const char* text) { add(text, static_cast<int32_t>(std::strlen(text))); }
};

// The delimiters between the tokens of a stored date picture.
constexpr char kDateDelimiters[] = "' \t-/\\,:.";

bool tokenIs(const char* token, int32_t n, const char* word) {
    return static_cast<int32_t>(std::strlen(word)) == n && std::memcmp(token, word, n) == 0;
}

bool tokenStartsWith(const char* token, int32_t n, const char* word) {
    const auto w = static_cast<int32_t>(std::strlen(word));
    return n >= w && std::memcmp(token, word, w) == 0;
}

// One token of a stored date picture in the picture language.
void addDateToken(Builder& b, const char* token, int32_t n, const char* hourForm) {
    if (tokenIs(token, n, "HH") || tokenStartsWith(token, n, "hh")) b.add(hourForm);
    else if (tokenIs(token, n, "MI")) b.add("mm");
    else if (tokenIs(token, n, "SS")) b.add("ss");
    else if (tokenIs(token, n, "MON")) b.add("MMM");
    else if (tokenIs(token, n, "DD")) b.add("dd");
    else if (tokenStartsWith(token, n, "YY")) {
        for (int32_t i = 0; i < n;) {
            const int32_t size = ToolsCharSize(token + i);
            const char c = token[i];
            const char lower = size == 1 && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (size == 1) b.add(&lower, 1);
            else b.add(token + i, size);
            i += size;
        }
    } else {
        b.add(token, n);
    }
}

// The whole picture, token by token; the delimiters before each token are kept.
bool convertDateTime(const char* source, const char* hourForm, char* out, int32_t size) {
    Builder b{out, size};
    out[0] = '\0';
    const char* p = source;
    for (;;) {
        int32_t start = 0;
        const int32_t n = ToolsStrToken(p, kDateDelimiters, &start);
        if (n == 0) {
            b.add(p);  // delimiters after the last token
            break;
        }
        b.add(p, start);
        addDateToken(b, p + start, n, hourForm);
        p += start + n;
    }
    return !b.overflow;
}

}  // namespace

int GrePictureForFile(char* picture) {
    if (!picture) return 0;
    char copy[GRE_PICTURE_SIZE];
    ToolsStrCopyN(copy, picture, sizeof copy);
    return ToolsPictureForFile(picture, copy) ? 1 : 0;
}

void GreNumberPictureToTools(char* destination, const char* source, int32_t size) {
    if (!destination || size <= 0) return;
    Builder b{destination, size};
    destination[0] = '\0';
    bool dollar = false;
    for (const char* p = source ? source : ""; *p && !b.overflow;) {
        const char c = *p;
        const int32_t n = ToolsCharSize(p);
        if (n == 2) {
            b.add(p, 2);
        } else if ((c == '\'' || c == '"') && std::strchr(p + 1, c)) {
            // Quoted text is the user's own: copied whole, quotes and all.
            const char* close = std::strchr(p + 1, c);
            b.add(p, static_cast<int32_t>(close - p + 1));
            p = close + 1;
            continue;
        } else if (c == '\\' && p[1]) {
            const int32_t escaped = ToolsCharSize(p + 1);
            b.add(p, 1 + escaped);
            p += 1 + escaped;
            continue;
        } else if (c == '-') {
            // The sign place: the tools library places the sign itself.
        } else if (c == 'Z' || c == 'z') {
            b.add("#");
        } else if (c == '9') {
            b.add("0");
        } else if (c == '$') {
            b.add(dollar ? "#" : "$");  // a floating "$": one symbol, then digit places
            dollar = true;
        } else {
            b.add(p, 1);
        }
        p += n;
    }
}

int GreCheckNumberPicture(char* picture) {
    if (!picture) return 0;
    if (isKeyword(picture, '$')) return 1;
    char copy[GRE_PICTURE_SIZE];
    ToolsStrCopyN(copy, picture, sizeof copy);
    if (ToolsIsDatePictureText(copy)) return ToolsDatePictureFromFile(picture, copy) ? 1 : 0;
    if (copy[0] == '0' && (std::strcmp(copy, "0.%E_0%") == 0 || std::strcmp(copy, "0.%e_0%") == 0)) return 1;
    if (isKeyword(copy, 'E')) {
        std::strcpy(picture, "0.0000000000E+00");
        return 1;
    }
    if (std::strpbrk(copy, "Z9")) {
        char tools[GRE_PICTURE_SIZE];
        GreNumberPictureToTools(tools, copy, sizeof tools);
        return ToolsNumberPictureFromFile(picture, tools) ? 1 : 0;
    }
    return ToolsNumberPictureFromFile(picture, copy) ? 1 : 0;
}

void GreDateTimePicture(char* picture) {
    if (!picture) return;
    for (char keyword : {'L', 'S', 'T', 'E'})
        if (isKeyword(picture, keyword)) return;
    char source[GRE_PICTURE_SIZE];
    ToolsStrCopyN(source, picture, sizeof source);
    // Hours: 12-hour "hh" beside "AMPM", else 24-hour "hhhh". Where the longer form
    // would not fit the picture, "hh" says the same: without "AMPM" it is 24-hour too.
    const bool amPm = ToolsStrFindAny(source, "AMPM") >= 0;
    char result[GRE_PICTURE_SIZE];
    if (!convertDateTime(source, amPm ? "hh" : "hhhh", result, sizeof result))
        convertDateTime(source, "hh", result, sizeof result);
    std::strcpy(picture, result);
}
