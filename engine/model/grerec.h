// Records of the report model: the head every record begins with, the group and
// block records of the block table, and the leading fields by which the records of
// each other kind are linked into the model. The records of each kind begin with
// the fields given here and go on with their own.
//
// Links between records are handles, never addresses: a record is reached from a
// handle only through the context's handle table.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;
struct GreUniqueList;

#pragma pack(push, 1)

// The first fields of every record.
struct GreRecordHead {
    uint32_t handle;  // the record's own handle
    uint16_t kind;    // GreObjectKind
};

// The head of the records that carry a caller's value.
struct GreObjectHead {
    uint32_t handle;
    uint16_t kind;
    uint32_t user;  // the caller's value; the engine never reads it
};

// A break, detail, report or page group: the owner of one row of the block table.
struct GreGroupRec {
    GreObjectHead head;      // 0
    uint16_t level;          // 10: the group type, the current level for break groups
    uint32_t breakInput;     // 12: the input the group breaks on
    uint32_t breakPosition;  // 16: 1-based position of that input, filled for a run
    uint16_t keep;           // 20: 0 to 2
    uint32_t flags;          // 22: GRE_GROUP_EXPANDED
    uint8_t unused[8];       // 26
};
constexpr uint32_t GRE_GROUP_EXPANDED = 0x2;

// A block: a band of lines, with the boxes, pictures and graphs placed in it.
struct GreBlockRec {
    GreObjectHead head;     // 0
    uint16_t slot;          // 10: GreBlockSlot
    int32_t width;          // 12: thousandths of an inch
    int32_t height;         // 16: the sum of its lines' heights
    int32_t widthPixels;    // 20
    int32_t heightPixels;   // 24
    uint32_t firstLine;     // 28
    void* instances;        // 32: filled during a run; stands for the lines then
    uint32_t lineCount;     // 36
    uint32_t firstBox;      // 40
    uint32_t boxCount;      // 44
    uint32_t firstPicture;  // 48
    uint32_t pictureCount;  // 52
    uint32_t firstGraph;    // 56
    uint32_t graphCount;    // 60
    uint32_t group;         // 64: the owning group
    uint16_t row;           // 68: the group type of its row
    uint32_t condition;     // 70: the block's object formula
    uint16_t keep;          // 74: 0 to 2
    int32_t minimumHeight;  // 76
    uint32_t flags;         // 80: GRE_BLOCK_EXPANDED, GRE_BLOCK_HEADER_FLAG
    uint32_t runFirstLine;  // 84: the run's line chain, while a run is open
    uint8_t unused[12];     // 88
};
constexpr uint32_t GRE_BLOCK_EXPANDED = 0x1;
constexpr uint32_t GRE_BLOCK_HEADER_FLAG = 0x2;
constexpr uint32_t GRE_BLOCK_SUPPRESSED = 0x4;  // the run: its condition holds it back

// An input: one of the context's input list, the whole record.
struct GreInputHead {
    GreObjectHead head;   // 0
    uint16_t dataType;    // 10
    uint32_t next;        // 12
    uint32_t nextAgain;   // 16: the list link is kept twice
    uint32_t position;    // 20: 1-based position in the list
    uint32_t length;      // 24
    char name[65];        // 28
    uint32_t expression;  // 93: the expression of its named item; 0 for objects
    uint32_t flags;       // 97: GRE_INPUT_... use marks of the reference scan
};
using GreInputRec = GreInputHead;
constexpr uint32_t GRE_INPUT_USED = 0x1;      // a formula, picture or break group uses it
constexpr uint32_t GRE_INPUT_FETCHED = 0x2;   // the run asks the host for it
constexpr uint32_t GRE_INPUT_IN_MAXIMUM = 0x4;
constexpr uint32_t GRE_INPUT_IN_MINIMUM = 0x8;
constexpr uint32_t GRE_INPUT_IN_SUM = 0x10;  // inside a sum or an average

// Leading fields of a variable, a total and a crosstab: the context's other lists.
struct GreVariableHead {
    GreRecordHead head;   // 0
    uint16_t dataType;    // 6
    uint32_t next;        // 8
    char name[65];        // 12
    uint32_t expression;  // 77: the expression of its named item; 0 for objects
    // The value the host set during a run, by the data type.
    GreNumber date;       // 81
    GreNumber number;     // 94
#if defined(_WIN64)
    uint8_t alignText[5];
#endif
    char* text;             // 107: tools-allocator block, or null
    uint32_t textCapacity;  // 111: bytes of the block
    uint32_t textLength;    // 115
    uint32_t object;        // 119: embedded object; the variable owns it
    uint8_t unused[4];      // 123
};
using GreVariableRec = GreVariableHead;

// One result of a total's pre-pass: the last row of a group and the group's value.
struct GreTotalPrepassEntry {
    uint32_t row;
    GreNumber result;
};

struct GreTotalHead {
    GreRecordHead head;   // 0
    uint32_t next;        // 6
    char name[65];        // 10
    uint32_t expression;  // 75: the expression of its named item
    uint32_t formula;     // 79: the formula it totals, 0 for none
    uint16_t aggregate;   // 83: GreAggregateKind
    uint16_t breakLevel;  // 85: 0 start of the run, 1 to 8 a break level, 65535 each page
    uint32_t breakGroup;  // 87: the group of the break level when it was set, else 0
    // The run's values.
    GreNumber current;     // 91: the formula's value on the current row
    GreNumber result;      // 104
    GreNumber previous;    // 117: the result before the last row was taken in
    GreNumber saved;       // 130: the result kept across a page break
    GreNumber runningSum;  // 143: Average and Sum
    uint32_t nullCount;    // 156
    uint32_t rowCount;     // 160
#if defined(_WIN64)
    uint8_t alignDistinct[4];
#endif
    GreUniqueList* distinct;           // 164: CountUnique
    uint32_t prepassCapacity;         // 168: entries
    uint32_t prepassCount;            // 172
    GreTotalPrepassEntry* prepass;    // 176
    uint32_t flags;                   // 180: GRE_TOTAL_...
    uint8_t unused[4];                // 184
};
using GreTotalRec = GreTotalHead;
constexpr uint32_t GRE_TOTAL_PREPASS = 0x1;  // the user asked for the pre-pass
constexpr uint32_t GRE_TOTAL_USED = 0x2;     // set by the reference scan
struct GreCrosstabHead {
    GreRecordHead head;  // 0
    uint32_t next;       // 6
    char name[65];       // 10
};

// The leading fields of a crosstab's run state, which the run makes and owns.
struct GreCrosstabRunHead {
    uint32_t rowCount;     // row categories
    uint32_t columnCount;  // column categories
};

// One series of a crosstab: the formula whose values the cells accumulate.
struct GreCrosstabSeries {
    uint32_t expression;  // 0
    char label[65];       // 4
    uint16_t option;      // 69: kept for the run
};

// A crosstab: a table of row categories by column categories.
struct GreCrosstabRec {
    GreCrosstabHead link;               // 0
    uint32_t statShown[13];             // 75: per statistic 0..12
    uint16_t statOrder[13];             // 127: the statistic at each display position
    char statFormats[13][65];           // 153: per statistic, its value picture
    char statLabels[13][65];            // 998
    uint32_t cell;                      // 1843: 1 at creation
    uint32_t ownExpression;             // 1847: the expression of its name; 0 for a graph's
    uint32_t rowFormulas[8];            // 1851: used up to the first empty one
    uint32_t columnFormulas[8];         // 1883
    uint16_t breakLevel;                // 1915: 0 the whole report, 1..8
    uint32_t breakGroup;                // 1917: the group of that level when it had one
    uint16_t totalOptions;              // 1921: GRE_XTAB_TOTAL_...
    char rowTotalLabel[65];             // 1923
    char columnTotalLabel[65];          // 1988
    uint16_t rowLevels[8];              // 2053: option words of the row levels
    uint16_t columnLevels[8];           // 2069
    char rowHeadings[8][65];            // 2085
    char columnHeadings[8][65];         // 2605
    GreCrosstabRunHead* run;            // 3125: the run's state, while a run has one
    uint32_t flags;                     // GRE_XTAB_...
    uint32_t seriesCount;               // at least 1
    GreCrosstabSeries* series;          // seriesCount entries, a block of its own
};
constexpr uint32_t GRE_XTAB_USED_BY_GRAPH = 0x1;   // a graph binds to it (the run's active flag too)
constexpr uint32_t GRE_XTAB_GRAPH_OWNED = 0x2;     // made for a graph: hidden, not a named value

// A line: one of its block's lines, holding a list of fields. Lengths in thousandths
// of an inch.
struct GreLineHead {
    GreObjectHead head;     // 0
    uint32_t block;         // 10
    uint32_t next;          // 14
    uint32_t firstField;    // 18
    uint32_t borders[4];    // 22: GreBorderCode of left, top, right, bottom
    uint32_t colour2;       // 38: the border colour, with its two pens
    HPEN thinPen;           // 42
    HPEN borderPen;         // 46
    uint32_t colour1;       // 50: the background, GRE_TRANSPARENT for none, with its brush
    HBRUSH brush;           // 54
    int32_t height;         // 58
    int32_t heightPixels;   // 62
    int32_t top;            // 66: in the block
    int32_t textHeight;     // 70: leading, ascent and descent of the line's text
    int32_t baseline;       // 74: from the line's top
    int32_t descent;        // 78
    int32_t minimumHeight;  // 82
    uint32_t fieldCount;    // 86
    uint32_t condition;     // 90: the line prints only when the formula allows
    uint16_t breakSetting;  // 94: GreLineBreak
    uint32_t flags;         // 96: GRE_LINE_...
    uint32_t runNext;       // 100: the run's line chain
    uint32_t runFirstField; // 104: the run's field chain of the line
    uint8_t alternate;      // 108: the run's: bit 0 the background skips the next instance,
                            //      bit 1 the state saved before the first page
    uint8_t unused[3];      // 109: the run's
};
using GreLineRec = GreLineHead;
constexpr uint32_t GRE_LINE_BLANK_SUPPRESS = 0x1;  // no line spacing when the line is blank
constexpr uint32_t GRE_LINE_BLANK_TO_BOTTOM = 0x2;  // that space goes to the bottom of the block
constexpr uint32_t GRE_LINE_SUPPRESSED = 0x4;       // the run: its condition holds it back
constexpr uint32_t GRE_LINE_ALTERNATE = 0x8;        // the colour option of the line's colours

// A field (the record its handle names): one text item of a line.
struct GreFieldHead {
    GreObjectHead head;                     // 0
    uint32_t line;                          // 10
    uint32_t next;                          // 14
    uint32_t position;                      // 18: from 1 within the line (layout)
    uint32_t borders[4];                    // 22: left, top, right; bottom in the low byte of the
                                            //     fourth, the inside rule in its second byte
    uint32_t colour2;                       // 38: the border colour, with its two pens
    HPEN thinPen;                           // 42
    HPEN borderPen;                         // 46
    uint32_t colour1;                       // 50: the background, with its brush
    HBRUSH brush;                           // 54
    uint32_t colour3;                       // 58: the text
    int32_t laidLeft;                       // 62: layout
    int32_t top;                            // 66: layout, the field's top in its line
    int32_t laidRight;                      // 70: layout
    int32_t laidHeight;                     // 74: layout
    uint32_t formula;                       // 78: the data formula, 0 for none
    uint32_t condition;                     // 82: the field prints only when the formula allows
    uint32_t left;                          // 86: GRE_AUTOMATIC: right after the previous field
    uint32_t width;                         // 90: GRE_AUTOMATIC: from the formula's text
    int32_t dropDown;                       // 94: -1, 0 or more rows
    uint16_t adjust;                        // 98: GreAdjust
    char picture[64];                       // 100: the format picture
    uint32_t font;                          // 164: logical font of the device and font manager
    uint32_t realized;                      // 168: that font on the report's device
    HFONT fontHandle;                       // 172
    int32_t lineHeight;                     // 176
    int32_t metrics[4];                     // 180: height, descent, ascent, external leading
    GreTabSettings* tabs;                   // 196: the field's own copy, or null
    uint16_t tabIndex;                      // 200: from 1 in the report's tab table while saving
    uint32_t flags;                         // 202: GRE_FIELD_...
    uint32_t runNext;                       // 206: the run's field chain
    uint32_t scaled;                        // 210: the font scaled to the run's zoom
    HFONT scaledHandle;                     // 214
    uint8_t unused[30];                     // 218: the run's
};
using GreFieldRec = GreFieldHead;
constexpr uint32_t GRE_FIELD_ONE_ROW = 0x1;             // made as a one-row field (drop-down -1)
constexpr uint32_t GRE_FIELD_CROSSTAB = 0x2;            // the formula is a crosstab's name
constexpr uint32_t GRE_FIELD_SIMPLE = 0x4;              // the formula is a single value
constexpr uint32_t GRE_FIELD_SUPPRESS_REPEATING = 0x10;
constexpr uint32_t GRE_FIELD_WRAP = 0x20;
constexpr uint32_t GRE_FIELD_WRAP_2 = 0x40;             // cleared with the wrap bit
constexpr uint32_t GRE_FIELD_RESET_ON_GROUP = 0x80;     // repeated values show again after a group break
constexpr uint32_t GRE_FIELD_RESET_ON_PAGE = 0x100;     // ... and on each new page
constexpr uint32_t GRE_FIELD_SUPPRESSED = 0x2000;       // the run: its condition holds it back

// Leading fields of a box or a picture, and of a graph (which has no caller's value).
struct GreBlockItemHead {
    GreObjectHead head;  // 0
    uint32_t block;      // 10
    uint32_t next;       // 14
};

// A picture: an image file, an embedded object, or the object value of an input or
// variable, in a rectangle of its block (thousandths of an inch).
struct GrePictureRec {
    GreBlockItemHead item;         // 0
    int32_t left;                  // 18
    int32_t top;                   // 22
    int32_t width;                 // 26
    int32_t height;                // 30
    uint32_t object;               // 34: the embedded object, 0 for none
    uint32_t symbol;               // 38: the input or variable shown, 0 for none
    uint16_t symbolKind;           // 42: GRE_KIND_INPUT, GRE_KIND_VARIABLE or 0
    uint16_t border;               // 44
    uint32_t settingWord;          // 46
    uint8_t settingBytes[12];      // 50
    uint16_t scaleMode;            // 62
    int32_t scaleX;                // 64
    int32_t scaleY;                // 68
    uint16_t sourceKind;           // 72
    char fileName[520];            // 74
    uint8_t image[16];             // 594: the custom controls' slot of the loaded file
    uint32_t objectCache;          // 610: cleared whenever the object reports a change
};

// A box: a framed rectangle of its block, which may show an image file.
struct GreBoxRec {
    GreBlockItemHead item;         // 0
    int32_t left;                  // 18
    int32_t top;                   // 22
    int32_t width;                 // 26
    int32_t height;                // 30
    uint16_t border;               // 34
    uint32_t settingWord;          // 36
    uint8_t settingBytes[12];      // 40
    uint16_t scaleMode;            // 52
    int32_t scaleX;                // 54
    int32_t scaleY;                // 58
    uint16_t sourceKind;           // 62
    char fileName[520];            // 64
    uint8_t image[16];             // 584
};
struct GreGraphHead {
    GreRecordHead head;  // 0
    uint32_t block;      // 6
    uint32_t next;       // 10
};

// One series of a graph.
struct GreGraphSeries {
    uint32_t expression;  // 0
    char label[65];       // 4
};

// A graph: a chart in a block, drawn from a crosstab's results.
struct GreGraphRec {
    GreGraphHead link;            // 0
    int32_t left;                 // 14: thousandths of an inch, in the block
    int32_t top;                  // 18
    int32_t width;                // 22
    int32_t height;               // 26
    uint32_t crosstab;            // 30: the bound crosstab, 0 for none
    uint32_t singleAxis;          // 34: its own crosstab has no column formulas
    uint32_t rowFormulas[8];      // 38: used up to the first empty one
    uint32_t columnFormulas[8];   // 70
    int32_t stats[13];            // 102: statistic numbers in display order, ended by -1
    uint16_t rowLevels[8];        // 154
    uint16_t columnLevels[8];     // 170
    char rowHeadings[8][65];      // 186
    char columnHeadings[8][65];   // 706
    char statLabels[13][65];      // 1226: per statistic number
    uint32_t mainTitle;           // 2071: title formulas
    uint32_t bottomTitle;         // 2075
    uint32_t leftTitle;           // 2079
    uint16_t borderStyle;         // 2083
    uint32_t borderOption;        // 2085
    uint8_t borderSetting[12];    // 2089
    int32_t dataOption1;          // 2101: 0 at creation
    int32_t dataOption2;          // 2105: 1 at creation
    char crosstabName[65];        // 2109: "[Report]", a crosstab's name, or empty
    uint8_t settings[3055];       // 2174: the chart settings record
    uint32_t seriesCount;         // 5229: at least 1
    GreGraphSeries* series;       // 5233: seriesCount entries, a block of its own
    uint8_t unused[3];            // 5237
};

#pragma pack(pop)

#if defined(__i386__)
static_assert(sizeof(GreObjectHead) == 10);
static_assert(sizeof(GreGroupRec) == 34 && offsetof(GreGroupRec, flags) == 22);
static_assert(sizeof(GreBlockRec) == 100 && offsetof(GreBlockRec, group) == 64 && offsetof(GreBlockRec, flags) == 80 &&
              offsetof(GreBlockRec, runFirstLine) == 84);
static_assert(offsetof(GreInputHead, name) == 28 && sizeof(GreInputRec) == 101);
static_assert(offsetof(GreVariableHead, expression) == 77 && offsetof(GreTotalHead, formula) == 79);
static_assert(offsetof(GreVariableRec, number) == 94 && offsetof(GreVariableRec, text) == 107 &&
              offsetof(GreVariableRec, object) == 119 && sizeof(GreVariableRec) == 127);
static_assert(offsetof(GreTotalRec, breakGroup) == 87 && offsetof(GreTotalRec, runningSum) == 143 &&
              offsetof(GreTotalRec, distinct) == 164 && offsetof(GreTotalRec, flags) == 180 &&
              sizeof(GreTotalRec) == 188);
static_assert(sizeof(GreLineRec) == 112 && offsetof(GreLineRec, height) == 58 && offsetof(GreLineRec, flags) == 96 &&
              offsetof(GreLineRec, runNext) == 100);
static_assert(sizeof(GreFieldRec) == 248 && offsetof(GreFieldRec, picture) == 100 && offsetof(GreFieldRec, tabs) == 196 &&
              offsetof(GreFieldRec, flags) == 202 && offsetof(GreFieldRec, runNext) == 206 &&
              offsetof(GreFieldRec, scaledHandle) == 214);
static_assert(sizeof(GrePictureRec) == 614 && offsetof(GrePictureRec, fileName) == 74 &&
              offsetof(GrePictureRec, objectCache) == 610);
static_assert(sizeof(GreBoxRec) == 600 && offsetof(GreBoxRec, fileName) == 64 && offsetof(GreBoxRec, image) == 584);
static_assert(offsetof(GreCrosstabRec, cell) == 1843 && offsetof(GreCrosstabRec, run) == 3125);
static_assert(sizeof(GreGraphRec) == 5240 && offsetof(GreGraphRec, settings) == 2174);
#endif
static_assert(sizeof(GreTotalPrepassEntry) == 17);
static_assert(sizeof(GreCrosstabSeries) == 71 && sizeof(GreGraphSeries) == 69);
#if defined(_WIN64)
static_assert(offsetof(GreVariableRec, text) % 8 == 0 && offsetof(GreTotalRec, distinct) % 8 == 0 &&
              offsetof(GreTotalRec, prepass) % 8 == 0);
#endif

// Records ------------------------------------------------------------------------

// A zero-filled record of the given size with its head filled and its handle
// entered in the context's table; null when memory or handles run out.
void* GreNewRecord(GreEngineContext* ctx, uint16_t kind, uint32_t size);
// Takes the record's handle out of the table and frees it.
void GreFreeRecord(GreEngineContext* ctx, void* record);
// The record that a handle names when its kind is in the mask, else null.
void* GreRecordOf(const GreEngineContext* ctx, uint32_t handle, uint16_t kindMask);

template <typename T>
T* GreRecordAs(const GreEngineContext* ctx, uint32_t handle, uint16_t kindMask) {
    return static_cast<T*>(GreRecordOf(ctx, handle, kindMask));
}

// Frees every record that is still in the table (the context is going away).
void GreFreeAllRecords(GreEngineContext* ctx);
