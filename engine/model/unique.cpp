// The engine's list of distinct decimal values or texts.
#include "unique.h"

#include <cstring>

#include "greerror.h"
#include "wendrix.h"

namespace {
constexpr char kModule[] = "UNIQUE.C";
constexpr uint32_t kCell = 13;
constexpr uint32_t kStep = 100 * kCell;  // room for 100 more values

void freeValues(GreUniqueList* list, int line) {
    // A value block always has its read pointer; one without is a broken list.
    if (list->values && !list->read) GreInternalError(kModule, line);
    ToolsMemFree(list->values);
    list->values = list->read = nullptr;
    list->capacity = 0;
    list->count = 0;
}
bool makeRoom(GreUniqueList* list) {
    if (list->capacity / kCell > list->count) return true;
    auto* grown = static_cast<unsigned char*>(ToolsMemRealloc(list->values, list->capacity + kStep));
    if (!grown) return false;
    list->values = list->read = grown;
    list->capacity += kStep;
    return true;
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

uint32_t GreUniqueListAdd(GreUniqueList* list, const unsigned char* value) {
    if (!list) return 0;
    if (!value || ToolsNumIsNull(value)) return list->count;
    for (uint32_t i = 0; i < list->count; ++i)
        if (ToolsNumCompare(list->values + i * kCell, value) == 0) return list->count;
    if (!makeRoom(list)) return list->count;  // the value is not counted
    std::memcpy(list->values + list->count * kCell, value, kCell);
    return ++list->count;
}

uint32_t GreUniqueListAddText(GreUniqueList* list, const char* text) {
    if (!list) return 0;
    if (!text || !*text) return list->count;
    for (uint32_t i = 0; i < list->count; ++i)
        if (lstrcmpA(textAt(list, i), text) == 0) return list->count;
    if (!makeRoom(list)) return list->count;
    const size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length)));
    if (!copy) return list->count;
    std::memcpy(copy, text, length);
    std::memcpy(list->values + list->count * kCell, &copy, sizeof copy);
    return ++list->count;
}

void GreUniqueListFreeTexts(GreUniqueList* list) {
    if (!list) return;
    for (uint32_t i = 0; i < list->count; ++i) ToolsMemFree(const_cast<char*>(textAt(list, i)));
    freeValues(list, 87);
}
