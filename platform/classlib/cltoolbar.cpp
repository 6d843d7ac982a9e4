/*
 * Lays out, paints and tracks a row of buttons. GetItemRect is the one source of positions:
 * drawing, hit testing and the repaint of a single button all go through it. A press runs from
 * ButtonDown through ButtonMove to ButtonUp or CancelPress, tied together by m_iButtonCapture,
 * which is -1 whenever no button is held. The pressed look is just a style bit, so SetButtonStyle
 * both records and shows it. Only ButtonUp sends a command.
 */
#include "cltoolbar.h"

#include <windowsx.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

BEGIN_MESSAGE_MAP(CToolBar, CWnd)
ON_MESSAGE(WM_PAINT, CToolBar::OnPaint)
ON_MESSAGE(WM_LBUTTONDOWN, CToolBar::OnLButtonDown)
ON_MESSAGE(WM_MOUSEMOVE, CToolBar::OnMouseMove)
ON_MESSAGE(WM_LBUTTONUP, CToolBar::OnLButtonUp)
ON_MESSAGE(WM_CANCELMODE, CToolBar::OnCancelMode)
END_MESSAGE_MAP()

namespace {
// The coordinates are signed: while the mouse is captured, a point left of or above the bar is
// negative.
POINT pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
}  // namespace

CToolBar::~CToolBar() { DestroyWindow(); }

bool CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    const char* cls = ClRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
    if (!cls) return false;
    // One argument carries both kinds of style: 0x50002000 leaves 0x2000 with the bar and passes
    // 0x50000000 to the window.
    m_dwStyle = style & CBRS_ALL;
    const RECT empty = {0, 0, 0, 0};
    return CreateEx(0, cls, nullptr, style & ~CBRS_ALL, empty, parent, id);
}

bool CToolBar::LoadBitmap(HINSTANCE instance, UINT id) {
    // The old strip goes first, so a failed load leaves the buttons with frames but no images.
    images_.DeleteObject();
    return images_.LoadBitmap(instance, id);
}

bool CToolBar::SetButtons(const UINT* ids, int count) {
    if (count < 0) return false;
    // Every place starts as a separator of the default width. Image cells are counted over real
    // buttons only: ids 10, 0, 11 give 10 the cell 0 and 11 the cell 1.
    buttons_.assign(count, Button{ID_SEPARATOR, TBBS_SEPARATOR, 0});
    int image = 0;
    for (int i = 0; ids && i < count; ++i) {
        if (ids[i] == ID_SEPARATOR) continue;
        buttons_[i] = Button{ids[i], TBBS_BUTTON, image++};
    }
    if (m_hWnd) Invalidate();
    return true;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    if (index < 0 || index >= GetCount()) return;
    buttons_[index] = Button{id, style, image};
    // The whole bar is redrawn, since a separator's new width moves everything after it.
    if (m_hWnd) Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    if (index < 0 || index >= GetCount()) {
        id = 0, style = 0, image = 0;
        return;
    }
    id = buttons_[index].id, style = buttons_[index].style, image = buttons_[index].image;
}

UINT CToolBar::GetButtonStyle(int index) const {
    return index >= 0 && index < GetCount() ? buttons_[index].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
    // An unchanged style returns early, so moving the mouse within a held button does not repaint
    // it each time.
    if (index < 0 || index >= GetCount() || buttons_[index].style == style) return;
    buttons_[index].style = style;
    invalidateButton(index);
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeButton = button;
    m_sizeImage = image;
    if (m_hWnd) Invalidate();
}

void CToolBar::SetHeight(int height) { m_height = height; }

// With the starting sizes this is 22 + 2 * 2 = 26.
int CToolBar::GetHeight() const { return m_height > 0 ? m_height : m_sizeButton.cy + 2 * ClToolBarSizes::top; }

int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (buttons_[i].id == id && !(buttons_[i].style & TBBS_SEPARATOR)) return i;
    return -1;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
    int x = ClToolBarSizes::gap;
    // A bar made just high enough for its buttons gives up its top margin.
    const int top = m_height > 0 ? std::max(0, std::min<int>(ClToolBarSizes::top, (m_height - m_sizeButton.cy) / 2))
                                 : ClToolBarSizes::top;
    // Widths add up from the left margin: with the starting sizes, a button, a default separator
    // and a button lie at 6 to 30, 30 to 36 and 36 to 60. For a bar height of 24 the top is (24 -
    // 22) / 2 = 1.
    for (int i = 0; i < GetCount() && i <= index; ++i) {
        const bool separator = buttons_[i].style & TBBS_SEPARATOR;
        const int width = separator ? (buttons_[i].image > 0 ? buttons_[i].image : ClToolBarSizes::gap)
                                    : static_cast<int>(m_sizeButton.cx);
        if (i == index) {
            *rect = {x, top, x + width, top + static_cast<int>(m_sizeButton.cy)};
            return;
        }
        x += width;
    }
    *rect = {0, 0, 0, 0};
}

int CToolBar::HitTest(POINT point) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (buttons_[i].style & TBBS_SEPARATOR) continue;
        RECT r;
        GetItemRect(i, &r);
        // The right and bottom edges do not count as inside, so of two adjoining buttons only one
        // is hit: x = 30 belongs to the second.
        if (PtInRect(&r, point)) return i;
    }
    return -1;
}

void CToolBar::invalidateButton(int index) const {
    if (!m_hWnd) return;
    RECT r;
    GetItemRect(index, &r);
    InvalidateRect(m_hWnd, &r, TRUE);
}

void CToolBar::drawButton(HDC device, HDC images, int index) const {
    const Button& b = buttons_[index];
    if (b.style & TBBS_SEPARATOR) return;
    RECT r;
    GetItemRect(index, &r);
    const bool down = b.style & (TBBS_PRESSED | TBBS_CHECKED);
    // A checked button that is not held lies on a lighter ground, as the user left it.
    if ((b.style & TBBS_CHECKED) && !(b.style & TBBS_PRESSED)) FillRect(device, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    DrawEdge(device, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (!images) return;
    const int w = m_sizeImage.cx, h = m_sizeImage.cy;
    // A 16 by 15 image in a 24 by 22 button starts 4 pixels in and 3 down; a button that is down
    // moves it one pixel further each way.
    const int x = r.left + (m_sizeButton.cx - w) / 2 + (down ? 1 : 0);
    const int y = r.top + (m_sizeButton.cy - h) / 2 + (down ? 1 : 0);
    const int from = b.image * w;
    if (!(b.style & TBBS_DISABLED)) {
        BitBlt(device, x, y, w, h, images, from, 0, SRCCOPY);
        return;
    }
    // A disabled image is drawn as its shape in the shadow colour over a white offset
    // copy: every pixel of the cell that is not the strip's ground colour (its top left
    // pixel).
    const COLORREF ground = GetPixel(images, 0, 0);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The light copy, one pixel right and down, must come first so that the shadow shape covers it
    // where they overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (GetPixel(images, from + px, py) != ground)
                    SetPixel(device, x + px + (pass ? 0 : 1), y + py + (pass ? 0 : 1), pass ? shadow : light);
}

LRESULT CToolBar::OnPaint(WPARAM, LPARAM) {
    CPaintDC paint(this);
    CDC images;
    const bool haveImages = images_.GetSafeHandle() && images.CreateCompatibleDC(paint);
    // Declared after the memory DC and so destroyed before it, while that DC still exists.
    CSelectObject strip(images, haveImages ? images_.GetSafeHandle() : nullptr);
    for (int i = 0; i < GetCount(); ++i) drawButton(paint, haveImages ? images.m_hDC : nullptr, i);
    return 0;
}

void CToolBar::ButtonDown(POINT point) {
    const int hit = HitTest(point);
    if (hit < 0 || (buttons_[hit].style & TBBS_DISABLED)) return;
    m_iButtonCapture = hit;
    // With the capture, moves and the release arrive here even when the cursor has left the bar.
    SetCapture(m_hWnd);
    SetButtonStyle(hit, buttons_[hit].style | TBBS_PRESSED);
}

void CToolBar::ButtonMove(POINT point) {
    if (m_iButtonCapture < 0) return;
    const UINT style = buttons_[m_iButtonCapture].style;
    const bool over = HitTest(point) == m_iButtonCapture;
    SetButtonStyle(m_iButtonCapture, over ? style | TBBS_PRESSED : style & ~TBBS_PRESSED);
}

void CToolBar::ButtonUp(POINT point) {
    if (m_iButtonCapture < 0) return;
    const int index = m_iButtonCapture;
    // Cleared before the capture is released, so that a cancel arriving in between finds no press
    // to end.
    m_iButtonCapture = -1;
    // Another window may have taken the capture meanwhile; that one is left alone.
    if (GetCapture() == m_hWnd) ReleaseCapture();
    const bool over = HitTest(point) == index;
    // The button comes up before the command is sent, so it does not stay pressed while a handler
    // runs, for instance one that opens a modal dialog.
    SetButtonStyle(index, buttons_[index].style & ~TBBS_PRESSED);
    if (!over) return;
    // The command goes to the owner as a menu command would.
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(buttons_[index].id, 0), 0);
}

void CToolBar::CancelPress() {
    if (m_iButtonCapture < 0) return;
    const int index = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (GetCapture() == m_hWnd) ReleaseCapture();
    SetButtonStyle(index, buttons_[index].style & ~TBBS_PRESSED);
}

LRESULT CToolBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    ButtonDown(pointOf(lParam));
    return 0;
}

LRESULT CToolBar::OnMouseMove(WPARAM, LPARAM lParam) {
    ButtonMove(pointOf(lParam));
    return 0;
}

LRESULT CToolBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    ButtonUp(pointOf(lParam));
    return 0;
}

LRESULT CToolBar::OnCancelMode(WPARAM, LPARAM) {
    CancelPress();
    // Unlike the mouse handlers, this passes the message on, so the default cancel handling still
    // runs.
    return Default();
}
