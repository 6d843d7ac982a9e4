// A pool of freed memory blocks kept for reuse: a run makes a few of them for the
// many small blocks it allocates and frees row after row.
#pragma once
#include <cstddef>
#include <cstdint>

struct Gman {
    uint32_t size;   // bytes of the pool record
    uint32_t slots;
    uint32_t held;   // blocks in the slots: slot[0] to slot[held - 1]
    void* slot[];    // slots entries, each a block or null
};
#if defined(__i386__)
static_assert(offsetof(Gman, slot) == 12);
#endif

// A pool with that many slots, all empty; null when it cannot be allocated.
Gman* GmanCreate(uint32_t slots);
// Frees every held block and the pool. Answers 1.
int GmanDestroy(Gman* pool);
// Keeps the block in the slot after the held ones, or frees it when every slot is taken.
int GmanRelease(Gman* pool, void* block);
// A zero-filled block of at least *size bytes: the block released last when it is big
// enough (*size becomes its real size) or can be grown to the size, else a new one.
// Null when memory runs out.
void* GmanAlloc(Gman* pool, uint32_t* size);
