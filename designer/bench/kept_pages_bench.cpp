// Paging over kept pages. The designer's preview of the orders report laid out one order
// a page, over a linked CSV file of n and 4n orders (5 000 and 20 000 kept pages): the
// last page reached once, then Previous clicked k times from there (the command that a
// click of the button runs); a click's time at n and at 4n and their ratio. Then the
// engine's own run of the same report to its 100 000th page, every page kept: that
// page played into a bitmap, with the time the play takes, what it answered and the
// pixels of ink it left. Prints the figures; checks nothing.
//
// Usage: kept_pages_bench [clicks [pages of the play]]   (default 20 clicks, 100 000 pages)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchtiming.h"
#include "orders_report.h"
#include "plxdesign.h"

namespace {

// The orders report with a detail block as tall as most of a page: one order a page.
bool buildPageAnOrder(orders::Report& report) {
    if (!report.build(true)) return false;
    const uint32_t detail = report.blockOf(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    report.send(WM_GRE_SET_MINIMUM_HEIGHT, 8000, static_cast<LPARAM>(detail));
    return detail != 0;
}

bool writeOrders(const std::string& path, int count) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "region,city,order_date,customer,quantity,unit_price,amount\n");
    static const char* cities[] = {"Barvin", "Colem", "Dorsal", "Fenwick", "Galor", "Hollin", "Istra", "Jorvale"};
    for (int i = 0; i < count; ++i) {
        const int city = i * 8 / count;
        std::fprintf(f, "%s,%s,2024-%02d-%02d,Customer %d,%d,2.50,%d.50\n", city < 4 ? "Central" : "Coastal",
                     cities[city], 1 + i % 12, 1 + i % 28, i + 1, 1 + i % 9, 2 + i % 9);
    }
    return std::fclose(f) == 0;
}

struct Clicks {
    uint32_t pages = 0;
    double milliseconds = 0;  // a click's
};

// The designer's preview over n orders: to the last page, then `clicks` Previous clicks.
Clicks previousClicks(const orders::Api& api, HWND frame, int count, int clicks) {
    Clicks result;
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string data = std::string(folder) + "kept-pages-bench.csv";
    const std::string saved = std::string(folder) + "kept-pages-bench.hvl";
    {
        orders::Report report(api);
        if (!buildPageAnOrder(report) || !writeOrders(data, count)) return result;
        GreFileDescription link = {};
        lstrcpynA(link.path, data.c_str(), sizeof link.path);
        report.send(WM_GRE_SET_FILE_DESC, 0, &link);
        if (!report.send(WM_GRE_REPORT_SAVE, 0, saved.c_str())) return result;
    }
    RECT client;
    GetClientRect(frame, &client);
    DesignCreateRecord record = {};
    lstrcpynA(record.fileName, saved.c_str(), sizeof record.fileName);
    record.linkSampleData = 1;
    HWND design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  client.right, client.bottom, frame, reinterpret_cast<HMENU>(1),
                                  GetModuleHandleA(nullptr), &record);
    if (design) {
        HWND engine = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETENGINE, 0, 0));
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0);
        result.pages = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0));
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVPAGE, 0);  // the first click's own costs, once
        result.milliseconds = BenchMilliseconds(clicks, [&](int) {
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVPAGE, 0);
        });
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        DestroyWindow(design);
    }
    DeleteFileA(saved.c_str());
    DeleteFileA(data.c_str());
    return result;
}

struct Play {
    int pages = 0;
    LRESULT answer = -1;
    double milliseconds = 0;
    size_t ink = 0;
};

// The engine's run of the report, every page kept, to page `pages`, which is played.
Play playLast(const orders::Api& api, int pages) {
    Play result;
    orders::Report report(api);
    orders::Host host;
    // A page holds one order, some two: enough orders for the pages.
    const std::vector<orders::Order> rows = orders::MakeOrders(api, pages + pages / 4);
    if (!buildPageAnOrder(report) || !report.open(host, rows)) return result;
    for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more && result.pages < pages;
         more = result.pages < pages && report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
        ++result.pages;
    HDC screen = GetDC(nullptr);
    const int width = MulDiv(8500, GetDeviceCaps(screen, LOGPIXELSX), 1000);
    const int height = MulDiv(11000, GetDeviceCaps(screen, LOGPIXELSY), 1000);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!bitmap || !dc) {
        std::printf("no bitmap or memory context could be made for the play\n");
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return result;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    result.milliseconds = BenchMilliseconds(1, [&](int) {
        result.answer = report.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc));
        GdiFlush();
    });
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(bits) + y * stride;
        for (int x = 0; x < width; ++x) result.ink += row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2] < 3 * 128;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int playPages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KeptPagesBenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "kept pages bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                 0, 0, 900, 700, nullptr, nullptr, wc.hInstance, nullptr);

    const Clicks n = previousClicks(api, frame, 5000, clicks);
    const Clicks n4 = previousClicks(api, frame, 20000, clicks);
    DestroyWindow(frame);
    const double ratio = n.milliseconds > 0 ? n4.milliseconds / n.milliseconds : 0;
    // The figures name the pages the runs made (5 000 and 20 000 orders make somewhat fewer).
    std::printf("designer preview, Previous from the last page, %d clicks, every page kept\n", clicks);
    const std::string small = "previous click, " + std::to_string(n.pages) + " kept pages";
    const std::string large = "previous click, " + std::to_string(n4.pages) + " kept pages";
    BenchFigure(small.c_str(), n.milliseconds, "ms");
    BenchFigure(large.c_str(), n4.milliseconds, "ms");
    BenchFigure("previous click, 4n / n kept pages", ratio, "ratio", "about 1: a kept page in one step");

    const Play play = playLast(api, playPages);
    std::printf("engine run, every page kept: %d pages; the last played in %.2f ms, answer %lld, %zu pixels of ink\n",
                play.pages, play.milliseconds, static_cast<long long>(play.answer), play.ink);
    BenchFigure("play of the last of 100 000 kept pages", play.milliseconds, "ms",
                play.pages == playPages && play.answer == 1 && play.ink > 0 ? "drawn" : "NOT DRAWN");
    return 0;
}
