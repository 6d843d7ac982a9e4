// Report variables: named values that the host sets while a run is open and that
// formulas use by name. Variables of the value types are named items of the report's
// expression context; object variables feed pictures. One list of the context, new
// variables at its end.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grerec.h"

struct GreEngineContext;

// WM_GRE_VARIABLE_CREATE: a name of 1 to 64 characters that no input, variable, total
// or crosstab has, and type 1, 3, 4 or 5. The new variable's handle, or 0.
uint32_t GreVariableCreate(GreEngineContext* ctx, const char* name, uint32_t type);
// Unlinks and frees the variable with its value; answers 0 (the handle when it is
// not a variable).
uint32_t GreVariableDelete(GreEngineContext* ctx, uint32_t variable);
// Every variable (the report is being destroyed). 1.
int GreVariableDeleteAll(GreEngineContext* ctx);

GreVariableRec* GreFindVariableByName(GreEngineContext* ctx, const char* name);
uint16_t GreVariableGetType(GreEngineContext* ctx, uint32_t variable);
// Copies the name with its terminator (at most 65 bytes). 1, or 0.
int GreVariableGetName(GreEngineContext* ctx, uint32_t variable, char* buffer);
int GreVariableSetName(GreEngineContext* ctx, uint32_t variable, const char* name);
int GreVariableSetType(GreEngineContext* ctx, uint32_t variable, uint32_t type);

// The value, only while a run is open (else 0). Dates and numbers are 13-byte cells,
// texts zero-terminated, objects a 32-bit handle (the value itself when setting).
uint32_t GreVariableGetValueLength(GreEngineContext* ctx, uint32_t variable);
int GreVariableGetValue(GreEngineContext* ctx, uint32_t variable, void* buffer);
int GreVariableSetValue(GreEngineContext* ctx, uint32_t variable, uintptr_t value);

// Run start: every value becomes null. Run end: texts and objects are freed. 1.
int GreVariablesReset(GreEngineContext* ctx);
int GreVariablesFreeRunData(GreEngineContext* ctx);

uint32_t GreVariableCount(GreEngineContext* ctx);
// 1-based place in the list, 0 when not a variable.
uint32_t GreVariableGetIndex(GreEngineContext* ctx, uint32_t variable);
uint32_t GreVariableFromIndex(GreEngineContext* ctx, uint32_t index);

// For the expression callback: a variable's date or number cell, or its text; null
// when it has none of that kind.
const unsigned char* GreVariableCell(GreEngineContext* ctx, uint32_t variable);
const char* GreVariableText(GreEngineContext* ctx, uint32_t variable);

// Handlers of the variable messages.
LRESULT GreOnVariableGetType(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableSetValue(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableGetValueLength(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableGetValue(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFindVariable(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableGetName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableSetName(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableSetType(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnVariableFromIndex(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
