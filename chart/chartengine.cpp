/*
 * Hands out one engine function table: one installed through SetChartEngine comes first; otherwise
 * the libraries are loaded and bound once, on the first call that needs them.
 */
#include "chartengine.h"

namespace {

const GswTable& libraries() {
    static const GswTable table = [] {
        GswTable t = {};
        BindGswTable(t, LoadLibraryA(GSW_LIBRARY_NAMES[0]), LoadLibraryA(GSW_LIBRARY_NAMES[1]));
        return t;
    }();
    return table;
}

const GswTable* g_replacement = nullptr;

}  // namespace

const GswTable& ChartEngine() { return g_replacement ? *g_replacement : libraries(); }

const GswTable* SetChartEngine(const GswTable* table) {
    const GswTable* previous = g_replacement;
    g_replacement = table;
    return previous;
}
