// How three steps of a run grow with the rows fed to them: a crosstab over rows in no
// order with a new row category every few rows, CountUnique totals over values that are
// all distinct (numbers and texts), and a pre-pass total with a group every two rows
// whose value is read back on every row. Each at n and at 4n rows: the time of the
// larger over the smaller should stay near 4; a step that walks what it gathered so far
// on every row shows 16. Prints its figures; checks nothing.
//
// Arguments (both optional): the n of every step, and "once" to time n alone.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "benchtiming.h"
#include "exvoral.h"
#include "grectx.h"
#include "gremain.h"
#include "greproto.h"
#include "grerec.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "gretotal.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

volatile uint32_t sink;

struct Engine {
    HWND window = nullptr;
    GreEngineContext* ctx = nullptr;
    uint32_t text = 0;    // variable T, a text
    uint32_t number = 0;  // variable N
    uint32_t value = 0;   // variable V

    template <typename T>
    LRESULT send(UINT message, WPARAM wParam, T* record) const {
        return SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(record));
    }
    LRESULT sendBlock(UINT message, uint32_t object, uintptr_t value) const {
        GreObjectBlock block = {};
        block.object = object;
        block.value = value;
        return send(message, 0, &block);
    }
    uint32_t formula(const char* text) const {
        GEEERROR error = {};
        LONG info = 0;
        HEXP e = GEEParseString(ctx->expressions, text, "", &error, &info);
        if (!e) std::fprintf(stderr, "the formula %s did not parse\n", text);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e));
    }
    void setText(const char* t) const {
        sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, text, reinterpret_cast<uintptr_t>(t));
    }
    void setNumber(uint32_t variable, int32_t n) const {
        unsigned char cell[13] = {};
        ToolsNumFromLong(cell, n);
        sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, variable, reinterpret_cast<uintptr_t>(cell));
    }
    uint32_t total(const char* name, uint32_t kind, uint32_t level, const char* formulaText, bool prepass) const {
        const auto t = static_cast<uint32_t>(send(WM_GRE_TOTAL_CREATE, 0, name));
        SendMessageA(window, WM_GRE_TOTAL_SET_KIND, kind, t);
        SendMessageA(window, WM_GRE_TOTAL_SET_BREAK_LEVEL, level, t);
        sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, formula(formulaText));
        if (prepass) SendMessageA(window, WM_GRE_TOTAL_SET_PREPASS, 1, t);
        return t;
    }
};

// A value of row i in no order: a multiplier prime to every count used here.
uint32_t scattered(uint32_t i, uint32_t count) {
    return static_cast<uint32_t>((uint64_t{i} * 2654435761u) % count);
}

void use(const Engine& e, uint32_t handle, uint32_t kind) {
    GreRecordAs<GreTotalRec>(e.ctx, handle, kind)->flags |= GRE_TOTAL_USED;
}

void unuse(const Engine& e, uint32_t handle) {
    GreRecordAs<GreTotalRec>(e.ctx, handle, GRE_KIND_TOTAL)->flags &= ~GRE_TOTAL_USED;
}

// Rows fall into rows / 4 row categories (texts) and 8 column categories (numbers).
double crosstabRun(const Engine& e, uint32_t crosstab, uint32_t rows) {
    GreCrosstabRec* rec = GreCrosstabFromHandle(e.ctx, crosstab);
    rec->flags |= GRE_XTAB_USED_BY_GRAPH;
    const uint32_t categories = rows / 4;
    const double seconds = BenchSeconds(1, [&](int) {
        GreCrosstabsStartRun(e.ctx);
        char text[16];
        for (uint32_t i = 0; i < rows; ++i) {
            std::snprintf(text, sizeof text, "R%07u", scattered(i, categories));
            e.setText(text);
            e.setNumber(e.number, static_cast<int32_t>(scattered(i, 8)));
            e.setNumber(e.value, static_cast<int32_t>(i));
            GreCrosstabsAccumulate(e.ctx);
        }
        // Read as a heading or a cell reads it, with whatever that asks of the lists.
        sink = GreCrosstabGetCount(rec, 0) + (GreCrosstabRunOf(rec) ? 1 : 0);
    });
    GreCrosstabsEndRun(e.ctx);
    rec->flags &= ~GRE_XTAB_USED_BY_GRAPH;
    return seconds;
}

// A CountUnique total of the whole run over distinct values.
double uniqueRun(const Engine& e, uint32_t total, uint32_t rows, bool texts) {
    use(e, total, GRE_KIND_TOTAL);
    const double seconds = BenchSeconds(1, [&](int) {
        GreTotalsBeginRun(e.ctx);
        char text[16];
        for (uint32_t i = 0; i < rows; ++i) {
            if (texts) {
                std::snprintf(text, sizeof text, "U%07u", scattered(i, rows));
                e.setText(text);
            } else {
                e.setNumber(e.value, static_cast<int32_t>(scattered(i, rows)));
            }
            GreAccumulateTotals(e.ctx);
        }
        unsigned char cell[13] = {};
        GreTotalValue(e.ctx, total, cell);
        sink = static_cast<uint32_t>(ToolsNumToLong(cell));
    });
    GreTotalsEndRun(e.ctx);
    unuse(e, total);
    return seconds;
}

// A pre-pass total with a group every two rows, read on every row as a field that
// shows it before its rows reads it.
double prepassRun(const Engine& e, uint32_t total, uint32_t rows) {
    use(e, total, GRE_KIND_TOTAL);
    const double seconds = BenchSeconds(1, [&](int) {
        GreTotalsBeginRun(e.ctx);
        for (uint32_t i = 0; i < rows; ++i) {
            e.setNumber(e.value, static_cast<int32_t>(i));
            const uint16_t newGroup[8] = {static_cast<uint16_t>(i % 2 == 0)};
            GreTotalsPrepassRow(e.ctx, newGroup, i + 1);
        }
        unsigned char cell[13] = {};
        for (uint32_t i = 0; i < rows; ++i) {
            GreTotalPrepassValue(e.ctx, total, i + 1, cell);
            sink = sink + cell[1];
        }
    });
    GreTotalsEndRun(e.ctx);
    unuse(e, total);
    return seconds;
}

template <typename Run>
void report(const char* what, uint32_t n, bool once, Run&& run) {
    const double small = run(n);
    if (once) {
        std::printf("%-34s n = %7u: %8.3f s\n", what, n, small);
        return;
    }
    const double large = run(4 * n);
    std::printf("%-34s n = %7u: %8.3f s   4n: %8.3f s   ratio %5.2f\n", what, n, small, large, large / small);
    char name[96];
    std::snprintf(name, sizeof name, "%s, 4n rows over n", what);
    BenchFigure(name, large / small, "x", "about 4");
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t given = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 0;
    const bool once = argc > 2 && std::strcmp(argv[2], "once") == 0;
    if (!LoadLibraryA("parvane.dll")) {
        std::fprintf(stderr, "parvane.dll did not load\n");
        return 1;
    }
    Engine e;
    e.window = CreateWindowA(GRE_ENGINE_CLASS, "CGre", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    const GreReportCreateRecord page = {8500, 11000, 1250, 1000, 1250, 1000};
    if (!e.window || !e.send(WM_GRE_REPORT_CREATE, 0, &page)) {
        std::fprintf(stderr, "the report could not be made\n");
        return 1;
    }
    e.ctx = GreContextOf(e.window);
    e.text = static_cast<uint32_t>(e.send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_STRING, "T"));
    e.number = static_cast<uint32_t>(e.send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_NUMBER, "N"));
    e.value = static_cast<uint32_t>(e.send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_NUMBER, "V"));
    GreInputCreateRecord input = {};
    input.type = GRE_TYPE_STRING;
    input.length = 10;
    std::strcpy(input.name, "Region");
    const auto region = static_cast<uint32_t>(e.send(WM_GRE_INPUT_CREATE, 0, &input));
    GreGroupCreateRecord group = {1, region, 0};
    e.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &group);

    const auto crosstab = static_cast<uint32_t>(e.send(WM_GRE_CROSSTAB_CREATE, 1, "Grid"));
    uint32_t rowFormulas[GRE_AXIS_LEVELS] = {e.formula("T")};
    uint32_t columnFormulas[GRE_AXIS_LEVELS] = {e.formula("N")};
    e.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, crosstab, reinterpret_cast<uintptr_t>(rowFormulas));
    e.sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, crosstab, reinterpret_cast<uintptr_t>(columnFormulas));
    GreCrosstabFromHandle(e.ctx, crosstab)->series[0].expression = e.formula("V");
    GreCrosstabSetStatShown(e.ctx, crosstab, GRE_STAT_SUM, 1);
    const uint32_t numbers = e.total("Distinct", GRE_AGGREGATE_COUNT_UNIQUE, 0, "V", false);
    const uint32_t texts = e.total("DistinctTexts", GRE_AGGREGATE_COUNT_UNIQUE, 0, "T", false);
    const uint32_t perGroup = e.total("PerGroup", GRE_AGGREGATE_SUM, 1, "V", true);
    e.ctx->runOpen = 1;

    report("crosstab, rows in no order", given ? given : 40000, once,
           [&](uint32_t rows) { return crosstabRun(e, crosstab, rows); });
    report("CountUnique of distinct numbers", given ? given : 250000, once,
           [&](uint32_t rows) { return uniqueRun(e, numbers, rows, false); });
    report("CountUnique of distinct texts", given ? given : 50000, once,
           [&](uint32_t rows) { return uniqueRun(e, texts, rows, true); });
    report("pre-pass total, a group every 2 rows", given ? given : 300000, once,
           [&](uint32_t rows) { return prepassRun(e, perGroup, rows); });

    e.ctx->runOpen = 0;
    DestroyWindow(e.window);
    return 0;
}
