// What work leaves behind in a program's heaps and handles, for tests that check that
// memory and handles do not pile up. Every heap of the process counts (the C runtime's among them). Rounds of
// the work run before any measure, so that what is set up once (caches, pools, the
// heap checker's own blocks) does not count, and the freed blocks that heap checking
// holds back are pushed out before each measure; then the heap after n rounds is
// compared with the heap after 2n: only what each round leaves for good grows between
// the two, n times over.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The handles the process holds, counted in the system's table of handles (the
// platform's own count, GetProcessHandleCount, answers 0 under Wine); -1 when the table
// cannot be read.
inline long HandlesInUse() {
    struct Entry {
        USHORT process, creator;
        UCHAR type, flags;
        USHORT handle;
        PVOID object;
        ULONG access;
    };
    struct Table {
        ULONG count;
        Entry handles[1];
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    constexpr ULONG kSystemHandleInformation = 16;
    std::vector<char> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt, buffer.resize(buffer.size() * 2)) {
        ULONG needed = 0;
        if (query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) continue;
        const Table* table = reinterpret_cast<const Table*>(buffer.data());
        long mine = 0;
        for (ULONG i = 0; i < table->count; ++i)
            if (table->handles[i].process == static_cast<USHORT>(GetCurrentProcessId())) ++mine;
        return mine;
    }
    return -1;
}

// The growth of the heaps (bytes a round) and of the handles held (in all) from n rounds
// to 2n rounds of the work.
struct RoundGrowth {
    int64_t heapBytesPerRound = 0;
    long handles = 0;
};

template <typename Round>
RoundGrowth GrowthFromNTo2N(int n, Round&& round) {
    for (int i = 0; i < n; ++i) round();
    const size_t heapAtN = HeapBytesInUse();
    const long handlesAtN = HandlesInUse();
    for (int i = 0; i < n; ++i) round();
    const size_t heapAt2N = HeapBytesInUse();
    const long handlesAt2N = HandlesInUse();
    return {(static_cast<int64_t>(heapAt2N) - static_cast<int64_t>(heapAtN)) / n, handlesAt2N - handlesAtN};
}
