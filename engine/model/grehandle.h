// Object handles: 32-bit ids that the engine issues for the records of a report
// model and looks up in a table of its own. An id is never issued twice in a
// process, so a handle kept after its object was deleted, or one made up by a
// caller, is simply not found, on every width.
#pragma once
#include <cstdint>

struct GreObjectSlot {
    uint32_t handle;  // 0: free
    uint16_t kind;
    void* record;
};

// Open addressing with linear probing; zero-filled means empty.
struct GreObjectTable {
    GreObjectSlot* slots;
    uint32_t capacity;  // a power of two, or 0 before the first add
    uint32_t count;
};

// Issues a new handle for the record and enters it; 0 when the table cannot grow.
uint32_t GreObjectTableAdd(GreObjectTable* table, void* record, uint16_t kind);
// The record of a handle (and its kind), or null when the handle is not in the table.
void* GreObjectTableLookup(const GreObjectTable* table, uint32_t handle, uint16_t* kind);
// Takes a handle out of the table; false when it was not there.
bool GreObjectTableRemove(GreObjectTable* table, uint32_t handle);
// Frees the table's own memory (not the records).
void GreObjectTableFree(GreObjectTable* table);
