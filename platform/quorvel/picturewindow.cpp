// The picture window: a framed picture with a selected state, telling its owner's
// callback of the mouse.
#include <cstdlib>

#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

// Shows a picture from a heap copy of the creation record, kept in the window's extra bytes from
// WM_NCCREATE to WM_NCDESTROY beside a selected flag. Mouse messages go to the record's callback,
// whose answer becomes the message result, and painting calls it too.
constexpr int kRecordOffset = 0;   // the control's copy of its creation record
// The flag fills bytes 12 to 15, clear of the record pointer, so the window class must reserve at
// least 16 extra bytes.
constexpr int kSelectedOffset = 12;  // 32-bit: selected

CtlPictureCreate* recordOf(HWND window) {
    return reinterpret_cast<CtlPictureCreate*>(GetWindowLongPtrA(window, kRecordOffset));
}

// Answers 0 when there is no record, as after WM_NCDESTROY, or no callback.
LRESULT notify(HWND window, UINT code, WPARAM wParam, LPARAM lParam) {
    const CtlPictureCreate* record = recordOf(window);
    return record && record->notify ? record->notify(window, code, wParam, lParam) : 0;
}

// The order sets what covers what: background, picture, the callback's own drawing, then the
// selection handles.
void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (const CtlPictureCreate* r = recordOf(window)) {
        CtlDrawPicture(dc, &client, r->frameKind, r->style, &r->colors, r->sourceKind, r->sizeMode, r->scaleX,
                       r->scaleY, &r->picture);
        if (r->notify) r->notify(window, CTL_NOTE_DRAW, reinterpret_cast<WPARAM>(dc), 0);
    }
    if (GetWindowLongA(window, kSelectedOffset)) {
        constexpr int size = 5;
        // In a client area of 100 by 80 the handles start at x 0 or 95 and y 0 or 75; FillRect
        // leaves out the right and bottom edges, so they end flush with the border.
        const POINT corners[4] = {{client.left, client.top},
                                  {client.right - size, client.top},
                                  {client.left, client.bottom - size},
                                  {client.right - size, client.bottom - size}};
        for (const POINT& c : corners) {
            RECT handle = {c.x, c.y, c.x + size, c.y + size};
            FillRect(dc, &handle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto* copy = static_cast<CtlPictureCreate*>(std::calloc(1, sizeof(CtlPictureCreate)));
        // FALSE here makes the window's creation fail.
        if (!copy) return FALSE;
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The caller's record need not outlive creation. Without one the zeros from calloc stand,
        // so there is no callback.
        if (create->lpCreateParams) *copy = *static_cast<const CtlPictureCreate*>(create->lpCreateParams);
        SetWindowLongPtrA(window, kRecordOffset, reinterpret_cast<LONG_PTR>(copy));
        break;
    }
    case WM_NCDESTROY:
        std::free(recordOf(window));
        SetWindowLongPtrA(window, kRecordOffset, 0);
        break;
    case WM_ERASEBKGND:
        // Claims the erasing as done, since paint fills the whole client area itself; this avoids
        // flicker.
        return 1;
    case WM_PAINT:
        paint(window);
        return 0;
    case CTL_PICTURE_SET_SELECTED:
        // Compared as truth values, so sending 5 to a window already selected causes no repaint.
        if ((GetWindowLongA(window, kSelectedOffset) != 0) != (wParam != 0)) {
            SetWindowLongA(window, kSelectedOffset, wParam ? 1 : 0);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case CTL_PICTURE_GET_SELECTED:
        return GetWindowLongA(window, kSelectedOffset) ? 1 : 0;
    case WM_LBUTTONDOWN:
        return notify(window, CTL_NOTE_PRESS, wParam, lParam);
    case WM_LBUTTONUP:
        return notify(window, CTL_NOTE_RELEASE, wParam, lParam);
    case WM_MOUSEMOVE:
        return notify(window, CTL_NOTE_MOVE, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return notify(window, CTL_NOTE_DOUBLE_CLICK, wParam, lParam);
    case WM_RBUTTONDOWN:
        return notify(window, CTL_NOTE_RIGHT_BUTTON, wParam, lParam);
    case WM_CAPTURECHANGED:
        // The owner's gesture on this window cannot go on without the capture.
        notify(window, CTL_NOTE_CAPTURE_LOST, 0, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace quorvel
