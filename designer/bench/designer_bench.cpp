// The designer over a large report: the orders report with its detail widened to 600
// fields (30 lines of 20), opened in a Design window (creation, the design surface,
// every item window painted) and all its fields dragged a quarter inch (from the release to
// the canvas repainted). Prints its figures; checks nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchtiming.h"
#include "orders_report.h"
#include "plxdesign.h"

namespace {

constexpr int kLines = 30, kPerLine = 20;

// Dispatches whatever waits, without sleeping.
void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PaintAll(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Drain();
}

BOOL CALLBACK CountObject(HWND, uint32_t, uint32_t, uintptr_t user) {
    ++*reinterpret_cast<int*>(user);
    return TRUE;
}

// Adds 600 fields to the detail block, in 30 new lines of 20 placed with room to move
// either way; answers the new lines (fewer when the engine refused one).
std::vector<uint32_t> Widen(const orders::Report& report) {
    const uint32_t detail = report.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    GreBlockInfo block = {};
    report.block(WM_GRE_BLOCK_GET_INFO, detail, &block);
    GreLineInfo first = {};
    report.block(WM_GRE_LINE_GET_INFO, block.firstLine, &first);
    GreFieldInfo field = {};
    report.block(WM_GRE_FIELD_GET_INFO, first.firstField, &field);
    std::vector<uint32_t> lines;
    uint32_t after = block.firstLine;
    for (int l = 0; l < kLines; ++l) {
        GreLineCreateRecord line = {};
        line.block = detail;
        line.after = after;
        after = report.send(WM_GRE_LINE_CREATE, 0, &line);
        if (!after) return lines;
        lines.push_back(after);
        uint32_t previous = 0;
        for (int f = 0; f < kPerLine; ++f) {
            GreFieldCreateRecord spec = {};
            spec.line = after;
            spec.after = previous;
            spec.left = static_cast<uint32_t>(400 + f * 300);
            spec.width = 250;
            spec.adjust = GRE_ADJUST_DEFAULT;
            spec.formula = field.formula;
            spec.dropDown = -1;
            previous = report.send(WM_GRE_FIELD_CREATE, 0, &spec);
            if (!previous) return lines;
        }
    }
    return lines;
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main() {
    orders::Api api;
    if (!api.load()) return 1;
    orders::Report report(api);
    if (!report.build(false)) return 1;
    const std::vector<uint32_t> lines = Widen(report);
    if (lines.size() != kLines) return 1;
    int fields = 0;
    GreEnumObjectsRequest count = {};
    count.kindMask = GRE_KIND_FIELD;
    count.callback = CountObject;
    count.user = reinterpret_cast<uintptr_t>(&fields);
    report.send(WM_GRE_ENUM_OBJECTS, 0, &count);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DesignerBenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "designer bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN |
                                 WS_VISIBLE, 0, 0, 1000, 760, nullptr, nullptr, wc.hInstance, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    DesignCreateRecord record = {};
    record.engine = HandleToULong(report.window());
    record.flags = DSN_CREATE_KEEP_ENGINE;

    // Opening: the Design window made, the design surface built, every window painted.
    HWND design = nullptr;
    std::vector<double> opens, creates, surfaces, paints;
    for (int round = 0; round < 3; ++round) {
        if (design) DestroyWindow(design);
        Drain();
        opens.push_back(BenchSeconds(1, [&](int) {
            creates.push_back(BenchSeconds(1, [&](int) {
                design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                         0, client.right, client.bottom, frame, reinterpret_cast<HMENU>(1),
                                         wc.hInstance, &record);
            }) * 1000);
            surfaces.push_back(
                BenchSeconds(1, [&](int) { SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0); }) * 1000);
            paints.push_back(BenchSeconds(1, [&](int) { PaintAll(frame); }) * 1000);
        }) * 1000);
    }
    if (!design) return 1;
    std::sort(opens.begin(), opens.end());

    // The 600 new fields selected (a Ctrl+Shift press on each of their lines adds the
    // line's fields), then one of them pressed and dragged a quarter inch right (and
    // back in the next round); the figure runs from the release to the canvas painted
    // again.
    for (uint32_t l : lines) SendMessageA(design, WM_DSN_SELECTOBJECT, MK_CONTROL | MK_SHIFT, static_cast<LPARAM>(l));
    PaintAll(frame);
    GreLineInfo line = {};
    report.block(WM_GRE_LINE_GET_INFO, lines[0], &line);
    HWND canvas = GetDlgItem(design, 1003);
    HWND blockWindow = GetDlgItem(canvas, GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
    HWND item = GetDlgItem(blockWindow, static_cast<int>(line.firstField));
    GreFieldInfo field0 = {};
    report.block(WM_GRE_FIELD_GET_INFO, line.firstField, &field0);
    if (!item) return 1;
    HDC screen = GetDC(nullptr);
    const int inch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Pressed in its middle: the edges size the field instead.
    RECT itemRect;
    GetClientRect(item, &itemRect);
    const int x = itemRect.right / 2, y = itemRect.bottom / 2;
    std::vector<double> drags, releases;
    for (int round = 0; round < 4; ++round) {
        const int dx = round % 2 ? -inch / 4 : inch / 4;
        SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        for (int step = 1; step <= 4; ++step)
            SendMessageA(item, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx * step / 4, y));
        Sleep(GetDoubleClickTime() / 2 + 30);  // past the click rule, so the release moves
        drags.push_back(BenchSeconds(1, [&](int) {
            releases.push_back(
                BenchSeconds(1, [&](int) { SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y)); }) * 1000);
            RedrawWindow(canvas, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);  // what the release left to paint
            Drain();
        }) * 1000);
        // A drag that moved nothing would time nothing.
        GreFieldInfo moved = {};
        report.block(WM_GRE_FIELD_GET_INFO, line.firstField, &moved);
        if (round == 0 && moved.laidLeft == field0.laidLeft) {
            std::printf("the drag moved nothing\n");
            return 1;
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::sort(drags.begin(), drags.end());
    const double refresh = BenchMilliseconds(3, [&](int) { SendMessageA(design, WM_USER + 42, 0, 0); });
    // Nearly every window call is a trip to Wine's window server, and a trip's time
    // depends on the machine (a quiet machine wakes an idle processor for each): the
    // figures above are best read against it.
    const double trip = BenchMilliseconds(20000, [](int) { GlobalFindAtomA("DesignerBenchTrip"); }) * 1000;
    std::printf("one window-server trip        %8.1f us (an atom looked up)\n", trip);
    std::printf("ribbon refresh, all selected  %8.1f ms\n", refresh);
    std::printf("fields in the report          %d (600 selected)\n", fields);
    std::printf("open the designer             %8.1f ms (median of %zu)\n", opens[opens.size() / 2], opens.size());
    std::printf("  made (the Design window)    %8.1f ms\n", median(creates));
    std::printf("  design surface (command 20) %8.1f ms\n", median(surfaces));
    std::printf("  everything painted          %8.1f ms\n", median(paints));
    std::printf("drag all fields, to repainted %8.1f ms (median of %zu)\n", drags[drags.size() / 2], drags.size());
    std::printf("  the release handled         %8.1f ms\n", median(releases));
    BenchFigure("designer open, 600 fields", opens[opens.size() / 2], "ms", "< 1000");
    BenchFigure("designer drag of 600 fields", drags[drags.size() / 2], "ms", "< 250");
    DestroyWindow(frame);
    return 0;
}
