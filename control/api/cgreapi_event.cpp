// The exports that read an event that a report tells.
#include "cgreapi_calls.h"
#include "runnotices.h"

extern "C" {

// Answers 0 for a handle that names no event.
WORD WINAPI CGRE_EventGetEvent(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    return sink ? static_cast<WORD>(sink->GetEventCode()) : 0;
}

// A 0 can be the level itself or an unknown event handle.
WORD WINAPI CGRE_EventGetBreakGroup(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    return sink ? static_cast<WORD>(sink->GetBreakLevel()) : 0;
}

// Answers null for an unknown event, an event without a report, or a report being closed.
HGREREPORT WINAPI CGRE_EventGetReport(HGREEVENT event) {
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    CGREReport* report = sink ? sink->GetReport() : nullptr;
    // A report that is being closed has no handle any more.
    return report && !report->IsClosing() ? report->GetApiHandle() : nullptr;
}

// Clears the host's structure before checking the event, so a 0 answer for a wrong handle or
// another kind of event leaves it blank, not stale.
LONG WINAPI CGRE_EventGetDataNotice(HGREEVENT event, CGREDataNotice* notice) {
    if (!notice) return 0;
    *notice = CGREDataNotice{};
    const CGREReportEventSink* sink = CGREReportEventSink::FromApiHandle(event);
    if (!sink || !runnotes::IsDataNotice(sink->GetEventCode())) return 0;
    const runnotes::Told& told = sink->GetTold();
    notice->event = told.action;
    notice->detail = told.detail;
    notice->row = told.row;
    notice->input = told.input;
    notice->column = told.column;
    notice->count = told.count;
    // Texts longer than the host's fixed fields are cut, and lstrcpynA still ends them with a
    // null.
    lstrcpynA(notice->input_name, told.inputName.c_str(), sizeof notice->input_name);
    lstrcpynA(notice->text, told.text.c_str(), sizeof notice->text);
    return 1;
}

}  // extern "C"
