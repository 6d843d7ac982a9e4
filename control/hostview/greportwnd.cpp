/*
 * Creates and subclasses a Design window, then turns the object's calls into messages to that
 * window. Data goes in through a creation record, copied for each creation, and comes out as
 * window handles and a report object cached in m_report. Designer events come back through a
 * static callback, which finds the object and its host view from window handles and forwards the
 * event to the view's hook. The object's life ends with its window, so it must be made with new.
 */
#include "greportwnd.h"

#include <cstring>

#include "cgrereport.h"
#include "greportview.h"

IMPLEMENT_DYNAMIC(CGReportWnd, CWnd)

CGReportWnd::CGReportWnd(const DesignCreateRecord* record, CGREReport* report) : m_record(record), m_report(report) {}

// Frees the copy made by SetCreateRecord; a record handed to the constructor belongs to the
// caller.
CGReportWnd::~CGReportWnd() { delete m_ownRecord; }

int CGReportWnd::Create(CWnd* parent, UINT id, const RECT& rect, DWORD style) {
    // One object serves one window at a time, so a second call while the window stands fails and
    // changes nothing.
    if (!m_record || m_hWnd) return 0;
    // The Design window writes the record back: it gets a copy, so that a caller's
    // constant template stays as it was.
    DesignCreateRecord record;
    std::memcpy(&record, m_record, sizeof record);
    HWND window = CreateWindowExA(0, DESIGN_CLASS_NAME, "", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ClModuleInstance(), &record);
    // The caller's record served its purpose.
    if (m_record != m_ownRecord) m_record = nullptr;
    if (!window) return 0;
    // Until this call the window is not tied to the object, so DesignerEventProc is written to
    // cope with a handle that has no object.
    return SubclassWindow(window) ? 1 : 0;
}

int CGReportWnd::SetCreateRecord(const DesignCreateRecord* record) {
    if (!record) return 0;
    // The copy is allocated once and overwritten by later calls. As Create keeps m_record when it
    // points here, such an object can create from it again.
    if (!m_ownRecord) m_ownRecord = new DesignCreateRecord;
    std::memcpy(m_ownRecord, record, sizeof *m_ownRecord);
    m_record = m_ownRecord;
    return 1;
}

HWND CGReportWnd::GetEngineWindow() { return reinterpret_cast<HWND>(SendMessage(WM_DSN_GETENGINE)); }

HWND CGReportWnd::GetPaletteWindow() { return reinterpret_cast<HWND>(SendMessage(WM_DSN_GETPALETTE)); }

CGREReport* CGReportWnd::GetReport() {
    // A report supplied by the maker leaves here with m_ownsReport still 0, which is why
    // PostNcDestroy does not delete it.
    if (m_report) return m_report;
    if (!m_hWnd) return nullptr;
    auto* report = new CGREReport;
    m_ownsReport = 1;
    const auto handle = static_cast<uint32_t>(SendMessage(WM_DSN_GETREPORT));
    const HWND engine = GetEngineWindow();
    if (handle && report->AttachWindow(engine, handle)) {
        m_report = report;
        return report;
    }
    // With no report handle, or when attaching fails, nothing is cached, so the next call asks the
    // designer again.
    delete report;
    m_ownsReport = 0;
    return nullptr;
}

void CGReportWnd::SendCommand(UINT command) { SendMessage(WM_DSN_COMMAND, LOWORD(command), 0); }

LRESULT CGReportWnd::QueryCommand(UINT command, uint32_t* checked) {
    return SendMessage(WM_DSN_QUERYCOMMAND, LOWORD(command), reinterpret_cast<LPARAM>(checked));
}

LRESULT CGReportWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message may destroy the window while it is being handled. The hold keeps the object alive
    // until the base procedure has returned.
    const Held<CGReportWnd> hold(this);
    return CWnd::WindowProc(message, wParam, lParam);
}

void CGReportWnd::PostNcDestroy() {
    if (m_ownsReport && m_report) {
        // The engine window and the report belong to the designer, so both are detached before the
        // delete; otherwise the report object would still be tied to them when it goes.
        m_report->DetachWindow();
        m_report->Detach();
        delete m_report;
    }
    m_report = nullptr;
    m_ownsReport = 0;
    if (WindowWent()) delete this;
}

LRESULT CALLBACK CGReportWnd::DesignerEventProc(HWND design, UINT code) {
    CGReportWnd* self = dynamic_cast<CGReportWnd*>(FromHandlePermanent(design));
    if (!self) return 0;
    auto* view = dynamic_cast<CGReportView*>(FromHandlePermanent(::GetParent(design)));
    if (!view) return 0;
    if (code == DSNEV_PALETTE && view->m_reportWnd) {
        if (HWND palette = view->m_reportWnd->GetPaletteWindow()) ::ShowWindow(palette, SW_SHOWNOACTIVATE);
    }
    if (view->m_eventHook) {
        // Events with hook code 0 are not passed on, so the hook never sees a 0.
        if (const uint16_t hookCode = DesignerHookCode(code)) view->m_eventHook(view, hookCode);
    }
    return 0;
}
