// Names of the named-value lists.
#include "grenames.h"

#include "grectx.h"
#include "greobj.h"

void GreStoreName(char* field, const char* name) {
    std::memset(field, 0, GRE_NAME_SIZE);
    // At most 64 bytes are copied, so the last zeroed byte still ends a longer name.
    std::memcpy(field, name, strnlen(name, GRE_NAME_SIZE - 1));
}

void GreNamedListDeleteAll(GreEngineContext* ctx, uint32_t& first, uint32_t (*erase)(GreEngineContext*, uint32_t)) {
    // The bound is read once, before erase can change the count.
    for (uint32_t n = ctx->handles.count + 1; first && n; --n)
        if (erase(ctx, first) != 0) break;
    first = 0;
}
