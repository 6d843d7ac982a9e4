// Exports: making, destroying and querying expressions.
#include <algorithm>
#include <cstring>

#include "api.h"
#include "context.h"

using namespace exv;

namespace exv {

// Without a buffer or with a size below 1 nothing is written, not even a NUL, and the result is 0.
LONG copyOut(const std::string& s, LONG size, LPSTR buffer) {
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the NUL. "abcdef" with size 4 gives min(6, 3) = 3, so "abc" and a NUL
    // are written and 3 is returned. Size 1 leaves only the NUL.
    const size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return static_cast<LONG>(n);
}

}  // namespace exv

namespace {

// Result of a lookup. Only e decides whether it counts as found, and e is set only through a
// context, so a true result means that both pointers can be used.
struct Found {
    Context* ctx = nullptr;
    Expression* e = nullptr;
    explicit operator bool() const { return e != nullptr; }
};

Found lookup(HEC context, HEXP expression) {
    Found f;
    f.ctx = findContext(context);
    if (f.ctx) f.e = f.ctx->find(expression);
    return f;
}

}  // namespace

extern "C" {

HEXP WINAPI GEEParseString(HEC context, LPCSTR text, LPCSTR name, GEEERROR* error, LONG* info) {
    return guarded<HEXP>(nullptr, [&]() -> HEXP {
        // Starts as no error and is passed to create by reference, so a failed parse can leave its
        // code there.
        GEEERROR e{0, 0, GEE_ERR_NONE};
        Expression* x = nullptr;
        Context* ctx = findContext(context);
        if (!ctx) e.code = GEE_ERR_BAD_HANDLE;
        else if (!text) e.code = GEE_ERR_EMPTY;
        else x = ctx->create(text, name ? name : "", e);
        if (error) *error = e;
        // One field carries two meanings: the data type on success, the error code on failure.
        // Only the returned handle tells which.
        if (info) *info = x ? static_cast<LONG>(x->type) : e.code;
        return x ? toHexp(x->id) : nullptr;
    });
}

HEXP WINAPI GEECloneExpression(HEC context, HEXP expression, LPCSTR name, GEEERROR* error) {
    return guarded<HEXP>(nullptr, [&]() -> HEXP {
        // Starts with the answer for a failed lookup, the one case in which create is not called.
        GEEERROR e{0, 0, GEE_ERR_BAD_HANDLE};
        Expression* copy = nullptr;
        if (Found f = lookup(context, expression)) {
            const std::string text = f.e->text;  // create may move the list
            // The clone is built from the text in the same way as a new expression, not by copying
            // the compiled form. f.e is not used after this call.
            copy = f.ctx->create(text, name ? name : "", e);
        }
        if (error) *error = e;
        return copy ? toHexp(copy->id) : nullptr;
    });
}

BOOL WINAPI GEEDestroyEXP(HEC context, HEXP expression) {
    return guarded<BOOL>(FALSE, [&] {
        Found f = lookup(context, expression);
        // The lookup is tested first, so destroy gets only an expression found in this context.
        return f && f.ctx->destroy(*f.e) ? TRUE : FALSE;
    });
}

LONG WINAPI GEEGetExpressionCount(HEC context) {
    const Context* ctx = findContext(context);
    return ctx ? static_cast<LONG>(ctx->count()) : 0;
}

HEXP WINAPI GEEHEXPFromOrdinal(HEC context, LONG ordinal) {
    const Context* ctx = findContext(context);
    // Negative ordinals are refused before the cast, which would turn -1 into a huge index.
    if (!ctx || ordinal < 0) return nullptr;
    const Expression* e = ctx->at(static_cast<size_t>(ordinal));
    return e ? toHexp(e->id) : nullptr;
}

LONG WINAPI GEEGetExpressionOrdinal(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    // Reports failure as -1, because 0 is an ordinal that GEEHEXPFromOrdinal accepts.
    return f ? f.ctx->ordinalOf(f.e) : -1;
}

LONG WINAPI GEEGetExpressionText(HEC context, HEXP expression, LONG size, LPSTR buffer) {
    const Found f = lookup(context, expression);
    // The result is the number of characters copied, which is less than the text's length when the
    // buffer is short. A buffer of GEEGetExpressionTextLength plus one takes the whole text.
    return f ? copyOut(f.e->text, size, buffer) : 0;
}

LONG WINAPI GEEGetExpressionName(HEC context, HEXP expression, LONG size, LPSTR buffer) {
    const Found f = lookup(context, expression);
    return f ? copyOut(f.e->name, size, buffer) : 0;
}

LONG WINAPI GEEGetExpressionTextLength(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    // Does not count the NUL.
    return f ? static_cast<LONG>(f.e->text.size()) : 0;
}

LONG WINAPI GEEGetExpressionNameLength(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    return f ? static_cast<LONG>(f.e->name.size()) : 0;
}

BOOL WINAPI GEEIsExpNameGenerated(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    return f && f.e->generated ? TRUE : FALSE;
}

SHORT WINAPI GEEGetExpressionDataType(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    // An unknown expression gives -1 and not 0, since 0 lies within the range of type codes.
    return f ? static_cast<SHORT>(f.e->type) : static_cast<SHORT>(-1);
}

BOOL WINAPI GEEIsExpressionSimple(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    return f && f.e->simple ? TRUE : FALSE;
}

BOOL WINAPI GEEIsExpressionSimpleInput(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    return f && f.e->simpleInput ? TRUE : FALSE;
}

LONG WINAPI GEEGetSimpleInputSubClass(HEC context, HEXP expression) {
    const Found f = lookup(context, expression);
    // 0 is also the answer for an unknown expression, so the handle has to be known as good for
    // the value to mean anything.
    return f ? f.e->subclass : 0;
}

}  // extern "C"
