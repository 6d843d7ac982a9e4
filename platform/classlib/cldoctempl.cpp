/*
 * Builds a document together with its frame and view, and keeps track of the documents made.
 * OpenNewDocument creates the document, then the frame, whose creation context carries the view
 * class and the document, then runs OnNewDocument and finally InitialUpdateFrame. The list and
 * each document's m_pDocTemplate change together, and the destructor on either side undoes the
 * link, so neither keeps a pointer to a deleted partner.
 */
#include "cldoctempl.h"

#include <algorithm>

#include "cldocument.h"
#include "clexcept.h"
#include "clframe.h"
#include "clview.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
    for (CDocument* document : m_documents) document->m_pDocTemplate = nullptr;
}

void CDocTemplate::AddDocument(CDocument* document) {
    if (std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end()) return;
    m_documents.push_back(document);
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
    const auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it != m_documents.end()) m_documents.erase(it);
    document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* made = m_pDocClass->CreateObject();
    // A null from CreateObject and an object of another class both end as null here; deleting null
    // does nothing, so one path serves both.
    auto* document = dynamic_cast<CDocument*>(made);
    if (!document) {
        delete made;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document) {
    if (!m_pFrameClass) return nullptr;
    CObject* made = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        // A frame whose window was never made does not delete itself.
        delete frame;
        return nullptr;
    }
    return frame;
}

CDocument* CDocTemplate::OpenNewDocument(bool visible) {
    CDocument* document = nullptr;
    CFrameWnd* frame = nullptr;
    try {
        document = CreateNewDocument();
        if (!document) return nullptr;
        // The document stays while the frame is made, even when its view fails.
        document->m_bAutoDelete = false;
        frame = CreateNewFrame(document);
        // Restored only now: had a failing view taken the document along, the delete below would
        // be a second one.
        document->m_bAutoDelete = true;
        if (!frame) {
            delete document;
            return nullptr;
        }
        if (!document->OnNewDocument()) {
            // The frame goes, its view with it, and the document with its last view.
            frame->DestroyWindow();
            // DestroyWindow may already have deleted the document, so the pointer is only
            // compared, not followed. A deleted document has left the list through its destructor.
            if (std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end()) delete document;
            return nullptr;
        }
    } catch (const CException&) {
        // If CreateNewFrame threw, frame is still null and the document is deleted directly.
        if (frame && frame->m_hWnd) frame->DestroyWindow();
        else delete document;
        return nullptr;
    }
    frame->InitialUpdateFrame(document, visible);
    return document;
}
