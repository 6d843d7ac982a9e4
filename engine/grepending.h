// What the engine does not do yet: the messages whose handlers come with later parts
// of the engine, and the operations of the model's other kinds that the built parts
// call. Each message listed here answers 0 and changes nothing; each operation
// answers what "not done" means for its caller (no run open, no such object part).
// As the parts arrive, their entries leave this file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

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

// Devices and fonts of the report.
void GreOnWinIniChange(GreEngineContext* ctx, const char* section);
int GreSetDefaultFont(GreEngineContext* ctx);
int GreSelectPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port);
int GreCheckPrinter(GreEngineContext* ctx, HDC dc);
int GreSelectDisplayDevice(GreEngineContext* ctx);
int GreUpdateDefaultLineHeight(GreEngineContext* ctx);
int GreGetPrinterPaper(GreEngineContext* ctx, SIZE* size, int* landscape, uint16_t* paperCode);
int GreFieldsReleaseFonts(GreEngineContext* ctx);

// Graphs in blocks (owner: the report graphs). Deleting answers the handle (not
// deleted); a block's graphs are freed plainly.
void GreDeleteBlockGraphs(GreEngineContext* ctx, uint32_t block);
uint32_t GreGraphDelete(GreEngineContext* ctx, uint32_t graph);
int GreGraphSetGeometry(GreEngineContext* ctx, uint32_t graph, UINT message, int32_t a, int32_t b);
void GreGraphMoveBy(GreEngineContext* ctx, uint32_t graph, int32_t dx, int32_t dy);
int32_t GreGraphGetRoom(GreEngineContext* ctx, uint32_t graph);
bool GreGraphGetTop(GreEngineContext* ctx, uint32_t graph, int32_t* top);

// Crosstabs. The list is freed plainly with the report.
uint32_t GreCrosstabDelete(GreEngineContext* ctx, uint32_t crosstab);
int GreCrosstabDeleteAll(GreEngineContext* ctx);
// Break groups changed levels: crosstabs take the levels of their groups (crosstab
// model).
void GreCrosstabsFollowGroups(GreEngineContext* ctx);
uint32_t GreCrosstabOwnExpression(GreEngineContext* ctx, uint32_t crosstab);
// Any of the crosstab's own expression, series, row and column formulas.
bool GreCrosstabRefersTo(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression);
void GreCrosstabUnbindExpression(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression);
int32_t GreCrosstabResultCount(GreEngineContext* ctx, uint32_t crosstab, bool columns);
uint32_t GreCrosstabHeadingsLength(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                   const char* separator);
void GreCrosstabGetHeadingsText(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                const char* separator, char* buffer);

// Graphs.
bool GreGraphRefersTo(GreEngineContext* ctx, uint32_t graph, uint32_t expression);
void GreGraphUnbindExpression(GreEngineContext* ctx, uint32_t graph, uint32_t expression);

// What the common properties, the format list and the reference scan ask of graphs
// and crosstabs (owners: the report graphs and the crosstab model).
// The caller's value of a graph; null while graphs keep none.
uint32_t* GreGraphUserSlot(GreEngineContext* ctx, uint32_t graph);
// The graph's own formulas (its titles), zero-ended in a tools-allocator block that
// the caller frees (null for none), and the crosstab whose results it draws.
uint32_t* GreGraphFormulas(GreEngineContext* ctx, uint32_t graph, uint32_t* crosstab);
// Every formula a crosstab evaluates (rows, columns, series, cell), as above.
uint32_t* GreCrosstabFormulas(GreEngineContext* ctx, uint32_t crosstab);
// The crosstab's used mark, which the reference scan sets and the run reads.
void GreCrosstabMarkUsed(GreEngineContext* ctx, uint32_t crosstab, bool used);
// The format picture of one of a crosstab's statistics 0 to 12; null for none.
const char* GreCrosstabStatPicture(GreEngineContext* ctx, uint32_t crosstab, int statistic);
