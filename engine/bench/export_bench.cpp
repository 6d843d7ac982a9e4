// Writing every page of the grouped orders report over 100 000 orders as plain text and
// as rich text to a file, as a host asks parvane.dll (WM_GRE_SAVE_OUTPUT, all pages):
// pages a second and megabytes a second. Checks nothing.
//
// Usage: export_bench [orders.csv]   (default: 100 000 made-up orders)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"
#include "../../examples/output_files.h"
#include "benchtiming.h"

namespace {

struct Figures {
    double seconds = 0;
    int64_t bytes = 0;
    // Stays false unless the save request is answered with a nonzero value.
    bool ok = false;
};

// Exports all pages to the path in one format. Only the request is inside the timed call; the size
// is read afterwards, and before the delete, since the file is gone then.
Figures save(const orders::Report& report, uint16_t format, const std::string& path) {
    GreOutputRequest request{};
    request.allPages = 1;
    request.format = format;
    // Cuts a path that is too long for the field and still ends it with a null.
    lstrcpynA(request.fileName, path.c_str(), sizeof request.fileName);
    Figures f;
    f.seconds = BenchSeconds(1, [&](int) { f.ok = report.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 0; });
    f.bytes = orders::FileSize(path);
    DeleteFileA(path.c_str());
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
    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || !report.open(host, rows)) {
        std::printf("the report could not be built or run\n");
        return 1;
    }
    int pages = 0;
    // Fills the pages once before the exports: one first-page message, then next-page messages
    // until one answers 0. The count is the numerator of both pages/s figures, since save returns
    // no page count.
    const double fill = BenchSeconds(1, [&](int) {
        for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
             more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
            ++pages;
    });
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends the folder with a backslash, so the file name is appended directly.
    const Figures text = save(report, GRE_OUTPUT_TEXT, std::string(folder) + "velmora-export-bench.txt");
    const Figures rtf = save(report, GRE_OUTPUT_RTF, std::string(folder) + "velmora-export-bench.rtf");
    std::printf("grouped orders report, %zu rows%s, %d pages (filled for the preview in %.2f s)\n", rows.size(),
                argc > 1 ? "" : " (made up)", pages, fill);
    // A failed format prints its line and the loop goes on, so the other one's figures still show.
    for (const auto& [name, f] : {std::pair<const char*, Figures>{"plain text", text}, {"rich text", rtf}}) {
        if (!f.ok) {
            std::printf("%-12s failed\n", name);
            continue;
        }
        // A megabyte is 1048576 bytes here: 52428800 bytes written in 2 s print as 50.0 MB and
        // 25.0 MB/s.
        std::printf("%-12s %8.2f s %10.0f pages/s %8.1f MB %8.1f MB/s\n", name, f.seconds, pages / f.seconds,
                    f.bytes / 1048576.0, f.bytes / 1048576.0 / f.seconds);
    }
    // The figures below are given only when both exports worked; one failure is enough for exit
    // code 1.
    if (!text.ok || !rtf.ok) return 1;
    BenchFigure("export: plain text", pages / text.seconds, "pages/s", ">= 5000");
    BenchFigure("export: plain text", text.bytes / 1048576.0 / text.seconds, "MB/s");
    BenchFigure("export: rich text", pages / rtf.seconds, "pages/s", ">= 2000");
    BenchFigure("export: rich text", rtf.bytes / 1048576.0 / rtf.seconds, "MB/s");
    return 0;
}
