// The view: a child window of a frame that shows its document. It takes a command
// before its document does; it goes with its window, and the last view of a document
// takes the document along.
#pragma once
#include <windows.h>

#include "clkeepalive.h"
#include "clwnd.h"

class CDocument;
class CFrameWnd;
class CCmdUI;

class CView : public CWnd, public KeepAlive {
    DECLARE_DYNAMIC(CView)
public:
    CDocument* GetDocument() const { return m_pDocument; }
    // The first frame among the view's ancestors, or null.
    CFrameWnd* GetParentFrame() const;

    // The first update once the view is attached to its document: OnUpdate without a hint.
    virtual void OnInitialUpdate();
    // The document changed: the layer repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The frame made this view active (activate true) or another one (false).
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated) {}
    virtual void OnDraw(HDC device) {}

    // The view's own maps, then its document's.
    bool OnCmdMsg(UINT id, UINT code = 0) override;
    bool OnUpdateCmdUI(CCmdUI* ui) override;

    // Its own messages hold the object.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Leaves the document, then the object deletes itself (once its window was made),
    // after the last hold on it.
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;
    bool m_bAutoDelete = false;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
