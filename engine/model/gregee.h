// The report's binding to the expression library: its expression context, the
// built-in report functions, the named items of inputs, variables, totals and
// crosstabs, the expressions that the model keeps, and the unbinding of expressions
// whose named item is deleted.
//
// Expression handles are kept in the model's 32-bit fields; the library's handles
// are small numbers that fit them.
#pragma once
#include <windows.h>

#include <cstdint>

#include "exvoral.h"

struct GreEngineContext;

inline HEXP GreHexp(uint32_t handle) { return reinterpret_cast<HEXP>(static_cast<uintptr_t>(handle)); }
inline uint32_t GreExpHandle(HEXP expression) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(expression));
}

// Makes the context's expression context; 0 when it has one already or the library
// refuses.
int GreCreateExpressionContext(GreEngineContext* ctx);
// The library's functions, then the 24 built-in report functions. 0 without an
// expression context or when the library's functions cannot be defined.
int GreDefineBuiltinFunctions(GreEngineContext* ctx);
// 1, also when there was none.
int GreDestroyExpressionContext(GreEngineContext* ctx);

// Registers a named value and answers the expression of its name, 0 when refused.
// Engine data types: 1 date/time, 3 number, 4 string.
uint32_t GreAddExpressionItem(GreEngineContext* ctx, const char* name, uint32_t engineType, const char* callbackName,
                              FARPROC callback, uint16_t category);
uint32_t GreAddInputItem(GreEngineContext* ctx, const char* name, uint32_t engineType);
uint32_t GreAddVariableItem(GreEngineContext* ctx, const char* name, uint32_t engineType);
uint32_t GreAddTotalItem(GreEngineContext* ctx, const char* name, uint32_t engineType);
uint32_t GreAddXTabItem(GreEngineContext* ctx, const char* name);
// Removes a named item; every expression that used it is unbound from the model
// and destroyed unless something else still keeps it. 1.
int GreDeleteExpressionItem(GreEngineContext* ctx, int itemKind, const char* name);

// Fields whose data formula uses the named item take their formula again, for the
// flags and the layout that come with it (after the item was renamed).
void GreResetFieldsUsingItem(GreEngineContext* ctx, const char* name);

// The expression of a text: the one the context has already, or a new one (0 for an
// empty text or one that does not parse).
uint32_t GreParseExpression(GreEngineContext* ctx, const char* text);
uint32_t GreFindExpressionByText(GreEngineContext* ctx, const char* text);
// Destroys an expression that no input, variable, total or crosstab names: 1; else 0.
int GreReleaseExpression(GreEngineContext* ctx, uint32_t expression);
// 1 when a model object other than the excepted one refers to the expression.
int GreFindExpressionUser(GreEngineContext* ctx, uint32_t expression, uint32_t except);

// The design-time text of an expression: a named formula as "Name()", a string
// literal without its quotes, else its text. A tools-allocator block the caller
// frees, or null; length receives its length.
char* GreExpressionDisplayText(GreEngineContext* ctx, uint32_t expression, int32_t* length);
// The same for a field's data formula, with one blank behind it when the field's
// width is automatic and the next field follows right after it.
char* GreGetExpressionInfo(GreEngineContext* ctx, uint32_t field, int32_t* length);

// WM_GRE_FORMULA_HELP: keeps the path for the engine's dialogs and gives its folder
// to the library; the library's answer.
int GreSetExpressionHelpPath(GreEngineContext* ctx, int32_t value, const char* path);

// The engine context behind a library context, or null.
GreEngineContext* GreContextOfExpressions(HEC expressions);
