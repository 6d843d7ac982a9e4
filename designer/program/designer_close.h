// Closing a window that carries a Design window without losing the report's changes: the
// one road the designer program and every sample host take when a user closes such a
// window (the close box, Alt+F4, an Exit of the host's own).
//
// The designer asks the user "Save current changes" (WM_DSN_QUERYSAVE) and saves nothing
// itself: Cancel keeps the report, No lets it go, and on Yes the host saves. The report
// may go only once that save was made; Cancel in the Save As dialog of a report without a
// file keeps it open, as Cancel in the question does.
#pragma once
#include <windows.h>

#include "plxdesign.h"

namespace dsnhost {

// The designer's own Save: Save As for a report without a file. True when written.
inline bool SaveInDesigner(HWND design) { return SendMessageA(design, WM_DSN_COMMAND, DSNCMD_SAVE, 0) != 0; }

// Whether the report of the Design window may go now; `save` is the host's save on Yes
// (a host that keeps the report's file itself writes it there), true when written.
template <typename Save>
bool ReportMayClose(HWND design, Save&& save) {
    if (!design || !IsWindow(design)) return true;
    switch (SendMessageA(design, WM_DSN_QUERYSAVE, 0, 0)) {
    case 0: return false;
    case 2: return save();
    default: return true;
    }
}

inline bool ReportMayClose(HWND design) {
    return ReportMayClose(design, [design] { return SaveInDesigner(design); });
}

}  // namespace dsnhost
