// Milliseconds to save and to open a report of 2 000 fields, to a memory block and
// to a file, through the engine window of parvane.dll as a host drives it. Prints its
// figures; checks nothing.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "benchtiming.h"
#include "exvoral.h"
#include "greproto.h"

namespace {

constexpr int kLines = 200;
constexpr int kFieldsPerLine = 10;
constexpr int kRounds = 20;

// HWND_MESSAGE gives a message-only window, never shown, that just carries requests to the engine.
// Nothing in this program registers its class, so main loads parvane.dll before the first call.
HWND newEngine() {
    return CreateWindowA("Velmora:Report:Engine", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

LRESULT send(HWND engine, UINT message, WPARAM wParam, const void* lParam) {
    return SendMessageA(engine, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

// Works in the order the handles are needed: report, detail group, block, inputs with their
// formulas, then lines and fields. A refused report, group or field ends it with false, and the
// window stays the caller's to destroy.
bool build(HWND engine) {
    const GreReportCreateRecord page = {8500, 11000, 1000, 750, 1000, 750};
    if (!send(engine, WM_GRE_REPORT_CREATE, 0, &page)) return false;
    GreGroupCreateRecord detail = {GRE_GROUP_DETAIL, 0, 0};
    if (!send(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &detail)) return false;
    const auto block = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)));
    GreObjectBlock ob = {};
    GrePageInfo info = {};
    // The request fills info through this pointer, so the expressions handle can be read only
    // after the send.
    ob.pointer = &info;
    send(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, &ob);
    HEC expressions = reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));
    uint32_t formulas[kFieldsPerLine] = {};
    uint32_t after = 0;
    for (int i = 0; i < kFieldsPerLine; ++i) {
        GreInputCreateRecord input = {};
        input.after = after;
        input.type = i % 2 ? GRE_TYPE_NUMBER : GRE_TYPE_STRING;
        std::snprintf(input.name, sizeof input.name, "Column%d", i);
        after = static_cast<uint32_t>(send(engine, WM_GRE_INPUT_CREATE, 0, &input));
        GEEERROR error = {};
        LONG type = 0;
        // The formula is just the input's name, so the input is made first. It is parsed once per
        // column and its handle given to that column's field on every line: 10 parses serve 2000
        // fields.
        formulas[i] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GEEParseString(expressions, input.name, "", &error, &type)));
    }
    uint32_t line = 0;
    for (int l = 0; l < kLines; ++l) {
        GreLineCreateRecord lr = {};
        lr.block = block;
        lr.after = line;
        line = static_cast<uint32_t>(send(engine, WM_GRE_LINE_CREATE, 0, &lr));
        // Back to 0 on each line, so that a line's first field does not name a field of the line
        // above.
        uint32_t field = 0;
        for (int f = 0; f < kFieldsPerLine; ++f) {
            GreFieldCreateRecord fr = {};
            fr.line = line;
            fr.after = field;
            // Steps of 650 with a width of 600 leave gaps of 50: field 0 spans 0 to 600, field 9
            // spans 5850 to 6450.
            fr.left = static_cast<uint32_t>(f * 650);
            fr.width = 600;
            fr.formula = formulas[f];
            if (f % 2) std::strcpy(fr.picture, "#,##0.00");
            field = static_cast<uint32_t>(send(engine, WM_GRE_FIELD_CREATE, 0, &fr));
            if (!field) return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    if (!LoadLibraryA("parvane.dll")) return 1;
    HWND engine = newEngine();
    if (!engine || !build(engine)) {
        std::printf("the report could not be built\n");
        return 1;
    }
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "gre-file-bench.hvl";

    HGLOBAL block = nullptr;
    // block keeps the handle left by the last round; GlobalSize and the memory loads still need
    // it, so it is freed only at the end.
    const double saveMemory = BenchMilliseconds(kRounds, [&](int) { send(engine, WM_GRE_REPORT_SAVE_MEMORY, 1, &block); });
    const double saveFile = BenchMilliseconds(kRounds, [&](int) { send(engine, WM_GRE_REPORT_SAVE, 1, path.c_str()); });
    const SIZE_T bytes = GlobalSize(block);
    // Each open needs an engine window of its own; only the load is timed.
    auto openTime = [&](UINT message, WPARAM wParam, const void* lParam) {
        double total = 0;
        for (int i = 0; i < kRounds; ++i) {
            HWND fresh = newEngine();
            LRESULT ok = 0;
            total += BenchMilliseconds(1, [&](int) { ok = send(fresh, message, wParam, lParam); });
            // Destroyed before the result is checked, so a refused load leaves no window behind.
            // The -1 returned then cannot be a real time and marks the failed open in the
            // printout.
            DestroyWindow(fresh);
            if (!ok) return -1.0;
        }
        return total / kRounds;
    };
    // The memory load takes its handle in wParam, the file load its path in lParam, so openTime
    // passes both through.
    const double openMemory = openTime(WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block), nullptr);
    const double openFile = openTime(WM_GRE_REPORT_LOAD_FILE, 0, path.c_str());
    std::printf("a report of %d fields, %lu bytes\n", kLines * kFieldsPerLine, static_cast<unsigned long>(bytes));
    std::printf("save to memory  %8.2f ms\n", saveMemory);
    std::printf("save to a file  %8.2f ms\n", saveFile);
    std::printf("open from memory%8.2f ms\n", openMemory);
    std::printf("open a file     %8.2f ms\n", openFile);
    BenchFigure("save a 2000-field report to a file", saveFile, "ms");
    BenchFigure("open a 2000-field report file", openFile, "ms");
    GlobalFree(block);
    DeleteFileA(path.c_str());
    DestroyWindow(engine);
    return 0;
}
