// The hooks through which the host's design environment tells the report control of
// changes to its items in the application outline.
#include <windows.h>

#include "classlib.h"
#include "classpalette.h"
#include "wirednotify.h"

// (outline, item, value, kind, detail): kinds 1 and 4 reach the code writer, kind 2 (a
// newly placed control) takes the class palette's choice; a call that arrives while
// another runs answers 1 at once.
extern "C" LONG WINAPI SWinPropNotifyItem(DWORD outline, DWORD item, LONG value, LONG kind, LONG detail) {
    CNotifyReentryGuard guard;
    if (!guard.Entered()) return 1;
    if (kind == 2) {
        CTempMapLock lock;
        return CallCatching(LONG{0}, [&] { return LONG(AttachPaletteDesign(outline, item)); });
    }
    return NotifyWiredWindow(outline, item, kind, detail);
}
