// Host arrays: one dimension of elements from a lower bound on. A string array owns
// its strings: a put takes the string over and frees the one it replaces, shrinking
// and freeing the array free what it held.
#include "arrays.h"
#include "bastrelrecords.h"
#include "bastreltest.h"

#include <cstring>
#include <new>
#include <string>

#include "kit.h"

namespace bastrel {

Arrays& arrays() {
    static Arrays a;
    return a;
}

}  // namespace bastrel

using bastrel::Array;
using bastrel::arrays;

namespace {

// Elements past this many are refused rather than grown into.
constexpr LONG kMostElements = 0x1000000;

void freeFrom(Array& a, size_t first) {
    for (size_t i = first; i < a.strings.size(); ++i)
        if (a.strings[i]) BastrelStringFree(a.strings[i]);
}

bool resize(Array& a, LONG count) {
    if (count < 0 || count > kMostElements) return false;
    try {
        if (a.holdsCells()) {
            a.cells.resize(count, bastrel::Cell{});
            return true;
        }
        if (static_cast<size_t>(count) < a.strings.size()) freeFrom(a, count);
        a.strings.resize(count, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

extern "C" HostArray WINAPI BastrelArrayCreate(LONG kind) {
    if (kind < 1 || kind > 5) return 0;
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array made;
    made.kind = kind;
    return all.live.add(std::move(made));
}

extern "C" BOOL WINAPI BastrelArrayFree(HostArray array) {
    // Arrays of records live in their own store (their handles carry bit 30); a host
    // frees them through the same call as any other array.
    if (array & 0x40000000) return BastrelTestRecordFree(array);
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a) return FALSE;
    freeFrom(*a, 0);
    all.live.erase(array);
    return TRUE;
}

extern "C" BOOL WINAPI BastrelArraySetBounds(HostArray array, LONG lower, LONG upper) {
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || lower < 0 || lower > kMostElements || upper < lower - 1) return FALSE;
    if (!resize(*a, upper - lower + 1)) return FALSE;
    a->lower = lower;
    return TRUE;
}

namespace {

BOOL readBound(HostArray array, LONG dimension, LONG* bound, bool upper) {
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || dimension != 1 || !bound) return FALSE;
    *bound = upper ? a->upper() : a->lower;
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI BastrelArrayGetLowerBound(HostArray array, LONG dimension, LONG* bound) {
    return readBound(array, dimension, bound, false);
}

extern "C" BOOL WINAPI BastrelArrayGetUpperBound(HostArray array, LONG dimension, LONG* bound) {
    return readBound(array, dimension, bound, true);
}

extern "C" BOOL WINAPI BastrelArrayGetString(HostArray array, HostString* string, LONG index, LONG dimension) {
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || a->kind != BASTREL_ARRAY_STRING || dimension != 1 || !string || index < a->lower ||
        index > a->upper())
        return FALSE;
    HostString& slot = a->strings[index - a->lower];
    if (!slot) {
        slot = bastrel::newString("");
        if (!slot) return FALSE;
        bastrel::holdString(slot, true);
    }
    *string = slot;
    return TRUE;
}

extern "C" BOOL WINAPI BastrelArrayPutString(HostArray array, HostString string, LONG index, LONG dimension) {
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || a->kind != BASTREL_ARRAY_STRING || dimension != 1 || index < a->lower ||
        !BastrelStringLock(string, nullptr))
        return FALSE;
    const LONG position = index - a->lower;
    const bool inside = position < static_cast<LONG>(a->strings.size());
    if (inside && a->strings[position] == string) return TRUE;
    // The same string may not sit in two places: it would be freed twice. The string
    // knows whether an array holds it, so a long array is not searched on every put.
    if (!bastrel::holdString(string, true)) return FALSE;
    if (!inside && !resize(*a, position + 1)) {
        bastrel::holdString(string, false);
        return FALSE;
    }
    HostString& slot = a->strings[position];
    if (slot) BastrelStringFree(slot);
    slot = string;
    return TRUE;
}

extern "C" LONG WINAPI BastrelStrTokenize(LPCSTR text, LPCSTR skip, LPCSTR end, HostArray array) {
    if (!text) return -1;
    if (!skip) skip = "";
    if (!end) end = "";
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    Array* a = all.find(array);
    if (!a || a->kind != BASTREL_ARRAY_STRING) return -1;
    resize(*a, 0);
    a->lower = 0;
    LONG count = 0;
    const char* p = text;
    for (;;) {
        while (*p && *skip && std::strchr(skip, *p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !(*end && std::strchr(end, *p))) ++p;
        const HostString token = bastrel::newString(std::string(start, p));
        if (!token || !resize(*a, count + 1)) {
            if (token) BastrelStringFree(token);
            return -1;
        }
        bastrel::holdString(token, true);
        a->strings[count++] = token;
        if (*p) ++p;
    }
    return count;
}

extern "C" LONG WINAPI BastrelTestLiveArrays() {
    auto& all = arrays();
    std::lock_guard guard(all.lock);
    return static_cast<LONG>(all.live.size());
}
