// The reference scan: before a run (and before the report file's header is written)
// it marks which inputs, totals and crosstabs the report actually uses, and how.
#pragma once

struct GreEngineContext;

// Marks, from every formula of the layout and what they lead to: inputs used (and
// fetched), used inside the maximum, minimum and sum or average functions; totals and
// crosstabs used. Sets the context's prepared-for-run flag. 1.
int GreScanReferences(GreEngineContext* ctx);
// The break inputs of levels 1 to 8 are fetched. 1.
int GreMarkBreakInputs(GreEngineContext* ctx);
