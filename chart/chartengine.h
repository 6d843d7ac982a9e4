// The charting engine as the chart sees it: one table of the engine's functions, bound
// by ordinal from gswdll32.dll and gswag32.dll when first asked for. Tests put a
// recording engine in its place.
#pragma once
#include "gswtable.h"

// The engine now in use; its entries are null when the libraries could not be bound.
const GswTable& ChartEngine();
// Puts another table in place (null: the libraries again); answers the one it replaced.
const GswTable* SetChartEngine(const GswTable* table);
