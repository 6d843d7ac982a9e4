// The process's report objects: the table from engine windows to report objects, and
// the handles given to hosts, which are numbers that are never given twice, so that a
// closed report's handle cannot reach a report opened after it. A report in use is
// closed once its last use ends.
#include <unordered_map>
#include <vector>

#include "cgrereport.h"

namespace {

struct LiveReports {
    std::unordered_map<uintptr_t, CGREReport*> byHandle;
    uintptr_t last = 0x52500000;
    // Closed while in use, waiting for the engine to finish its message.
    std::vector<CGREReport*> waiting;
    UINT_PTR timer = 0;
};

LiveReports& live() {
    static LiveReports reports;
    return reports;
}

// Runs from the message loop once the engine message that raised the notice is done.
void CALLBACK closeWaiting(HWND, UINT, UINT_PTR timer, DWORD) {
    LiveReports& reports = live();
    KillTimer(nullptr, timer);
    reports.timer = 0;
    std::vector<CGREReport*> waiting;
    waiting.swap(reports.waiting);
    for (CGREReport* report : waiting) CGREReport::EndUse(report);
}

}  // namespace

CMapPtrToPtr& ReportObjectMap() {
    static CMapPtrToPtr map;
    return map;
}

int StartReportObjects() { return 1; }

void ClearReportObjectMap() { ReportObjectMap().RemoveAll(); }

CGREReport* CGREReport::FromEngineWindow(HWND engine) {
    void* object = nullptr;
    return engine && ReportObjectMap().Lookup(engine, object) ? static_cast<CGREReport*>(object) : nullptr;
}

CGREReport* CGREReport::FromApiHandle(HGREREPORT handle) {
    if (!handle) return nullptr;
    const auto& reports = live().byHandle;
    const auto it = reports.find(reinterpret_cast<uintptr_t>(handle));
    return it == reports.end() ? nullptr : it->second;
}

CGREReport* CGREReport::FromFormulas(HEC context) {
    if (!context) return nullptr;
    for (const auto& entry : live().byHandle)
        if (entry.second->m_formulas.GetHandle() == context) return entry.second;
    return nullptr;
}

CGREReport::CGREReport() : CGREBase(this) {
    LiveReports& reports = live();
    const uintptr_t handle = ++reports.last;
    reports.byHandle.emplace(handle, this);
    m_apiHandle = reinterpret_cast<HGREREPORT>(handle);
    m_eventSink.SetReport(this);
}

void CGREReport::retireApiHandle() { live().byHandle.erase(reinterpret_cast<uintptr_t>(m_apiHandle)); }

CGREReport::~CGREReport() {
    // From here on nothing reaches the report through its handle, also from the
    // notices that destroying the window raises.
    retireApiHandle();
    m_closing = true;
    m_destroying = true;
    auto& waiting = live().waiting;
    for (auto it = waiting.begin(); it != waiting.end();) it = *it == this ? waiting.erase(it) : it + 1;
    ReportObjectMap().RemoveKey(m_engineWindow.GetSafeHwnd());
    m_formulas.ReleaseContext();
    // Destroying the window closes a run still open, deletes the model and tells the
    // listeners.
    m_engineWindow.DestroyWindow();
    m_eventSink.Unregister();
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
}

int CGREReport::Close(CGREReport* report) {
    // Only what a handle owns is deleted through it: the rest is a member or an object
    // of its holder, which ends it.
    if (!report || !report->m_handleOwned) return 0;
    report->retireApiHandle();
    report->m_closing = true;
    if (report->m_uses > 0) return 1;  // the last use closes it
    report->Detach();
    delete report;
    return 1;
}

void CGREReport::EndUse(CGREReport* report) {
    if (--report->m_uses == 0 && report->m_closing) Close(report);
}

void CGREReport::EndUseInEngine() {
    // The notices that destroying the engine window raises come while the object is
    // already going: it must not be queued to be closed a second time.
    if (--m_uses > 0 || !m_closing || m_destroying) return;
    // Still inside the engine's message: the window cannot go yet.
    ++m_uses;
    LiveReports& reports = live();
    reports.waiting.push_back(this);
    if (!reports.timer) reports.timer = SetTimer(nullptr, 0, 0, closeWaiting);
}
