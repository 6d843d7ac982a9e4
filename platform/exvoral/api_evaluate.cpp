// Exports: evaluation from the compiled form.
#include <climits>
#include <cstring>

#include "api.h"
#include "context.h"
#include "nodes.h"
#include "wendrix.h"

using namespace exv;

namespace {

// Marks the context busy while its callbacks run, so that destroying it meanwhile is safe.
struct BusyGuard {
    Context* ctx;
    // The count goes up here and releaseContext is its counterpart in the destructor, so it also
    // runs when an exception passes through on its way to guarded.
    explicit BusyGuard(Context* c) : ctx(c) { ++ctx->busy; }
    ~BusyGuard() { releaseContext(ctx); }
};

// Sets error only when it returns false. The value may have been touched by then, so callers must
// not use it after a failure.
bool evaluate(HEC context, HEXP expression, Value& v, long& error) {
    Context* ctx = findContext(context);
    Expression* e = ctx ? ctx->find(expression) : nullptr;
    if (!e) {
        error = GEE_ERR_BAD_HANDLE;
        return false;
    }
    const BodyPtr body = e->body;  // a callback may replace or destroy the expression
    if (!body) {
        // An expression without a compiled body reports the code stored with it, or the general
        // one if none was stored.
        error = e->brokenCode ? e->brokenCode : long{GEE_ERR_BROKEN};
        return false;
    }
    // Declared after body and therefore destroyed before it, so the compiled form is still held
    // while the context is released.
    BusyGuard busy(ctx);
    EvalEnv env{ctx, context, expression};
    const bool ok = body->root->eval(env, v);
    // Taken from the held body and not from e, which a callback may have destroyed during eval.
    v.type = body->type;
    // A node may fail without naming a reason; a zero code then becomes GEE_ERR_BAD_VALUE.
    if (!ok) error = env.error ? env.error : long{GEE_ERR_BAD_VALUE};
    return ok;
}

BOOL failWith(long code) {
    SetLastError(static_cast<DWORD>(code));
    return FALSE;
}

}  // namespace

extern "C" {

BOOL WINAPI GEEEvaluateExpression(HEC context, HEXP expression, LONG size, void* buffer) {
    return guarded<BOOL>(FALSE, [&] {
        Value v;
        long error = 0;
        // The evaluation comes before the check of the buffer, so callbacks run even if the buffer
        // is then refused.
        if (!evaluate(context, expression, v, error)) return failWith(error);
        if (!buffer || size < 0) return failWith(GEE_ERR_BAD_VALUE);
        if (v.type != Type::String) {
            // Values other than strings are handed over as a cell of 13 bytes. A size of 12 is
            // refused and nothing is written.
            if (size < 13) return failWith(GEE_ERR_BAD_VALUE);
            std::memcpy(buffer, v.cell, 13);
            return TRUE;
        }
        // For strings, size 0 asks for the length. The buffer must then hold four bytes, which
        // receive the count without the NUL, 3 for "abc".
        if (size == 0) {
            const uint32_t n = static_cast<uint32_t>(v.text.size());
            std::memcpy(buffer, &n, sizeof n);
            return TRUE;
        }
        copyOut(v.text, size, static_cast<LPSTR>(buffer));
        return TRUE;
    });
}

BOOL WINAPI GEEEvaluateExpressionExt(HEC context, HEXP expression, LONG* size, void** buffer) {
    return guarded<BOOL>(FALSE, [&] {
        if (!size || !buffer) return failWith(GEE_ERR_BAD_VALUE);
        Value v;
        long error = 0;
        if (!evaluate(context, expression, v, error)) return failWith(error);
        // Whatever the type, the caller receives text: a string is moved out and other values are
        // formatted.
        const std::string text = v.type == Type::String ? std::move(v.text) : valueText(v);
        // Keeps the length plus one within LONG, so the two casts below cannot wrap.
        if (text.size() >= static_cast<size_t>(LONG_MAX)) return failWith(GEE_ERR_NO_MEMORY);
        const uint32_t needed = static_cast<uint32_t>(text.size() + 1);
        // The block is the caller's, from the tools allocator; it grows when too small.
        if (!*buffer || ToolsMemSize(*buffer) < needed) {
            // The result goes into a local first, so that on failure *buffer still holds the
            // caller's block.
            void* grown = ToolsMemRealloc(*buffer, needed);
            if (!grown) return failWith(GEE_ERR_NO_MEMORY);
            *buffer = grown;
        }
        // Copies the NUL along, as needed counts it: "abc" takes 4 bytes, and 4 is also what *size
        // reports.
        std::memcpy(*buffer, text.c_str(), needed);
        *size = static_cast<LONG>(needed);
        return TRUE;
    });
}

}  // extern "C"
