// The frame window: a top-level window made from a resource set (menu, accelerator
// table, title string and icon of one number) with its view inside. Commands of its
// menu and accelerators go to the active view (and through it to the document), then
// to the frame, then to the application object; the items of a popup take their state
// from the same road when it opens. Its close asks the active view's document first.
#pragma once
#include <windows.h>

#include "clkeepalive.h"
#include "clstring.h"
#include "clwnd.h"

class CDocument;
class CDocTemplate;
class CView;
class CCmdUI;
struct CRuntimeClass;

// What a new frame makes inside itself.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

// The child id of a frame's view.
constexpr UINT CL_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd, public KeepAlive {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    // Makes the window from resource set resourceId of the module (a part that is missing
    // is left out; the title string names the window) and, with a context, its view.
    virtual bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    // Shows the frame (show -1: the layer's default, SW_SHOW) and brings it to the top.
    virtual void ActivateFrame(int show = -1);
    // The first update of every view of the document, the view active, the frame shown.
    virtual void InitialUpdateFrame(CDocument* document, bool visible);

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view, bool notify = true);
    CDocument* GetActiveDocument() const;

    // The active view first (and its document), then the frame, then the application.
    bool OnCmdMsg(UINT id, UINT code = 0) override;
    bool OnUpdateCmdUI(CCmdUI* ui) override;
    // Sets the state of every command item of the popup; an item that nobody takes is
    // disabled.
    void UpdateMenuItems(HMENU popup);
    // Translates the message with the frame's accelerator table.
    BOOL PreTranslateMessage(MSG* msg) override;

    // A frame made by LoadFrame deletes itself when its window goes, once nothing holds
    // it (its own messages hold it); one whose window was never made is its maker's to
    // delete.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const Held<CFrameWnd> hold(this);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {
        if (m_bAutoDelete && WindowWent()) delete this;
    }

    bool m_bAutoDelete = false;
    UINT m_nIDResource = 0;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenu = nullptr;
    CString m_strTitle;

protected:
    // The frame's creation: its view from the context; -1 refuses the window.
    virtual int OnCreate(CREATESTRUCTA* create);
    virtual bool OnCreateClient(CCreateContext* context);
    // The close box and WM_CLOSE: the frame goes once the active document's
    // SaveModified lets it (a frame without a document goes at once).
    virtual void OnClose();
    // The session is about to end (only top-level windows are told): true lets it,
    // once the active document's SaveModified did; false keeps the session.
    virtual bool OnQueryEndSession();

    LRESULT OnCreateMessage(WPARAM, LPARAM);
    LRESULT OnCloseMessage(WPARAM, LPARAM);
    LRESULT OnQueryEndSessionMessage(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnActivate(WPARAM, LPARAM);
    LRESULT OnInitMenuPopup(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CView* m_pActiveView = nullptr;
    CCreateContext* m_pCreating = nullptr;
};
