// The hooks through which the host's design environment tells the report control of
// changes to its items in the application outline.
#include <windows.h>

#include "wirednotify.h"

// (outline, item, value, kind, detail): kinds 1 and 4 reach the code writer; a call
// that arrives while another runs answers 1 at once.
extern "C" LONG WINAPI SWinPropNotifyItem(DWORD outline, DWORD item, LONG value, LONG kind, LONG detail) {
    CNotifyReentryGuard guard;
    if (!guard.Entered()) return 1;
    return NotifyWiredWindow(outline, item, kind, detail);
}
