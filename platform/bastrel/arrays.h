// The kit's arrays, shared by the parts of the kit that keep elements in them.
#pragma once
#include <mutex>
#include <unordered_map>
#include <vector>

#include "bastrel.h"

namespace bastrel {

struct Array {
    LONG kind = 0;
    LONG lower = 0;
    // One slot per element from the lower bound on; a string array keeps the handles
    // of the strings it owns (0 for an element never put).
    std::vector<HostString> strings;
    LONG upper() const { return lower + static_cast<LONG>(strings.size()) - 1; }
};

struct Arrays {
    std::recursive_mutex lock;
    std::unordered_map<HostArray, Array> live;
    HostArray last = 0x10000000;
    // The array the handle names, or null; call under the lock.
    Array* find(HostArray array) {
        const auto it = live.find(array);
        return it == live.end() ? nullptr : &it->second;
    }
};

Arrays& arrays();

}  // namespace bastrel
