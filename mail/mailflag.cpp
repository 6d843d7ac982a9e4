// A numeric property of the outline item behind a host's window: the flags that host
// programs keep on their forms.
#include <windows.h>

#include "gwindow.h"
#include "mailsessions.h"
#include "mestrel.h"

extern "C" LONG WINAPI MailGetFlag(DWORD window, DWORD a, DWORD b) {
    // A window the outline does not know, and any failure on the way, answer 0.
    try {
        const CGWindow item(WindowOfHandle(window));
        if (!item.GetOutline() || !item.GetItem()) return 0;
        return item.GetNumber(static_cast<LONG>(a), static_cast<LONG>(b));
    } catch (...) {
        return 0;
    }
}
