// Reading the orders file (the workload of ../shared/bench beside the repository;
// scripts/fetch-bench makes it) through a report run's fetch path: a report whose seven
// inputs are the file's columns, linked to the file; run open, every row fetched
// (first, then next until the end), run close. No blocks, no pages. Prints MB/s and
// rows/s, the best of ten passes, beside the same file read through the delimited text
// reader alone.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "benchtiming.h"
#include "exvoral.h"
#include "grectx.h"
#include "grefetch.h"
#include "gremain.h"
#include "greproto.h"
#include "gretxtfile.h"

namespace {

volatile uint32_t sink;

struct Column {
    const char* name;
    uint16_t type;
};
// region, city, order_date, customer, quantity, unit_price, amount
constexpr Column kColumns[] = {{"region", GRE_TYPE_STRING},   {"city", GRE_TYPE_STRING},
                               {"order_date", GRE_TYPE_DATE}, {"customer", GRE_TYPE_STRING},
                               {"quantity", GRE_TYPE_NUMBER}, {"unit_price", GRE_TYPE_NUMBER},
                               {"amount", GRE_TYPE_NUMBER}};
constexpr uint16_t kColumnCount = sizeof kColumns / sizeof kColumns[0];

LRESULT Send(HWND engine, UINT message, WPARAM wParam, const void* record) {
    return SendMessageA(engine, message, wParam, reinterpret_cast<LPARAM>(record));
}

// The report: the seven inputs, each shown by a field of the detail line (so that the
// run fetches it), and the file description naming the data file.
bool BuildReport(HWND engine, const char* path) {
    const GreReportCreateRecord page = {8500, 11000, 1250, 1000, 1250, 1000};
    const auto report = static_cast<uint32_t>(Send(engine, WM_GRE_REPORT_CREATE, 0, &page));
    if (!report) return false;
    GreGroupCreateRecord detail = {GRE_GROUP_DETAIL, 0, 0};
    if (!Send(engine, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &detail)) return false;
    GreLineCreateRecord line = {};
    line.block = static_cast<uint32_t>(
        SendMessageA(engine, WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)));
    const auto lineHandle = static_cast<uint32_t>(Send(engine, WM_GRE_LINE_CREATE, 0, &line));
    if (!lineHandle) return false;

    GreObjectBlock ob = {};
    GrePageInfo info = {};
    ob.value = reinterpret_cast<uintptr_t>(&info);
    ob.object = report;
    if (!Send(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, &ob)) return false;
    const auto expressions = reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));

    uint32_t after = 0, field = 0;
    for (const Column& c : kColumns) {
        GreInputCreateRecord input = {};
        input.after = after;
        input.type = c.type;
        input.length = 40;
        std::strncpy(input.name, c.name, sizeof input.name - 1);
        after = static_cast<uint32_t>(Send(engine, WM_GRE_INPUT_CREATE, 0, &input));
        if (!after) return false;
        HEXP formula = GEEParseString(expressions, c.name, "", nullptr, nullptr);
        GreFieldCreateRecord f = {};
        f.line = lineHandle;
        f.after = field;
        f.left = f.width = GRE_AUTOMATIC;
        f.adjust = GRE_ADJUST_DEFAULT;
        f.formula = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(formula));
        field = static_cast<uint32_t>(Send(engine, WM_GRE_FIELD_CREATE, 0, &f));
        if (!formula || !field) return false;
    }
    char description[GRE_FILE_DESC_SIZE] = {};
    std::strncpy(description + 2, path, sizeof description - 3);
    Send(engine, WM_GRE_SET_FILE_DESC, 0, description);
    return true;
}

// One pass of the run: open, every row, close. The rows fetched, or 0 on a failure.
uint32_t RunPass(HWND engine) {
    GreRunOpenResult result = {};
    if (Send(engine, WM_GRE_RUN_OPEN, 0, &result) != 1) {
        std::fprintf(stderr, "the run did not open: %u %s\n", result.code, result.text);
        return 0;
    }
    GreEngineContext* ctx = GreContextOf(engine);
    GreRestartData(ctx);
    uint32_t rows = 0;
    for (int more = GreFetchNext(ctx, GRE_FETCH_FIRST); more; more = GreFetchNext(ctx, GRE_FETCH_NEXT)) ++rows;
    if (ctx->rowFault) std::fprintf(stderr, "the data ended early at row %u\n", rows + 1);
    SendMessageA(engine, WM_GRE_RUN_CLOSE, 0, 0);
    return rows;
}

// One pass of the reader alone, every column converted as the run's getter does.
uint32_t ReaderPass(HTEXTSRC source, const uint16_t* types) {
    uint32_t rows = 0;
    char text[256];
    unsigned char cell[13];
    for (int ok = TextFileRewind(source, FALSE); ok; ok = TextFileRewind(source, TRUE)) {
        ++rows;
        for (uint16_t c = 1; c <= kColumnCount; ++c) {
            if (types[c - 1] == TEXT_COLUMN_TEXT)
                sink = TextFileGetField(source, c, sizeof text, text, nullptr);
            else
                sink = TextFileGetField(source, c, sizeof cell, cell, nullptr);
        }
    }
    return rows;
}

template <typename Pass>
void Report(const char* what, double megabytes, Pass&& pass) {
    uint32_t rows = 0;
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const double seconds = BenchSeconds(1, [&](int) { rows = pass(); });
        if (seconds < best) best = seconds;
    }
    std::printf("%s: %u rows, %.1f MB: %.0f MB/s, %.0f rows/s\n", what, rows, megabytes, megabytes / best,
                rows / best);
    BenchFigure(what, megabytes / best, "MB/s");
    BenchFigure(what, rows / best, "rows/s");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fetch_bench orders.csv\n");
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

    if (!LoadLibraryA("parvane.dll")) {
        std::fprintf(stderr, "parvane.dll did not load\n");
        return 1;
    }
    HWND engine = CreateWindowA(GRE_ENGINE_CLASS, "CGre", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
    if (!engine || !BuildReport(engine, argv[1])) {
        std::fprintf(stderr, "the report could not be made\n");
        return 1;
    }
    Report("run fetch path, every row", megabytes, [&] { return RunPass(engine); });

    uint16_t types[kColumnCount];
    for (uint16_t c = 0; c < kColumnCount; ++c)
        types[c] = kColumns[c].type == GRE_TYPE_DATE     ? TEXT_COLUMN_DATETIME
                   : kColumns[c].type == GRE_TYPE_NUMBER ? TEXT_COLUMN_NUMBER
                                                         : TEXT_COLUMN_TEXT;
    HTEXTSRC source = TextFileOpen(file, kColumnCount, types, FALSE);
    if (!source) return 1;
    Report("reader alone, every column", megabytes, [&] { return ReaderPass(source, types); });
    TextFileClose(source);
    CloseHandle(file);
    DestroyWindow(engine);
    return 0;
}
