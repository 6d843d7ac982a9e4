// The exports that run a report over the host's rows, move through its pages, print
// it and tell the host of its events.
#include "cgreapi_calls.h"

namespace {

template <typename Work>
LONG onReport(HGREREPORT handle, Work&& work) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return work(report); });
}

// One call of the report object that takes nothing, its answer as it is.
LONG callReport(HGREREPORT handle, int (CGREReport::*call)()) {
    return onReport(handle, [&](CGREReport& report) -> LONG { return (report.*call)(); });
}

}  // namespace

extern "C" {

LONG WINAPI CGRE_ReportSetDataCallbacks(HGREREPORT handle, CGREROWPROC rowProc, CGREVALUEPROC valueProc, LPARAM user) {
    // Both or neither: rows without values (or values without rows) make no report.
    if (!rowProc != !valueProc) return 0;
    return onReport(handle, [&](CGREReport& report) -> LONG {
        report.SetHostData(rowProc, valueProc, user);
        report.UseOwnData(rowProc != nullptr);
        return 1;
    });
}

LONG WINAPI CGRE_ReportOpenRun(HGREREPORT handle) {
    return callReport(handle, &CGREReport::OpenRun);
}

LONG WINAPI CGRE_ReportCloseRun(HGREREPORT handle) {
    return callReport(handle, &CGREReport::CloseRun);
}

LONG WINAPI CGRE_ReportFirstPage(HGREREPORT handle) {
    return callReport(handle, &CGREReport::FirstPage);
}

LONG WINAPI CGRE_ReportNextPage(HGREREPORT handle) {
    return callReport(handle, &CGREReport::NextPage);
}

LONG WINAPI CGRE_ReportPreviousPage(HGREREPORT handle) {
    return callReport(handle, &CGREReport::PreviousPage);
}

LONG WINAPI CGRE_ReportLastPage(HGREREPORT handle) {
    return callReport(handle, &CGREReport::LastPage);
}

LONG WINAPI CGRE_ReportGoToPage(HGREREPORT handle, LONG page) {
    if (page <= 0) return 0;
    return onReport(handle, [&](CGREReport& report) -> LONG { return report.GoToPage(static_cast<uint32_t>(page)); });
}

LONG WINAPI CGRE_ReportGetPageNumber(HGREREPORT handle) {
    return callReport(handle, &CGREReport::GetPageNumber);
}

LONG WINAPI CGRE_ReportPrint(HGREREPORT handle, HWND owner, LONG allPages, LONG firstPage, LONG lastPage,
                             LONG copies, LONG printToFile, LPCSTR device, LPCSTR driver, LPCSTR port, LONG* result) {
    if (copies < 1 || firstPage < 0 || lastPage < 0) return 0;
    // A printer is named by all three names or not at all.
    const int named = (device != nullptr) + (driver != nullptr) + (port != nullptr);
    if (named != 0 && named != 3) return 0;
    return onReport(handle, [&](CGREReport& report) -> LONG {
        GrePrintRequest request;
        request.allPages = allPages ? 1 : 0;
        request.firstPage = static_cast<uint32_t>(firstPage);
        request.lastPage = static_cast<uint32_t>(lastPage);
        request.copies = static_cast<uint32_t>(copies);
        request.printToFile = printToFile ? 1 : 0;
        uint16_t code = 0;
        const int answer = report.Print(owner, request, &code, device, driver, port);
        if (result) *result = code;
        return answer;
    });
}

LONG WINAPI CGRE_ReportAddEventCallback(HGREREPORT handle, CGREEVENTPROC proc, LPARAM user) {
    if (!proc) return 0;
    return onReport(handle, [&](CGREReport& report) -> LONG { return report.AddHostListener(proc, user); });
}

LONG WINAPI CGRE_ReportRemoveEventCallback(HGREREPORT handle, CGREEVENTPROC proc, LPARAM user) {
    if (!proc) return 0;
    return onReport(handle, [&](CGREReport& report) -> LONG { return report.RemoveHostListener(proc, user); });
}

WORD WINAPI CGRE_EventGetEvent(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    return sink ? static_cast<WORD>(sink->GetEventCode()) : 0;
}

WORD WINAPI CGRE_EventGetBreakGroup(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    return sink ? static_cast<WORD>(sink->GetBreakLevel()) : 0;
}

HGREREPORT WINAPI CGRE_EventGetReport(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    CGREReport* report = sink ? sink->GetReport() : nullptr;
    // A report that is being closed has no handle any more.
    return report && !report->IsClosing() ? report->GetApiHandle() : nullptr;
}

}  // extern "C"
