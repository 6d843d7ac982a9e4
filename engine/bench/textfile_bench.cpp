// Reading the orders file (the workload of ../shared/bench beside the repository;
// scripts/textfile-bench makes it) through the delimited text reader alone: every line,
// every column converted by the data file's column types (three texts, a date, three
// numbers into decimal cells). Prints MB/s and rows/s, the best of ten passes, and the
// same for the lines alone.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "benchtiming.h"
#include "gretxtfile.h"

namespace {

volatile uint32_t sink;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: textfile_bench orders.csv\n");
        return 2;
    }
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    const double megabytes = static_cast<double>(size.QuadPart) / 1e6;
    // region, city, order_date, customer, quantity, unit_price, amount
    const uint16_t types[] = {TEXT_COLUMN_TEXT,   TEXT_COLUMN_TEXT,   TEXT_COLUMN_DATETIME, TEXT_COLUMN_TEXT,
                              TEXT_COLUMN_NUMBER, TEXT_COLUMN_NUMBER, TEXT_COLUMN_NUMBER};
    const uint16_t columns = sizeof types / sizeof types[0];
    HTEXTSRC source = TextFileOpen(file, columns, types, FALSE);
    if (!source) return 1;

    for (int fields = 1; fields >= 0; --fields) {
        uint32_t rows = 0;
        double best = 1e9;
        for (int pass = 0; pass < 10; ++pass) {
            rows = 0;
            const double seconds = BenchSeconds(1, [&](int) {
                for (int ok = TextFileRewind(source, FALSE); ok; ok = TextFileRewind(source, TRUE)) {
                    ++rows;
                    if (!fields) continue;
                    for (uint16_t c = 1; c <= columns; ++c) {
                        char buffer[256];
                        sink = TextFileGetField(source, c, types[c - 1] == TEXT_COLUMN_TEXT ? sizeof buffer : 13,
                                                buffer, nullptr);
                    }
                }
            });
            if (seconds < best) best = seconds;
        }
        std::printf("%s: %u rows, %.1f MB: %.0f MB/s, %.0f rows/s\n",
                    fields ? "reader, every column" : "reader, lines alone", rows, megabytes, megabytes / best,
                    rows / best);
        if (fields) {
            BenchFigure("delimited text reader, every column", megabytes / best, "MB/s", ">= 200");
            BenchFigure("delimited text reader, every column", rows / best, "rows/s");
        }
    }
    TextFileClose(source);
    CloseHandle(file);
    return 0;
}
