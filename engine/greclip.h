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
