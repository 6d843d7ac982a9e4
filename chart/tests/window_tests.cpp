// Charts drawn by the real engine in their windows.
#include <gtest/gtest.h>

#include "cgraph.h"
#include "pictures.h"

using gswtest::Image;
using gswtest::Similar;

namespace {

void pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

int count(const Image& image, COLORREF colour) {
    int n = 0;
    for (COLORREF c : image.pixels) n += Similar(c, colour, 8);
    return n;
}

void barData(CGraph& g) {
    g.GraphType = 3;
    g.NumSets = 1;
    g.NumPoints = 4;
    for (uint32_t p = 0; p < 4; ++p) g.GraphData.GetRow(0).SetAtGrow(p, p + 1.0);
    g.GraphData.SetPointCount(4);
    for (uint32_t p = 0; p < 4; ++p) g.ColorData.SetAtGrow(p, 12);
}

}  // namespace

TEST(GraphWindow, PaintsItsChartAndFollowsItsSize) {
    CGraph chart;
    barData(chart);
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 330, 250}, nullptr, 0));
    ASSERT_NE(chart.InnerWindow(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(chart.InnerWindow()), 1);
    EXPECT_FALSE(IsWindowEnabled(chart.InnerWindow())) << "enabled only for notices";
    pump();
    ASSERT_GE(chart.PageHandle(), 0) << "the first paint draws";
    const Image first = gswtest::Screen(chart.InnerWindow());
    first.Save(gswtest::PictureFolder() + "/chart-window.png");
    EXPECT_GT(count(first, RGB(255, 0, 0)), 1000) << "red bars";
    EXPECT_GT(count(first, RGB(192, 192, 192)), 10000) << "light grey background (colour 7)";

    // A new size makes a new page at the new size.
    SetWindowPos(chart, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
    const Image second = gswtest::Screen(chart.InnerWindow());
    EXPECT_EQ(second.width, 400);
    EXPECT_GT(count(second, RGB(255, 0, 0)), count(first, RGB(255, 0, 0)));

    // A background colour through the chart's property, drawn at once.
    chart.Background.ElementAt(0) = 14;
    chart.DoDrawMode(GRAPH_DRAW);
    pump();
    EXPECT_GT(count(gswtest::Screen(chart.InnerWindow()), RGB(255, 255, 0)), 10000);
}

TEST(GraphWindow, SeeThroughChartsAreNeverErased) {
    CGraph chart;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP, RECT{0, 0, 100, 80}, nullptr, 0));
    HDC dc = GetDC(chart);
    chart.SeeThru = 1;
    EXPECT_EQ(SendMessageA(chart, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(chart, dc);
}

// With hot spots on, a click on a bar posts the chart's notice with its set and point.
TEST(GraphWindow, HotSpotClickNamesTheBar) {
    CGraph chart;
    barData(chart);
    HWND listener = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    chart.SetNotifyWindow(listener, WM_APP + 3);
    chart.Hot.value = 1;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 330, 250}, nullptr, 0));
    pump();
    EXPECT_TRUE(IsWindowEnabled(chart.InnerWindow()));
    const Image image = gswtest::Screen(chart.InnerWindow());
    // The third bar from the left, at a third of its height above the base.
    std::vector<int> starts;
    const int y = image.height * 3 / 4;
    for (int x = 1; x < image.width; ++x)
        if (Similar(image.At(x, y), RGB(255, 0, 0), 8) && !Similar(image.At(x - 1, y), RGB(255, 0, 0), 8)) starts.push_back(x);
    ASSERT_EQ(starts.size(), 4u);
    SendMessageA(chart.InnerWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(starts[2] + 3, y));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, listener, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(HIWORD(msg.lParam), 0) << "set";
    EXPECT_EQ(LOWORD(msg.lParam), 2) << "point";
    DestroyWindow(listener);
}
