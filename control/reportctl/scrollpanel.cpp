/*
 * Paints a report page in a child window and scrolls it. Page, client and scroll sizes are kept in
 * thousandths of an inch, and the report converts them to pixels when drawing or moving the
 * window. ComputeSizes supplies the page size and OnSize the client size; SetBarRange derives each
 * bar's maximum from them and clips the position, which Scroll then moves and DrawPage paints
 * from. CReportPanel answers the virtual switches that say whether to draw and show bars.
 */
#include "scrollpanel.h"

#include <windowsx.h>

#include "cgrereport.h"
#include "reportctlprops.h"

BEGIN_MESSAGE_MAP(CScrollPanel, CWnd)
ON_MESSAGE(WM_PAINT, CScrollPanel::OnPaint)
ON_MESSAGE(WM_SIZE, CScrollPanel::OnSize)
ON_MESSAGE(WM_HSCROLL, CScrollPanel::OnHScroll)
ON_MESSAGE(WM_VSCROLL, CScrollPanel::OnVScroll)
ON_MESSAGE(WM_SETCURSOR, CScrollPanel::OnSetCursor)
END_MESSAGE_MAP()

namespace {
HBRUSH g_panelBrush = nullptr;
const char* g_panelClass = nullptr;
}  // namespace

const char* PanelClassName() {
    // A failed registration leaves g_panelClass null, so the next call tries again with the brush
    // already made.
    if (g_panelClass) return g_panelClass;
    if (!g_panelBrush) g_panelBrush = CreateSolidBrush(RGB(255, 255, 255));
    g_panelClass = ClRegisterWndClass(CS_DBLCLKS | CS_GLOBALCLASS, nullptr, g_panelBrush, nullptr);
    return g_panelClass;
}

void UnregisterPanelClass(HINSTANCE) {
    if (g_panelClass) ClUnregisterWndClass(g_panelClass);
    g_panelClass = nullptr;
    if (g_panelBrush) DeleteObject(g_panelBrush);
    g_panelBrush = nullptr;
}

CScrollPanel::CScrollPanel() {
    // An information context is enough to measure the default font; if either call fails, the
    // header's 10 pixels stay.
    CDC display;
    if (!display.CreateIC("DISPLAY")) return;
    TEXTMETRICA metrics = {};
    if (GetTextMetricsA(display, &metrics)) {
        m_charWidth = metrics.tmAveCharWidth;
        m_lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    }
}

bool CScrollPanel::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                            CWnd* parent, UINT id, void* param) {
    // Sizes come before the window, because creation can already send WM_SIZE and OnSize needs
    // them. So m_report and the switches must be set before this call.
    ComputeSizes();
    return CWnd::CreateEx(exStyle, className, title, style, rect, parent, id, param);
}

bool CScrollPanel::PreCreateWindow(CREATESTRUCTA& create) {
    if (!create.lpszClass) create.lpszClass = PanelClassName();
    return create.lpszClass != nullptr;
}

void CScrollPanel::ComputeSizes() {
    if (!m_report || !HasPage()) return;
    // Without a report handle the page falls back to 8.5 by 11 inches, but a size already set is
    // kept.
    if (!m_report->GetHandle()) {
        if (!m_pageWidth) m_pageWidth = 8500;
        if (!m_pageHeight) m_pageHeight = 11000;
    } else {
        GrePageSize size = {};
        if (m_report->GetPageSize(&size)) {
            m_pageWidth = size.width;
            m_pageHeight = size.height;
        }
    }
    m_hBarHeight = m_report->PixelsToInches(GetSystemMetrics(SM_CYHSCROLL), 1);
    m_vBarWidth = m_report->PixelsToInches(GetSystemMetrics(SM_CXVSCROLL), 0);
}

void CScrollPanel::SetBarRange(int bar) {
    if (!m_hWnd) return;
    if (!WantsScrollBars()) {
        ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        return;
    }
    if (!HasPage()) {
        SetScrollRange(m_hWnd, bar, 0, 100, FALSE);
        SetScrollPos(m_hWnd, bar, 0, TRUE);
        return;
    }
    const bool horizontal = bar == SB_HORZ;
    int32_t& maximum = horizontal ? m_hMax : m_vMax;
    int32_t& position = horizontal ? m_hPos : m_vPos;
    // The other bar's thickness lets the view run that far past the page's edge. Page 8500, client
    // 6000 and bar 177 give 2677, so a position of 3000 is pulled back to 2677.
    maximum = horizontal ? m_pageWidth - m_clientWidth + m_vBarWidth : m_pageHeight - m_clientHeight + m_hBarHeight;
    if (maximum < 0) maximum = 0;
    if (position > maximum) position = maximum;
    SetScrollRange(m_hWnd, bar, 0, maximum, FALSE);
    SetScrollPos(m_hWnd, bar, position, TRUE);
}

void CScrollPanel::UpdateScrollBars() {
    if (!m_hWnd) return;
    if (WantsScrollBars()) {
        SetBarRange(SB_HORZ);
        SetBarRange(SB_VERT);
    }
    // Comes after the ranges, since setting an empty range hides a bar by itself.
    ShowScrollBar(m_hWnd, SB_BOTH, WantsScrollBars() ? TRUE : FALSE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CScrollPanel::DrawPage(HDC device) {
    if (!HasPage() || !CanDraw() || !m_report || !m_report->GetEngineWindow() || !m_report->GetHandle() ||
        !m_report->IsRunOpen())
        return 0;
    // Shifts the origin by the scroll position: with m_vPos at 1000, the point one inch down the
    // page lands on the client's top edge.
    SetWindowOrgEx(device, m_report->InchesToPixels(m_hPos, 0), m_report->InchesToPixels(m_vPos, 1), nullptr);
    m_report->PaintPage(device);
    return 0;
}

LRESULT CScrollPanel::OnPaint(WPARAM, LPARAM) {
    // Made even when DrawPage declines to draw: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC paint(this);
    DrawPage(paint);
    return 0;
}

LRESULT CScrollPanel::OnSize(WPARAM, LPARAM lParam) {
    if (m_report) {
        m_clientWidth = m_report->PixelsToInches(GET_X_LPARAM(lParam), 0);
        m_clientHeight = m_report->PixelsToInches(GET_Y_LPARAM(lParam), 1);
    }
    SetBarRange(SB_HORZ);
    SetBarRange(SB_VERT);
    return Default();
}

// Turns the request into a signed distance and clips it to the range: at position 2600 of 2677, a
// line of 125 moves only 77. The caller must have checked m_report.
void CScrollPanel::Scroll(int bar, int code, int thumb) {
    const bool horizontal = bar == SB_HORZ;
    int32_t& position = horizontal ? m_hPos : m_vPos;
    const int32_t maximum = horizontal ? m_hMax : m_vMax;
    const int32_t line = horizontal ? m_report->PixelsToInches(3 * m_charWidth, 0)
                                    : m_report->PixelsToInches(m_lineHeight, 1);
    const int32_t page = horizontal ? m_clientWidth : m_clientHeight;
    int32_t d = 0;
    switch (code) {
        case SB_LINEUP: d = -line; break;
        case SB_LINEDOWN: d = line; break;
        case SB_PAGEUP: d = -page; break;
        case SB_PAGEDOWN: d = page; break;
        case SB_THUMBPOSITION: d = thumb - position; break;
        case SB_TOP: d = -position; break;
        case SB_BOTTOM: d = maximum - position; break;
        default: return;  // thumb tracking and the end of scrolling move nothing
    }
    if (d < -position) d = -position;
    if (d > maximum - position) d = maximum - position;
    if (d != 0) {
        const int32_t old = position;
        position += d;
        const int axis = horizontal ? 0 : 1;
        // Converting both positions, not d, moves the window by exactly the pixels between the old
        // and new origins of DrawPage, whatever the rounding. A growing position gives a negative
        // p, so the contents move left or up.
        const int p = m_report->InchesToPixels(old, axis) - m_report->InchesToPixels(position, axis);
        RECT client;
        GetClientRect(&client);
        ScrollWindow(m_hWnd, horizontal ? p : 0, horizontal ? 0 : p, &client, &client);
        SetScrollPos(m_hWnd, bar, position, TRUE);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
    Default();
}

// The thumb's position of a scroll message. Positions are thousandths of an inch, so a
// page over 32.7 inches passes 0x7FFF and one over 65.5 inches 0xFFFF: the message's
// word is unsigned, and the bar's own 32-bit track position stands for it when its low
// word is the message's.
int CScrollPanel::ThumbOf(int bar, WPARAM wParam) const {
    // Position 70000 (0x11170) arrives as 0x1170; the low words agree, so 70000 is returned.
    const int thumb = HIWORD(wParam);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (::GetScrollInfo(m_hWnd, bar, &info) && (info.nTrackPos & 0xFFFF) == thumb) return info.nTrackPos;
    return thumb;
}

LRESULT CScrollPanel::OnHScroll(WPARAM wParam, LPARAM lParam) {
    // A nonzero lParam means a separate scroll bar control sent the message, not the window's own
    // bar.
    if (lParam || !HasPage() || !m_report) return Default();
    Scroll(SB_HORZ, LOWORD(wParam), ThumbOf(SB_HORZ, wParam));
    return 0;
}

LRESULT CScrollPanel::OnVScroll(WPARAM wParam, LPARAM lParam) {
    if (lParam || !HasPage() || !m_report) return Default();
    Scroll(SB_VERT, LOWORD(wParam), ThumbOf(SB_VERT, wParam));
    return 0;
}

LRESULT CScrollPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            // Clicks reach the control in its own coordinates.
            HWND parentWindow = ::GetParent(m_hWnd);
            CWnd* parent = CWnd::FromHandlePermanent(parentWindow);
            if (!parent) return 0;
            RECT own, theirs;
            GetWindowRect(&own);
            ::GetWindowRect(parentWindow, &theirs);
            // With the panel 28 pixels below the parent's top, a click at y 10 is sent on as 38.
            const int y = GET_Y_LPARAM(lParam) + (own.top - theirs.top);
            return parent->SendMessage(message, wParam, MAKELPARAM(LOWORD(lParam), y));
        }
        default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CScrollPanel::OnSetCursor(WPARAM, LPARAM) {
    // Default is not called, so the parent is not asked for a cursor of its own.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return 0;
}

int CReportPanel::CanDraw() { return m_properties && (m_properties->m_flags & 16) ? 1 : 0; }
int CReportPanel::WantsScrollBars() { return m_properties && (m_properties->m_flags & 1) ? 1 : 0; }
int CReportPanel::HasPage() { return m_properties && (m_properties->m_flags & 2) ? 1 : 0; }
