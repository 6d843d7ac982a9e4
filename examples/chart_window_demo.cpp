// A host program over the chart library: a bar chart of the orders' totals by region in
// a chart window with its bars (the page tool bar, the colour tool bar and the status
// bar). The mouse rests on the page bar's Titles button until its tip is up, and the
// window is captured from the screen (chart-window.png).
//
// Usage: chart_window_demo [output folder] [orders CSV]
#include <windows.h>

#include <cstdio>
#include <string>

#include "cgraph.h"
#include "graphids.h"
#include "order_totals.h"
#include "output_folder.h"
#include "window_capture.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    Totals totals;
    if (!readTotals(argc > 2 ? argv[2] : nullptr, totals)) return 1;
    if (!demo::OutputFolder(folder)) return 1;

    HWND host = CreateWindowA("STATIC", "Order totals by region", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                              40, 40, 680, 460, nullptr, nullptr, nullptr, nullptr);
    CGraph chart;
    chart.GraphType = 3;  // bars, one per region
    ChartTotals(chart, totals);
    for (size_t i = 0; i < totals.names.size(); ++i)
        chart.ColorData.SetAtGrow(static_cast<uint32_t>(i), 9 + static_cast<int32_t>(i % 6));
    chart.Toolbar = 2;  // the bars while live
    chart.StatusBar = 1;
    RECT client;
    GetClientRect(host, &client);
    chart.Create("chart", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, host, 100);
    PumpMessages();
    chart.SendMessage(WM_COMMAND, ID_GRAPH_COLOR_BAR, 0);
    chart.SendMessage(WM_COMMAND, ID_GRAPH_COLOR_FIRST + 15, 0);  // a white ground
    PumpMessages();

    // The mouse comes to rest on the Titles button: its prompt at once, its tip after a
    // second.
    SetForegroundWindow(host);
    SetActiveWindow(host);
    bool tip = false;
    if (CToolBarEx* bar = chart.m_pageToolBar.get()) {
        RECT button;
        bar->GetItemRect(bar->CommandToIndex(ID_GRAPH_TITLES), &button);
        POINT at = {button.left + 8, button.top + 8};
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        bar->ClientToScreen(&at);
        SetCursorPos(at.x, at.y);
        const DWORD until = GetTickCount() + 1500;
        while (GetTickCount() < until && !bar->m_tip.m_hWnd) PumpMessages();
        PumpMessages();
        tip = bar->m_tip.m_hWnd != nullptr;
    }
    const bool written = CaptureWindow(host, folder + "/chart-window.png");
    std::printf("the chart window with its bars: %s, the tip %s\n", written ? "pictured" : "not pictured",
                tip ? "up" : "not up");
    DestroyWindow(host);
    return written && tip ? 0 : 1;
}
