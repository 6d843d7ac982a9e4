// The report control over 100 000 orders: the orders as the host's data source
// "Orders" (made before timing), the control placed on a form in run mode, its
// binding (the design loaded, every column fetched into a host array, the run opened
// and page 1 filled) and its paging to the last page timed; beside it the engine's own
// paging of the same report over host callbacks, as the pages benchmark does it, in
// rounds that take turns with the control's.
//
// Usage: control_bench [orders.csv]   (default: 100 000 made-up orders)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../examples/control_host.h"
#include "benchtiming.h"

namespace {

HWND engineWindowOf(HWND owner) {
    struct Find {
        static BOOL CALLBACK each(HWND window, LPARAM found) {
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::strcmp(name, "Velmora:Report:Engine") == 0) *reinterpret_cast<HWND*>(found) = window;
            return TRUE;
        }
    };
    HWND found = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), Find::each, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    control_host::Calls calls;
    if (!api.load() || !calls.ready()) {
        std::printf("the libraries or their calls did not load\n");
        return 1;
    }
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, argc > 1 ? argv[1] : "", 100000, rows)) return 1;
    const std::vector<uint8_t> design = control_host::ordersDesign(api);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ControlBenchForm";
    RegisterClassA(&wc);
    HWND form = CreateWindowA("ControlBenchForm", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    const HostOutline outline = calls.BastrelHostOutlineNew();
    if (!control_host::addOrdersSource(calls, outline, rows) ||
        !control_host::placeControl(calls, outline, form, 7, design, true))
        return 1;
    HWND control = control_host::makeRunControl(form, 7, 800, 600);
    if (!control) return 1;

    // Rounds that take turns, the best of each side kept: the machine's other load
    // shows in single runs, and it slows both sides alike only when they alternate.
    constexpr int kRounds = 7;
    int enginePages = 0, pages = 0;
    double engineSeconds = 1e9, pageSeconds = 1e9, bindSeconds = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The engine alone over host callbacks: pages filled to the end.
        {
            orders::Report report(api);
            orders::Host host;
            if (!report.build(false) || !report.open(host, rows)) return 1;
            enginePages = 0;
            engineSeconds = std::min(engineSeconds, BenchSeconds(1, [&](int) {
                for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
                     more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
                    ++enginePages;
            }));
        }
        // The control: bound again and its run opened at page 1, then paged to the end.
        // The binding figure is the first round's, with everything loaded cold.
        const double bound = BenchSeconds(1, [&](int) { calls.HV_PreviewReport(control, 1); });
        if (round == 0) bindSeconds = bound;
        pageSeconds = std::min(pageSeconds, BenchSeconds(1, [&](int) { calls.HV_DoCommand(control, HVCMD_LASTPAGE); }));
        pages = static_cast<int>(SendMessageA(engineWindowOf(form), WM_GRE_RUN_GET_PAGE_COUNT, 0, 0));
    }
    DestroyWindow(form);

    const double controlRate = (pages - 1) / pageSeconds, engineRate = enginePages / engineSeconds;
    std::printf("grouped orders report, %zu rows%s; paging: the best of %d rounds\n", rows.size(),
                argc > 1 ? "" : " (made up)", kRounds);
    std::printf("%-46s %10.3f s\n", "control: bound, run opened, page 1 filled", bindSeconds);
    std::printf("%-46s %10d pages %10.0f pages/s\n", "control: paged to the last page", pages, controlRate);
    std::printf("%-46s %10d pages %10.0f pages/s\n", "engine alone over host callbacks", enginePages, engineRate);
    BenchFigure("control: binding 100 000 rows", bindSeconds, "s", "< 1");
    BenchFigure("control: pages/s to the end", controlRate, "pages/s", ">= 90 % of the engine's");
    BenchFigure("control: pages/s as share of the engine's", 100.0 * controlRate / engineRate, "%", ">= 90");
    return 0;
}
