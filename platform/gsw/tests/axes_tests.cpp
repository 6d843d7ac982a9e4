// What the axes show beyond their numbers: label texts in place of the numbers on the
// Y axes and the Z axis, the Z axis' own range and flags, and error bars across X.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

const std::vector<std::string> kQuarters = {"Q1", "Q2", "Q3", "Q4"};

}  // namespace

// Label texts take the places of the tick numbers, bottom to top, on the left axis and
// on the overlay's axis at the right; an empty text keeps the number.
TEST(GswAxes, LabelTextsStandAtTheTicksOfBothYAxes) {
    ChartWindow chart;
    const double v[8] = {1, 20, 2, 40, 3, 60, 4, 80};  // 4 points of a bar set and an overlay set
    const std::vector<std::string> left = {"Nil", "Low", "", "High", "Peak"};
    const std::vector<std::string> right = {"calm", "brisk", "gale"};
    const auto points = Texts(kQuarters), leftTexts = Texts(left), rightTexts = Texts(right);
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(4, 2, v);
        e.GagSetPointLabels(4, points.data());
        e.GagSetAxisLabelText(0, 5, leftTexts.data());
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(3 + 0x300, 0, 0);
        e.GagSetAxisLabelText(1, 3, rightTexts.data());
        e.GagSetY2Axis(GSW_AXIS_USER_SCALE, 2, 1, 100.0, 0.0);
        e.GagSetGraph(6, 0, 0);
    });
    const auto texts = PageTexts();
    std::vector<const PageText*> l, r;
    for (const char* t : {"Nil", "Low", "2", "High", "Peak"}) l.push_back(FindText(texts, t));
    for (const char* t : {"calm", "brisk", "gale"}) r.push_back(FindText(texts, t));
    for (size_t i = 0; i < l.size(); ++i) ASSERT_NE(l[i], nullptr) << "left tick " << i;
    for (size_t i = 0; i < r.size(); ++i) ASSERT_NE(r[i], nullptr) << "right tick " << i;
    EXPECT_EQ(FindText(texts, "0"), nullptr) << "the text replaces the number";
    for (size_t i = 1; i < l.size(); ++i) EXPECT_LT(l[i]->y, l[i - 1]->y) << "left ticks rise";
    for (size_t i = 1; i < r.size(); ++i) EXPECT_LT(r[i]->y, r[i - 1]->y) << "right ticks rise";
    // Quarter steps on the left, half steps on the right: "brisk" (50) level with the
    // left's middle tick, "gale" with "Peak".
    EXPECT_NEAR(r[1]->y, l[2]->y, 2);
    EXPECT_NEAR(r[2]->y, l[4]->y, 2);
    EXPECT_GT(r[0]->x, l[0]->x + 300) << "the second axis stands at the right";
}

// Tick numbers are written out as a reader writes them, large and fractional alike.
TEST(GswAxes, TickNumbersAreWrittenOutWithoutExponents) {
    struct Case {
        double top, step;
        std::vector<const char*> shown;
    } cases[] = {
        {40000000.0, 4, {"0", "10000000", "20000000", "40000000"}},
        {1.0, 4, {"0", "0.25", "0.5", "1"}},
    };
    for (const Case& c : cases) {
        ChartWindow chart;
        const double v[4] = {c.top / 4, c.top / 2, c.top * 3 / 4, c.top};
        const auto points = Texts(kQuarters);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(4, 1, v);
            e.GagSetPointLabels(4, points.data());
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, static_cast<int>(c.step), 1, c.top, 0.0);
            e.GagSetGraph(3, 0, 0);
        });
        const auto texts = PageTexts();
        for (const char* t : c.shown) EXPECT_NE(FindText(texts, t), nullptr) << t;
        for (const auto& t : texts) EXPECT_EQ(t.text.find("e+"), std::string::npos) << t.text;
    }
}

// The Z axis of 3-D charts: rows of sets named by the Z label texts (or the legend),
// numbers of the Z positions on a 3-D scatter within the axis' range, and the axis' flags.
TEST(GswAxes, ZAxisShowsItsLabelsRangeAndFlags) {
    const double bars[6] = {3, 5, 2, 6, 4, 1};  // 2 points x 3 sets
    const double heights[6] = {0.1, 0.4, 0.2, 0.7, 0.3, 0.5};
    // X positions in hundreds: the X scale's numbers never read as the Z axis's.
    const double xs[6] = {100, 200, 300, 400, 500, 600}, zs[6] = {3, 1, 4, 1, 5, 9};
    const std::vector<std::string> rows = {"North", "South", "West"}, names = {"Ann", "Bob", "Cy"};
    const std::vector<std::string> depths = {"near", "", "far"};
    const auto rowTexts = Texts(rows), nameTexts = Texts(names), depthTexts = Texts(depths);
    auto clustered = [&](const GswTable& e) {
        e.GagSet3DMode(2);
        e.GagSetView3D(1 | 6, 30, 25, 30);
        e.GagSetValues(2, 3, bars);
    };
    auto scatter = [&](const GswTable& e) {
        e.GagSet3DMode(2);
        e.GagSetView3D(1 | 6, 30, 25, 30);
        e.GagSetXPositions(6, xs);
        e.GagSetZPositions(6, zs);
        e.GagSetValues(6, 1, heights);
    };
    struct Case {
        const char* name;
        std::function<void(const GswTable&)> define;
        std::vector<std::string> shown, hidden, someOf;  // someOf: crowded ticks may leave some out
    } cases[] = {
        {"rows named by the Z label texts",
         [&](const GswTable& e) { clustered(e); e.GagSetZLabelText(0, 3, rowTexts.data()); e.GagSetGraph(4, 0x400, 0); },
         {"North", "South", "West"}, {}, {}},
        {"rows named by the legend without Z texts",
         [&](const GswTable& e) { clustered(e); e.GagSetLegendText(3, nameTexts.data()); e.GagSetGraph(4, 0x400, 0); },
         {"Ann", "Bob", "Cy"}, {}, {}},
        {"Z labels switched off",
         [&](const GswTable& e) {
             clustered(e);
             e.GagSetZLabelText(0, 3, rowTexts.data());
             e.GagSetZAxis(GSW_AXIS_NO_LABELS, 1, 1, 0.0, 0.0);
             e.GagSetGraph(4, 0x400, 0);
         },
         {}, {"North", "South", "West"}, {}},
        {"scatter: Z from zero to the positions' round top",
         [&](const GswTable& e) { scatter(e); e.GagSetGraph(137, 0, 0); }, {"0"}, {"20", "30", "50"}, {"4", "8"}},
        {"scatter: the user's Z range",
         [&](const GswTable& e) {
             scatter(e);
             e.GagSetZAxis(GSW_AXIS_USER_SCALE, 5, 1, 50.0, 0.0);
             e.GagSetGraph(137, 0, 0);
         },
         {"0"}, {"4", "8"}, {"20", "30", "40", "50"}},
        {"scatter: Z label texts at the ticks, an empty one keeps the number",
         [&](const GswTable& e) {
             scatter(e);
             e.GagSetZAxis(GSW_AXIS_USER_SCALE, 2, 1, 10.0, 0.0);
             e.GagSetZLabelText(0, 3, depthTexts.data());
             e.GagSetGraph(137, 0, 0);
         },
         {"near", "5", "far"}, {"10"}, {}},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw(c.define);
        const auto texts = PageTexts();
        for (const auto& t : c.shown) EXPECT_NE(FindText(texts, t), nullptr) << c.name << ": " << t;
        for (const auto& t : c.hidden) EXPECT_EQ(FindText(texts, t), nullptr) << c.name << ": " << t;
        // Every step reads as the round number it is: no fraction on a whole number.
        for (const auto& t : texts) {
            char* end = nullptr;
            const double v = std::strtod(t.text.c_str(), &end);
            if (t.text.empty() || *end) continue;
            EXPECT_FALSE(v >= 1 && t.text.find('.') != std::string::npos) << c.name << ": " << t.text;
        }
        if (!c.someOf.empty()) {
            EXPECT_TRUE(std::any_of(c.someOf.begin(), c.someOf.end(), [&](const std::string& t) { return FindText(texts, t); }))
                << c.name;
        }
    }
}

// Error bars across X on a scatter: from the middle point (X 5) as far as each source
// and style says, in units of the X axis.
TEST(GswAxes, XErrorBarsReachAsTheirSourceSays) {
    const double xs[3] = {1, 5, 9}, ys[3] = {1, 2, 3};
    const int blue[1] = {9};
    const int square[1] = {7};
    const double records[6] = {0, 0, 1, 3, 0, 0};  // {plus, minus} per point: the middle one +1 -3
    struct Case {
        const char* name;
        int style, source;
        double value, plus, minus;
    } cases[] = {
        {"fixed, both", 0, 0, 2.5, 2.5, 2.5},
        {"fixed, no plus bar", 1, 0, 2.5, 0, 2.5},
        {"fixed, no minus bar", 2, 0, 2.5, 2.5, 0},
        {"percent of the position", 0, 1, 20, 1, 1},
        {"the user's data", 0, 4, 0, 1, 3},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetXPositions(3, xs);
            e.GagSetValues(3, 1, ys);
            e.GagSetColors(1, blue);
            e.GagSetSymbols(1, square);
            e.GswSetSymbolSize(30.0);
            e.GagSetForeground(7, 12);  // bars (and axes) in red
            if (c.source == 4) e.GagSetErrorBarXPositions(6, 1, records);
            e.GagSetErrorBars(1, c.style, 0, c.source, c.value);
            e.GagSetGraph(9, GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        // The three squares: centres of the blue clusters, left to right.
        std::vector<int> cx, cy;
        for (int x = 0; x < image.width; ++x) {
            const auto rows = image.RowsOf(x, RGB(0, 0, 255));
            if (rows.empty()) continue;
            if (cx.empty() || x > cx.back() + 12) cx.push_back(x), cy.push_back((rows.front() + rows.back()) / 2);
        }
        ASSERT_EQ(cx.size(), 3u) << c.name;
        // Columns of each cluster: its centre from its extent.
        for (size_t i = 0; i < 3; ++i) {
            int right = cx[i];
            while (right + 1 < image.width && !image.RowsOf(right + 1, RGB(0, 0, 255)).empty()) ++right;
            cx[i] = (cx[i] + right) / 2;
        }
        const double unit = (cx[2] - cx[0]) / 8.0;
        // The red run through the middle square's centre row.
        const int row = cy[1];
        int left = cx[1], right = cx[1];
        while (left - 1 >= 0 && Similar(image.At(left - 1, row), RGB(255, 0, 0))) --left;
        while (right + 1 < image.width && Similar(image.At(right + 1, row), RGB(255, 0, 0))) ++right;
        EXPECT_NEAR((right - cx[1]) / unit, c.plus, 0.15) << c.name << ": plus";
        EXPECT_NEAR((cx[1] - left) / unit, c.minus, 0.15) << c.name << ": minus";
    }
}


// Category names never run into each other nor off the page: a row when they fit,
// staggered or turned when they do not, every n-th of them when even turned ones crowd;
// value labels of any width stand whole beside their axis.
TEST(GswAxes, LabelsAreMeasuredAndNeverOverlap) {
    struct Case {
        const char* name;
        int points;
        const char* stem;
        double top;
        int xFlags;
        size_t fewestShown;
    } cases[] = {
        {"six months in a row", 6, "Month", 40, 0, 6},
        {"twelve names", 12, "Region", 40, 0, 12},
        {"twenty-eight cities", 28, "Cityname", 800000, 0, 14},
        {"ninety crowded names", 90, "Town", 10000000, 0, 15},
        {"upright asked", 10, "Place", 40, GSW_AXIS_LABELS_VERTICAL, 10},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        const auto labels = NumberedNames(c.points, c.stem);
        const auto texts = Texts(labels);
        std::vector<double> v(c.points);
        for (int i = 0; i < c.points; ++i) v[i] = c.top * (i % 7 + 3) / 10;
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(c.points, 1, v.data());
            e.GagSetPointLabels(c.points, texts.data());
            e.GagSetMainTitle("Sales");
            if (c.xFlags) e.GagSetXAxis(c.xFlags, 1, 1, 0.0, 0.0);
            e.GagSetGraph(3, 0, 0);
        });
        const auto shown = PageTexts();
        ExpectApartAndOnThePage(shown, PageBitmap(), c.name);
        size_t categories = 0;
        for (const auto& t : shown) categories += t.text.rfind(c.stem, 0) == 0;
        EXPECT_GE(categories, c.fewestShown) << c.name;
        if (c.xFlags) {
            const PageText* first = FindText(shown, labels[0]);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->degrees, 90) << c.name;
        }
    }
}

// A polar chart's spoke labels, ring labels and title keep apart: where the spokes crowd,
// every n-th is named (counting from the first), never a ring of names over each other.
TEST(GswAxes, PolarLabelsKeepApart) {
    struct Case {
        const char* name;
        int points;
        std::string stem;  // empty: the points' numbers
        size_t fewestNamed;
    } cases[] = {
        {"eight spokes", 8, "", 8},
        {"sixty named spokes", 60, "Station ", 6},
        {"200 spokes", 200, "", 10},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        std::vector<double> v;
        for (int p = 0; p < c.points; ++p)
            for (int s = 0; s < 2; ++s) v.push_back(30 + (p * 7 + s * 13) % 31);
        const auto names = c.stem.empty() ? std::vector<std::string>() : NumberedNames(c.points, c.stem);
        const auto labels = Texts(names);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(c.points, 2, v.data());
            if (!names.empty()) e.GagSetPointLabels(c.points, labels.data());
            e.GagSetMainTitle("Polar");
            e.GagSetGraph(10, GSW_F_SYMBOLS | GSW_F_STYLE_C, 0);
        });
        const auto texts = PageTexts();
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-polar-" + std::to_string(&c - cases) + ".png");
        ExpectApartAndOnThePage(texts, page, c.name);
        const auto all = c.stem.empty() ? NumberedNames(c.points, "") : names;
        std::vector<int> named;
        for (int p = 0; p < c.points; ++p)
            if (FindText(texts, all[p])) named.push_back(p);
        EXPECT_GE(named.size(), c.fewestNamed) << c.name;
        ASSERT_FALSE(named.empty()) << c.name;
        EXPECT_EQ(named[0], 0) << c.name << ": the first spoke is named";
    }
}

// 3-D charts set their value, point and depth labels outside the solids: every label's
// box is empty page in the same chart drawn without labels; bars across carry their
// values along the floor and their names up the side.
TEST(GswAxes, ThreeDLabelsStandOutsideTheSolids) {
    const double bars[18] = {300, 500, 200, 600, 400, 1000, 350, 450, 250, 500, 650, 150, 300, 520, 610, 420, 380, 700};
    const double xs[6] = {1, 2, 3, 4, 5, 6}, zs[6] = {3, 1, 4, 1, 5, 9};
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const std::vector<std::string> rows = {"North", "South", "East"};
    const auto monthTexts = Texts(months), rowTexts = Texts(rows);
    struct Case {
        const char* name;
        int code, flags;
    } cases[] = {
        {"bars", 4, 0}, {"bars in rows", 4, GSW_F_CLUSTER_Z}, {"bars across", 4, 0xA00},
        {"area", 14, 0}, {"tape", 13, 0}, {"scatter", 137, 0},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        auto define = [&](bool labels) {
            return [&, labels](const GswTable& e) {
                e.GagSet3DMode(2);
                e.GagSetView3D(1 | 6, 30, 25, 30);
                if (c.code == 137) {
                    e.GagSetXPositions(6, xs);
                    e.GagSetZPositions(6, zs);
                }
                e.GagSetValues(6, 3, bars);
                e.GagSetPointLabels(6, monthTexts.data());
                e.GagSetLegendText(3, rowTexts.data());
                const int off = labels ? 0 : GSW_AXIS_NO_LABELS;
                e.GagSetXAxis(off, 1, 1, 0.0, 0.0);
                e.GagSetYAxis(off, 1, 1, 0.0, 0.0);
                e.GagSetZAxis(off, 1, 1, 0.0, 0.0);
                e.GagSetGraph(c.code, c.flags, 0);
            };
        };
        chart.Draw(define(false));
        const Image bare = PageBitmap();
        const auto bareTexts = PageTexts();  // the legend's
        chart.Draw(define(true));
        const auto texts = PageTexts();
        const Image page = PageBitmap();
        ExpectApartAndOnThePage(texts, page, c.name);
        EXPECT_GE(texts.size(), 6u) << c.name;
        const COLORREF white = bare.At(2, 2);
        for (const auto& t : texts) {
            const PageText* same = FindText(bareTexts, t.text);
            if (same && same->x == t.x && same->y == t.y) continue;  // the legend
            int covered = 0;
            for (int y = std::max<int>(0, t.box.top + 1); y < std::min<int>(bare.height, t.box.bottom - 1); ++y)
                for (int x = std::max<int>(0, t.box.left + 1); x < std::min<int>(bare.width, t.box.right - 1); ++x)
                    covered += !Similar(bare.At(x, y), white, 8);
            EXPECT_EQ(covered, 0) << c.name << ": \"" << t.text << "\" lies over the chart";
        }
        if (c.flags != 0xA00) continue;
        // Across: the names go down the side in order, as the bars do, the values run
        // along the floor.
        std::vector<const PageText*> named;
        for (const auto& m : months)
            if (const PageText* t = FindText(texts, m)) named.push_back(t);
        ASSERT_GE(named.size(), 4u);
        for (size_t i = 1; i < named.size(); ++i) {
            EXPECT_GT(named[i]->y, named[i - 1]->y) << "the names go down";
            EXPECT_NEAR(named[i]->box.right, named[0]->box.right, 40) << "up one side";
        }
        const PageText* zero = FindText(texts, "0");
        const PageText* most = FindText(texts, "1000");
        ASSERT_NE(zero, nullptr);
        ASSERT_NE(most, nullptr);
        EXPECT_GT(most->x, zero->x + 100) << "the values run across";
        EXPECT_GT(zero->y, named.back()->y) << "the values start below the names";
    }
}

// The Z axis' upright flag turns its labels, out beside the box as the level ones are.
TEST(GswAxes, UprightZLabelsAreTurned) {
    const double bars[6] = {3, 5, 2, 6, 4, 1};
    const std::vector<std::string> rows = {"North", "South", "West"};
    const auto rowTexts = Texts(rows);
    ChartWindow chart;
    for (int flags : {0, int{GSW_AXIS_LABELS_VERTICAL}}) {
        chart.Draw([&](const GswTable& e) {
            e.GagSet3DMode(2);
            e.GagSetView3D(1 | 6, 30, 25, 30);
            e.GagSetValues(2, 3, bars);
            e.GagSetZLabelText(0, 3, rowTexts.data());
            e.GagSetZAxis(flags, 1, 1, 0.0, 0.0);
            e.GagSetGraph(4, GSW_F_CLUSTER_Z, 0);
        });
        const auto texts = PageTexts();
        const PageText* north = FindText(texts, "North");
        ASSERT_NE(north, nullptr) << flags;
        EXPECT_EQ(north->degrees, flags ? 90 : 0);
        const RECT& b = north->box;
        EXPECT_EQ(b.bottom - b.top > b.right - b.left, flags != 0) << "upright texts are taller than wide";
    }
}

// A log axis over fewer than three decades also names its 2 and 5 steps, each at its
// place between the decades; wider ones name the decades alone.
TEST(GswAxes, LogAxesNameTheirStepsWhereFewDecadesShow) {
    struct Case {
        const char* name;
        int code;
        std::vector<double> ys, xs;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"a line of 120 to 480", 7, {120, 250, 480, 300}, {}, {"100", "200", "500", "1000"}, {}},
        {"3 to 40 over two decades", 7, {3, 40, 12, 7}, {}, {"1", "2", "5", "10", "20", "50", "100"}, {}},
        {"six decades", 7, {2, 40, 900, 3000000}, {}, {"1", "10"}, {"2", "5", "20", "50", "200"}},
        {"X positions 15 to 70", 16, {0.1, 0.3, 0.2, 0.4}, {15, 30, 45, 70}, {"10", "20", "50", "100"}, {}},
        {"a thousandth to ten million million", 7, {0.002, 40, 9e5, 3e12}, {}, {"0.001"}, {}},
        {"positions to a million million", 16, {0.1, 0.3, 0.2, 0.4}, {0.004, 3e5, 2e8, 9e11}, {"0.001"}, {}},
        {"both to a million million", 15, {0.003, 7e4, 5e9, 8e11}, {0.002, 3e5, 2e8, 9e11}, {"0.001"}, {}},
    };
    // The names outlive the pointers to them that the chart is handed.
    const std::vector<std::string> names = {"Jan", "Feb", "Mar", "Apr"};
    const auto months = Texts(names);
    ChartWindow chart;
    for (const Case& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetPointLabels(4, months.data());
            if (!c.xs.empty()) e.GagSetXPositions(4, c.xs.data());
            e.GagSetValues(4, 1, c.ys.data());
            e.GagSetGraph(c.code, 0, 0);
        });
        const auto texts = PageTexts();
        for (const auto& t : c.shown) EXPECT_NE(FindText(texts, t), nullptr) << c.name << ": " << t;
        for (const auto& t : c.hidden) EXPECT_EQ(FindText(texts, t), nullptr) << c.name << ": " << t;
        // Every step reads as the round number it is: no fraction on a whole number.
        for (const auto& t : texts) {
            char* end = nullptr;
            const double v = std::strtod(t.text.c_str(), &end);
            if (t.text.empty() || *end) continue;
            EXPECT_FALSE(v >= 1 && t.text.find('.') != std::string::npos) << c.name << ": " << t.text;
        }
        // 200 stands log10(2) of the way from 100 to 1000 (a third, not a ninth).
        const bool onX = !c.xs.empty();
        const char* low = onX ? "10" : "100";
        const char* mid = onX ? "20" : "200";
        const char* high = onX ? "100" : "1000";
        const PageText *a = FindText(texts, low), *b = FindText(texts, mid), *d = FindText(texts, high);
        if (!a || !b || !d) continue;
        auto along = [&](const PageText* t) {
            return onX ? (t->box.left + t->box.right) / 2.0 : (t->box.top + t->box.bottom) / 2.0;
        };
        EXPECT_NEAR((along(b) - along(a)) / (along(d) - along(a)), std::log10(2.0), 0.04) << c.name;
    }
}

// A scale over values that are all alike is widened round them: a stock that did not move,
// or samples all the same, stand inside the frame, well clear of its edges, not on them.
TEST(GswAxes, OneValueStandsInsideTheFrame) {
    struct Case {
        const char* name;
        int code, flags, sets;
        double value;
    } cases[] = {
        {"high-low-close", 11, 0, 3, 1234.5},
        {"open-high-low-close", 11, GSW_F_HLC_OPEN, 4, 1234.5},
        {"candlesticks", 11, GSW_F_CANDLE, 4, 1234.5},
        {"box-whisker", 17, 0, 7, 48},
        {"high-low-close at zero", 11, 0, 3, 0},
        {"a log line all on one decade", 7, 0, 1, 100},
    };
    const int blue[1] = {9};
    ChartWindow chart;
    for (const Case& c : cases) {
        const std::vector<double> v(static_cast<size_t>(6) * c.sets, c.value);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(6, c.sets, v.data());
            e.GagSetColors(1, blue);
            e.GagSetGraph(c.code, c.flags | GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        image.Save(PictureFolder() + "/gsw-one-value-" + std::to_string(&c - cases) + ".png");
        auto black = [](COLORREF px) { return GetRValue(px) < 60 && GetGValue(px) < 60 && GetBValue(px) < 60; };
        // The frame: the rows black over most of the width and the columns black over
        // most of its height, the first and the last of each.
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < image.height; ++y) {
            int n = 0;
            for (int x = 0; x < image.width; ++x) n += black(image.At(x, y));
            if (n > image.width / 2) bottom = y, top = top < 0 ? y : top;
        }
        ASSERT_GT(bottom - top, 50) << c.name;
        for (int x = 0; x < image.width; ++x) {
            int n = 0;
            for (int y = top; y <= bottom; ++y) n += black(image.At(x, y));
            if (n > (bottom - top) / 2) right = x, left = left < 0 ? x : left;
        }
        // The marks inside it: blue, or black (a candle's or a box's flat edge).
        int highest = image.height, lowest = -1;
        for (int y = top + 3; y <= bottom - 3; ++y)
            for (int x = left + 3; x <= right - 3; ++x)
                if (black(image.At(x, y)) || Similar(image.At(x, y), RGB(0, 0, 255))) highest = std::min(highest, y), lowest = std::max(lowest, y);
        ASSERT_GE(lowest, 0) << c.name << ": the marks lie on the frame";
        const int clear = (bottom - top) / 6;
        EXPECT_GT(highest, top + clear) << c.name;
        EXPECT_LT(lowest, bottom - clear) << c.name;
    }
}

// Tick labels follow the scale, however small or large its values: every label of a
// value axis reads apart from the others and back as its tick's value (ticks evenly
// spaced in value and on the page, from the first label to the last), in exponent form
// where plain figures cannot hold them; on a log axis each decade reads as itself.
TEST(GswAxes, TickLabelsReadBackAsTheirValuesOnEveryScale) {
    struct Case {
        const char* name;
        int code;
        std::vector<double> values;
        int axisFlags;  // GagSetYAxis: 0 automatic
        double max, min;
        int ticks;
    } cases[] = {
        {"tenths of a picometre", 6, {1e-13, 2e-13, 3.5e-13, 4e-13}, 0, 0, 0, 0},
        {"below and above zero by femto", 6, {3e-15, -2e-15, 1e-15, 4e-15}, 0, 0, 0, 0},
        {"near the smallest doubles", 6, {1.5e-300, 2e-300, 1e-300, 3e-300}, 0, 0, 0, 0},
        {"losses of a few 1e-14", 6, {-4e-14, -1e-14, -3e-14, -2e-14}, 0, 0, 0, 0},
        {"1e20 and more", 6, {1e20, 3e20, 2e20, 5e20}, 0, 0, 0, 0},
        {"ten-thousandths on a million", 6, {1000000.0001, 1000000.0004, 1000000.0002, 1000000.0003}, 1, 0, 0, 0},
        {"a scale of one's own to 1e-12 in quarters", 6, {2e-13, 5e-13, 7e-13, 9e-13}, GSW_AXIS_USER_SCALE, 1e-12, 0, 4},
        {"a scale of one's own in thirds", 6, {0.2, 0.5, 0.7, 0.9}, GSW_AXIS_USER_SCALE, 1, 0, 3},
        {"ordinary figures", 6, {12, 47, 33, 5}, 0, 0, 0, 0},
        {"3-D bars of 1e-13", 4, {1e-13, 2e-13, 3.5e-13, 4e-13}, 0, 0, 0, 0},
        {"log axis of 1e-14 to 1e-12", 7, {1e-14, 5e-13, 1e-13, 1e-12}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ChartWindow chart;
        const auto points = Texts(kQuarters);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(4, 1, c.values.data());
            e.GagSetPointLabels(4, points.data());
            if (c.axisFlags) e.GagSetYAxis(c.axisFlags, c.ticks, 1, c.max, c.min);
            e.GagSetGraph(c.code, 0, 0);
        });
        // The value axis' labels (every text but the quarters' names), from the bottom up:
        // each must read whole as a finite number, so that none is left out unseen.
        struct Label {
            double value;
            double y;
            std::string text;
        };
        std::vector<Label> labels;
        std::string shown, unread;
        for (const auto& t : PageTexts()) {
            if (std::find(std::begin(kQuarters), std::end(kQuarters), t.text) != std::end(kQuarters)) continue;
            char* end = nullptr;
            const double v = std::strtod(t.text.c_str(), &end);
            if (!t.text.empty() && *end == 0 && std::isfinite(v)) labels.push_back({v, (t.box.top + t.box.bottom) / 2.0, t.text});
            else unread += "\"" + t.text + "\" ";
        }
        EXPECT_EQ(unread, "") << c.name << ": tick labels that do not read as their values";
        std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.y > b.y; });
        ASSERT_GE(labels.size(), 3u) << c.name;
        for (const auto& l : labels) shown += l.text + " ";
        const bool log = c.code == 7;
        auto at = [&](double v) { return log ? std::log10(v) : v; };
        const double first = at(labels.front().value), last = at(labels.back().value);
        const double step = (last - first) / (labels.size() - 1), pitch = (labels.back().y - labels.front().y) / (labels.size() - 1);
        EXPECT_GT(step, 0) << c.name << ": " << shown;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (log) {
                EXPECT_GT(labels[i].value, 0) << c.name << ": " << shown;
                if (i) {
                    EXPECT_GT(labels[i].value, labels[i - 1].value) << c.name << ": " << shown;
                    const double perDecade = (labels[i].y - labels[i - 1].y) / (at(labels[i].value) - at(labels[i - 1].value));
                    EXPECT_NEAR(perDecade, (labels.back().y - labels.front().y) / (last - first), 3) << c.name << ": " << shown;
                }
                continue;
            }
            EXPECT_NEAR(labels[i].value, first + step * i, std::fabs(step) * 1e-3) << c.name << ": " << shown;
            EXPECT_NEAR(labels[i].y, labels.front().y + pitch * i, 2) << c.name << ": " << shown;
        }
        const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
        EXPECT_LE(first, at(*lo) + std::fabs(step) * 1e-3) << c.name << ": the scale holds the values: " << shown;
        EXPECT_GE(last, at(*hi) - std::fabs(step) * 1e-3) << c.name << ": the scale holds the values: " << shown;
    }
}
