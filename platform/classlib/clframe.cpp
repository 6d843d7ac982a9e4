/*
 * Builds a frame window from one resource number, makes the view inside it while the window is
 * being created, and then passes size, focus, activation, commands and closing on to that view or
 * its document. LoadFrame parks the context in m_pCreating, OnCreate picks it up during WM_CREATE,
 * and OnCreateClient makes the view from it. InitialUpdateFrame comes after that, when the view
 * has its window. The handlers share m_pActiveView and test it for null, since a frame may have no
 * view.
 */
#include "clframe.h"

#include "clapp.h"
#include "clcmdui.h"
#include "cldocument.h"
#include "clexcept.h"
#include "clview.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_MESSAGE(WM_CREATE, CFrameWnd::OnCreateMessage)
ON_MESSAGE(WM_CLOSE, CFrameWnd::OnCloseMessage)
ON_MESSAGE(WM_QUERYENDSESSION, CFrameWnd::OnQueryEndSessionMessage)
ON_MESSAGE(WM_SIZE, CFrameWnd::OnSize)
ON_MESSAGE(WM_SETFOCUS, CFrameWnd::OnSetFocus)
ON_MESSAGE(WM_ACTIVATE, CFrameWnd::OnActivate)
ON_MESSAGE(WM_INITMENUPOPUP, CFrameWnd::OnInitMenuPopup)
END_MESSAGE_MAP()

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    const HINSTANCE module = ClModuleInstance();
    m_nIDResource = resourceId;
    const HICON icon = LoadIconA(module, MAKEINTRESOURCEA(resourceId));
    const char* className = ClRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1), icon);
    if (!className) return false;
    m_strTitle.LoadString(resourceId);
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(resourceId));
    m_hAccelTable = LoadAcceleratorsA(module, MAKEINTRESOURCEA(resourceId));
    const RECT rect = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    // CreateEx sends WM_CREATE before it returns, so the context must be in place first. It is the
    // caller's, so the pointer is cleared as soon as creation ends.
    m_pCreating = context;
    const bool made = CreateEx(0, className, m_strTitle, style, rect, parent, 0, nullptr);
    m_pCreating = nullptr;
    if (!made) {
        // No window took the menu over, so it has to be destroyed here.
        if (menu) DestroyMenu(menu);
        return false;
    }
    // Set only after success: when OnCreate refuses, the window is destroyed inside CreateEx, and
    // PostNcDestroy must then leave the object to the caller.
    m_bAutoDelete = true;
    // The window owns its menu from here: it goes with the window.
    if (menu) ::SetMenu(m_hWnd, menu);
    m_hMenu = menu;
    return true;
}

LRESULT CFrameWnd::OnCreateMessage(WPARAM, LPARAM lParam) {
    return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
}

int CFrameWnd::OnCreate(CREATESTRUCTA*) {
    if (Default() == -1) return -1;
    return OnCreateClient(m_pCreating) ? 0 : -1;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context) {
    // No context or no view class counts as success, and the frame stays empty.
    if (!context || !context->m_pNewViewClass) return true;
    CObject* made = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        // Reached with null when the class has no creation function, or with an object that is no
        // CView; deleting null does nothing.
        delete made;
        return false;
    }
    // The view belongs to its document before its window exists.
    if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view);
    RECT client;
    GetClientRect(&client);
    if (!view->CreateEx(WS_EX_CLIENTEDGE, ClRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                                             reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                        "", WS_CHILD | WS_VISIBLE, client, this, CL_IDW_PANE_FIRST)) {
        // A view whose window was never made left the document and is deleted here.
        if (view->m_pDocument) view->m_pDocument->RemoveView(view);
        delete view;
        return false;
    }
    view->m_bAutoDelete = true;
    // Assigned directly, so the view gets no activation notice yet; InitialUpdateFrame sends it
    // through SetActiveView.
    m_pActiveView = view;
    return true;
}

void CFrameWnd::ActivateFrame(int show) {
    ShowWindow(show == -1 ? SW_SHOW : show);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, bool visible) {
    // A view that is already active stays the choice; otherwise the first matching child becomes
    // active.
    CView* first = m_pActiveView;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* view = dynamic_cast<CView*>(FromHandlePermanent(child));
        // Children that are no views are passed over; a null document matches every view.
        if (!view || (document && view->m_pDocument != document)) continue;
        if (!first) first = view;
        view->OnInitialUpdate();
    }
    if (first) SetActiveView(first);
    if (visible) ActivateFrame(-1);
}

void CFrameWnd::SetActiveView(CView* view, bool notify) {
    CView* const previous = m_pActiveView;
    // Changed before the notices go out, so a view that asks the frame for its active view already
    // gets the new one. Setting the same view again sends it only the activating notice.
    m_pActiveView = view;
    if (!notify) return;
    if (previous && previous != view) previous->OnActivateView(false, view, previous);
    if (view) view->OnActivateView(true, view, previous);
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pActiveView ? m_pActiveView->GetDocument() : nullptr; }

bool CFrameWnd::OnCmdMsg(UINT id, UINT code) {
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code)) return true;
    if (CWnd::OnCmdMsg(id, code)) return true;
    CWinApp* app = CWinApp::GetApp();
    // Without an application object the command counts as not taken.
    return app && app->OnCmdMsg(id, code);
}

bool CFrameWnd::OnUpdateCmdUI(CCmdUI* ui) {
    if (m_pActiveView && m_pActiveView->OnUpdateCmdUI(ui)) return true;
    if (CWnd::OnUpdateCmdUI(ui)) return true;
    CWinApp* app = CWinApp::GetApp();
    return app && app->OnUpdateCmdUI(ui);
}

void CFrameWnd::UpdateMenuItems(HMENU popup) {
    // A bad handle gives -1, so the loop does not run.
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(popup, i);
        // Separators (0) and submenus (-1) have no command.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        CCmdUI ui(id, popup, static_cast<UINT>(i));
        if (!OnUpdateCmdUI(&ui)) ui.Enable(false);
    }
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    // A nonzero high word marks the window's system menu. Its items are not commands of the
    // program, and updating them would disable those that nobody takes.
    if (!HIWORD(lParam)) UpdateMenuItems(reinterpret_cast<HMENU>(wParam));
    return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (!m_hAccelTable || !msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    // The frame's window is given rather than the message's own, so the command arrives at the
    // frame even when the key was pressed in the view.
    return TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
}

LRESULT CFrameWnd::OnCloseMessage(WPARAM, LPARAM) {
    OnClose();
    // The default handling of WM_CLOSE would destroy the window even after the user chose Cancel,
    // so it is not called.
    return 0;
}

void CFrameWnd::OnClose() {
    // A document frame asks its document first: one with changes to lose asks its user,
    // and Cancel keeps the frame.
    if (CDocument* document = GetActiveDocument(); document && !document->SaveModified()) return;
    // During WM_CLOSE the hold in WindowProc keeps the object alive through this call;
    // PostNcDestroy finds it held and the last hold deletes it.
    DestroyWindow();
}

LRESULT CFrameWnd::OnQueryEndSessionMessage(WPARAM, LPARAM) { return OnQueryEndSession() ? TRUE : FALSE; }

bool CFrameWnd::OnQueryEndSession() {
    // The session's end loses what the close would: the same question, and Cancel
    // keeps the session.
    CDocument* document = GetActiveDocument();
    return !document || document->SaveModified();
}

LRESULT CFrameWnd::OnSize(WPARAM wParam, LPARAM lParam) {
    // A minimized frame has no useful client area, so the view keeps its size until the frame is
    // restored.
    if (wParam != SIZE_MINIMIZED && m_pActiveView && m_pActiveView->m_hWnd) {
        RECT client;
        GetClientRect(&client);
        // A client rectangle starts at 0,0, so right and bottom serve as width and height.
        m_pActiveView->SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return Default();
}

LRESULT CFrameWnd::OnSetFocus(WPARAM, LPARAM) {
    // Keys then go to the view rather than to the frame around it.
    if (m_pActiveView && m_pActiveView->m_hWnd) ::SetFocus(m_pActiveView->m_hWnd);
    return 0;
}

LRESULT CFrameWnd::OnActivate(WPARAM wParam, LPARAM) {
    if (m_pActiveView) {
        // The high word tells whether the window is minimized, so only the low word is compared.
        const bool active = LOWORD(wParam) != WA_INACTIVE;
        m_pActiveView->OnActivateView(active, m_pActiveView, m_pActiveView);
    }
    return Default();
}
