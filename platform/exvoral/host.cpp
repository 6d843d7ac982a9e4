// Calls into the caller's named values and functions, and the string results they give.
#include <algorithm>
#include <cstring>

#include "context.h"
#include "nodes.h"
#include "wendrix.h"

namespace exv {

namespace {

// Runs one callback with a result of the item's type (README: Callbacks).
template <class Call>
bool callHost(EvalEnv& env, const Item& item, Value& out, Call&& call) {
    if (!item.callback) return env.fail(GEE_ERR_NO_CALLBACK);
    out.type = item.type;
    if (item.type != Type::String) {
        uint8_t cell[13] = {};  // a callback that writes nothing answers null
        void* p = cell;
        if (!call(13, &p)) return env.fail(GEE_ERR_CALLBACK_FAILED);
        if (cell[0] > 12) return env.fail(GEE_ERR_BAD_VALUE);
        std::memcpy(out.cell, cell, 13);
        return true;
    }
    void* block = env.ctx->takeBlock();
    if (!block) return env.fail(GEE_ERR_NO_MEMORY);
    static_cast<char*>(block)[0] = 0;
    void* p = block;
    const BOOL ok = call(static_cast<WORD>(std::min<uint32_t>(ToolsMemSize(block), 0xFFFF)), &p);
    if (p) block = p;  // the callback may have moved the block
    if (ok) {
        const char* s = static_cast<const char*>(block);
        out.text.assign(s, strnlen(s, ToolsMemSize(block)));
    }
    env.ctx->giveBlock(block);
    return ok ? true : env.fail(GEE_ERR_CALLBACK_FAILED);
}

}  // namespace

bool callHostValue(EvalEnv& env, const Item& item, Value& out) {
    const auto cb = reinterpret_cast<GEEVALUEPROC>(reinterpret_cast<void (*)()>(item.callback));
    return callHost(env, item, out,
                    [&](WORD size, void** result) { return cb(env.hec, env.hexp, size, result, item.name.c_str()); });
}

bool callHostFunction(EvalEnv& env, const Item& item, void** argv, Value& out) {
    const auto cb = reinterpret_cast<GEEFUNCTIONPROC>(reinterpret_cast<void (*)()>(item.callback));
    return callHost(env, item, out, [&](WORD size, void** result) {
        return cb(env.hec, env.hexp, size, result, item.name.c_str(), argv);
    });
}

}  // namespace exv

extern "C" BOOL WINAPI FUNStrVarResult(void** result, WORD size, LPCSTR text) {
    if (!result || !*result) return FALSE;
    if (!text) text = "";
    const size_t needed = std::strlen(text) + 1;
    if (needed > 0xFFFFFFFFu) return FALSE;
    if (size == 0) {  // a size query: the needed size as a 32-bit word
        const uint32_t n = static_cast<uint32_t>(needed);
        std::memcpy(*result, &n, sizeof n);
        return TRUE;
    }
    // The result is a block of the tools allocator; it grows to hold the whole text.
    if (ToolsMemSize(*result) < needed) {
        void* grown = ToolsMemRealloc(*result, static_cast<uint32_t>(needed));
        if (!grown) return FALSE;
        *result = grown;
    }
    std::memcpy(*result, text, needed);
    return TRUE;
}
