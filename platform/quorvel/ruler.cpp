// The ruler: a scale in inches or centimetres over a design surface, following the
// surface's zoom, origin and scrolling.
#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

struct RulerState {
    CtlRulerCreate settings;
    CTLRULERCLICK click;
    int marker;  // client x of the marker, -1 hidden
    int tabRow;  // the tab row shown
    int tabCount;
    int32_t tabs[CTL_RULER_MAX_TABS];
    int dragged;  // the stop being dragged, -1 none
};

// A stop is picked when the press is at most 3 pixels from its stem; a multiple of this also sets
// how far below the ruler a stop counts as dragged off.
constexpr int kTabGrip = 3;  // pixels either side of a stop that pick it

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it; Windows
// sends some messages in both spans, so callers test the result.
RulerState* stateOf(HWND window) { return reinterpret_cast<RulerState*>(GetWindowLongPtrA(window, 0)); }

// Thousandths of an inch to screen pixels at the ruler's zoom.
int toPixels(HWND window, const RulerState* s, double thousandths) {
    HDC dc = GetDC(window);
    const int perInch = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    // A zero in either half of the zoom counts as 1, so a zero-filled state measures at 1:1 and
    // nothing divides by zero.
    const int num = s->settings.scaleNum ? s->settings.scaleNum : 1;
    const int den = s->settings.scaleDen ? s->settings.scaleDen : 1;
    // Rounds half away from zero by adding 0.5 with the value's sign before the cast truncates. At
    // 96 pixels an inch and 1:1, 500 gives 48.5, cut to 48. The result counts from the zero;
    // callers add the origin.
    return static_cast<int>(thousandths * perInch / 1000.0 * num / den + (thousandths < 0 ? -0.5 : 0.5));
}

// A client x to thousandths from the zero.
int32_t fromPixels(HWND window, const RulerState* s, int x) {
    HDC dc = GetDC(window);
    const int perInch = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    const int num = s->settings.scaleNum ? s->settings.scaleNum : 1;
    const int den = s->settings.scaleDen ? s->settings.scaleDen : 1;
    // The inverse of toPixels, less the origin: at 96 pixels an inch, origin 10 and 1:1, x 58
    // gives 48 * 1000 / 96 = 500. A pixel is about 10 thousandths there, so a dragged stop lands
    // on the nearest pixel's value.
    const double t = (x - s->settings.origin) * 1000.0 * den / (static_cast<double>(perInch) * num);
    return static_cast<int32_t>(t + (t < 0 ? -0.5 : 0.5));
}

// The scale's height: the whole ruler, or its upper half over the tab row.
int scaleHeight(HWND window, const RulerState* s) {
    RECT client;
    GetClientRect(window, &client);
    // A 30-pixel client with the row shown gives 15. Painting and the press test both use this
    // border, so they agree on where the row starts.
    return s->tabRow ? client.bottom / 2 : client.bottom;
}

// Sorting renumbers the stops, so it must wait until no drag holds an index into them.
void sortTabs(RulerState* s) { std::sort(s->tabs, s->tabs + s->tabCount); }

// The stop under a client x, -1 none.
int tabAt(HWND window, const RulerState* s, int x) {
    for (int i = 0; i < s->tabCount; ++i)
        if (std::abs(s->settings.origin + toPixels(window, s, s->tabs[i]) - x) <= kTabGrip) return i;
    return -1;
}

void paintTabs(HWND window, HDC dc, const RulerState* s, int top, int bottom) {
    RECT row = {0, top, 0, bottom};
    RECT client;
    GetClientRect(window, &client);
    row.right = client.right;
    FillRect(dc, &row, GetSysColorBrush(COLOR_BTNFACE));
    MoveToEx(dc, 0, top, nullptr);
    LineTo(dc, client.right, top);
    // Each stop as an L: a stem up from the base and a foot to the right.
    for (int i = 0; i < s->tabCount; ++i) {
        const int x = s->settings.origin + toPixels(window, s, s->tabs[i]);
        MoveToEx(dc, x, top + 3, nullptr);
        // LineTo leaves out its end point: the stem stops a pixel short and the foot's first pixel
        // completes the corner.
        LineTo(dc, x, bottom - 3);
        LineTo(dc, x + 5, bottom - 3);
        // A second stem beside the first makes it two pixels wide.
        MoveToEx(dc, x + 1, top + 3, nullptr);
        LineTo(dc, x + 1, bottom - 3);
    }
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const RulerState* s = stateOf(window);
    if (!s) {
        // BeginPaint needs its EndPaint on this early way out too.
        EndPaint(window, &ps);
        return;
    }
    const int origin = s->settings.origin;
    const int height = scaleHeight(window, s);
    RECT printable = {origin, 1, origin + toPixels(window, s, s->settings.printableWidth), height - 1};
    FillRect(dc, &printable, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const bool metric = s->settings.units != 0;
    // One tick per eighth of an inch or per millimetre; longer ones at halves and wholes.
    const double tick = metric ? 1000.0 / 25.4 : 125.0;
    // Ticks to a numbered unit: ten millimetres make a centimetre, eight eighths an inch.
    const int perUnit = metric ? 10 : 8;
    // A negative height asks for the height of the characters, not of the cell; a scale 15 high
    // gives 9.
    HFONT font = CreateFontA(-(height * 3 / 5), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int first = static_cast<int>(-origin / std::max(1, toPixels(window, s, tick))) - 1;
    for (int i = first;; ++i) {
        const int x = origin + toPixels(window, s, i * tick);
        // The loop has no count; passing the right edge ends it.
        if (x > client.right) break;
        if (x < client.left) continue;
        int length = height / 5;
        // On a scale 30 high, wholes are 15 long, halves 10 and the rest 6. The remainder is zero
        // for negative multiples too, so ticks left of the zero get the same pattern.
        if (i % perUnit == 0) length = height / 2;
        else if (i % (perUnit / 2) == 0) length = height / 3;
        MoveToEx(dc, x, height - 1, nullptr);
        LineTo(dc, x, height - 1 - length);
        // The zero and the ticks left of it carry no number.
        if (i % perUnit == 0 && i > 0) {
            char number[16];
            snprintf(number, sizeof number, "%d", i / perUnit);
            TextOutA(dc, x + 2, 0, number, lstrlenA(number));
        }
    }
    // The grid step under the scale.
    if (s->settings.gridStep > 0) {
        // The setting is in tenths of a thousandth: 1250 is 125 thousandths, 12 pixels at 96 an
        // inch and 1:1.
        const double step = s->settings.gridStep / 10.0;
        const int stepPixels = toPixels(window, s, step);
        // Dots closer than 3 pixels are left out; the test also keeps the division below off zero.
        if (stepPixels >= 3) {
            for (int i = static_cast<int>(-origin / stepPixels) - 1;; ++i) {
                // Each place is worked out from the zero, not by adding stepPixels, so rounding
                // does not build up along the ruler.
                const int x = origin + toPixels(window, s, i * step);
                if (x > client.right) break;
                if (x >= client.left) SetPixel(dc, x, height - 2, RGB(0, 0, 255));
            }
        }
    }
    MoveToEx(dc, client.left, height - 1, nullptr);
    LineTo(dc, client.right, height - 1);
    if (s->tabRow) paintTabs(window, dc, s, height, client.bottom);
    // Drawn last, because inverting needs the finished scale beneath it to show on white and black
    // alike.
    if (s->marker >= 0) {
        RECT mark = {s->marker, 0, s->marker + 1, height};
        InvertRect(dc, &mark);
    }
    // The font must be out of the context before it is deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(window, &ps);
}

void changed(HWND window) { InvalidateRect(window, nullptr, TRUE); }

}  // namespace

LRESULT CALLBACK rulerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RulerState* s = stateOf(window);
    switch (message) {
    case WM_NCCREATE: {
        auto* state = static_cast<RulerState*>(std::calloc(1, sizeof(RulerState)));
        // FALSE here makes the window's creation fail.
        if (!state) return FALSE;
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Copied, so the creator's record need not outlive the call; without one the settings stay
        // zero.
        if (create->lpCreateParams) state->settings = *static_cast<const CtlRulerCreate*>(create->lpCreateParams);
        state->marker = -1;
        state->dragged = -1;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
        // The local s is still null in this call, so the message goes on to DefWindowProcA, whose
        // result lets creation continue.
        break;
    }
    case WM_NCDESTROY:
        std::free(s);
        SetWindowLongPtrA(window, 0, 0);
        break;
    case WM_PAINT: paint(window); return 0;
    case WM_LBUTTONDBLCLK:
        if (s && s->click) s->click(window, 0x302);
        return 0;
    case WM_LBUTTONDOWN: {
        // The casts keep the sign: under capture the mouse can be left of or above the window, and
        // -5 would otherwise read as 65531.
        const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
        if (!s || !s->tabRow || y < scaleHeight(window, s)) return 0;
        s->dragged = tabAt(window, s, x);
        if (s->dragged < 0) {
            if (s->tabCount >= CTL_RULER_MAX_TABS) return 0;
            // A new stop goes at the end, out of order until the release sorts it.
            s->dragged = s->tabCount++;
            s->tabs[s->dragged] = fromPixels(window, s, x);
        }
        // Capture brings the moves and the release here even outside the window, which dragging a
        // stop off depends on.
        SetCapture(window);
        changed(window);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s && s->dragged >= 0) {
            s->tabs[s->dragged] = fromPixels(window, s, static_cast<int16_t>(LOWORD(lParam)));
            changed(window);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!s || s->dragged < 0) return 0;
        const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
        RECT client;
        GetClientRect(window, &client);
        // A stop dragged off the ruler is taken away.
        if (y < 0 || y >= client.bottom + kTabGrip * 3) {
            // Closes the gap: with 500, 1000, 2000 and index 1 dragged, 2000 moves down and 500,
            // 2000 remain.
            std::copy(s->tabs + s->dragged + 1, s->tabs + s->tabCount, s->tabs + s->dragged);
            --s->tabCount;
        } else {
            s->tabs[s->dragged] = fromPixels(window, s, x);
        }
        s->dragged = -1;
        sortTabs(s);
        ReleaseCapture();
        changed(window);
        // Told last, so a callback that reads the stops gets them final and sorted.
        if (s->click) s->click(window, 0x301);
        return 0;
    }
    default: break;
    }
    // Only the ruler's own message range goes on, and only with a state; the cases below use s
    // unchecked.
    if (!s || message < WM_USER || message > CTL_RULER_GET_TABS) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case CTL_RULER_SET_CLICK:
        // Another wParam leaves the callback as it was, yet still returns 1.
        if (wParam == 1) s->click = reinterpret_cast<CTLRULERCLICK>(lParam);
        return 1;
    case CTL_RULER_HIDE_MARKER:
        if (s->marker >= 0) {
            s->marker = -1;
            changed(window);
        }
        return 1;
    case CTL_RULER_SET_ZOOM:
        s->settings.scaleNum = LOWORD(wParam);
        s->settings.scaleDen = HIWORD(wParam);
        changed(window);
        return 1;
    case CTL_RULER_SET_ORIGIN:
        if (s->settings.origin != static_cast<int32_t>(wParam)) {
            s->settings.origin = static_cast<int32_t>(wParam);
            changed(window);
        }
        return 1;
    case CTL_RULER_SET_WIDTH:
        s->settings.printableWidth = static_cast<int32_t>(wParam);
        changed(window);
        return 1;
    case CTL_RULER_SET_GRID:
        s->settings.gridStep = static_cast<int32_t>(wParam);
        changed(window);
        return 1;
    case CTL_RULER_SET_UNITS:
        s->settings.units = wParam != 0;
        changed(window);
        return 1;
    case CTL_RULER_SET_MARKER:
        s->marker = s->settings.origin + toPixels(window, s, static_cast<int32_t>(wParam));
        changed(window);
        return 1;
    case CTL_RULER_SCROLL:
        s->settings.origin += static_cast<int32_t>(wParam);
        changed(window);
        return 1;
    case CTL_RULER_SHOW_TABS:
        s->tabRow = wParam != 0;
        changed(window);
        return 1;
    case CTL_RULER_SET_TABS: {
        const auto* stops = reinterpret_cast<const int32_t*>(lParam);
        // Checked before anything changes, so a refused list leaves the old stops in place.
        if (wParam > CTL_RULER_MAX_TABS || (wParam && !stops)) return 0;
        s->tabCount = static_cast<int>(wParam);
        std::copy(stops, stops + s->tabCount, s->tabs);
        sortTabs(s);
        // The old index no longer names the same stop, so a drag under way ends here.
        s->dragged = -1;
        changed(window);
        return 1;
    }
    case CTL_RULER_GET_TAB_COUNT: return s->tabCount;
    case CTL_RULER_GET_TABS: {
        auto* out = reinterpret_cast<int32_t*>(lParam);
        // Copies no more than the caller has room for; a null buffer gets nothing and the answer
        // is 0.
        const int n = out ? std::min(s->tabCount, static_cast<int>(wParam)) : 0;
        std::copy(s->tabs, s->tabs + n, out);
        return n;
    }
    default: return 0;
    }
}

}  // namespace quorvel
