// A new report from a CSV file of many columns, as the report designer program makes
// one: the file's columns read (csv_columns.h) for 1 000, 2 000 and 10 000 columns of
// three rows (the wider files are refused at once), and for the widest file a report
// takes, its inputs made and laid out by the default layout in an engine window; and the
// columns of a file with one long record (4 MB and 16 MB, no line end inside), whose
// times grow as the record does (a ratio of about 4).
// Prints its figures; checks nothing.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "benchtiming.h"
#include "csv_columns.h"

namespace {

std::string WideFile(size_t columns) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "csv_report_bench_" + std::to_string(columns) + ".csv";
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < columns; ++i) out << (i ? "," : "") << "Amount (EUR) " << i % 10;
    for (int row = 0; row < 3; ++row) {
        out << "\r\n";
        for (size_t i = 0; i < columns; ++i) out << (i ? "," : "") << -static_cast<long>(i) << ".25";
    }
    return path;
}

// A title line, one record of about `bytes` bytes without a line end, and a short row.
std::string LongRecordFile(size_t bytes) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "csv_report_bench_record_" + std::to_string(bytes) + ".csv";
    std::ofstream out(path, std::ios::binary);
    out << "note,amount\r\n" << std::string(bytes, 'x') << ",1\r\nshort,2\r\n";
    return path;
}

}  // namespace

int main() {
    if (!LoadLibraryA("parvane.dll")) {
        std::printf("parvane.dll did not load\n");
        return 1;
    }
    std::vector<csvcols::Column> widest;
    for (const size_t count : {csvcols::kMostColumns, size_t{2000}, size_t{10000}}) {
        const std::string path = WideFile(count);
        std::string why;
        std::vector<csvcols::Column> columns;
        const double ms = BenchMilliseconds(1, [&](int) { columns = csvcols::ReadColumns(path, ',', &why); });
        std::printf("%zu columns: %zu read%s%s\n", count, columns.size(), why.empty() ? "" : ", refused: ", why.c_str());
        const std::string what = "CSV columns read, " + std::to_string(count) + " columns";
        BenchFigure(what.c_str(), ms, "ms", "seconds at most");
        if (count == csvcols::kMostColumns) widest = columns;
        DeleteFileA(path.c_str());
    }
    double record[2] = {};
    for (int i = 0; i < 2; ++i) {
        const size_t megabytes = i == 0 ? 4 : 16;
        // Just short of the longest record a reader takes.
        const std::string path = LongRecordFile((megabytes << 20) - 64);
        std::string why;
        std::vector<csvcols::Column> columns;
        record[i] = BenchMilliseconds(1, [&](int) { columns = csvcols::ReadColumns(path, ',', &why); });
        std::printf("one record of %zu MB: %zu columns read%s%s\n", megabytes, columns.size(), why.empty() ? "" : ", refused: ",
                    why.c_str());
        const std::string what = "CSV columns read, one record of " + std::to_string(megabytes) + " MB";
        BenchFigure(what.c_str(), record[i], "ms", "linear in the record");
        DeleteFileA(path.c_str());
    }
    BenchFigure("CSV columns, 16 MB record / 4 MB record", record[1] / (record[0] > 0 ? record[0] : 1), "x", "about 4");
    HWND engine = CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const GreReportCreateRecord letter = {8500, 11000, 1250, 1000, 1250, 1000};
    if (!engine || !SendMessageA(engine, WM_GRE_REPORT_CREATE, 0, reinterpret_cast<LPARAM>(&letter))) {
        std::printf("no engine window\n");
        return 1;
    }
    const std::string path = WideFile(csvcols::kMostColumns);
    const double ms = BenchMilliseconds(1, [&](int) { csvcols::MakeReport(engine, path, widest); });
    DeleteFileA(path.c_str());
    const std::string what = std::to_string(widest.size()) + " inputs made and laid out";
    BenchFigure(what.c_str(), ms, "ms", "seconds at most");
    DestroyWindow(engine);
    // A run opened over a report of n inputs and n fields, at n and 4n: the run's
    // preparation follows each formula to what it uses.
    double opened[2] = {};
    for (int i = 0; i < 2; ++i) {
        const size_t count = csvcols::kMostColumns / (i == 0 ? 4 : 1);
        const std::string file = WideFile(count);
        std::string why;
        const std::vector<csvcols::Column> columns = csvcols::ReadColumns(file, ',', &why);
        HWND report = CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!report || !SendMessageA(report, WM_GRE_REPORT_CREATE, 0, reinterpret_cast<LPARAM>(&letter)) ||
            columns.empty()) {
            std::printf("no report of %zu inputs\n", count);
            return 1;
        }
        csvcols::MakeReport(report, file, columns);
        opened[i] = BenchMilliseconds(1, [&](int) {
            GreRunOpenResult result = {};
            SendMessageA(report, WM_GRE_RUN_OPEN, 0, reinterpret_cast<LPARAM>(&result));
            SendMessageA(report, WM_GRE_RUN_CLOSE, 0, 0);
        });
        const std::string opens = "a run opened over " + std::to_string(count) + " inputs and fields";
        BenchFigure(opens.c_str(), opened[i], "ms", "");
        SendMessageA(report, WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(report);
        DeleteFileA(file.c_str());
    }
    BenchFigure("a run opened, 4n / n inputs", opened[1] / (opened[0] > 0 ? opened[0] : 1), "x", "about 4");
    return 0;
}
