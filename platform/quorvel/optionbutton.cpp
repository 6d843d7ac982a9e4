// The option button: a picture button that stays down (radio and check styles) with an
// indeterminate third state for a mixed selection.
#include <cstring>

#include "buttonpictures.h"
#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

// Implements a button with three states, 0 up, 1 down and 2 indeterminate, held in the window's
// extra bytes next to a flag for a press in progress. Mouse messages set and clear the flag, and a
// release inside the button ends in click, which changes the state, clears the group for radio
// buttons and notifies the parent. State changes only invalidate the window; paint then rebuilds
// the whole look from the extra bytes and the window text.
constexpr int kStateOffset = 0;
// Placed right after the state; both must fit in the cbWndExtra that registerOne asks for.
constexpr int kPressedOffset = sizeof(LONG_PTR);

LONG_PTR stateOf(HWND w) { return GetWindowLongPtrA(w, kStateOffset); }
// An unchanged state causes no repaint. Erasing is not requested because paint fills the whole
// client area.
void setState(HWND w, LONG_PTR state) {
    if (stateOf(w) == state) return;
    SetWindowLongPtrA(w, kStateOffset, state);
    InvalidateRect(w, nullptr, FALSE);
}
bool isOptionButton(HWND w) {
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    return lstrcmpiA(cls, CTL_CLASS_NAME_OPTIONBUTTON) == 0;
}
bool isCheckStyle(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & CTL_OPTION_CHECK) != 0; }

// The radio buttons of the button's group: back to the WS_GROUP one, forward to the next.
void clearGroupMates(HWND button) {
    // With A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, clears A and B, and
    // stops at D. A sibling of another class also ends the group.
    HWND first = button;
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev || !isOptionButton(prev)) break;
        first = prev;
    }
    for (HWND w = first; w && isOptionButton(w); w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongA(w, GWL_STYLE) & WS_GROUP)) break;
        // Check-style buttons inside the group keep their own state.
        if (w != button && !isCheckStyle(w)) setState(w, 0);
    }
}

void click(HWND w) {
    if (isCheckStyle(w)) {
        // An indeterminate button goes to 1, as does one that is up; only 1 goes to 0.
        setState(w, stateOf(w) == 1 ? 0 : 1);
    } else {
        setState(w, 1);
        clearGroupMates(w);
    }
    const int id = GetDlgCtrlID(w);
    // Sent after the group is settled, so a parent that queries the buttons sees the new states. A
    // radio button that was already down notifies as well.
    SendMessageA(GetParent(w), CTL_OPTION_NOTIFY, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(w));
}

void paint(HWND w, HDC dc) {
    RECT r;
    GetClientRect(w, &r);
    char text[64] = {};
    GetWindowTextA(w, text, sizeof text);
    const PictureText picture = parsePictureText(text);
    const LONG_PTR state = stateOf(w);
    const bool down = state == 1 || GetWindowLongPtrA(w, kPressedOffset) != 0;
    HBRUSH face = CreateSolidBrush(picture.hasColour ? picture.background : GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &r, face);
    DeleteObject(face);
    if (state == 2) {
        // Indeterminate: a light dither over the face.
        static const WORD kDots[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        // Rows of a one-bit bitmap are padded to 16 bits, hence one WORD for each of the eight
        // rows.
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, kDots);
        HBRUSH dither = CreatePatternBrush(bits);
        // A monochrome pattern takes its 0 bits from the text colour and its 1 bits from the
        // background colour.
        const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        const COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        RECT inner = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        FillRect(dc, &inner, dither);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        DeleteObject(dither);
        DeleteObject(bits);
    }
    RECT edge = r;
    DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT area = r;
    if (down) OffsetRect(&area, 1, 1);
    const COLORREF ink = GetSysColor(IsWindowEnabled(w) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // A name without a picture is shown as the button's text.
    if (!drawButtonPicture(dc, picture.name, area, ink)) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        DrawTextA(dc, picture.name, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace

LRESULT CALLBACK optionButtonProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK: return stateOf(w);
    // Values above 2 are stored as 0. No notification is sent, unlike with BM_CLICK.
    case BM_SETCHECK: setState(w, wParam <= 2 ? static_cast<LONG_PTR>(wParam) : 0); return 0;
    case BM_CLICK: click(w); return 0;
    case WM_GETDLGCODE: return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsWindowEnabled(w)) return 0;
        SetWindowLongPtrA(w, kPressedOffset, 1);
        // Capture brings the release here even when the mouse has left the button.
        SetCapture(w);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        if (!GetWindowLongPtrA(w, kPressedOffset)) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds nothing to undo.
        SetWindowLongPtrA(w, kPressedOffset, 0);
        ReleaseCapture();
        InvalidateRect(w, nullptr, FALSE);
        RECT r;
        GetClientRect(w, &r);
        // Coordinates can be negative under capture: a low word of 0xFFFB must read as -5, not
        // 65531. A release outside the client area cancels the click.
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (PtInRect(&r, p)) click(w);
        return 0;
    }
    // Losing the capture midway drops the press without a click.
    case WM_CAPTURECHANGED:
        if (GetWindowLongPtrA(w, kPressedOffset)) {
            SetWindowLongPtrA(w, kPressedOffset, 0);
            InvalidateRect(w, nullptr, FALSE);
        }
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
        // The default procedure stores the new text first, and the next paint parses it afresh.
        const LRESULT result = DefWindowProcA(w, message, wParam, lParam);
        InvalidateRect(w, nullptr, TRUE);
        return result;
    }
    // Reports the background as erased, which avoids flicker since paint covers it all.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        paint(w, dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: paint(w, reinterpret_cast<HDC>(wParam)); return 0;
    default: return DefWindowProcA(w, message, wParam, lParam);
    }
}

}  // namespace quorvel
