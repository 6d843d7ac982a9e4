// Date and number arrays: each element is a 13-byte cell of the host's decimal
// format (a date is its day number with the time as a fraction), kept as the array's
// own string of those bytes, so that freeing or shrinking the array frees them too.
#include <cstring>
#include <new>

#include "arrays.h"
#include "bastrelhost.h"
#include "kit.h"

namespace {

using bastrel::Array;
using bastrel::arrays;

constexpr size_t kCell = 13;
constexpr LONG kMostElements = 0x1000000;

BOOL putCell(HostArray array, LONG kind, const BYTE* cell, LONG index) {
    if (!cell) return FALSE;
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || a->kind != kind || index < a->lower || index - a->lower >= kMostElements) return FALSE;
    HostString held = 0;
    if (!bastrel::fillString(&held, reinterpret_cast<const char*>(cell), kCell)) {
        if (held) BastrelStringFree(held);
        return FALSE;
    }
    const size_t position = static_cast<size_t>(index - a->lower);
    try {
        if (position >= a->strings.size()) a->strings.resize(position + 1, 0);
    } catch (const std::bad_alloc&) {
        BastrelStringFree(held);
        return FALSE;
    }
    if (a->strings[position]) BastrelStringFree(a->strings[position]);
    a->strings[position] = held;
    return TRUE;
}

BOOL getCell(HostArray array, LONG kind, BYTE* cell, LONG index) {
    if (!cell) return FALSE;
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    const Array* a = all.find(array);
    if (!a || a->kind != kind || index < a->lower || index > a->upper()) return FALSE;
    const HostString held = a->strings[static_cast<size_t>(index - a->lower)];
    LONG length = 0;
    const char* bytes = held ? BastrelStringLock(held, &length) : nullptr;
    // An element never put is no value: a zero cell.
    std::memset(cell, 0, kCell);
    if (bytes && length == static_cast<LONG>(kCell)) std::memcpy(cell, bytes, kCell);
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI BastrelArrayPutNumber(HostArray array, const BYTE* number, LONG index) {
    return putCell(array, BASTREL_ARRAY_NUMBER, number, index);
}

extern "C" BOOL WINAPI BastrelArrayGetNumber(HostArray array, BYTE* number, LONG index) {
    return getCell(array, BASTREL_ARRAY_NUMBER, number, index);
}

extern "C" BOOL WINAPI BastrelArrayPutDate(HostArray array, const BYTE* date, LONG index) {
    return putCell(array, BASTREL_ARRAY_DATE, date, index);
}

extern "C" BOOL WINAPI BastrelArrayGetDate(HostArray array, BYTE* date, LONG index) {
    return getCell(array, BASTREL_ARRAY_DATE, date, index);
}
