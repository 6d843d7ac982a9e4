// The report's expression context: creation, the built-in functions, named items,
// the expressions the model keeps, and the unbinding of deleted items.
#include "gregee.h"

#include <cstdlib>
#include <cstring>

#include "greblock.h"
#include "grectx.h"
#include "greerror.h"
#include "greexprtexts.h"
#include "greinput.h"
#include "gregeecb.h"
#include "gregraph.h"
#include "greitems.h"
#include "grelist.h"
#include "gremain.h"
#include "grenotif.h"
#include "greobj.h"
#include "greproto.h"
#include "grerec.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// Ties the report model to the expression library through one context handle, ctx->expressions,
// which nearly every function here tests first. GreCreateExpressionContext must run before
// anything else, because it makes that handle, stores ctx in it and fills the callback pointers
// that the item functions pass on. Named values then go in through GreAddExpressionItem, which
// registers the item and parses its name into an expression. Model objects hold expressions by
// handle, and use is found by walking the model's lists and comparing handles. Deletion runs back
// the other way: the library calls GreExpressionItemDeleted or GreExpressionDeletePermission, and
// these recover ctx from the handle.
constexpr char kModule[] = "GREGEE.C";

template <class F>
FARPROC procOf(F f) {
    // The cast changes only the pointer's type, so whoever calls through it must use the
    // callback's real signature.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

// One built-in function: its slot in the name table, its callback and signature.
struct Builtin {
    // Index given to GreGetBuiltinName; the function's name is looked up at registration and not
    // kept here.
    uint32_t slot;
    // Callback by name. Several slots share one callback, so the name alone does not tell which
    // function is meant.
    const char* callback;
    uint16_t result;
    uint16_t argumentCount;
    // Only the first argumentCount entries are read.
    GEEARG arguments[3];
};

constexpr GEEARG kInputNumber = {1, GEE_TYPE_NUMBER, GEE_CAT_INPUT};
constexpr GEEARG kCrosstabName = {1, GEE_TYPE_STRING, GEE_CAT_CROSSTAB};
constexpr GEEARG kNumber = {0, GEE_TYPE_NUMBER, GEE_CAT_ANY};
constexpr GEEARG kText = {0, GEE_TYPE_STRING, GEE_CAT_ANY};

// In registration order; the first group fits the short item record.
const Builtin kShort[] = {
    {7, "GreGeePageNumber", GEE_TYPE_NUMBER, 0, {}},
    {9, "GreGeeCount", GEE_TYPE_NUMBER, 0, {}},
    {2, "GreGeeCount", GEE_TYPE_NUMBER, 0, {}},
    {1, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {5, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {6, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {13, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {8, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {10, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {11, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {12, "GreGeeNumberStats", GEE_TYPE_NUMBER, 1, {kInputNumber}},
    {3, "GreGeeCurrentDate", GEE_TYPE_DATETIME, 0, {}},
    {4, "GreGeeCurrentTime", GEE_TYPE_DATETIME, 0, {}},
    {14, "GreGeeReportStr", GEE_TYPE_STRING, 0, {}},
    {15, "GreGeeReportStr", GEE_TYPE_STRING, 0, {}},
    {16, "GreGeeReportStr", GEE_TYPE_STRING, 0, {}},
    {17, "GreGeeReportStr", GEE_TYPE_STRING, 0, {}},
};
// The crosstab and text functions, registered with the long record.
const Builtin kLong[] = {
    {18, "GreGeeXTabNumber", GEE_TYPE_NUMBER, 1, {kCrosstabName}},
    {20, "GreGeeXTabNumber", GEE_TYPE_NUMBER, 1, {kCrosstabName}},
    {19, "GreGeeXTabString", GEE_TYPE_STRING, 3, {kCrosstabName, kNumber, kText}},
    {21, "GreGeeXTabString", GEE_TYPE_STRING, 3, {kCrosstabName, kNumber, kText}},
    {22, "GreGeeStrTab1", GEE_TYPE_STRING, 1, {kText}},
    {23, "GreGeeStrTab1", GEE_TYPE_STRING, 1, {kText}},
    {24, "GreGeeStrTab1", GEE_TYPE_STRING, 1, {kText}},
};

// Fills a zero-filled function item; the results of single registrations are not read.
template <typename Item>
void registerBuiltin(HEC expressions, Item* item, const Builtin& b) {
    // The same item is reused for one registration after another, so it must be cleared each time.
    // Otherwise the date function, with no arguments, would keep the argument and perhaps the name
    // tail of the statistics function before it.
    std::memset(item, 0, sizeof *item);
    item->kind = GEE_ITEM_FUNCTION;
    item->dataType = b.result;
    item->callbackName = b.callback;
    // Copies at most one byte less than the array; the zero fill above supplies the terminator.
    std::strncpy(item->name, GreGetBuiltinName(b.slot), sizeof item->name - 1);
    item->argumentCount = b.argumentCount;
    for (uint16_t i = 0; i < b.argumentCount; ++i) item->arguments[i] = b.arguments[i];
    GEEAddExpressionItem(expressions, reinterpret_cast<const GEEITEM*>(item));
}

// Maps the three engine types that named items may have. For any other it returns false and leaves
// *type alone, and GreAddExpressionItem then refuses the item.
bool libraryType(uint32_t engineType, WORD* type) {
    switch (engineType) {
    case GRE_TYPE_DATE: *type = GEE_TYPE_DATETIME; return true;
    case GRE_TYPE_NUMBER: *type = GEE_TYPE_NUMBER; return true;
    case GRE_TYPE_STRING: *type = GEE_TYPE_STRING; return true;
    default: return false;
    }
}

// The text of an expression in a new tools-allocator block, or null.
char* textOf(HEC expressions, uint32_t expression) {
    const LONG length = GEEGetExpressionTextLength(expressions, GreHexp(expression));
    auto* text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 1));
    if (text && length > 0) GEEGetExpressionText(expressions, GreHexp(expression), length + 1, text);
    return text;
}

// An expression shown by its name as a call, in a new tools-allocator block that the caller frees;
// null when memory runs out.
char* nameCall(HEC expressions, uint32_t expression) {
    const LONG length = GEEGetExpressionNameLength(expressions, GreHexp(expression));
    // Room for the name, the two brackets and the terminator: a name of 4 characters takes 7
    // bytes.
    auto* text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 3));
    if (!text) return nullptr;
    GEEGetExpressionName(expressions, GreHexp(expression), length + 1, text);
    std::strcat(text, "()");
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A string literal as it shows: without its quotes, a doubled quote as one, and a
// backslash before a quote dropped. Works in place.
void unquote(char* text) {
    // Reading starts at or after the place of writing, and each round reads at least as many
    // characters as it writes, so the text never overwrites what is still to be read.
    char* from = text;
    while (isBlank(*from)) ++from;
    size_t n = std::strlen(from);
    while (n && isBlank(from[n - 1])) --n;
    // Too short to hold two quotes, so it shows as empty.
    if (n < 2) {
        text[0] = '\0';
        return;
    }
    const char* end = from + n - 1;  // the closing quote
    // The first and last characters are dropped without a look at what they are, so the caller
    // must pass a literal. For 'it''s' the loop sees it''s, takes the doubled quote as one and
    // leaves it's.
    char* to = text;
    for (const char* p = from + 1; p < end; ++p) {
        if (*p == '\'' && p + 1 < end && p[1] == '\'') {
            *to++ = '\'';
            ++p;
        } else if (*p == '\\' && p + 1 < end && p[1] == '\'') {
            *to++ = '\'';
            ++p;
        } else {
            // A lone quote inside the literal is reported as an internal error but still copied.
            if (*p == '\'') GreInternalError(kModule, 1873);
            *to++ = *p;
        }
    }
    *to = '\0';
}

// Whether an object of the block table other than the excepted one names the
// expression: blocks, their lines and fields, and their graphs.
bool bandUses(GreEngineContext* ctx, uint32_t expression, uint32_t except) {
    // The exception covers just the object with that handle, not what it contains: when a block is
    // excepted, its lines, fields and graphs are still searched. Handles can be compared directly
    // because GreParseExpression gives equal texts the same expression.
    for (const auto& row : ctx->blocks) {
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            const uint32_t handle = row[slot];
            const auto* block = GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
            if (!block) continue;
            if (handle != except && block->condition == expression) return true;
            for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineHead>(ctx, l, GRE_KIND_LINE);
                 l = line->next) {
                if (l != except && GreLineConditionOf(ctx, l) == expression) return true;
                for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldHead>(ctx, f, GRE_KIND_FIELD);
                     f = field->next) {
                    uint32_t data = 0, condition = 0;
                    GreFieldFormulasOf(ctx, f, &data, &condition);
                    if (f != except && (data == expression || condition == expression)) return true;
                }
            }
            for (uint32_t g = block->firstGraph; auto* graph = GreRecordAs<GreGraphHead>(ctx, g, GRE_KIND_GRAPH);
                 g = graph->next)
                if (g != except && GreGraphRefersTo(ctx, g, expression)) return true;
        }
    }
    return false;
}

}  // namespace

// The way back from a library callback to the model. It gives null until
// GreCreateExpressionContext has stored the pointer with GEESetUserLong.
GreEngineContext* GreContextOfExpressions(HEC expressions) {
    return expressions ? reinterpret_cast<GreEngineContext*>(GEEGetUserLong(expressions)) : nullptr;
}

int GreCreateExpressionContext(GreEngineContext* ctx) {
    // A second context is refused; the first must go through GreDestroyExpressionContext before
    // another can be made.
    if (!ctx || ctx->expressions) return 0;
    // These pointers are kept because GreAddInputItem and its siblings hand them to the library
    // with each named item.
    ctx->linkProc = procOf(&GreGeeLinkFunc);
    ctx->inputProc = procOf(&GreGeeEvalVar);
    ctx->totalProc = procOf(&GreGeeEvalTotal);
    ctx->variableProc = procOf(&GreGeeEvalVariable);
    ctx->crosstabProc = procOf(&GreGeeEvalXTab);
    HEC expressions = GEECreateEC(reinterpret_cast<LONG_PTR>(ctx->windowInstance), GreGeeLinkFunc, 0, 0);
    if (!expressions) return 0;
    // Must be set for the deletion callbacks to work: without it they find no ctx and answer
    // FALSE.
    GEESetUserLong(expressions, reinterpret_cast<LONG_PTR>(ctx));
    GEESetDelPermissionCallback(expressions, GreExpressionDeletePermission);
    ctx->expressions = expressions;
    return 1;
}

int GreDefineBuiltinFunctions(GreEngineContext* ctx) {
    if (!ctx || !ctx->expressions || !FUNDefineFunctions(ctx->expressions)) return 0;
    GEEITEM item;
    for (const Builtin& b : kShort) registerBuiltin(ctx->expressions, &item, b);
    auto* wide = static_cast<GEEITEM4*>(ToolsMemAlloc(sizeof(GEEITEM4)));
    if (!wide) {
        GreOutOfMemoryMessage(ctx->window);
        // The first group is registered by now, so the result is 1 even though the second group is
        // left out.
        return 1;
    }
    for (const Builtin& b : kLong) registerBuiltin(ctx->expressions, wide, b);
    ToolsMemFree(wide);
    return 1;
}

int GreDestroyExpressionContext(GreEngineContext* ctx) {
    if (ctx && ctx->expressions) {
        GEEDestroyEC(ctx->expressions);
        // With the handle cleared, the functions that test it refuse again, and a new context can
        // be created.
        ctx->expressions = nullptr;
    }
    GreExpressionTextsReset(ctx);
    return 1;
}

// Registers a named value and returns the expression that stands for it, or 0 when the name is
// empty or too long, the type is unknown, or the library refuses. The four wrappers below differ
// only in type, callback and category.
uint32_t GreAddExpressionItem(GreEngineContext* ctx, const char* name, uint32_t engineType, const char* callbackName,
                              FARPROC callback, uint16_t category) {
    WORD type = 0;
    if (!ctx || !ctx->expressions || !name || !*name || strnlen(name, GRE_NAME_SIZE) >= GRE_NAME_SIZE ||
        !libraryType(engineType, &type))
        return 0;
    // A context restored from a report file knows its named values already: the
    // expression of the name is taken as it is when it names a live item. An
    // expression of the name whose item is gone gets its item back.
    const uint32_t existing = GreFindExpressionByText(ctx, name);
    if (existing && GEEIsItemUsed(ctx->expressions, GreHexp(existing), GEE_ITEM_VALUE, name)) return existing;
    GEEITEM item;
    std::memset(&item, 0, sizeof item);
    item.kind = GEE_ITEM_VALUE;
    item.dataType = type;
    item.callbackName = callbackName;
    item.callback = callback;
    // Copied without its terminator, which the memset has already put there.
    std::memcpy(item.name, name, std::strlen(name));
    item.category = category;
    if (!GEEAddExpressionItem(ctx->expressions, &item)) return 0;
    // The item has to be registered first, since the text parsed here is nothing but its name.
    // When an expression of that text already exists, GreParseExpression returns it instead of
    // making a second one.
    const uint32_t expression = GreParseExpression(ctx, name);
    // Takes the item back out, so that a failed call leaves no item without an expression.
    if (!expression) GEEDeleteExpItem(ctx->expressions, GEE_ITEM_VALUE, name, GreExpressionItemDeleted);
    return expression;
}

uint32_t GreAddInputItem(GreEngineContext* ctx, const char* name, uint32_t engineType) {
    return ctx ? GreAddExpressionItem(ctx, name, engineType, "GreGeeEvalVar", ctx->inputProc, GEE_CAT_INPUT) : 0;
}

uint32_t GreAddVariableItem(GreEngineContext* ctx, const char* name, uint32_t engineType) {
    return ctx ? GreAddExpressionItem(ctx, name, engineType, "GreGeeEvalVariable", ctx->variableProc,
                                      GEE_CAT_VARIABLE)
               : 0;
}

uint32_t GreAddTotalItem(GreEngineContext* ctx, const char* name, uint32_t engineType) {
    return ctx ? GreAddExpressionItem(ctx, name, engineType, "GreGeeEvalTotal", ctx->totalProc, GEE_CAT_TOTAL) : 0;
}

// A crosstab's item is text whatever the crosstab holds, which matches the string argument that
// the crosstab functions declare.
uint32_t GreAddXTabItem(GreEngineContext* ctx, const char* name) {
    return ctx ? GreAddExpressionItem(ctx, name, GRE_TYPE_STRING, "GreGeeEvalXTab", ctx->crosstabProc,
                                      GEE_CAT_CROSSTAB)
               : 0;
}

// Returns 1 even when there was nothing to delete. The callback does the unbinding in the model.
int GreDeleteExpressionItem(GreEngineContext* ctx, int itemKind, const char* name) {
    if (ctx && ctx->expressions && name) GEEDeleteExpItem(ctx->expressions, itemKind, name, GreExpressionItemDeleted);
    return 1;
}

// Gives each field whose formula uses the named value that same formula again, so that the field
// is set up anew.
void GreResetFieldsUsingItem(GreEngineContext* ctx, const char* name) {
    if (!ctx || !ctx->expressions || !name) return;
    // Fields are gathered first and changed afterwards, so the walk does not run over fields while
    // they are being altered.
    GreHandleList fields;
    GreForEachField(ctx, [&](uint32_t field) {
        uint32_t formula = 0;
        GreFieldFormulasOf(ctx, field, &formula, nullptr);
        if (formula && GEEIsItemUsed(ctx->expressions, GreHexp(formula), GEE_ITEM_VALUE, name)) fields.add(field);
        return true;
    });
    for (uint32_t field : fields) {
        uint32_t formula = 0;
        GreFieldFormulasOf(ctx, field, &formula, nullptr);
        // The formula set is the one the field already has, so release is 0: the old one must not
        // be let go.
        GreFieldSetFormula(ctx, field, formula, 0);
    }
}

uint32_t GreParseExpression(GreEngineContext* ctx, const char* text) {
    if (!ctx || !ctx->expressions || !text || !*text) return 0;
    // One expression per distinct text.
    if (const uint32_t existing = GreFindExpressionByText(ctx, text)) return existing;
    // Error details are received but not passed on; the caller learns of a failed parse only from
    // the result.
    GEEERROR error = {};
    LONG info = 0;
    return GreExpHandle(GEEParseString(ctx->expressions, text, "", &error, &info));
}

uint32_t GreFindExpressionByText(GreEngineContext* ctx, const char* text) {
    return GreExpressionTextsFind(ctx, text);
}

// Returns 1 when the expression is gone and 0 when it is kept. The loops protect expressions that
// stand for an input, variable, total or crosstab itself. Other uses, such as a total's formula or
// a field's condition, are caught when GEEDestroyEXP calls GreExpressionDeletePermission.
int GreReleaseExpression(GreEngineContext* ctx, uint32_t expression) {
    if (!ctx || !ctx->expressions || !expression) return 0;
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = r->next)
        if (r->expression == expression) return 0;
    for (uint32_t h = ctx->firstVariable; auto* r = GreRecordAs<GreVariableHead>(ctx, h, GRE_KIND_VARIABLE); h = r->next)
        if (r->expression == expression) return 0;
    for (uint32_t h = ctx->firstTotal; auto* r = GreRecordAs<GreTotalHead>(ctx, h, GRE_KIND_TOTAL); h = r->next)
        if (r->expression == expression) return 0;
    for (uint32_t h = ctx->firstCrosstab; auto* r = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = r->next)
        if (GreCrosstabOwnExpression(ctx, h) == expression) return 0;
    // The library asks the model once more before it lets the expression go.
    return GEEDestroyEXP(ctx->expressions, GreHexp(expression)) ? 1 : 0;
}

// Whether anything in the model other than the excepted object refers to the expression. Unlike
// GreReleaseExpression it also counts what totals and crosstabs are built from, not just their own
// expressions. An except of 0 leaves nothing out.
int GreFindExpressionUser(GreEngineContext* ctx, uint32_t expression, uint32_t except) {
    if (!ctx || !expression) return 0;
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = r->next)
        if (h != except && r->expression == expression) return 1;
    for (uint32_t h = ctx->firstVariable; auto* r = GreRecordAs<GreVariableHead>(ctx, h, GRE_KIND_VARIABLE); h = r->next)
        if (h != except && r->expression == expression) return 1;
    for (uint32_t h = ctx->firstTotal; auto* r = GreRecordAs<GreTotalHead>(ctx, h, GRE_KIND_TOTAL); h = r->next)
        if (h != except && (r->expression == expression || r->formula == expression)) return 1;
    for (uint32_t h = ctx->firstCrosstab; auto* r = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = r->next)
        if (h != except && GreCrosstabRefersTo(ctx, h, expression)) return 1;
    return bandUses(ctx, expression, except) ? 1 : 0;
}

// The caller frees the result with the tools allocator. An expression with a name of its own shows
// as a call, such as Margin(), and one with a generated name shows its text. The length is 0
// whenever the result is null.
char* GreExpressionDisplayText(GreEngineContext* ctx, uint32_t expression, int32_t* length) {
    if (length) *length = 0;
    if (!ctx || !ctx->expressions || !expression) return nullptr;
    HEC expressions = ctx->expressions;
    char* text = nullptr;
    if (!GEEIsExpNameGenerated(expressions, GreHexp(expression))) {
        text = nameCall(expressions, expression);
    } else {
        text = textOf(expressions, expression);
        // Only a plain string literal may be unquoted. An input is ruled out because its text has
        // no quotes: City would come out as it.
        if (text && GEEGetExpressionDataType(expressions, GreHexp(expression)) == GEE_TYPE_STRING &&
            GEEIsExpressionSimple(expressions, GreHexp(expression)) &&
            !GEEIsExpressionSimpleInput(expressions, GreHexp(expression)))
            unquote(text);
    }
    if (text && length) *length = static_cast<int32_t>(std::strlen(text));
    return text;
}

// The text that stands for a field's data formula, owned by the caller; null when the field has no
// formula or its type is not number, date-time or string.
char* GreGetExpressionInfo(GreEngineContext* ctx, uint32_t field, int32_t* length) {
    if (length) *length = 0;
    if (!ctx || !ctx->expressions) return nullptr;
    uint32_t formula = 0;
    GreFieldFormulasOf(ctx, field, &formula, nullptr);
    if (!formula) return nullptr;
    const SHORT type = GEEGetExpressionDataType(ctx->expressions, GreHexp(formula));
    if (type != GEE_TYPE_NUMBER && type != GEE_TYPE_DATETIME && type != GEE_TYPE_STRING) return nullptr;
    int32_t n = 0;
    char* text = GreExpressionDisplayText(ctx, formula, &n);
    // A field followed closely gets a space at its end, so that its text does not run into the
    // next one. A text of 5 characters grows to 7 bytes, with the space at index 5, the terminator
    // at 6 and a reported length of 6.
    if (text && GreFieldFollowedClosely(ctx, field)) {
        // If the block cannot grow, the old one is still valid and is returned without the space.
        if (auto* wider = static_cast<char*>(ToolsMemRealloc(text, static_cast<uint32_t>(n) + 2))) {
            text = wider;
            text[n++] = ' ';
            text[n] = '\0';
        }
    }
    if (length) *length = n;
    return text;
}

int GreSetExpressionHelpPath(GreEngineContext* ctx, int32_t value, const char* path) {
    if (!ctx || !path) return 0;
    // A longer path is cut to leave room for the terminator.
    const size_t n = strnlen(path, sizeof ctx->pathText - 1);
    std::memcpy(ctx->pathText, path, n);
    ctx->pathText[n] = '\0';
    char drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {}, folder[MAX_PATH] = {};
    // File name and extension are dropped, so C:\Help\report.hlp gives the library C:\Help\. The
    // full path stays in ctx->pathText, even when there is no expression context and the result is
    // 0.
    _splitpath_s(ctx->pathText, drive, sizeof drive, dir, sizeof dir, nullptr, 0, nullptr, 0);
    _makepath_s(folder, sizeof folder, drive, dir, nullptr, nullptr);
    return ctx->expressions ? GEESetHelpPath(ctx->expressions, folder, value) : 0;
}

// Detaches the model from an expression whose item is being deleted, then tries to destroy it.
// Fields, crosstabs and graphs must let go first, because GEEDestroyEXP leads to
// GreExpressionDeletePermission, which refuses while any of them still refers to it.
extern "C" BOOL WINAPI GreExpressionItemDeleted(HEC expressions, HEXP hexp) {
    GreEngineContext* ctx = GreContextOfExpressions(expressions);
    if (!ctx) return FALSE;
    const uint32_t expression = GreExpHandle(hexp);
    // Fields that showed it show nothing.
    if (uint32_t* fields = GreCollectFieldsUsingItem(ctx, expression)) {
        // Release is 0 because the expression is destroyed once, further down, after every field
        // has dropped it.
        for (const uint32_t* f = fields; *f; ++f) GreFieldSetFormula(ctx, *f, 0, 0);
        ToolsMemFree(fields);
    }
    // Crosstabs and graphs drop it from their formula lists and series.
    for (uint32_t h = ctx->firstCrosstab; auto* r = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = r->next)
        GreCrosstabUnbindExpression(ctx, h, expression);
    for (const auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK))
                for (uint32_t g = block->firstGraph; auto* graph = GreRecordAs<GreGraphHead>(ctx, g, GRE_KIND_GRAPH);
                     g = graph->next)
                    GreGraphUnbindExpression(ctx, g, expression);
    // What still names it (a condition, a total) keeps it: the library asks first.
    GEEDestroyEXP(expressions, hexp);
    // Sent whether or not the expression was destroyed, so a listener should take the handle as a
    // name for what changed and not as a live expression.
    GreNotify(ctx, 0, GRE_NOTE_FORMULA_BOUND, 0, expression, 0, 0);
    return TRUE;
}

extern "C" BOOL WINAPI GreExpressionDeletePermission(HEC expressions, HEXP expression) {
    GreEngineContext* ctx = GreContextOfExpressions(expressions);
    // Without a model to ask, deletion is refused.
    if (!ctx) return FALSE;
    // No object is excepted, so a single remaining user is enough to keep the expression.
    return GreFindExpressionUser(ctx, GreExpHandle(expression), 0) ? FALSE : TRUE;
}
