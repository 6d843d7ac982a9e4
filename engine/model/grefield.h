// Fields: the text items of a line. Creation, deletion, their setters and getters,
// moving them within and between lines, and their fonts on the report's device.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// WM_GRE_FIELD_CREATE: the new field's handle, 0 when refused. The font is the
// report's default font unless one is given (the file reader and paste give theirs);
// with notify the listeners hear of it (those two make fields quietly).
uint32_t GreFieldCreate(GreEngineContext* ctx, const GreFieldCreateRecord* record, const LOGFONTA* font,
                        int notify);
// 0 when deleted, else the handle.
uint32_t GreFieldDelete(GreEngineContext* ctx, uint32_t field);
// The same while its line goes too: the deletion is told, nothing is laid out.
uint32_t GreFieldRemove(GreEngineContext* ctx, uint32_t field, bool lineGoing);
int GreFieldGetInfo(GreEngineContext* ctx, uint32_t field, GreFieldInfo* info);

// Setters: 1, or 0 when refused. Those reached outside the model-editing rules mark
// the report modified themselves.
int GreFieldSetAdjust(GreEngineContext* ctx, uint32_t field, uint32_t adjust);
int GreFieldSetPicture(GreEngineContext* ctx, uint32_t field, const char* picture);
// Gives a field a data formula; release lets the old one go when nothing else uses it.
int GreFieldSetFormula(GreEngineContext* ctx, uint32_t field, uint32_t formula, int release);
// Places the moved field, with the fields that flow after it, right after the anchor.
int GreFieldReorder(GreEngineContext* ctx, uint32_t anchor, uint32_t moved);
int GreFieldSetFont(GreEngineContext* ctx, uint32_t field, const LOGFONTA* font, int notify);
int GreFieldSetLeft(GreEngineContext* ctx, uint32_t field, int32_t left);
int GreFieldSetWidth(GreEngineContext* ctx, uint32_t field, int32_t width);
int GreFieldSetLeftWidth(GreEngineContext* ctx, uint32_t field, int32_t left, int32_t width);
int GreFieldSetDropDown(GreEngineContext* ctx, uint32_t field, int32_t dropDown);
int GreFieldSetSuppressRepeating(GreEngineContext* ctx, uint32_t field, int on);
// Mask bit 0 sets the group-break reset from value bit 0, mask bit 1 the page reset
// from value bit 1.
int GreFieldSetSuppressBreak(GreEngineContext* ctx, uint32_t field, uint32_t value, uint32_t mask);
uint32_t GreFieldGetSuppressBreak(GreEngineContext* ctx, uint32_t field);
int GreFieldSetWrap(GreEngineContext* ctx, uint32_t field, int on);
int GreFieldGetWrap(GreEngineContext* ctx, uint32_t field);
int GreFieldSetBorders(GreEngineContext* ctx, uint32_t field, const GreBorders* borders);
int GreFieldGetBorders(GreEngineContext* ctx, uint32_t field, GreBorders* borders);
// Selector 1 background, 2 border, 3 text: the previous colour, 0 when nothing changed.
uint32_t GreFieldSetColor(GreEngineContext* ctx, uint32_t field, int selector, uint32_t colour);
uint32_t GreFieldGetColor(GreEngineContext* ctx, uint32_t field, int selector);
int GreFieldSetObjectFormula(GreEngineContext* ctx, uint32_t field, uint32_t formula);

uint32_t GreFieldGetPrevious(GreEngineContext* ctx, uint32_t field);
int GreFieldGetParents(GreEngineContext* ctx, uint32_t field, uint32_t* line, uint32_t* block);
// The run of fields that flows after one fixed field and holds this one: a
// zero-ended array (a global memory block when global, else the engine allocator's)
// and the count; 0 when the line or the run has fewer than two fields.
uint32_t GreFieldGetChain(GreEngineContext* ctx, uint32_t field, bool global, void** chain);
// The line of its block that a field lands in when it moves down by dy.
uint32_t GreFieldLandingLine(GreEngineContext* ctx, uint32_t field, int32_t dy);
// Takes a field to the head of another line; the field that flowed after it in the
// old line stays where it was.
void GreFieldMoveToLine(GreEngineContext* ctx, uint32_t field, uint32_t newLine);
// Fixes a field's left at the given place and takes it to newLine when that differs.
void GreFieldMoveTo(GreEngineContext* ctx, uint32_t field, int32_t left, uint32_t newLine);
// Links a field right behind partner, in partner's line, to flow after it with the
// given automatic left.
void GreFieldFollow(GreEngineContext* ctx, uint32_t field, uint32_t partner, uint32_t left);
int32_t GreFieldGetRoom(GreEngineContext* ctx, uint32_t field);

// The field's data formula and condition formula (0 for none); either may be null.
void GreFieldFormulasOf(GreEngineContext* ctx, uint32_t field, uint32_t* data, uint32_t* condition);
// The field's width is automatic and the next field of its line follows right after it.
bool GreFieldFollowedClosely(GreEngineContext* ctx, uint32_t field);
// A left that places a field right after the previous one.
inline bool GreIsAutomaticLeft(uint32_t left) { return left == GRE_AUTOMATIC || left == GRE_AUTOMATIC_2; }
