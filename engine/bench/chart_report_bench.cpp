// Charts on report pages, as a host drives parvane.dll: the grouped orders report over
// 100 000 orders with a bar chart in each city footer (the amounts by month over the
// city's rows), every page filled once with the charts and once without; and charts
// rendered one after another through a report chart window of the library's class (the
// metafile kind: settings loaded, values set, the picture written, pasted and deleted).
// Prints charts/s and pages/s; checks nothing.
//
// Usage: chart_report_bench [orders.csv]   (default: 100 000 made-up orders)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"
#include "benchtiming.h"
#include "ferrity.h"

namespace {

struct Figures {
    int pages = 0;
    double seconds = 0;
};

Figures fill(const orders::Api& api, const std::vector<orders::Order>& rows, bool charts) {
    Figures f;
    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || (charts && !report.addChart(2, "'Sales in ' & City", "Left(OrderDate, 7)")) || !report.open(host, rows))
        return f;
    f.seconds = BenchSeconds(1, [&](int) {
        for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
             more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
            ++f.pages;
    });
    return f;
}

// Charts a second through one hidden report chart window, as the engine renders them.
double chartsPerSecond(int count) {
    HMODULE ferrity = GetModuleHandleA("ferrity.dll");
    using Register = GoomClient(WINAPI*)(const GoomClientInfo*);
    using Unregister = BOOL(WINAPI*)(GoomClient);
    using Delete = BOOL(WINAPI*)(GoomObject);
    auto reg = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(ferrity, "GoomRegisterClient")));
    auto unreg = reinterpret_cast<Unregister>(reinterpret_cast<void*>(GetProcAddress(ferrity, "GoomUnRegisterClient")));
    auto del = reinterpret_cast<Delete>(reinterpret_cast<void*>(GetProcAddress(ferrity, "GoomDeleteObject")));
    if (!reg || !unreg || !del) return 0;
    GoomClientInfo info = {};
    std::strcpy(info.documentName, "bench");
    const GoomClient client = reg(&info);
    HWND parent = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HWND chart = CreateWindowA(GRE_CHART_CLASS, "", WS_CHILD | WS_CLIPSIBLINGS | GRE_CHART_STYLE_HIDDEN, 0, 0, 0, 0,
                               parent, reinterpret_cast<HMENU>(INT_PTR{GRE_CHART_WINDOW_ID}), nullptr, nullptr);
    auto block = reinterpret_cast<HGLOBAL>(SendMessageA(chart, WM_RG_SAVE_BLOCK, 0, 0));
    int made = 0;
    const double seconds = BenchSeconds(count, [&](int i) {
        SetWindowPos(chart, nullptr, 0, 0, 432, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(chart, WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(block), 0);
        SendMessageA(chart, WM_RG_SET_HAS_DATA, 1, 0);
        SendMessageA(chart, WM_RG_SET_SIZE, 0, MAKELONG(12, 1));
        for (int p = 0; p < 12; ++p) {
            const double v = 1000.0 * (p + 1) + i;
            SendMessageA(chart, WM_RG_SET_VALUE, p, reinterpret_cast<LPARAM>(&v));
            SendMessageA(chart, WM_RG_SET_POINT_LABEL, p, reinterpret_cast<LPARAM>("2024-01"));
        }
        SendMessageA(chart, WM_RG_SET_TITLE, 0, reinterpret_cast<LPARAM>("Sales"));
        const auto object = static_cast<GoomObject>(SendMessageA(chart, WM_RG_RENDER_PICTURE, 0, client));
        if (object) ++made, del(object);
    });
    GlobalFree(block);
    DestroyWindow(chart);
    DestroyWindow(parent);
    unreg(client);
    return made == count ? count / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, argc > 1 ? argv[1] : "", 100000, rows)) return 1;
    std::printf("grouped orders report, %zu rows%s, a chart in each city footer\n", rows.size(),
                argc > 1 ? "" : " (made up)");
    const double charts = chartsPerSecond(300);
    const Figures without = fill(api, rows, false);
    const Figures with = fill(api, rows, true);

    std::printf("%-36s %10.0f\n", "charts rendered a second", charts);
    std::printf("%-36s %8d pages %8.2f s %8.0f pages/s\n", "report without charts", without.pages, without.seconds,
                without.pages / without.seconds);
    std::printf("%-36s %8d pages %8.2f s %8.0f pages/s\n", "report with charts", with.pages, with.seconds,
                with.pages / with.seconds);
    BenchFigure("report charts rendered", charts, "charts/s", ">= 300");
    BenchFigure("report pages with city charts", with.pages / with.seconds, "pages/s");
    BenchFigure("time the city charts add", with.seconds - without.seconds, "s", "<= 1");
    return 0;
}
