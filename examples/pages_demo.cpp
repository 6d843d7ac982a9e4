// A host program that runs a real report: the grouped orders report over an orders file
// (or made-up orders when none is named), page by page through the engine window of
// parvane.dll, and writes every page as a PNG picture played from its page metafile.
//
// Usage: pages_demo [orders.csv] [output folder]   (default: made-up orders, "pages")
// A named file that gives no orders ends the program with its reason and exit status 1.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output_folder.h"
#include "page_png.h"

int main(int argc, char** argv) {
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    const std::string csv = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : "pages";
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    if (!demo::OutputFolder(folder)) return 1;

    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || !report.keepGroups() || !report.open(host, rows)) {
        std::printf("the report could not be built or run\n");
        return 1;
    }
    int pages = 0;
    for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more;
         more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0) {
        ++pages;
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", pages);
        if (!orders::SavePagePng(report, folder + "\\" + name)) {
            std::printf("page %d could not be saved\n", pages);
            return 1;
        }
    }
    std::printf("%d pages written to %s\\page-001.png ... page-%03d.png\n", pages, folder.c_str(), pages);
    return pages > 0 && host.ranToTheEnd(pages) ? 0 : 1;
}
