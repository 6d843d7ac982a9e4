// Character classes of the system code page, shared by the text routines and pictures.
#pragma once
#include <windows.h>

namespace wendrix {

// Read once: whether the code page has lead bytes, and the lead-byte table.
struct CodePage {
    bool dbcs = false;
    bool lead[256] = {};
};
const CodePage& codePage();

inline bool isLead(unsigned char c) { return codePage().lead[c]; }
// Bytes of the character at p: 2 for a lead byte followed by a trail byte.
inline int charLen(const char* p) {
    return (isLead(static_cast<unsigned char>(*p)) && p[1] != '\0') ? 2 : 1;
}
inline bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace wendrix
