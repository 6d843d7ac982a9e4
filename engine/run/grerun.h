// A report run: opened with its run tables, closed again with everything it made,
// and the messages that open and close it and install the host's fetch callbacks.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// WM_GRE_RUN_OPEN: 1 opened; 0 refused, with the reason in the result (never null
// here: the message hands a zeroed local record when its lParam is null).
int GreReportOpen(GreEngineContext* ctx, GreRunOpenResult* result);
// WM_GRE_RUN_CLOSE and the engine window's destruction: 1 closed, 0 when no run was open.
int GreReportClose(GreEngineContext* ctx);
inline void GreRunClose(GreEngineContext* ctx) { GreReportClose(ctx); }

// The run's copy of the block table, with each block's line chain and each line's
// field chain threaded through the model's records in model order; and its undoing.
void GreInitRun(GreEngineContext* ctx);
void GreFreeRunBlocks(GreEngineContext* ctx);
// Every break level that has a group must have a break input of the report's input
// list: 1, with each group's 1-based input position filled in; else 0 with code 3 and
// the group in the result.
int GreCheckBreakInputs(GreEngineContext* ctx, GreRunOpenResult* result);

LRESULT GreOnRunOpen(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnRunClose(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnSetFetchCallback(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnGetFetchCallback(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
