// Lines with gaps and overlays of several sets: points marked missing break their line,
// and every set of an overlay is drawn on its own axis.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Columns at which the colour shows anywhere.
std::vector<bool> columnsWith(const Image& image, COLORREF colour) {
    std::vector<bool> out(image.width);
    for (int x = 0; x < image.width; ++x) out[x] = !image.RowsOf(x, colour).empty();
    return out;
}

// The middle row of the colour in a column, or -1.
int rowOf(const Image& image, int x, COLORREF colour) {
    const auto rows = image.RowsOf(x, colour);
    return rows.empty() ? -1 : (rows.front() + rows.back()) / 2;
}

}  // namespace

// Five points with the middle one missing: the line runs 1-2 and 4-5, with no symbol at 3;
// one row of extra data serves every set, a row per set marks points of its own set.
TEST(GswLines, MissingPointsBreakTheLine) {
    const double one[5] = {1, 2, 3, 2, 1};
    const double two[10] = {1, 3.5, 2, 3.5, 3, 3.5, 2, 3.5, 1, 3.5};  // sets 0 and 1, point-major
    const int shared[5] = {0, 0, GSW_EXTRA_MISSING, 0, 0};
    const int perSet[10] = {0, 0, 0, 0, 0, GSW_EXTRA_MISSING, 0, 0, 0, 0};  // set 1 at point 2
    const int colours[2] = {12, 9};
    struct Case {
        const char* name;
        int sets;
        const double* values;
        int extraCount;
        const int* extra;
        bool redBroken, blueBroken;
    } cases[] = {
        {"one set", 1, one, 5, shared, true, false},
        {"one row for two sets", 2, two, 5, shared, true, true},
        {"a row per set", 2, two, 10, perSet, false, true},
        {"no missing points", 2, two, 0, nullptr, false, false},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(5, c.sets, c.values);
            e.GagSetColors(c.sets, colours);
            if (c.extraCount) e.GagSetExtraData(c.extraCount, c.extra);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
            e.GagSetGraph(6, GSW_F_STYLE_C | GSW_F_SYMBOLS | GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        // Points stand at the centres of five slots across the plot: between the red
        // line's ends the slots are a quarter of its run apart.
        for (const auto& [colour, broken] : {std::make_pair(kRed, c.redBroken), std::make_pair(kBlue, c.blueBroken)}) {
            if (colour == kBlue && c.sets == 1) continue;
            const auto cols = columnsWith(image, colour);
            const int first = static_cast<int>(std::find(cols.begin(), cols.end(), true) - cols.begin());
            const int last = static_cast<int>(cols.rend() - std::find(cols.rbegin(), cols.rend(), true)) - 1;
            ASSERT_LT(first, last) << c.name;
            const double slot = (last - first) / 4.0;  // symbols widen both ends alike
            auto shows = [&](double at) { return cols[static_cast<int>(first + slot * at)]; };
            const char* which = colour == kRed ? "set 0" : "set 1";
            EXPECT_TRUE(shows(0.5)) << c.name << ", " << which << ": between points 1 and 2";
            EXPECT_TRUE(shows(3.5)) << c.name << ", " << which << ": between points 4 and 5";
            EXPECT_EQ(!shows(1.5), broken) << c.name << ", " << which << ": between points 2 and 3";
            EXPECT_EQ(!shows(2.0), broken) << c.name << ", " << which << ": at point 3";
        }
    }
}

// A 3-D tape breaks at a missing point too.
TEST(GswLines, MissingPointBreaksATape) {
    const double v[5] = {1, 2, 3, 2, 1};
    const int missing[5] = {0, 0, GSW_EXTRA_MISSING, 0, 0};
    ChartWindow chart;
    auto draw = [&](bool withGap) {
        chart.Draw([&](const GswTable& e) {
            e.GagSet3DMode(2);
            e.GagSetView3D(1 | 6, 30, 25, 30);
            e.GagSetValues(5, 1, v);
            if (withGap) e.GagSetExtraData(5, missing);
            e.GagSetGraph(13, 0, 0);
        });
        return PageBitmap();
    };
    const Image whole = draw(false), broken = draw(true);
    // The set's colour (palette entry 9, blue) covers less with the gap.
    auto count = [](const Image& image) {
        int n = 0;
        for (COLORREF c : image.pixels) n += Similar(c, kBlue, 60);
        return n;
    };
    EXPECT_LT(count(broken), count(whole) * 3 / 4);
}

// An overlay of two sets on a second axis: the main graph keeps its two sets on its own
// axis, and both overlay sets stand at their values on the second one. The calls are the
// chart's: values of all four sets, the main lines' patterns, the main graph, then the
// overlay's patterns (main sets first) and the overlay.
TEST(GswLines, OverlayOfSeveralSetsDrawsEachOnItsAxis) {
    // Main: 1 (blue) and 2 (green) on 0-4; overlay: 75 (red) and 87.5 (magenta) on 0-100,
    // level with 3 and 3.5 of the main axis.
    const double v[12] = {1, 2, 75, 87.5, 1, 2, 75, 87.5, 1, 2, 75, 87.5};
    const int colours[4] = {9, 10, 12, 13};
    const int mainPatterns[2] = {3, 3}, allPatterns[4] = {3, 3, 3, 3};
    ChartWindow chart;
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(3, 4, v);
        e.GagSetPatterns(2, mainPatterns);
        e.GagSetColors(4, colours);
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(6 + 0x300, GSW_F_STYLE_B | GSW_F_NO_LABELS, 0);
        e.GagSetY2Axis(GSW_AXIS_USER_SCALE, 4, 1, 100.0, 0.0);
        e.GagSetPatterns(4, allPatterns);
        e.GagSetGraph(6, GSW_F_STYLE_B, 0);
    });
    const Image image = PageBitmap();
    image.Save(PictureFolder() + "/gsw-overlay.png");
    const int x = image.width / 2;
    const int blue = rowOf(image, x, kBlue), green = rowOf(image, x, RGB(0, 255, 0));
    const int red = rowOf(image, x, kRed), magenta = rowOf(image, x, RGB(255, 0, 255));
    ASSERT_GE(blue, 0);
    ASSERT_GE(green, 0);
    ASSERT_GE(red, 0) << "the first overlay set is drawn";
    ASSERT_GE(magenta, 0) << "the second overlay set is drawn";
    const double unit = green - blue;  // rows per unit of the main axis
    EXPECT_NEAR(red, blue + 2 * unit, 3) << "75 of 100 stands level with 3 of 4";
    EXPECT_NEAR(magenta, blue + 2.5 * unit, 3) << "87.5 of 100 stands level with 3.5 of 4";
}

// A high-low-close chart keeps its three sets; the two sets after them are the overlay's.
TEST(GswLines, OverlayAfterHighLowClose) {
    const double v[10] = {8, 2, 5, 3, 6, 9, 3, 6, 4, 7};  // 2 points: high, low, close, then two overlay sets
    const int colours[3] = {0, 12, 13};                     // the main graph's item, then the overlay's
    ChartWindow chart;
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(2, 5, v);
        e.GagSetColors(3, colours);
        e.GagSetGraph(11 + 0x100, 0, 0);
        e.GagSetGraph(6, GSW_F_STYLE_B, 0);
    });
    const Image image = PageBitmap();
    auto shown = [&](COLORREF colour) {
        const auto cols = columnsWith(image, colour);
        return std::count(cols.begin(), cols.end(), true);
    };
    EXPECT_GT(shown(kRed), image.width / 4) << "the first overlay set";
    EXPECT_GT(shown(RGB(255, 0, 255)), image.width / 4) << "the second overlay set";
}
