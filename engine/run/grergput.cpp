// Record output and placement: which blocks each record of the data brings, in which
// order, the notices that tell the host about each block, and where on the pages each
// block instance goes: forced breaks, blocks and groups kept together, columns, and
// instances split between rows over pages. When a page is complete the chain is drawn
// into it up to its page footer.
#include "grergput.h"

#include <algorithm>

#include "greblockcache.h"
#include "grecond.h"
#include "grectx.h"
#include "greerror.h"
#include "greline.h"
#include "grefetch.h"
#include "grenotif.h"
#include "grepagefill.h"
#include "greproto.h"
#include "grerg.h"
#include "grergrec.h"
#include "grestats.h"
#include "gretotal.h"
#include "wendrix.h"

namespace {

constexpr char kModule[] = "GRERGPUT";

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

// Chain ---------------------------------------------------------------------------------

GreBlockInstance* predecessorOf(GreEngineContext* ctx, const GreBlockInstance* inst) {
    GreBlockInstance* before = nullptr;
    for (GreBlockInstance* i = ctx->pages.head; i && i != inst; i = i->next) before = i;
    return before;
}

uint32_t footerCount(const GreBlockInstance* inst) { return (inst->flags & GRE_INST_PAGE_FOOTER) ? 1 : 0; }

void unlink(GreEngineContext* ctx, GreBlockInstance* inst) {
    GrePageRun& p = ctx->pages;
    GreBlockInstance* before = predecessorOf(ctx, inst);
    if (before ? before->next == inst : p.head == inst) p.chainFooters -= footerCount(inst);
    if (before)
        before->next = inst->next;
    else if (p.head == inst)
        p.head = inst->next;
    if (p.tail == inst) p.tail = before;
    inst->next = nullptr;
}

void insertAfter(GreEngineContext* ctx, GreBlockInstance* anchor, GreBlockInstance* inst) {
    GrePageRun& p = ctx->pages;
    inst->next = anchor->next;
    anchor->next = inst;
    if (p.tail == anchor) p.tail = inst;
    p.chainFooters += footerCount(inst);
}

// Placement state -------------------------------------------------------------------------

int32_t columnTop(const GreEngineContext* ctx) { return ctx->pages.pageHeaderHeight + ctx->pages.reportHeaderHeight; }
bool pageEmpty(const GreEngineContext* ctx) {
    return ctx->pages.position == ctx->pages.pageHeaderHeight && ctx->pages.column == 1;
}
bool atColumnTop(const GreEngineContext* ctx) { return ctx->pages.position == columnTop(ctx); }
int32_t columnCount(const GreEngineContext* ctx) { return std::max(1, ctx->columns); }

// The room left in this column and in the columns after it.
bool fitsOnPage(const GreEngineContext* ctx, int32_t height) {
    const GrePageRun& p = ctx->pages;
    const int64_t column = p.bottomLimit - columnTop(ctx);
    const int64_t room = p.bottomLimit - p.position + int64_t{columnCount(ctx) - p.column} * column;
    return room >= height;
}
bool fitsInColumn(const GreEngineContext* ctx, int32_t height) {
    return ctx->pages.bottomLimit - ctx->pages.position >= height;
}

void addPart(GreEngineContext* ctx, GreBlockInstance* inst, int32_t y, int32_t start, int32_t end, int column) {
    GreParts* parts = inst->parts;
    if (!parts || parts->count == parts->capacity) {
        const uint32_t capacity = parts ? parts->capacity * 2 : 2;
        const auto bytes = static_cast<uint32_t>(offsetof(GreParts, items) + capacity * sizeof(GrePart));
        auto* grown = static_cast<GreParts*>(parts ? ToolsMemRealloc(parts, bytes) : GreCacheAlloc(ctx, bytes));
        if (!grown) return;  // the part is not drawn
        grown->capacity = capacity;
        inst->parts = parts = grown;
    }
    // A part cut off at the page's bottom draws no further than the page area; a page
    // footer may reach into the bottom margin.
    const int32_t limit = (inst->flags & GRE_INST_PAGE_FOOTER) ? ctx->pageHeight - ctx->marginTop : ctx->pageAreaHeight;
    const int32_t clipBottom = std::min(y + (end - start), limit);
    parts->items[parts->count++] = GrePart{ctx->fillPage, static_cast<int16_t>(column), y, start, end, clipBottom};
}

// Drops the parts placed on the page being filled (the instance moves whole).
void dropPartsOfThisPage(GreEngineContext* ctx, GreBlockInstance* inst) {
    if (!inst->parts) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < inst->parts->count; ++i)
        if (inst->parts->items[i].page != ctx->fillPage) inst->parts->items[kept++] = inst->parts->items[i];
    inst->parts->count = kept;
}

uint16_t rowOf(const GreBlockInstance* inst) { return inst->block ? inst->block->row : uint16_t{GRE_GROUP_PAGE}; }
uint16_t blockSlotOf(const GreBlockInstance* inst) { return inst->block ? inst->block->slot : 0; }

void signalPlaced(GreEngineContext* ctx, GreBlockInstance* inst, bool complete) {
    if (!inst->block || rowOf(inst) == GRE_GROUP_PAGE) return;
    if (!(inst->flags & GRE_INST_PHASE1)) {
        inst->flags |= GRE_INST_PHASE1;
        GreSignalBlockEvent(ctx, rowOf(inst), blockSlotOf(inst), 1);
    }
    if (complete) GreSignalBlockEvent(ctx, rowOf(inst), blockSlotOf(inst), 2);
}

void resetPosition(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    p.position = 0;
    p.column = 1;
    p.reportHeaderHeight = 0;
    p.bottomLimit = ctx->pageAreaHeight - p.footerHeight.height;
}

// Formats an instance again for the current record after a move (its suppression shows
// the repeated values again), in place in the chain. Instances of earlier records keep
// their values: the current row is no longer theirs.
GreBlockInstance* remake(GreEngineContext* ctx, GreBlockInstance* inst) {
    if (!inst->block || inst->record != ctx->pages.record) return inst;
    const bool perGroup = !(inst->flags & GRE_INST_DETAIL) || !(inst->flags & GRE_INST_DETAIL_AFTER_DETAIL);
    GreSuppressReset(ctx, inst->block, perGroup);
    ctx->pages.remaking = 1;
    GreBlockInstance* made = GreFormatBlockInstance(ctx, inst->block);
    ctx->pages.remaking = 0;
    if (!made) return inst;  // memory: the old one stays
    made->flags = (made->flags & ~GRE_INST_KIND_MASK) | (inst->flags & ~(GRE_INST_PLACED | GRE_INST_NEW_COLUMN));
    made->flags &= ~GRE_INST_BREAK_BEFORE;
    made->parts = inst->parts;
    inst->parts = nullptr;
    GreBlockInstance* before = predecessorOf(ctx, inst);
    made->next = inst->next;
    if (before)
        before->next = made;
    else
        ctx->pages.head = made;
    if (ctx->pages.tail == inst) ctx->pages.tail = made;
    inst->next = nullptr;
    GreFreeBlockInstance(ctx, inst);
    return made;
}

// After a break made for the instance, it stands before [page footer, page header]:
// it goes behind them, and is formatted again for its new page.
GreBlockInstance* moveToNextPage(GreEngineContext* ctx, GreBlockInstance* inst) {
    GreBlockInstance* footer = inst->next;
    GreBlockInstance* header = footer ? footer->next : nullptr;
    if (!footer || !(footer->flags & GRE_INST_PAGE_FOOTER)) {
        GreInternalError(kModule, 1085);
        return inst;
    }
    if (!header || !(header->flags & GRE_INST_PAGE_HEADER)) {
        GreInternalError(kModule, 1091);
        return inst;
    }
    dropPartsOfThisPage(ctx, inst);
    unlink(ctx, inst);
    insertAfter(ctx, header, inst);
    return remake(ctx, inst);
}

// The previous-row rule of a page footer, from the instance that forces the break and
// the one before it in the chain.
int previousRowFlag(const GreBlockInstance* before, const GreBlockInstance* inst) {
    if (!before || !before->block || !inst->block) return 0;
    const uint16_t pk = before->block->row, ik = inst->block->row;
    const uint16_t ps = before->block->slot, is = inst->block->slot;
    if (pk >= GRE_GROUP_REPORT || ik >= GRE_GROUP_REPORT) return 0;
    const bool iHeader = isBreakLevel(ik) && is == GRE_SLOT_HEADER;
    const bool iFooter = isBreakLevel(ik) && is == GRE_SLOT_FOOTER;
    const bool iDetail = ik == GRE_GROUP_DETAIL;
    if (isBreakLevel(pk) && ps == GRE_SLOT_HEADER) return iHeader && ik <= pk ? 1 : 0;
    if (pk == GRE_GROUP_DETAIL) return iHeader || iDetail ? 1 : 0;
    if (isBreakLevel(pk) && ps == GRE_SLOT_FOOTER) return iFooter && ik < pk ? 0 : 1;
    return 0;
}

// The page footer of the page being filled, formatted for the values of the last row on
// the page when asked.
GreBlockInstance* makePageFooter(GreEngineContext* ctx, int previousRow) {
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_FOOTER, 0);
    GreBlockInstance* footer = nullptr;
    auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->runBlocks[GRE_GROUP_PAGE][GRE_SLOT_FOOTER], GRE_KIND_BLOCK);
    if (block && !GreEvalBlockCondition(ctx, block->head.handle)) {
        const uint16_t kind = ctx->runBlockKind;
        if (previousRow) {
            GreUsePreviousRow(ctx);
            ctx->formatWithPrevious = 1;
            GreStoreTotalValues(ctx, 1);
        }
        footer = GreFormatBlockInstance(ctx, block);
        if (previousRow) {
            GreStoreTotalValues(ctx, 0);
            ctx->formatWithPrevious = 0;
            GreRestoreCurrentRow(ctx);
        }
        ctx->runBlockKind = kind;
        if (footer) footer->flags = (footer->flags & ~GRE_INST_COLUMN_FLOW) | GRE_INST_PAGE_FOOTER;
    }
    if (!footer) footer = GreEmptyInstance(ctx, GRE_SLOT_FOOTER);
    return footer;
}

// The page header of the next page (the page number being filled is already its own).
GreBlockInstance* makePageHeader(GreEngineContext* ctx) {
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_HEADER, 0);
    GreBlockInstance* header = nullptr;
    auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->runBlocks[GRE_GROUP_PAGE][GRE_SLOT_HEADER], GRE_KIND_BLOCK);
    if (block && !GreEvalBlockCondition(ctx, block->head.handle)) {
        const uint16_t kind = ctx->runBlockKind;
        header = GreFormatBlockInstance(ctx, block);
        ctx->runBlockKind = kind;
        if (header) header->flags = (header->flags & ~GRE_INST_COLUMN_FLOW) | GRE_INST_PAGE_HEADER;
    }
    if (!header) header = GreEmptyInstance(ctx, GRE_SLOT_HEADER);
    return header;
}

// The page footer goes to the footer area at the page's bottom.
void placeFooter(GreEngineContext* ctx, GreBlockInstance* footer) {
    if (footer->block) addPart(ctx, footer, ctx->pages.footerTop, 0, footer->height, 1);
    footer->flags |= GRE_INST_PLACED;
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_FOOTER, 1);
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_FOOTER, 2);
}

// A header that starts the page: heights measured, position reset, placed at the top.
void startPageWith(GreEngineContext* ctx, GreBlockInstance* header) {
    GrePageRun& p = ctx->pages;
    if (ctx->fillPage >= 2) GreResetTotals(ctx, GRE_TOTAL_PAGE);
    GreAppendOutput(ctx, header);
    GrePageHeaderFooterHeights(ctx, &p.headerHeight, &p.footerHeight);
    p.footerTop = ctx->pageAreaHeight - p.footerHeight.height;
    resetPosition(ctx);
    const int32_t height = header->block ? header->height : 0;
    if (height) addPart(ctx, header, 0, 0, height, 1);
    header->flags |= GRE_INST_PLACED;
    p.position = height;
    p.pageHeaderHeight = height;
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_HEADER, 1);
    GreSignalBlockEvent(ctx, GRE_GROUP_PAGE, GRE_SLOT_HEADER, 2);
}

void endKeep(GreEngineContext* ctx, bool withBreak);

// Breaks the page with the footer and header prepared when the keep started.
void breakWithPrepared(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    GreBlockInstance* footer = p.preparedFooter;
    GreBlockInstance* header = p.preparedHeader;
    p.preparedFooter = p.preparedHeader = nullptr;
    if (!footer || !header) {
        GreFreeBlockInstance(ctx, footer);
        GreFreeBlockInstance(ctx, header);
        GreBreakPage(ctx, nullptr, 0);
        return;
    }
    GreAppendOutput(ctx, footer);
    placeFooter(ctx, footer);
    ++ctx->fillPage;
    startPageWith(ctx, header);
}

void placeAndMark(GreEngineContext* ctx, GreBlockInstance* inst) { GrePutBlockInstance(ctx, inst); }

// A keep ends: the kept instances are placed again one by one, after a break when the
// group did not fit.
void endKeep(GreEngineContext* ctx, bool withBreak) {
    GrePageRun& p = ctx->pages;
    if (!p.keeping) return;
    GreBlockInstance* first = p.firstKept;
    const uint16_t mode = p.keepMode;
    p.keeping = 0;
    p.firstKept = nullptr;
    p.keptHeight = 0;
    // Unlink the kept instances (the tail of the chain from the first kept one).
    GreBlockInstance* before = predecessorOf(ctx, first);
    for (const GreBlockInstance* i = first; i; i = i->next) p.chainFooters -= footerCount(i);
    if (before) {
        before->next = nullptr;
        p.tail = before;
    } else {
        p.head = p.tail = nullptr;
    }
    if (withBreak) {
        if (mode == 2 && GreNextColumn(ctx)) {
            first->flags |= GRE_INST_NEW_COLUMN;
            GreFreeBlockInstance(ctx, p.preparedFooter);
            GreFreeBlockInstance(ctx, p.preparedHeader);
            p.preparedFooter = p.preparedHeader = nullptr;
        } else {
            breakWithPrepared(ctx);
        }
    } else {
        GreFreeBlockInstance(ctx, p.preparedFooter);
        GreFreeBlockInstance(ctx, p.preparedHeader);
        p.preparedFooter = p.preparedHeader = nullptr;
    }
    for (GreBlockInstance* i = first; i;) {
        GreBlockInstance* next = i->next;
        i->next = nullptr;
        GreAppendOutput(ctx, i);
        placeAndMark(ctx, i);
        i = next;
    }
}

// A group keep starts: the page footer and header that a break before the group would
// need are made now, the footer for the last record before the group by the same
// previous-row rule as any break (a header after an outer header is of the current
// record: the outer header ends the page).
void startKeep(GreEngineContext* ctx, GreBlockInstance* header, uint16_t mode) {
    GrePageRun& p = ctx->pages;
    p.preparedFooter = makePageFooter(ctx, previousRowFlag(ctx->pages.tail, header));
    ++ctx->fillPage;
    p.preparedHeader = makePageHeader(ctx);
    --ctx->fillPage;
    p.keeping = 1;
    p.keepMode = mode;
    p.keepLevel = header->block ? header->block->row : 0;
    p.firstKept = header;
    p.keptHeight = header->height;
    GreAppendOutput(ctx, header);
}

// While keeping: the instance joins the kept group, or ends the keep.
void keepAdd(GreEngineContext* ctx, GreBlockInstance* inst, bool footer) {
    GrePageRun& p = ctx->pages;
    p.keptHeight += inst->height;
    GreAppendOutput(ctx, inst);
    const bool fits = p.keepMode == 1 ? fitsOnPage(ctx, p.keptHeight) : fitsInColumn(ctx, p.keptHeight);
    if (!fits) {
        endKeep(ctx, true);
        return;
    }
    if (footer && inst->block && inst->block->row == p.keepLevel) endKeep(ctx, false);
}

uint16_t groupKeepMode(const GreEngineContext* ctx, uint16_t mode) {
    return mode == 2 && columnCount(ctx) == 1 ? 1 : mode;
}

void placeHeader(GreEngineContext* ctx, GreBlockInstance* inst) {
    GrePageRun& p = ctx->pages;
    if (p.keeping) {
        keepAdd(ctx, inst, false);
        return;
    }
    const uint16_t mode = groupKeepMode(ctx, inst->groupKeep);
    if (mode && !pageEmpty(ctx) && p.bodyOutputStarted) {
        const bool fits = mode == 1 ? fitsOnPage(ctx, inst->height) : fitsInColumn(ctx, inst->height);
        if (!fits) {
            if (mode == 2 && GreNextColumn(ctx)) {
                inst->flags |= GRE_INST_NEW_COLUMN;
                GreAppendOutput(ctx, inst);
            } else {
                GreAppendOutput(ctx, inst);
                GreBreakPage(ctx, inst, 0);
                inst = moveToNextPage(ctx, inst);
            }
            GrePutBlockInstance(ctx, inst);
            return;
        }
        startKeep(ctx, inst, mode);
        return;
    }
    GreAppendOutput(ctx, inst);
    GrePutBlockInstance(ctx, inst);
    p.bodyOutputStarted = 1;
}

void placeBody(GreEngineContext* ctx, GreBlockInstance* inst, bool footer) {
    if (ctx->pages.keeping) {
        keepAdd(ctx, inst, footer);
        return;
    }
    GreAppendOutput(ctx, inst);
    GrePutBlockInstance(ctx, inst);
}

// The report header: in the page header's place on page 1, or under it.
void placeReportHeader(GreEngineContext* ctx, GreBlockInstance* inst) {
    GrePageRun& p = ctx->pages;
    GreAppendOutput(ctx, inst);
    GrePutBlockInstance(ctx, inst);
    if (ctx->fillPage == 1) p.reportHeaderHeight = std::max(0, p.position - p.pageHeaderHeight);
}

}  // namespace

// Notices ---------------------------------------------------------------------------------

void GreSignalBlockEvent(GreEngineContext* ctx, uint16_t kind, uint16_t slot, uint32_t phase) {
    static constexpr uint32_t kPhaseBase[] = {GRE_NOTE_BLOCK_PHASE0, GRE_NOTE_BLOCK_PHASE1, GRE_NOTE_BLOCK_PHASE2};
    uint32_t code = 0;
    if (!ctx || kind >= GRE_GROUP_ROWS || phase > 2 || !outputCode(kind, slot, &code)) return;
    if (isBreakLevel(kind) && !hasGroup(ctx, kind)) return;
    const uint32_t block = ctx->runBlocks[kind][slotOf(kind, slot)];
    GreNotify(ctx, block, kPhaseBase[phase] + code, isBreakLevel(kind) ? kind : 0, 0, 0, 0);
}

// Chain and placement ---------------------------------------------------------------------

void GreStartPagination(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    GreFreeAllInstances(ctx);
    p.position = p.pageHeaderHeight = p.reportHeaderHeight = 0;
    p.column = 1;
    p.bodyOutputStarted = p.keptBlockPlaced = 0;
    p.remaking = 0;
    p.record = 0;
    p.headerHeight = p.footerHeight = GreHeightPair{};
}

void GreAppendOutput(GreEngineContext* ctx, GreBlockInstance* inst) {
    if (!inst) {
        GreInternalError(kModule, 647);
        return;
    }
    GrePageRun& p = ctx->pages;
    if (inst->next || inst == p.tail) {
        GreInternalError(kModule, 648);
        return;
    }
    if (p.tail)
        p.tail->next = inst;
    else
        p.head = inst;
    p.tail = inst;
    p.chainFooters += footerCount(inst);
}

int GreHasPendingPageFooter(GreEngineContext* ctx) { return ctx->pages.chainFooters != 0; }

int GreNextColumn(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    if (p.column >= columnCount(ctx)) return 0;
    ++p.column;
    p.position = columnTop(ctx);
    return 1;
}

void GreOutputNewPage(GreEngineContext* ctx) { startPageWith(ctx, makePageHeader(ctx)); }

void GreBreakPage(GreEngineContext* ctx, GreBlockInstance* inst, int previousRow) {
    if (inst) previousRow = previousRowFlag(predecessorOf(ctx, inst), inst);
    GreBlockInstance* footer = makePageFooter(ctx, previousRow);
    if (!footer) return;
    GreAppendOutput(ctx, footer);
    placeFooter(ctx, footer);
    ++ctx->fillPage;
    GreOutputNewPage(ctx);
}

void GreOutputFinalPageFooter(GreEngineContext* ctx) {
    if (ctx->pages.keeping) endKeep(ctx, false);
    GreBlockInstance* footer = makePageFooter(ctx, 0);
    if (!footer) return;
    GreAppendOutput(ctx, footer);
    placeFooter(ctx, footer);
}

void GrePutBlockInstance(GreEngineContext* ctx, GreBlockInstance* inst) {
    GrePageRun& p = ctx->pages;
    if (!inst || !inst->block) return;
    const uint32_t kinds = GRE_INST_PAGE_HEADER | GRE_INST_PAGE_FOOTER | GRE_INST_REPORT_HEADER | GRE_INST_REPORT_FOOTER;

    // A forced break before a suppressed line: the page breaks before the block.
    if ((inst->flags & GRE_INST_BREAK_BEFORE) && !pageEmpty(ctx)) {
        GreBreakPage(ctx, inst, 0);
        inst = moveToNextPage(ctx, inst);
    }
    if (inst->height == 0) {
        inst->flags |= GRE_INST_PLACED;
        signalPlaced(ctx, inst, true);
        return;
    }
    // The report footer does not start in a later column.
    if ((inst->flags & GRE_INST_REPORT_FOOTER) && p.column > 1) {
        GreBreakPage(ctx, nullptr, 0);
        inst = moveToNextPage(ctx, inst);
    }
    // Blocks kept on a page or in a column.
    const uint16_t keep = groupKeepMode(ctx, inst->block->keep);
    if (keep == 1 && !fitsOnPage(ctx, inst->height) && !pageEmpty(ctx) && p.keptBlockPlaced) {
        GreBreakPage(ctx, inst, 0);
        inst = moveToNextPage(ctx, inst);
    } else if (keep == 2 && !fitsInColumn(ctx, inst->height) && !atColumnTop(ctx) && p.keptBlockPlaced) {
        if (GreNextColumn(ctx)) {
            inst->flags |= GRE_INST_NEW_COLUMN;
        } else {
            GreBreakPage(ctx, inst, 0);
            inst = moveToNextPage(ctx, inst);
        }
    }
    if (keep) p.keptBlockPlaced = 1;
    if (!(inst->flags & kinds)) p.bodyOutputStarted = p.keptBlockPlaced = 1;

    // Body blocks flow in the page's columns (with one column: on to the next page).
    const bool flows = (inst->flags & GRE_INST_COLUMN_FLOW) != 0;
    int32_t done = 0;
    // Pages broken in a row without anything of the instance placed: a safeguard that
    // can only trip on a broken invariant.
    int emptyBreaks = 0;
    while (done < inst->height) {
        const bool top = pageEmpty(ctx);
        const bool colTop = atColumnTop(ctx);
        const int32_t room = p.bottomLimit - p.position;
        GreFit fit = GreFitInstancePart(inst, room, done, top, colTop);
        if (fit.end <= fit.start && fit.kind == 0 && (top || (colTop && !flows) || (colTop && p.column >= columnCount(ctx)))) {
            // Nothing fits an empty page (or the last column's top): the next line or
            // row goes here all the same, so that the run always moves on. Taller than
            // the room, it is clipped to the page; its text, at its end, stays in view.
            fit.end = std::max(GreNextBoundary(inst, done), done + 1);
            fit.end = std::min(fit.end, inst->height);
            fit.start = GreForcedPartStart(inst, done, fit.end, room);
            ++p.forcedPages;
        }
        const int32_t start = fit.start;
        const bool whole = fit.kind == 0 && fit.end >= inst->height;
        if (fit.kind == 1 || (fit.kind == 2 && !flows)) {
            if (fit.end > start) {
                addPart(ctx, inst, p.position, start, fit.end, p.column);
                p.position += fit.end - start;
            }
            const bool nothing = fit.end == done && done == 0 && fit.end == start;
            done = fit.end;
            signalPlaced(ctx, inst, false);
            GreBreakPage(ctx, nothing ? inst : nullptr, 0);
            if (nothing) inst = moveToNextPage(ctx, inst);
            if (++emptyBreaks > 2 && fit.end == start) break;
            continue;
        }
        if (fit.kind == 2) {
            if (fit.end > start) {
                addPart(ctx, inst, p.position, start, fit.end, p.column);
                p.position += fit.end - start;
            }
            done = fit.end;
            if (!GreNextColumn(ctx)) GreBreakPage(ctx, nullptr, 0);
            continue;
        }
        if (whole) {
            addPart(ctx, inst, p.position, start, fit.end, p.column);
            p.position += fit.end - start;
            done = fit.end;
            signalPlaced(ctx, inst, true);
            // A page filled to its bottom breaks when the next block comes, so that the
            // data's end never leaves an empty page behind.
            break;
        }
        // Only part of the rest fits.
        if (!flows) {
            if (fit.end > start) {
                addPart(ctx, inst, p.position, start, fit.end, p.column);
                p.position += fit.end - start;
                emptyBreaks = 0;
            } else if (++emptyBreaks > 2) {
                GreInternalError(kModule, 1097);
                break;
            }
            done = fit.end;
            signalPlaced(ctx, inst, false);
            GreBreakPage(ctx, nullptr, 0);
            continue;
        }
        if (GreNextColumn(ctx)) {
            if (fit.end > start) {
                // The part stays in this column; the rest goes on in the next one.
                --p.column;
                addPart(ctx, inst, p.position, start, fit.end, p.column);
                ++p.column;
                p.position = columnTop(ctx);
            }
            done = fit.end;
            if (fit.end > start) signalPlaced(ctx, inst, false);
            continue;
        }
        // The last column: split, or move whole.
        bool split;
        if (done > 0 || inst->lineCount == 0) {
            split = true;
        } else if (fit.end <= start) {
            split = false;
        } else {
            const GreInstanceLine& first = inst->lines[0];
            const int32_t border = first.line ? GreBorderWidth(first.line->borders[1]) : 0;
            split = first.height - border <= fit.end - start;
        }
        if (split) {
            if (fit.end > start) {
                addPart(ctx, inst, p.position, start, fit.end, p.column);
                p.position += fit.end - start;
            }
            done = fit.end;
            signalPlaced(ctx, inst, false);
            GreBreakPage(ctx, nullptr, 0);
            continue;
        }
        if (fit.end <= start) {
            int flag = 0;
            GreBlockInstance* before = predecessorOf(ctx, inst);
            while (before && before->block && isBreakLevel(before->block->row) &&
                   before->block->slot == GRE_SLOT_HEADER && before->height == 0)
                before = predecessorOf(ctx, before);
            const bool header = inst->block && isBreakLevel(inst->block->row) && inst->block->slot == GRE_SLOT_HEADER;
            const bool detail = inst->block && inst->block->row == GRE_GROUP_DETAIL;
            if ((header && inst->block->row == 1) || (detail && (inst->flags & GRE_INST_DETAIL_AFTER_DETAIL)))
                flag = 1;
            else if ((header || detail) && before && before->block &&
                     !(isBreakLevel(before->block->row) && before->block->slot == GRE_SLOT_HEADER))
                flag = 1;
            GreBreakPage(ctx, nullptr, flag);
        } else {
            GreBreakPage(ctx, inst, 0);
        }
        inst = moveToNextPage(ctx, inst);
        done = 0;
    }
    inst->flags |= GRE_INST_PLACED;
}

// Record output -----------------------------------------------------------------------------

GreBlockEmit GreEmitBlock(GreEngineContext* ctx, uint16_t kind, uint16_t slot) {
    // Formulas evaluated from here on (the host's at the notice too) read the
    // statistics of this block's level.
    ctx->runBlockKind = kind;
    GreSignalBlockEvent(ctx, kind, slot, 0);
    const uint32_t handle = ctx->runBlocks[kind][slotOf(kind, slot)];
    if (!handle) return GreBlockEmit::Missing;
    if (GreEvalBlockCondition(ctx, handle)) return GreBlockEmit::Suppressed;
    // A break header starts its level's statistics, a detail adds to them.
    if ((isBreakLevel(kind) && slot == GRE_SLOT_HEADER) || kind == GRE_GROUP_DETAIL)
        GreLevelAccumulatorsUpdate(ctx, kind, slotOf(kind, slot));
    if (ctx->pages.recordsOnly) return GreBlockEmit::Output;

    auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    GreBlockInstance* inst = GreFormatBlockInstance(ctx, block);
    if (!inst) return GreBlockEmit::Failed;
    if (kind == GRE_GROUP_DETAIL) {
        inst->flags |= GRE_INST_DETAIL | (ctx->lastOutputDetail ? uint32_t{GRE_INST_DETAIL_AFTER_DETAIL} : 0u);
        placeBody(ctx, inst, false);
    } else if (isBreakLevel(kind) && slot == GRE_SLOT_HEADER) {
        inst->flags |= GRE_INST_BREAK_HEADER;
        placeHeader(ctx, inst);
    } else if (isBreakLevel(kind)) {
        placeBody(ctx, inst, true);
    } else if (kind == GRE_GROUP_REPORT && slot == GRE_SLOT_HEADER) {
        inst->flags = (inst->flags | GRE_INST_REPORT_HEADER) & ~(GRE_INST_BREAK_BEFORE | GRE_INST_COLUMN_FLOW);
        if (inst->lineCount) inst->lines[0].forcedBreak = 0;
        placeReportHeader(ctx, inst);
    } else if (kind == GRE_GROUP_REPORT) {
        inst->flags = (inst->flags | GRE_INST_REPORT_FOOTER) & ~GRE_INST_COLUMN_FLOW;
        if (ctx->pages.keeping) endKeep(ctx, false);
        GreAppendOutput(ctx, inst);
        GrePutBlockInstance(ctx, inst);
    }
    return GreBlockEmit::Output;
}

int GreOutputRecord(GreEngineContext* ctx) {
    ++ctx->pages.record;
    if (ctx->breakPhase == 2) {
        GreSuppressBreak(ctx);
        // Footers of the ended groups, innermost first.
        for (; ctx->footerLevel >= GRE_GROUP_BREAK_FIRST && ctx->footerLevel >= ctx->firstChangedLevel;
             --ctx->footerLevel) {
            const uint16_t level = static_cast<uint16_t>(ctx->footerLevel);
            if (!ctx->runBlocks[level][GRE_SLOT_FOOTER]) continue;
            const GreBlockEmit emitted = GreEmitBlock(ctx, level, GRE_SLOT_FOOTER);
            ctx->lastOutputDetail = 0;
            if (emitted == GreBlockEmit::Failed) return 0;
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
            if (ctx->runBlocks[kind][GRE_SLOT_HEADER]) {
                const GreBlockEmit emitted = GreEmitBlock(ctx, kind, GRE_SLOT_HEADER);
                if (emitted == GreBlockEmit::Failed) return 0;
                if (emitted == GreBlockEmit::Output) {
                    ctx->lastOutputDetail = 0;
                    continue;
                }
            }
            // A group's statistics start with its first record also when no header shows.
            GreLevelAccumulatorsUpdate(ctx, kind, GRE_SLOT_HEADER);
        }
    }
    ctx->firstChangedLevel = 0;
    ctx->breakPhase = 1;
    const GreBlockEmit emitted = GreEmitBlock(ctx, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    if (emitted == GreBlockEmit::Failed) return 0;
    if (emitted == GreBlockEmit::Output)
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
    if (!ctx->pages.recordsOnly) GreOutputFinalPageFooter(ctx);
}

int GreRunAllRecords(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    // The records alone, without pages.
    ctx->pages.recordsOnly = 1;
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
        ctx->pages.recordsOnly = 0;
        return 1;
    }
    do {
        if (!GreOutputRecord(ctx)) break;
    } while (GreFetchNext(ctx, GRE_FETCH_NEXT));
    GreOutputBreakFooters(ctx);
    ctx->pages.recordsOnly = 0;
    return 1;
}

// Drawing the chain ----------------------------------------------------------------------------

int GreFlushOutput(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    const int32_t page = p.drawPage;
    // From page 2 on: values that repeat show again at the top of the page.
    if (page >= 2) {
        bool detailOnPage = false;
        const GreBlockRec* seen[64];
        uint32_t seenCount = 0;
        for (GreBlockInstance* i = p.head; i && !(i->flags & GRE_INST_PAGE_FOOTER); i = i->next) {
            if (!i->block) continue;
            if (i->block->row == GRE_GROUP_DETAIL) detailOnPage = true;
            if (std::find(seen, seen + seenCount, i->block) != seen + seenCount) continue;
            if (seenCount < 64) seen[seenCount++] = i->block;
            for (uint32_t k = 0; k < i->fieldCount; ++k)
                if (i->fields[k].field->flags & GRE_FIELD_RESET_ON_PAGE) i->fields[k].flags &= ~GRE_FI_SUPPRESSED;
        }
        GreSuppressNewPage(ctx, detailOnPage);
    }
    p.drawnSomething = 0;
    for (GreBlockInstance* i = p.head; i;) {
        GreBlockInstance* next = i->next;
        const bool footer = (i->flags & GRE_INST_PAGE_FOOTER) != 0;
        bool later = !(i->flags & GRE_INST_PLACED);
        if (i->parts) {
            for (uint32_t k = 0; k < i->parts->count; ++k) {
                const GrePart& part = i->parts->items[k];
                if (part.page == page) {
                    GreDrawInstancePart(ctx, i, part);
                    if (!(i->flags & (GRE_INST_PAGE_HEADER | GRE_INST_PAGE_FOOTER))) p.drawnSomething = 1;
                } else if (part.page > page) {
                    later = true;
                }
            }
        }
        if (!later) {
            unlink(ctx, i);
            GreFreeBlockInstance(ctx, i);
        } else if (!footer) {
            // Drawn in part: it goes behind the next page footer and page header.
            GreBlockInstance* f = next;
            while (f && !(f->flags & GRE_INST_PAGE_FOOTER)) f = f->next;
            GreBlockInstance* h = f ? f->next : nullptr;
            if (f && h && (h->flags & GRE_INST_PAGE_HEADER)) {
                unlink(ctx, i);
                insertAfter(ctx, h, i);
            }
        }
        if (footer) break;
        i = next;
    }
    return 1;
}
