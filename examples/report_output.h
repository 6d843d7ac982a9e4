// A report's run written as rich or plain text, and printed on the PDF printer with the
// PDF copied to a path: for the sample host programs.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

#include "orders_report.h"
#include "output_files.h"

namespace orders {

inline bool SaveOutput(const Report& report, uint16_t format, const std::string& path) {
    GreOutputRequest request{};
    request.allPages = 1;
    request.format = format;
    lstrcpynA(request.fileName, path.c_str(), sizeof request.fileName);
    const bool written = report.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 0;
    std::printf("%-11s %s (%s)\n", format == GRE_OUTPUT_RTF ? "rich text:" : "plain text:", path.c_str(),
                written ? "written" : "failed");
    return written;
}

// Prints every page and copies the printer's PDF to the path; false, told, when either fails.
inline bool PrintToPdf(const Report& report, const std::string& pdf) {
    const std::string name = UniqueDocumentName("velmora-orders-");
    report.send(WM_GRE_SET_PRINT_TEXT_2, 0, name.c_str());
    GrePrintOptions options{};
    options.allPages = 1;
    options.copies = 1;
    // Unattended: a failure is told here, with its result, not in a box that would wait.
    options.flags = GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;
    if (!report.send(WM_GRE_PRINT, 0, &options)) {
        std::printf("printing failed with result %u\n", options.result);
        return false;
    }
    if (!CopyPrintedPdf(name, pdf)) return false;
    std::printf("printed:    %s (from the PDF printer, %.1f KB)\n", pdf.c_str(), FileSize(pdf) / 1024.0);
    return true;
}

}  // namespace orders
