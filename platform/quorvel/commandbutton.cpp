// Push buttons whose caption names a picture ("rtarrow|0x00ffffff"): the button is drawn
// by the system with an empty caption and the picture drawn over it. The pictures are
// arrows, and the preview's magnifier ("zoom"), printer ("printer") and door ("close").
#include <cstring>
#include <string>

#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

// Superclasses the system button so that a caption such as "zoom|..." becomes a picture. At
// creation the caption is turned into an Arrow, kept as a window property, and the system button
// is given an empty caption instead. From then on each message goes to the system procedure first,
// and after those that may have redrawn the button the picture is drawn over the result. The
// property is the one piece of state per window and is removed on WM_NCDESTROY.
enum Arrow { NoArrow, Right, Left, DoubleLeft, Up, Down, DoubleRight, Zoom, Printer, Close };

const char kArrowProperty[] = "QvArrow";

// The bar is what marks a picture: "zoom" alone stays an ordinary caption, while "zoom|" gives
// Zoom. Text after the bar is not read, and an unknown name before it leaves the caption as it is.
Arrow arrowOf(const char* caption) {
    if (!caption) return NoArrow;
    const char* bar = std::strchr(caption, '|');
    if (!bar) return NoArrow;
    const std::string name(caption, bar);
    if (name == "rtarrow") return Right;
    if (name == "lfarrow") return Left;
    if (name == "dlfarrow") return DoubleLeft;
    if (name == "uparrow") return Up;
    if (name == "dwarrow") return Down;
    if (name == "drtarrow") return DoubleRight;
    if (name == "zoom") return Zoom;
    if (name == "printer") return Printer;
    if (name == "close") return Close;
    return NoArrow;
}

// GetPropA gives null for a window without the property, which converts to NoArrow because that is
// the enum's zero value.
Arrow storedArrow(HWND window) {
    return static_cast<Arrow>(reinterpret_cast<uintptr_t>(GetPropA(window, kArrowProperty)));
}

// One triangle pointing in the direction, centred on (cx, cy), r pixels from centre to tip.
void triangle(HDC dc, Arrow direction, int cx, int cy, int r) {
    POINT p[3];
    // With r = 6, Right has its tip at cx + 6 and its base at cx - 3, running from cy - 6 to cy +
    // 6. Left is handled by the default case.
    switch (direction) {
    case Right: p[0] = {cx + r, cy}; p[1] = {cx - r / 2, cy - r}; p[2] = {cx - r / 2, cy + r}; break;
    case Up: p[0] = {cx, cy - r}; p[1] = {cx - r, cy + r / 2}; p[2] = {cx + r, cy + r / 2}; break;
    case Down: p[0] = {cx, cy + r}; p[1] = {cx - r, cy - r / 2}; p[2] = {cx + r, cy - r / 2}; break;
    default: p[0] = {cx - r, cy}; p[1] = {cx + r / 2, cy - r}; p[2] = {cx + r / 2, cy + r}; break;
    }
    Polygon(dc, p, 3);
}

// Without a DC the picture goes straight to the screen, so a hidden window is skipped. A DC passed
// in is drawn into whatever the visibility, and stays the caller's to release.
void drawArrow(HWND window, Arrow arrow, HDC into = nullptr) {
    if (!into && !IsWindowVisible(window)) return;
    RECT client;
    GetClientRect(window, &client);
    // This message comes back through commandButtonProc, but BM_GETSTATE is not in mayRepaint, so
    // it does not start another drawing.
    const bool pushed = (SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    const int shift = pushed ? 1 : 0;
    const int cx = (client.left + client.right) / 2 + shift;
    const int cy = (client.top + client.bottom) / 2 + shift;
    // A quarter of the shorter side: a 75 by 23 button gives r = 5. The floor of 2 keeps the
    // shapes from collapsing on tiny buttons.
    int r = ((client.bottom - client.top) < (client.right - client.left) ? client.bottom - client.top
                                                                           : client.right - client.left) / 4;
    if (r < 2) r = 2;
    HDC dc = into ? into : GetDC(window);
    const COLORREF colour = GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (arrow == DoubleLeft || arrow == DoubleRight) {
        const Arrow single = arrow == DoubleLeft ? Left : Right;
        // The two centres lie r / 2 + 1 to either side: with r = 6 they are cx - 4 and cx + 4, so
        // the triangles overlap slightly.
        triangle(dc, single, cx - r / 2 - 1, cy, r);
        triangle(dc, single, cx + r / 2 + 1, cy, r);
    } else if (arrow == Zoom) {
        // A lens with its handle down to the right.
        HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, cx - r - 1, cy - r - 1, cx + r / 2 + 1, cy + r / 2 + 1);
        SelectObject(dc, hollow);
        // Two strokes one pixel apart make the handle thicker than the lens outline.
        for (int w = 0; w < 2; ++w) {
            MoveToEx(dc, cx + r / 2 - 1 + w, cy + r / 2 - 1, nullptr);
            LineTo(dc, cx + r + 2 + w, cy + r + 2);
        }
    } else if (arrow == Printer) {
        // Paper above, the printer's body, and the sheet coming out.
        HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, cx - r / 2 - 1, cy - r - 1, cx + r / 2 + 2, cy);
        SelectObject(dc, hollow);
        // The solid brush is selected again here, so the body covers the lower part of the paper;
        // the white sheet drawn next covers part of the body in turn.
        Rectangle(dc, cx - r - 2, cy - r / 3, cx + r + 3, cy + r / 2 + 1);
        HGDIOBJ white = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, cx - r / 2 - 1, cy + r / 4, cx + r / 2 + 2, cy + r + 2);
        SelectObject(dc, white);
    } else if (arrow == Close) {
        // An open door with an arrow leaving through it.
        HGDIOBJ hollow = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, cx - r - 1, cy - r - 1, cx + 1, cy + r + 2);
        SelectObject(dc, hollow);
        MoveToEx(dc, cx - r / 2, cy, nullptr);
        LineTo(dc, cx + r + 1, cy);
        triangle(dc, Right, cx + r, cy, r / 2 + 1);
    } else {
        triangle(dc, arrow, cx, cy, r);
    }
    // The DC's own pen and brush go back before the deletes, because selected objects cannot be
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    if (!into) ReleaseDC(window, dc);
}

// Messages after which the system may have drawn the button again.
bool mayRepaint(UINT message) {
    // The system button also draws outside WM_PAINT, for example on a press or a focus change, and
    // that would wipe the picture until the next paint.
    switch (message) {
    case WM_PAINT: case BM_SETSTATE: case BM_SETSTYLE: case WM_ENABLE: case WM_SETFOCUS: case WM_KILLFOCUS:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_CAPTURECHANGED:
    case WM_KEYDOWN: case WM_KEYUP: case WM_UPDATEUISTATE: case WM_SYSCOLORCHANGE: case WM_SETTEXT:
        return true;
    default:
        return false;
    }
}

}  // namespace

LRESULT CALLBACK commandButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const Arrow arrow = arrowOf(create->lpszName);
        if (arrow != NoArrow) {
            // Stored before the base procedure runs, so that WM_CREATE and later messages find it.
            SetPropA(window, kArrowProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(arrow)));
            // The caller's structure is const, so a copy carries the empty name. Without it the
            // system button would take the raw "name|colour" text as its caption.
            CREATESTRUCTA blank = *create;
            blank.lpszName = "";
            return callBase(BaseButton, window, message, wParam, reinterpret_cast<LPARAM>(&blank));
        }
    }
    // WM_CREATE brings the original name again in its own structure, so it is blanked a second
    // time.
    if (message == WM_CREATE && storedArrow(window) != NoArrow) {
        CREATESTRUCTA blank = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        blank.lpszName = "";
        return callBase(BaseButton, window, message, wParam, reinterpret_cast<LPARAM>(&blank));
    }
    // Properties must be removed before the window is gone; the drawing code below skips this
    // message.
    if (message == WM_NCDESTROY) RemovePropA(window, kArrowProperty);
    // The base runs first because its drawing would otherwise cover the picture.
    const LRESULT result = callBase(BaseButton, window, message, wParam, lParam);
    if (message == WM_PRINTCLIENT) {
        // Printed into a context (PrintWindow): the arrow goes there too.
        if (const Arrow arrow = storedArrow(window); arrow != NoArrow) drawArrow(window, arrow, reinterpret_cast<HDC>(wParam));
    } else if (message != WM_NCDESTROY && mayRepaint(message)) {
        const Arrow arrow = storedArrow(window);
        if (arrow != NoArrow) drawArrow(window, arrow);
    }
    return result;
}

}  // namespace quorvel
