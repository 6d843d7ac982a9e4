// Helpers shared by the number and date tests: numbers made from text and shown as hex.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "numcore.h"

struct TNum {
    uint8_t b[12] = {};
    int32_t len = 0;

    // The count comes first in cell and the digits follow it. Text for which numstn gives 0 or
    // less yields the empty number: len is 0 and hex() is "", so two refused texts compare equal.
    static TNum text(const char* s) {
        uint8_t cell[13] = {};
        TNum n;
        if (numstn(s, cell) > 0) {
            n.len = cell[0];
            for (int i = 0; i < n.len; ++i) n.b[i] = cell[1 + i];
        }
        return n;
    }
    static TNum integer(int64_t v) {
        TNum n;
        n.len = numlltn(n.b, v);
        return n;
    }
    std::string hex() const {
        std::string s;
        char buf[4];
        for (int i = 0; i < len; ++i) {
            // A space, two digits and the terminator fill buf exactly.
            std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
            s += buf;
        }
        return s;
    }
    bool operator==(const TNum& o) const { return hex() == o.hex(); }
};

inline void PrintTo(const TNum& n, std::ostream* os) { *os << n.hex(); }
