// Writing a rich-text document of 2 000 pages of 50 text runs and one frame each: to a
// file (written out at every page end) and in memory (as for the clipboard). Prints
// milliseconds and sizes; checks nothing.
#include <windows.h>

#include <cstdio>
#include <string>

#include "benchtiming.h"
#include "grertf.h"

namespace {

constexpr int kPages = 2000;
constexpr int kRunsPerPage = 50;

// Both timings call this, so they produce the same pages. It stops at the first refused call and
// does not end the document, which is left to the caller.
bool writePages(HGLOBAL document) {
    if (!RtfAddFont(document, 1, "swiss", "Arial") || !RtfHeader(document, 8500, 11000, 1000, 1000, 750, 750))
        return false;
    char text[64];
    for (int page = 0; page < kPages; ++page) {
        // Breaks go between pages: 2000 pages take 1999 of them, none before the first.
        if (page && !RtfSectionBreak(document)) return false;
        RtfBorders(document, RTF_SIDE_BOX, RTF_STYLE_SINGLE);
        if (!RtfTextFrame(document, 1000, 750, 6500, 9500)) return false;
        for (int run = 0; run < kRunsPerPage; ++run) {
            std::snprintf(text, sizeof text, "Customer %d {%d} \\ %08d.50", page, run, page * run);
            if (!RtfTextRun(document, 1000 + (run % 3) * 2000, 750 + run * 180, 1900, 1, 20, run % 2, RTF_ALIGN_LEFT,
                            text, 0))
                return false;
        }
    }
    return RtfClose(document) != 0;
}

}  // namespace

int main() {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string target = std::string(folder) + "velmora-rtf-bench.rtf";

    bool fileOk = false;
    const double fileMs = BenchMilliseconds(1, [&](int) {
        HGLOBAL document = RtfBegin(target.c_str());
        fileOk = document && writePages(document) && RtfWriteFile(document);
        // RtfEnd stands left of && so that it runs even after a failure; the other way round, a
        // failed document would not be ended. Its flag tells whether the pages and the file write
        // succeeded.
        if (document) fileOk = RtfEnd(document, fileOk ? 1 : 0) && fileOk;
    });
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // data starts at zero, so a file that is not there prints as 0 bytes.
    GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &data);
    DeleteFileA(target.c_str());

    bool memoryOk = false;
    uint32_t memoryBytes = 0;
    const double memoryMs = BenchMilliseconds(1, [&](int) {
        HGLOBAL document = RtfBegin(nullptr);
        memoryOk = document && writePages(document);
        if (const auto* head = document ? static_cast<const RtfDocument*>(GlobalLock(document)) : nullptr) {
            // used counts the head too, so its size is taken off. This has to be read before
            // RtfEnd.
            memoryBytes = head->used - RTF_HEAD_SIZE;
            GlobalUnlock(document);
        }
        if (document) RtfEnd(document, 0);
    });

    std::printf("rich text, %d pages of %d runs\n", kPages, kRunsPerPage);
    std::printf("  to a file:  %8.1f ms  %10lu bytes  %s\n", fileMs, static_cast<unsigned long>(data.nFileSizeLow),
                fileOk ? "ok" : "FAILED");
    std::printf("  in memory:  %8.1f ms  %10lu bytes  %s\n", memoryMs, static_cast<unsigned long>(memoryBytes),
                memoryOk ? "ok" : "FAILED");
    // Turns milliseconds into a rate: 2000 pages in 500 ms would be 4000 pages/s.
    BenchFigure("rich text, 2000 pages to a file", kPages / (fileMs / 1000.0), "pages/s");
    return fileOk && memoryOk ? 0 : 1;
}
