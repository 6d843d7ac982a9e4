// The report reader's handlers of the named lists: inputs, variables, totals and
// crosstabs.
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "grefo103axis.h"
#include "grefo103r.h"
#include "grefo103w.h"
#include "gregee.h"
#include "greinput.h"
#include "greobj.h"
#include "grerec.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grevalue.h"
#include "grextab.h"

namespace {

// Makes an input at the end of the list, so inputs keep the order in which the file gives them. It
// returns 0 when the input cannot be created.
uint32_t createInput(GreEngineContext* ctx, const char* name, uint16_t type, uint32_t length) {
    GreInputCreateRecord create = {};
    const GreInputRec* last = GreInputGetLast(ctx);
    create.after = last ? last->head.handle : 0;
    create.type = type;
    create.length = length;
    // The creation record starts zeroed and one byte is kept free, so a name that is too long is
    // cut but stays terminated.
    std::memcpy(create.name, name, strnlen(name, sizeof create.name - 1));
    GEEInputNameIsKeyword(create.name, create.name);
    return GreInputCreate(ctx, &create);
}

}  // namespace

// The buffer must hold GRE_XTAB_TEXT_SIZE bytes. An empty or reversed range is damage, and the
// buffer is then made an empty string so that callers can go on using it.
void GreReadItemText(GreRecordIn& r, uint32_t at, uint32_t end, char* buffer) {
    if (end <= at) {
        r.damage();
        buffer[0] = '\0';
        return;
    }
    r.text(at, end - at, buffer, GRE_XTAB_TEXT_SIZE);
}

uint32_t GreReadItemStat(GreRecordIn& r, uint32_t at) {
    const uint16_t stat = r.u16(at);
    if (stat >= GRE_STAT_COUNT) r.damage();
    // An invalid number marks the record as damaged but still yields 0, because callers use the
    // result directly as an array index before they look at the damage.
    return stat < GRE_STAT_COUNT ? stat : 0;
}

void GreReadHeadingPicture(char* heading) {
    char copy[GRE_PICTURE_SIZE] = {};
    std::memcpy(copy, heading, strnlen(heading, GRE_XTAB_TEXT_SIZE - 1));
    // The check runs on a copy, so a heading that is not a number picture stays as read. On
    // success GRE_XTAB_TEXT_SIZE bytes are copied back, which requires GRE_PICTURE_SIZE to be at
    // least that large.
    if (GreCheckNumberPicture(copy)) std::memcpy(heading, copy, GRE_XTAB_TEXT_SIZE);
}

int GreReadInput(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t type = r.u16(6);
    const uint16_t use = r.u16(8);
    const uint16_t length = r.u16(10);
    const uint32_t namePart = 6u + r.u16(22);
    const uint32_t items = 6u + r.u16(32);
    char name[GRE_NAME_SIZE];
    // The name part opens with its 16-bit length, and the text starts two bytes later.
    r.text(namePart + 2, r.u16(namePart), name, sizeof name);
    if (r.damaged()) return GRE_READ_DAMAGED;
    const uint32_t input = createInput(ctx, name, type, length);
    auto* rec = GreRecordAs<GreInputRec>(ctx, input, GRE_KIND_INPUT);
    if (!rec) return GRE_READ_DAMAGED;
    // The low four bits of the use word move up by one place, so 5 becomes 0xA. The assignment
    // replaces all flags that the new input had.
    rec->flags = static_cast<uint32_t>(use & 0xF) << 1;
    GreForEachTaggedItem(r, items, [&](uint16_t tag, uint32_t at, uint32_t size) {
        // The item sets a count for the whole report, not for this input, so the last such item
        // read decides.
        if (tag == GRE_TAG_INPUT_SET && size >= 2) ctx->breakInputCount = r.u16(at);
        return true;
    });
    return GRE_READ_OK;
}

int GreReadInputsOld(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t count = r.u16(6);
    ctx->breakInputCount = r.u16(8);
    // The whole table is checked before the loop, so a short record creates no inputs. An entry
    // takes 69 bytes: two words and a 65-byte name. Two entries therefore start at 18 and 87.
    if (!r.has(18, 69u * count)) return GRE_READ_DAMAGED;
    for (uint32_t i = 0, at = 18; i < count; ++i, at += 69) {
        char name[GRE_NAME_SIZE];
        r.text(at + 4, 65, name, sizeof name);
        if (r.damaged()) return GRE_READ_DAMAGED;
        // The length is signed in this form and is widened with its sign, so -1 becomes 0xFFFFFFFF
        // and not 65535.
        const int16_t length = r.s16(at + 2);
        if (!createInput(ctx, name, r.u16(at), static_cast<uint32_t>(static_cast<int32_t>(length))))
            return GRE_READ_DAMAGED;
    }
    return GRE_READ_OK;
}

int GreReadVariables(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t count = r.u16(6);
    // Entries are 71 bytes long, of which the type at 0 and the name at 4 to 68 are used here.
    if (!r.has(20, 71u * count)) return GRE_READ_DAMAGED;
    for (uint32_t i = 0, at = 20; i < count; ++i, at += 71) {
        char name[GRE_NAME_SIZE];
        r.text(at + 4, 65, name, sizeof name);
        // The variable's expression comes back with the formulas: only name and type.
        if (r.damaged() || !GreVariableCreate(ctx, name, r.u16(at))) return GRE_READ_DAMAGED;
    }
    return GRE_READ_OK;
}

int GreReadTotals(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t count = r.u16(6);
    const bool current = r.u16(8) != 0;
    // The word at 8 tells the two entry sizes apart. A wrong choice would shift every entry after
    // the first.
    const uint32_t entry = current ? 107 : 105;
    if (!r.has(20, entry * count)) return GRE_READ_DAMAGED;
    for (uint32_t i = 0, at = 20; i < count; ++i, at += entry) {
        char name[GRE_NAME_SIZE];
        r.text(at + 6, 65, name, sizeof name);
        const uint32_t formula = GreRecordExpression(ctx, r, r.u16(at + 4), false);
        // The current form keeps the two flags in separate words, whose low bits are joined: words
        // 0 and 1 give 2. The other form has both bits already together in one 32-bit value.
        const uint32_t flags = current ? (r.u16(at + 71) & 1) | ((r.u16(at + 73) & 1) << 1) : r.u32(at + 71) & 3;
        if (r.damaged()) return GRE_READ_DAMAGED;
        const uint32_t total = GreTotalCreate(ctx, name);
        auto* rec = GreRecordAs<GreTotalRec>(ctx, total, GRE_KIND_TOTAL);
        // A total may have no formula, but one that is present must be accepted by the total.
        if (!rec || (formula && !GreTotalSetFormula(ctx, total, formula))) return GRE_READ_DAMAGED;
        GreTotalSetPrepass(ctx, total, flags & GRE_TOTAL_PREPASS);
        if (flags & GRE_TOTAL_USED) rec->flags |= GRE_TOTAL_USED;
        if (!GreTotalSetKind(ctx, total, r.u16(at)) || !GreTotalSetBreakLevel(ctx, total, r.u16(at + 2)))
            return GRE_READ_DAMAGED;
    }
    return GRE_READ_OK;
}

// Crosstabs ------------------------------------------------------------------------

namespace {

void applyCrosstabItem(GreEngineContext* ctx, GreRecordIn& r, GreCrosstabRec* x, uint16_t tag, uint32_t at,
                       uint32_t size, bool& cell) {
    switch (tag) {
    case GRE_TAG_XT_LEVEL: GreReadAxisLevel(ctx, r, x, at, size); break;
    case GRE_TAG_XT_SHOWN:
        // Statistics are read as words, and the bound i + 1 < size leaves out an odd last byte: a
        // size of 5 reads at 0 and 2 only.
        for (uint32_t i = 0; i + 1 < size; i += 2) x->statShown[GreReadItemStat(r, at + i)] = 1;
        break;
    case GRE_TAG_XT_FORMAT: {
        if (size < 2) return r.damage();
        char* picture = x->statFormats[GreReadItemStat(r, at)];
        // The text follows the statistic's number. An item of exactly 2 bytes has no text, and
        // GreReadItemText marks that as damage.
        GreReadItemText(r, at + 2, at + size, picture);
        GreReadHeadingPicture(picture);
        break;
    }
    case GRE_TAG_XT_CELL:
        if (size < 2) return r.damage();
        x->cell = r.u16(at);
        // The caller has to know that the item was there at all, since a stored cell value of 0
        // looks the same as none.
        cell = true;
        break;
    case GRE_TAG_XT_LABEL: GreReadStatLabel(r, x, at, size); break;
    case GRE_TAG_XT_TOTAL_LABEL:
        if (size < 2) return r.damage();
        // A first word other than 0 selects the row label, and 0 the column label.
        GreReadItemText(r, at + 2, at + size, r.u16(at) ? x->rowTotalLabel : x->columnTotalLabel);
        break;
    case GRE_TAG_XT_ORDER:
        if (size / 2 > GRE_STAT_COUNT) return r.damage();
        for (uint32_t p = 0; p < size / 2; ++p) x->statOrder[p] = static_cast<uint16_t>(GreReadItemStat(r, at + 2 * p));
        break;
    case GRE_TAG_XT_SERIES: GreReadSeriesItem(ctx, r, x, at, size); break;
    default:
        break;
    }
}

}  // namespace

int GreReadCrosstab(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t level = r.u16(6);
    const uint16_t firstSeries = r.u16(8);
    const uint16_t totals = r.u16(10);
    const uint16_t flags = r.u16(12);
    const uint16_t form = r.u16(14);
    // Forms below 2 have a single series, whose formula stands in the record's fixed part. Later
    // forms give a count here and describe their series in items.
    const uint16_t seriesCount = form >= 2 ? r.u16(16) : 1;
    const uint32_t namePart = 6u + r.u16(22);
    const uint32_t items = 6u + r.u16(32);
    char name[GRE_XTAB_TEXT_SIZE];
    r.text(namePart + 2, r.u16(namePart), name, sizeof name);
    // The break level is checked together with the damage, before a crosstab is made.
    if (r.damaged() || level > GRE_GROUP_BREAK_LAST) return GRE_READ_DAMAGED;
    const uint32_t handle = (flags & 2) ? GreCrosstabCreateForGraph(ctx, name, seriesCount)
                                        : GreCrosstabCreate(ctx, name, seriesCount);
    GreCrosstabRec* x = GreCrosstabFromHandle(ctx, handle);
    // A crosstab that cannot be made is left out; the rest of the report is read.
    if (!x) return GRE_READ_OK;
    GreCrosstabSetBreakLevel(ctx, handle, level);
    x->totalOptions = totals;
    if (flags & 1) x->flags |= GRE_XTAB_USED_BY_GRAPH;
    // Here 0xFFFF means no formula, because 0 is a valid ordinal.
    if (form < 2 && firstSeries != 0xFFFF) x->series[0].expression = GreRecordExpression(ctx, r, firstSeries, false);
    // The formulas first: the headings of number formulas are pictures.
    GreForEachTaggedItem(r, items, [&](uint16_t tag, uint32_t at, uint32_t size) {
        if (tag == GRE_TAG_XT_FORMULAS) GreReadAxisFormulas(ctx, r, x, at, size);
        return !r.damaged();
    });
    bool cell = false;
    // This pass meets the formula items again, but applyCrosstabItem has no case for them and
    // skips them.
    GreForEachTaggedItem(r, items, [&](uint16_t tag, uint32_t at, uint32_t size) {
        applyCrosstabItem(ctx, r, x, tag, at, size, cell);
        return !r.damaged();
    });
    // Without a cell item, bit 1 is taken out of every row and column level, whatever the level
    // items have set: a level value of 3 becomes 1.
    if (!cell) {
        x->cell = 0;
        for (uint32_t i = 0; i < GRE_AXIS_LEVELS; ++i) {
            x->rowLevels[i] &= ~2u;
            x->columnLevels[i] &= ~2u;
        }
    }
    if (form == 0) {
        // Form 0 has no usable order of its own, so it is rebuilt from the shown statistics in
        // rising number. If 2 and 5 are shown, the order becomes 2, 5 and then zeros; statistic 0
        // is never entered.
        std::memset(x->statOrder, 0, sizeof x->statOrder);
        uint32_t p = 0;
        for (uint32_t stat = 1; stat < GRE_STAT_COUNT; ++stat)
            if (x->statShown[stat]) x->statOrder[p++] = static_cast<uint16_t>(stat);
    }
    // Damage inside the items shows only here, when the crosstab already exists, and it fails the
    // record even though part of the crosstab has been filled.
    return r.damaged() ? GRE_READ_DAMAGED : GRE_READ_OK;
}
