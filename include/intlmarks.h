// The number punctuation of the user's regional settings (the system profile's [intl]
// sThousand and sDecimal), for the numbers a user reads and types. Read wide: the ANSI
// profile functions turn a character the code page lacks (the narrow no-break space
// U+202F that current French settings give for thousands) into "?".
#pragma once
#include <windows.h>

namespace intlmarks {

// One mark as a character of the code page: a blank of any width (U+202F, U+00A0,
// U+2009) as ' '; the fallback where the setting is empty or not in the code page.
inline char Mark(const wchar_t* key, char fallback) {
    wchar_t text[8] = {};
    GetProfileStringW(L"intl", key, L"", text, 8);
    const wchar_t c = text[0];
    if (!c) return fallback;
    if (c == L' ' || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F) return ' ';
    char narrow[4] = {};
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, text, 1, narrow, sizeof narrow, nullptr, &lost);
    return n == 1 && !lost ? narrow[0] : fallback;
}

inline char Thousand() { return Mark(L"sThousand", ','); }
inline char Decimal() { return Mark(L"sDecimal", '.'); }

// A number of the fixed form ("-2.5e-07") as the user reads it: the decimal mark in the
// point's place.
template <typename Text>
Text Shown(Text fixed, char decimal = Decimal()) {
    for (auto& c : fixed)
        if (c == '.') c = decimal;
    return fixed;
}

}  // namespace intlmarks
