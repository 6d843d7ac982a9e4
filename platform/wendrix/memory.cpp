// Zero-filled memory blocks with their size kept in a header in front of them.
#include "wendrix.h"

#include <cstring>

namespace {

// The header keeps the block 16-byte aligned on both widths.
struct alignas(16) BlockHeader {
    uint32_t size;
};
static_assert(sizeof(BlockHeader) == 16);

BlockHeader* headerOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

}  // namespace

extern "C" {

void* WINAPI ToolsMemAlloc(uint32_t bytes) {
    if (bytes > UINT32_MAX - sizeof(BlockHeader)) return nullptr;
    auto* h = static_cast<BlockHeader*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(BlockHeader) + bytes));
    if (!h) return nullptr;
    h->size = bytes;
    return h + 1;
}

void* WINAPI ToolsMemRealloc(void* block, uint32_t bytes) {
    if (!block) return ToolsMemAlloc(bytes);
    if (bytes > UINT32_MAX - sizeof(BlockHeader)) return nullptr;
    // On failure the old block stays as it was and null is answered.
    auto* h = static_cast<BlockHeader*>(
        HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, headerOf(block), sizeof(BlockHeader) + bytes));
    if (!h) return nullptr;
    h->size = bytes;
    return h + 1;
}

void WINAPI ToolsMemFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, headerOf(block));
}

uint32_t WINAPI ToolsMemSize(const void* block) { return block ? headerOf(block)->size : 0; }

}  // extern "C"
