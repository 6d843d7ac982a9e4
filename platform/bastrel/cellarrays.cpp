// Date and number arrays: each element is a 13-byte cell of the host's decimal
// format (a date is its day number with the time as a fraction), kept in the array
// itself: a report reads one per value, so a read is a copy and nothing more.
#include <cstring>
#include <new>

#include "arrays.h"
#include "bastrelhost.h"
#include "kit.h"

namespace {

using bastrel::Array;
using bastrel::arrays;

constexpr LONG kMostElements = 0x1000000;

BOOL putCell(HostArray array, LONG kind, const BYTE* cell, LONG index) {
    if (!cell) return FALSE;
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || a->kind != kind || index < a->lower || index - a->lower >= kMostElements) return FALSE;
    const size_t position = static_cast<size_t>(index - a->lower);
    try {
        if (position >= a->cells.size()) a->cells.resize(position + 1, bastrel::Cell{});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::memcpy(a->cells[position].data(), cell, sizeof(bastrel::Cell));
    return TRUE;
}

BOOL getCell(HostArray array, LONG kind, BYTE* cell, LONG index) {
    if (!cell) return FALSE;
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    const Array* a = all.find(array);
    if (!a || a->kind != kind || index < a->lower || index > a->upper()) return FALSE;
    std::memcpy(cell, a->cells[static_cast<size_t>(index - a->lower)].data(), sizeof(bastrel::Cell));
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
