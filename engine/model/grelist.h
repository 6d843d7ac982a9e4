// A growing, zero-ended list of 32-bit handles in a block of the tools allocator,
// for the engine's walks that collect objects before they change them.
#pragma once
#include <cstdint>

#include "wendrix.h"

struct GreHandleList {
    uint32_t* items = nullptr;  // zero-ended while not empty
    uint32_t count = 0;
    bool failed = false;        // a growth failed; the list misses entries

    GreHandleList() = default;
    GreHandleList(const GreHandleList&) = delete;
    GreHandleList& operator=(const GreHandleList&) = delete;
    ~GreHandleList() { ToolsMemFree(items); }

    bool add(uint32_t handle) {
        const uint32_t size = (count + 2) * static_cast<uint32_t>(sizeof(uint32_t));
        if (ToolsMemSize(items) < size) {
            // Half again the entries and a few more: a walk over many objects copies the
            // list a few times, not once every sixteen.
            const uint32_t spare = 15 + count / 2;
            auto* grown = static_cast<uint32_t*>(ToolsMemRealloc(items, size + spare * static_cast<uint32_t>(sizeof(uint32_t))));
            if (!grown) {
                failed = true;
                return false;
            }
            items = grown;
        }
        items[count++] = handle;
        items[count] = 0;
        return true;
    }
    // Hands the block to the caller (null when empty), who frees it.
    uint32_t* release() {
        uint32_t* out = items;
        items = nullptr;
        count = 0;
        return out;
    }
    const uint32_t* begin() const { return items; }
    const uint32_t* end() const { return items + count; }
};
