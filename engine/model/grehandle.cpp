// The handle table of a report model.
#include "grehandle.h"

#include <cstring>

#include "wendrix.h"

namespace {

// The next id to issue, shared by every engine window of the process so that a
// handle of one report is never valid in another. 0 is never issued.
uint32_t g_nextHandle = 1;

constexpr uint32_t kFirstCapacity = 64;

uint32_t home(uint32_t handle, uint32_t capacity) {
    // Fibonacci hashing spreads consecutive ids over the table.
    return (handle * 2654435761u) & (capacity - 1);
}

GreObjectSlot* find(const GreObjectTable* table, uint32_t handle) {
    if (!table || !table->slots || handle == 0) return nullptr;
    const uint32_t mask = table->capacity - 1;
    for (uint32_t i = home(handle, table->capacity);; i = (i + 1) & mask) {
        GreObjectSlot* slot = &table->slots[i];
        if (slot->handle == handle) return slot;
        if (slot->handle == 0) return nullptr;
    }
}

void place(GreObjectSlot* slots, uint32_t capacity, const GreObjectSlot& entry) {
    const uint32_t mask = capacity - 1;
    uint32_t i = home(entry.handle, capacity);
    while (slots[i].handle != 0) i = (i + 1) & mask;
    slots[i] = entry;
}

// Keeps the table at most half full.
bool reserve(GreObjectTable* table) {
    if (table->slots && (table->count + 1) * 2 <= table->capacity) return true;
    const uint32_t capacity = table->capacity ? table->capacity * 2 : kFirstCapacity;
    if (capacity < table->capacity || capacity > 0x08000000u) return false;
    auto* slots = static_cast<GreObjectSlot*>(ToolsMemAlloc(capacity * sizeof(GreObjectSlot)));
    if (!slots) return false;
    for (uint32_t i = 0; i < table->capacity; ++i)
        if (table->slots[i].handle) place(slots, capacity, table->slots[i]);
    ToolsMemFree(table->slots);
    table->slots = slots;
    table->capacity = capacity;
    return true;
}

}  // namespace

uint32_t GreObjectTableAdd(GreObjectTable* table, void* record, uint16_t kind) {
    if (!table || !record || !reserve(table)) return 0;
    // Skips ids already present, so that the table stays consistent even when
    // records were entered by another copy of this code in the same process.
    uint32_t handle = 0;
    while (handle == 0) {
        if (g_nextHandle == 0) return 0;  // all ids issued: never wrap round to reuse one
        handle = g_nextHandle++;
        if (find(table, handle)) handle = 0;
    }
    place(table->slots, table->capacity, GreObjectSlot{handle, kind, record});
    ++table->count;
    return handle;
}

void* GreObjectTableLookup(const GreObjectTable* table, uint32_t handle, uint16_t* kind) {
    const GreObjectSlot* slot = find(table, handle);
    if (!slot) return nullptr;
    if (kind) *kind = slot->kind;
    return slot->record;
}

bool GreObjectTableRemove(GreObjectTable* table, uint32_t handle) {
    GreObjectSlot* slot = find(table, handle);
    if (!slot) return false;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const uint32_t mask = table->capacity - 1;
    uint32_t hole = static_cast<uint32_t>(slot - table->slots);
    for (uint32_t i = (hole + 1) & mask; table->slots[i].handle != 0; i = (i + 1) & mask) {
        const uint32_t want = home(table->slots[i].handle, table->capacity);
        // Move the entry into the hole when the hole lies on its probe path.
        const bool onPath = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
        if (onPath) {
            table->slots[hole] = table->slots[i];
            hole = i;
        }
    }
    table->slots[hole] = GreObjectSlot{};
    --table->count;
    return true;
}

void GreObjectTableFree(GreObjectTable* table) {
    if (!table) return;
    ToolsMemFree(table->slots);
    *table = GreObjectTable{};
}
