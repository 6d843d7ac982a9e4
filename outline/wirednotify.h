// The outline's side of the report control's notification hook: the design
// environment tells of a change to a window of the outline, and the code writer
// formats a visualizer or takes its generated lines out or renames them.
#pragma once
#include "bastrel.h"

// The hook's process-wide busy flag: a notification that arrives while another one
// runs (through the outline edits the first one makes) is not handled.
class CNotifyReentryGuard {
public:
    CNotifyReentryGuard() : m_entered(!s_busy) { s_busy = true; }
    CNotifyReentryGuard(const CNotifyReentryGuard&) = delete;
    CNotifyReentryGuard& operator=(const CNotifyReentryGuard&) = delete;
    // Only the call that set the flag clears it: a nested call leaves the outer one
    // guarded.
    ~CNotifyReentryGuard() {
        if (m_entered) s_busy = false;
    }
    bool Entered() const { return m_entered; }

private:
    static inline bool s_busy = false;
    bool m_entered;
};

// Kind 1: the visualizer formatted by its data source's plug-in (1; 0 for a null
// outline or item). Kind 4, detail 1 (removed) or 4 (renamed): the visualizer's
// generated lines taken out or renamed when its source is wired. Other kinds and
// details answer 0; so does an exception raised on the way.
LONG NotifyWiredWindow(HostOutline outline, HostItem item, LONG kind, LONG detail);
