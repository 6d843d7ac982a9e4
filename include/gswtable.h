// The charting engine as one table of function pointers, in the order of
// GSW_FUNCTIONS, bound from the two libraries by ordinal. The chart calls the engine
// only through such a table, so a test can put a recording engine in its place.
#pragma once
#include <windows.h>

#include "gsw.h"

struct GswTable {
#define GSW_MEMBER(ordinal, library, result, name, params) result(WINAPI* name) params;
    GSW_FUNCTIONS(GSW_MEMBER)
#undef GSW_MEMBER
};

// Fills the table from the two loaded libraries (gswdll32, gswag32); false when one is
// missing or lacks an ordinal, and the table is then left empty.
inline bool BindGswTable(GswTable& table, HMODULE pages, HMODULE definition) {
    GswTable bound = {};
    bool ok = pages && definition;
#define GSW_BIND(ordinal, library, result, name, params)                                                     \
    if (ok) {                                                                                                \
        FARPROC f = GetProcAddress(library == 0 ? pages : definition, MAKEINTRESOURCEA(ordinal));            \
        ok = f != nullptr;                                                                                   \
        bound.name = reinterpret_cast<result(WINAPI*) params>(reinterpret_cast<void*>(f));                    \
    }
    GSW_FUNCTIONS(GSW_BIND)
#undef GSW_BIND
    table = ok ? bound : GswTable{};
    return ok;
}
