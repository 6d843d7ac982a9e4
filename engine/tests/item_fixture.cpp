/*
 * Builds the report that the item tests share and measures fonts through GDI for comparison with
 * the engine's layout. Construction order matters: inputs come first, then the groups that break
 * on them, then the blocks looked up in those groups.
 */
#include "item_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

SampleReport::SampleReport() {
    name = input("Name", GRE_TYPE_STRING);
    amount = input("Amount", GRE_TYPE_NUMBER, name);
    day = input("Day", GRE_TYPE_DATE, amount);
    photo = input("Photo", GRE_TYPE_OBJECT, day);
    EXPECT_NE(group(GRE_GROUP_DETAIL), 0u);
    EXPECT_NE(group(1, name), 0u);
    EXPECT_NE(group(2, day), 0u);
    detail = block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    header1 = block(1, GRE_SLOT_HEADER);
    footer1 = block(1, GRE_SLOT_FOOTER);
    header2 = block(2, GRE_SLOT_HEADER);
    footer2 = block(2, GRE_SLOT_FOOTER);
    // Drops the notices caused by building, so a test's first take shows only its own actions.
    take();
}

std::vector<Seen> SampleReport::taken(uint32_t action) {
    std::vector<Seen> out;
    for (const Seen& s : take())
        if (s.action == action) out.push_back(s);
    return out;
}

LOGFONTA Font(const char* face, int32_t hundredths, int32_t weight) {
    LOGFONTA font = {};
    font.lfHeight = hundredths;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

int32_t Metrics::width(const std::string& text) const {
    int32_t sum = 0;
    for (unsigned char c : text) sum += widths[c];
    return sum;
}

Metrics MetricsOf(const LOGFONTA& font, HDC device) {
    Metrics m;
    HDC dc = device ? device : CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // For 12 points, 1200 gives -((12000 + 36) / 72) = -167; adding 36 rounds to nearest.
    LOGFONTA lf = font;
    // Hundredths of a point as a character height in thousandths of an inch.
    lf.lfHeight = -((font.lfHeight * 10 + 36) / 72);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    HFONT hfont = CreateFontIndirectA(&lf);
    // Set before the font is selected, so that its height counts in thousandths of an inch.
    SetMapMode(dc, MM_HIENGLISH);
    HGDIOBJ old = SelectObject(dc, hfont);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    m.ascent = tm.tmAscent;
    m.descent = tm.tmDescent;
    m.leading = tm.tmExternalLeading;
    INT widths[256] = {};
    GetCharWidthA(dc, 0, 255, widths);
    for (int c = 0; c < 256; ++c) m.widths[c] = widths[c] - tm.tmOverhang;
    SelectObject(dc, old);
    DeleteObject(hfont);
    // A device passed in stays the caller's.
    if (!device) DeleteDC(dc);
    return m;
}
