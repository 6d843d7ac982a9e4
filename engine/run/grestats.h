// Running statistics of every input over the rows of the whole report and of each
// open break group: count, null count, sum, maximum and minimum, in decimal cells.
#pragma once
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

#pragma pack(push, 1)
struct GreInputStats {
    uint32_t count;       // rows counted, of any type
    uint32_t nullCount;   // number rows without a value
    GreNumber sum;
    GreValueCell maximum;
    GreValueCell minimum;
    uint32_t flags;       // GRE_STATS_...
};
#pragma pack(pop)
static_assert(sizeof(GreInputStats) == 55);
constexpr uint32_t GRE_STATS_FETCHED = 0x1;
constexpr uint32_t GRE_STATS_MAXIMUM = 0x2;
constexpr uint32_t GRE_STATS_MINIMUM = 0x4;
constexpr uint32_t GRE_STATS_SUM = 0x8;

// The rows of the report and of each break level that has a group (none without
// inputs). 1, or 0 when memory ran out (what was made is freed again).
int GreLevelAccumulatorsAlloc(GreEngineContext* ctx);
void GreLevelAccumulatorsFree(GreEngineContext* ctx);
// The report's row: saved, then started with the current row (the run's first
// record) or extended by it.
void GreReportAccumulatorsStart(GreEngineContext* ctx);
void GreReportAccumulatorsAdd(GreEngineContext* ctx);
// The row that formulas read while a block of that kind is output: 0 the innermost
// break level (the report without break groups), 1 to 8 that level, 9 and 10 the
// report. The saved copy while a page footer shows the values before the last row.
const GreInputStats* GreLevelAccumulators(GreEngineContext* ctx, uint16_t kind);
// A block is output for the current row: a break header (slot 0) starts its level's
// row; a detail (slot 1) adds the row to every level that did not start with it.
void GreLevelAccumulatorsUpdate(GreEngineContext* ctx, uint16_t kind, uint16_t slot);
// For the expression callbacks: the row of the block being output (the report's row
// for the report-level functions), null without one.
const void* GreStatisticsRow(GreEngineContext* ctx, bool reportLevel);
// One statistic of an input (index from 0) of a row: 1 with the 13-byte value, or 0
// (no row, no such input, kinds 3 and 4 and kinds outside 1 to 13).
int GreAccumulatorValue(GreEngineContext* ctx, const void* row, uint32_t index, int kind, unsigned char* value);
