// Record output: which blocks each record of the data brings, in which order, and
// the notices that tell the host about each block. Formatting a block into an
// instance and placing it on a page come in at GreEmitBlock.
#include "grergput.h"

#include <algorithm>

#include "grecond.h"
#include "grectx.h"
#include "grefetch.h"
#include "grenotif.h"
#include "greproto.h"
#include "grestats.h"

namespace {

bool isBreakLevel(uint32_t kind) { return kind >= GRE_GROUP_BREAK_FIRST && kind <= GRE_GROUP_BREAK_LAST; }

bool hasGroup(const GreEngineContext* ctx, uint32_t level) { return ctx->runBlocks[level][GRE_GROUP_COLUMN] != 0; }

// The detail is the only block of its row, in the detail slot.
uint16_t slotOf(uint16_t kind, uint16_t slot) {
    return kind == GRE_GROUP_DETAIL ? static_cast<uint16_t>(GRE_SLOT_DETAIL) : slot;
}

// The block-output code of a block kind and slot; false for a pair that has none.
bool outputCode(uint16_t kind, uint16_t slot, uint32_t* code) {
    if (kind == GRE_GROUP_DETAIL) {
        *code = GRE_OUT_DETAIL;
        return true;
    }
    if (slot != GRE_SLOT_HEADER && slot != GRE_SLOT_FOOTER) return false;
    const bool header = slot == GRE_SLOT_HEADER;
    if (kind == GRE_GROUP_PAGE)
        *code = header ? GRE_OUT_PAGE_HEADER : GRE_OUT_PAGE_FOOTER;
    else if (kind == GRE_GROUP_REPORT)
        *code = header ? GRE_OUT_REPORT_HEADER : GRE_OUT_REPORT_FOOTER;
    else if (isBreakLevel(kind))
        *code = header ? GRE_OUT_BREAK_HEADER : GRE_OUT_BREAK_FOOTER;
    else
        return false;
    return true;
}

}  // namespace

void GreSignalBlockEvent(GreEngineContext* ctx, uint16_t kind, uint16_t slot, uint32_t phase) {
    static constexpr uint32_t kPhaseBase[] = {GRE_NOTE_BLOCK_PHASE0, GRE_NOTE_BLOCK_PHASE1, GRE_NOTE_BLOCK_PHASE2};
    uint32_t code = 0;
    if (!ctx || kind >= GRE_GROUP_ROWS || phase > 2 || !outputCode(kind, slot, &code)) return;
    if (isBreakLevel(kind) && !hasGroup(ctx, kind)) return;
    const uint32_t block = ctx->runBlocks[kind][slotOf(kind, slot)];
    GreNotify(ctx, block, kPhaseBase[phase] + code, isBreakLevel(kind) ? kind : 0, 0, 0, 0);
}

GreBlockEmit GreEmitBlock(GreEngineContext* ctx, uint16_t kind, uint16_t slot) {
    // Formulas evaluated from here on (the host's at the notice too) read the
    // statistics of this block's level.
    ctx->runBlockKind = kind;
    GreSignalBlockEvent(ctx, kind, slot, 0);
    const uint32_t block = ctx->runBlocks[kind][slotOf(kind, slot)];
    if (!block) return GreBlockEmit::Missing;
    if (GreEvalBlockCondition(ctx, block)) return GreBlockEmit::Suppressed;
    // Formatting: a break header starts its level's statistics, a detail adds to them.
    if ((isBreakLevel(kind) && slot == GRE_SLOT_HEADER) || kind == GRE_GROUP_DETAIL)
        GreLevelAccumulatorsUpdate(ctx, kind, slotOf(kind, slot));
    return GreBlockEmit::Output;
}

int GreOutputRecord(GreEngineContext* ctx) {
    if (ctx->breakPhase == 2) {
        // Footers of the ended groups, innermost first.
        for (; ctx->footerLevel >= GRE_GROUP_BREAK_FIRST && ctx->footerLevel >= ctx->firstChangedLevel;
             --ctx->footerLevel) {
            const uint16_t level = static_cast<uint16_t>(ctx->footerLevel);
            if (!ctx->runBlocks[level][GRE_SLOT_FOOTER]) continue;
            GreEmitBlock(ctx, level, GRE_SLOT_FOOTER);
            ctx->lastOutputDetail = 0;
        }
        ++ctx->groupCounter;
        GreAdvanceRow(ctx);
        ctx->breakPhase = 0;
        GreReportAccumulatorsAdd(ctx);
        GreRunResetLevel(ctx, ctx->firstChangedLevel);
        GreRunAccumulate(ctx);
    }
    if (ctx->breakPhase == 0) {
        // Headers of the new groups, outermost first.
        uint32_t level = std::max<uint32_t>(ctx->firstChangedLevel, GRE_GROUP_BREAK_FIRST);
        for (; level <= GRE_GROUP_BREAK_LAST; ++level) {
            if (!hasGroup(ctx, level)) continue;
            const uint16_t kind = static_cast<uint16_t>(level);
            if (ctx->runBlocks[kind][GRE_SLOT_HEADER] &&
                GreEmitBlock(ctx, kind, GRE_SLOT_HEADER) == GreBlockEmit::Output) {
                ctx->lastOutputDetail = 0;
                continue;
            }
            // A group's statistics start with its first record also when no header shows.
            GreLevelAccumulatorsUpdate(ctx, kind, GRE_SLOT_HEADER);
        }
    }
    ctx->firstChangedLevel = 0;
    ctx->breakPhase = 1;
    if (GreEmitBlock(ctx, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL) == GreBlockEmit::Output)
        ctx->lastOutputDetail = 1;
    else
        GreLevelAccumulatorsUpdate(ctx, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);  // the row counts all the same
    return 1;
}

void GreOutputBreakFooters(GreEngineContext* ctx) {
    if (ctx->allFootersOut) return;
    ctx->allFootersOut = 1;
    for (uint16_t level = GRE_GROUP_BREAK_LAST; level >= GRE_GROUP_BREAK_FIRST; --level) {
        if (!ctx->runBlocks[level][GRE_SLOT_FOOTER]) continue;
        GreEmitBlock(ctx, level, GRE_SLOT_FOOTER);
        ctx->lastOutputDetail = 0;
    }
    GreOutputReportFooter(ctx);
}

void GreOutputReportHeader(GreEngineContext* ctx) {
    if (ctx->reportHeaderOut) return;
    ctx->reportHeaderOut = 1;
    if (ctx->runBlocks[GRE_GROUP_REPORT][GRE_SLOT_HEADER]) GreEmitBlock(ctx, GRE_GROUP_REPORT, GRE_SLOT_HEADER);
}

void GreOutputReportFooter(GreEngineContext* ctx) {
    if (ctx->reportFooterOut) return;
    ctx->reportFooterOut = 1;
    GreEmitBlock(ctx, GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
}

int GreRunAllRecords(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    GreRestartData(ctx);
    ctx->reportHeaderOut = ctx->reportFooterOut = ctx->allFootersOut = ctx->lastOutputDetail = 0;
    ctx->pageNumber = 1;
    ctx->fillPage = 1;
    ctx->runBlockKind = GRE_GROUP_PAGE;
    const int first = GreFetchNext(ctx, GRE_FETCH_FIRST);
    GreOutputReportHeader(ctx);
    // Data without a row: the report's own blocks only (a report without inputs is
    // one record).
    if (!first && ctx->inputCount) {
        GreOutputReportFooter(ctx);
        return 1;
    }
    do {
        if (!GreOutputRecord(ctx)) break;
    } while (GreFetchNext(ctx, GRE_FETCH_NEXT));
    GreOutputBreakFooters(ctx);
    return 1;
}
