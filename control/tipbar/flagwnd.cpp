/*
 * Measures a text, makes a popup just large enough for it below a given point, and paints the text
 * there. ShowFlag prepares the font and stores the text as the window's title, which OnPaint reads
 * back. The font must therefore live as long as the window, and PostNcDestroy frees it. The window
 * class name is shared by all tips and registered on first use.
 */
#include "flagwnd.h"

IMPLEMENT_DYNAMIC(CFlagWnd, CWnd)

BEGIN_MESSAGE_MAP(CFlagWnd, CWnd)
ON_MESSAGE(WM_PAINT, CFlagWnd::OnPaint)
ON_MESSAGE(WM_SETFOCUS, CFlagWnd::OnSetFocus)
END_MESSAGE_MAP()

namespace {
const char* g_tipClass = nullptr;
}  // namespace

const char* TipClassName() {
    // A failed registration leaves the pointer null, so the next call tries again.
    if (!g_tipClass) g_tipClass = ClRegisterWndClass(0);
    return g_tipClass;
}

// Windows refuses to unregister a class that still has windows, so the tips must be gone first. A
// later TipClassName call registers anew.
void UnregisterTipClass() {
    if (g_tipClass) ClUnregisterWndClass(g_tipClass);
    g_tipClass = nullptr;
}

void CFlagWnd::PostNcDestroy() {
    m_font.DeleteObject();
    // This must stay the last statement: no member may be touched after it.
    if (m_deleteItself) delete this;
}

BOOL CFlagWnd::ShowFlag(const char* text, CWnd* owner, int x, int y, BOOL deleteItself) {
    if (!text || !owner) return FALSE;
    CDC measure;
    if (!measure.CreateCompatibleDC(nullptr)) return FALSE;
    m_font.DeleteObject();
    LOGFONTA font = {};
    // Eight points in pixels; the minus sign asks for character height without internal leading.
    // At 96 dpi, 8 * 96 / 72 rounds to 11.
    font.lfHeight = -MulDiv(8, GetDeviceCaps(measure, LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynA(font.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    if (!m_font.CreateFontIndirect(font)) return FALSE;
    SIZE extent = {};
    {
        CSelectObject select(measure, m_font.GetSafeHandle());
        GetTextExtentPoint32A(measure, text, lstrlenA(text), &extent);
    }
    POINT at = {x, y};
    owner->ClientToScreen(&at);
    RECT r = {at.x, at.y, at.x + extent.cx, at.y + extent.cy};
    // Moves the tip down by about two thirds of the cursor's height, so the pointer doesn't cover
    // it: 21 pixels for a cursor of 32.
    OffsetRect(&r, 0, MulDiv(GetSystemMetrics(SM_CYCURSOR), 67, 100));
    InflateRect(&r, m_marginX, m_marginY);
    m_deleteItself = deleteItself ? 1 : 0;
    const char* cls = TipClassName();
    if (!cls) return FALSE;
    // A popup's parent argument is its owner: the tip floats above its bar.
    if (!CreateEx(0, cls, text, WS_POPUP | WS_BORDER | WS_DISABLED, r, owner, 0)) return FALSE;
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

LRESULT CFlagWnd::OnPaint(WPARAM, LPARAM) {
    CPaintDC paint(this);
    RECT r;
    GetClientRect(&r);
    CBrush yellow;
    if (yellow.CreateSolidBrush(RGB(255, 255, 128))) FillRect(paint, &r, yellow);
    // One less than the margin ShowFlag added, because the window's border already takes a pixel.
    // With a margin of 3 the text starts 1 + 2 pixels inside the window.
    InflateRect(&r, -(m_marginX - 1), -(m_marginY - 1));
    CSelectObject font(paint, m_font.GetSafeHandle());
    SetBkMode(paint, TRANSPARENT);
    SetTextAlign(paint, TA_LEFT | TA_TOP);
    SetTextColor(paint, GetSysColor(COLOR_WINDOWTEXT));
    char text[256] = {};
    GetWindowTextA(m_hWnd, text, sizeof text);
    TextOutA(paint, r.left, r.top, text, lstrlenA(text));
    return 0;
}

LRESULT CFlagWnd::OnSetFocus(WPARAM, LPARAM) {
    // Focus given to the tip goes on to its owner, or to the parent if there is none.
    HWND to = GetWindow(m_hWnd, GW_OWNER);
    if (!to) to = ::GetParent(m_hWnd);
    if (to) {
        ::SetFocus(to);
        return 0;
    }
    return Default();
}
