// A device context's state, saved for a scope and restored at its end, optionally
// clipped to a rectangle meanwhile.
#pragma once
#include <windows.h>

class GreSavedDC {
public:
    explicit GreSavedDC(HDC dc, const RECT* clip = nullptr) : dc_(dc), id_(dc ? SaveDC(dc) : 0) {
        if (id_ && clip) clipTo(*clip);
    }
    ~GreSavedDC() {
        if (id_) RestoreDC(dc_, id_);
    }
    GreSavedDC(const GreSavedDC&) = delete;
    GreSavedDC& operator=(const GreSavedDC&) = delete;

    // Narrows the clipping to the rectangle (logical units, either orientation). A
    // rectangle that holds all the context shows already narrows nothing and is left
    // out: a printer driver would wrap every drawing call in a clip of its own.
    void clipTo(const RECT& r) const {
        RECT box{};
        if (GetClipBox(dc_, &box) != ERROR && holds(r, box)) return;
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
    }

private:
    static bool holds(const RECT& outer, const RECT& inner) {
        const auto lo = [](LONG a, LONG b) { return a < b ? a : b; };
        const auto hi = [](LONG a, LONG b) { return a < b ? b : a; };
        return lo(outer.left, outer.right) <= lo(inner.left, inner.right) &&
               hi(outer.left, outer.right) >= hi(inner.left, inner.right) &&
               lo(outer.top, outer.bottom) <= lo(inner.top, inner.bottom) &&
               hi(outer.top, outer.bottom) >= hi(inner.top, inner.bottom);
    }

    HDC dc_;
    int id_;
};
