// Host records and arrays of records. A record is kept as an array of one element, so
// one store serves both; its three words are the store's handle, the element's index
// and the element's size. Handles carry bit 30, apart from the kit's other arrays.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "bastrelrecords.h"
#include "bastreltest.h"

namespace {

// Stores records and record arrays as zeroed blocks of one fixed size per handle, all under one
// mutex. A caller holds three words rather than an address: BastrelTestRecordNew or
// BastrelArrayGetRecord fills them, and BastrelRecordLock checks all three before it gives out the
// block. A record has its one element from the start, while an array begins empty and grows
// through BastrelArraySetUpperBound.
constexpr DWORD kRecordBit = 0x40000000;
// Keeps the counter below bit 30, so that joining it with kRecordBit gives a distinct handle each
// time; the first is 0x40000001.
constexpr DWORD kLastHandle = 0x3FFFFFFF;
// More elements than any host record array holds: a bound beyond it is refused rather
// than tried.
constexpr LONG kMostElements = 1 << 20;

struct Records {
    LONG elementSize = 0;
    bool single = false;
    // Each element has a block of its own, so growing the vector moves only the pointers and an
    // address already given out stays good.
    std::vector<std::unique_ptr<BYTE[]>> elements;
};

struct Store {
    std::mutex lock;
    std::map<DWORD, Records> stores;
    DWORD last = 0;
};

Store& store() {
    static Store s;
    return s;
}

bool Resize(Records& r, size_t count) {
    try {
        while (r.elements.size() < count) {
            r.elements.push_back(std::make_unique<BYTE[]>(static_cast<size_t>(r.elementSize)));
            std::memset(r.elements.back().get(), 0, static_cast<size_t>(r.elementSize));
        }
        // The loop has already reached the count when growing, so this only ever cuts elements off
        // the end.
        r.elements.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

DWORD Make(LONG elementSize, bool single) {
    if (elementSize <= 0) return 0;
    Store& s = store();
    std::lock_guard guard(s.lock);
    if (s.last == kLastHandle) return 0;
    const DWORD handle = kRecordBit | ++s.last;
    Records& r = s.stores[handle];
    r.elementSize = elementSize;
    r.single = single;
    if (single && !Resize(r, 1)) {
        s.stores.erase(handle);
        return 0;
    }
    return handle;
}

}  // namespace

extern "C" LPVOID WINAPI BastrelRecordLock(DWORD word0, DWORD word1, DWORD word2) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    const auto it = s.stores.find(word0);
    if (it == s.stores.end() || word1 >= it->second.elements.size() ||
        word2 != static_cast<DWORD>(it->second.elementSize))
        return nullptr;
    // The mutex covers the lookup, not the use of the block: the address lasts until a lower bound
    // cuts the element off or the handle is freed.
    return it->second.elements[word1].get();
}

extern "C" BOOL WINAPI BastrelArrayGetRecord(HostArray array, DWORD* words, LONG index) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    const auto it = s.stores.find(array);
    if (!words || it == s.stores.end() || it->second.single || index < 0 ||
        static_cast<size_t>(index) >= it->second.elements.size())
        return FALSE;
    words[0] = array;
    words[1] = static_cast<DWORD>(index);
    words[2] = static_cast<DWORD>(it->second.elementSize);
    return TRUE;
}

extern "C" BOOL WINAPI BastrelArraySetUpperBound(HostArray array, LONG dimension, LONG bound) {
    // Bounds start at 0, so the count is the bound plus one: -1 empties the array, and 1048575 is
    // the highest bound taken.
    if (dimension != 1 || bound < -1 || bound >= kMostElements) return FALSE;
    Store& s = store();
    std::lock_guard guard(s.lock);
    const auto it = s.stores.find(array);
    if (it == s.stores.end() || it->second.single) return FALSE;
    return Resize(it->second, static_cast<size_t>(bound + 1)) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI BastrelTestRecordNew(LONG size, DWORD* words) {
    if (!words) return FALSE;
    const DWORD handle = Make(size, true);
    if (!handle) return FALSE;
    words[0] = handle;
    words[1] = 0;
    words[2] = static_cast<DWORD>(size);
    return TRUE;
}

extern "C" HostArray WINAPI BastrelTestRecordArrayNew(LONG elementSize) { return Make(elementSize, false); }

extern "C" BOOL WINAPI BastrelTestRecordFree(DWORD handle) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    return s.stores.erase(handle) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI BastrelArrayGetRange(HostArray array, LONG* lower, LONG* upper) {
    LONG low = 0, high = -1;
    // Handles without the bit belong to the kit's other arrays and are asked through their own
    // calls.
    if (array & kRecordBit) {
        Store& s = store();
        std::lock_guard guard(s.lock);
        const auto it = s.stores.find(array);
        if (it == s.stores.end()) return FALSE;
        high = static_cast<LONG>(it->second.elements.size()) - 1;
    } else if (!BastrelArrayGetLowerBound(array, 1, &low) || !BastrelArrayGetUpperBound(array, 1, &high)) {
        return FALSE;
    }
    if (lower) *lower = low;
    if (upper) *upper = high;
    // An empty array also answers FALSE, but with its bounds written, 0 and -1; for an unknown
    // handle the caller's values stay untouched.
    return high >= low ? TRUE : FALSE;
}
