// The paged store: segments of entries in blocks of the tools allocator.
#include "grestore.h"

#include <algorithm>

#include "wendrix.h"

// The entry's place follows from count alone: with 250 entries per segment, entry 620 is segment
// 2, position 120. The same shape must be passed on every call for a store, or entries are looked
// for in the wrong place.
void* GreStoreReserve(GreStoreHead** head, uint32_t count, const GreStoreShape& shape) {
    if (!head || shape.perSegment == 0 || shape.entrySize == 0) return nullptr;
    const uint32_t segment = count / shape.perSegment;
    const uint32_t position = count % shape.perSegment;
    if (segment >= GRE_STORE_SEGMENTS) return nullptr;  // full

    if (!*head) {
        auto* made = static_cast<GreStoreHead*>(ToolsMemAlloc(std::max<uint32_t>(shape.headSize, sizeof(GreStoreHead))));
        if (!made) return nullptr;
        // Segment capacities are read below without being set here, so the table is expected to
        // come zeroed.
        made->segments = static_cast<GreStoreSegment*>(ToolsMemAlloc(GRE_STORE_SEGMENTS * sizeof(GreStoreSegment)));
        if (!made->segments) {
            // The head is handed to the owner only once its table exists, so a failure leaves the
            // owner's pointer null.
            ToolsMemFree(made);
            return nullptr;
        }
        made->slotCount = GRE_STORE_SEGMENTS;
        *head = made;
    }

    GreStoreSegment& seg = (*head)->segments[segment];
    if (position >= seg.capacity) {
        // Room in steps of 100 up to the entry, never beyond the segment's most; the
        // block may move.
        const uint32_t steps = position / GRE_STORE_GROWTH + 1;
        // Position 120 gives 2 steps and room for 200; position 249 gives 3 steps, cut from 300 to
        // 250.
        const uint32_t grown = std::min<uint32_t>(steps * GRE_STORE_GROWTH, shape.perSegment);
        void* entries = ToolsMemRealloc(seg.entries, grown * shape.entrySize);
        // Pointer and capacity change only after the growth succeeded, so they stay in step.
        if (!entries) return nullptr;
        seg.entries = entries;
        seg.capacity = static_cast<uint16_t>(grown);
    }
    auto* entry = static_cast<char*>(seg.entries) + size_t{position} * shape.entrySize;
    std::fill(entry, entry + shape.entrySize, char{0});  // an entry reserved before and not counted
    return entry;
}

void* GreStoreEntry(const GreStoreHead* head, uint32_t count, uint32_t index, const GreStoreShape& shape) {
    if (!head || index >= count || shape.perSegment == 0) return nullptr;
    const uint32_t segment = index / shape.perSegment;
    const uint32_t position = index % shape.perSegment;
    if (segment >= GRE_STORE_SEGMENTS) return nullptr;
    const GreStoreSegment& seg = head->segments[segment];
    // Also catches a segment that has no room yet, whose capacity is 0.
    if (position >= seg.capacity) return nullptr;
    return static_cast<char*>(seg.entries) + size_t{position} * shape.entrySize;
}

// The entries go before the table that points to them, and the table before the head. The count is
// cleared even when no head was made.
void GreStoreFree(GreStoreHead** head, uint32_t* count) {
    if (head && *head) {
        if ((*head)->segments) {
            for (uint32_t i = 0; i < GRE_STORE_SEGMENTS; ++i) ToolsMemFree((*head)->segments[i].entries);
            ToolsMemFree((*head)->segments);
        }
        ToolsMemFree(*head);
        *head = nullptr;
    }
    if (count) *count = 0;
}
