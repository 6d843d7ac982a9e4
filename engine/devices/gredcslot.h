// Device contexts whose selected objects the engine puts back: the first three
// contexts the engine selects into are tracked, so that what was there before comes
// back before the context is deleted, closed or given up, and a selected pen or font
// can then be deleted.
#pragma once
#include <windows.h>

struct GreEngineContext;

// Selects the object into the context (an object already selected there by the engine
// is not selected again); answers the object selected before.
HGDIOBJ GreDCSelectObject(GreEngineContext* ctx, HDC dc, HGDIOBJ object);
// Puts the original objects back and deletes the context.
void GreReleaseDeviceDC(GreEngineContext* ctx, HDC dc);
// Puts the original objects back and closes the metafile context: the metafile (an
// enhanced one for an enhanced-metafile context), or null.
HANDLE GreCloseMetaFileDC(GreEngineContext* ctx, HDC dc);
// Puts the original objects back and stops tracking the context, which stays alive.
void GreForgetDC(GreEngineContext* ctx, HDC dc);
