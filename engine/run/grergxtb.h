// Crosstabs in a run: their categories and cells while the rows go by, and the
// results that fields, formulas and graphs read.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grerec.h"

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
// Frees one crosstab's run state (the crosstab is going away while a run has it).
void GreCrosstabFreeRun(GreCrosstabRec* rec);

// Results ----------------------------------------------------------------------------

// The number of row categories (selector 0) or column categories; 0 without a run state.
uint32_t GreCrosstabGetCount(const GreCrosstabRec* rec, uint32_t selector);

// The headings text of one level (1 to the axis's formula count) of the columns or the
// rows: numbers and dates formatted by the picture. The length, 0 for a level out of
// range or without a run state.
uint32_t GreCrosstabHeadingsLength(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                   const char* picture);
// The same text into a buffer of capacity bytes, cut to fit and always ended. The
// length copied.
uint32_t GreCrosstabGetHeadingsText(GreEngineContext* ctx, uint32_t crosstab, bool columns, int32_t level,
                                    const char* picture, char* buffer, uint32_t capacity);

// Widens the columns of the statistics (widths, thousandths of an inch, one per
// statistic) that are too narrow for the widest value each can show over the report's
// data file, measured in the field's font on the report's device (realized; 0: the
// default font on the screen). Widths stay as given where the series is no number
// input or no file is read.
void GreCrosstabFitColumns(GreEngineContext* ctx, const GreCrosstabRec* rec, uint32_t realized, int32_t* widths);

// The size of the table as text: its columns (heading levels shown, then a column per
// shown statistic under each column category and the total column) and its lines
// (heading lines, the statistic labels, one per row category, the total row). 0
// without a run state.
uint32_t GreCrosstabTextColumns(const GreCrosstabRec* rec);
uint32_t GreCrosstabTextRows(const GreCrosstabRec* rec);

// One text column of a field: a chain of chunks, each holding whole lines; a chunk
// boundary stands for one line break (CR LF). The caller owns the chain and frees it
// with GreTextChainFree.
struct GreTextChunk {
    GreTextChunk* next;
    uint32_t used;      // bytes of text
    uint32_t capacity;  // bytes the chunk holds; the text follows this head and a NUL ends it
};
struct GreTextChain {
    GreTextChunk* first;
    GreTextChunk* last;
};
inline char* GreChunkText(GreTextChunk* chunk) { return reinterpret_cast<char*>(chunk + 1); }
inline const char* GreChunkText(const GreTextChunk* chunk) { return reinterpret_cast<const char*>(chunk + 1); }
void GreTextChainFree(GreTextChain* chain);
// The whole text of a chain, its chunks joined by CR LF: its length, and the text
// copied into a buffer of capacity bytes (cut to fit, always ended).
uint32_t GreTextChainLength(const GreTextChain* chain);
uint32_t GreTextChainCopy(const GreTextChain* chain, char* buffer, uint32_t capacity);

// The room of a field's text columns, which numbers must fit: the field's realized
// font and its tab settings. Without it every text fits.
struct GreCrosstabRoom {
    uint32_t realized = 0;
    const GreTabSettings* tabs = nullptr;
};

// Writes the whole table into a field's `columns` text columns: text column k into
// chains[k] (lines within a chain are separated by CR LF). A table wider than the field
// goes on in bands below, each band the row headings and as many categories' columns as
// the field holds, a blank line between bands; only a field too narrow for the headings
// and one category's columns cuts it, with the message that says how to make it fit.
// A statistic without a picture shows the decimals of the series' values; a number
// that does not fit its column (by the room given) shows as "#" filling it. 1; 0 when
// the text could not be made (the message was shown).
int GreCrosstabFormatText(GreEngineContext* ctx, GreCrosstabRec* rec, uint32_t columns, GreTextChain* chains,
                          const GreCrosstabRoom* room = nullptr);

// Loads a graph's data from its crosstab's results into the chart window: 1, or 0 when
// there are none.
int GreGraphFillFromCrosstab(GreEngineContext* ctx, uint32_t graph, HWND window);
