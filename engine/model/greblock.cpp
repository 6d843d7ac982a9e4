// Blocks: creation, deletion, sizes, settings and the block table's maintenance.
#include "greblock.h"

#include <cstdio>
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "gregdi.h"
#include "gregraph.h"
#include "greitems.h"
#include "grelist.h"
#include "grenotif.h"
#include "greobj.h"
#include "greproto.h"
#include "grerec.h"
#include "grewin.h"

namespace {

// Creates, deletes and maintains the blocks held in ctx->blocks, a table indexed by group row and
// slot. Lines, boxes, pictures and graphs hang from a block as linked lists of handles, so a walk
// looks up the record behind each handle before it follows the link, and stops at the first handle
// that does not resolve. Sizes flow upwards: lines are laid out first, and a block's height is
// then the sum of theirs. Functions that accept block 0 run over the whole table and rely on their
// helpers to pass over empty cells.
int32_t bandWidth(const GreEngineContext* ctx) { return ctx->pageWidth - ctx->marginLeft - ctx->marginRight; }

// The first item of a kind in a block, and the link to the next one.
uint32_t firstItem(const GreBlockRec* block, uint16_t kind) {
    // A kind other than these three gives 0, so the callers' walks see an empty list.
    switch (kind) {
    case GRE_KIND_BOX: return block->firstBox;
    case GRE_KIND_PICTURE: return block->firstPicture;
    case GRE_KIND_GRAPH: return block->firstGraph;
    default: return 0;
    }
}

// Graph records begin with a different head from boxes and pictures, so their link is read through
// their own type. An item that does not resolve answers 0, which ends the walk.
uint32_t nextItem(GreEngineContext* ctx, uint32_t item, uint16_t kind) {
    if (kind == GRE_KIND_GRAPH) {
        const auto* graph = GreRecordAs<GreGraphHead>(ctx, item, GRE_KIND_GRAPH);
        return graph ? graph->next : 0;
    }
    const auto* rec = GreRecordAs<GreBlockItemHead>(ctx, item, kind);
    return rec ? rec->next : 0;
}

// Gathers the handles of all items of the kind before changing any of them: the link to the next
// item sits in the item's own record, which would be gone after a deletion.
void fitBlock(GreEngineContext* ctx, uint32_t handle, uint16_t kind) {
    const GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    if (!block) return;
    GreHandleList items;
    for (uint32_t i = firstItem(block, kind); i; i = nextItem(ctx, i, kind)) items.add(i);
    if (!block->firstLine) {
        for (uint32_t item : items) GreDeleteObject(ctx, item);
        return;
    }
    // The larger of the two heights is the limit. With lines adding up to 500 and a minimum height
    // of 800, an item at 700 stays and one at 800 moves to 0.
    const int32_t bottom = block->minimumHeight > block->height ? block->minimumHeight : block->height;
    for (uint32_t item : items) {
        int32_t top = 0;
        // An item whose top cannot be read is left where it is.
        const bool known = kind == GRE_KIND_GRAPH ? GreGraphGetTop(ctx, item, &top) : GreBlockItemTop(ctx, item, kind, &top);
        if (known && top >= bottom) GreSetObjectTop(ctx, item, 0);
    }
}

// Answers 1 when there is nothing to do (no block, lines already present, no items of the kind),
// so that empty cells do not count as failures in the walk over the table. Only a line that could
// not be made gives 0.
int lineFor(GreEngineContext* ctx, uint32_t handle, uint16_t kind) {
    const GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    if (!block || block->firstLine || !firstItem(block, kind)) return 1;
    return GreBlockAddLine(ctx, handle) ? 1 : 0;
}

}  // namespace

GreBlockRec* GreBlockOf(GreEngineContext* ctx, uint32_t handle) {
    uint16_t kind = 0;
    void* record = nullptr;
    // The lookup finds objects of other kinds too, so the kind is compared before the record is
    // cast.
    if (!GreFindObject(ctx, handle, nullptr, &kind, nullptr, &record) || kind != GRE_KIND_BLOCK) return nullptr;
    return static_cast<GreBlockRec*>(record);
}

// All checks come before the record is allocated, so a refused request leaves the model as it was.
uint32_t GreBlockCreate(GreEngineContext* ctx, const GreBlockCreateRecord* record) {
    if (!ctx || !ctx->report || !record || record->slot >= GRE_BLOCK_SLOTS || record->keep > 2) return 0;
    uint16_t kind = 0;
    uint32_t row = 0;
    // The row of the group's own handle in the table becomes the row of the new block.
    if (!GreFindObject(ctx, record->group, nullptr, &kind, &row, nullptr) || kind != GRE_KIND_GROUP) return 0;
    // A cell holds one block. An occupied one refuses the request instead of replacing its block.
    if (ctx->blocks[row][record->slot]) return 0;
    auto* block = static_cast<GreBlockRec*>(GreNewRecord(ctx, GRE_KIND_BLOCK, sizeof(GreBlockRec)));
    if (!block) return 0;
    block->slot = record->slot;
    block->keep = record->keep;
    block->group = record->group;
    block->row = static_cast<uint16_t>(row);
    // A block spans the page between the margins: a page 8500 wide with margins of 500 on both
    // sides gives 7500.
    block->width = bandWidth(ctx);
    block->widthPixels = GreGetScreenPixels(block->width, 0);
    block->flags = GRE_BLOCK_EXPANDED;
    // The cell is filled before the notice goes out, so a listener can already find the block by
    // its handle.
    ctx->blocks[row][record->slot] = block->head.handle;
    GreNotify(ctx, block->head.handle, GRE_NOTE_CREATED, GRE_KIND_BLOCK, 0, 0, 0);
    return block->head.handle;
}

// Answers the handle unchanged when it names no block, and 0 once the block is gone, so a non-zero
// answer means that nothing was deleted.
uint32_t GreBlockDelete(GreEngineContext* ctx, uint32_t handle) {
    uint32_t* cell = nullptr;
    uint16_t kind = 0;
    void* record = nullptr;
    if (!GreFindObject(ctx, handle, &cell, &kind, nullptr, &record) || kind != GRE_KIND_BLOCK) return handle;
    auto* block = static_cast<GreBlockRec*>(record);
    // A flagged break header leaves the count of such headers.
    if ((block->flags & GRE_BLOCK_HEADER_FLAG) && ctx->headerFlagCount) --ctx->headerFlagCount;
    // The contents go first, while the block's record still exists to be found by its handle.
    GreDeleteBlockContents(ctx, handle);
    GreFreeRecord(ctx, block);
    *cell = 0;
    // Only the handle is used here, as the record is already freed. During the destruction of the
    // whole model the notice is left out.
    if (!ctx->deletingAll) GreNotify(ctx, handle, GRE_NOTE_DELETED, GRE_KIND_BLOCK, 0, 0, 0);
    return 0;
}

// Does not set ctx->deletingAll itself: unless the caller did, each deleted block sends its own
// notice.
void GreBlockDeleteAll(GreEngineContext* ctx) {
    if (!ctx) return;
    for (auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (row[slot]) GreBlockDelete(ctx, row[slot]);
}

int GreBlockGetInfo(GreEngineContext* ctx, uint32_t handle, GreBlockInfo* info) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block || !info) return 0;
    info->kind = GRE_KIND_BLOCK;
    info->slot = block->slot;
    info->row = block->row;
    info->keep = block->keep;
    info->group = block->group;
    info->firstLine = block->firstLine;
    info->firstBox = block->firstBox;
    info->width = block->width;
    info->height = block->height;
    info->lineCount = block->lineCount;
    return 1;
}

// An answer of 0 can mean a refusal or a previous keep of 0, so a caller that must tell them apart
// reads the value first.
int GreBlockSetKeep(GreEngineContext* ctx, uint32_t handle, uint16_t keep) {
    GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block || keep > 2) return 0;
    const uint16_t old = block->keep;
    if (!GreEditValue(ctx, block->keep, keep)) return old;
    // Any keep other than 0 clears the break of each line in the block, so the two settings do not
    // stand side by side.
    if (keep)
        for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE); l = line->next)
            GreLineClearBreak(ctx, l);
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, 0);
    return old;
}

uint16_t GreBlockGetKeep(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    return block ? block->keep : 0;
}

// The previous height is answered even when the new one equals it; the notice goes out only when
// GreEditValue reports a change.
int32_t GreBlockSetMinimumHeight(GreEngineContext* ctx, uint32_t handle, int32_t height) {
    GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block || height < 0) return 0;
    const int32_t old = block->minimumHeight;
    if (GreEditValue(ctx, block->minimumHeight, height)) GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_BLOCK, 0, 0, 0);
    return old;
}

int32_t GreBlockGetMinimumHeight(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    return block ? block->minimumHeight : 0;
}

int GreBlockSetCondition(GreEngineContext* ctx, uint32_t handle, uint32_t formula) {
    GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block) return 0;
    // The handle is stored as given. With 0 the block has no condition, and evaluation then never
    // holds it back on that account.
    block->condition = formula;
    // The formula may refer to other objects, so the reference scan counts as outdated and has to
    // run again before the next run.
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    return 1;
}

int GreBlockSetHeaderFlag(GreEngineContext* ctx, uint32_t handle, int flag) {
    GreBlockRec* block = GreBlockOf(ctx, handle);
    // Only the headers of break groups carry this flag; the report, page and detail rows are
    // refused.
    if (!block || block->slot != GRE_SLOT_HEADER || block->row < GRE_GROUP_BREAK_FIRST ||
        block->row > GRE_GROUP_BREAK_LAST)
        return 0;
    const bool now = flag != 0;
    // An unchanged flag leaves before the counter is touched, so setting it twice still counts the
    // header once.
    if (now == ((block->flags & GRE_BLOCK_HEADER_FLAG) != 0)) return 0;
    if (now) {
        block->flags |= GRE_BLOCK_HEADER_FLAG;
        ++ctx->headerFlagCount;
    } else {
        block->flags &= ~GRE_BLOCK_HEADER_FLAG;
        // The counter is unsigned, and the test keeps it from wrapping below 0.
        if (ctx->headerFlagCount) --ctx->headerFlagCount;
    }
    GreSetModified(ctx, 1);
    return 1;
}

int GreBlockGetHeaderFlag(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    return block && (block->flags & GRE_BLOCK_HEADER_FLAG) ? 1 : 0;
}

// The lines are linked forwards only here, so the whole list is walked. A block without lines
// answers 0.
uint32_t GreBlockGetLastLine(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    uint32_t last = 0;
    if (block)
        for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE); l = line->next)
            last = l;
    return last;
}

uint32_t GreBlockLineAt(GreEngineContext* ctx, uint32_t handle, uint32_t index) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block) return 0;
    uint32_t n = 0;
    // The count rises after the comparison: index 0 answers the first line, index 2 the third, and
    // an index past the end falls through to 0.
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE); l = line->next)
        if (n++ == index) return l;
    return 0;
}

uint32_t GreBlockFirstPicture(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    return block ? block->firstPicture : 0;
}

uint32_t GreBlockFirstGraph(GreEngineContext* ctx, uint32_t handle) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    return block ? block->firstGraph : 0;
}

// The buffer must have room for GRE_BLOCK_CAPTION_SIZE bytes, since that size and not the caller's
// bounds the text.
int GreBlockGetCaption(GreEngineContext* ctx, uint32_t handle, char* buffer) {
    const GreBlockRec* block = GreBlockOf(ctx, handle);
    if (!block || !buffer) return 0;
    const auto* group = GreRecordAs<GreGroupRec>(ctx, block->group, GRE_KIND_GROUP);
    const char* side = block->slot == GRE_SLOT_HEADER ? "Header" : block->slot == GRE_SLOT_FOOTER ? "Footer" : "";
    // The level in the group's record decides; the row stored in the block stands in when that
    // record is not found.
    const uint32_t row = group ? group->level : block->row;
    if (row == GRE_GROUP_DETAIL) {
        std::snprintf(buffer, GRE_BLOCK_CAPTION_SIZE, "Detail Block");
    } else if (row == GRE_GROUP_REPORT || row == GRE_GROUP_PAGE) {
        std::snprintf(buffer, GRE_BLOCK_CAPTION_SIZE, "%s%s", row == GRE_GROUP_REPORT ? "Report " : "Page ", side);
    } else {
        // A break group is named after its input: a header that breaks on an input "City" reads
        // "Header: City". Without the input the part after the colon stays empty.
        const auto* input = group ? GreRecordAs<GreInputRec>(ctx, group->breakInput, GRE_KIND_INPUT) : nullptr;
        std::snprintf(buffer, GRE_BLOCK_CAPTION_SIZE, "%s: %s", side, input ? input->name : "");
    }
    return 1;
}

int GreBlockFitItems(GreEngineContext* ctx, uint32_t handle, uint16_t kind) {
    if (!ctx) return 0;
    if (handle) {
        if (!GreBlockOf(ctx, handle)) return 0;
        fitBlock(ctx, handle, kind);
        return 1;
    }
    for (auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) fitBlock(ctx, row[slot], kind);
    return 1;
}

int GreBlockLineForItems(GreEngineContext* ctx, uint32_t handle, uint16_t kind) {
    if (!ctx) return 0;
    if (handle) return GreBlockOf(ctx, handle) ? lineFor(ctx, handle, kind) : 0;
    // One failure sets the answer to 0 but does not stop the walk, so the remaining blocks still
    // get their lines.
    int result = 1;
    for (auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (!lineFor(ctx, row[slot], kind)) result = 0;
    return result;
}

uint32_t GreBlockAddLine(GreEngineContext* ctx, uint32_t block) {
    if (!ctx || !block) return 0;
    // The line creation record: the block at 0, the line after which the new one goes
    // at 4 (0: at the head); no break setting and no flags.
    uint32_t record[10] = {block};
    // The record lives on this stack frame, so the message must be served before the call returns;
    // its answer is taken as the new line's handle.
    return static_cast<uint32_t>(GreSendOwn(ctx, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(record)));
}

// The link to the next field is read after the visit, so a visitor must not delete the field it is
// given. A missing context or visitor answers 1, as nothing stopped the walk.
int GreForEachField(GreEngineContext* ctx, GreFieldVisitor visit, void* user) {
    if (!ctx || !visit) return 1;
    for (const auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK))
                for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE);
                     l = line->next)
                    for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldHead>(ctx, f, GRE_KIND_FIELD);
                         f = field->next)
                        if (!visit(ctx, f, user)) return 0;
    return 1;
}

void GreBlockRecalcHeight(GreEngineContext* ctx, uint32_t handle) {
    auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    if (!block) return;
    int32_t height = 0;
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE); l = line->next) {
        int32_t lineHeight = 0;
        // A line whose height cannot be read adds nothing to the sum.
        if (GreLineGetHeight(ctx, l, &lineHeight)) height += lineHeight;
    }
    // The minimum height is not mixed in here; code that needs the effective height takes the
    // larger of the two, as fitBlock does.
    block->height = height;
    // Pixels are converted from the total, not summed line by line, so rounding does not build up
    // over many lines.
    block->heightPixels = GreGetScreenPixels(height, 1);
}

void GreUpdateBandPixels(GreEngineContext* ctx) {
    if (!ctx) return;
    for (auto& row : ctx->blocks) {
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK);
            if (!block) continue;
            // The order matters: the width is set first, then each line is laid out, and the
            // block's height is summed last from the fresh line heights.
            block->width = bandWidth(ctx);
            block->widthPixels = GreGetScreenPixels(block->width, 0);
            for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE);
                 l = line->next)
                GreLineRecalcLayout(ctx, l);
            GreBlockRecalcHeight(ctx, row[slot]);
        }
    }
}
