// The kit's arrays, shared by the parts of the kit that keep elements in them.
#pragma once
#include <array>
#include <mutex>
#include <vector>

#include "bastrel.h"
#include "handletable.h"
#include "kitlock.h"

namespace bastrel {

// A date or number element: 13 bytes of the host's decimal format (a date is its day
// number with the time as a fraction); all zero for an element never put.
using Cell = std::array<BYTE, 13>;

struct Array {
    LONG kind = 0;
    LONG lower = 0;
    // One slot per element from the lower bound on. A date or number array keeps its
    // cells; any other array keeps the handles of the strings it owns (0 for an element
    // never put).
    std::vector<HostString> strings;
    std::vector<Cell> cells;
    bool holdsCells() const { return kind == BASTREL_ARRAY_DATE || kind == BASTREL_ARRAY_NUMBER; }
    LONG count() const { return static_cast<LONG>(holdsCells() ? cells.size() : strings.size()); }
    LONG upper() const { return lower + count() - 1; }
};

struct Arrays {
    SlimLock lock;
    // Handles 0x10000001 to 0x2FFFFFFF: below the record arrays' bit 30.
    HandleTable<Array> live{0x10000000, 0x2FFFFFFF};
    // The array the handle names, or null; call under the lock.
    Array* find(HostArray array) { return live.find(array); }
};

Arrays& arrays();

}  // namespace bastrel
