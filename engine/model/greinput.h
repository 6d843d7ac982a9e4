// Inputs: the columns that the host supplies for every row of a run, kept in one
// list of the context in position order. Inputs of the value types are named items
// of the report's expression context.
#pragma once
#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;

// 1, 3, 4 or 5.
bool GreIsInputType(uint32_t type);

// WM_GRE_INPUT_CREATE: the new input's handle, 0 when refused.
uint32_t GreInputCreate(GreEngineContext* ctx, const GreInputCreateRecord* record);
// Unlinks and frees the input; answers 0.
uint32_t GreInputDelete(GreEngineContext* ctx, uint32_t input);
// Every input (the report is being destroyed). 1.
int GreInputDeleteAll(GreEngineContext* ctx);
int GreInputGetInfo(GreEngineContext* ctx, uint32_t input, GreInputInfo* info);
int GreInputSetName(GreEngineContext* ctx, uint32_t input, const char* name);
int GreInputSetType(GreEngineContext* ctx, uint32_t input, uint32_t type, uint32_t length);
int GreInputSetPosition(GreEngineContext* ctx, uint32_t input, uint32_t position);
// Moves the break inputs to the head of the list, in level order. 1.
int GreInputsOrderByBreaks(GreEngineContext* ctx);

uint32_t GreInputFromIndex(GreEngineContext* ctx, uint32_t position);
uint32_t GreInputGetIndex(GreEngineContext* ctx, uint32_t input);
uint32_t GreInputGetPrevious(GreEngineContext* ctx, uint32_t input);
GreInputRec* GreInputGetLast(GreEngineContext* ctx);
GreInputRec* GreFindInputByName(GreEngineContext* ctx, const char* name);
// Counts of the inputs of types 1, 3, 4 and 5; any counter may be null.
void GreInputCountByType(GreEngineContext* ctx, uint32_t* dates, uint32_t* numbers, uint32_t* strings,
                         uint32_t* objects);
// The fields whose data formula is the expression: a zero-ended array from the
// tools allocator that the caller frees, or null when there is none.
uint32_t* GreCollectFieldsUsingItem(GreEngineContext* ctx, uint32_t expression);
// After an input or variable changed its type: the fields collected from its old
// expression show the new one (0 for none), each with an empty picture, since a
// picture of the old type does not fit. Frees the list; null is no list.
void GreRebindFields(GreEngineContext* ctx, uint32_t* fields, uint32_t expression);
