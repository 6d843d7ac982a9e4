// Properties that several kinds of objects share, each served by one message that
// dispatches on the object's kind; the lookup of named symbols by handle; the
// enumeration requests of callers.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// The caller's value of an object: every kind but variables, totals and crosstabs;
// handle 0 is the report. The setter answers the previous value; both answer 0 for
// an object that has none.
uint32_t GreSetUserData(GreEngineContext* ctx, uint32_t object, uint32_t value);
uint32_t GreGetUserData(GreEngineContext* ctx, uint32_t object);

// The record of an input (kind 2), variable (128), total (512) or crosstab (1024) by
// its handle; null for other kinds or a handle of another kind.
void* GreFindSymbol(GreEngineContext* ctx, uint32_t handle, uint16_t kind);

LRESULT GreOnSetUserData(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnGetUserData(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFindInput(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// WM_GRE_ENUM_OBJECTS and WM_GRE_ENUM_OBJECTS_TO_WINDOW: 0 without a report, callback
// or window (and for a window message below WM_USER); 1 otherwise, at once for an
// empty mask.
LRESULT GreOnEnumObjects(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnEnumObjectsToWindow(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
