/*
 * Turns the bar's mouse messages into one of three things: a hover cycle that ends in a tip, a
 * button press handled by the base class, or a drag of the whole bar. While hovering, OnMouseMove
 * picks the button and starts the timer, and OnTimer shows the tip or ends the cycle. A press on
 * the empty area starts a drag, which moves only an outline until endDrag places the window. Both
 * modes use m_lastPoint, in client coordinates while hovering and in screen coordinates while
 * dragging.
 */
#include "toolbarex.h"

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_MESSAGE(WM_LBUTTONDOWN, CToolBarEx::OnLButtonDown)
ON_MESSAGE(WM_MOUSEMOVE, CToolBarEx::OnMouseMove)
ON_MESSAGE(WM_LBUTTONUP, CToolBarEx::OnLButtonUp)
ON_MESSAGE(WM_TIMER, CToolBarEx::OnTimer)
ON_MESSAGE(WM_CANCELMODE, CToolBarEx::OnCancelMode)
ON_MESSAGE(WM_KILLFOCUS, CToolBarEx::OnKillFocus)
END_MESSAGE_MAP()

namespace {
POINT pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
constexpr UINT kFirstTipDelay = 1000;
constexpr UINT kNextTipDelay = 10;
constexpr UINT kMovedTipDelay = 500;
}  // namespace

// All three clean-up steps need the bar's window, so it is destroyed last.
CToolBarEx::~CToolBarEx() {
    if (m_dragging) endDrag();
    stopTimer();
    hideTip();
    DestroyWindow();
}

bool CToolBarEx::SetButtons(const UINT* ids, int count) {
    if (!CToolBar::SetButtons(ids, count)) return false;
    // One entry per button, separators included, so a button index is also an index into the
    // texts. With null ids all of them stay empty.
    m_tipTexts.assign(static_cast<size_t>(count), CString());
    for (int i = 0; ids && i < count; ++i)
        if (ids[i] != 0) m_tipTexts[static_cast<size_t>(i)].LoadString(ids[i]);
    return true;
}

void CToolBarEx::startTimer(UINT delay) {
    if (!m_hWnd) return;
    // Reusing the running timer's id replaces that timer and starts its period afresh; the first
    // start asks for id 1. If SetTimer fails, both fields become 0.
    m_tipTimer = static_cast<uint32_t>(SetTimer(m_hWnd, m_tipTimer ? m_tipTimer : 1, delay, nullptr));
    m_tipDelay = m_tipTimer ? delay : 0;
}

void CToolBarEx::stopTimer() {
    if (m_tipTimer && m_hWnd) KillTimer(m_hWnd, m_tipTimer);
    m_tipTimer = 0;
    m_tipDelay = 0;
}

void CToolBarEx::hideTip() {
    if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CToolBarEx::StopTipCycle() {
    stopTimer();
    hideTip();
    m_tipButton = -1;
}

// Entering the bar waits the full 1000 ms, but going from button 2 to button 3 waits only 10 ms,
// so tips follow the mouse once a cycle is under way. Leaving to -1 ends the cycle, and the next
// button waits 1000 ms again. The prompt is sent in every case, whereas StopTipCycle alone leaves
// it as it was.
void CToolBarEx::SetTipButton(int index) {
    if (index < 0) {
        StopTipCycle();
    } else if (m_tipButton < 0) {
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

// Compares the point with the previous mouse move, so OnMouseMove must call this before it
// overwrites m_lastPoint. With a double-click width of 4 and a last x of 20, an x from 16 to 23
// counts as still, and 24 restarts the wait at 500 ms.
void CToolBarEx::restingCheck(POINT point) {
    if (!m_tipTimer) return;
    const int dx = GetSystemMetrics(SM_CXDOUBLECLK), dy = GetSystemMetrics(SM_CYDOUBLECLK);
    const RECT still = {m_lastPoint.x - dx, m_lastPoint.y - dy, m_lastPoint.x + dx, m_lastPoint.y + dy};
    if (!PtInRect(&still, point)) startTimer(kMovedTipDelay);
}

void CToolBarEx::ShowTip() {
    // The timer keeps ticking while the tip is up, and the first test makes those ticks do
    // nothing.
    if (m_tip.m_hWnd || m_tipButton < 0 || m_tipButton >= static_cast<int>(m_tipTexts.size())) return;
    const CString& text = m_tipTexts[static_cast<size_t>(m_tipButton)];
    if (text.IsEmpty()) return;
    m_tip.ShowFlag(text, this, m_lastPoint.x, m_lastPoint.y, FALSE);
}

void CToolBarEx::ShowPrompt(int index) {
    CWnd* owner = GetOwner();
    if (!owner) return;
    UINT id = kIdlePromptId, style = 0;
    int image = 0;
    if (index >= 0) GetButtonInfo(index, id, style, image);
    owner->SendMessage(WM_SETMESSAGESTRING, id, 0);
}

int CToolBarEx::FullWidth() const {
    int width = 0;
    for (int i = 0; i < GetCount(); ++i) {
        RECT r;
        GetItemRect(i, &r);
        width += r.right - r.left;
    }
    return width + 2 * ClToolBarSizes::gap;
}

bool CToolBarEx::activeIsAncestor() const {
    // GetActiveWindow answers only for the calling thread, so no hover cycle starts while another
    // program is active.
    const HWND active = GetActiveWindow();
    if (!active) return false;
    for (HWND w = ::GetParent(m_hWnd); w; w = ::GetParent(w))
        if (w == active) return true;
    return false;
}

LRESULT CToolBarEx::OnLButtonDown(WPARAM, LPARAM lParam) {
    const POINT point = pointOf(lParam);
    // The cycle must end before beginDrag changes m_lastPoint to screen coordinates.
    if (m_tipButton >= 0) StopTipCycle();
    if (HitTest(point) < 0)
        beginDrag(point);
    else
        ButtonDown(point);
    return 0;
}

LRESULT CToolBarEx::OnMouseMove(WPARAM, LPARAM lParam) {
    const POINT point = pointOf(lParam);
    if (m_dragging) {
        moveDrag(point);
        return 0;
    }
    // A held button keeps its moves for ButtonMove, so no tip starts during a press.
    if (m_iButtonCapture < 0 && activeIsAncestor()) {
        const int hit = HitTest(point);
        if (hit != m_tipButton)
            SetTipButton(hit);
        else
            restingCheck(point);
        m_lastPoint = point;
        return 0;
    }
    ButtonMove(point);
    return 0;
}

LRESULT CToolBarEx::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (m_dragging)
        endDrag();
    else
        ButtonUp(pointOf(lParam));
    return 0;
}

// The tip stays while the cursor is over the bar itself: the parent's child under the
// cursor must be the bar (another window laid over it ends the cycle).
LRESULT CToolBarEx::OnTimer(WPARAM, LPARAM) {
    HWND parent = ::GetParent(m_hWnd);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Stays null for a bar without a parent, which then ends the cycle.
    HWND under = nullptr;
    if (parent) {
        ::ScreenToClient(parent, &cursor);
        under = ChildWindowFromPoint(parent, cursor);
    }
    if (under != m_hWnd)
        StopTipCycle();
    else
        ShowTip();
    return 0;
}

// At most one activity is ended, a drag before a press before a hover. Only the press is also
// passed on to the base class.
LRESULT CToolBarEx::OnCancelMode(WPARAM, LPARAM) {
    if (m_dragging) {
        endDrag();
    } else if (m_iButtonCapture >= 0) {
        CancelPress();
        return Default();
    } else if (m_tipButton >= 0) {
        StopTipCycle();
    }
    return 0;
}

LRESULT CToolBarEx::OnKillFocus(WPARAM, LPARAM) {
    if (m_dragging)
        endDrag();
    else if (m_iButtonCapture >= 0)
        return Default();
    else if (m_tipButton >= 0)
        StopTipCycle();
    return 0;
}

// The pen inverts the screen, so drawing the same frame twice removes it. Each change to
// m_dragFrame must therefore lie between two calls. Without a screen DC the drag works but shows
// no outline.
void CToolBarEx::drawOutline() const {
    if (m_dragDC && m_dragDC->m_hDC)
        Rectangle(*m_dragDC, m_dragFrame.left, m_dragFrame.top, m_dragFrame.right, m_dragFrame.bottom);
}

void CToolBarEx::beginDrag(POINT point) {
    m_dragging = 1;
    ClientToScreen(&point);
    m_lastPoint = point;
    RECT window;
    GetWindowRect(&window);
    const RECT full = {window.left, window.top, window.left + FullWidth(),
                       window.top + static_cast<int>(GetButtonSize().cy)};
    // The frame covers the window and the full row of buttons: a window 300 wide with buttons
    // needing 500 gives a frame of 500, so buttons beyond the parent's edge can be dragged into
    // view.
    UnionRect(&m_dragFrame, &window, &full);
    m_dragDC = std::make_unique<CWindowDC>(nullptr);
    if (m_dragDC->m_hDC) {
        SetMapMode(*m_dragDC, MM_TEXT);
        SetROP2(*m_dragDC, R2_XORPEN);
        SelectObject(*m_dragDC, GetStockObject(WHITE_PEN));
        SelectObject(*m_dragDC, GetStockObject(NULL_BRUSH));
    }
    drawOutline();
    SetCapture(m_hWnd);
}

void CToolBarEx::moveDrag(POINT point) {
    // Erases the outline at its old place, before the frame moves.
    drawOutline();
    ClientToScreen(&point);
    RECT parent = {};
    if (CWnd* p = GetParent()) {
        p->GetClientRect(&parent);
        p->ClientToScreen(&parent);
    }
    int dx = point.x - m_lastPoint.x;
    // The bar's left edge stays left of the parent's left edge, its right edge right of
    // the parent's right edge: no gap opens at either side.
    if (dx < 0 && dx < parent.right - m_dragFrame.right) dx = parent.right - m_dragFrame.right;
    if (dx > 0 && dx > parent.left - m_dragFrame.left) dx = parent.left - m_dragFrame.left;
    // Keeps the pointer's true position even when dx was cut, so moving back takes effect at once.
    m_lastPoint = point;
    OffsetRect(&m_dragFrame, dx, 0);
    drawOutline();
}

void CToolBarEx::endDrag() {
    if (GetCapture() == m_hWnd) ReleaseCapture();
    // The outline is erased while its DC still exists and before the bar moves, since inverting
    // repainted pixels would leave a line behind.
    drawOutline();
    m_dragDC.reset();
    RECT frame = m_dragFrame;
    // A child window is placed in its parent's client coordinates, while the frame was kept in
    // screen coordinates.
    if (CWnd* p = GetParent()) p->ScreenToClient(&frame);
    MoveWindow(m_hWnd, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    m_dragging = 0;
}
