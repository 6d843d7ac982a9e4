/*
 * Dispatches on kind alone, passing detail along only for kind 4, and keeps C++ exceptions from
 * the caller.
 */
#include "wirednotify.h"

#include "gwired.h"

LONG NotifyWiredWindow(HostOutline outline, HostItem item, LONG kind, LONG detail) {
    try {
        if (kind == 1) return CGWiredVisualizer::NotifyFormat(outline, item);
        if (kind == 4) return CGWiredVisualizer::NotifyChanged(outline, item, detail);
    } catch (...) {
    }
    return 0;
}
