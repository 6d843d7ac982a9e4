// The callbacks that the expression library calls for the report's named values and
// built-in functions. They are exported by name from parvane.dll; the library finds
// them through the link callback.
#pragma once
#include <windows.h>

#include <cstdint>

#include "exvoral.h"

extern "C" {

// The address of an export of parvane.dll of that name, else of the expression
// library's module; null when neither has it.
FARPROC WINAPI GreGeeLinkFunc(LPCSTR name);

// Named values: inputs, variables, totals and crosstabs.
BOOL WINAPI GreGeeEvalVar(HEC context, HEXP expression, WORD size, void** result, LPCSTR name);
BOOL WINAPI GreGeeEvalVariable(HEC context, HEXP expression, WORD size, void** result, LPCSTR name);
BOOL WINAPI GreGeeEvalTotal(HEC context, HEXP expression, WORD size, void** result, LPCSTR name);
BOOL WINAPI GreGeeEvalXTab(HEC context, HEXP expression, WORD size, void** result, LPCSTR name);

// Built-in functions, told apart by letters of the name they are called with.
BOOL WINAPI GreGeePageNumber(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeCount(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeNumberStats(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeCurrentDate(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeCurrentTime(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeReportStr(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeXTabNumber(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeXTabString(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);
BOOL WINAPI GreGeeStrTab1(HEC context, HEXP expression, WORD size, void** result, LPCSTR name, void** args);

// Not exported: handed to the library by address.
BOOL WINAPI GreExpressionItemDeleted(HEC context, HEXP expression);
BOOL WINAPI GreExpressionDeletePermission(HEC context, HEXP expression);
}

// The three text functions of the built-ins, on a text; each answers the result in a
// new tools-allocator block (null when memory runs out) and its length.
char* GreStrTabSeparate(const char* text, uint32_t* length);
char* GreStrTabColSuppress(const char* text, uint32_t* length);
char* GreStrTabRowSuppress(const char* text, uint32_t* length);
