// The run's cache of freed blocks, one list a size class.
#include "greblockcache.h"

#include <cstring>

#include "grectx.h"
#include "wendrix.h"

namespace {

constexpr uint32_t kClassBytes = 32;
constexpr uint32_t kClasses = 128;  // blocks up to 4 096 bytes
// A page frees its instances and their rows together when it is drawn: each class
// keeps up to 256 KB, enough for a page's worth.
constexpr uint32_t kKeptBytesPerClass = 256 * 1024;

uint32_t classSize(uint32_t bytes) { return bytes == 0 ? kClassBytes : (bytes + kClassBytes - 1) / kClassBytes * kClassBytes; }

}  // namespace

struct GreBlockCache {
    void* head[kClasses];  // a kept block's first word links the next one
    uint32_t count[kClasses];
};

GreBlockCache* GreBlockCacheCreate() { return static_cast<GreBlockCache*>(ToolsMemAlloc(sizeof(GreBlockCache))); }

void GreBlockCacheDestroy(GreBlockCache* cache) {
    if (!cache) return;
    for (void*& head : cache->head)
        while (void* block = head) {
            head = *static_cast<void**>(block);
            ToolsMemFree(block);
        }
    ToolsMemFree(cache);
}

void* GreCacheAlloc(GreEngineContext* ctx, uint32_t bytes) {
    GreBlockCache* cache = ctx ? ctx->blockCache : nullptr;
    const uint32_t size = classSize(bytes);
    if (!cache || bytes > kClassBytes * kClasses) return ToolsMemAlloc(bytes);
    const uint32_t c = size / kClassBytes - 1;
    if (void* block = cache->head[c]) {
        cache->head[c] = *static_cast<void**>(block);
        --cache->count[c];
        std::memset(block, 0, size);
        return block;
    }
    // A whole class, so that the block serves any size of it when it comes back.
    return ToolsMemAlloc(size);
}

void GreCacheFree(GreEngineContext* ctx, void* block) {
    if (!block) return;
    GreBlockCache* cache = ctx ? ctx->blockCache : nullptr;
    const uint32_t size = ToolsMemSize(block);
    if (cache && size && size % kClassBytes == 0 && size <= kClassBytes * kClasses) {
        const uint32_t c = size / kClassBytes - 1;
        if (cache->count[c] < kKeptBytesPerClass / size) {
            *static_cast<void**>(block) = cache->head[c];
            cache->head[c] = block;
            ++cache->count[c];
            return;
        }
    }
    ToolsMemFree(block);
}
