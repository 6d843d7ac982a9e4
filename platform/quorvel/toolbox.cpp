// The tool box: a grid of bitmap buttons of one size, one of them selected, telling its
// parent when the user picks another.
#include <cstdlib>

#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

// Upper bound on the buttons a box can hold. The bitmap array has this fixed size, and count()
// caps the grid to it.
constexpr int kMaxButtons = 32;

// One of these lives on the heap for each window, with its address in the window's extra bytes at
// offset 0, so the window class must reserve room for a pointer there.
struct ToolBox {
    int columns, rows;
    int width, height;  // one button, pixels
    int selected;
    HBITMAP bitmaps[kMaxButtons];
};

ToolBox* stateOf(HWND window) { return reinterpret_cast<ToolBox*>(GetWindowLongPtrA(window, 0)); }

// A grid larger than the array is cut off at its end: 5 columns by 8 rows would be 40 cells, but
// the count is 32.
int count(const ToolBox* t) { return t->columns * t->rows < kMaxButtons ? t->columns * t->rows : kMaxButtons; }

// Cells run left to right, then down. With 3 columns of 24 by 24 buttons, index 4 is column 1, row
// 1, giving the rectangle 24, 24, 48, 48. Columns must not be zero, since both divisions use it.
RECT cellRect(const ToolBox* t, int index) {
    const int column = index % t->columns, row = index / t->columns;
    return RECT{column * t->width, row * t->height, (column + 1) * t->width, (row + 1) * t->height};
}

void paint(HWND window, const ToolBox* t) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HDC source = CreateCompatibleDC(dc);
    for (int i = 0; t->columns > 0 && i < count(t); ++i) {
        RECT cell = cellRect(t, i);
        const bool down = i == t->selected;
        if (t->bitmaps[i]) {
            BITMAP bm = {};
            GetObjectA(t->bitmaps[i], sizeof bm, &bm);
            HGDIOBJ old = SelectObject(source, t->bitmaps[i]);
            const int shift = down ? 1 : 0;
            // The picture is stretched to the cell less 2 pixels on each side, so a 24 pixel
            // button shows 20. The selected one moves 1 pixel right and down to look pressed.
            StretchBlt(dc, cell.left + 2 + shift, cell.top + 2 + shift, cell.right - cell.left - 4,
                       cell.bottom - cell.top - 4, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            // The bitmap must leave the memory DC before the next one is selected and before the
            // DC is deleted.
            SelectObject(source, old);
        }
        // The edge goes on after the picture, because a shifted picture reaches 1 pixel into the
        // right and bottom edge.
        DrawEdge(dc, &cell, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    DeleteDC(source);
    EndPaint(window, &ps);
}

}  // namespace

LRESULT CALLBACK toolBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolBox* t = stateOf(window);
    switch (message) {
    case WM_NCCREATE: {
        auto* state = static_cast<ToolBox*>(std::calloc(1, sizeof(ToolBox)));
        // Returning FALSE here makes the creation of the window fail.
        if (!state) return FALSE;
        state->columns = state->rows = 1;
        state->width = state->height = 24;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
        break;
    }
    case WM_NCDESTROY:
        std::free(t);
        SetWindowLongPtrA(window, 0, 0);
        break;
    // Claims the erase as done, since paint() fills the whole client area itself; this avoids
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (t) {
            paint(window, t);
            return 0;
        }
        break;
    case CTL_TOOLBOX_GET_SELECTED: return t ? t->selected : 0;
    case CTL_TOOLBOX_SET_SIZE:
        if (t && LOWORD(lParam) && HIWORD(lParam)) {
            t->width = LOWORD(lParam);
            t->height = HIWORD(lParam);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case CTL_TOOLBOX_SET_BITMAP:
        if (!t || wParam >= kMaxButtons) return 0;
        // Only the handle is kept, and it is not deleted with the box. A null handle leaves the
        // button with its edge alone.
        t->bitmaps[wParam] = reinterpret_cast<HBITMAP>(lParam);
        InvalidateRect(window, nullptr, FALSE);
        return 1;
    case CTL_TOOLBOX_SELECT:
        if (!t || static_cast<int>(wParam) >= count(t)) return 0;
        // With lParam zero the message only tests whether the index is in the grid. Selecting this
        // way does not notify the parent.
        if (lParam && t->selected != static_cast<int>(wParam)) {
            t->selected = static_cast<int>(wParam);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 1;
    case CTL_TOOLBOX_SET_GRID:
        if (t && LOWORD(lParam) && HIWORD(lParam)) {
            t->columns = LOWORD(lParam);
            t->rows = HIWORD(lParam);
            // A selection that falls outside the new grid goes back to the first button: index 7
            // survives 2 by 4 but not 2 by 3.
            if (t->selected >= count(t)) t->selected = 0;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (t && t->width > 0 && t->height > 0) {
            // Mouse coordinates are signed 16-bit values, so the cast keeps a negative position
            // negative instead of turning it into a large one.
            const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
            if (x < 0 || y < 0) return 0;
            const int column = x / t->width, row = y / t->height;
            if (column >= t->columns || row >= t->rows) return 0;
            const int index = row * t->columns + column;
            t->selected = index;
            InvalidateRect(window, nullptr, FALSE);
            // Paints the pressed look at once, because SendMessageA does not return until the
            // parent has handled the pick.
            UpdateWindow(window);
            SendMessageA(GetParent(window), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(window), CTL_TOOLBOX_NOTE_PICKED), reinterpret_cast<LPARAM>(window));
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The panel: a small floating dialog in the button face colour with a raised edge.
LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The base dialog paints first so that the edge lands on top. GetDC then covers the whole
        // client area, not just the part that needed repainting.
        const LRESULT result = callBase(BaseDialog, window, message, wParam, lParam);
        HDC dc = GetDC(window);
        RECT client;
        GetClientRect(window, &client);
        DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
        ReleaseDC(window, dc);
        return result;
    }
    return callBase(BaseDialog, window, message, wParam, lParam);
}

}  // namespace quorvel
