// Text measurement with realized fonts: sums of the width tables, or the device's
// own measurement for double-byte text or when the tools library asks for it.
#include <cstring>

#include "greerror.h"
#include "spm.h"
#include "spmtables.h"
#include "wendrix.h"

namespace {

int32_t tableExtent(const SpmRealizedFont& r, const char* text, int32_t length) {
    int32_t w = 0;
    for (int32_t i = 0; i < length; ++i) w += r.widths[static_cast<uint8_t>(text[i])];
    return w;
}

// Width of the first length bytes on the font's device, in thousandths of an inch.
// A font whose device is gone keeps its width table.
int32_t deviceExtent(const SpmRealizedFont& r, const char* text, int32_t length) {
    const SpmDeviceEntry* d = spmEntry(g_spm.devices, r.device);
    if (!d) return tableExtent(r, text, length);
    const SpmFontOnDevice selected(d->dc, r.hfont);
    SIZE size{};
    GetTextExtentPoint32A(d->dc, text, length, &size);
    return size.cx;
}

int32_t extent(const SpmRealizedFont& r, const char* text, int32_t length) {
    if (length < 1 || !text) return 0;
    return spmMeasuresOnDevice() ? deviceExtent(r, text, length) : tableExtent(r, text, length);
}

int32_t measure(uint32_t realized, const char* text, int32_t length, int32_t* height) {
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    if (height) *height = r ? r->lineHeight : 0;
    return r ? extent(*r, text, length) : 0;
}

}  // namespace

bool spmMeasuresOnDevice() { return g_spm.dbcs || ToolsUseDeviceTextWidths(); }

int32_t SpmGetTextWidth(uint32_t realized, const char* text, uint32_t length, int32_t* height) {
    if (realized == 0) GreInternalError(kSpmModule, 1986);
    return measure(realized, text, length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length), height);
}

int32_t SpmGetTextSize(uint32_t realized, const char* text, int32_t length, int32_t* height) {
    if (realized == 0) GreInternalError(kSpmModule, 2131);
    return measure(realized, text, length, height);
}

int SpmGetTextAdvances(uint32_t realized, const char* text, int32_t length, INT* advances) {
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    if (!r || !text || !advances || length < 1) return 0;
    const SpmDeviceEntry* d = spmMeasuresOnDevice() ? spmEntry(g_spm.devices, r->device) : nullptr;
    if (!d) {
        for (int32_t i = 0; i < length; ++i) advances[i] = r->widths[static_cast<uint8_t>(text[i])];
        return 1;
    }
    // The device's partial extents, one per byte (both bytes of a double-byte character
    // end at the same extent).
    const SpmFontOnDevice selected(d->dc, r->hfont);
    SIZE size{};
    if (!GetTextExtentExPointA(d->dc, text, length, 0, nullptr, advances, &size)) return 0;
    for (int32_t i = length - 1; i > 0; --i) advances[i] -= advances[i - 1];
    return 1;
}

int32_t SpmCharsThatFit(uint32_t realized, const char* text, int32_t width) {
    if (realized == 0) GreInternalError(kSpmModule, 2054);
    const SpmRealizedFont* r = spmEntry(g_spm.realized, realized);
    if (!r || !text || !*text) return 0;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (!spmMeasuresOnDevice()) {
        int32_t n = 0;
        int32_t w = 0;
        while (n < length) {
            w += r->widths[static_cast<uint8_t>(text[n])];
            if (w > width) break;
            ++n;
        }
        return n;
    }
    // Whole characters only: a double-byte character fits entirely or not at all.
    int32_t fit = 0;
    int32_t k = ToolsCharSize(text);
    if (k > length) k = length;
    while (deviceExtent(*r, text, k) <= width) {
        fit = k;
        if (k >= length) break;
        k += ToolsCharSize(text + k);
        if (k > length) k = length;
    }
    return fit;
}
