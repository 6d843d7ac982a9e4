// How a crosstab finds its categories and cells while the rows arrive, in a number of
// steps that does not grow with what it gathered: the categories of each axis in a
// tree of their values level by level, the cells by their two categories. New
// categories and cells join their lists and chains at the head; the lists are put in
// order, numbered and the chains sorted when the run state is next read.
#pragma once
#include <cstdint>

#include "grergxtbrun.h"

struct GreCrosstabLookup;

// Null when memory ran out.
GreCrosstabLookup* GreCrosstabLookupCreate();
void GreCrosstabLookupDestroy(GreCrosstabLookup* lookup);

// The axis's category of the values (one slot per level), or null when there is none
// yet. Levels of an axis without formulas are not looked up.
GreCrosstabCategory* GreCrosstabLookupFind(const GreCrosstabLookup* lookup, bool rows,
                                           const unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabAxis& axis);
// Enters a new category of the axis (its values set), sorted at each level as the
// options say. False when memory ran out: then the lookup is as it was.
bool GreCrosstabLookupAdd(GreCrosstabLookup* lookup, bool rows, GreCrosstabCategory* category,
                          const GreCrosstabAxis& axis, const uint16_t* options);

// The cell of two categories, null when there is none yet.
GreCrosstabCell* GreCrosstabLookupCell(const GreCrosstabLookup* lookup, const GreCrosstabCategory* column,
                                       const GreCrosstabCategory* row);
// Enters a new cell; false when memory ran out (nothing changed).
bool GreCrosstabLookupAddCell(GreCrosstabLookup* lookup, GreCrosstabCell* cell);

// Puts the run's category lists in their order and numbers them, and sorts every
// column's cells by row and every row's by column, when categories or cells arrived
// since the last time. Takes no memory.
void GreCrosstabSettle(GreCrosstabRun* run);
