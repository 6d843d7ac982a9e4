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

    // Narrows the clipping to the rectangle (logical units, either orientation).
    void clipTo(const RECT& r) const { IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom); }

private:
    HDC dc_;
    int id_;
};
