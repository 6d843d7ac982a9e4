// The report writer's records of the named lists: inputs, variables, totals and
// crosstabs.
#include <cstring>

#include "grectx.h"
#include "grefo103axis.h"
#include "grefo103w.h"
#include "grerec.h"
#include "gretotal.h"
#include "grevalue.h"
#include "grextab.h"

namespace {

// Inputs: the use marks of the reference scan (values 2, 4, 8 and 16) as bits 0 to 3.
constexpr uint32_t kInputUseMask = GRE_INPUT_FETCHED | GRE_INPUT_IN_MAXIMUM | GRE_INPUT_IN_MINIMUM | GRE_INPUT_IN_SUM;

// The padded name size e moves the item list. With e = 6 the items start at 42, the one item takes
// 6 bytes and the ending tag 2, so the record has 50 bytes.
int writeInput(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream, const GreInputRec* input) {
    const uint32_t e = GreEvenTextSize(input->name);
    return GreWriteItemRecord(
        ctx, ops, stream, GRE_REC_INPUT, 36 + e,
        [&](GreRecordOut& r) {
            r.put16(6, input->dataType);
            // The shift brings the lowest mark down to bit 0: marks 2 and 16 together are 18 and
            // are stored as 9. The mask keeps other flags of the input out of the file.
            r.put16(8, (input->flags & kInputUseMask) >> 1);
            r.put16(10, input->length & 0xFFFF);
            r.put16(22, 28);
            r.put16(32, e + 30);
            r.put16(34, e);
            r.putText(36, input->name, e);
        },
        [&](GreItemSink& s) {
            // The count belongs to the report, so every input record carries the same value.
            s.item(GRE_TAG_INPUT_SET, 2);
            s.u16(ctx->breakInputCount & 0xFFFF);
        });
}

// All variables share one record, which is written even when there are none, with a count of 0.
int writeVariables(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    uint32_t n = 0;
    // The first walk only counts, because the record's length is fixed when it is built. The
    // second walk must visit the same records, or its entries would not fit the length.
    for (uint32_t h = ctx->firstVariable; auto* v = GreRecordAs<GreVariableHead>(ctx, h, GRE_KIND_VARIABLE); h = v->next)
        ++n;
    // 20 bytes come before the entries, 71 belong to each entry and 2 follow them: two variables
    // make 164 bytes, with entries at 20 and 91.
    GreRecordOut r(22 + 71 * n, GRE_REC_VARIABLES);
    if (!r.ok()) return 0;
    r.put16(6, n);
    uint32_t at = 20;
    for (uint32_t h = ctx->firstVariable; auto* v = GreRecordAs<GreVariableHead>(ctx, h, GRE_KIND_VARIABLE);
         h = v->next, at += 71) {
        r.put16(at, v->dataType);
        r.putText(at + 4, v->name, GRE_XTAB_TEXT_SIZE);
        r.put16(at + 69, GreOrdinalOrNone(ctx, v->expression));
    }
    return GreWriteRecord(ctx, ops, stream, r);
}

// Counts and then fills like writeVariables, and also writes its record when the list is empty.
int writeTotals(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    uint32_t n = 0;
    for (uint32_t h = ctx->firstTotal; auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = t->next) ++n;
    // Three totals make 343 bytes, with entries at 20, 127 and 234.
    GreRecordOut r(22 + 107 * n, GRE_REC_TOTALS);
    if (!r.ok()) return 0;
    r.put16(6, n);
    r.put16(8, 1);
    uint32_t at = 20;
    for (uint32_t h = ctx->firstTotal; auto* t = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = t->next, at += 107) {
        r.put16(at, t->aggregate);
        r.put16(at + 2, t->breakLevel);
        r.put16(at + 4, GreOrdinalOrNone(ctx, t->formula));
        r.putText(at + 6, t->name, GRE_XTAB_TEXT_SIZE);
        r.put16(at + 71, (t->flags & GRE_TOTAL_PREPASS) ? 1 : 0);
        // The last value of an entry ends at byte 75; the other 32 of its 107 bytes are not filled
        // here.
        r.put16(at + 73, (t->flags & GRE_TOTAL_USED) ? 1 : 0);
    }
    return GreWriteRecord(ctx, ops, stream, r);
}

// Called once to measure and once to write, so both runs must take the same branches and leave the
// crosstab unchanged.
void crosstabItems(GreEngineContext* ctx, const GreCrosstabRec* x, GreItemSink& s) {
    GreWriteAxisItems(ctx, x, s, GRE_TAG_XT_FORMULAS, GRE_TAG_XT_LEVEL);
    uint32_t shown = 0;
    // The item's size comes before its values, so the shown statistics are counted before they are
    // listed.
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) shown += x->statShown[stat] ? 1 : 0;
    if (shown) {
        s.item(GRE_TAG_XT_SHOWN, 2 * shown);
        for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat)
            if (x->statShown[stat]) s.u16(stat);
    }
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        if (!x->statFormats[stat][0]) continue;
        char stored[GRE_PICTURE_SIZE];
        // The size is taken from the converted picture, not from the one in memory, so the
        // conversion has to run in the measuring pass too.
        GreStoredNumberPicture(x->statFormats[stat], stored);
        const uint32_t size = GreEvenTextSize(stored);
        s.item(GRE_TAG_XT_FORMAT, 2 + size);
        s.u16(stat);
        s.text(stored, size);
    }
    s.item(GRE_TAG_XT_CELL, 2);
    s.u16(x->cell & 0xFFFF);
    GreWriteStatLabels(x, s, GRE_TAG_XT_LABEL);
    // The row label goes first with code 1, then the column label with code 0; an empty label gets
    // no item.
    for (int rows = 1; rows >= 0; --rows) {
        const char* label = rows ? x->rowTotalLabel : x->columnTotalLabel;
        if (!label[0]) continue;
        const uint32_t size = GreEvenTextSize(label);
        s.item(GRE_TAG_XT_TOTAL_LABEL, 2 + size);
        s.u16(static_cast<uint32_t>(rows));
        s.text(label, size);
    }
    // Unlike the list of shown statistics, the order is written in full, hidden statistics
    // included.
    s.item(GRE_TAG_XT_ORDER, 2 * GRE_STAT_COUNT);
    for (uint32_t p = 0; p < GRE_STAT_COUNT; ++p) s.u16(x->statOrder[p]);
    GreWriteSeriesItems(ctx, x, s, GRE_TAG_XT_SERIES);
}

// The name sits at 36 with its size at 34, as in an input record, and the items follow directly
// after it.
int writeCrosstab(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream, const GreCrosstabRec* x) {
    const uint32_t nameSize = GreEvenTextSize(x->link.name);
    return GreWriteItemRecord(
        ctx, ops, stream, GRE_REC_CROSSTAB, 36 + nameSize,
        [&](GreRecordOut& r) {
            r.put16(6, x->breakLevel);
            r.put16(8, 0xFFFF);
            r.put16(10, x->totalOptions);
            r.put16(12, ((x->flags & GRE_XTAB_USED_BY_GRAPH) ? 1 : 0) | ((x->flags & GRE_XTAB_GRAPH_OWNED) ? 2 : 0));
            r.put16(14, 2);
            r.put16(16, x->seriesCount);
            r.put16(22, 28);
            r.put16(32, 30 + nameSize);
            r.put16(34, nameSize);
            r.putText(36, x->link.name, nameSize);
        },
        [&](GreItemSink& s) { crosstabItems(ctx, x, s); });
}

}  // namespace

// Inputs and crosstabs get one record each, variables and totals one record per list. The sequence
// is inputs, variables, totals, crosstabs, and the first failure ends it.
int GreWriteListRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    for (uint32_t h = ctx->firstInput; auto* input = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = input->next)
        if (!writeInput(ctx, ops, stream, input)) return 0;
    if (!writeVariables(ctx, ops, stream) || !writeTotals(ctx, ops, stream)) return 0;
    for (uint32_t h = ctx->firstCrosstab; auto* x = GreCrosstabFromHandle(ctx, h); h = x->link.next)
        if (!writeCrosstab(ctx, ops, stream, x)) return 0;
    return 1;
}
