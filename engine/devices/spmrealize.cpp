// Fonts realized on a device, measured in thousandths of an inch.
#include "greerror.h"
#include "spm.h"
#include "spmtables.h"

namespace {

// Metrics and the 256 widths of the font selected into dc (thousandths of an inch).
void measure(HDC dc, SpmRealizedFont& r) {
    GetTextMetricsA(dc, &r.metrics);
    // GDI may add the overhang once per string for synthesized fonts, so it is taken off each
    // character before widths are summed: 70 with an overhang of 5 is kept as 65.
    const int32_t overhang = r.metrics.tmOverhang;
    INT widths[256];
    if (GetCharWidthA(dc, 0, 255, widths)) {
        for (int c = 0; c < 256; ++c) r.widths[c] = widths[c] - overhang;
    } else {
        // Without a width table from the driver, each byte is measured as a string of its own.
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            SIZE size{};
            GetTextExtentPoint32A(dc, &ch, 1, &size);
            r.widths[c] = size.cx - overhang;
        }
    }
    // Internal leading is already part of the ascent: 150 + 40 + 10 gives 200.
    r.lineHeight = r.metrics.tmAscent + r.metrics.tmDescent + r.metrics.tmExternalLeading;
}

}  // namespace

uint32_t SpmRealizeFont(uint32_t device, uint32_t font) {
    const SpmDeviceEntry* d = spmEntry(g_spm.devices, device);
    const SpmLogFont* f = spmEntry(g_spm.fonts, font);
    if (!d || !f) return 0;
    if (const uint32_t shared =
            spmShare(g_spm.realized, [&](const SpmRealizedFont& r) { return r.device == device && r.font == font; }))
        return shared;
    LOGFONTA lf = f->logfont;
    // A negative height asks for character height, not cell height. 12 points arrive as 1200:
    // (12000 + 36) / 72 = 167, so -167.
    lf.lfHeight = -spmHundredthsToInches(lf.lfHeight);
    // Width 0 must stay 0, which lets GDI choose the width that suits the height.
    lf.lfWidth = lf.lfWidth ? -spmPointsToInches(lf.lfWidth) : 0;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    HFONT hfont = CreateFontIndirectA(&lf);
    if (!hfont) return 0;
    const HDC dc = d->dc;
    const uint32_t handle = spmFreeSlot(g_spm.realized);
    if (!handle) {
        // No record will own the font, so it is deleted here.
        DeleteObject(hfont);
        return 0;
    }
    // Taken only after spmFreeSlot, which may grow the table and move its records.
    SpmRealizedFont& r = g_spm.realized[handle - 1];
    r.device = device;
    r.font = font;
    r.hfont = hfont;
    {
        // The inner block puts the device's old font and mapping mode back before the function
        // returns.
        const SpmFontOnDevice selected(dc, hfont);
        measure(dc, r);
    }
    r.count = 1;
    return handle;
}

HFONT SpmGetFontHandle(uint32_t realized) {
    if (realized == 0) GreInternalError(kSpmModule, 1608);
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    return r ? r->hfont : nullptr;
}

int32_t SpmGetFontLineHeight(uint32_t realized) {
    if (realized == 0) GreInternalError(kSpmModule, 1630);
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    return r ? r->lineHeight : 0;
}

int SpmGetTextMetrics(uint32_t realized, TEXTMETRICA* out) {
    if (realized == 0) GreInternalError(kSpmModule, 2194);
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    if (!r || !out) return 0;
    *out = r->metrics;
    return 1;
}

uint32_t SpmFindRealizedFont(HFONT font) {
    return font ? spmFind(g_spm.realized, [&](const SpmRealizedFont& r) { return r.hfont == font; }) : 0;
}

int SpmReleaseRealizedFont(uint32_t realized) {
    if (realized == 0) GreInternalError(kSpmModule, 1680);
    SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    if (!r) return 0;
    // The last user deletes the GDI font and clears the record; earlier releases only count down.
    if (--r->count == 0) {
        DeleteObject(r->hfont);
        *r = SpmRealizedFont{};
    }
    return 1;
}
