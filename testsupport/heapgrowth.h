// What work leaves behind in a program's heaps, for tests that check that memory does
// not pile up. Every heap of the process counts (the C runtime's among them). Rounds of
// the work run before any measure, so that what is set up once (caches, pools, the
// heap checker's own blocks) does not count, and the freed blocks that heap checking
// holds back are pushed out before each measure; then the heap after n rounds is
// compared with the heap after 2n: only what each round leaves for good grows between
// the two, n times over.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Heap checking holds each freed block back for a while (the last thousand or so freed
// in a heap), counted as in use: blocks of its own, freed in their place, push those
// out, so that the same small blocks stand held back at every measure.
inline void PushOutHeldBackBlocks(HANDLE heap) {
    constexpr int kBlocks = 4096;
    static void* blocks[kBlocks];
    for (void*& block : blocks) block = HeapAlloc(heap, 0, 8);
    for (void* block : blocks)
        if (block) HeapFree(heap, 0, block);
}

// The bytes of the blocks in use in every heap of the process.
inline size_t HeapBytesInUse() {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    size_t used = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        PushOutHeldBackBlocks(heaps[i]);
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}

// The growth of the heaps from n rounds to 2n rounds of the work, per round (negative
// when they shrank): 0 give or take a few bytes when a round leaves nothing behind.
template <typename Round>
int64_t HeapGrowthPerRound(int n, Round&& round) {
    for (int i = 0; i < n; ++i) round();
    const size_t atN = HeapBytesInUse();
    for (int i = 0; i < n; ++i) round();
    const size_t at2N = HeapBytesInUse();
    return (static_cast<int64_t>(at2N) - static_cast<int64_t>(atN)) / n;
}
