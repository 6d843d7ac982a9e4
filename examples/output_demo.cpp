// A host program that prints the grouped orders report on the PDF printer and writes it
// as rich text and plain text, through the engine window of parvane.dll: the files land
// in the folder given, the PDF copied there from the printer's own folder.
//
// Usage: output_demo [orders.csv] [output folder]   (default: made-up orders, ".")
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orders_report.h"
#include "output_files.h"

namespace {

bool save(const orders::Report& report, uint16_t format, const std::string& path) {
    GreOutputRequest request{};
    request.allPages = 1;
    request.format = format;
    lstrcpynA(request.fileName, path.c_str(), sizeof request.fileName);
    const bool written = report.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 0;
    std::printf("%-11s %s (%s)\n", format == GRE_OUTPUT_RTF ? "rich text:" : "plain text:", path.c_str(),
                written ? "written" : "failed");
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string csv = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : ".";
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    std::vector<orders::Order> rows;
    if (!csv.empty()) rows = orders::ReadOrders(api, csv);
    if (rows.empty()) rows = orders::MakeOrders(api, 3000);
    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || !report.open(host, rows)) {
        std::printf("the report could not be built or run\n");
        return 1;
    }
    bool ok = save(report, GRE_OUTPUT_RTF, folder + "\\orders.rtf");
    ok = save(report, GRE_OUTPUT_TEXT, folder + "\\orders.txt") && ok;

    const std::string name = orders::UniqueDocumentName("velmora-orders-");
    report.send(WM_GRE_SET_PRINT_TEXT_2, 0, name.c_str());
    GrePrintOptions options{};
    options.allPages = 1;
    options.copies = 1;
    options.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK;
    if (!report.send(WM_GRE_PRINT, 0, &options)) {
        std::printf("printing failed with result %u\n", options.result);
        return 1;
    }
    const std::string printed = orders::WaitForPdf(name, 120000);
    const std::string pdf = folder + "\\orders.pdf";
    if (printed.empty() || !CopyFileA(printed.c_str(), pdf.c_str(), FALSE)) {
        std::printf("printed, but the PDF did not arrive in %s\n", orders::PdfFolder().c_str());
        return 1;
    }
    DeleteFileA(printed.c_str());
    std::printf("printed:    %s (from the PDF printer, %.1f KB)\n", pdf.c_str(), orders::FileSize(pdf) / 1024.0);
    return ok ? 0 : 1;
}
