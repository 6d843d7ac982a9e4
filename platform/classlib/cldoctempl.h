// The document template: one resource set and the classes of a document, its frame and
// its view. Opening a new document makes the document, then the frame with its view,
// then runs the document's new-document step; a document that fails takes its frame
// down again. The template keeps the documents it made while they live.
#pragma once
#include <windows.h>

#include <vector>

#include "clcmdtarget.h"

class CDocument;
class CFrameWnd;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;
    // The documents still open forget the template.
    ~CDocTemplate() override;

    // A new document in a new frame, shown when visible; null when a step failed.
    virtual CDocument* OpenNewDocument(bool visible = true);
    virtual CDocument* CreateNewDocument();
    // The frame with the document's view; null when it could not be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* document);

    void AddDocument(CDocument* document);
    void RemoveDocument(CDocument* document);
    int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

private:
    std::vector<CDocument*> m_documents;
};
