// The engine's list of distinct decimal values or texts.
#include "unique.h"

#include <array>
#include <cstring>
#include <new>
#include <set>

#include "greerror.h"
#include "wendrix.h"

// The list's values in order beside the value block: a value is looked up in a
// logarithmic number of comparisons, where a walk of the block would make counting a
// column of distinct values quadratic. Equality stays what the comparison says (two
// numbers of one value stored in different bytes are one value, and texts are alike
// as lstrcmpA finds them), so the order is the comparison's own.
struct GreUniqueIndex {
    using Cell = std::array<unsigned char, 13>;
    struct NumberLess {
        bool operator()(const Cell& a, const Cell& b) const { return ToolsNumCompare(a.data(), b.data()) < 0; }
    };
    struct TextLess {
        bool operator()(const char* a, const char* b) const { return lstrcmpA(a, b) < 0; }
    };
    std::set<Cell, NumberLess> numbers;
    std::set<const char*, TextLess> texts;  // the list's own copies
};

namespace {
constexpr char kModule[] = "UNIQUE.C";
constexpr uint32_t kCell = 13;
// Values of a new block; a full block doubles, so that each value is copied a few
// times at most however many arrive.
constexpr uint32_t kFirstValues = 100;

void freeValues(GreUniqueList* list, int line) {
    // A value block always has its read pointer; one without is a broken list.
    if (list->values && !list->read) GreInternalError(kModule, line);
    ToolsMemFree(list->values);
    list->values = list->read = nullptr;
    list->capacity = 0;
    list->count = 0;
    delete list->index;
    list->index = nullptr;
}

bool makeRoom(GreUniqueList* list) {
    if (list->capacity / kCell > list->count) return true;
    const uint64_t bytes = list->capacity ? uint64_t{list->capacity} * 2 : uint64_t{kFirstValues} * kCell;
    if (bytes > UINT32_MAX) return false;
    auto* grown = static_cast<unsigned char*>(ToolsMemRealloc(list->values, static_cast<uint32_t>(bytes)));
    if (!grown) return false;
    list->values = list->read = grown;
    list->capacity = static_cast<uint32_t>(bytes);
    return true;
}

GreUniqueIndex* indexOf(GreUniqueList* list) {
    if (!list->index) list->index = new (std::nothrow) GreUniqueIndex;
    return list->index;
}

const char* textAt(const GreUniqueList* list, uint32_t i) {
    const char* text = nullptr;
    std::memcpy(&text, list->values + i * kCell, sizeof text);
    return text;
}
static_assert(sizeof(char*) <= kCell);
}  // namespace

GreUniqueList* GreUniqueListCreate() {
    auto* list = static_cast<GreUniqueList*>(ToolsMemAlloc(sizeof(GreUniqueList)));
    if (list) list->self = list;
    return list;
}

void GreUniqueListReset(GreUniqueList* list) {
    if (list) freeValues(list, 87);
}

void GreUniqueListDestroy(GreUniqueList* list) {
    if (!list) return;
    freeValues(list, 119);
    ToolsMemFree(list->self);
}

// Where memory runs out, the value is not counted.
uint32_t GreUniqueListAdd(GreUniqueList* list, const unsigned char* value) {
    if (!list) return 0;
    if (!value || ToolsNumIsNull(value)) return list->count;
    GreUniqueIndex* index = indexOf(list);
    if (!index) return list->count;
    GreUniqueIndex::Cell cell;
    std::memcpy(cell.data(), value, kCell);
    try {
        const auto [at, added] = index->numbers.insert(cell);
        if (!added) return list->count;
        if (!makeRoom(list)) {
            index->numbers.erase(at);
            return list->count;
        }
    } catch (const std::bad_alloc&) {
        return list->count;
    }
    std::memcpy(list->values + list->count * kCell, value, kCell);
    return ++list->count;
}

uint32_t GreUniqueListAddText(GreUniqueList* list, const char* text) {
    if (!list) return 0;
    if (!text || !*text) return list->count;
    GreUniqueIndex* index = indexOf(list);
    if (!index) return list->count;
    const auto at = index->texts.lower_bound(text);
    if (at != index->texts.end() && lstrcmpA(text, *at) >= 0) return list->count;  // alike
    if (!makeRoom(list)) return list->count;
    const size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length)));
    if (!copy) return list->count;
    std::memcpy(copy, text, length);
    try {
        index->texts.insert(at, copy);
    } catch (const std::bad_alloc&) {
        ToolsMemFree(copy);
        return list->count;
    }
    std::memcpy(list->values + list->count * kCell, &copy, sizeof copy);
    return ++list->count;
}

void GreUniqueListFreeTexts(GreUniqueList* list) {
    if (!list) return;
    for (uint32_t i = 0; i < list->count; ++i) ToolsMemFree(const_cast<char*>(textAt(list, i)));
    freeValues(list, 87);
}
