// Charts drawn by the real engine in their windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

namespace {

// Blobs of a colour, left to right: the centre and width of each run of columns that
// shows it.
struct Blob {
    int x, y, width;
};
std::vector<Blob> blobs(const Image& image, COLORREF colour) {
    std::vector<Blob> out;
    int from = -1, top = 0, bottom = 0;
    for (int x = 0; x <= image.width; ++x) {
        const auto rows = x < image.width ? image.RowsOf(x, colour) : std::vector<int>{};
        if (!rows.empty()) {
            if (from < 0) from = x, top = rows.front(), bottom = rows.back();
            top = std::min(top, rows.front()), bottom = std::max(bottom, rows.back());
        } else if (from >= 0) {
            out.push_back({(from + x - 1) / 2, (top + bottom) / 2, x - from});
            from = -1;
        }
    }
    return out;
}

void rows(CGraphDoubleTable& table, const std::vector<std::vector<double>>& values) {
    table.RemoveAll();
    for (size_t r = 0; r < values.size(); ++r)
        for (size_t p = 0; p < values[r].size(); ++p)
            table.GetRow(static_cast<uint32_t>(r)).SetAtGrow(static_cast<uint32_t>(p), values[r][p]);
}

// A chart of the type with values and X positions given by rows, without labels.
void positioned(CGraph& chart, int type, const std::vector<std::vector<double>>& values,
                const std::vector<std::vector<double>>& xs) {
    chart.GraphType = static_cast<int16_t>(type);
    chart.NumSets = static_cast<int16_t>(values.size());
    chart.NumPoints = static_cast<int16_t>(values[0].size());
    rows(chart.GraphData, values);
    chart.GraphData.SetPointCount(static_cast<uint32_t>(values[0].size()));
    rows(chart.XPosData, xs);
    chart.Labels = 0;
}

}  // namespace

// A row of X positions per set: each set's points stand at its own positions, and a
// click on one names its set and point.
TEST(GraphWindow, RowsOfXPositionsPlaceEachSetsPoints) {
    CGraph chart;
    positioned(chart, 9, {{2, 2, 2}, {6, 6, 6}}, {{1, 5, 9}, {3, 7, 11}});
    for (uint32_t s = 0; s < 2; ++s) chart.ColorData.SetAtGrow(s, s ? 9 : 12), chart.SymbolData.SetAtGrow(s, 7);
    HWND listener = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    chart.SetNotifyWindow(listener, WM_APP + 4);
    chart.Hot.value = 1;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 410, 310}, nullptr, 0));
    pump();
    const Image image = gswtest::Screen(chart.InnerWindow());
    const auto red = blobs(image, RGB(255, 0, 0)), blue = blobs(image, RGB(0, 0, 255));
    ASSERT_EQ(red.size(), 3u);
    ASSERT_EQ(blue.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_LT(red[p].x, blue[p].x) << "X " << 1 + 4 * p << " before X " << 3 + 4 * p;
        if (p < 2) {
            EXPECT_LT(blue[p].x, red[p + 1].x) << "X " << 3 + 4 * p << " before X " << 5 + 4 * p;
        }
    }
    // Even steps of 2 along X: the six points stand evenly apart.
    const double step = (blue[2].x - red[0].x) / 5.0;
    EXPECT_NEAR(blue[0].x - red[0].x, step, 2);
    EXPECT_NEAR(red[2].x - blue[1].x, step, 2);
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < 3; ++p) {
            const Blob& b = (set ? blue : red)[p];
            SendMessageA(chart.InnerWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(b.x, b.y));
            MSG msg;
            ASSERT_TRUE(PeekMessageA(&msg, listener, WM_APP + 4, WM_APP + 4, PM_REMOVE)) << set << ", " << p;
            EXPECT_EQ(HIWORD(msg.lParam), set) << "set of point " << p;
            EXPECT_EQ(LOWORD(msg.lParam), p) << "point of set " << set;
        }
    DestroyWindow(listener);
}

// A bubble chart's second row of X positions gives each bubble its size: the bubbles
// stand at X 10, 20, 30 with the middle one the largest.
TEST(GraphWindow, BubbleSizesFollowTheirPositions) {
    CGraph chart;
    positioned(chart, 12, {{50, 50, 50}, {0, 0, 0}}, {{10, 20, 30}, {4, 100, 25}});
    for (uint32_t p = 0; p < 3; ++p) chart.ColorData.SetAtGrow(p, p == 0 ? 12 : (p == 1 ? 9 : 10));
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 410, 310}, nullptr, 0));
    pump();
    const Image image = gswtest::Screen(chart.InnerWindow());
    const auto red = blobs(image, RGB(255, 0, 0)), blue = blobs(image, RGB(0, 0, 255)), green = blobs(image, RGB(0, 255, 0));
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(blue.size(), 1u);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_LT(red[0].x, blue[0].x);
    EXPECT_LT(blue[0].x, green[0].x);
    EXPECT_NEAR(blue[0].x - red[0].x, green[0].x - blue[0].x, 3) << "X 10, 20, 30 evenly apart";
    // Areas as the sizes: radii in proportion to their square roots (0.2, 1, 0.5).
    EXPECT_NEAR(red[0].width / double(blue[0].width), 0.2, 0.06);
    EXPECT_NEAR(green[0].width / double(blue[0].width), 0.5, 0.06);
}

// A chart whose values leave its kind nothing to draw (losses on an area or stacked bars,
// which take no negatives; nothing above zero on a log axis or a polar chart) says "No
// values to show" in the middle of its plot, as a pie of losses does: dark letters stand
// where the frame was empty.
TEST(GraphWindow, NothingToDrawIsSaid) {
    const struct {
        const char* what;
        int type, style;
        std::vector<double> values;
    } cases[] = {
        {"area of losses", 8, 0, {-5, -12, -7, -3}},
        {"3-D area of losses", 14, 0, {-5, -12, -7, -3}},
        {"stacked bars of losses", 3, 2, {-5, -12, -7, -3}},
        {"polar of losses", 10, 0, {-5, -12, -7, -3}},
        {"log line of nothing above zero", 7, 0, {-5, 0, -7, -3}},
        {"log-log line of nothing above zero", 15, 0, {-5, 0, -7, -3}},
        {"pie of losses", 1, 0, {-5, -12, -7, -3}},
    };
    for (const auto& c : cases) {
        CGraph chart;
        rows(chart.GraphData, {c.values});
        chart.GraphType = static_cast<int16_t>(c.type);
        chart.GraphStyle = static_cast<int16_t>(c.style);
        chart.NumSets = 1;
        chart.NumPoints = static_cast<int16_t>(c.values.size());
        ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 490, 370}, nullptr, 0));
        pump();
        const Image image = gswtest::Screen(chart.InnerWindow());
        image.Save(gswtest::PictureFolder() + "/chart-nothing-" + std::to_string(c.type) + ".png");
        int dark = 0;
        for (int y = image.height * 2 / 5; y < image.height * 3 / 5; ++y)
            for (int x = image.width * 3 / 10; x < image.width * 7 / 10; ++x) dark += Similar(image.At(x, y), RGB(0, 0, 0), 60);
        EXPECT_GT(dark, 40) << c.what << ": the words in the middle";
    }
}
