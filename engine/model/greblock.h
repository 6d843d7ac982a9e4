// Blocks: the bands of a group's row (header, detail, footer) that hold lines, boxes,
// pictures and graphs. Their sizes, keep settings, captions and maintenance.
#pragma once
#include <cstdint>
#include <type_traits>

#include "greproto.h"

struct GreEngineContext;
struct GreBlockRec;

// The block that the handle names while it is in the block table (or in a run's
// table), else null.
GreBlockRec* GreBlockOf(GreEngineContext* ctx, uint32_t handle);

// WM_GRE_BLOCK_CREATE: the new block's handle, 0 when refused.
uint32_t GreBlockCreate(GreEngineContext* ctx, const GreBlockCreateRecord* record);
// Deletes the block with everything in it and empties its cell. Answers 0.
uint32_t GreBlockDelete(GreEngineContext* ctx, uint32_t block);
// Every block of the table.
void GreBlockDeleteAll(GreEngineContext* ctx);
int GreBlockGetInfo(GreEngineContext* ctx, uint32_t block, GreBlockInfo* info);

// Keep 0 to 2: the previous value, 0 when refused.
int GreBlockSetKeep(GreEngineContext* ctx, uint32_t block, uint16_t keep);
uint16_t GreBlockGetKeep(GreEngineContext* ctx, uint32_t block);
// The previous minimum height; a negative height is refused (0).
int32_t GreBlockSetMinimumHeight(GreEngineContext* ctx, uint32_t block, int32_t height);
int32_t GreBlockGetMinimumHeight(GreEngineContext* ctx, uint32_t block);
// The block's condition: it prints only when the formula allows. 1.
int GreBlockSetCondition(GreEngineContext* ctx, uint32_t block, uint32_t formula);
// The second flag of break headers: 1 when changed, 0 when refused or unchanged.
int GreBlockSetHeaderFlag(GreEngineContext* ctx, uint32_t block, int flag);
int GreBlockGetHeaderFlag(GreEngineContext* ctx, uint32_t block);

uint32_t GreBlockGetLastLine(GreEngineContext* ctx, uint32_t block);
// The line at a position counted from 0, or 0.
uint32_t GreBlockLineAt(GreEngineContext* ctx, uint32_t block, uint32_t index);
uint32_t GreBlockFirstPicture(GreEngineContext* ctx, uint32_t block);
uint32_t GreBlockFirstGraph(GreEngineContext* ctx, uint32_t block);
// The block's name as the designer shows it, at most GRE_BLOCK_CAPTION_SIZE bytes. 1,
// 0 for a handle that is not a block.
int GreBlockGetCaption(GreEngineContext* ctx, uint32_t block, char* buffer);

// Boxes, pictures or graphs (the kind) of a block, or of every block for block 0:
// in a block with lines, those at or below its height move to its top; in a block
// without lines they are deleted. 1, or 0 for a handle that is not a block.
int GreBlockFitItems(GreEngineContext* ctx, uint32_t block, uint16_t kind);
// A block without lines that holds such items gets a line. 1, or 0 when a line could
// not be made or the handle is not a block.
int GreBlockLineForItems(GreEngineContext* ctx, uint32_t block, uint16_t kind);
// Sends the engine a line creation for the block (a line at its head).
uint32_t GreBlockAddLine(GreEngineContext* ctx, uint32_t block);

// Every field of the model's blocks (not the run's copies), in table order; the
// visitor answers 0 to stop, and so does the walk.
using GreFieldVisitor = int (*)(GreEngineContext* ctx, uint32_t field, void* user);
int GreForEachField(GreEngineContext* ctx, GreFieldVisitor visit, void* user);
// The same with a callable visit(field) that answers true to go on.
template <typename Visit>
int GreForEachField(GreEngineContext* ctx, Visit&& visit) {
    using V = std::remove_reference_t<Visit>;
    return GreForEachField(
        ctx, [](GreEngineContext*, uint32_t field, void* user) { return (*static_cast<V*>(user))(field) ? 1 : 0; },
        static_cast<void*>(&visit));
}

// Height from the lines, and the pixel height.
void GreBlockRecalcHeight(GreEngineContext* ctx, uint32_t block);
// Widths and pixel sizes of every block after a change of page geometry or zoom.
void GreUpdateBandPixels(GreEngineContext* ctx);
