// The memory and time that kept pages' object stores take: 2000 pages of 250 text runs
// (texts of 4 to 24 bytes), 80 line segments and 20 fill rectangles each, every page's
// stores moved out of the context as kept pages keep them. Prints its figures; checks
// nothing.
#include <windows.h>
// after windows.h, which it builds on
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "benchtiming.h"
#include "grectx.h"
#include "grepagestore.h"

namespace {

constexpr int kPages = 2000;
constexpr int kRuns = 250;
constexpr int kSegments = 80;
constexpr int kFills = 20;

// Bytes of the process heap in use, with the heap's own overhead of each block.
double HeapMegabytes() {
    HANDLE heap = GetProcessHeap();
    PROCESS_HEAP_ENTRY e{};
    double bytes = 0;
    HeapLock(heap);
    while (HeapWalk(heap, &e))
        if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += static_cast<double>(e.cbData) + e.cbOverhead;
    HeapUnlock(heap);
    return bytes / (1024.0 * 1024.0);
}

double WorkingSetMegabytes() {
    PROCESS_MEMORY_COUNTERS m{};
    m.cb = sizeof m;
    GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m);
    return static_cast<double>(m.WorkingSetSize) / (1024.0 * 1024.0);
}

// One page as the drawing of its block instances records it.
void RecordPage(GreEngineContext* ctx, int page) {
    static const char kText[] = "Northwind Traders 1234567890";
    HFONT font = reinterpret_cast<HFONT>(static_cast<intptr_t>(1 + page % 3));
    for (int i = 0; i < kRuns; ++i)
        GreAddTextRun(ctx, TA_BASELINE, 0, font, 500 + (i % 5) * 1500, -(500 + (i / 5) * 166), 1400, 166, kText,
                      4 + static_cast<uint32_t>((i * 7 + page) % 21), 0, 0x8000'0000u);
    for (int i = 0; i < kSegments; ++i) GreAddLineSegment(ctx, 500, -(500 + i * 100), 8000, -(500 + i * 100), nullptr);
    for (int i = 0; i < kFills; ++i) {
        const RECT r{500, -(500 + i * 400), 8000, -(700 + i * 400)};
        GreAddFillRect(ctx, &r, 0xE0E0E0, nullptr);
    }
}

}  // namespace

int main() {
    auto ctx = std::make_unique<GreEngineContext>();
    std::vector<GrePageStores> kept(kPages);
    const double before = HeapMegabytes();
    const double setBefore = WorkingSetMegabytes();
    const double seconds = BenchSeconds(kPages, [&](int page) {
        RecordPage(ctx.get(), page);
        kept[page] = ctx->pageStores;
        ctx->pageStores = {};
    });
    const double after = HeapMegabytes();
    const double setAfter = WorkingSetMegabytes();
    const double freeing = BenchSeconds(kPages, [&](int page) { GreFreePageStores(&kept[page]); });
    const double afterFree = HeapMegabytes();

    // What a page's stores take, in all, per text run (the segments and fills included).
    const double perPage = (after - before) * 1024.0 * 1024.0 / kPages;
    std::printf("page stores: %d pages of %d text runs, %d segments, %d fill rectangles\n", kPages, kRuns, kSegments,
                kFills);
    std::printf("  entry sizes: text run %zu, line segment %zu, fill rectangle %zu bytes\n", sizeof(GreTextRun),
                sizeof(GreLineSegment), sizeof(GreFillRect));
    std::printf("  heap kept: %.1f MB in all, %.0f bytes a page, %.1f bytes a text run with its share of the rest\n",
                after - before, perPage, perPage / kRuns);
    std::printf("  working set grew by %.1f MB\n", setAfter - setBefore);
    std::printf("  after freeing: %.1f MB above the start\n", afterFree - before);
    std::printf("  recording: %.1f us a page; freeing: %.1f us a page\n", seconds * 1e6 / kPages,
                freeing * 1e6 / kPages);
    BenchFigure("page stores of 2000 kept pages", after - before, "MB");
    BenchFigure("page stores, recording a page", seconds * 1e6 / kPages, "us");
    return 0;
}
