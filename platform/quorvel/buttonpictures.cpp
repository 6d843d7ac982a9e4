// The buttons' named pictures, drawn with GDI so that they scale with the button and
// follow the system's text colour (grey when the button is disabled).
#include "buttonpictures.h"

#include <cstdlib>
#include <cstring>

#include "controls.h"

namespace quorvel {
namespace {

// Maps picture names to small GDI drawings and splits a button's window text into a name and a
// background colour. A caller passes the text to parsePictureText and hands the resulting name to
// drawButtonPicture, which looks up its Kind through kindOf and picks one of three drawing
// helpers. The helpers share no state: they draw into the caller's DC, around the centre or inside
// the area they are given.
enum Kind { Unknown, AdjustLeft, AdjustCentre, AdjustRight, Bold, Italic, Underline, Strike, RulerZero, Editor };

// The match is exact and case-sensitive, so "Bold" is Unknown. A null name is Unknown too.
Kind kindOf(const char* name) {
    static const struct {
        const char* name;
        Kind kind;
    } kNames[] = {{"adjustl", AdjustLeft}, {"adjustc", AdjustCentre}, {"adjustr", AdjustRight}, {"bold", Bold},
                  {"italic", Italic},      {"underln", Underline},    {"strike", Strike},      {"rulzero", RulerZero},
                  {"editor", Editor}};
    if (!name) return Unknown;
    for (const auto& n : kNames)
        if (std::strcmp(n.name, name) == 0) return n.kind;
    return Unknown;
}

// Four lines of text, each aligned as the picture says.
void drawAdjust(HDC dc, Kind kind, int cx, int cy, HBRUSH brush) {
    // Lengths in pixels inside a block 12 wide. For the second line, 8 long, left alignment starts
    // at cx - 6, centre at cx - 4 and right at cx - 2.
    static const int kLengths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int len = kLengths[i];
        int left = cx - 6;
        if (kind == AdjustCentre) left = cx - len / 2;
        if (kind == AdjustRight) left = cx + 6 - len;
        // Bars are one pixel high and three apart, with tops at cy - 6, cy - 3, cy and cy + 3.
        RECT r = {left, cy - 6 + i * 3, left + len, cy - 5 + i * 3};
        FillRect(dc, &r, brush);
    }
}

void drawLetter(HDC dc, Kind kind, const RECT& area, COLORREF colour) {
    LOGFONTA lf = {};
    // A negative height asks for the character height instead of the cell height; an area 24
    // pixels high gives -16.
    lf.lfHeight = -((area.bottom - area.top) * 2 / 3);
    lf.lfWeight = kind == Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = kind == Italic;
    lf.lfUnderline = kind == Underline;
    lf.lfStrikeOut = kind == Strike;
    std::strcpy(lf.lfFaceName, kind == Editor ? "Times New Roman" : "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    const char* text = kind == Bold ? "B" : kind == Italic ? "I" : kind == Underline ? "U" : kind == Strike ? "S" : "fx";
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = area;
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font must leave the DC before it is deleted, as GDI does not free a selected object.
    SelectObject(dc, old);
    DeleteObject(font);
}

// A zero over a bar: the ruler counts from the margin.
void drawRulerZero(HDC dc, int cx, int cy, HBRUSH brush, COLORREF colour) {
    RECT bar = {cx - 8, cy + 4, cx + 8, cy + 5};
    FillRect(dc, &bar, brush);
    RECT tick = {cx - 1, cy + 1, cx, cy + 5};
    FillRect(dc, &tick, brush);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush keeps the inside of the zero unfilled, so the button's face shows through.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, cx - 3, cy - 6, cx + 3, cy + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

// The zeroed result keeps the name terminated, since at most 15 characters are copied.
// "bold|0x00ffffff" gives the name "bold" and the background 0xFFFFFF; without a bar the whole
// text is the name.
PictureText parsePictureText(const char* text) {
    PictureText out = {};
    if (!text) return out;
    const char* bar = std::strchr(text, '|');
    const size_t n = bar ? static_cast<size_t>(bar - text) : std::strlen(text);
    std::memcpy(out.name, text, n < sizeof out.name - 1 ? n : sizeof out.name - 1);
    if (bar && (bar[1] == '0') && (bar[2] == 'x' || bar[2] == 'X')) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(bar + 3, &end, 16);
        // Something must parse, nothing may follow it, and the top byte must be zero. "0x01000000"
        // therefore leaves hasColour false, while the name stays usable.
        if (end != bar + 3 && *end == '\0' && value <= 0xFFFFFFul) {
            out.background = static_cast<COLORREF>(value);
            out.hasColour = true;
        }
    }
    return out;
}

bool knownButtonPicture(const char* name) { return kindOf(name) != Unknown; }

bool drawButtonPicture(HDC dc, const char* name, const RECT& area, COLORREF colour) {
    const Kind kind = kindOf(name);
    // Returning before any GDI object is made lets the caller fall back to drawing text.
    if (kind == Unknown) return false;
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    switch (kind) {
    case AdjustLeft: case AdjustCentre: case AdjustRight: drawAdjust(dc, kind, cx, cy, brush); break;
    case RulerZero: drawRulerZero(dc, cx, cy, brush, colour); break;
    default: drawLetter(dc, kind, area, colour); break;
    }
    DeleteObject(brush);
    return true;
}

}  // namespace quorvel
