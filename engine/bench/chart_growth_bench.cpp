// How a report chart and a crosstab's text grow with their categories. The chart: the
// grouped orders report, as a host drives parvane.dll, with a bar chart of the amounts
// by customer in the report's footer, over n orders of n customers, every page filled.
// The crosstab: n column categories (three rows) written as a field's text of ten text
// columns, which folds the table into bands down the field (GreCrosstabFormatText, as a
// crosstab field's line is filled). Each at n and at 4n: the time of the larger over the
// smaller should stay near 4. Prints its figures; checks nothing.
//
// Arguments (optional): the chart's n (default 2 000), the crosstab's n (default 2 000).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"
#include "benchtiming.h"
#include "grectx.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grextab.h"

namespace {

// Fills every page of the report with its chart over n orders of n customers.
double chartRun(const orders::Api& api, unsigned n, int* pages) {
    std::vector<orders::Order> rows = orders::MakeOrders(api, static_cast<int>(n));
    char name[32];
    for (unsigned i = 0; i < rows.size(); ++i) {
        std::snprintf(name, sizeof name, "Customer %06u", (i * 2654435761u) % n);
        rows[i].customer = name;
    }
    orders::Report report(api);
    orders::Host host;
    *pages = 0;
    if (!report.build(false) || !report.addChart(GRE_GROUP_REPORT, "'Sales by customer'", "Customer") ||
        !report.open(host, rows))
        return 0;
    return BenchSeconds(1, [&](int) {
        for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
             more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
            ++*pages;
    });
}

// A crosstab of three row categories and n column categories, its run filled, written
// as the text of a field of ten text columns.
double crosstabText(const orders::Api& api, const orders::Report& report, unsigned n, unsigned* bands) {
    GreEngineContext* ctx = GreContextOf(report.window());
    const auto crosstab = report.send(WM_GRE_CROSSTAB_CREATE, 1, "Grid");
    const auto variable = [&](const char* name, uint32_t type) { return report.send(WM_GRE_VARIABLE_CREATE, type, name); };
    const uint32_t row = variable("RowValue", GRE_TYPE_STRING), column = variable("ColumnValue", GRE_TYPE_STRING),
                   value = variable("CellValue", GRE_TYPE_NUMBER);
    uint32_t rowFormulas[GRE_AXIS_LEVELS] = {report.formula("RowValue")};
    uint32_t columnFormulas[GRE_AXIS_LEVELS] = {report.formula("ColumnValue")};
    report.block(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, crosstab, rowFormulas);
    report.block(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, crosstab, columnFormulas);
    GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    rec->series[0].expression = report.formula("CellValue");
    GreCrosstabSetStatShown(ctx, crosstab, GRE_STAT_SUM, 1);
    GreCrosstabSetTotalFlags(ctx, crosstab, GRE_XTAB_TOTAL_ROW | GRE_XTAB_TOTAL_COLUMN | GRE_XTAB_GRAND_TOTALS);
    rec->flags |= GRE_XTAB_USED_BY_GRAPH;
    ctx->runOpen = 1;
    GreCrosstabsStartRun(ctx);
    char text[32];
    for (unsigned i = 0; i < 3 * n; ++i) {
        std::snprintf(text, sizeof text, "R%u", i % 3);
        GreObjectBlock ob = {};
        ob.object = row;
        ob.value = reinterpret_cast<uintptr_t>(text);
        report.send(WM_GRE_VARIABLE_SET_VALUE_TEXT, 0, &ob);
        char columnText[32];
        std::snprintf(columnText, sizeof columnText, "C%07u", (i / 3 * 2654435761u) % n);
        ob.object = column;
        ob.value = reinterpret_cast<uintptr_t>(columnText);
        report.send(WM_GRE_VARIABLE_SET_VALUE_TEXT, 0, &ob);
        unsigned char cell[13] = {};
        char number[16];
        std::snprintf(number, sizeof number, "%u.5", i % 100);
        api.numFromText(cell, number);
        ob.object = value;
        ob.value = reinterpret_cast<uintptr_t>(cell);
        report.send(WM_GRE_VARIABLE_SET_VALUE_TEXT, 0, &ob);
        GreCrosstabsAccumulate(ctx);
    }
    constexpr uint32_t kColumns = 10;
    GreTextChain chains[kColumns] = {};
    const double seconds = BenchSeconds(1, [&](int) { GreCrosstabFormatText(ctx, rec, kColumns, chains); });
    // The bands: the blank lines between them in the first text column, plus one.
    *bands = 1;
    for (const GreTextChunk* chunk = chains[0].first; chunk; chunk = chunk->next) {
        const char* t = GreChunkText(chunk);
        for (uint32_t k = 0; k + 3 < chunk->used; ++k)
            if (t[k] == '\r' && t[k + 1] == '\n' && t[k + 2] == '\r' && t[k + 3] == '\n') ++*bands;
    }
    for (GreTextChain& chain : chains) GreTextChainFree(&chain);
    GreCrosstabsEndRun(ctx);
    ctx->runOpen = 0;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned chartN = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 2000;
    const unsigned tableN = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 2000;
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    int pages[2] = {};
    const double chartSmall = chartRun(api, chartN, &pages[0]);
    const double chartLarge = chartRun(api, 4 * chartN, &pages[1]);
    std::printf("chart by customer: %d and %d pages\n", pages[0], pages[1]);
    unsigned bands[2] = {};
    double table[2] = {};
    for (int i = 0; i < 2; ++i) {
        orders::Report report(api);
        if (!report.build(false)) return 1;
        table[i] = crosstabText(api, report, i ? 4 * tableN : tableN, &bands[i]);
    }
    std::printf("crosstab text: %u and %u bands\n", bands[0], bands[1]);
    BenchGrowth("chart over n customers, every page filled", chartN, chartSmall, chartLarge);
    BenchGrowth("crosstab of n columns as a folded text", tableN, table[0], table[1]);
    return pages[0] && pages[1] ? 0 : 1;
}
