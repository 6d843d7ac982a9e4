// The report's modified mark, and the report data that the engine may still hold on
// the clipboard for delayed rendering: every change lets go of them first, so that
// nothing is rendered later from a report that has changed since the copy.
#pragma once

struct GreEngineContext;

// Stores 1 for a non-zero flag, else 0; answers the previous value.
int GreSetModified(GreEngineContext* ctx, int modified);
// Does nothing unless the engine holds clipboard data; else GreFreeClipboardData.
void GreReleaseClipboardData(GreEngineContext* ctx, int ask);
// When the engine still owns the clipboard with its data on it: asked, the user may
// keep them (everything is rendered now), else the clipboard is emptied. Then the
// engine's copy is freed. Nothing happens while pages are being rendered from it.
void GreFreeClipboardData(GreEngineContext* ctx, int ask);

// One change of the model under the rules of every edit: the engine's clipboard data
// go first, then the change is made, then the report is marked modified.
template <typename Change>
void GreEdit(GreEngineContext* ctx, Change&& change) {
    GreReleaseClipboardData(ctx, 1);
    change();
    GreSetModified(ctx, 1);
}

// Stores a value under the same rules; a value equal to the one stored changes
// nothing. True when it changed.
template <typename Slot, typename Value>
bool GreEditValue(GreEngineContext* ctx, Slot& slot, Value value) {
    const auto stored = static_cast<Slot>(value);
    if (slot == stored) return false;
    GreEdit(ctx, [&] { slot = stored; });
    return true;
}
