// The number punctuation of the user's regional settings (the system profile's [intl]
// sThousand and sDecimal), for the numbers a user reads and types. Read wide: the ANSI
// profile functions turn a character the code page lacks (the narrow no-break space
// U+202F that current French settings give for thousands) into "?".
#pragma once
#include <windows.h>

namespace intlmarks {

// The apostrophe forms a thousand mark is given in: the typewriter apostrophe that
// keyboards type, and the typographic ones that settings give (Swiss settings: U+2019).
inline bool ApostropheForm(wchar_t c) { return c == L'\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC || c == 0x00B4; }

// Whether a character of the code page is one of the apostrophe forms ("\x92", the
// code page's U+2019, as well as "'").
inline bool Apostrophe(char c) {
    if (c == '\'') return true;
    wchar_t wide = 0;
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &wide, 1) == 1 && ApostropheForm(wide);
}

// One mark as a character of the code page: a blank of any width (U+202F, U+00A0,
// U+2009) as ' ', an apostrophe of any form as the keyboard's "'"; the fallback where the
// setting is empty or not in the code page.
inline char Mark(const wchar_t* key, char fallback) {
    wchar_t text[8] = {};
    GetProfileStringW(L"intl", key, L"", text, 8);
    const wchar_t c = text[0];
    if (!c) return fallback;
    if (c == L' ' || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F) return ' ';
    if (ApostropheForm(c)) return '\'';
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
