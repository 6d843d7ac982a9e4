// How a report of many inputs and fields grows, step by step, as a host and the
// designer take it: made (n inputs, linked to a delimited text file of n columns, and a
// field for each input, ten to a line), saved to a file, opened from the saved file in
// another engine window, run to its last page, and written as plain text; and a new
// report of the n inputs laid out by the default layout, as the designer lays out a new
// report over the file. Each step
// at n and at 4n inputs: the time of the larger over the smaller should stay near 4.
// Saving, running and writing are timed as the best of three takes. Prints its
// figures; checks nothing.
//
// Argument (optional): the n of every step (default 500).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "benchtiming.h"
#include "exvoral.h"
#include "greproto.h"

namespace {

constexpr int kRows = 20;

std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

// A file of `columns` columns, a number column after each text column, and kRows rows.
void WriteData(const std::string& path, unsigned columns) {
    std::ofstream out(path, std::ios::binary);
    for (unsigned c = 0; c < columns; ++c) out << (c ? "," : "") << (c % 2 ? "Amount" : "Name") << c;
    out << "\r\n";
    for (int row = 0; row < kRows; ++row) {
        for (unsigned c = 0; c < columns; ++c) {
            out << (c ? "," : "");
            if (c % 2) out << row * 7 + c << ".25";
            else out << "r" << row << "c" << c;
        }
        out << "\r\n";
    }
}

HWND NewEngine() {
    return CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

template <typename T>
LRESULT Send(HWND engine, UINT message, WPARAM wParam, const T* record) {
    return SendMessageA(engine, message, wParam, reinterpret_cast<LPARAM>(record));
}

struct Steps {
    double inputs = 0, fields = 0, layout = 0, save = 0, open = 0, run = 0, write = 0;
    bool ok = false;
};

constexpr int kFieldsPerLine = 10;

// The best of three timings of a step that can be taken again as it is (a save, a run,
// an output): the first of a kind also pays for what the process makes once (fonts,
// pages of memory), and a busy machine stretches any one of them.
template <typename F>
double BestOf(F&& step) {
    double best = BenchSeconds(1, [&](int) { step(); });
    for (int again = 1; again < 3; ++again) best = std::min(best, BenchSeconds(1, [&](int) { step(); }));
    return best;
}

// The report's detail: a line of ten fields after another, a field for each input in the
// inputs' order, each showing its input by a formula of the input's name.
bool MakeFields(HWND engine, unsigned n) {
    const auto detail = static_cast<uint32_t>(
        SendMessageA(engine, WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)));
    GrePageInfo info = {};
    GreObjectBlock ob = {};
    ob.pointer = &info;
    Send(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, &ob);
    HEC expressions = reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));
    uint32_t line = 0, field = 0;
    for (unsigned c = 0; c < n; ++c) {
        if (c % kFieldsPerLine == 0) {
            GreLineCreateRecord lr = {};
            lr.block = detail;
            lr.after = line;
            line = static_cast<uint32_t>(Send(engine, WM_GRE_LINE_CREATE, 0, &lr));
            field = 0;
        }
        char name[32];
        std::snprintf(name, sizeof name, "%s%u", c % 2 ? "Amount" : "Name", c);
        GEEERROR error = {};
        LONG type = 0;
        GreFieldCreateRecord fr = {};
        fr.line = line;
        fr.after = field;
        fr.left = static_cast<uint32_t>(c % kFieldsPerLine * 650);
        fr.width = 600;
        fr.formula = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GEEParseString(expressions, name, "", &error, &type)));
        if (c % 2) std::strcpy(fr.picture, "#,##0.00");
        field = static_cast<uint32_t>(Send(engine, WM_GRE_FIELD_CREATE, 0, &fr));
        if (!line || !field) return false;
    }
    return true;
}

// A new report of n inputs over the file, its groups made as the designer makes them.
HWND NewReport(const std::string& data, unsigned n, bool* inputsMade, double* seconds) {
    HWND engine = NewEngine();
    const GreReportCreateRecord letter = {8500, 11000, 1250, 1000, 1250, 1000};
    if (!engine || !Send(engine, WM_GRE_REPORT_CREATE, 0, &letter)) return engine;
    for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL}) {
        GreGroupCreateRecord group = {type, 0, 0};
        Send(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &group);
    }
    GreFileDescription link = {};
    lstrcpynA(link.path, data.c_str(), sizeof link.path);
    Send(engine, WM_GRE_SET_FILE_DESC, 0, &link);
    *inputsMade = true;
    *seconds = BenchSeconds(1, [&](int) {
        uint32_t after = 0;
        for (unsigned c = 0; c < n; ++c) {
            GreInputCreateRecord r = {};
            r.after = after;
            r.type = c % 2 ? GRE_TYPE_NUMBER : GRE_TYPE_STRING;
            r.length = 12;
            std::snprintf(r.name, sizeof r.name, "%s%u", c % 2 ? "Amount" : "Name", c);
            after = static_cast<uint32_t>(Send(engine, WM_GRE_INPUT_CREATE, 0, &r));
            *inputsMade = *inputsMade && after;
        }
    });
    return engine;
}

Steps Measure(unsigned n) {
    Steps s;
    const std::string data = TempPath(("fields_growth_" + std::to_string(n) + ".csv").c_str());
    const std::string report = TempPath(("fields_growth_" + std::to_string(n) + ".hvl").c_str());
    const std::string text = TempPath(("fields_growth_" + std::to_string(n) + ".txt").c_str());
    WriteData(data, n);
    bool inputsMade = false, fieldsMade = false;
    HWND made = NewReport(data, n, &inputsMade, &s.inputs);
    s.fields = BenchSeconds(1, [&](int) { fieldsMade = MakeFields(made, n); });
    LRESULT saved = 0;
    s.save = BestOf([&] { saved = Send(made, WM_GRE_REPORT_SAVE, 1, report.c_str()); });
    SendMessageA(made, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(made);
    // The designer's layout of a new report over the file.
    double again = 0;
    bool laidInputs = false;
    HWND laid = NewReport(data, n, &laidInputs, &again);
    inputsMade = inputsMade && laidInputs;
    s.layout = BenchSeconds(1, [&](int) { SendMessageA(laid, WM_GRE_REPORT_DEFAULT_LAYOUT, 1, 0); });
    SendMessageA(laid, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(laid);
    HWND opened = NewEngine();
    LRESULT loaded = 0;
    s.open = BenchSeconds(1, [&](int) { loaded = Send(opened, WM_GRE_REPORT_LOAD_FILE, 0, report.c_str()); });
    int pages = 0;
    LRESULT ran = 0;
    s.run = BestOf([&] {
        SendMessageA(opened, WM_GRE_RUN_CLOSE, 0, 0);
        GreRunOpenResult result = {};
        pages = 0;
        ran = Send(opened, WM_GRE_RUN_OPEN, 0, &result);
        for (bool more = ran && SendMessageA(opened, WM_GRE_RUN_FILL_FIRST_PAGE, 0, 0) != 0; more;
             more = SendMessageA(opened, WM_GRE_RUN_FILL_NEXT_PAGE, 0, 0) != 0)
            ++pages;
    });
    GreOutputRequest request = {};
    request.allPages = 1;
    request.format = GRE_OUTPUT_TEXT;
    lstrcpynA(request.fileName, text.c_str(), sizeof request.fileName);
    LRESULT written = 0;
    s.write = BestOf([&] { written = Send(opened, WM_GRE_SAVE_OUTPUT, 0, &request); });
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    const unsigned long textBytes =
        GetFileAttributesExA(text.c_str(), GetFileExInfoStandard, &attributes) ? attributes.nFileSizeLow : 0;
    SendMessageA(opened, WM_GRE_RUN_CLOSE, 0, 0);
    SendMessageA(opened, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(opened);
    std::printf("%u inputs%s, fields%s: saved %s, opened %s, run of %d pages%s, written %s (%lu bytes)\n", n,
                inputsMade ? "" : " (some refused)", fieldsMade ? "" : " (some refused)", saved ? "yes" : "NO",
                loaded ? "yes" : "NO", pages, ran ? "" : " (REFUSED)", written ? "yes" : "NO", textBytes);
    s.ok = inputsMade && fieldsMade && saved && loaded && ran && written;
    DeleteFileA(data.c_str());
    DeleteFileA(report.c_str());
    DeleteFileA(text.c_str());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 500;
    if (!LoadLibraryA("parvane.dll")) {
        std::printf("parvane.dll did not load\n");
        return 1;
    }
    const Steps small = Measure(n);
    const Steps large = Measure(4 * n);
    if (!small.ok || !large.ok) std::printf("a step failed: its figures below say little\n");
    BenchGrowth("fields: inputs made", n, small.inputs, large.inputs);
    BenchGrowth("fields: fields made", n, small.fields, large.fields);
    BenchGrowth("fields: laid out by the default layout", n, small.layout, large.layout);
    BenchGrowth("fields: saved", n, small.save, large.save);
    BenchGrowth("fields: opened", n, small.open, large.open);
    BenchGrowth("fields: run to the last page", n, small.run, large.run);
    BenchGrowth("fields: written as plain text", n, small.write, large.write);
    return small.ok && large.ok ? 0 : 1;
}
