// A host program that prints the grouped orders report on the PDF printer and writes it
// as rich text and plain text, through the engine window of parvane.dll: the files land
// in the folder given, the PDF copied there from the printer's own folder.
//
// Usage: output_demo [orders.csv] [output folder]   (default: made-up orders, ".")
// The folder is made when it is missing.
// A named file that gives no orders ends the program with its reason and exit status 1.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output_folder.h"
#include "report_output.h"

int main(int argc, char** argv) {
    const std::string csv = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : ".";
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    if (!demo::OutputFolder(folder)) return 1;
    orders::Report report(api);
    orders::Host host;
    if (!report.build(false) || !report.keepGroups() || !report.open(host, rows)) {
        std::printf("the report could not be built or run\n");
        return 1;
    }
    bool ok = orders::SaveOutput(report, GRE_OUTPUT_RTF, folder + "\\orders.rtf");
    ok = orders::SaveOutput(report, GRE_OUTPUT_TEXT, folder + "\\orders.txt") && ok;

    return orders::PrintToPdf(report, folder + "\\orders.pdf") && ok ? 0 : 1;
}
