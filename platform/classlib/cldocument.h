// The document: the data that one or more views show. It lives while it has views: the
// last view to go takes it along (unless it is told to stay). Commands that its views do
// not take reach it before their frame.
#pragma once
#include <windows.h>

#include <vector>

#include "clcmdtarget.h"
#include "clstring.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    // Leaves its template's list.
    ~CDocument() override;

    // The new-document step: the contents emptied, not modified; TRUE.
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    // Asked before a frame of the document closes: TRUE lets it close. The layer's
    // document has nothing to lose; one that has asks its user and saves on Yes.
    virtual BOOL SaveModified() { return TRUE; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void AddView(CView* view);
    // Forgets the view; the last one to go deletes the document when it auto-deletes.
    void RemoveView(CView* view);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }

    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_bAutoDelete = true;
    CString m_strTitle;

private:
    std::vector<CView*> m_views;
    bool m_bModified = false;
};
