// The exports that read an event that a report tells.
#include "cgreapi_calls.h"

extern "C" {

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
