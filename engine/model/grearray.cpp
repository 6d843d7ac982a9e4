// The engine's sorted array of 32-bit values.
#include "grearray.h"

#include <windows.h>

#include <cstring>

#include "greerror.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Keeps distinct signed values in ascending order in one memory block, a header followed directly
// by the entries. Insertion finds the place by a scan from the start, grows the block if needed
// and shifts the larger values up. Growth can move the block, so after an insertion only the
// caller's updated variable may be used, not an older copy of the pointer.
constexpr char kModule[] = "GREARRAY.C";

int32_t* entries(GreArray* array) { return reinterpret_cast<int32_t*>(array + 1); }
const int32_t* entries(const GreArray* array) { return reinterpret_cast<const int32_t*>(array + 1); }

// With the 28-byte header of a 32-bit build, a capacity of 10 takes 28 + 40 = 68 bytes.
uint32_t bytesFor(int32_t capacity) { return sizeof(GreArray) + 4u * static_cast<uint32_t>(capacity); }

void lowMemory() {
    modalloop::Run(nullptr, IDOK,
                   [] { return MessageBoxA(nullptr, "Low Memory", "GRE-Array", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL); });
}

}  // namespace

GreArray* GreArrayCreate(int32_t capacity, int32_t growth) {
    if (capacity < 1) capacity = 1;
    // A growth of at least 1 ensures that each enlargement really gains an entry.
    if (growth < 1) growth = 1;
    auto* array = static_cast<GreArray*>(ToolsMemAlloc(bytesFor(capacity)));
    if (!array) {
        lowMemory();
        return nullptr;
    }
    std::memcpy(array->mark, "ARRAY", 6);
    array->self = array->self2 = array;
    array->growth = growth;
    array->capacity = capacity;
    array->count = 0;
    return array;
}

int GreArrayFree(GreArray* array) {
    if (!array) return 0;
    ToolsMemFree(array->self);
    return 1;
}

int32_t GreArrayCount(const GreArray* array) { return array ? array->count : -1; }

int32_t GreArrayGet(const GreArray* array, int32_t index) {
    if (!array) {
        GreInternalError(kModule, 162);
        return 0;
    }
    // The entry at index count is the spare one: never valid to read.
    if (index < 0 || index >= array->count) {
        GreInternalError(kModule, 164);
        return 0;
    }
    return entries(array)[index];
}

int32_t GreArrayInsert(GreArray** address, int32_t value) {
    if (!address || !*address) return -1;
    GreArray* array = *address;
    // One spare entry is always kept.
    if (array->count + 1 >= array->capacity) {
        // With capacity 4 and 3 entries, 3 + 1 reaches 4 and the block grows first. This happens
        // before the duplicate test, so even a value already present can enlarge the array.
        const int32_t capacity = array->capacity + array->growth;
        auto* grown = static_cast<GreArray*>(ToolsMemRealloc(array->self, bytesFor(capacity)));
        if (!grown) {
            lowMemory();
            return -1;
        }
        // The block may have moved, and GreArrayFree releases the address held in self, so both
        // copies must follow it.
        grown->self = grown->self2 = grown;
        grown->capacity = capacity;
        *address = array = grown;
    }
    int32_t* e = entries(array);
    int32_t at = 0;
    while (at < array->count && e[at] < value) ++at;
    if (at < array->count && e[at] == value) return at;
    // Putting 7 into 2, 5, 9 gives index 2 and moves one entry, 4 bytes; a new largest value moves
    // nothing.
    std::memmove(e + at + 1, e + at, 4u * static_cast<uint32_t>(array->count - at));
    e[at] = value;
    ++array->count;
    return at;
}
