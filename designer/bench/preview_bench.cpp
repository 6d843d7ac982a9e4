// The designer's preview over a linked CSV file: the orders report linked to the orders
// workload, opened in a Design window and previewed, and its last page reached through
// the progress dialog (command 24), beside the engine's own run of the same report over
// the same file from its first page to its last. Prints pages/s of both and their ratio
// (medians of three); checks nothing.
//
// Usage: preview_bench orders.csv
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchtiming.h"
#include "orders_report.h"
#include "plxdesign.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench orders.csv\n");
        return 2;
    }
    orders::Api api;
    if (!api.load()) return 1;
    orders::Report report(api);
    if (!report.build(false)) return 1;
    GreFileDescription link = {};
    lstrcpynA(link.path, argv[1], sizeof link.path);
    report.send(WM_GRE_SET_FILE_DESC, 0, &link);
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string saved = std::string(folder) + "preview-bench.hvl";
    if (!report.send(WM_GRE_REPORT_SAVE, 0, saved.c_str())) return 1;

    // The engine's own run: the file read by the run itself, every page filled.
    std::vector<double> engineRuns;
    uint32_t enginePages = 0;
    for (int round = 0; round < 3; ++round) {
        engineRuns.push_back(BenchSeconds(1, [&](int) {
            if (!report.send(WM_GRE_RUN_OPEN)) return;
            report.send(WM_GRE_RUN_FILL_FIRST_PAGE);
            while (report.send(WM_GRE_RUN_FILL_NEXT_PAGE)) {
            }
            enginePages = report.send(WM_GRE_RUN_GET_PAGE_COUNT);
            report.send(WM_GRE_RUN_CLOSE);
        }));
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PreviewBenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "preview bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                 0, 0, 900, 700, nullptr, nullptr, wc.hInstance, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    DesignCreateRecord record = {};
    lstrcpynA(record.fileName, saved.c_str(), sizeof record.fileName);
    record.linkSampleData = 1;
    HWND design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  client.right, client.bottom, frame, reinterpret_cast<HMENU>(1), wc.hInstance, &record);
    if (!design) return 1;
    HWND engine = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETENGINE, 0, 0));

    // The designer: preview shown at page 1, then the last page through the progress
    // dialog, which fills one page per message and lets the others through between.
    std::vector<double> designerRuns;
    uint32_t designerPages = 0;
    for (int round = 0; round < 3; ++round) {
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        designerRuns.push_back(BenchSeconds(1, [&](int) {
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_FIRSTPAGE, 0);
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0);
        }));
        designerPages = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0));
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    }
    DestroyWindow(frame);
    DeleteFileA(saved.c_str());

    const double engineSeconds = Median(engineRuns), designerSeconds = Median(designerRuns);
    const double ratio = designerSeconds / engineSeconds;
    std::printf("engine run over the file      %u pages, %8.2f s, %8.1f pages/s\n", enginePages, engineSeconds,
                enginePages / engineSeconds);
    std::printf("designer preview, last page   %u pages, %8.2f s, %8.1f pages/s\n", designerPages, designerSeconds,
                designerPages / designerSeconds);
    std::printf("designer time / engine time   %8.2f\n", ratio);
    BenchFigure("engine run over a linked CSV", enginePages / engineSeconds, "pages/s");
    BenchFigure("designer preview to the last page", designerPages / designerSeconds, "pages/s");
    BenchFigure("designer preview / engine run time", ratio, "x", "<= 1.25");
    return designerPages == enginePages ? 0 : 1;
}
