/*
 * Keeps documents and views pointing at each other, and ends the document when its last view
 * leaves.
 */
#include "cldocument.h"

#include <algorithm>

#include "cldoctempl.h"
#include "clview.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    // Views that outlive the document forget it.
    for (CView* view : m_views) view->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    return TRUE;
}

void CDocument::AddView(CView* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    // The document must be on the heap, and a caller must not touch it after removing the last
    // view unless m_bAutoDelete is off.
    if (m_views.empty() && m_bAutoDelete) delete this;
}
