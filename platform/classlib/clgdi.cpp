/*
 * Gives each handle back by the call that matches how it was had. The window and paint contexts
 * release theirs in their own destructors and then clear m_hDC, because the base destructor runs
 * next and would call DeleteDC on it.
 */
#include "clgdi.h"

#include "clwnd.h"

bool CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject || !object) {
        // A new object that cannot be taken is not left behind.
        if (object && object != m_hObject) ::DeleteObject(object);
        return false;
    }
    m_hObject = object;
    return true;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

bool CGdiObject::DeleteObject() {
    if (!m_hObject) return false;
    // Detach empties the holder first, so it can take a new object even when the deletion fails.
    const bool done = ::DeleteObject(Detach()) != 0;
    return done;
}

bool CDC::adopt(HDC device) {
    if (!device) return false;
    DeleteDC();
    m_hDC = device;
    return true;
}

bool CDC::DeleteDC() {
    if (!m_hDC) return false;
    const bool done = ::DeleteDC(m_hDC) != 0;
    m_hDC = nullptr;
    return done;
}

CWindowDC::CWindowDC(CWnd* window) : m_window(window ? window->m_hWnd : ::GetDesktopWindow()) {
    m_hDC = ::GetWindowDC(m_window);
}

CWindowDC::~CWindowDC() {
    if (m_hDC) ::ReleaseDC(m_window, m_hDC);
    m_hDC = nullptr;
}

// A null window gives the context of the whole screen.
CClientDC::CClientDC(CWnd* window) : m_window(window ? window->m_hWnd : nullptr) { m_hDC = ::GetDC(m_window); }

CClientDC::~CClientDC() {
    if (m_hDC) ::ReleaseDC(m_window, m_hDC);
    m_hDC = nullptr;
}

// The window must not be null here.
CPaintDC::CPaintDC(CWnd* window) : m_window(window->m_hWnd) { m_hDC = ::BeginPaint(m_window, &m_ps); }

CPaintDC::~CPaintDC() {
    if (m_hDC) ::EndPaint(m_window, &m_ps);
    m_hDC = nullptr;
}
