// Screen fonts that show a device's layout at a zoom.
#include <algorithm>
#include <cstring>

#include "gregdi.h"
#include "spm.h"
#include "spmtables.h"

namespace {

// A denominator of 0 means no zoom, as does an equal pair such as 100/100.
bool zoomed(int32_t numerator, int32_t denominator) { return numerator != denominator && denominator != 0; }

}  // namespace

uint32_t SpmRealizeScaledFont(uint32_t device, uint32_t font, int32_t numerator, int32_t denominator) {
    const SpmDeviceEntry* d = spmEntry(g_spm.devices, device);
    const SpmLogFont* f = spmEntry(g_spm.fonts, font);
    if (!d || !f) return 0;
    // The two zoom numbers are compared separately, so 1/2 and 50/100 make two entries.
    if (const uint32_t shared = spmShare(g_spm.scaled, [&](const SpmScaledFont& s) {
            return s.device == device && s.font == font && s.numerator == numerator && s.denominator == denominator;
        }))
        return shared;

    // Probe the font at its own size on the device, in thousandths of an inch, for
    // the face the device really uses and the height of its characters. The zoom
    // is applied once, to the screen size below.
    LOGFONTA lf = f->logfont;
    // Kept aside because the probe runs at its natural width; the requested width is applied to
    // the screen font only.
    const LONG widthPoints = lf.lfWidth;
    lf.lfHeight = -spmHundredthsToInches(lf.lfHeight);
    lf.lfWidth = 0;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    HFONT probe = CreateFontIndirectA(&lf);
    if (!probe) return 0;
    TEXTMETRICA tm{};
    char face[LF_FACESIZE] = {};
    {
        // The scope ends before DeleteObject, since a font must not be deleted while selected into
        // a context.
        const SpmFontOnDevice selected(d->dc, probe);
        GetTextMetricsA(d->dc, &tm);
        GetTextFaceA(d->dc, LF_FACESIZE, face);
    }
    DeleteObject(probe);

    // Ascent less internal leading plus descent is the character height, which a negative lfHeight
    // stands for: 150 - 23 + 40 = 167 thousandths, then turned into pixels.
    int32_t p = GreGetScreenPixels(tm.tmAscent - tm.tmInternalLeading + tm.tmDescent, 1);
    int32_t w = widthPoints ? GreGetScreenPixels(spmPointsToInches(widthPoints), 0) : 0;
    if (zoomed(numerator, denominator)) {
        // MulDiv rounds to nearest and does not overflow midway: 15 pixels at 1/2 become 8.
        p = MulDiv(p, numerator, denominator);
        w = MulDiv(w, numerator, denominator);
    }
    // At least 1 pixel, because height 0 would make GDI pick its default size.
    lf.lfHeight = -std::max(p, 1);
    lf.lfWidth = w;
    std::memcpy(lf.lfFaceName, face, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT hfont = CreateFontIndirectA(&lf);
    if (!hfont) return 0;

    const HDC screen = g_spm.screen;
    const HGDIOBJ old = screen ? SelectObject(screen, hfont) : nullptr;
    // A null screen context ends here too, and the new font is deleted with it.
    if (!old || old == HGDI_ERROR) {
        DeleteObject(hfont);
        return 0;
    }
    INT widths[256] = {};
    GetCharWidthA(screen, 0, 255, widths);
    // The old font goes back so that the new one can be deleted later.
    SelectObject(screen, old);

    // The slot is taken last, so a failure above leaves the table untouched.
    const uint32_t handle = spmFreeSlot(g_spm.scaled);
    if (!handle) {
        DeleteObject(hfont);
        return 0;
    }
    SpmScaledFont& s = g_spm.scaled[handle - 1];
    s.device = device;
    s.font = font;
    s.numerator = numerator;
    s.denominator = denominator;
    s.hfont = hfont;
    std::copy(std::begin(widths), std::end(widths), s.widths);
    s.count = 1;
    return handle;
}

HFONT SpmGetScaledFontHandle(uint32_t scaled) {
    const SpmScaledFont* s = spmEntry(g_spm.scaled, scaled);
    return s ? s->hfont : nullptr;
}

int SpmGetCharWidths(uint32_t scaled, int32_t* widths256) {
    const SpmScaledFont* s = spmEntry(g_spm.scaled, scaled);
    if (!s || !widths256) return 0;
    // The caller's array must have room for 256 widths.
    std::copy(std::begin(s->widths), std::end(s->widths), widths256);
    return 1;
}

uint32_t SpmFindScaledFont(HFONT font) {
    return font ? spmFind(g_spm.scaled, [&](const SpmScaledFont& s) { return s.hfont == font; }) : 0;
}

int SpmReleaseScaledFont(uint32_t scaled) {
    SpmScaledFont* s = spmEntry(g_spm.scaled, scaled);
    if (!s) return 0;
    // At 0 the slot is free; its remaining fields are cleared when spmFreeSlot hands it out again.
    if (--s->count == 0) {
        DeleteObject(s->hfont);
        s->hfont = nullptr;
    }
    return 1;
}
