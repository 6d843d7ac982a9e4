// Live windows shown for items, and positions between the outline's inches and the
// pixels of a reference window.
#include <cmath>

#include "kit.h"
#include "numcore.h"

using namespace bastrel;

namespace {

// Pixels per inch of the window's screen on one axis.
int pixelsPerInch(HWND reference, LONG vertical) {
    // Without a living reference window the screen's own context is used, which GetDC gives for
    // null.
    HDC dc = GetDC(reference && IsWindow(reference) ? reference : nullptr);
    if (!dc) return 96;
    const int perInch = GetDeviceCaps(dc, vertical ? LOGPIXELSY : LOGPIXELSX);
    ReleaseDC(reference && IsWindow(reference) ? reference : nullptr, dc);
    // The result is above zero on every path, so BastrelValueQuery360 can divide by it.
    return perInch > 0 ? perInch : 96;
}

}  // namespace

extern "C" BOOL WINAPI BastrelItemSetWindow(HostOutline outline, HostItem item, HWND window) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    Item* i = findItem(m, outline, item);
    if (!i) return FALSE;
    // Null is accepted and takes the window off the item again.
    i->window = window;
    return TRUE;
}

extern "C" HWND WINAPI BastrelItemGetWindow(HostOutline outline, HostItem item) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    const Item* i = findItem(m, outline, item);
    return i ? i->window : nullptr;
}

namespace {

HostItem itemOfWindow(const Model& m, HWND window) {
    // Without this check null would match an item whose window had been set back to null.
    if (!window) return 0;
    return m.items.firstWhere([&](HostItem, const Item& item) { return item.window == window; });
}

}  // namespace

extern "C" HostItem WINAPI BastrelWindowGetItem(HWND window) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    return itemOfWindow(m, window);
}

extern "C" HostOutline WINAPI BastrelWindowGetOutline(HWND window) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    // Both searches run under one lock, so the item cannot go between finding it and reading its
    // outline.
    const Item* item = m.items.find(itemOfWindow(m, window));
    return item ? item->outline : 0;
}

extern "C" BOOL WINAPI BastrelNumberQuery914(double value, BYTE* number) {
    if (!number || !std::isfinite(value)) return FALSE;
    numftn(value, number);
    // An empty number is right only for zero; for another value it means that the conversion
    // failed.
    return number[0] != 0 || value == 0;
}

extern "C" BOOL WINAPI BastrelValueQuery919(const BYTE* number, double* value) {
    // The first byte is the length of what follows, 12 at most.
    if (!number || !value || number[0] > 12) return FALSE;
    *value = numntd(number + 1, number[0]);
    return TRUE;
}

extern "C" BOOL WINAPI BastrelTextToNumber(HWND reference, const BYTE* number, LONG vertical, LONG* pixels) {
    // Rounds to the nearest pixel: 1.5 inches at 96 pixels per inch are 144. On failure *pixels is
    // not written.
    double inches = 0;
    if (!pixels || !BastrelValueQuery919(number, &inches)) return FALSE;
    *pixels = static_cast<LONG>(std::lround(inches * pixelsPerInch(reference, vertical)));
    return TRUE;
}

extern "C" BOOL WINAPI BastrelValueQuery360(BYTE* number, HWND reference, LONG pixels, LONG vertical) {
    if (!number) return FALSE;
    // Inches kept to thousandths, as the outline shows them.
    const double inches = std::round(pixels * 1000.0 / pixelsPerInch(reference, vertical)) / 1000.0;
    return BastrelNumberQuery914(inches, number);
}
