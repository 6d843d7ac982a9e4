// A growable array of distinct signed 32-bit values kept in ascending order.
// Growing moves the block, so the operations that may grow it take the address of
// the caller's array variable and update it.
#pragma once
#include <cstddef>
#include <cstdint>

struct GreArray {
    char mark[6];       // "ARRAY"
    GreArray* self;     // the block's own address (used to free it)
    GreArray* self2;    // and again
    int32_t growth;     // entries added at each growth, at least 1
    int32_t capacity;   // entries, at least 1
    int32_t count;
    // capacity entries follow
};
#if defined(__i386__)
static_assert(sizeof(GreArray) == 28);
#endif

// capacity and growth below 1 become 1. Null (after a "Low Memory" box) on failure.
GreArray* GreArrayCreate(int32_t capacity, int32_t growth);
int GreArrayFree(GreArray* array);
// The count, -1 for no array.
int32_t GreArrayCount(const GreArray* array);
// The entry at an index; a missing array or an index outside [0, count) is
// reported as an internal error and gives 0.
int32_t GreArrayGet(const GreArray* array, int32_t index);
// Inserts a value in order (an equal value is not inserted again) and answers its
// index; -1 for no array or when growing fails (the array keeps its entries).
int32_t GreArrayInsert(GreArray** array, int32_t value);
