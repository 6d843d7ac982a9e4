// The run's cache of freed blocks by size: block instances, their text rows and the
// fetched rows are made and freed for every record, and the system heap costs more
// for each of them than the rest of a record's work. A block taken here is a tools
// memory block like any other: whoever frees it may give it back here or free it.
#pragma once
#include <cstdint>

struct GreEngineContext;
struct GreBlockCache;

// A cache of no blocks; null when it cannot be made.
GreBlockCache* GreBlockCacheCreate();
// Frees every kept block and the cache.
void GreBlockCacheDestroy(GreBlockCache* cache);

// A zero-filled block of at least `bytes` bytes, kept or new; null when memory runs out.
// Without a cache (no run) it is a new block of the tools allocator.
void* GreCacheAlloc(GreEngineContext* ctx, uint32_t bytes);
// Gives a block back for reuse, or frees it when its size is not one the cache keeps,
// its size's list is full, or there is no cache.
void GreCacheFree(GreEngineContext* ctx, void* block);
