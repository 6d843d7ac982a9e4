// Crosstabs: the properties and their setters.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "gregraph.h"
#include "gregroup.h"
#include "grenotif.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// What a setter does besides storing.
enum Effect : unsigned { Plain = 0, Graphs = 1, Prepared = 2 };

// The common rule of the setters: an unchanged value answers 1 at once; a change
// lets go of the clipboard data, is stored, marks the report and is announced.
template <typename Store>
int change(GreEngineContext* ctx, GreCrosstabRec* rec, bool differs, unsigned effects, Store store) {
    if (!differs) return 1;
    // Store and flag change sit in one edit, so the prepared state is withdrawn together with the
    // value it was built from.
    GreEdit(ctx, [&] {
        store();
        if (effects & Prepared) ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    });
    const uint32_t handle = rec->link.head.handle;
    // The notice goes out after the store, so whoever reads the crosstab in answer to it finds the
    // new value.
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_CROSSTAB, 0, 0, 0);
    // Graphs are brought in line last and only for changes that ask for it; they too need the
    // value already stored.
    if (effects & Graphs) GreGraphsSyncCrosstab(ctx, handle);
    return 1;
}

// A text of at most 64 characters; null stands for the empty text.
bool fits(const char* text) { return !text || strnlen(text, GRE_XTAB_TEXT_SIZE) < GRE_XTAB_TEXT_SIZE; }

// Stores a text in one of the record's fixed fields. A text that is too long is refused whole and
// not cut, and null clears the field.
int setText(GreEngineContext* ctx, GreCrosstabRec* rec, char* field, const char* text) {
    if (!fits(text)) return 0;
    if (!text) text = "";
    return change(ctx, rec, std::strcmp(field, text) != 0, Plain, [&] {
        // The whole field is cleared first, because the copy below brings no terminator and a
        // shorter text would leave the old tail: "Sum" over "Average" would otherwise read
        // "Sumrage".
        std::memset(field, 0, GRE_XTAB_TEXT_SIZE);
        std::memcpy(field, text, std::strlen(text));
    });
}

// Copies the whole field and not just the text, so the buffer must hold GRE_XTAB_TEXT_SIZE bytes
// even for a short text.
int getText(const char* field, char* buffer) {
    if (!buffer) return 0;
    std::memcpy(buffer, field, GRE_XTAB_TEXT_SIZE);
    return 1;
}

// Checks the index before looking up the handle, so a record from here can be indexed by stat in
// any of its per-statistic arrays. Null stands for a bad index as well as an unknown crosstab.
GreCrosstabRec* withStat(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat) {
    return GreCrosstabIsFormulaIndex(stat) ? GreCrosstabFromHandle(ctx, crosstab) : nullptr;
}
GreCrosstabRec* withLevel(GreEngineContext* ctx, uint32_t crosstab, uint32_t level) {
    return level < GRE_AXIS_LEVELS ? GreCrosstabFromHandle(ctx, crosstab) : nullptr;
}
GreCrosstabSeries* seriesAt(GreCrosstabRec* rec, int32_t index) {
    // The sign is tested before the cast, since -1 as an unsigned number would be very large. The
    // record may be null, so callers can pass a lookup straight in. The pointer returned holds
    // only until the series table is resized.
    if (!rec || !rec->series || index < 0 || static_cast<uint32_t>(index) >= rec->seriesCount) return nullptr;
    return &rec->series[index];
}

}  // namespace

bool GreCrosstabIsFormulaIndex(uint32_t stat) { return stat < GRE_STAT_COUNT; }

// Counts the formulas up to the first zero, which ends the list even if others follow: 7, 9, 0, 4
// counts as 2. A full list has no closing zero, so the level limit is tested before the read.
uint32_t GreCountFormulas(const uint32_t formulas[8]) {
    uint32_t n = 0;
    while (n < GRE_AXIS_LEVELS && formulas[n]) ++n;
    return n;
}

// The shown word is stored as given. Going from 1 to 2 counts as a change and is announced, though
// readers here test only for nonzero.
int GreCrosstabSetStatShown(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t shown) {
    GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    if (!rec) return 0;
    return change(ctx, rec, rec->statShown[stat] != shown, Graphs, [&] { rec->statShown[stat] = shown; });
}

int GreCrosstabGetStatShown(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t* shown) {
    const GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    if (!rec || !shown) return 0;
    *shown = rec->statShown[stat];
    return 1;
}

// Writes one place of the order and leaves the others alone, so a statistic can stand twice or be
// missing while a caller rearranges them one by one. GreCrosstabShownStats copes with both.
int GreCrosstabSetStatOrder(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, uint32_t position) {
    GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    if (!rec || position >= GRE_STAT_COUNT) return 0;
    return change(ctx, rec, rec->statOrder[position] != stat, Plain,
                  [&] { rec->statOrder[position] = static_cast<uint16_t>(stat); });
}

int GreCrosstabGetStatOrder(GreEngineContext* ctx, uint32_t crosstab, uint32_t position, uint16_t* stat) {
    // Positions have the same range as statistics, so the statistic check serves for the position
    // too.
    const GreCrosstabRec* rec = withStat(ctx, crosstab, position);
    if (!rec || !stat) return 0;
    *stat = rec->statOrder[position];
    return 1;
}

// Pictures are stored as plain text and only their length is checked. Null or an empty text takes
// the picture away.
int GreCrosstabSetStatFormat(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, const char* picture) {
    GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    return rec ? setText(ctx, rec, rec->statFormats[stat], picture) : 0;
}

int GreCrosstabGetStatFormat(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, char* buffer) {
    const GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    return rec ? getText(rec->statFormats[stat], buffer) : 0;
}

int GreCrosstabSetStatLabel(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, const char* label) {
    GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    return rec ? setText(ctx, rec, rec->statLabels[stat], label) : 0;
}

int GreCrosstabGetStatLabel(GreEngineContext* ctx, uint32_t crosstab, uint32_t stat, char* buffer) {
    const GreCrosstabRec* rec = withStat(ctx, crosstab, stat);
    return rec ? getText(rec->statLabels[stat], buffer) : 0;
}

// A nonzero rows picks the label of the row total, zero that of the column total. The functions
// below with a rows argument choose their side the same way.
int GreCrosstabSetTotalLabel(GreEngineContext* ctx, uint32_t crosstab, int rows, const char* label) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    return rec ? setText(ctx, rec, rows ? rec->rowTotalLabel : rec->columnTotalLabel, label) : 0;
}

int GreCrosstabGetTotalLabel(GreEngineContext* ctx, uint32_t crosstab, int rows, char* buffer) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    return rec ? getText(rows ? rec->rowTotalLabel : rec->columnTotalLabel, buffer) : 0;
}

int GreCrosstabSetCellFormula(GreEngineContext* ctx, uint32_t crosstab, uint32_t cell) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec) return 0;
    // The cell handle is stored without being looked up, and 0 is accepted like any other value.
    return change(ctx, rec, rec->cell != cell, Plain, [&] { rec->cell = cell; });
}

int GreCrosstabGetCellFormula(GreEngineContext* ctx, uint32_t crosstab, uint32_t* cell) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !cell) return 0;
    *cell = rec->cell;
    return 1;
}

int GreCrosstabSetBreakLevel(GreEngineContext* ctx, uint32_t crosstab, uint32_t level) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // Level 0 is allowed and goes with no group; only levels above the last break level are
    // refused.
    if (!rec || level > GRE_GROUP_BREAK_LAST) return 0;
    // A level without a group keeps none; the level follows the group when groups move.
    const uint32_t group = level ? GreGroupFindByLevel(ctx, level) : 0;
    // The group is compared as well as the level: setting the same level again, after another
    // group has taken it, is a real change and refreshes the stored handle.
    return change(ctx, rec, rec->breakLevel != level || rec->breakGroup != group, Plain, [&] {
        rec->breakLevel = static_cast<uint16_t>(level);
        rec->breakGroup = group;
    });
}

int GreCrosstabGetBreakLevel(GreEngineContext* ctx, uint32_t crosstab, uint16_t* level) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !level) return 0;
    *level = rec->breakLevel;
    return 1;
}

int GreCrosstabSetTotalFlags(GreEngineContext* ctx, uint32_t crosstab, uint16_t flags) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec) return 0;
    // The flags are replaced as a whole, so a caller changing one bit must read the word first and
    // send the rest back.
    return change(ctx, rec, rec->totalOptions != flags, Plain, [&] { rec->totalOptions = flags; });
}

int GreCrosstabGetTotalFlags(GreEngineContext* ctx, uint32_t crosstab, uint16_t* flags) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !flags) return 0;
    *flags = rec->totalOptions;
    return 1;
}

int GreCrosstabSetSeriesOption(GreEngineContext* ctx, uint32_t crosstab, uint32_t expression) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // The expression lives in the first series entry, so a crosstab with no series table refuses
    // the change. The getter differs: there it succeeds and gives 0.
    GreCrosstabSeries* first = seriesAt(rec, 0);
    if (!first) return 0;
    // The expression feeds both the graphs and the prepared run, so both effects are asked for.
    return change(ctx, rec, first->expression != expression, Graphs | Prepared,
                  [&] { first->expression = expression; });
}

int GreCrosstabGetSeriesOption(GreEngineContext* ctx, uint32_t crosstab, uint32_t* expression) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !expression) return 0;
    const GreCrosstabSeries* first = seriesAt(rec, 0);
    *expression = first ? first->expression : 0;
    return 1;
}

int GreCrosstabSetAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows, const uint32_t* formulas) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !formulas) return 0;
    uint32_t wanted[GRE_AXIS_LEVELS] = {};
    // Takes the caller's formulas up to the first zero and leaves the rest zero: 11, 12, 0, 14 is
    // stored as 11, 12 and zeros. The caller's array must therefore end in a zero or have all
    // GRE_AXIS_LEVELS entries.
    for (uint32_t i = 0; i < GRE_AXIS_LEVELS && formulas[i]; ++i) wanted[i] = formulas[i];
    uint32_t* axis = rows ? rec->rowFormulas : rec->columnFormulas;
    // With the unused tail zeroed, comparing the full arrays doesn't report a change over
    // leftovers behind the caller's closing zero.
    return change(ctx, rec, std::memcmp(axis, wanted, sizeof wanted) != 0, Graphs | Prepared,
                  [&] { std::memcpy(axis, wanted, sizeof wanted); });
}

int GreCrosstabGetAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t* formulas) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec || !formulas) return 0;
    const uint32_t* axis = rows ? rec->rowFormulas : rec->columnFormulas;
    const uint32_t n = GreCountFormulas(axis);
    // All levels are written, so the caller's array needs GRE_AXIS_LEVELS entries, with zeros
    // after the last formula.
    for (uint32_t i = 0; i < GRE_AXIS_LEVELS; ++i) formulas[i] = i < n ? axis[i] : 0;
    // The answer is the number of formulas and not a success mark: an empty axis gives 0, as does
    // a failed call.
    return static_cast<int>(n);
}

int GreCrosstabSetLevelFlags(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, uint16_t flags) {
    GreCrosstabRec* rec = withLevel(ctx, crosstab, level);
    if (!rec) return 0;
    // A reference, so that the comparison and the later store surely use the same element.
    uint16_t& word = rows ? rec->rowLevels[level] : rec->columnLevels[level];
    return change(ctx, rec, word != flags, Plain, [&] { word = flags; });
}

int GreCrosstabGetLevelFlags(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, uint16_t* flags) {
    const GreCrosstabRec* rec = withLevel(ctx, crosstab, level);
    if (!rec || !flags) return 0;
    *flags = rows ? rec->rowLevels[level] : rec->columnLevels[level];
    return 1;
}

int GreCrosstabSetHeading(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, const char* text) {
    GreCrosstabRec* rec = withLevel(ctx, crosstab, level);
    return rec ? setText(ctx, rec, rows ? rec->rowHeadings[level] : rec->columnHeadings[level], text) : 0;
}

int GreCrosstabGetHeading(GreEngineContext* ctx, uint32_t crosstab, int rows, uint32_t level, char* buffer) {
    const GreCrosstabRec* rec = withLevel(ctx, crosstab, level);
    return rec ? getText(rows ? rec->rowHeadings[level] : rec->columnHeadings[level], buffer) : 0;
}

int32_t GreCrosstabGetSeriesCount(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    return rec ? static_cast<int32_t>(rec->seriesCount) : -1;
}

int GreCrosstabSetSeriesCount(GreEngineContext* ctx, uint32_t crosstab, uint32_t count) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // At least one series must remain, so the first entry that holds the series expression can't
    // be removed this way.
    if (!rec || count < 1 || count > GRE_MAX_SERIES) return 0;
    // Tested before the table is touched, so asking for the current count neither reallocates nor
    // announces anything.
    if (count == rec->seriesCount) return 1;
    // The new entries come zero-filled; on failure the old table stays.
    auto* table = static_cast<GreCrosstabSeries*>(ToolsMemRealloc(rec->series, count * sizeof(GreCrosstabSeries)));
    if (!table) return 0;
    // The difference is already known, so true is passed. The new table must reach the record at
    // once, because the old block may have moved; pointers taken earlier from seriesAt no longer
    // hold. Pointer and count change together to keep the bounds check right.
    return change(ctx, rec, true, Prepared, [&] {
        rec->series = table;
        rec->seriesCount = count;
    });
}

// Writes straight into the series entry and doesn't go through change, so no edit is opened and no
// notice sent. Null clears the label.
int GreCrosstabSetLabel(GreEngineContext* ctx, uint32_t crosstab, int32_t index, const char* label) {
    GreCrosstabSeries* entry = seriesAt(GreCrosstabFromHandle(ctx, crosstab), index);
    if (!entry || !fits(label)) return 0;
    std::memset(entry->label, 0, sizeof entry->label);
    if (label) std::memcpy(entry->label, label, std::strlen(label));
    return 1;
}

int GreCrosstabGetLabel(GreEngineContext* ctx, uint32_t crosstab, int32_t index, char* buffer) {
    const GreCrosstabSeries* entry = seriesAt(GreCrosstabFromHandle(ctx, crosstab), index);
    return entry ? getText(entry->label, buffer) : 0;
}

// Lists the shown statistics, first in the stored order and then, by number, those the order
// leaves out. If 2, 3 and 5 are shown and the order names 3, 3, 5 and otherwise hidden ones, the
// result is 3, 5, 2. The record must not be null.
uint32_t GreCrosstabShownStats(const GreCrosstabRec* rec, uint32_t out[13]) {
    bool taken[GRE_STAT_COUNT] = {};
    uint32_t n = 0;
    for (uint16_t stat : rec->statOrder) {
        // The range is tested first because the order word is used as an index right after.
        // Marking each statistic as taken drops repeats and keeps the output within its 13 places.
        if (stat < GRE_STAT_COUNT && rec->statShown[stat] && !taken[stat]) {
            taken[stat] = true;
            out[n++] = stat;
        }
    }
    // The second pass keeps a shown statistic from being lost when the order doesn't name it.
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        if (rec->statShown[stat] && !taken[stat]) {
            taken[stat] = true;
            out[n++] = stat;
        }
    }
    return n;
}

int GreCrosstabCountStats(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec) return 0;
    int n = 0;
    // Any nonzero word counts once, so the total agrees with the number GreCrosstabShownStats
    // returns, whatever the order holds.
    for (uint32_t shown : rec->statShown) n += shown ? 1 : 0;
    return n;
}

int GreCrosstabCountAxisFormulas(GreEngineContext* ctx, uint32_t crosstab, int rows) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    // An unknown crosstab gives 0, the same as an axis without formulas.
    return rec ? static_cast<int>(GreCountFormulas(rows ? rec->rowFormulas : rec->columnFormulas)) : 0;
}
