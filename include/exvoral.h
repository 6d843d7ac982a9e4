// Exvoral, the expression library: expression contexts, named items, formulas parsed
// once and evaluated from their compiled form, and the stored contents of a context.
// Exported by name (exvoral.def). The formula language is described in
// platform/exvoral/README.md.
#pragma once
#include <windows.h>

#include <cstddef>

#ifndef EXVORAL_API
#define EXVORAL_API __declspec(dllimport)
#endif

extern "C" {

// Handles: opaque, never 0 for a live object, never reused within a process, and
// small enough to be kept in 32-bit fields.
typedef struct GEEEC__* HEC;    // expression context
typedef struct GEEEXP__* HEXP;  // expression

// Data types.
enum { GEE_TYPE_NUMBER = 0, GEE_TYPE_DATETIME = 1, GEE_TYPE_STRING = 2 };

// Item kinds.
enum { GEE_ITEM_FUNCTION = 0, GEE_ITEM_VALUE = 1 };

// Categories of named values (the subclass of a simple input).
enum { GEE_CAT_ANY = 0, GEE_CAT_INPUT = 1, GEE_CAT_CROSSTAB = 2, GEE_CAT_VARIABLE = 3, GEE_CAT_TOTAL = 4 };

// Error codes: parse errors in GEEERROR.code, evaluation errors through GetLastError
// (application codes, bit 29 set).
enum {
    GEE_ERR_NONE = 0,
    GEE_ERR_EMPTY = 0x20000001,            // no formula text
    GEE_ERR_SYNTAX = 0x20000002,           // a character or word that cannot stand here
    GEE_ERR_UNTERMINATED_STRING = 0x20000003,
    GEE_ERR_UNTERMINATED_DATE = 0x20000004,
    GEE_ERR_BAD_NUMBER = 0x20000005,       // too many digits or out of range
    GEE_ERR_BAD_DATE = 0x20000006,         // not a real date or time
    GEE_ERR_NAME_TOO_LONG = 0x20000007,    // more than 64 characters
    GEE_ERR_UNKNOWN_NAME = 0x20000008,     // no named value of that name
    GEE_ERR_UNKNOWN_FUNCTION = 0x20000009, // no function or named formula of that name
    GEE_ERR_MISSING_PAREN = 0x2000000A,    // ")" expected
    GEE_ERR_MISSING_OPERAND = 0x2000000B,  // the text ends, or an operator follows, where a value is due
    GEE_ERR_ARG_COUNT = 0x2000000C,        // too few or too many arguments
    GEE_ERR_ARG_TYPE = 0x2000000D,         // an argument of the wrong type
    GEE_ERR_ARG_REFERENCE = 0x2000000E,    // a by-reference argument that is not a suitable name
    GEE_ERR_OPERAND_TYPE = 0x2000000F,     // operands that the operator does not combine
    GEE_ERR_DIVIDE_BY_ZERO = 0x20000010,
    GEE_ERR_TOO_COMPLEX = 0x20000011,      // nested too deeply
    GEE_ERR_CIRCULAR = 0x20000012,         // a named formula that would call itself
    GEE_ERR_BAD_NAME = 0x20000013,         // not a valid name for a formula or item
    GEE_ERR_NAME_IN_USE = 0x20000014,
    GEE_ERR_BAD_HANDLE = 0x20000015,       // unknown context or expression
    GEE_ERR_ITEM_DELETED = 0x20000016,     // the expression refers to an item that is gone
    GEE_ERR_CALLBACK_FAILED = 0x20000017,  // a named value or function answered 0
    GEE_ERR_NO_CALLBACK = 0x20000018,      // the link callback does not know the callback name
    GEE_ERR_BAD_VALUE = 0x20000019,        // a value that cannot be converted or used
    GEE_ERR_NO_MEMORY = 0x2000001A,
    GEE_ERR_BAD_BLOCK = 0x2000001B,        // stored contents truncated, altered or of another version
    GEE_ERR_BROKEN = 0x2000001C,           // the expression's text does not compile
};

// Parse error record: the faulty span of the text (offset from 0 and length) and the code.
typedef struct tagGEEERROR {
    LONG position;
    LONG length;
    LONG code;
} GEEERROR;

// One argument descriptor of a function item: three 16-bit words.
typedef struct tagGEEARG {
    WORD byReference;  // 1: the argument names an item
    WORD dataType;     // GEE_TYPE_...
    WORD category;     // of the referenced item (GEE_CAT_...; 0 any)
} GEEARG;

// Item record passed to GEEAddExpressionItem. Zero-fill it before use. A function
// item carries as many descriptors as it has arguments; GEEITEM has room for one,
// GEEITEM4 for four.
#pragma pack(push, 1)
typedef struct tagGEEITEM {
    WORD kind;              // GEE_ITEM_FUNCTION or GEE_ITEM_VALUE
    WORD dataType;          // type of the value, or a function's result type
#if defined(_WIN64)
    DWORD alignPointers;    // keeps the pointers naturally aligned on 64-bit
#endif
    LPCSTR callbackName;    // exported name of the callback, found through the link callback
    FARPROC callback;       // named value: the callback's address (0: find it by name); function: 0
    char name[65];          // item name, NUL-terminated, at most 64 characters
    WORD argumentCount;     // function: number of argument descriptors
    WORD category;          // named value: GEE_CAT_...
    BYTE reserved[4];
    GEEARG arguments[1];
} GEEITEM;

typedef struct tagGEEITEM4 {
    WORD kind;
    WORD dataType;
#if defined(_WIN64)
    DWORD alignPointers;
#endif
    LPCSTR callbackName;
    FARPROC callback;
    char name[65];
    WORD argumentCount;
    WORD category;
    BYTE reserved[4];
    GEEARG arguments[4];
} GEEITEM4;
#pragma pack(pop)

#if defined(__i386__)
static_assert(offsetof(GEEITEM, dataType) == 2);
static_assert(offsetof(GEEITEM, callbackName) == 4);
static_assert(offsetof(GEEITEM, callback) == 8);
static_assert(offsetof(GEEITEM, name) == 12);
static_assert(offsetof(GEEITEM, argumentCount) == 77);
static_assert(offsetof(GEEITEM, category) == 79);
static_assert(offsetof(GEEITEM, arguments) == 85);
static_assert(sizeof(GEEITEM) == 91);
static_assert(sizeof(GEEITEM4) == 109);
#elif defined(_WIN64)
static_assert(offsetof(GEEITEM, callbackName) == 8);
static_assert(offsetof(GEEITEM, callback) == 16);
static_assert(offsetof(GEEITEM, name) == 24);
static_assert(offsetof(GEEITEM, argumentCount) == 89);
static_assert(offsetof(GEEITEM, arguments) == 97);
#endif
static_assert(sizeof(GEEARG) == 6);

// Callbacks (WINAPI).
// Link callback: the address of the exported function of that name, or 0.
typedef FARPROC(WINAPI* GEELINKPROC)(LPCSTR name);
// Named value: writes the value of the item into the result (see README); 1 or 0.
typedef BOOL(WINAPI* GEEVALUEPROC)(HEC context, HEXP expression, WORD size, void** result, LPCSTR name);
// Function: as a named value, with the argument pointers (null for a left-out argument).
typedef BOOL(WINAPI* GEEFUNCTIONPROC)(HEC context, HEXP expression, WORD size, void** result, LPCSTR name,
                                      void** arguments);
// Asked before an expression is destroyed: 1 may destroy, 0 keep.
typedef BOOL(WINAPI* GEEDELPERMISSIONPROC)(HEC context, HEXP expression);
// Called for each expression that used a deleted item; the result is not read.
typedef BOOL(WINAPI* GEEITEMDELETEDPROC)(HEC context, HEXP expression);
// Called for each error while stored contents are restored; text is the expression's
// text (or 0); the result is not read.
typedef BOOL(WINAPI* GEEERRORPROC)(const GEEERROR* error, LPCSTR text);

// Context.
EXVORAL_API HEC WINAPI GEECreateEC(LONG_PTR creationValue, GEELINKPROC link, LONG_PTR reserved1,
                                   LONG_PTR reserved2);
EXVORAL_API BOOL WINAPI GEEDestroyEC(HEC context);
EXVORAL_API LONG_PTR WINAPI GEESetUserLong(HEC context, LONG_PTR value);  // the previous value
EXVORAL_API LONG_PTR WINAPI GEEGetUserLong(HEC context);
EXVORAL_API BOOL WINAPI GEESetDelPermissionCallback(HEC context, GEEDELPERMISSIONPROC procedure);
EXVORAL_API BOOL WINAPI GEESetHelpPath(HEC context, LPCSTR directory, LONG value);

// Items.
EXVORAL_API BOOL WINAPI FUNDefineFunctions(HEC context);
EXVORAL_API BOOL WINAPI GEEAddExpressionItem(HEC context, const GEEITEM* item);
EXVORAL_API BOOL WINAPI GEEDeleteExpItem(HEC context, int kind, LPCSTR name, GEEITEMDELETEDPROC procedure);
EXVORAL_API BOOL WINAPI GEERenameExpressionItem(HEC context, int kind, LPCSTR oldName, LPCSTR newName);
EXVORAL_API BOOL WINAPI GEEIsItemUsed(HEC context, HEXP expression, int kind, LPCSTR name);
EXVORAL_API BOOL WINAPI GEEValidName(HEC context, LPCSTR name, LONG reserved);
EXVORAL_API BOOL WINAPI GEEInputNameIsKeyword(LPCSTR name, LPCSTR alias);

// Resolving and string results.
EXVORAL_API HMODULE WINAPI FUNModuleHandle(LPCSTR name);
EXVORAL_API BOOL WINAPI FUNStrVarResult(void** result, WORD size, LPCSTR text);

// Expressions. The last argument of GEEParseString receives the data type on success and
// the error code on failure; either out argument may be 0.
EXVORAL_API HEXP WINAPI GEEParseString(HEC context, LPCSTR text, LPCSTR name, GEEERROR* error, LONG* info);
EXVORAL_API HEXP WINAPI GEECloneExpression(HEC context, HEXP expression, LPCSTR name, GEEERROR* error);
EXVORAL_API HEXP WINAPI GEEBuildExpression(HWND owner, HEC context, HEXP expression, LONG_PTR reserved);
EXVORAL_API BOOL WINAPI GEEDestroyEXP(HEC context, HEXP expression);

// Queries.
EXVORAL_API LONG WINAPI GEEGetExpressionCount(HEC context);
EXVORAL_API HEXP WINAPI GEEHEXPFromOrdinal(HEC context, LONG ordinal);
EXVORAL_API LONG WINAPI GEEGetExpressionOrdinal(HEC context, HEXP expression);  // -1 when unknown
EXVORAL_API LONG WINAPI GEEGetExpressionText(HEC context, HEXP expression, LONG size, LPSTR buffer);
EXVORAL_API LONG WINAPI GEEGetExpressionName(HEC context, HEXP expression, LONG size, LPSTR buffer);
EXVORAL_API LONG WINAPI GEEGetExpressionTextLength(HEC context, HEXP expression);
EXVORAL_API LONG WINAPI GEEGetExpressionNameLength(HEC context, HEXP expression);
EXVORAL_API BOOL WINAPI GEEIsExpNameGenerated(HEC context, HEXP expression);
EXVORAL_API SHORT WINAPI GEEGetExpressionDataType(HEC context, HEXP expression);  // -1 when unknown
EXVORAL_API BOOL WINAPI GEEIsExpressionSimple(HEC context, HEXP expression);
EXVORAL_API BOOL WINAPI GEEIsExpressionSimpleInput(HEC context, HEXP expression);
EXVORAL_API LONG WINAPI GEEGetSimpleInputSubClass(HEC context, HEXP expression);

// Evaluation. GEEEvaluateExpression: a number or date into a 13-byte cell (size at
// least 13); a string into the buffer, cut to size - 1 characters, or with size 0 its
// length as a 32-bit word. GEEEvaluateExpressionExt: the value as text in a block of the
// tools allocator (*buffer, 0 for a new one) that the library enlarges when needed;
// *size becomes the text length + 1.
EXVORAL_API BOOL WINAPI GEEEvaluateExpression(HEC context, HEXP expression, LONG size, void* buffer);
EXVORAL_API BOOL WINAPI GEEEvaluateExpressionExt(HEC context, HEXP expression, LONG* size, void** buffer);

// Stored contents (flags 1).
EXVORAL_API LONG WINAPI GEEGetECBlockSize(HEC context, LONG flags);
EXVORAL_API LONG WINAPI GEEGetECBlock(HEC context, LONG size, void* buffer);  // bytes written, 0 on failure
EXVORAL_API BOOL WINAPI GEESetECContents(HEC context, LONG size, const void* data, LONG flags,
                                         GEEERRORPROC procedure);

// Shows an error in a message box over the owner (0: the active window); text is the
// formula (or other) text that the error concerns, or 0.
EXVORAL_API BOOL WINAPI GEEErrorDisplay(HWND owner, const GEEERROR* error, LPCSTR text);

}  // extern "C"
