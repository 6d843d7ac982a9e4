// The engine's pool of freed blocks.
#include "gman.h"

#include <cstddef>
#include <cstring>

#include "greerror.h"
#include "wendrix.h"

namespace {
constexpr char kModule[] = "GMAN.C";
}

Gman* GmanCreate(uint32_t slots) {
    if (slots == 0) GreInternalError(kModule, 45);
    const uint32_t size = static_cast<uint32_t>(offsetof(Gman, slot) + sizeof(void*) * (slots ? slots : 1));
    auto* pool = static_cast<Gman*>(ToolsMemAlloc(size));
    if (!pool) return nullptr;
    pool->size = size;
    pool->slots = slots;
    return pool;
}

int GmanDestroy(Gman* pool) {
    if (!pool) return 1;
    for (uint32_t i = 0; i < pool->slots; ++i) ToolsMemFree(pool->slot[i]);
    ToolsMemFree(pool);
    return 1;
}

// Held blocks stand in slot[0] to slot[held - 1]: a release puts the block on top, an
// allocation takes the top one, so that neither searches the slots.
int GmanRelease(Gman* pool, void* block) {
    if (!block) {
        GreInternalError(kModule, 104);
        return 1;
    }
    if (pool && pool->held < pool->slots) {
        pool->slot[pool->held++] = block;
        return 1;
    }
    ToolsMemFree(block);
    return 1;
}

void* GmanAlloc(Gman* pool, uint32_t* size) {
    if (!size) return nullptr;
    const uint32_t wanted = *size;
    if (pool && pool->held) {
        // The block released last: it fits, or it is grown to fit.
        void* block = pool->slot[pool->held - 1];
        const uint32_t real = ToolsMemSize(block);
        if (real >= wanted) {
            pool->slot[--pool->held] = nullptr;
            *size = real;
            std::memset(block, 0, real);
            return block;
        }
        if (void* grown = ToolsMemRealloc(block, wanted)) {
            pool->slot[--pool->held] = nullptr;
            std::memset(grown, 0, wanted);
            return grown;
        }
    }
    return ToolsMemAlloc(wanted);
}
