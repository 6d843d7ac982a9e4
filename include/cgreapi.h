// Parvane's object-model API: the exported CGRE_ functions through which host
// programs open, change, save and close reports. A report handle names one open
// report from its open call to its close call; a handle that names no open report is
// refused with 0. Item handles are the engine's.
#pragma once
#include <windows.h>

#include "bastrel.h"

#ifndef CGRE_API
#define CGRE_API __declspec(dllimport)
#endif

typedef struct CGREReportHandle__* HGREREPORT;

extern "C" {

// Opening: a new report handle, or 0.
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportFromFile(LPCSTR path);
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportFromMemory(HGLOBAL block);  // the block stays the caller's
CGRE_API HGREREPORT WINAPI CGRE_ReportOpenReportNew(void);

// Saving: 1 saved, 0 not. The memory form writes into the caller's movable block,
// whose handle there may change.
CGRE_API LONG WINAPI CGRE_ReportSaveToFile(HGREREPORT report, LPCSTR path);
CGRE_API LONG WINAPI CGRE_ReportSaveToMemory(HGREREPORT report, HGLOBAL* block);

// Closing: 1, and the report and its handle are gone.
CGRE_API LONG WINAPI CGRE_ReportClose(HGREREPORT report);

// Items of an open report.
CGRE_API LONG WINAPI CGRE_BaseDestroy(HGREREPORT report, DWORD item);
CGRE_API LONG WINAPI CGRE_BaseGetUserLong(HGREREPORT report, DWORD item);
CGRE_API LONG WINAPI CGRE_BaseSetUserLong(HGREREPORT report, DWORD item, LONG value);

// The report's default font: the face name into the host string, the height, and 1 or
// 0 for bold (weight 700), italic, strike-out and underline.
CGRE_API LONG WINAPI CGRE_ReportGetDefaultFont(HGREREPORT report, HostString* faceName, LONG* height, LONG* bold,
                                               LONG* italic, LONG* strikeOut, LONG* underline);
// The page margins in thousandths of an inch.
CGRE_API LONG WINAPI CGRE_ReportGetPageMargins(HGREREPORT report, LONG* left, LONG* top, LONG* right, LONG* bottom);
CGRE_API LONG WINAPI CGRE_ReportSetPageMargins(HGREREPORT report, LONG left, LONG top, LONG right, LONG bottom);

}  // extern "C"
