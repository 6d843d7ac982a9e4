// How the text outputs grow with the rows: the grouped orders report, as a host builds it
// through parvane.dll, reading n and 4n orders from a delimited text file (so that the
// rows are not held in the program), written whole as rich text and as plain text
// (WM_GRE_SAVE_OUTPUT, all pages). Each output runs in a process of its own, started
// again from this one, so that its peak working set is its own: the time and the peak
// above what the process held before the output, at n and 4n. Time should grow about 4
// times, the memory not at all. Prints its figures; checks nothing.
//
// Argument (optional): n, the rows (default 110 000).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "../../examples/orders_report.h"
#include "../../examples/output_files.h"
#include "benchtiming.h"

namespace {

std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    std::string path(folder);
    return path.append(name);
}

// The orders file of `rows` made-up orders in the report's columns, sorted by region
// and city as its groups want them.
void WriteOrders(const std::string& path, unsigned rows) {
    static const char* regions[] = {"Central", "Coastal"};
    static const char* cities[] = {"Barvin", "Colem", "Dorsal", "Fenwick", "Galor", "Hollin", "Istra", "Jorvale"};
    std::ofstream out(path, std::ios::binary);
    out << "region,city,order_date,customer,quantity,unit_price,amount\r\n";
    char line[160];
    for (unsigned i = 0; i < rows; ++i) {
        const unsigned city = static_cast<unsigned>(uint64_t{i} * 8 / rows);
        const unsigned quantity = 1 + (i * 37) % 100, cents = 100 + (i * 7919) % 99900;
        const unsigned long long amount = static_cast<unsigned long long>(quantity) * cents;
        std::snprintf(line, sizeof line, "%s,%s,2024-%02u-%02u,Customer %u,%u,%u.%02u,%llu.%02llu\r\n",
                      regions[city / 4], cities[city], 1 + i % 12, 1 + i % 28, i % 997, quantity, cents / 100, cents % 100,
                      amount / 100, amount % 100);
        out << line;
    }
}

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The child's part: one output of the report over the file; prints "output <seconds>
// <peak MB above the start> <bytes> <pages>".
int Child(const char* data, uint16_t format) {
    orders::Api api;
    if (!api.load()) return 1;
    orders::Report report(api);
    if (!report.build(false)) return 1;
    GreFileDescription link = {};
    lstrcpynA(link.path, data, sizeof link.path);
    report.send(WM_GRE_SET_FILE_DESC, 0, &link);
    GreRunOpenResult opened = {};
    if (!report.send(WM_GRE_RUN_OPEN, 0, &opened)) return 1;
    const std::string target = TempPath(format == GRE_OUTPUT_RTF ? "text_output_growth.rtf" : "text_output_growth.txt");
    GreOutputRequest request = {};
    request.allPages = 1;
    request.format = format;
    lstrcpynA(request.fileName, target.c_str(), sizeof request.fileName);
    PROCESS_MEMORY_COUNTERS before = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    uint32_t written = 0;
    const double seconds = BenchSeconds(1, [&](int) { written = report.send(WM_GRE_SAVE_OUTPUT, 0, &request); });
    PROCESS_MEMORY_COUNTERS after = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    const int64_t bytes = orders::FileSize(target);
    DeleteFileA(target.c_str());
    if (!written) return 1;
    std::printf("output %.3f %.1f %lld %.1f\n", seconds, Megabytes(after.PeakWorkingSetSize - before.WorkingSetSize),
                static_cast<long long>(bytes), Megabytes(after.PeakWorkingSetSize));
    return 0;
}

struct Output {
    double seconds = 0, peak = 0, total = 0;
    long long bytes = 0;
    bool ok = false;
};

Output RunChild(const std::string& data, uint16_t format) {
    Output o;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string command;
    command.append("\"").append(path).append("\" child \"").append(data).append("\" ").append(std::to_string(format));
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return o;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    const bool started =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
    CloseHandle(write);
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (started && ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
    CloseHandle(read);
    if (!started) return o;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const size_t at = text.find("output ");
    o.ok = code == 0 && at != std::string::npos &&
           std::sscanf(text.c_str() + at, "output %lf %lf %lld %lf", &o.seconds, &o.peak, &o.bytes, &o.total) == 4;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "child") == 0)
        return Child(argv[2], static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 10)));
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 110000;
    bool ok = true;
    Output outputs[2][2];  // [rich, plain][n, 4n]
    for (int size = 0; size < 2; ++size) {
        const unsigned rows = size ? 4 * n : n;
        const std::string data = TempPath(std::string("text_output_growth_").append(std::to_string(rows)).append(".csv"));
        WriteOrders(data, rows);
        for (int kind = 0; kind < 2; ++kind) {
            Output& o = outputs[kind][size] = RunChild(data, kind == 0 ? GRE_OUTPUT_RTF : GRE_OUTPUT_TEXT);
            std::printf("%-10s %7u rows: %s %8.2f s, %8.1f MB written, peak %6.1f MB above the start (%6.1f MB in all)\n",
                        kind == 0 ? "rich text" : "plain text", rows, o.ok ? "" : "FAILED", o.seconds,
                        static_cast<double>(o.bytes) / (1024.0 * 1024.0), o.peak, o.total);
            std::fflush(stdout);
            ok = ok && o.ok;
        }
        DeleteFileA(data.c_str());
    }
    BenchGrowth("rich text output", n, outputs[0][0].seconds, outputs[0][1].seconds);
    BenchGrowth("plain text output", n, outputs[1][0].seconds, outputs[1][1].seconds);
    BenchFigure("rich text output, peak MB at 4n over n", outputs[0][0].peak > 0 ? outputs[0][1].peak / outputs[0][0].peak : 0,
                "x", "about 1");
    BenchFigure("rich text output, peak above the start at 4n", outputs[0][1].peak, "MB");
    BenchFigure("plain text output, peak MB at 4n over n",
                outputs[1][0].peak > 0 ? outputs[1][1].peak / outputs[1][0].peak : 0, "x", "about 1");
    return ok ? 0 : 1;
}
