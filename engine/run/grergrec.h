// Block instances: one output of a block for the current record, with every field
// evaluated, formatted, split into tab columns and wrapped into rows, every line
// measured, and copies of the block's pictures. Pagination places them on pages and
// the drawing paints them. Lengths are thousandths of an inch; tops are measured from
// the instance's top.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "grerec.h"

struct GreEngineContext;

// Instance flags: what the instance is and what placement did with it.
enum GreInstanceFlag : uint32_t {
    GRE_INST_PAGE_HEADER = 0x1,
    GRE_INST_PAGE_FOOTER = 0x2,
    GRE_INST_REPORT_HEADER = 0x4,
    GRE_INST_REPORT_FOOTER = 0x8,
    GRE_INST_BREAK_HEADER = 0x10,
    GRE_INST_DETAIL = 0x20,
    GRE_INST_DETAIL_AFTER_DETAIL = 0x40,
    GRE_INST_BREAK_BEFORE = 0x80,     // a page break before the block (an empty one marks a forced break)
    GRE_INST_NEW_COLUMN = 0x100,      // starts a new column
    GRE_INST_COLUMN_FLOW = 0x200,     // a body block: flows in the page's columns
    GRE_INST_NOT_DRAWN = 0x400,       // nothing of it drawn yet
    GRE_INST_PHASE1 = 0x1000,         // the placing-starts notice has been raised
    GRE_INST_PLACED = 0x2000,         // placement has put all of it on pages
};
constexpr uint32_t GRE_INST_KIND_MASK = 0x3F;

// Field instance flags.
enum GreFieldInstanceFlag : uint32_t {
    GRE_FI_SUPPRESSED = 0x1,       // a repeated value: not shown
    GRE_FI_FLOWS = 0x4,            // follows the previous field of its line
    GRE_FI_GROUP_END = 0x8,        // the last field of its flow group
    GRE_FI_LINE_END = 0x10,        // the last field of its line
    GRE_FI_CONTINUES = 0x20,       // its text starts on the previous field's last row
    GRE_FI_OVERFLOW = 0x40,        // a number too wide for its field: shown as "#"
};

// Row flags.
constexpr uint32_t GRE_ROW_DRAWN = 0x1;  // drawn on the part being drawn
constexpr uint32_t GRE_ROW_FIRST = 0x2;  // the first row of its column

// Line entry flags.
constexpr uint32_t GRE_IL_BLANK = 0x2;       // no field has shown text so far
constexpr uint32_t GRE_IL_BACKGROUND = 0x4;  // paint the line's background
constexpr uint32_t GRE_IL_HIDDEN = 0x8;      // suppressed: no height, nothing drawn

#pragma pack(push, 1)
// One wrapped row of a tab column's text.
struct GreTextRow {
    uint32_t offset;      // 0: in the column's text
    uint32_t characters;  // 4
    uint32_t bytes;       // 8
    int32_t width;        // 12
    int32_t top;          // 16: from the line's top
    int32_t height;       // 20
    uint32_t flags;       // 24: GRE_ROW_...
    int32_t left;         // 28: from the column's left (a flowing field starts after its predecessor)
    uint32_t spare;       // 32
};

// A block of rows; the rows follow the head.
constexpr uint32_t GRE_ROWS_PER_BLOCK = 1497;
struct GreRowBlock {
    GreRowBlock* next;    // 0
    uint32_t used;        // 4
    uint32_t capacity;    // 8
    uint8_t spare[28];    // 12
};
inline GreTextRow* GreRowsOf(GreRowBlock* block) { return reinterpret_cast<GreTextRow*>(block + 1); }

// One tab column of a field.
struct GreTabColumn {
    GreRowBlock* rows;    // 0: the first row block
    uint32_t rowCount;    // 4
    uint32_t estimate;    // 8
    char* text;           // 12: this column's text (the field's own, or a buffer of the pool)
    uint32_t length;      // 16
    int32_t measured;     // 20: the widest row
    int32_t left;         // 24: from the field's text left
    int32_t width;        // 28
    uint16_t alignment;   // 32: GreAdjust
    uint32_t flags;       // 34: GRE_COLUMN_...
    uint32_t textSize;    // 38: size of an owned buffer
    uint8_t spare[20];    // 42
};
constexpr uint32_t GRE_COLUMN_OWN_TEXT = 0x1;  // text is a pool buffer of the column's own

// One visible field of a line.
struct GreFieldInstance {
    GreFieldInstance* previous;  // 0: the field before it in the line
    GreFieldRec* field;          // 4
    uint16_t valueType;          // 8: 0 number, 1 date and time, 2 text
    uint16_t columnCount;        // 10
    GreTabColumn* columns;       // 12: `column` below when there is one
    int32_t left;                // 16: the field's left in the line
    char* buffer;                // 20: from the run's string pool
    uint32_t bufferSize;         // 24
    char* text;                  // 28
    uint32_t length;             // 32
    uint32_t flags;              // 36: GRE_FI_...
    GreTabColumn column;         // 40
    int32_t width;               // 102: the box the text is laid out in, borders included
    int32_t top;                 // 106: the field's top in its line
    int32_t textBottom;          // 110: bottom of its last row from the line's top, borders included
    int32_t rowHeight;           // 114
    int32_t ascent;              // 118
    uint32_t realized;           // 122: the field's realized font
    uint8_t spare[64];           // 126
};

// One line of the instance.
struct GreInstanceLine {
    GreLineRec* line;              // 0
    GreFieldInstance* firstField;  // 4
    int32_t height;                // 8
    int32_t top;                   // 12: from the instance's top
    uint32_t fieldCount;           // 16
    uint16_t forcedBreak;          // 20: GreLineBreak before this line
    uint32_t flags;                // 22: GRE_IL_...
};

// Where placement put a part of the instance: the page and column, its top in the
// page area, and the part {start, end} of the instance.
struct GrePart {
    int32_t page;
    int16_t column;
    int32_t y;
    int32_t start;
    int32_t end;
    int32_t clipBottom;  // the lowest y of the page area the part may draw on
};
struct GreParts {
    uint32_t count;
    uint32_t capacity;
    GrePart items[1];
};

// The instance: a header, then its tables in the same allocation.
struct GreBlockInstance {
    GreBlockInstance* self;        // 0
    GreBlockRec* block;            // 4: null for an empty page header or footer
    GreBlockInstance* next;        // 8: in the pending-output chain
    uint32_t fieldCount;           // 12
    uint32_t lineCount;            // 16
    uint32_t boxCount;             // 20
    uint32_t pictureCount;         // 24
    uint32_t graphCount;           // 28
    GreInstanceLine* lines;        // 32
    GreFieldInstance* fields;      // 36
    uint32_t* boxes;               // 40: box handles
    uint64_t* pictures;            // 44: {object, owned in bit 32} per picture
    uint64_t* graphs;              // 48
    uint16_t groupKeep;            // 52: the break group's keep mode (headers), else 0
    int32_t height;                // 54
    int32_t keptSpace;             // 58: of suppressed lines that keep the block's height
    int32_t slack;                 // 62: up to the block's minimum height
    uint32_t flags;                // 66: GreInstanceFlag
    uint32_t record;               // 70: the record it was formatted for
    GreParts* parts;               // 74: where placement put it
};
#pragma pack(pop)

#if defined(__i386__)
static_assert(sizeof(GreTextRow) == 36);
static_assert(sizeof(GreRowBlock) == 40);
static_assert(sizeof(GreTabColumn) == 62);
static_assert(sizeof(GreFieldInstance) == 190);
static_assert(sizeof(GreInstanceLine) == 26);
static_assert(sizeof(GreBlockInstance) == 78);
#endif

// Picture table entries: the embedded object and whether the instance owns it.
inline uint32_t GrePictureObject(uint64_t entry) { return static_cast<uint32_t>(entry); }
inline bool GrePictureOwned(uint64_t entry) { return (entry >> 32) != 0; }

// Formatting -----------------------------------------------------------------------

// A new instance of the block for the current record, or null when memory ran out
// (the out-of-memory message was shown). While re-making (ctx pages.remaking) the
// statistics are not updated again and the suppression keeps its state.
// The lowest bottom of the block's boxes, pictures and graphs: the block is at least
// as high when it runs, as it is at least its minimum height.
int32_t GreBlockItemsBottom(GreEngineContext* ctx, const GreBlockRec* block);
GreBlockInstance* GreFormatBlockInstance(GreEngineContext* ctx, GreBlockRec* block);
// An instance of no block for a missing or suppressed page header (slot 0) or footer (2).
GreBlockInstance* GreEmptyInstance(GreEngineContext* ctx, uint16_t slot);
// Returns the texts to the pool, frees the rows, deletes owned picture copies and the
// record.
void GreFreeBlockInstance(GreEngineContext* ctx, GreBlockInstance* instance);
// The whole pending chain, the prepared page footer and header, and the group keep.
void GreFreeAllInstances(GreEngineContext* ctx);
// Reports an instance left from an earlier run.
void GreAssertNoInstances(GreEngineContext* ctx);

// Lines and fields of a block skipping hidden ones (the run's condition).
GreLineRec* GreInstanceFirstLine(GreEngineContext* ctx, const GreBlockRec* block);
GreLineRec* GreInstanceNextLine(GreEngineContext* ctx, const GreLineRec* line);

// Row i of a column (null beyond its rows).
GreTextRow* GreColumnRow(GreTabColumn* column, uint32_t index);
// The content height: the lowest line or row bottom of the instance.
int32_t GreInstanceContentHeight(const GreBlockInstance* instance);

// Lines' background alternation: saved and reset before the first page (restore 0),
// put back (restore 1).
void GreLineBackgroundsSave(GreEngineContext* ctx, int restore);

// Word wrap ------------------------------------------------------------------------

// One row of a text from `offset`: what the row holds and where the next one starts.
struct GreRowCut {
    uint32_t bytes;       // the row's bytes (line ends and blanks at a break not counted)
    uint32_t characters;
    int32_t width;
    uint32_t next;        // offset of the next row's first byte
    bool made;            // false: no row (the text is used up)
};
struct GreWrapSpec {
    uint32_t realized;    // the realized font that measures
    int32_t width;        // room on this row
    int32_t fullWidth;    // the page's or column's width: what a flexible field may take
    bool oneRow;          // only CR ends a word
    bool wraps;           // the field may grow by rows (drop-down not 0)
    bool flexible;        // automatic width
    bool tabColumn;       // the field has tab settings
};
GreRowCut GreNextTextRow(const GreWrapSpec& spec, const char* text, uint32_t length, uint32_t offset);

// Tab columns -----------------------------------------------------------------------

// Splits a text at TAB and CR over `columns` columns; column k's text goes to parts[k]
// (a growing std::string-like buffer the caller provides through the callback).
struct GreSplitSink {
    virtual ~GreSplitSink() = default;
    virtual bool append(uint32_t column, const char* text, uint32_t length) = 0;
};
bool GreSplitTabText(const char* text, uint32_t length, uint32_t columns, GreSplitSink& sink);
// The number of tab columns of a field's text in a width; without a text, of the field.
uint32_t GreCountTabColumns(const GreTabSettings* tabs, int32_t fieldWidth, const char* text, uint32_t length);

// A number wider than its place shows as "#" filling the width instead: how many "#"
// fill it in the realized font (at least one).
uint32_t GreHashCount(uint32_t realized, int32_t width);
// Whether a text fits a width in the realized font (without a font, it fits).
bool GreTextFits(uint32_t realized, const char* text, uint32_t length, int32_t width);

// Suppression of repeated values --------------------------------------------------------

// 1 when the field's text is a repeat to hide, 0 to show it.
int GreSuppressRepeated(GreEngineContext* ctx, const char* text, uint32_t length, const GreFieldRec* field);
// A break at the first changed level: fields that reset per group show their next value.
void GreSuppressBreak(GreEngineContext* ctx);
// Fields that reset per page show their next value (all of them, or those outside the
// detail block).
void GreSuppressNewPage(GreEngineContext* ctx, bool detailOnPage);
// Before a moved instance is made again: its per-group and per-page fields show again.
void GreSuppressReset(GreEngineContext* ctx, const GreBlockRec* block, bool perGroup);
// Every field's memory cleared (run open, first page, close).
void GreSuppressClearAll(GreEngineContext* ctx);
