// Lines: the horizontal bands of a block that hold fields side by side, their
// settings, and the layout rule that places a line's fields and sizes the line.
#pragma once
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// WM_GRE_LINE_CREATE: the new line's handle, 0 when refused. With notify the listeners
// hear of the line and of everything it moved (the file reader and paste make lines
// quietly).
uint32_t GreLineCreate(GreEngineContext* ctx, const GreLineCreateRecord* record, int notify);
// Deletes the line with its fields: 0, or the handle when it names no line.
uint32_t GreLineDelete(GreEngineContext* ctx, uint32_t line);
// The same while its block goes too: the deletions are told, nothing is laid out.
uint32_t GreLineRemove(GreEngineContext* ctx, uint32_t line, bool blockGoing);
// Every line of the block.
void GreDeleteBlockLines(GreEngineContext* ctx, uint32_t block);
int GreLineGetInfo(GreEngineContext* ctx, uint32_t line, GreLineInfo* info);

// The line flags of WM_GRE_LINE_SET_BLANK_SUPPRESS, ..._BLANK_TO_BOTTOM and
// ..._ALTERNATE (GRE_LINE_...): 1, or for the colour option its previous state; 0
// when refused.
int GreLineSetFlag(GreEngineContext* ctx, uint32_t line, uint32_t flag, int on);
int GreLineGetColorFlag(GreEngineContext* ctx, uint32_t line);
// Break setting 0 to 2: the new value, 0 when refused.
int GreLineSetBreak(GreEngineContext* ctx, uint32_t line, uint16_t setting);
// Clears the line's break setting without a notice (a keep setting overrides it).
void GreLineClearBreak(GreEngineContext* ctx, uint32_t line);
int GreLineSetBorders(GreEngineContext* ctx, uint32_t line, const GreBorders* borders);
int GreLineGetBorders(GreEngineContext* ctx, uint32_t line, GreBorders* borders);
// The previous minimum height.
int32_t GreLineSetMinimumHeight(GreEngineContext* ctx, uint32_t line, int32_t height);
int32_t GreLineGetMinimumHeight(GreEngineContext* ctx, uint32_t line);
int GreLineSetCondition(GreEngineContext* ctx, uint32_t line, uint32_t formula);
uint32_t GreLineConditionOf(GreEngineContext* ctx, uint32_t line);
// Selector 1 the background, 2 the border colour: the previous colour, 0 when nothing
// changed.
uint32_t GreLineSetColor(GreEngineContext* ctx, uint32_t line, int selector, uint32_t colour);
uint32_t GreLineGetColor(GreEngineContext* ctx, uint32_t line, int selector);
// The sum of the pixel heights of the lines above it.
int32_t GreLineGetIndex(GreEngineContext* ctx, uint32_t line);
bool GreLineGetHeight(GreEngineContext* ctx, uint32_t line, int32_t* height);

// Lays the line out (field positions, line height and baseline), then the tops of its
// block's lines and the block's height. The block's new pixel height.
int32_t GreLineRecalcLayout(GreEngineContext* ctx, uint32_t line);
// The same; true when the line's height changed. The lines below move by the change.
bool GreLayoutLine(GreEngineContext* ctx, uint32_t line);
// Tops of the block's lines from their heights, and the block's height.
void GreLayoutBlockLines(GreEngineContext* ctx, uint32_t block);
// A line just linked into its block after another (0: first) takes its place below it,
// and the lines below it move down by its height; a line about to be unlinked lets them
// move up.
void GreLayoutLineAdded(GreEngineContext* ctx, uint32_t line, uint32_t after);
void GreLayoutLineGoing(GreEngineContext* ctx, uint32_t line);

// Width in thousandths of an inch of a border code (the low byte is read).
int32_t GreBorderWidth(uint32_t code);
bool GreBordersValid(const GreBorders* borders);
// Stores valid border codes in a line's or a field's record under the rules of every
// edit; false when they are the codes there already.
bool GreEditBorders(GreEngineContext* ctx, uint32_t (&codes)[4], const GreBorders& borders);
GreBorders GreBordersOf(const uint32_t (&codes)[4]);
