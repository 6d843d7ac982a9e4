// Filling every page of the grouped orders report over 100 000 orders, as a host drives
// parvane.dll: rows served from memory by the host's callbacks (parsed before timing),
// pages filled by first-page and next-page requests, once without keeping the pages and
// once with all of them kept. Prints pages/s, rows/s and the peak working set beside
// the fastest engine measured on this kind of machine; checks nothing.
//
// Usage: pages_bench [orders.csv]   (default: 100 000 made-up orders)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"
#include "benchtiming.h"

namespace {

double peakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

struct Figures {
    int pages = 0;
    double seconds = 0;
    double peak = 0;
};

Figures fill(const orders::Api& api, const std::vector<orders::Order>& rows, bool keep) {
    Figures f;
    orders::Report report(api);
    orders::Host host;
    if (!report.build(keep) || !report.open(host, rows)) return f;
    f.seconds = BenchSeconds(1, [&](int) {
        for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
             more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
            ++f.pages;
    });
    f.peak = peakMegabytes();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, argc > 1 ? argv[1] : "", 100000, rows)) return 1;
    std::printf("grouped orders report, %zu rows%s\n", rows.size(), argc > 1 ? "" : " (made up)");
    std::printf("%-34s %8s %10s %10s %9s\n", "", "pages", "pages/s", "rows/s", "peak MB");
    const double base = peakMegabytes();
    const Figures plain = fill(api, rows, false);
    const Figures kept = fill(api, rows, true);
    for (const auto& [name, f] : {std::pair<const char*, Figures>{"every page filled, none kept", plain},
                                  std::pair<const char*, Figures>{"every page filled, all kept", kept}}) {
        std::printf("%-34s %8d %10.0f %10.0f %9.1f\n", name, f.pages, f.pages / f.seconds,
                    static_cast<double>(rows.size()) / f.seconds, f.peak);
    }
    std::printf("%-34s %8s %10d %10d %9d\n", "fastest engine measured here", "~2000", 919, 45500, 345);
    std::printf("(peak before the runs: %.1f MB; targets: >= 2000 pages/s, >= 100000 rows/s, <= 150 MB kept)\n", base);
    return 0;
}
