// The process's report objects: the table from engine windows to report objects, and
// the handles given to hosts, which are numbers that are never given twice, so that a
// closed report's handle cannot reach a report opened after it.
#include <unordered_map>

#include "cgrereport.h"

namespace {

struct LiveReports {
    std::unordered_map<uintptr_t, CGREReport*> byHandle;
    uintptr_t last = 0x52500000;
};

LiveReports& live() {
    static LiveReports reports;
    return reports;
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

CGREReport::CGREReport() : CGREBase(this) {
    LiveReports& reports = live();
    const uintptr_t handle = ++reports.last;
    reports.byHandle.emplace(handle, this);
    m_apiHandle = reinterpret_cast<HGREREPORT>(handle);
}

CGREReport::~CGREReport() {
    ReportObjectMap().RemoveKey(m_engineWindow.GetSafeHwnd());
    // Destroying the window closes a run still open, deletes the model and tells the
    // listeners.
    m_engineWindow.DestroyWindow();
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
    live().byHandle.erase(reinterpret_cast<uintptr_t>(m_apiHandle));
}
