// The tagged items that crosstab and graph records share: the formulas of the row and
// column levels, the levels' options and headings, the series and the labels of the
// statistics. Each record kind has tags of its own for them; the layouts are the
// same, read into and written from either record (GreCrosstabRec, GreGraphRec).
#pragma once
#include <cstdint>
#include <cstring>

#include "exvoral.h"
#include "grefo103r.h"
#include "grefo103w.h"
#include "grevalue.h"
#include "grextab.h"

// A text of at most 64 characters from an offset to the end of its item; an item that
// ends before the offset marks the record damaged.
void GreReadItemText(GreRecordIn& record, uint32_t at, uint32_t end, char* buffer);
// A statistic number; one that names no statistic marks the record damaged and reads
// as 0.
uint32_t GreReadItemStat(GreRecordIn& record, uint32_t at);
// A level heading read for a formula that gives numbers: a picture in the engine's
// form when it is a number picture.
void GreReadHeadingPicture(char* heading);

// {rows; ordinal of each formula}.
template <typename Rec>
void GreReadAxisFormulas(GreEngineContext* ctx, GreRecordIn& r, Rec* x, uint32_t at, uint32_t size) {
    if (size < 2) return r.damage();
    uint32_t* formulas = r.u16(at) ? x->rowFormulas : x->columnFormulas;
    const uint32_t n = size / 2 - 1;
    if (n > GRE_AXIS_LEVELS) return r.damage();
    std::memset(formulas, 0, GRE_AXIS_LEVELS * sizeof(uint32_t));
    for (uint32_t i = 0; i < n; ++i) {
        formulas[i] = GreRecordExpression(ctx, r, r.u16(at + 2 + 2 * i), false);
        if (!formulas[i]) return r.damage();
    }
}

// {rows; level; options; heading}, read after the formulas.
template <typename Rec>
void GreReadAxisLevel(GreEngineContext* ctx, GreRecordIn& r, Rec* x, uint32_t at, uint32_t size) {
    if (size < 6) return r.damage();
    const bool rows = r.u16(at) != 0;
    const uint16_t level = r.u16(at + 2);
    if (level >= GRE_AXIS_LEVELS) return r.damage();
    (rows ? x->rowLevels : x->columnLevels)[level] = r.u16(at + 4);
    char* heading = (rows ? x->rowHeadings : x->columnHeadings)[level];
    GreReadItemText(r, at + 6, at + size, heading);
    if (GreExpressionType(ctx, (rows ? x->rowFormulas : x->columnFormulas)[level]) == GEE_TYPE_NUMBER)
        GreReadHeadingPicture(heading);
}

// {index; ordinal; label}: an index beyond the record's series is passed over.
template <typename Rec>
void GreReadSeriesItem(GreEngineContext* ctx, GreRecordIn& r, Rec* x, uint32_t at, uint32_t size) {
    if (size < 4) return r.damage();
    const uint16_t index = r.u16(at);
    if (index >= x->seriesCount) return;
    x->series[index].expression = GreRecordExpression(ctx, r, r.u16(at + 2), false);
    GreReadItemText(r, at + 4, at + size, x->series[index].label);
}

// {statistic; label}.
template <typename Rec>
void GreReadStatLabel(GreRecordIn& r, Rec* x, uint32_t at, uint32_t size) {
    if (size < 2) return r.damage();
    GreReadItemText(r, at + 2, at + size, x->statLabels[GreReadItemStat(r, at)]);
}

// The formulas of the rows, then of the columns; then each level that has a formula,
// options or a heading, rows first. Number headings go in the stored form.
template <typename Rec>
void GreWriteAxisItems(GreEngineContext* ctx, const Rec* x, GreItemSink& s, uint16_t formulasTag, uint16_t levelTag) {
    for (int rows = 1; rows >= 0; --rows) {
        const uint32_t* formulas = rows ? x->rowFormulas : x->columnFormulas;
        const uint32_t n = GreCountFormulas(formulas);
        if (!n) continue;
        s.item(formulasTag, 2 + 2 * n);
        s.u16(static_cast<uint32_t>(rows));
        for (uint32_t i = 0; i < n; ++i) s.u16(GreOrdinalOrNone(ctx, formulas[i]));
    }
    for (int rows = 1; rows >= 0; --rows) {
        const uint32_t* formulas = rows ? x->rowFormulas : x->columnFormulas;
        const uint16_t* options = rows ? x->rowLevels : x->columnLevels;
        const auto& headings = rows ? x->rowHeadings : x->columnHeadings;
        for (uint32_t level = 0; level < GRE_AXIS_LEVELS; ++level) {
            if (!formulas[level] && !options[level] && !headings[level][0]) continue;
            char heading[GRE_PICTURE_SIZE];
            if (GreExpressionType(ctx, formulas[level]) == GEE_TYPE_NUMBER)
                GreStoredNumberPicture(headings[level], heading);
            else
                std::memcpy(heading, headings[level], GRE_XTAB_TEXT_SIZE);
            const uint32_t size = GreEvenTextSize(heading);
            s.item(levelTag, 6 + size);
            s.u16(static_cast<uint32_t>(rows));
            s.u16(level);
            s.u16(options[level]);
            s.text(heading, size);
        }
    }
}

template <typename Rec>
void GreWriteSeriesItems(GreEngineContext* ctx, const Rec* x, GreItemSink& s, uint16_t tag) {
    for (uint32_t i = 0; x->series && i < x->seriesCount; ++i) {
        const uint32_t size = GreEvenTextSize(x->series[i].label);
        s.item(tag, 4 + size);
        s.u16(i);
        s.u16(GreOrdinalOrNone(ctx, x->series[i].expression));
        s.text(x->series[i].label, size);
    }
}

template <typename Rec>
void GreWriteStatLabels(const Rec* x, GreItemSink& s, uint16_t tag) {
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        if (!x->statLabels[stat][0]) continue;
        const uint32_t size = GreEvenTextSize(x->statLabels[stat]);
        s.item(tag, 2 + size);
        s.u16(stat);
        s.text(x->statLabels[stat], size);
    }
}
