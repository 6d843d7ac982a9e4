/*
 * Cuts, counts and upper-cases multi-byte text, stepping by whole characters with CharNextA so
 * that a trail byte is not taken for a delimiter or line feed.
 */
#include "textroutines.h"

#include <windows.h>

#include <cstring>

void TruncateAtChar(CString& text, char character) {
    const char* start = text;
    for (const char* p = start; *p; p = CharNextA(p)) {
        if (*p == character) {
            // start points into the text's own buffer, so the prefix is copied to a temporary
            // before the text is overwritten.
            text = CString(start, static_cast<int>(p - start));
            return;
        }
    }
}

void TrimOutlineText(CString& text) {
    TruncateAtChar(text, ':');
    TruncateAtChar(text, '!');
    TruncateAtChar(text, ' ');
    TruncateAtChar(text, '\t');
}

int CountLines(const char* text) {
    int lines = 1;
    for (const char* p = text ? text : ""; *p; p = CharNextA(p))
        if (*p == '\n') ++lines;
    return lines;
}

CString UpperText(const char* text) {
    CString upper(text);
    if (const int n = upper.GetLength()) {
        CharUpperBuffA(upper.GetBuffer(n), static_cast<DWORD>(n));
        upper.ReleaseBuffer(n);
    }
    return upper;
}
