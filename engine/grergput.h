// Record output: for every row of the data, the footers of the groups that ended,
// the headers of the groups that begin and the detail; the report header and footer
// once per run; the block-phase notices to the host.
#pragma once
#include <cstdint>

struct GreEngineContext;

// Outputs the blocks of the current record. 1, or 0 when a block could not be output.
int GreOutputRecord(GreEngineContext* ctx);
// At the end of the data, once per run: the footers of levels 8 to 1, then the report
// footer.
void GreOutputBreakFooters(GreEngineContext* ctx);
void GreOutputReportHeader(GreEngineContext* ctx);
void GreOutputReportFooter(GreEngineContext* ctx);
// The notice of a block's phase (0 about to be formatted, 1 placing starts, 2 placed)
// to the listeners; nothing for a break level that has no group.
void GreSignalBlockEvent(GreEngineContext* ctx, uint16_t kind, uint16_t slot, uint32_t phase);

// What became of a block of the current record.
enum class GreBlockEmit { Missing, Suppressed, Output };
// Emits one block of the run's table for the current record: the phase-0 notice, the
// block's condition, and what formatting does for it.
GreBlockEmit GreEmitBlock(GreEngineContext* ctx, uint16_t kind, uint16_t slot);

// Drives the whole data of the open run from the first row: the report header, every
// record, the footers at the end. 1, or 0 when no run is open.
int GreRunAllRecords(GreEngineContext* ctx);
