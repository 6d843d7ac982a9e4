// What the engine does not do yet: the messages whose handlers come with later parts
// of the engine, and the operations of the model's other kinds that the built parts
// call. Each message listed here answers 0 and changes nothing; each operation
// answers what "not done" means for its caller (no run open, no such object part).
// As the parts arrive, their entries leave this file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grefonts.h"
#include "greinfile.h"
#include "grergprt.h"
#include "grergxtb.h"

struct GreEngineContext;

// True for a message of the protocol whose handler is not there yet.
bool GreIsPendingMessage(UINT message);
// The stand-in handler of those messages: answers 0.
LRESULT GrePending(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// The run and output dispatcher.
LRESULT GreOutputMessage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);

// Run: the values that the expression callbacks read. Without a run there is no
// prefetch row, no row and no statistics row.
void GreRunClose(GreEngineContext* ctx);
const GreValueCell* GrePrefetchCell(GreEngineContext* ctx, uint32_t index);  // null unless prefetching
bool GreRunEndedEmpty(GreEngineContext* ctx);  // the data ended before the first row
const GreValueCell* GreRowCell(GreEngineContext* ctx, uint32_t index);
// The statistics row of the current break level, or the report-level row.
const void* GreStatisticsRow(GreEngineContext* ctx, bool reportLevel);
int GreAccumulatorValue(GreEngineContext* ctx, const void* row, uint32_t index, int kind, unsigned char* cell);
// The number of the run's current row, from 1 (the run's rows); 0 without one.
uint32_t GreRunRowNumber(GreEngineContext* ctx);

// Output: the export that pages are being produced for right now: 0 none, 1 rich text,
// 2 plain text, 9 both.
int GreOutputMode(const GreEngineContext* ctx);
