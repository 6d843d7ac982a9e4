/*
 * Replaces the C runtime's free in the import tables of the program and of named libraries, so
 * that freed blocks are filled and queued instead of released. The queue is one global ring shared
 * by the replaced functions and guarded by a lock; its oldest block goes back to the heap when a
 * limit is reached, and the rest when the watch ends. A block whose filling has changed by then
 * counts as overwritten. An exception filter reports faults that nothing handled.
 */
#include "freed_memory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

#include "failing_allocation.h"

namespace {

using Free = void(__cdecl*)(void*);

constexpr unsigned char kFilling = 0xFE;
// Blocks and bytes held back at most: past them the oldest goes back to the heap.
constexpr size_t kHeldBlocks = size_t(1) << 16;
// 256 << 20 is 256 MiB, counted by the sizes _msize reports.
constexpr size_t kHeldBytes = size_t(256) << 20;

struct HeldBlock {
    void* at;
    size_t size;
};

// A ring: the oldest block is at first and the next free place is (first + count) % kHeldBlocks.
// The field bytes is the sum of the held sizes and must change together with count.
struct Held {
    Free free = nullptr;
    HeldBlock blocks[kHeldBlocks];
    size_t first = 0, count = 0, bytes = 0, overwritten = 0;
    char what[256] = {};
};
Held g_held;
SRWLOCK g_lock = SRWLOCK_INIT;

bool intact(const HeldBlock& block) {
    const auto* bytes = static_cast<const unsigned char*>(block.at);
    for (size_t i = 0; i < block.size; ++i)
        if (bytes[i] != kFilling) return false;
    return true;
}

// Needs g_lock held and count above 0. It calls the saved free, since heldFree would queue the
// block again.
void letOldestGo() {
    HeldBlock& oldest = g_held.blocks[g_held.first];
    if (!intact(oldest)) ++g_held.overwritten;
    g_held.free(oldest.at);
    g_held.bytes -= oldest.size;
    g_held.first = (g_held.first + 1) % kHeldBlocks;
    --g_held.count;
}

void __cdecl heldFree(void* at) {
    if (!at) return;
    // The size must be read while the block is still allocated; it bounds both the filling and the
    // later check.
    const size_t size = _msize(at);
    if (size == static_cast<size_t>(-1)) return;
    std::memset(at, kFilling, size);
    AcquireSRWLockExclusive(&g_lock);
    while (g_held.count && (g_held.count == kHeldBlocks || g_held.bytes + size > kHeldBytes)) letOldestGo();
    // Room was made above, so this place is unoccupied. The loop stops at an empty ring, which
    // lets a block larger than the byte limit be held alone.
    g_held.blocks[(g_held.first + g_held.count) % kHeldBlocks] = {at, size};
    ++g_held.count;
    g_held.bytes += size;
    ReleaseSRWLockExclusive(&g_lock);
}

LONG WINAPI onUnhandled(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    // For an access violation the second parameter is the address that was read or written.
    const ULONG_PTR address = record->NumberParameters >= 2 ? record->ExceptionInformation[1] : 0;
    std::fprintf(stderr, "\n%s: exception %08lX at %p (data address %p) with freed memory filled\n", g_held.what,
                 record->ExceptionCode, record->ExceptionAddress, reinterpret_cast<void*>(address));
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

FreedMemoryWatch::FreedMemoryWatch(const std::string& what, std::initializer_list<const char*> libraries) {
    void** slot = ImportSlot(GetModuleHandleA(nullptr), "msvcrt.dll", "free");
    if (!slot) return;
    lstrcpynA(g_held.what, what.c_str(), sizeof g_held.what);
    // Saved before the import is replaced; afterwards the slot would yield heldFree, and letting a
    // block go would call back into it.
    g_held.free = reinterpret_cast<Free>(*slot);
    g_held.first = g_held.count = g_held.bytes = g_held.overwritten = 0;
    frees_.push_back(std::make_unique<ReplacedImport>(GetModuleHandleA(nullptr), "msvcrt.dll", "free",
                                                      reinterpret_cast<void*>(&heldFree)));
    for (const char* library : libraries)
        frees_.push_back(std::make_unique<ReplacedImport>(GetModuleHandleA(library), "msvcrt.dll", "free",
                                                          reinterpret_cast<void*>(&heldFree)));
    formerFilter_ = SetUnhandledExceptionFilter(onUnhandled);
}

FreedMemoryWatch::~FreedMemoryWatch() {
    if (frees_.empty()) return;
    frees_.clear();
    SetUnhandledExceptionFilter(formerFilter_);
    AcquireSRWLockExclusive(&g_lock);
    while (g_held.count) letOldestGo();
    ReleaseSRWLockExclusive(&g_lock);
}

bool FreedMemoryWatch::armed() const {
    if (frees_.empty()) return false;
    for (const auto& free : frees_)
        if (!free->armed()) return false;
    return true;
}

// Adds the damaged blocks still in the ring to those counted as they were let go.
size_t FreedMemoryWatch::overwritten() const {
    AcquireSRWLockExclusive(&g_lock);
    size_t count = g_held.overwritten;
    for (size_t i = 0; i < g_held.count; ++i)
        if (!intact(g_held.blocks[(g_held.first + i) % kHeldBlocks])) ++count;
    ReleaseSRWLockExclusive(&g_lock);
    return count;
}
