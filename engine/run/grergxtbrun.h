// The run state of one crosstab: its row and column categories, the cells where they
// meet, and what the run learned of the crosstab's formulas when it started. Made at
// run start for every active crosstab, kept in the crosstab record's run pointer.
#pragma once
#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;
struct GreUniqueList;
struct GreCrosstabLookup;

// One value of a category level or a series: a number or date in the 13-byte cell, or
// for a text the pointer to its tools-allocator block followed by its first character.
constexpr uint32_t GRE_XTAB_SLOT = 13;
static_assert(sizeof(char*) + 1 <= GRE_XTAB_SLOT);

// Option bits of a row or column level.
constexpr uint16_t GRE_XTAB_LEVEL_SHOW = 0x1;
constexpr uint16_t GRE_XTAB_LEVEL_SUPPRESS = 0x2;    // a heading equal to the one before is left out
constexpr uint16_t GRE_XTAB_LEVEL_DESCENDING = 0x4;
constexpr uint16_t GRE_XTAB_LEVEL_UNSORTED = 0x8;    // in order of first appearance

// Run flags.
constexpr uint8_t GRE_XTAB_RUN_FAILED = 0x2;  // an error was shown: left out until restarted

// Statistic numbers.
enum GreCrosstabStat : uint32_t {
    GRE_STAT_VALUE, GRE_STAT_AVERAGE, GRE_STAT_COLUMN_COUNT_PCT, GRE_STAT_COLUMN_SUM_PCT, GRE_STAT_COUNT_RECORDS,
    GRE_STAT_COUNT_UNIQUE, GRE_STAT_MAXIMUM, GRE_STAT_MINIMUM, GRE_STAT_ROW_COUNT_PCT, GRE_STAT_ROW_SUM_PCT,
    GRE_STAT_SUM, GRE_STAT_TOTAL_COUNT_PCT, GRE_STAT_TOTAL_SUM_PCT
};

// What one cell gathered of one series.
struct GreCrosstabAccumulator {
    uint32_t uniqueCount;
    uint32_t nullCount;
    GreNumber minimum;  // null while empty
    GreNumber maximum;
    GreNumber sum;
    GreNumber last;
    GreUniqueList* unique;  // when CountUnique was shown as the cell was made
};

struct GreCrosstabCategory;

// A row and column category pair that received a record. The accumulators of the
// series follow the cell in the same block. The chains are in index order as the run
// state is read (GreCrosstabRunOf); while rows arrive a new cell joins at their heads.
struct GreCrosstabCell {
    GreCrosstabCell* nextInColumn;  // the column's cells by row index
    GreCrosstabCell* nextInRow;     // the row's cells by column index
    GreCrosstabCategory* column;
    GreCrosstabCategory* row;
    uint32_t count;  // records
};
inline GreCrosstabAccumulator* GreCellSeries(GreCrosstabCell* cell) {
    return reinterpret_cast<GreCrosstabAccumulator*>(cell + 1);
}
inline const GreCrosstabAccumulator* GreCellSeries(const GreCrosstabCell* cell) {
    return reinterpret_cast<const GreCrosstabAccumulator*>(cell + 1);
}
static_assert(sizeof(GreCrosstabCell) % alignof(GreCrosstabAccumulator) == 0);

// One distinct value combination of an axis. The list is in the axis's order and
// numbered as the run state is read; while rows arrive a new category joins at its head.
struct GreCrosstabCategory {
    GreCrosstabCategory* next;
    GreCrosstabCell* firstCell;
    uint32_t index;  // position in its list, from 0
    unsigned char values[GRE_AXIS_LEVELS][GRE_XTAB_SLOT];
};

// The formulas of one axis as the run found them.
struct GreCrosstabAxis {
    uint32_t levels;                  // formulas used, up to the first empty slot
    int16_t types[GRE_AXIS_LEVELS];   // the expression library's data types
};

struct GreCrosstabRun {
    GreCrosstabRunHead head;  // row and column category counts
    GreCrosstabCategory* firstColumn;
    GreCrosstabCategory* firstRow;
    // The categories the last record fell into: grouped records mostly repeat them.
    GreCrosstabCategory* lastColumn;
    GreCrosstabCategory* lastRow;
    char* headings;             // the headings text, made on first use
    GreCrosstabLookup* lookup;  // finds categories and cells; made with the first of them
    uint8_t flags;              // GRE_XTAB_RUN_...
    // Kept across restarts.
    GreCrosstabAxis rows;
    GreCrosstabAxis columns;
    uint32_t seriesCount;
    int16_t* seriesTypes;     // seriesCount entries
};

// The heading buffer's size.
constexpr uint32_t GRE_XTAB_TEXT_LIMIT = 32763;

// The run state as its readers see it: category lists in order and numbered, cell
// chains sorted. The run's own row by row work uses the state as it stands.
GreCrosstabRun* GreCrosstabRunOf(const GreCrosstabRec* rec);
// Out of memory (or a failed evaluation): the message once per run state, then the
// crosstab is left out until it restarts.
void GreCrosstabRunFail(GreEngineContext* ctx, GreCrosstabRun* run);

// Values -----------------------------------------------------------------------------

// The text of a text value, null when it has none.
const char* GreCrosstabSlotText(const unsigned char* slot);
void GreCrosstabSetSlotText(unsigned char* slot, char* text);
// Frees the texts of the string levels among count slots.
void GreCrosstabFreeSlotTexts(unsigned char (*slots)[GRE_XTAB_SLOT], uint32_t count, const int16_t* types);
// Below, equal to or above zero as a < b, by the level's data type.
int GreCrosstabCompareValues(int16_t type, const unsigned char* a, const unsigned char* b);
// A level's value as text: numbers and dates by the picture, texts as they are.
void GreCrosstabFormatValue(const GreEngineContext* ctx, int16_t type, const unsigned char* slot,
                            const char* picture, char* out, int32_t size);

// Categories and cells ---------------------------------------------------------------

// The category of the values (one slot per level of the axis) on the run's row or
// column axis, made when new (made says so, and the category then keeps the values'
// texts); null when memory ran out. The category found before on the axis is tried
// first and becomes the one found.
GreCrosstabCategory* GreCrosstabFindCategory(GreCrosstabRun* run, bool rows, unsigned char (*values)[GRE_XTAB_SLOT],
                                             const uint16_t* options, bool* made);
// The cell of the two categories, made when new; null when memory ran out.
GreCrosstabCell* GreCrosstabFindCell(GreCrosstabRun* run, GreCrosstabCategory* column, GreCrosstabCategory* row,
                                     bool countUnique);
// Adds one record's series values (typed as the series formulas) to the cell. A text
// is a value and an empty one a null; texts add up to nothing, and they are counted
// unique by their text.
void GreCrosstabAccumulateCell(GreCrosstabCell* cell, const unsigned char (*series)[GRE_XTAB_SLOT],
                               const int16_t* types, uint32_t count, const uint32_t* statShown);
// Frees every category and cell and their lookup, and empties the lists.
void GreCrosstabFreeCategories(GreCrosstabRun* run);

// Statistics -------------------------------------------------------------------------

// What a set of cells (a row, a column or the whole table) gathered of one series.
struct GreCrosstabSpan {
    uint32_t count;        // records
    uint32_t nullCount;
    uint32_t uniqueSum;    // the cells' unique counts added
    GreNumber sum;         // null when every cell's sum is null
    GreNumber minimum;
    GreNumber maximum;
};
enum class GreCrosstabSpanOf { Row, Column, Table };
// The span of a row or column category's cells, or of the table (category ignored).
void GreCrosstabSpanOver(const GreCrosstabRun* run, const GreCrosstabCategory* category, GreCrosstabSpanOf of,
                         uint32_t series, GreCrosstabSpan* span);
// A cell's statistic, given the spans of its column, its row and the table.
void GreCrosstabCellStat(const GreCrosstabCell* cell, uint32_t series, uint32_t stat, const GreCrosstabSpan& column,
                         const GreCrosstabSpan& row, const GreCrosstabSpan& table, unsigned char* out);
// A whole row's or column's statistic (the total column and total row), or with
// grand the statistic of the whole table (line is then the table's span).
void GreCrosstabTotalStat(const GreCrosstabSpan& line, const GreCrosstabSpan& table, uint32_t stat, bool grand,
                          unsigned char* out);
// Whether a statistic counts (or is a ratio): it is a plain number, 0 for a missing cell.
bool GreCrosstabStatCounts(uint32_t stat);
// Whether a statistic is a ratio (a plain fraction that its picture may show as a percentage).
bool GreCrosstabStatIsRatio(uint32_t stat);
// A statistic's value as text by its picture: counts and ratios as numbers, the
// others as the series' data type says. A number without a picture shows `decimals`
// decimals, rounded (the default form when below 0).
void GreCrosstabFormatStat(const GreEngineContext* ctx, const GreCrosstabRec* rec, int16_t seriesType, uint32_t stat,
                           const unsigned char* value, int decimals, char* out, int32_t size);
