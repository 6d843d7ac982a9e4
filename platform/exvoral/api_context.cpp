// Exports: contexts, their settings and their items.
#include <cstring>

#include "api.h"
#include "context.h"
#include "functions.h"
#include "lexer.h"

using namespace exv;

namespace {

// The bound is checked before record->arguments is read, so a larger count never drives the loop.
constexpr WORD kMaxHostArguments = 8;

// WORD is unsigned, so one comparison covers the whole range from 0 to GEE_TYPE_STRING.
bool validType(WORD t) { return t <= GEE_TYPE_STRING; }

}  // namespace

extern "C" {

// The last two parameters are accepted and ignored. An exception during registration comes back as
// a null handle with the last error set.
HEC WINAPI GEECreateEC(LONG_PTR creationValue, GEELINKPROC link, LONG_PTR, LONG_PTR) {
    return guarded<HEC>(nullptr, [&] { return registerContext(creationValue, link); });
}

BOOL WINAPI GEEDestroyEC(HEC context) {
    return guarded<BOOL>(FALSE, [&] { return unregisterContext(context) ? TRUE : FALSE; });
}

// Returns the value held before, so a caller can put it back. An unknown context also gives 0,
// which cannot be told from a stored 0.
LONG_PTR WINAPI GEESetUserLong(HEC context, LONG_PTR value) {
    Context* ctx = findContext(context);
    if (!ctx) return 0;
    const LONG_PTR old = ctx->userLong;
    ctx->userLong = value;
    return old;
}

LONG_PTR WINAPI GEEGetUserLong(HEC context) {
    const Context* ctx = findContext(context);
    return ctx ? ctx->userLong : 0;
}

BOOL WINAPI GEESetDelPermissionCallback(HEC context, GEEDELPERMISSIONPROC procedure) {
    Context* ctx = findContext(context);
    if (!ctx) return FALSE;
    ctx->deletePermission = procedure;
    return TRUE;
}

BOOL WINAPI GEESetHelpPath(HEC context, LPCSTR directory, LONG value) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        if (!ctx) return FALSE;
        // A null directory is stored as an empty text. The assignment may allocate, which is why
        // this setter runs inside guarded and the plain ones above do not.
        ctx->helpDirectory = directory ? directory : "";
        ctx->helpValue = value;
        return TRUE;
    });
}

BOOL WINAPI FUNDefineFunctions(HEC context) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        if (!ctx) return FALSE;
        size_t n;
        const NativeFunction* fns = nativeFunctions(n);
        // A failed add does not stop the loop: the remaining functions are still added, and the
        // result is FALSE if even one was refused.
        BOOL all = TRUE;
        for (size_t i = 0; i < n; ++i) {
            Item item;
            item.kind = GEE_ITEM_FUNCTION;
            item.name = fns[i].name;
            // Date and String results keep their type; whatever else the table holds counts as
            // Number.
            item.type = fns[i].result == Arg::Date ? Type::Date : fns[i].result == Arg::String ? Type::String : Type::Number;
            // The item points into the table, so the table has to outlive the items made from it.
            item.native = &fns[i];
            if (!ctx->addItem(std::move(item))) all = FALSE;
        }
        return all;
    });
}

BOOL WINAPI GEEAddExpressionItem(HEC context, const GEEITEM* record) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        if (!ctx || !record) return FALSE;
        if ((record->kind != GEE_ITEM_VALUE && record->kind != GEE_ITEM_FUNCTION) || !validType(record->dataType))
            return FALSE;
        // The name is a fixed array that need not be terminated. The search stays inside it, and a
        // name that fills it without a NUL is refused; "ab" followed by NUL gives a length of 2.
        const void* nul = std::memchr(record->name, 0, sizeof record->name);
        if (!nul) return FALSE;
        Item item;
        item.kind = record->kind;
        item.type = static_cast<Type>(record->dataType);
        item.name.assign(record->name, static_cast<const char*>(nul) - record->name);
        item.category = record->category;
        if (record->callbackName) item.callbackName = record->callbackName;
        item.callback = record->callback;
        // A procedure in the record wins. The context's link procedure is asked only when there is
        // none, but a name was given.
        if (!item.callback && !item.callbackName.empty() && ctx->link) item.callback = ctx->link(item.callbackName.c_str());
        // Values need a callback just as functions do, so the check comes before the two kinds
        // part.
        if (!item.callback) {
            SetLastError(GEE_ERR_NO_CALLBACK);
            return FALSE;
        }
        if (item.kind == GEE_ITEM_FUNCTION) {
            // Too many arguments refuse the whole record; the list is not shortened to eight.
            if (record->argumentCount > kMaxHostArguments) return FALSE;
            for (WORD i = 0; i < record->argumentCount; ++i) {
                const GEEARG& a = record->arguments[i];
                if (!validType(a.dataType)) return FALSE;
                item.args.push_back(a);
            }
        }
        // The item is added only after every check has passed, so a refused record leaves no
        // half-made item in the context.
        return ctx->addItem(std::move(item)) ? TRUE : FALSE;
    });
}

BOOL WINAPI GEEDeleteExpItem(HEC context, int kind, LPCSTR name, GEEITEMDELETEDPROC procedure) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        // The tests run from left to right, so deleteItem is reached only with a known context and
        // a name that is not null.
        return ctx && name && ctx->deleteItem(kind, name, procedure) ? TRUE : FALSE;
    });
}

BOOL WINAPI GEERenameExpressionItem(HEC context, int kind, LPCSTR oldName, LPCSTR newName) {
    return guarded<BOOL>(FALSE, [&] {
        Context* ctx = findContext(context);
        return ctx && oldName && newName && ctx->renameItem(kind, oldName, newName) ? TRUE : FALSE;
    });
}

BOOL WINAPI GEEIsItemUsed(HEC context, HEXP expression, int kind, LPCSTR name) {
    return guarded<BOOL>(FALSE, [&] {
        const Context* ctx = findContext(context);
        // The expression is searched for in the given context only; an unknown one gives FALSE,
        // just like an item that is not used.
        const Expression* e = ctx ? ctx->find(expression) : nullptr;
        return e && name && ctx->uses(*e, kind, name) ? TRUE : FALSE;
    });
}

BOOL WINAPI GEEValidName(HEC context, LPCSTR name, LONG) {
    return guarded<BOOL>(FALSE, [&] {
        const Context* ctx = findContext(context);
        // A well-formed name is still refused when a function of the context bears it. Existing
        // value items are not looked up here.
        return ctx && name && isValidName(name) && !ctx->findFunction(name) ? TRUE : FALSE;
    });
}

BOOL WINAPI GEEInputNameIsKeyword(LPCSTR name, LPCSTR alias) {
    // One reserved word among the two is enough, and a null argument is skipped.
    return (name && isReservedWord(name)) || (alias && isReservedWord(alias)) ? TRUE : FALSE;
}

HMODULE WINAPI FUNModuleHandle(LPCSTR name) {
    HMODULE self = libraryModule();
    // Answers with this library's own module, and only if it exports the given name; otherwise
    // null.
    return name && self && GetProcAddress(self, name) ? self : nullptr;
}

}  // extern "C"
