/*
 * Adds tips, status bar prompts and sideways dragging to the tool bar. Mouse moves choose the
 * button under the cursor and start a timer; its tick shows the tip, or ends the cycle when the
 * cursor has left the bar. A press on a button goes to the base class and a press elsewhere starts
 * a drag, with m_dragging telling later moves and releases which one they serve. m_lastPoint
 * serves both: client coordinates for tips, screen coordinates during a drag.
 */
#include "hvtoolbar.h"

#include <windowsx.h>

#include "hvctl.h"

IMPLEMENT_DYNAMIC(CFlagWnd, CWnd)
IMPLEMENT_DYNAMIC(CHVToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CFlagWnd, CWnd)
ON_MESSAGE(WM_PAINT, CFlagWnd::OnPaint)
ON_MESSAGE(WM_SETFOCUS, CFlagWnd::OnSetFocus)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CHVToolBarEx, CToolBar)
ON_MESSAGE(WM_LBUTTONDOWN, CHVToolBarEx::OnLButtonDown)
ON_MESSAGE(WM_MOUSEMOVE, CHVToolBarEx::OnMouseMove)
ON_MESSAGE(WM_LBUTTONUP, CHVToolBarEx::OnLButtonUp)
ON_MESSAGE(WM_TIMER, CHVToolBarEx::OnTimer)
ON_MESSAGE(WM_CANCELMODE, CHVToolBarEx::OnCancelMode)
ON_MESSAGE(WM_KILLFOCUS, CHVToolBarEx::OnKillFocus)
END_MESSAGE_MAP()

namespace {
// The coordinates are signed: with the mouse captured, a point left of the bar is negative, and
// LOWORD would turn -5 into 65531.
POINT pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
// Milliseconds: the full wait before a first tip, next to none when a running cycle goes on to
// another button, and half a second after a larger move on the same button.
constexpr UINT kFirstTipDelay = 1000;
constexpr UINT kNextTipDelay = 10;
constexpr UINT kMovedTipDelay = 500;
constexpr UINT kIdlePrompt = 0xE001;
}  // namespace

// ---- tip window

namespace {
const char* g_tipClass = nullptr;
}  // namespace

const char* TipClassName() {
    if (!g_tipClass) g_tipClass = ClRegisterWndClass(0);
    return g_tipClass;
}

// Windows keeps a class that still has windows, so the tips must be gone first. Clearing the name
// lets TipClassName register again.
void UnregisterTipClass() {
    if (g_tipClass) ClUnregisterWndClass(g_tipClass);
    g_tipClass = nullptr;
}

void CFlagWnd::PostNcDestroy() {
    m_font.DeleteObject();
    // Only for a tip made with new; the bar's own tip is a member and passes FALSE.
    if (m_deleteItself) delete this;
}

BOOL CFlagWnd::ShowFlag(const char* text, CWnd* owner, int x, int y, BOOL deleteItself) {
    if (!text || !owner) return FALSE;
    CDC measure;
    if (!measure.CreateCompatibleDC(nullptr)) return FALSE;
    m_font.DeleteObject();
    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // are 8 * 96 / 72, rounded to 11 pixels.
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
    // Moves the tip clear of the cursor's image: a 32 pixel cursor gives 21 pixels down.
    OffsetRect(&r, 0, MulDiv(GetSystemMetrics(SM_CYCURSOR), 67, 100));
    InflateRect(&r, m_marginX, m_marginY);
    m_deleteItself = deleteItself ? 1 : 0;
    const char* cls = TipClassName();
    if (!cls) return FALSE;
    // A popup's parent argument is its owner: the tip floats above its bar.
    if (!CreateEx(0, cls, text, WS_POPUP | WS_BORDER | WS_DISABLED, r, owner, 0)) return FALSE;
    // Shows the tip without activating it, so the active window stays as it was.
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

LRESULT CFlagWnd::OnPaint(WPARAM, LPARAM) {
    CPaintDC paint(this);
    RECT r;
    GetClientRect(&r);
    CBrush yellow;
    if (yellow.CreateSolidBrush(RGB(255, 255, 128))) FillRect(paint, &r, yellow);
    // The border takes one pixel outside the client area, so an inset of 3 - 1 = 2 keeps the
    // margin of 3 that ShowFlag measured.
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
    HWND to = GetWindow(m_hWnd, GW_OWNER);
    if (!to) to = ::GetParent(m_hWnd);
    if (to) {
        ::SetFocus(to);
        return 0;
    }
    return Default();
}

// ---- tool bar

CHVToolBarEx::~CHVToolBarEx() {
    // The drag ends while the window still exists, because endDrag moves it and wipes the frame
    // off the screen.
    if (m_dragging) endDrag();
    stopTimer();
    hideTip();
    DestroyWindow();
}

void CHVToolBarEx::startTimer(UINT delay) {
    if (!m_hWnd) return;
    // Using the same id again replaces the running timer, so the wait starts afresh.
    m_tipTimer = static_cast<uint32_t>(SetTimer(m_hWnd, m_tipTimer ? m_tipTimer : 1, delay, nullptr));
    m_tipDelay = m_tipTimer ? delay : 0;
}

void CHVToolBarEx::stopTimer() {
    if (m_tipTimer && m_hWnd) KillTimer(m_hWnd, m_tipTimer);
    m_tipTimer = 0;
    m_tipDelay = 0;
}

void CHVToolBarEx::hideTip() {
    if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CHVToolBarEx::StopTipCycle() {
    stopTimer();
    hideTip();
    m_tipButton = -1;
}

// A tick does not stop the timer, so a nonzero m_tipTimer means that a cycle is running, with or
// without a visible tip. That is how the short delay is chosen over the first one.
void CHVToolBarEx::SetTipButton(int index) {
    if (index < 0) {
        StopTipCycle();
    } else if (m_tipButton < 0 || !m_tipTimer) {
        m_tipButton = index;
        startTimer(kFirstTipDelay);
    } else {
        stopTimer();
        hideTip();
        m_tipButton = index;
        startTimer(kNextTipDelay);
    }
    ShowPrompt(index);
}

void CHVToolBarEx::restingCheck(POINT point) {
    if (!m_tipTimer) return;
    const int dx = GetSystemMetrics(SM_CXDOUBLECLK), dy = GetSystemMetrics(SM_CYDOUBLECLK);
    // Measured from the previous move, not from where the cursor first rested. With a metric of 4
    // and a last x of 20, x from 16 to 23 leaves the timer alone and 24 restarts it.
    const RECT still = {m_lastPoint.x - dx, m_lastPoint.y - dy, m_lastPoint.x + dx, m_lastPoint.y + dy};
    if (!PtInRect(&still, point)) startTimer(kMovedTipDelay);
}

void CHVToolBarEx::ShowTip() {
    // The timer ticks on while a tip is up; those ticks end here.
    if (m_tip.m_hWnd || m_tipButton < 0) return;
    UINT id = 0, style = 0;
    int image = 0;
    GetButtonInfo(m_tipButton, id, style, image);
    char text[256] = {};
    if (!LoadStringA(ClModuleInstance(), id, text, sizeof text) || !text[0]) return;
    m_tip.ShowFlag(text, this, m_lastPoint.x, m_lastPoint.y, FALSE);
}

void CHVToolBarEx::ShowPrompt(int index) {
    CWnd* owner = GetOwner();
    if (!owner) return;
    UINT id = kIdlePrompt, style = 0;
    int image = 0;
    if (index >= 0) GetButtonInfo(index, id, style, image);
    owner->SendMessage(WM_SETMESSAGESTRING, id, 0);
}

int CHVToolBarEx::FullWidth() const {
    int width = 0;
    for (int i = 0; i < GetCount(); ++i) {
        RECT r;
        GetItemRect(i, &r);
        width += r.right - r.left;
    }
    return width + 2 * ClToolBarSizes::gap;
}

bool CHVToolBarEx::activeIsAncestor() const {
    // GetActiveWindow knows only this thread's windows, so there are no new tips while another
    // program is active.
    HWND active = GetActiveWindow();
    return active && (IsChild(active, m_hWnd) || active == m_hWnd);
}

LRESULT CHVToolBarEx::OnLButtonDown(WPARAM, LPARAM lParam) {
    const POINT point = pointOf(lParam);
    StopTipCycle();
    if (HitTest(point) < 0)
        beginDrag(point);
    else
        ButtonDown(point);
    return 0;
}

LRESULT CHVToolBarEx::OnMouseMove(WPARAM, LPARAM lParam) {
    const POINT point = pointOf(lParam);
    if (m_dragging) {
        moveDrag(point);
        return 0;
    }
    if (m_iButtonCapture < 0 && activeIsAncestor()) {
        const int hit = HitTest(point);
        if (hit == m_tipButton && hit >= 0)
            restingCheck(point);
        else
            SetTipButton(hit);
        // Stored after restingCheck, which needs the previous point.
        m_lastPoint = point;
        return 0;
    }
    ButtonMove(point);
    return 0;
}

LRESULT CHVToolBarEx::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (m_dragging)
        endDrag();
    else
        ButtonUp(pointOf(lParam));
    return 0;
}

LRESULT CHVToolBarEx::OnTimer(WPARAM, LPARAM) {
    // The tick also notices a cursor that left the bar, since the bar then gets no more mouse
    // moves.
    const DWORD at = GetMessagePos();
    const POINT cursor = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (WindowFromPoint(cursor) == m_hWnd)
        ShowTip();
    else
        StopTipCycle();
    return 0;
}

// An interrupted drag is not undone: endDrag leaves the bar where the frame stands.
LRESULT CHVToolBarEx::OnCancelMode(WPARAM, LPARAM) {
    if (m_dragging) {
        endDrag();
    } else if (m_iButtonCapture < 0) {
        StopTipCycle();
    } else {
        CancelPress();
        return Default();
    }
    return 0;
}

LRESULT CHVToolBarEx::OnKillFocus(WPARAM, LPARAM) {
    if (m_dragging)
        endDrag();
    else if (m_iButtonCapture < 0)
        StopTipCycle();
    else
        return Default();
    return 0;
}

void CHVToolBarEx::beginDrag(POINT point) {
    m_dragging = 1;
    ClientToScreen(&point);
    m_lastPoint = point;
    RECT window;
    GetWindowRect(&window);
    const RECT full = {window.left, window.top, window.left + FullWidth(),
                       window.top + ClToolBarSizes::buttonHeight};
    // The window may be narrower than its buttons: 200 pixels wide with 320 of items gives a frame
    // of 320.
    UnionRect(&m_dragFrame, &window, &full);
    m_dragDC = std::make_unique<CWindowDC>(nullptr);
    if (m_dragDC->m_hDC) {
        SetMapMode(*m_dragDC, MM_TEXT);
        // XOR with white inverts the pixels, so drawing the same rectangle twice restores them.
        // Each change of m_dragFrame therefore needs an erase before it and a draw after it.
        SetROP2(*m_dragDC, R2_XORPEN);
        SelectObject(*m_dragDC, GetStockObject(WHITE_PEN));
        SelectObject(*m_dragDC, GetStockObject(NULL_BRUSH));
        Rectangle(*m_dragDC, m_dragFrame.left, m_dragFrame.top, m_dragFrame.right, m_dragFrame.bottom);
    }
    SetCapture(m_hWnd);
}

void CHVToolBarEx::moveDrag(POINT point) {
    HDC dc = m_dragDC ? m_dragDC->m_hDC : nullptr;
    if (dc) Rectangle(dc, m_dragFrame.left, m_dragFrame.top, m_dragFrame.right, m_dragFrame.bottom);
    ClientToScreen(&point);
    RECT parent = {};
    if (CWnd* p = GetParent()) {
        p->GetClientRect(&parent);
        p->ClientToScreen(&parent);
    }
    // For a control from 0 to 300 and a frame from -20 to 340, a step of -60 is cut to -40 and one
    // of 50 to 20.
    int dx = point.x - m_lastPoint.x;
    // The bar's left edge stays left of the control's left edge, its right edge right of
    // the control's right edge.
    if (dx < 0 && dx < parent.right - m_dragFrame.right) dx = parent.right - m_dragFrame.right;
    if (dx > 0 && dx > parent.left - m_dragFrame.left) dx = parent.left - m_dragFrame.left;
    // The cursor's real position, not the limited one, so the frame follows at once when the
    // cursor turns back.
    m_lastPoint = point;
    OffsetRect(&m_dragFrame, dx, 0);
    if (dc) Rectangle(dc, m_dragFrame.left, m_dragFrame.top, m_dragFrame.right, m_dragFrame.bottom);
}

void CHVToolBarEx::endDrag() {
    if (GetCapture() == m_hWnd) ReleaseCapture();
    HDC dc = m_dragDC ? m_dragDC->m_hDC : nullptr;
    // Erased before the window moves, since a repaint beneath the frame would make this XOR leave
    // lines behind.
    if (dc) Rectangle(dc, m_dragFrame.left, m_dragFrame.top, m_dragFrame.right, m_dragFrame.bottom);
    m_dragDC.reset();
    RECT frame = m_dragFrame;
    // The frame is in screen coordinates, but a child window is placed in its parent's client
    // coordinates.
    if (CWnd* p = GetParent()) p->ScreenToClient(&frame);
    MoveWindow(m_hWnd, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    m_dragging = 0;
}
