// The run's tables: a copy of the block table taken when the run opens, the line and
// field chains that the run walks, and the break inputs' places in the input list.
#include <cstring>

#include "grectx.h"
#include "greinput.h"
#include "grerec.h"
#include "grerun.h"
#include "grestrings.h"

namespace {

// Every block of the run's table with its lines and their fields, in model order.
template <typename Visit>
void forEachRunBlock(GreEngineContext* ctx, Visit&& visit) {
    for (auto& row : ctx->runBlocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK)) visit(block);
}

}  // namespace

void GreInitRun(GreEngineContext* ctx) {
    std::memcpy(ctx->runBlocks, ctx->blocks, sizeof ctx->runBlocks);
    forEachRunBlock(ctx, [&](GreBlockRec* block) {
        block->runFirstLine = block->firstLine;
        for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next) {
            line->runNext = line->next;
            line->runFirstField = line->firstField;
            for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
                 f = field->next)
                field->runNext = field->next;
        }
    });
}

void GreFreeRunBlocks(GreEngineContext* ctx) {
    forEachRunBlock(ctx, [&](GreBlockRec* block) {
        block->runFirstLine = 0;
        for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next) {
            line->runNext = 0;
            line->runFirstField = 0;
            for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
                 f = field->next)
                field->runNext = 0;
        }
    });
    std::memset(ctx->runBlocks, 0, sizeof ctx->runBlocks);
}

int GreCheckBreakInputs(GreEngineContext* ctx, GreRunOpenResult* result) {
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level) {
        auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->runBlocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP);
        if (!group) continue;
        // An input that is not in the list is no input: the comparison would have no cell.
        const uint32_t position = group->breakInput ? GreInputGetIndex(ctx, group->breakInput) : 0;
        if (position == 0 || position > ctx->inputCount) {
            result->code = GRE_RUN_GROUP_WITHOUT_INPUT;
            result->object = group->head.handle;
            LoadStringA(ctx->resourceInstance, IDS_RUN_GROUP_WITHOUT_INPUT, result->text, sizeof result->text);
            return 0;
        }
        group->breakPosition = position;
    }
    return 1;
}
