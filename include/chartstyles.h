// The looks that charts and their property lists share: the colour tables, the fill
// patterns, the line styles and the point symbols. The charting engine draws with them
// and the owner-drawn lists of the chart's pages show them, so both take them from here.
#pragma once
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace chartstyles {

// The sixteen table colours: 0 standard, 1 pastel, 2 greys.
inline COLORREF TableColour(int table, int index) {
    static constexpr uint8_t standard[16][3] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    index &= 15;
    if (table == 2) {
        const int v = 16 * index + 15;
        return RGB(v, v, v);
    }
    uint8_t c[3] = {standard[index][0], standard[index][1], standard[index][2]};
    if (table == 1) {
        // Pastels: the zero components are lifted, by 63 among the dark colours and by
        // 127 among the light ones.
        const uint8_t lift = index < 7 ? 63 : (index >= 9 && index <= 14 ? 127 : 0);
        for (auto& v : c)
            if (v == 0) v = lift;
    }
    return RGB(c[0], c[1], c[2]);
}

// The 128 colours of the chart's Palette 3 to 12: the standard colours, the same at half
// intensity, then 96 colours of the palette's own ramp. Other values leave 32-127 black.
inline std::array<COLORREF, 128> Palette128(int palette) {
    std::array<COLORREF, 128> out{};
    for (int i = 0; i < 16; ++i) {
        const COLORREF c = TableColour(0, i);
        out[i] = c;
        out[16 + i] = RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
    }
    auto ramp96 = [&](bool r, bool g, bool b) {
        for (int i = 0; i < 96; ++i) {
            const int v = 255 * i / 96;
            out[32 + i] = RGB(r ? v : 0, g ? v : 0, b ? v : 0);
        }
    };
    static constexpr bool six[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    switch (palette) {
    case 3: ramp96(true, true, true); break;
    case 4:  // toward white
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 16; ++j) {
                const int o = 255 * j / 16;
                out[32 + 16 * k + j] = RGB(six[k][0] ? 255 : o, six[k][1] ? 255 : o, six[k][2] ? 255 : o);
            }
        break;
    case 5:  // from black
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 16; ++j) {
                const int v = 17 * j;
                out[32 + 16 * k + j] = RGB(six[k][0] ? v : 0, six[k][1] ? v : 0, six[k][2] ? v : 0);
            }
        break;
    case 6: {  // a colour wheel, then the same at half intensity
        auto ramp = [](int k) { return k < 8 ? 255 * k / 8 : (k < 24 ? 255 : 255 * (32 - k) / 8); };
        for (int i = 0; i < 48; ++i) {
            const int g = i < 32 ? ramp(i) : 0;
            const int b = i >= 16 ? ramp(i - 16) : 0;
            const int r = i < 16 ? ramp(i + 16) : (i < 32 ? 0 : ramp(i - 32));
            out[32 + i] = RGB(r, g, b);
            out[80 + i] = RGB(r / 2, g / 2, b / 2);
        }
        break;
    }
    case 7: ramp96(true, false, false); break;
    case 8: ramp96(false, true, false); break;
    case 9: ramp96(false, false, true); break;
    case 10: ramp96(false, true, true); break;
    case 11: ramp96(true, false, true); break;
    case 12: ramp96(true, true, false); break;
    default: break;
    }
    return out;
}

// Fill patterns: 0 solid, 1 white, 2-7 the platform's hatches, 16-31 the 8 x 8 bit
// patterns below (bit k of row r: pixel (k, r) in the ink); anything else solid.
constexpr int kPatternCount = 32;
inline const uint8_t* PatternRows(int pattern) {
    static constexpr uint8_t rows[16][8] = {
        {0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa}, {0xcc, 0xcc, 0x33, 0x33, 0xcc, 0xcc, 0x33, 0x33},
        {0xf0, 0xf0, 0xf0, 0xf0, 0x0f, 0x0f, 0x0f, 0x0f}, {0x00, 0x00, 0x33, 0x33, 0x00, 0x00, 0x33, 0x33},
        {0xff, 0x88, 0x88, 0x88, 0xff, 0x88, 0x88, 0x88}, {0xc3, 0x66, 0x3c, 0x18, 0x3c, 0x66, 0xc3, 0x81},
        {0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa}, {0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc},
        {0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00}, {0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00},
        {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, {0x33, 0x66, 0xcc, 0x99, 0x33, 0x66, 0xcc, 0x99},
        {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, {0x99, 0xcc, 0x66, 0x33, 0x99, 0xcc, 0x66, 0x33},
        {0x81, 0x42, 0x3c, 0x3c, 0x3c, 0x3c, 0x42, 0x81}, {0x7e, 0x7e, 0x7e, 0x00, 0xe7, 0xe7, 0xe7, 0x00}};
    return pattern >= 16 && pattern < 32 ? rows[pattern - 16] : nullptr;
}

// A brush of the pattern in the ink colour on the paper colour (the caller deletes it).
// Bit patterns are drawn as an 8 x 8 bitmap of the two colours.
inline HBRUSH PatternBrush(int pattern, COLORREF ink, COLORREF paper) {
    if (pattern == 1) return CreateSolidBrush(paper);
    if (pattern >= 2 && pattern <= 7) {
        static constexpr int hatch[6] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
        return CreateHatchBrush(hatch[pattern - 2], ink);
    }
    const uint8_t* rows = PatternRows(pattern);
    if (!rows) return CreateSolidBrush(ink);
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
    } info = {};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 8;
    info.h.biHeight = -8;
    info.h.biPlanes = 1;
    info.h.biBitCount = 1;
    info.colours[0] = {GetBValue(paper), GetGValue(paper), GetRValue(paper), 0};
    info.colours[1] = {GetBValue(ink), GetGValue(ink), GetRValue(ink), 0};
    uint32_t bits[8];  // rows of 1 bit per pixel, padded to 32 bits; leftmost pixel in the top bit
    for (int r = 0; r < 8; ++r) {
        uint8_t mirrored = 0;
        for (int k = 0; k < 8; ++k)
            if (rows[r] & (1 << k)) mirrored |= static_cast<uint8_t>(0x80 >> k);
        bits[r] = mirrored;
    }
    const size_t packedSize = sizeof info + sizeof bits;
    HGLOBAL packed = GlobalAlloc(GMEM_MOVEABLE, packedSize);
    if (!packed) return CreateSolidBrush(ink);
    auto* p = static_cast<uint8_t*>(GlobalLock(packed));
    std::copy_n(reinterpret_cast<const uint8_t*>(&info), sizeof info, p);
    std::copy_n(reinterpret_cast<const uint8_t*>(bits), sizeof bits, p + sizeof info);
    GlobalUnlock(packed);
    HBRUSH brush = CreateDIBPatternBrush(packed, DIB_RGB_COLORS);
    GlobalFree(packed);
    return brush ? brush : CreateSolidBrush(ink);
}

// Line styles 0-5: solid, dash, dot, dash-dot, dash-dot-dot, none; others solid.
inline int PenStyle(int lineStyle) {
    static constexpr int styles[6] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    return lineStyle >= 0 && lineStyle < 6 ? styles[lineStyle] : PS_SOLID;
}

// Symbols 0-13: plus, cross, triangle up (open, filled), triangle down (open, filled),
// square (open, filled), diamond (open, filled), square with diagonals, diamond with a
// plus, circle (open, filled). Drawn with the selected pen; filled ones with the
// selected brush, open ones hollow.
constexpr int kSymbolCount = 14;
inline bool SymbolFilled(int symbol) { return symbol == 3 || symbol == 5 || symbol == 7 || symbol == 9 || symbol == 13; }
inline void DrawSymbol(HDC dc, int symbol, int cx, int cy, int r) {
    symbol = std::clamp(symbol, 0, kSymbolCount - 1);
    HGDIOBJ oldBrush = nullptr;
    if (!SymbolFilled(symbol)) oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    auto line = [&](int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    switch (symbol) {
    case 0:
        line(cx, cy - r, cx, cy + r + 1);
        line(cx + r, cy, cx - r - 1, cy);
        break;
    case 1:
        line(cx - r, cy - r, cx + r + 1, cy + r + 1);
        line(cx + r, cy - r, cx - r - 1, cy + r + 1);
        break;
    case 2: case 3: {
        POINT p[3] = {{cx - r, cy + r}, {cx + r, cy + r}, {cx, cy - r}};
        Polygon(dc, p, 3);
        break;
    }
    case 4: case 5: {
        POINT p[3] = {{cx, cy + r}, {cx + r, cy - r}, {cx - r, cy - r}};
        Polygon(dc, p, 3);
        break;
    }
    case 6: case 7: Rectangle(dc, cx - r, cy - r, cx + r + 1, cy + r + 1); break;
    case 8: case 9: case 11: {
        POINT p[4] = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
        Polygon(dc, p, 4);
        if (symbol == 11) {
            line(cx, cy - r, cx, cy + r);
            line(cx - r, cy, cx + r, cy);
        }
        break;
    }
    case 10:
        Rectangle(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        line(cx - r, cy - r, cx + r, cy + r);
        line(cx + r, cy - r, cx - r, cy + r);
        break;
    default: Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1); break;
    }
    if (oldBrush) SelectObject(dc, oldBrush);
}

}  // namespace chartstyles
