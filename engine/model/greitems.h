// What blocks hold: lines with their fields, boxes and pictures (graphs have their
// own part). The operations that the rest of the engine calls on them, and the
// notices that their changes raise.
#pragma once
#include <cstdint>

#include "grefield.h"
#include "greline.h"
#include "grepict.h"
#include "greproto.h"
#include "gretabs.h"

struct GreEngineContext;

// Deletes everything in the block: lines with their fields, boxes, pictures, graphs.
void GreDeleteBlockContents(GreEngineContext* ctx, uint32_t block);
// Moves a box, picture or graph by an offset; a left or top below 0 becomes 0.
void GreMoveItemBy(GreEngineContext* ctx, uint32_t item, uint16_t kind, int32_t dx, int32_t dy);
// The room to the right of a field, box, picture or graph.
int32_t GreGetRoomOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind);
// The top of a box, picture or graph in its block; false when unknown.
bool GreBlockItemTop(GreEngineContext* ctx, uint32_t item, uint16_t kind, int32_t* top);

// Notices. A line's parent is its block, with the block's line count as the parent
// id; a field's parent is its line's block, with the line as the parent id.
void GreNoteLine(GreEngineContext* ctx, uint32_t line, uint32_t action, uint32_t detail);
void GreNoteField(GreEngineContext* ctx, uint32_t field, uint32_t action, uint32_t detail);
// A block changed: detail (row << 16) | slot.
void GreNoteBlock(GreEngineContext* ctx, uint32_t block);
// Every field of the line, and with below also every field of the lines under it.
void GreNoteLineFields(GreEngineContext* ctx, uint32_t line, uint32_t detail, bool below);
// The line's height changed: its block, and the fields of it and of the lines under it.
void GreNoteLineResized(GreEngineContext* ctx, uint32_t line);
