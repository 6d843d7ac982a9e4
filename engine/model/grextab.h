// Crosstabs: tables of row categories by column categories whose cells show
// statistics of series formulas. Each crosstab is one record of the context's
// crosstab list; an ordinary one is also a named value of the report's expression
// context, while one made for a graph is owned by that graph and hidden.
//
// Accessors answer 1 on success and 0 for a handle that is not a crosstab or an
// argument out of range. Setters that change something release the engine's
// clipboard data, mark the report modified and raise one change notice.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;

// The record of a crosstab in the list, or null.
GreCrosstabRec* GreCrosstabFromHandle(GreEngineContext* ctx, uint32_t crosstab);

// Creation and deletion ------------------------------------------------------------

// WM_GRE_CROSSTAB_CREATE: a name of 1 to 64 characters that no input, variable,
// total or crosstab uses; a series count below 1 counts as 1. The handle, or 0.
uint32_t GreCrosstabCreate(GreEngineContext* ctx, const char* name, uint32_t seriesCount);
// A crosstab owned by a graph: its name is not checked; without one it is named
// "GraphXTab<seconds>", made unique among the names in use.
uint32_t GreCrosstabCreateForGraph(GreEngineContext* ctx, const char* name, uint32_t seriesCount);
// WM_GRE_OBJECT_DELETE of a crosstab: 0 when deleted, the handle when it is none.
uint32_t GreCrosstabDelete(GreEngineContext* ctx, uint32_t crosstab);
int GreCrosstabDeleteAll(GreEngineContext* ctx);

// Names ------------------------------------------------------------------------------

// Exact, case-sensitive; the record's handle or 0.
uint32_t GreFindCrosstabByName(GreEngineContext* ctx, const char* name);
// The crosstab that an expression's text names.
uint32_t GreFindCrosstabByExpression(GreEngineContext* ctx, uint32_t expression);
// Copies the name into a buffer of GRE_XTAB_TEXT_SIZE bytes.
int GreCrosstabGetName(GreEngineContext* ctx, uint32_t crosstab, char* buffer);
int GreCrosstabSetName(GreEngineContext* ctx, uint32_t crosstab, const char* name);
int GreCrosstabIsGraphOwned(GreEngineContext* ctx, uint32_t crosstab);

// Properties -------------------------------------------------------------------------

int GreCrosstabSetStatShown(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t shown);
int GreCrosstabGetStatShown(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t* shown);
int GreCrosstabSetStatOrder(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t position);
int GreCrosstabGetStatOrder(GreEngineContext* ctx, uint32_t crosstab, uint32_t position, uint16_t* stat);
// The texts take null for none; 65 characters or more are refused.
int GreCrosstabSetStatFormat(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, const char* picture);
int GreCrosstabGetStatFormat(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, char* buffer);
int GreCrosstabSetStatLabel(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, const char* label);
int GreCrosstabGetStatLabel(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, char* buffer);
// The title of a statistic (the string table's), into a 64-byte buffer.
int GreCrosstabDefaultStatLabel(GreEngineContext* ctx, uint32_t stat, char* buffer);
// rows: non-zero for the row total's label, zero for the column total's.
int GreCrosstabSetTotalLabel(GreEngineContext* ctx, uint32_t crosstab, int rows, const char* label);
int GreCrosstabGetTotalLabel(GreEngineContext* ctx, uint32_t crosstab, int rows, char* buffer);
int GreCrosstabSetCellFormula(GreEngineContext* ctx, uint32_t crosstab, uint32_t cell);
int GreCrosstabGetCellFormula(GreEngineContext* ctx, uint32_t crosstab, uint32_t* cell);
// 0 the whole report, 1..8 a break level (its group is kept when there is one).
int GreCrosstabSetBreakLevel(GreEngineContext* ctx, uint32_t crosstab, uint32_t level);
int GreCrosstabGetBreakLevel(GreEngineContext* ctx, uint32_t crosstab, uint16_t* level);
int GreCrosstabSetTotalFlags(GreEngineContext* ctx, uint32_t crosstab, uint16_t flags);
int GreCrosstabGetTotalFlags(GreEngineContext* ctx, uint32_t crosstab, uint16_t* flags);
// The first series' formula.
int GreCrosstabSetSeriesOption(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression);
int GreCrosstabGetSeriesOption(GreEngineContext* ctx, uint32_t crosstab, uint32_t* expression);
// Up to 8 formulas of one axis (rows: non-zero), taken up to the first 0.
int GreCrosstabSetAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows, const uint32_t* formulas);
// Copies the axis's formulas into 8 slots (zero after the last); their number.
int GreCrosstabGetAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t* formulas);
// Option words and headings of the levels 0..7 of one axis.
int GreCrosstabSetLevelFlags(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, uint16_t flags);
int GreCrosstabGetLevelFlags(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, uint16_t* flags);
int GreCrosstabSetHeading(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, const char* text);
int GreCrosstabGetHeading(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, char* buffer);

// Series: the count (-1 for a handle that is not a crosstab), resizing, labels.
int32_t GreCrosstabGetSeriesCount(GreEngineContext* ctx, uint32_t crosstab);
int GreCrosstabSetSeriesCount(GreEngineContext* ctx, uint32_t crosstab, uint32_t count);
// Labels are stored plainly: the editing message marks the change.
int GreCrosstabSetLabel(GreEngineContext* ctx, uint32_t crosstab, int32_t index, const char* label);
int GreCrosstabGetLabel(GreEngineContext* ctx, uint32_t crosstab, int32_t index, char* buffer);

int GreCrosstabCountStats(GreEngineContext* ctx, uint32_t crosstab);
// The statistics a crosstab shows, in display order: those of its order first, then
// any other shown one, by number. Their count.
uint32_t GreCrosstabShownStats(const GreCrosstabRec* rec, uint32_t out[13]);
int GreCrosstabCountAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows);
// Formulas used up to the first empty slot of eight.
uint32_t GreCountFormulas(const uint32_t formulas[8]);

// Statistics and lists ---------------------------------------------------------------

bool GreCrosstabIsFormulaIndex(uint32_t stat);
// The statistic of a name ("Value", "Average", ...), or -1.
int32_t GreAggregateKindFromName(GreEngineContext* ctx, const char* name);
int GreAggregateNameFromKind(GreEngineContext* ctx, uint32_t stat, char* buffer, int size);
// Lists: selector non-zero for a combo box, zero for a list box.
int GreFillCrosstabList(GreEngineContext* ctx, HWND box, int selector);
int GreFillAggregateList(GreEngineContext* ctx, HWND box, int selector);
int GreFillBreakLevelList(GreEngineContext* ctx, HWND box, int selector);
// Every statistic picture of every crosstab, for the format lists.
int GreCrosstabListFormats(GreEngineContext* ctx, HWND box, int selector);

// The model's links ------------------------------------------------------------------

// Break groups moved: each crosstab takes the level of its group again; one whose
// group is gone restarts with the report.
void GreCrosstabsFollowGroups(GreEngineContext* ctx);
// The expression of the crosstab's name (0 for a graph's crosstab).
uint32_t GreCrosstabOwnExpression(GreEngineContext* ctx, uint32_t crosstab);
// Whether its own expression or a series, row or column formula is the expression.
bool GreCrosstabRefersTo(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression);
// An expression that goes away leaves the crosstab's formulas; later levels move up.
void GreCrosstabUnbindExpression(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression);
// The number of row (or column) categories of the run's results; 0 without them.
int32_t GreCrosstabResultCount(GreEngineContext* ctx, uint32_t crosstab, bool columns);
// Drops an expression from the formulas of one axis: the levels after it move up with
// their option words and headings. Whether it was there.
bool GreDropAxisFormula(uint32_t formulas[8], uint16_t levels[8], char headings[8][65], uint32_t expression);

// What crosstabs and graphs (GreCrosstabRec, GreGraphRec) share: whether a row or
// column formula or a series names the expression.
template <typename Rec>
bool GreAxesReferTo(const Rec* rec, uint32_t expression) {
    for (uint32_t i = 0; i < GRE_AXIS_LEVELS; ++i)
        if (rec->rowFormulas[i] == expression || rec->columnFormulas[i] == expression) return true;
    for (uint32_t i = 0; rec->series && i < rec->seriesCount; ++i)
        if (rec->series[i].expression == expression) return true;
    return false;
}

// The expression leaves the formulas of both axes and the series: whether it was there.
template <typename Rec>
bool GreAxesUnbind(Rec* rec, uint32_t expression) {
    bool changed = GreDropAxisFormula(rec->rowFormulas, rec->rowLevels, rec->rowHeadings, expression);
    changed = GreDropAxisFormula(rec->columnFormulas, rec->columnLevels, rec->columnHeadings, expression) || changed;
    for (uint32_t i = 0; rec->series && i < rec->seriesCount; ++i) {
        if (rec->series[i].expression == expression) {
            rec->series[i].expression = 0;
            changed = true;
        }
    }
    return changed;
}
