// Dense data as a user's long series gives it: hundreds of bars keep their colours, and
// thousands of points get ticks at a distance the eye can tell apart.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

bool black(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// The plot frame's bottom edge: the lowest row that is black over most of the width.
int frameBottom(const Image& image, int& left, int& right) {
    for (int y = image.height - 1; y > image.height / 2; --y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < image.width; ++x)
            if (black(image.At(x, y))) {
                if (first < 0) first = x;
                last = x;
                ++count;
            }
        if (count > image.width / 2) {
            left = first, right = last;
            return y;
        }
    }
    return -1;
}

}  // namespace

TEST(GswDense, ManyBarsKeepTheirColoursAndTicksStandApart) {
    struct Case {
        const char* name;
        int code, points, sets;
    } cases[] = {
        {"800 bars", 3, 800, 1},
        {"two sets of 300 bars", 3, 300, 2},
        {"3000 points of a line", 6, 3000, 1},
        {"40 bars, wide enough for outlines", 3, 40, 1},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        std::vector<double> v(static_cast<size_t>(c.points) * c.sets);
        for (size_t i = 0; i < v.size(); ++i) v[i] = 80 + 15 * std::sin(static_cast<double>(i) * 0.7);
        const std::vector<int> blue(static_cast<size_t>(c.code == 3 && c.sets == 1 ? c.points : c.sets), 9);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(c.points, c.sets, v.data());
            e.GagSetColors(static_cast<int>(blue.size()), blue.data());
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 5, 1, 100.0, 0.0);
            e.GagSetGraph(c.code, 0, 0);
        });
        const Image image = PageBitmap();
        int left = 0, right = 0;
        const int bottom = frameBottom(image, left, right);
        ASSERT_GT(bottom, 0) << c.name;
        const int width = right - left - 1;
        if (c.code == 3) {
            // A row through every bar (all of them reach above 60 on a scale to 100).
            const int row = bottom - (bottom - image.height / 10) / 3;
            int dark = 0, coloured = 0;
            for (int x = left + 2; x < right - 1; ++x) {
                const COLORREF px = image.At(x, row);
                dark += black(px);
                coloured += Similar(px, RGB(0, 0, 255));
            }
            if (c.points > 200) {
                EXPECT_LT(dark, width / 10) << c.name << ": the bars turn black";
                EXPECT_GT(coloured, width * 6 / 10) << c.name;
            } else {
                EXPECT_GT(dark, c.points) << c.name << ": bars wide enough keep their outlines";
            }
        }
        // The ticks below the frame: some, and a few pixels apart.
        int ticks = 0;
        for (int x = left + 1; x < right; ++x) ticks += black(image.At(x, bottom + 2)) && !black(image.At(x - 1, bottom + 2));
        int marked = 0;
        for (int x = left + 1; x < right; ++x) marked += black(image.At(x, bottom + 2));
        EXPECT_GE(ticks, 5) << c.name;
        EXPECT_LE(marked, width / 4) << c.name << ": the ticks run together";
    }
}

// Solids of every kind a few pixels thin keep their colour, as flat bars do: 3-D bars,
// Gantt bars and candlesticks of a long series show blue, not the black of their edges.
TEST(GswDense, DenseSolidsOfEveryKindKeepTheirColours) {
    struct Case {
        const char* name;
        int code, flags, points, sets;
        bool threeD;
    } cases[] = {
        {"300 3-D bars", 4, 0, 300, 1, true},
        {"200 3-D bars in two rows", 4, GSW_F_CLUSTER_Z, 200, 2, true},
        {"300 Gantt tasks", 5, 0x2000, 300, 2, false},
        {"300 candlesticks", 11, GSW_F_CANDLE, 300, 4, false},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        std::vector<double> v;
        for (int p = 0; p < c.points; ++p) {
            const double close = 80 + 15 * std::sin(p * 0.3), open = close + (p % 2 ? 4 : -4);
            for (int s = 0; s < c.sets; ++s) {
                if (c.code == 11) v.push_back(s == 0 ? open : s == 1 ? close + 9 : s == 2 ? close - 9 : close);
                else if (c.code == 5) v.push_back(s == 0 ? p % 40 : p % 40 + 20 + p % 7);
                else v.push_back(50 + 30 * std::sin(p * 0.2 + s));
            }
        }
        const std::vector<int> blue(static_cast<size_t>(c.points), 9);
        chart.Draw([&](const GswTable& e) {
            if (c.threeD) {
                e.GagSet3DMode(2);
                e.GagSetView3D(1 | 6, 30, 25, 30);
            }
            e.GagSetValues(c.points, c.sets, v.data());
            e.GagSetColors(static_cast<int>(blue.size()), blue.data());
            e.GagSetGraph(c.code, c.flags | GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        image.Save(PictureFolder() + "/gsw-dense-solids-" + std::to_string(&c - cases) + ".png");
        auto bluish = [](COLORREF px) { return GetBValue(px) > 100 && GetRValue(px) < 90 && GetGValue(px) < 90; };
        // Over the solids' extent: their blue, and the black among it.
        int left = image.width, right = -1, top = image.height, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (bluish(image.At(x, y))) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        int coloured = 0, dark = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                coloured += bluish(image.At(x, y));
                dark += black(image.At(x, y));
            }
        EXPECT_GT(coloured, 3000) << c.name;
        EXPECT_LT(dark, coloured / 4) << c.name << ": the solids turn black";
    }
}
