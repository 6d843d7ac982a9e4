/*
 * Joins a window to its document. Commands and their state queries try the window's own handlers
 * first and the document only if those decline; painting goes through OnDraw.
 */
#include "clview.h"

#include "cldocument.h"
#include "clframe.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_MESSAGE(WM_PAINT, CView::OnPaint)
END_MESSAGE_MAP()

CFrameWnd* CView::GetParentFrame() const {
    // A parent without an object, or whose object is no frame, is passed over and the walk goes
    // on.
    for (HWND window = m_hWnd ? ::GetParent(m_hWnd) : nullptr; window; window = ::GetParent(window))
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(window))) return frame;
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(true); }

bool CView::OnCmdMsg(UINT id, UINT code) {
    if (CWnd::OnCmdMsg(id, code)) return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code);
}

bool CView::OnUpdateCmdUI(CCmdUI* ui) {
    if (CWnd::OnUpdateCmdUI(ui)) return true;
    return m_pDocument && m_pDocument->OnUpdateCmdUI(ui);
}

LRESULT CView::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC device = BeginPaint(m_hWnd, &paint);
    OnDraw(device);
    EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Spans the whole call, because a handler may destroy the window and so reach PostNcDestroy
    // before the base returns.
    const Held<CView> hold(this);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::PostNcDestroy() {
    if (m_pDocument) m_pDocument->RemoveView(this);
    m_pDocument = nullptr;
    // Must stay last: no member may be touched after the delete.
    if (m_bAutoDelete && WindowWent()) delete this;
}
