// Points of a user's data on the flat line kinds: a point without a shown neighbour,
// positions and values a log axis has no place for, a single position, and error bars
// across X reaching past the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Runs of neighbouring columns where the colour shows: one for each thing drawn apart.
int clusters(const Image& image, COLORREF colour) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < image.width; ++x) {
        const bool shows = !image.RowsOf(x, colour).empty();
        runs += shows && !in;
        in = shows;
    }
    return runs;
}

// The numbers written on the page, each with the middle of its box across.
std::vector<std::pair<double, int>> numbers(const std::vector<PageText>& texts) {
    std::vector<std::pair<double, int>> out;
    for (const auto& t : texts) {
        char* end = nullptr;
        const double v = std::strtod(t.text.c_str(), &end);
        if (!t.text.empty() && end && *end == 0) out.push_back({v, (t.box.left + t.box.right) / 2});
    }
    return out;
}

}  // namespace

// A point of a line whose neighbours are not shown (a line of one point, or missing
// points on both sides) is marked, never left out: each stands apart in red.
TEST(GswPoints, LonePointsOfALineAreShown) {
    const double one[1] = {5}, five[5] = {1, 3, 2, 4, 3}, pair[2] = {2, 30};
    const int missing[5] = {0, GSW_EXTRA_MISSING, 0, GSW_EXTRA_MISSING, 0};
    const int red[2] = {12, 9};
    struct Case {
        const char* name;
        int code, points, sets;
        const double* values;
        bool gaps, overlay;
        int shown;  // red things apart
    } cases[] = {
        {"a line of one point", 6, 1, 1, one, false, false, 1},
        {"a log line of one point", 7, 1, 1, one, false, false, 1},
        {"the 2nd and 4th points missing", 6, 5, 1, five, true, false, 3},
        {"an overlay of one point", 3 + 0x100, 1, 2, pair, false, true, 1},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(c.points, c.sets, c.values);
            if (c.overlay) {
                const int colours[2] = {9, 12};  // the bar blue, the overlay's line red
                e.GagSetColors(2, colours);
            } else {
                e.GagSetColors(1, red);
            }
            if (c.gaps) e.GagSetExtraData(5, missing);
            e.GagSetGraph(c.code, GSW_F_NO_LABELS, 0);
            if (c.overlay) e.GagSetGraph(6, 0, 0);
        });
        EXPECT_EQ(clusters(PageBitmap(), kRed), c.shown) << c.name;
    }
}

// A log axis has no place for 0 or a negative figure: such positions and values are left
// out of its range and their points are not drawn, so the axis spans the other data
// (10 to 100 here) instead of reaching down to 1e-09, and the line spreads across the frame.
TEST(GswPoints, LogAxesLeaveOutFiguresThatAreNotPositive) {
    const double xs[5] = {0, 10, 20, 50, 100}, ys[5] = {10, 20, 30, 60, 100};
    const double withZero[5] = {0, 20, 30, 60, 100};
    const int red[1] = {12};
    struct Case {
        const char* name;
        int code;
        const double* values;
    } cases[] = {
        {"log X line with a position of 0", 16, ys},
        {"log-log line with a value of 0", 15, withZero},
        {"log Y line with a value of 0", 7, withZero},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetXPositions(5, xs);
            e.GagSetValues(5, 1, c.values);
            e.GagSetColors(1, red);
            e.GagSetGraph(c.code, 0, 0);
        });
        const auto texts = PageTexts();
        for (const auto& [v, x] : numbers(texts))
            EXPECT_TRUE(v == 0 || v >= 1) << c.name << ": an axis reaches down to " << v;
        const Image image = PageBitmap();
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            if (!image.RowsOf(x, kRed).empty()) last = x, first = first < 0 ? x : first;
        EXPECT_GT(last - first, image.width / 2) << c.name << ": the line spreads across the frame";
    }
}

// A scatter's X scale leaves room around its data: a single point (X 7) stands inside it
// with numbers on both sides, and error bars across X reach their length without being
// cut at the frame (from the first point, X 1, three units to the left).
TEST(GswPoints, TheXScaleHoldsEveryPointAndItsBars) {
    ChartWindow chart;
    const int blue[1] = {9};
    const int square[1] = {7};
    {
        const double x[1] = {7}, y[1] = {3};
        chart.Draw([&](const GswTable& e) {
            e.GagSetXPositions(1, x);
            e.GagSetValues(1, 1, y);
            e.GagSetColors(1, blue);
            e.GagSetGraph(9, 0, 0);
        });
        const auto shown = numbers(PageTexts());
        const auto seven = std::find_if(shown.begin(), shown.end(), [](const auto& n) { return n.first == 7; });
        ASSERT_NE(seven, shown.end());
        bool below = false, above = false;
        for (const auto& [v, x] : shown) {
            below |= v < 7 && v > 5 && x < seven->second;
            above |= v > 7 && v < 9 && x > seven->second;
        }
        EXPECT_TRUE(below && above) << "X numbers on both sides of the point";
    }
    const double xs[3] = {1, 5, 9}, ys[3] = {1, 2, 3};
    chart.Draw([&](const GswTable& e) {
        e.GagSetXPositions(3, xs);
        e.GagSetValues(3, 1, ys);
        e.GagSetColors(1, blue);
        e.GagSetSymbols(1, square);
        e.GswSetSymbolSize(30.0);
        e.GagSetForeground(7, 12);  // bars (and axes) in red
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetErrorBars(1, 0, 0, 0, 3.0);
        e.GagSetGraph(9, GSW_F_NO_LABELS, 0);
    });
    const Image image = PageBitmap();
    std::vector<int> cx, cy;
    for (int x = 0; x < image.width; ++x) {
        const auto rows = image.RowsOf(x, kBlue);
        if (rows.empty()) continue;
        if (cx.empty() || x > cx.back() + 12) cx.push_back(x), cy.push_back((rows.front() + rows.back()) / 2);
    }
    ASSERT_EQ(cx.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        int right = cx[i];
        while (right + 1 < image.width && !image.RowsOf(right + 1, kBlue).empty()) ++right;
        cx[i] = (cx[i] + right) / 2;
    }
    const double unit = (cx[2] - cx[0]) / 8.0;
    int left = cx[0];
    while (left - 1 >= 0 && Similar(image.At(left - 1, cy[0]), kRed)) --left;
    EXPECT_NEAR((cx[0] - left) / unit, 3, 0.15) << "the first point's minus bar";
    int right = cx[2];
    while (right + 1 < image.width && Similar(image.At(right + 1, cy[2]), kRed)) ++right;
    EXPECT_NEAR((right - cx[2]) / unit, 3, 0.15) << "the last point's plus bar";
}
