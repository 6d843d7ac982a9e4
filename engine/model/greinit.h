// Creating and freeing the engine context of an engine window.
#pragma once
#include <windows.h>

#include "greproto.h"

struct GreEngineContext;

// Makes the context of a window being created and keeps it in window word 0. The
// creation record, when given, names the owner window. Null when memory runs out
// or the device and font manager has no screen.
GreEngineContext* GreCreateEngineContext(HWND window, const GreEngineCreateRecord* record);
// The report's default date option (1 when the system's short date reads month
// first) and no default date picture.
void GreInitDateOptions(GreEngineContext* ctx);
// Frees the context and whatever it still holds (records, texts, queue).
void GreFreeEngineContext(GreEngineContext* ctx);
// The run, the pages' objects and the report of a window that is going. A print that
// runs when its window is destroyed still draws from them: they go once it has returned.
void GreReleaseRunAndReport(GreEngineContext* ctx);
