// The paged store behind the page's fill rectangles, line segments and text runs: an
// array of fixed-size entries kept in at most 32 segments, each allocated with room
// for 100 entries and grown by 100 up to the store's most entries per segment. Entry
// i lies in segment i / per-segment at position i mod per-segment.
//
// A store is reached through its head pointer and the number of entries used, both
// kept by the owner (the engine context's page stores). Segments move when they grow:
// keep indexes, not entry addresses, across adds.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
// One segment: the entries it has room for, and the entries themselves.
struct GreStoreSegment {
    uint16_t capacity;
    void* entries;
};
// The store's head: the number of segment slots (always 32) and the segment table.
struct GreStoreHead {
    uint32_t slotCount;
    GreStoreSegment* segments;
};
#pragma pack(pop)
#if defined(__i386__)
static_assert(sizeof(GreStoreSegment) == 6);
static_assert(sizeof(GreStoreHead) == 8);
#endif

constexpr uint32_t GRE_STORE_SEGMENTS = 32;
constexpr uint16_t GRE_STORE_GROWTH = 100;

// What a store holds: the entry size, the most entries in one segment, and the size
// of the head (a store whose head carries more than the segment table, as the text
// runs' head with its text copies, says so here).
struct GreStoreShape {
    uint32_t entrySize;
    uint16_t perSegment;
    uint32_t headSize;
};

// The most entries a store of this shape takes.
constexpr uint32_t GreStoreLimit(const GreStoreShape& shape) { return GRE_STORE_SEGMENTS * shape.perSegment; }

// Room for entry number `count` (the next one), zero-filled: its address, valid until
// the next add. Makes the head and the table on first use. Null when the store is full
// or memory runs out; the store is then as it was. The caller fills the entry and
// counts it (count + 1); an entry it does not count is reused by the next add.
void* GreStoreReserve(GreStoreHead** head, uint32_t count, const GreStoreShape& shape);

// Entry i, or null when i is not below count.
void* GreStoreEntry(const GreStoreHead* head, uint32_t count, uint32_t index, const GreStoreShape& shape);

// Frees every segment, the table and the head; head becomes null and count 0. Whatever
// the entries own is the caller's to free first.
void GreStoreFree(GreStoreHead** head, uint32_t* count);
