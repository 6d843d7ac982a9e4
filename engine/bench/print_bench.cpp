// Printing every page of the grouped orders report over 100 000 orders to the CUPS PDF
// printer, as a host prints through parvane.dll (WM_GRE_PRINT, all pages, one copy, no
// dialogs): pages a second handed to the spooler, and pages a second until the PDF is
// complete. Checks nothing.
// The pace is set by the printer driver's writes to its spool file, many of them a few
// bytes long, so the cost of one such write on this machine is measured and shown too.
//
// Usage: print_bench [orders.csv]   (default: 100 000 made-up orders)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../examples/orders_report.h"
#include "../../examples/output_files.h"
#include "benchtiming.h"

namespace {

// Microseconds that one one-byte WriteFile to a file in the temporary folder takes, as the
// PostScript driver writes to its spool file; 0 if no file could be made.
double OneByteWriteMicroseconds() {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "wr", 0, path)) return 0;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(path);
        return 0;
    }
    constexpr int kWrites = 100000;
    bool ok = true;
    const double seconds = BenchSeconds(kWrites, [&](int) {
        DWORD written = 0;
        ok = WriteFile(file, "0", 1, &written, nullptr) && written == 1 && ok;
    });
    CloseHandle(file);
    return ok ? seconds * 1e6 / kWrites : 0;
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
    for (bool more = report.send(WM_GRE_RUN_FILL_FIRST_PAGE) != 0; more; more = report.send(WM_GRE_RUN_FILL_NEXT_PAGE) != 0)
        ++pages;
    const std::string name = orders::UniqueDocumentName("printbench");
    report.send(WM_GRE_SET_PRINT_TEXT_2, 0, name.c_str());
    GrePrintOptions options{};
    options.allPages = 1;
    options.copies = 1;
    options.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;
    uint32_t printed = 0;
    const DWORD start = GetTickCount();
    const double spooled = BenchSeconds(1, [&](int) { printed = report.send(WM_GRE_PRINT, 0, &options); });
    const std::string pdf = printed ? orders::WaitForPdf(name) : "";
    const double untilPdf = (GetTickCount() - start) / 1000.0;
    std::printf("grouped orders report, %zu rows%s, %d pages\n", rows.size(), argc > 1 ? "" : " (made up)", pages);
    if (!printed || pdf.empty()) {
        std::printf("the print failed (result %u)%s\n", options.result, printed ? ", no PDF came" : "");
        return 1;
    }
    std::printf("%-40s %10.2f s %10.0f pages/s\n", "to the spooler", spooled, pages / spooled);
    std::printf("%-40s %10.2f s %10.0f pages/s  (%s, %.1f MB)\n", "until the PDF is complete", untilPdf,
                pages / untilPdf, pdf.c_str(), orders::FileSize(pdf) / 1048576.0);
    DeleteFileA(pdf.c_str());
    const double writeCost = OneByteWriteMicroseconds();
    std::printf("%-40s %10.2f us\n", "one one-byte write to a file", writeCost);
    BenchFigure("print: pages to the spooler", pages / spooled, "pages/s", ">= 300");
    BenchFigure("print: pages until the PDF exists", pages / untilPdf, "pages/s", ">= 300");
    BenchFigure("print: one one-byte write to a file", writeCost, "us");
    return 0;
}
