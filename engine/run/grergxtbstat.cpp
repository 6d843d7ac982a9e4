// Crosstab statistics: the 13 statistics of a cell, of a whole row or column (the
// total column and total row) and of the whole table, in the decimal numbers' own
// arithmetic. Ratios are plain fractions; the statistic's picture decides how they print.
#include <cstring>

#include "exvoral.h"
#include "grergxtbrun.h"
#include "grevalue.h"
#include "unique.h"
#include "wendrix.h"

namespace {

// Copies the number's bytes as they are, so a null stays null in the copy.
void copy(unsigned char* to, const unsigned char* from) { std::memcpy(to, from, sizeof(GreNumber)); }
bool isNull(const unsigned char* n) { return ToolsNumIsNull(n) != 0; }

// Goes by numeric comparison with a made zero. sumRatio tests for null first, so no null reaches
// this comparison.
bool isZero(const unsigned char* n) {
    GreNumber zero;
    ToolsNumSetZero(zero, 0);
    return ToolsNumCompare(n, zero) == 0;
}

void fromCount(unsigned char* out, uint32_t count) { ToolsNumFromLong(out, static_cast<int32_t>(count)); }

// part / whole of two counts: 0 when the whole is 0.
void countRatio(unsigned char* out, uint32_t part, uint32_t whole) {
    // A zero part needs no division, and a zero whole must never reach it. 3 of 12 records give
    // 0.25, 0 of 12 and 3 of 0 both give 0.
    if (whole == 0 || part == 0) {
        ToolsNumSetZero(out, 0);
        return;
    }
    GreNumber a, b;
    fromCount(a, part);
    fromCount(b, whole);
    ToolsNumDiv(out, a, b);
}

// part / whole of two sums: null without a part, 0 when the whole is 0 or has no value.
void sumRatio(unsigned char* out, const unsigned char* part, const unsigned char* whole) {
    // The whole is tested before the part, so both ways out keep a null part null. A part of 5 in
    // a whole where 5 and -5 cancel out gives 0 instead of a division by zero.
    if (isNull(whole) || isZero(whole)) {
        if (isNull(part))
            ToolsNumSetNull(out);
        else
            ToolsNumSetZero(out, 0);
        return;
    }
    // Here the whole is a usable divisor but the part had no values: the share is null, where
    // countRatio would give 0.
    if (isNull(part)) {
        ToolsNumSetNull(out);
        return;
    }
    ToolsNumDiv(out, part, whole);
}

// The sum over the records that had a value; null when none had.
void average(unsigned char* out, const unsigned char* sum, uint32_t count, uint32_t nullCount) {
    // Also guards the unsigned subtraction below: the divisor is at least 1 from here on. 5
    // records with 2 nulls and a sum of 12 give 12 / 3 = 4.
    if (count <= nullCount || isNull(sum)) {
        ToolsNumSetNull(out);
        return;
    }
    GreNumber divisor;
    fromCount(divisor, count - nullCount);
    ToolsNumDiv(out, sum, divisor);
}

// A null total means that nothing was added yet, which keeps "no values" apart from a sum of 0.
// Starting from null, the values 4, null and 6 leave 10.
void addSum(unsigned char* total, const unsigned char* value) {
    if (isNull(value)) return;
    if (isNull(total))
        copy(total, value);
    else
        ToolsNumAdd(total, total, value);
}

// With sign 1 the larger value is kept, with -1 the smaller: for a kept 5 and a new 3 the
// comparison is negative, times -1 positive, so 3 replaces 5. Equal values leave the kept one in
// place.
void takeExtreme(unsigned char* kept, const unsigned char* value, int sign) {
    if (isNull(value)) return;
    if (isNull(kept) || ToolsNumCompare(value, kept) * sign > 0) copy(kept, value);
}

}  // namespace

// Adds up by walking the cell chains, so the category must be of the axis that the span kind
// names: its firstCell heads a chain linked for that axis only.
void GreCrosstabSpanOver(const GreCrosstabRun* run, const GreCrosstabCategory* category, GreCrosstabSpanOf of,
                         uint32_t series, GreCrosstabSpan* span) {
    std::memset(span, 0, sizeof *span);
    // The three numbers start as null, not 0: addSum and takeExtreme take the first value over a
    // null, while a minimum started at 0 would stay 0 for the values 5 and 8.
    ToolsNumSetNull(span->sum);
    ToolsNumSetNull(span->minimum);
    ToolsNumSetNull(span->maximum);
    const auto take = [&](const GreCrosstabCell* cell) {
        const GreCrosstabAccumulator& acc = GreCellSeries(cell)[series];
        span->count += cell->count;
        span->nullCount += acc.nullCount;
        // A value that occurs in two cells counts twice here: cells holding A, B and B, C add up
        // to 4.
        span->uniqueSum += acc.uniqueCount;
        addSum(span->sum, acc.sum);
        takeExtreme(span->minimum, acc.minimum, -1);
        takeExtreme(span->maximum, acc.maximum, 1);
    };
    // The series indexes the accumulators behind each cell, so one out of range reads no cell and
    // leaves the empty span: counts 0, numbers null.
    if (series < run->seriesCount) {
        switch (of) {
        case GreCrosstabSpanOf::Row:
            for (const GreCrosstabCell* cell = category->firstCell; cell; cell = cell->nextInRow) take(cell);
            break;
        case GreCrosstabSpanOf::Column:
            for (const GreCrosstabCell* cell = category->firstCell; cell; cell = cell->nextInColumn) take(cell);
            break;
        case GreCrosstabSpanOf::Table:
            // Each cell hangs in one column's chain, so going through the columns alone meets it
            // once; adding the rows would count it twice.
            for (const GreCrosstabCategory* column = run->firstColumn; column; column = column->next)
                for (const GreCrosstabCell* cell = column->firstCell; cell; cell = cell->nextInColumn) take(cell);
            break;
        }
    }
}

// The accumulator is indexed without a check, so series must be below the run's seriesCount. The
// spans must be of the same series, since the sum ratios divide this series' sum by theirs.
void GreCrosstabCellStat(const GreCrosstabCell* cell, uint32_t series, uint32_t stat, const GreCrosstabSpan& column,
                         const GreCrosstabSpan& row, const GreCrosstabSpan& table, unsigned char* out) {
    const GreCrosstabAccumulator& acc = GreCellSeries(cell)[series];
    switch (stat) {
    case GRE_STAT_VALUE: copy(out, acc.last); break;
    // Null records are left out of the divisor, unlike in a total's average: 4 records with one
    // null and a sum of 12 average 4 here and 3 in GreCrosstabTotalStat.
    case GRE_STAT_AVERAGE: average(out, acc.sum, cell->count, acc.nullCount); break;
    case GRE_STAT_COLUMN_COUNT_PCT: countRatio(out, cell->count, column.count); break;
    case GRE_STAT_COLUMN_SUM_PCT: sumRatio(out, acc.sum, column.sum); break;
    case GRE_STAT_COUNT_RECORDS: fromCount(out, cell->count); break;
    case GRE_STAT_COUNT_UNIQUE: fromCount(out, acc.uniqueCount); break;
    case GRE_STAT_MAXIMUM: copy(out, acc.maximum); break;
    case GRE_STAT_MINIMUM: copy(out, acc.minimum); break;
    case GRE_STAT_ROW_COUNT_PCT: countRatio(out, cell->count, row.count); break;
    case GRE_STAT_ROW_SUM_PCT: sumRatio(out, acc.sum, row.sum); break;
    case GRE_STAT_SUM: copy(out, acc.sum); break;
    case GRE_STAT_TOTAL_COUNT_PCT: countRatio(out, cell->count, table.count); break;
    case GRE_STAT_TOTAL_SUM_PCT: sumRatio(out, acc.sum, table.sum); break;
    default: ToolsNumSetNull(out); break;
    }
}

void GreCrosstabTotalStat(const GreCrosstabSpan& line, const GreCrosstabSpan& table, uint32_t stat, bool grand,
                          unsigned char* out) {
    switch (stat) {
    case GRE_STAT_VALUE: ToolsNumSetNull(out); break;
    // Over every record of the line, those without a value included.
    case GRE_STAT_AVERAGE: average(out, line.sum, line.count, 0); break;
    // For a total line the three kinds come to the same: the line's share of the table. A line
    // with 30 of 120 records shows 0.25 for each.
    case GRE_STAT_COLUMN_COUNT_PCT:
    case GRE_STAT_ROW_COUNT_PCT:
    case GRE_STAT_TOTAL_COUNT_PCT:
        // The grand total is 1 without looking at the spans, so even for an empty table, where the
        // ratio would give 0.
        if (grand)
            ToolsNumSetInt(out, 1);
        else
            countRatio(out, line.count, table.count);
        break;
    case GRE_STAT_COLUMN_SUM_PCT:
    case GRE_STAT_ROW_SUM_PCT:
    case GRE_STAT_TOTAL_SUM_PCT:
        if (grand)
            ToolsNumSetInt(out, 1);
        else
            sumRatio(out, line.sum, table.sum);
        break;
    case GRE_STAT_COUNT_RECORDS: fromCount(out, line.count); break;
    // The cells' own unique counts added up.
    case GRE_STAT_COUNT_UNIQUE: fromCount(out, line.uniqueSum); break;
    case GRE_STAT_MAXIMUM: copy(out, line.maximum); break;
    case GRE_STAT_MINIMUM: copy(out, line.minimum); break;
    case GRE_STAT_SUM: copy(out, line.sum); break;
    default: ToolsNumSetNull(out); break;
    }
}

// GreCrosstabFormatStat relies on this to print a count over a date series as a number. Average,
// sum, maximum, minimum and value stay in the series' own type and give false, as does an unknown
// number.
bool GreCrosstabStatCounts(uint32_t stat) {
    switch (stat) {
    case GRE_STAT_COLUMN_COUNT_PCT:
    case GRE_STAT_COLUMN_SUM_PCT:
    case GRE_STAT_COUNT_RECORDS:
    case GRE_STAT_COUNT_UNIQUE:
    case GRE_STAT_ROW_COUNT_PCT:
    case GRE_STAT_ROW_SUM_PCT:
    case GRE_STAT_TOTAL_COUNT_PCT:
    case GRE_STAT_TOTAL_SUM_PCT: return true;
    default: return false;
    }
}

// Built on the list above: a ratio missing there is not recognised here either.
bool GreCrosstabStatIsRatio(uint32_t stat) {
    return GreCrosstabStatCounts(stat) && stat != GRE_STAT_COUNT_RECORDS && stat != GRE_STAT_COUNT_UNIQUE;
}

void GreCrosstabFormatStat(const GreEngineContext* ctx, const GreCrosstabRec* rec, int16_t seriesType, uint32_t stat,
                           const unsigned char* value, int decimals, char* out, int32_t size) {
    // Leaves an empty text for an unknown statistic, so out needs room for at least one character.
    // The range check must come before stat indexes the pictures.
    out[0] = '\0';
    if (stat >= GRE_STAT_COUNT) return;
    const char* picture = rec->statFormats[stat];
    if (!GreCrosstabStatCounts(stat) && seriesType == GEE_TYPE_DATETIME) {
        GreFormatDateValue(ctx, value, picture, out, size);
        return;
    }
    // Declared outside the branch because picture may point into it until the final call.
    char ownDecimals[GRE_PICTURE_SIZE];
    // The record's own picture wins over decimals. With neither, the empty picture goes on to
    // GreFormatText.
    if (!picture[0] && decimals >= 0) {
        GreDecimalsPicture(decimals, ownDecimals, sizeof ownDecimals);
        picture = ownDecimals;
    }
    GreFormatText(value, picture, out, size);
}
