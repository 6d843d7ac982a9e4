// Graphs: charts placed in blocks. A graph draws the results of a crosstab: one it
// names, or, when it names the report itself ("[Report]"), a hidden crosstab that
// the engine makes from the graph's own formulas and keeps in step with them. The
// engine renders graphs through one hidden report chart window (repgraph.h), made
// with the report's first graph and destroyed with its last.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;

// The record of a graph, or null.
GreGraphRec* GreGraphOf(GreEngineContext* ctx, uint32_t graph);

// Creation and deletion --------------------------------------------------------------

// The info record's block must be a block; a series count below 1 counts as 1. With
// notify the creation is announced. The graph's handle, or 0.
uint32_t GreGraphCreate(GreEngineContext* ctx, const GreGraphInfo* info, uint32_t seriesCount, int notify);
// WM_GRE_OBJECT_DELETE of a graph: 0 when deleted, the handle when it is none.
uint32_t GreGraphDelete(GreEngineContext* ctx, uint32_t graph);
// Deletes every graph of the block.
void GreBlockDeleteGraphs(GreEngineContext* ctx, uint32_t block);

// Place and size ---------------------------------------------------------------------

// The generic position messages applied to a graph: WM_GRE_OBJECT_SET_LEFT (a),
// _WIDTH (a), _LEFT_WIDTH (a, b), _TOP (a), _HEIGHT (a), _TOP_HEIGHT (a, b). 1, or 0
// for a handle that is not a graph or another message.
int GreGraphSetGeometry(GreEngineContext* ctx, uint32_t graph, UINT message, int32_t a, int32_t b);
// Moves by an offset; the edges stop at 0.
void GreGraphMove(GreEngineContext* ctx, uint32_t graph, int32_t dx, int32_t dy);
// The room between the graph's left edge and its block's right edge.
int32_t GreGraphGetRightSpace(GreEngineContext* ctx, uint32_t graph);
bool GreGraphGetTop(GreEngineContext* ctx, uint32_t graph, int32_t* top);
int GreGraphGetInfo(GreEngineContext* ctx, uint32_t graph, GreGraphInfoOut* info);
int GreGraphSetInfo(GreEngineContext* ctx, uint32_t graph, const GreGraphInfo* info);

// Series -----------------------------------------------------------------------------

int32_t GreGraphGetSeriesCount(GreEngineContext* ctx, uint32_t graph);  // -1 for a handle that is not a graph
int GreGraphSetSeriesCount(GreEngineContext* ctx, uint32_t graph, uint32_t count);
int GreGraphSetSeries(GreEngineContext* ctx, uint32_t graph, uint32_t expression, int32_t index);
uint32_t GreGraphGetSeries(GreEngineContext* ctx, uint32_t graph, int32_t index);
int GreGraphSetLabel(GreEngineContext* ctx, uint32_t graph, int32_t index, const char* label);
int GreGraphGetLabel(GreEngineContext* ctx, uint32_t graph, int32_t index, char* buffer);

// Crosstabs --------------------------------------------------------------------------

// WM_GRE_GRAPH_GET_VALUE: the bound crosstab, 0 when none.
uint32_t GreGraphGetCrosstab(GreEngineContext* ctx, uint32_t graph);
// Binds the graph to the crosstab its name gives, or to a hidden crosstab of its own
// formulas for "[Report]".
void GreGraphBindCrosstab(GreEngineContext* ctx, uint32_t graph);
// The graphs bound to the crosstab take its name, formulas and statistics.
void GreGraphsSyncCrosstab(GreEngineContext* ctx, uint32_t crosstab);
// The crosstab is going away: graphs bound to it lose their binding.
void GreGraphsDropCrosstab(GreEngineContext* ctx, uint32_t crosstab);
// Copies the text of "[Report]" into a buffer of GRE_XTAB_TEXT_SIZE bytes.
void GreReportDataName(GreEngineContext* ctx, char* buffer);

// Expressions ------------------------------------------------------------------------

// Any of the graph's row, column, series or title formulas.
bool GreGraphRefersTo(GreEngineContext* ctx, uint32_t graph, uint32_t expression);
void GreGraphUnbindExpression(GreEngineContext* ctx, uint32_t graph, uint32_t expression);
// A formula as packed blocks show it: the text of a formula with a generated name,
// else its name and "()"; at most 78 characters, into GRE_FORMULA_TEXT_SIZE bytes.
void GreGetExpressionLabel(GreEngineContext* ctx, uint32_t expression, char* buffer);
// The expression of such a text: "Name()" names a formula, any other text is
// compared with the expressions' texts; 0 for none.
uint32_t GreFindExpressionByNameOrText(GreEngineContext* ctx, const char* text);

// Packed data ------------------------------------------------------------------------

uint32_t GreGraphDataSize(GreEngineContext* ctx, uint32_t graph);
// A new packed graph data block (the caller frees it), or null.
HGLOBAL GreGraphPackData(GreEngineContext* ctx, uint32_t graph);
// Takes a packed block (the caller keeps it): 1, or 0 when the graph is none or the
// block is damaged, in which case the graph stays as it was.
int GreGraphUnpackData(GreEngineContext* ctx, uint32_t graph, HGLOBAL block);
HGLOBAL GreCrosstabPackData(GreEngineContext* ctx, uint32_t crosstab);

// The report chart window ------------------------------------------------------------

// Makes the engine's chart window when there is none and the class exists.
void GreChartWindowCreate(GreEngineContext* ctx);
void GreChartWindowDestroy(GreEngineContext* ctx);
// Renders the graph through the chart window: the new embedded object, or 0.
uint32_t GreGraphFillControl(GreEngineContext* ctx, uint32_t graph);
