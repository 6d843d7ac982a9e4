/*
 * Cuts a text at each separator in one forward pass; a null text gives no pieces.
 */
#include "listtext.h"

#include <cstring>

std::vector<CString> SplitList(const char* text, char separator) {
    std::vector<CString> pieces;
    if (!text) return pieces;
    for (const char* start = text; *start;) {
        const char* end = std::strchr(start, separator);
        if (!end) end = start + std::strlen(start);
        if (end > start) pieces.emplace_back(start, static_cast<int>(end - start));
        // At the terminating zero start stays there, which ends the loop.
        start = *end ? end + 1 : end;
    }
    return pieces;
}
