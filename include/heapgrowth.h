// What work leaves behind in a program's heaps, for tests that check that memory does
// not pile up. Every heap of the process counts (the C runtime's among them). Rounds of
// the work run before any measure, so that what is set up once (caches, pools, the
// heap checker's own blocks and the freed blocks it holds back for a while) does not
// count; then the heap after n more rounds is compared with the heap after 2n: only
// what each round leaves for good grows between the two, n times over.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The bytes of the blocks in use in every heap of the process.
inline size_t HeapBytesInUse() {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    size_t used = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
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
