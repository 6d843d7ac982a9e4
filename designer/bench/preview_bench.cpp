// The designer's preview over a linked CSV file: the orders report linked to the orders
// workload, opened in a Design window and previewed, and its last page reached through
// the progress dialog (command 24), beside the engine's own run of the same report over
// the same file from its first page to its last. Prints pages/s of both and their ratio
// (medians of three); checks nothing.
//
// The designer must do two things per page that the engine's own run does not: the
// progress dialog posts one step per page, fetches it and empties the queue before the
// next (three calls to the window server), and every block-output notice of the run
// reaches the host frame as WM_COMMAND. The engine's own run is timed again with each of
// them added in the host, so that the output shows what the designer's time is made of
// and what is left beyond them.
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

bool IsBlockOutput(uint32_t action) { return (action >= 16 && action <= 22) || (action >= 28 && action <= 41); }

// Block-output events that reached the host frame from the Design window.
uint32_t g_blockEvents = 0;
HWND g_frame = nullptr;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && lParam) {
        const UINT code = HIWORD(wParam);
        if (code >= DSNEV_PAGEHEADER0 && code <= DSNEV_BREAKFOOTER2 + 7 && code != DSNEV_PALETTECHANGED &&
            code != DSNEV_CREATED)
            ++g_blockEvents;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The host's stand-in for the designer's events: every block-output notice to the frame.
void CALLBACK ForwardBlocks(uintptr_t, HWND, uint32_t, uint32_t action, uint32_t, uint32_t, uint32_t, uint32_t) {
    if (IsBlockOutput(action)) SendMessageA(g_frame, WM_COMMAND, MAKEWPARAM(1, DSNEV_DETAIL0), 0);
}

// The progress dialog's trips through the queue for one page: the step posted, fetched,
// and the pump that finds nothing more.
void QueueTrips(HWND window) {
    MSG msg;
    PostMessageA(window, WM_USER + 1, 0, 0);
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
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

    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PreviewBenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "preview bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                 0, 0, 900, 700, nullptr, nullptr, wc.hInstance, nullptr);
    g_frame = frame;

    // The engine's own run: the file read by the run itself, every page filled; `perPage`
    // runs after each page.
    uint32_t enginePages = 0;
    auto engineRun = [&](void (*perPage)(HWND)) {
        return BenchSeconds(1, [&](int) {
            if (!report.send(WM_GRE_RUN_OPEN)) return;
            report.send(WM_GRE_RUN_FILL_FIRST_PAGE);
            while (report.send(WM_GRE_RUN_FILL_NEXT_PAGE))
                if (perPage) perPage(frame);
            enginePages = report.send(WM_GRE_RUN_GET_PAGE_COUNT);
            report.send(WM_GRE_RUN_CLOSE);
        });
    };
    std::vector<double> engineRuns, queueRuns, eventRuns;
    for (int round = 0; round < 3; ++round) engineRuns.push_back(engineRun(nullptr));
    for (int round = 0; round < 3; ++round) queueRuns.push_back(engineRun(QueueTrips));
    report.send(WM_GRE_ADD_LISTENER, reinterpret_cast<WPARAM>(frame), &ForwardBlocks);
    for (int round = 0; round < 3; ++round) eventRuns.push_back(engineRun(nullptr));
    report.send(WM_GRE_REMOVE_LISTENER, reinterpret_cast<WPARAM>(frame));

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
    g_blockEvents = 0;
    for (int round = 0; round < 3; ++round) {
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        designerRuns.push_back(BenchSeconds(1, [&](int) {
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_FIRSTPAGE, 0);
            SendMessageA(design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0);
        }));
        designerPages = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0));
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    }
    const uint32_t eventsPerRun = g_blockEvents / 3;
    DestroyWindow(frame);
    DeleteFileA(saved.c_str());

    const double engineSeconds = Median(engineRuns), designerSeconds = Median(designerRuns);
    const double queueSeconds = Median(queueRuns) - engineSeconds, eventSeconds = Median(eventRuns) - engineSeconds;
    const double ratio = designerSeconds / engineSeconds;
    const double floorSeconds = engineSeconds + queueSeconds + eventSeconds;
    std::printf("engine run over the file      %u pages, %8.2f s, %8.1f pages/s\n", enginePages, engineSeconds,
                enginePages / engineSeconds);
    std::printf("designer preview, last page   %u pages, %8.2f s, %8.1f pages/s\n", designerPages, designerSeconds,
                designerPages / designerSeconds);
    std::printf("designer time / engine time   %8.2f\n", ratio);
    std::printf("the engine's run with what the designer must add:\n");
    std::printf("  + 3 queue trips per page                  %8.2f s\n", queueSeconds);
    std::printf("  + %7u block events to the host        %8.2f s\n", eventsPerRun, eventSeconds);
    std::printf("  = together                                %8.2f s, %5.2f x the engine's time\n", floorSeconds,
                floorSeconds / engineSeconds);
    std::printf("the designer beyond them                    %8.2f s\n", designerSeconds - floorSeconds);
    BenchFigure("engine run over a linked CSV", enginePages / engineSeconds, "pages/s");
    BenchFigure("designer preview to the last page", designerPages / designerSeconds, "pages/s");
    BenchFigure("designer preview / engine run time", ratio, "x", "<= 1.25");
    BenchFigure("engine run + queue trips + events / engine run", floorSeconds / engineSeconds, "x");
    return designerPages == enginePages ? 0 : 1;
}
