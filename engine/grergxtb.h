// Crosstabs in a run: their categories and cells while the rows go by, and the
// results that fields, formulas and graphs read.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// Makes the run state of every active crosstab. 1, or 0 when memory ran out.
int GreCrosstabsStartRun(GreEngineContext* ctx);
// Frees every run state. 1.
int GreCrosstabsEndRun(GreEngineContext* ctx);
// Level 0 restarts every active crosstab; level 1 to 8 those whose break level lies in
// level..8. 1.
int GreCrosstabsResetLevel(GreEngineContext* ctx, uint32_t level);
// Adds the current row to every active crosstab. 1.
int GreCrosstabsAccumulate(GreEngineContext* ctx);

// The headings text of one level of an axis, and a graph's data loaded from its
// crosstab's results into the chart window (1, or 0 when there are none).
uint32_t GreCrosstabHeadingsLength(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                   const char* separator);
void GreCrosstabGetHeadingsText(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                const char* separator, char* buffer);
int GreGraphFillFromCrosstab(GreEngineContext* ctx, uint32_t graph, HWND window);
