// Record output: for every row of the data, the footers of the groups that ended,
// the headers of the groups that begin and the detail; the report header and footer
// once per run; the block-phase notices to the host.
#pragma once
#include <cstdint>

struct GreEngineContext;
struct GreBlockInstance;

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
enum class GreBlockEmit { Missing, Suppressed, Output, Failed };
// Emits one block of the run's table for the current record: the phase-0 notice, the
// block's condition, the block formatted into an instance and placed on the page
// (Failed when memory for the instance ran out).
GreBlockEmit GreEmitBlock(GreEngineContext* ctx, uint16_t kind, uint16_t slot);

// Placement ---------------------------------------------------------------------------

// The part of an instance that fits the room left: kind 0, or 1 when a forced page
// break before a line ends it, 2 for a forced column break; the part {start, end}.
struct GreFit {
    int kind;
    int32_t start;
    int32_t end;
};
GreFit GreFitInstancePart(const GreBlockInstance* instance, int32_t available, int32_t from, bool atPageTop,
                          bool atColumnTop);
// The first line or row bottom below `from` that no row straddles (the instance's
// height when there is none): what an empty page takes when nothing fits it.
int32_t GreNextBoundary(const GreBlockInstance* instance, int32_t from);
// Where such a forced part {from, end} starts on a page with room for less than all of
// it: the text rows in it end it (a tall line's text sits at the line's bottom), so the
// part keeps its end and leaves out what lies above the room, never cutting one of its
// rows; from when no row of the part would show otherwise.
int32_t GreForcedPartStart(const GreBlockInstance* instance, int32_t from, int32_t end, int32_t room);

// Starts placement for the first page: the chain emptied, page 1, nothing placed.
void GreStartPagination(GreEngineContext* ctx);
// Appends an instance at the end of the pending chain.
void GreAppendOutput(GreEngineContext* ctx, GreBlockInstance* instance);
// 1 when the chain holds a page footer: the page being filled is complete.
int GreHasPendingPageFooter(GreEngineContext* ctx);
// Places an instance (already in the chain) on the page being filled, breaking pages
// and opening columns as it needs.
void GrePutBlockInstance(GreEngineContext* ctx, GreBlockInstance* instance);
// Ends the page being filled: its page footer (formatted with the previous row when the
// flag, or the instance and its predecessor, say so) and the next page's header.
void GreBreakPage(GreEngineContext* ctx, GreBlockInstance* instance, int previousRow);
// The final page footer: the footer alone, no next page.
void GreOutputFinalPageFooter(GreEngineContext* ctx);
// Opens the next column of the page: 1, or 0 when the page has no further column.
int GreNextColumn(GreEngineContext* ctx);
// The page header of the page being filled, placed at its top.
void GreOutputNewPage(GreEngineContext* ctx);
// Draws the chain into the page up to and including its page footer. 1.
int GreFlushOutput(GreEngineContext* ctx);

// Drives the whole data of the open run from the first row: the report header, every
// record, the footers at the end. 1, or 0 when no run is open.
int GreRunAllRecords(GreEngineContext* ctx);
