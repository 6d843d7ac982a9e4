// Values that are not numbers (NaN, +inf, -inf), as a user's program hands them over from
// a failed sum or an empty cell: each is a missing point in every kind, drawn in bounded
// time, never spread over the plot or shot to its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

constexpr double kSeconds = 20;

// The items' colours: the six of full strength, each told from the others by its hue
// whatever the 3-D shading does to its brightness.
constexpr int kColours[6] = {9, 12, 10, 13, 11, 14};
constexpr COLORREF kHues[6] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 0)};

bool ofHue(COLORREF px, COLORREF hue) {
    const int have[3] = {GetRValue(px), GetGValue(px), GetBValue(px)}, want[3] = {GetRValue(hue), GetGValue(hue), GetBValue(hue)};
    int lo = 255, hi = 0;
    for (int k = 0; k < 3; ++k) {
        if (want[k] == 0 && have[k] > 40) return false;
        if (want[k] == 0) continue;
        if (have[k] < 70) return false;
        lo = std::min(lo, have[k]), hi = std::max(hi, have[k]);
    }
    return hi <= lo * 5 / 4;
}

struct Kind {
    const char* name;
    int code, flags, sets;
};

// The 22 kinds as the chart hands them over (0: the time series).
const Kind kKinds[22] = {
    {"pie", 1, 0, 1},           {"3-D pie", 2, 0, 1},          {"bar", 3, 0, 3},          {"3-D bar", 4, 0, 3},
    {"Gantt", 5, 0x2000, 3},    {"line", 6, 0, 3},             {"log line", 7, 0, 3},     {"area", 8, 0, 3},
    {"scatter", 9, 0x10, 3},    {"polar", 10, 0, 3},           {"high-low-close", 11, 0, 3}, {"bubble", 12, 0, 1},
    {"3-D tape", 13, 0, 3},     {"3-D area", 14, 0, 3},        {"log-log line", 15, 0, 3}, {"log X line", 16, 0, 3},
    {"box-whisker", 17, 0, 7},  {"open-high-low-close", 11, 0x80, 4}, {"candlestick", 11, 0x100, 4},
    {"surface", 128, 0x2000, 4}, {"3-D scatter", 137, 0, 3},   {"time series", 0, 0, 3}};

constexpr int kPoints = 8, kBadPoint = 3;

bool threeD(const Kind& k) { return k.code == 2 || k.code == 4 || k.code == 13 || k.code == 14 || k.code == 128 || k.code == 137; }
bool logY(const Kind& k) { return k.code == 7 || k.code == 15; }

// A week of a user's figures for each set, within the scale 0-600 (10-1000 on log axes),
// keeping the relations the kind asks (a Gantt's stages follow each other, a day's high
// above its close above its low).
std::vector<double> figures(const Kind& k) {
    std::vector<double> v(static_cast<size_t>(kPoints) * k.sets);
    for (int p = 0; p < kPoints; ++p)
        for (int s = 0; s < k.sets; ++s) {
            double x = 150 + 50 * s + 80 * std::sin(0.8 * p + s);
            const double high = 330 + 40 * std::sin(0.7 * p), low = high - 140;
            if (k.code == 5) x = 20 * p + 70 * s + 10;
            if (k.code == 11 && k.flags == 0) x = s == 0 ? high : s == 1 ? low : low + 60;
            if (k.code == 11 && k.flags != 0) x = s == 0 ? low + 40 + 50 * (p % 2) : s == 1 ? high : s == 2 ? low : low + 90 - 50 * (p % 2);
            if (k.code == 17) x = 150 + 30 * p + 25 * s;
            if ((k.code == 1 || k.code == 2) && p == kBadPoint) x = 0;  // a pie's missing slice is none
            v[static_cast<size_t>(p) * k.sets + s] = x;
        }
    // The point that will be missing repeats its neighbour, so that the automatic scales
    // do not change without it.
    const size_t bad = static_cast<size_t>(kBadPoint) * k.sets + k.sets - 1;
    if (k.code != 1 && k.code != 2) v[bad] = v[bad - k.sets];
    return v;
}

void define(const GswTable& e, const Kind& k, const std::vector<double>& values, bool userScale) {
    if (threeD(k)) {
        e.GagSet3DMode(2);
        e.GagSetView3D(1 | 6, 30, 25, 30);
    }
    if (k.code == 9 || k.code == 12 || k.code == 15 || k.code == 16 || k.code == 137) {
        // Point by point: a bubble's position, then its size.
        const int rows = k.code == 12 ? 2 : 1;
        std::vector<double> x;
        for (int p = 0; p < kPoints; ++p) {
            x.push_back(2 * p + 2);
            if (rows == 2) x.push_back(5 + 3 * p);
        }
        e.GagSetXPositions(static_cast<int>(x.size()), x.data());
    }
    if (k.code == 137) {
        const double z[kPoints] = {3, 1, 4, 1, 5, 9, 2, 6};
        e.GagSetZPositions(kPoints, z);
    }
    const auto names = NumberedNames(k.sets, "Set ");
    const auto legend = Texts(names);
    e.GagSetLegendText(k.sets, legend.data());
    e.GagSetLegend(0, 2, 100, -1, 1);
    std::vector<int> colours;
    for (int i = 0; i < kPoints; ++i) colours.push_back(kColours[i % 6]);
    e.GagSetColors(kPoints, colours.data());
    e.GagSetSurfaceColors(9, 12, 8);
    if (userScale && logY(k)) e.GagSetYAxis(GSW_AXIS_USER_SCALE, 2, 1, 1000.0, 10.0);
    else if (userScale) e.GagSetYAxis(GSW_AXIS_USER_SCALE, 6, 1, 600.0, 0.0);
    e.GagSetValues(kPoints, k.sets, values.data());
    if (k.code == 0) {
        e.GagSetDataSize(kPoints, k.sets, userScale ? 600.0 : 0.0, 0.0, GSW_F_NO_LABELS);
        e.GagSetValues(kPoints, k.sets, values.data());
        return;
    }
    e.GagSetGraph(k.code, k.flags | GSW_F_NO_LABELS, 0);
}

// Where each hue shows on a page: its pixels, and the box round them.
struct Ink {
    int count = 0;
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

std::vector<Ink> inkOf(const Image& image) {
    std::vector<Ink> out(6);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int h = 0; h < 6; ++h)
                if (ofHue(image.At(x, y), kHues[h])) {
                    Ink& ink = out[h];
                    ++ink.count;
                    ink.box.left = std::min<LONG>(ink.box.left, x), ink.box.right = std::max<LONG>(ink.box.right, x);
                    ink.box.top = std::min<LONG>(ink.box.top, y), ink.box.bottom = std::max<LONG>(ink.box.bottom, y);
                    break;
                }
    return out;
}

// The legend's place on the page: round its texts (the sets' names, or a surface's
// bands), out to the page's right edge.
RECT legendBox(const std::vector<PageText>& texts, const Image& page) {
    RECT box = {page.width, page.height, page.width, 0};
    for (const auto& t : texts) {
        if (t.text.rfind("Set ", 0) != 0 && t.text.find(" - ") == std::string::npos) continue;
        const int h = t.box.bottom - t.box.top;
        box.left = std::min<LONG>(box.left, t.box.left - 2 * h);
        box.top = std::min<LONG>(box.top, t.box.top - h / 2);
        box.bottom = std::max<LONG>(box.bottom, t.box.bottom + h / 2);
    }
    return box;
}

// A point that is not a number only takes away from the picture of the same chart with
// a number there, and little: the legend is untouched, no hue spreads past where it stood
// nor covers more of the page, and each keeps most of what it covered (but the point's
// own hue, where the kind colours by point).
void expectOnlyTakenAway(const Image& clean, const RECT& legend, const Image& bad, const std::string& name, int own = -1) {
    ASSERT_EQ(bad.width, clean.width) << name;
    int changed = 0;
    for (int y = std::max<int>(0, legend.top); y < std::min<int>(clean.height, legend.bottom); ++y)
        for (int x = std::max<int>(0, legend.left); x < clean.width; ++x) changed += clean.At(x, y) != bad.At(x, y);
    EXPECT_EQ(changed, 0) << name << ": the legend is drawn over";
    const auto before = inkOf(clean), after = inkOf(bad);
    const int slack = 10, most = clean.width * clean.height * 3 / 200;
    for (int h = 0; h < 6; ++h) {
        if (h != own) {
            EXPECT_GE(after[h].count, before[h].count * 3 / 5) << name << ": hue " << h << " is lost";
        }
        if (after[h].count == 0) continue;
        EXPECT_LE(after[h].count, before[h].count + most) << name << ": hue " << h << " fills the plot";
        const RECT &a = after[h].box, &b = before[h].box;
        EXPECT_TRUE(a.left >= b.left - slack && a.right <= b.right + slack && a.top >= b.top - slack && a.bottom <= b.bottom + slack)
            << name << ": hue " << h << " reaches (" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom
            << ") past (" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
    }
}

const double kNotNumbers[3] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
const char* const kNotNumberNames[3] = {"NaN", "+inf", "-inf"};

}  // namespace

// Each kind with a point of its last set given as NaN, +inf or -inf, on the user's scale
// and on an automatic one: the chart ends in bounded time, and shows that point as
// missing, alike for the three, taking away from the picture with a number there and
// adding nothing (no one-colour plot, no line to the frame, nothing across the legend).
TEST(GswMissing, ValuesThatAreNotNumbersAreMissingPointsInEveryKind) {
    ChartWindow chart;
    for (const bool userScale : {true, false})
    for (const Kind& k : kKinds) {
        const std::string kind = std::string(k.name) + (userScale ? " on the user's scale" : "");
        const auto values = figures(k);
        ASSERT_TRUE(chart.DrawWithin(kSeconds, [&](const GswTable& e) { define(e, k, values, userScale); })) << kind;
        const Image clean = PageBitmap();
        const RECT legend = legendBox(PageTexts(), clean);
        Image first;
        for (int i = 0; i < 3; ++i) {
            const std::string name = kind + " with " + kNotNumberNames[i];
            auto bad = values;
            bad[static_cast<size_t>(kBadPoint) * k.sets + k.sets - 1] = kNotNumbers[i];
            if (!chart.DrawWithin(kSeconds, [&](const GswTable& e) { define(e, k, bad, userScale); })) {
                ADD_FAILURE() << name << ": the chart does not end within " << kSeconds << " s";
                continue;
            }
            const Image image = PageBitmap();
            if (i == 0) image.Save(PictureFolder() + "/gsw-missing-" + std::to_string(&k - kKinds + 1) + (userScale ? "" : "-auto") + ".png");
            expectOnlyTakenAway(clean, legend, image, name, k.code == 12 ? kBadPoint % 6 : -1);
            if (i == 0) first = image;
            else EXPECT_EQ(image.Differences(first), 0) << name << ": drawn unlike NaN";
        }
    }
}

// Live data: a newest value that is not a number is a missing point as well, on a line
// and on a time series.
TEST(GswMissing, RefreshedValuesThatAreNotNumbersAreMissingPoints) {
    ChartWindow chart;
    for (const Kind& k : {kKinds[5], kKinds[21]}) {
        const auto values = figures(k);
        auto refreshed = [&](double newest) {
            const std::vector<double> point = {210, 320, newest};
            const bool ended = RunWithin(kSeconds, [&] {
                chart.Draw([&](const GswTable& e) { define(e, k, values, false); });
                Engine().GagRefreshData(0, 3, point.data());
            });
            EXPECT_TRUE(ended) << k.name << ": the refresh does not end within " << kSeconds << " s";
            return PageBitmap();
        };
        const Image clean = refreshed(400);
        const RECT legend = legendBox(PageTexts(), clean);
        for (int i = 0; i < 3; ++i)
            expectOnlyTakenAway(clean, legend, refreshed(kNotNumbers[i]), std::string(k.name) + " refreshed with " + kNotNumberNames[i]);
    }
}

// The results leave out values that are not numbers, as they leave out nothing else.
TEST(GswMissing, ResultsLeaveOutValuesThatAreNotNumbers) {
    ChartWindow chart;
    const double values[6] = {2, kNotNumbers[0], 4, kNotNumbers[1], 6, kNotNumbers[2]};
    double results[6] = {};
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(6, 1, values);
        e.GagSetGraph(6, 0, 0);
        for (int r = 0; r < 6; ++r) results[r] = e.GagGetResult(r);
    });
    const double expected[6] = {3, 12, 4, 2, 6, 4};  // count, sum, mean, minimum, maximum, range
    for (int r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(results[r], expected[r]) << "result " << r;
}

// A scale a program (or a settings file) asks for with an end that is not a number, or
// with a span past the largest number, has no place for any value: the axis is scaled
// to the values instead, as without a scale of its own, on each axis and in bounded time.
TEST(GswMissing, AScaleWithoutNumberedEndsIsTheValuesOwn) {
    ChartWindow chart;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double max, min;
    } scales[] = {{"+inf to 0", inf, 0}, {"600 to -inf", 600, -inf}, {"1e308 to -1e308", 1e308, -1e308},
                  {"NaN to 0", kNotNumbers[0], 0}, {"+inf to 10", inf, 10}};
    // The kinds whose values stand on a Y, an X (log or not) or a Z axis.
    for (const int kind : {2, 5, 6, 8, 14, 15, 19, 20}) {
        const Kind& k = kKinds[kind];
        const auto values = figures(k);
        const auto draw = [&](const std::function<void(const GswTable&)>& axes) {
            return chart.DrawWithin(kSeconds, [&](const GswTable& e) {
                define(e, k, values, false);
                axes(e);
                e.GagSetGraph(k.code, k.flags | GSW_F_NO_LABELS, 0);
            });
        };
        ASSERT_TRUE(draw([](const GswTable&) {})) << k.name;
        const Image own = PageBitmap();
        for (const auto& scale : scales) {
            const std::string name = std::string(k.name) + " on a scale of " + scale.name;
            const bool ended = draw([&](const GswTable& e) {
                e.GagSetXAxis(GSW_AXIS_USER_SCALE, 6, 1, scale.max, scale.min);
                e.GagSetYAxis(GSW_AXIS_USER_SCALE, 6, 1, scale.max, scale.min);
                e.GagSetZAxis(GSW_AXIS_USER_SCALE, 6, 1, scale.max, scale.min);
            });
            if (!ended) {
                ADD_FAILURE() << name << ": the chart does not end within " << kSeconds << " s";
                continue;
            }
            EXPECT_EQ(PageBitmap().Differences(own), 0) << name;
        }
    }
}

// Values at the edges of the doubles: sums and spans past the largest double (pies of two
// 1e308, bars of the largest double and 1, losses and gains of 1e308, stacks of them, 3-D
// areas near the largest double) and values too small for a normal double (denormal
// bars). Each row states its one right outcome: the chart draws its values, its labels
// reading as numbers, or it says on its page that it cannot (a stack whose sum passes the
// largest double; values all below the smallest normal one). Never a blank page, an "inf"
// or a "nan".
TEST(GswMissing, ValuesPastTheLargestDoubleAreDrawnOrSaid) {
    constexpr double big = std::numeric_limits<double>::max();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    enum Outcome { Drawn, Said };
    const struct {
        const char* name;
        int code, flags, points, sets;
        std::vector<double> values;
        Outcome outcome;
    } cases[] = {
        {"pie of 1e308 and 1e308", 1, 0x1800, 2, 1, {1e308, 1e308}, Drawn},
        {"3-D pie of 1e308 and 1e308", 2, 0x1800, 2, 1, {1e308, 1e308}, Drawn},
        {"bars of the largest double and 1", 3, 0, 2, 1, {big, 1}, Drawn},
        {"bars of a loss and a gain of 1e308", 3, 0, 2, 1, {-1e308, 1e308}, Drawn},
        {"stacked bars of 1e308 on 1e308", 3, GSW_F_STYLE_B, 2, 2, {1e308, 1e308, 1, 2}, Said},
        {"bars stacked to 100 % of 1e308 and 1e308", 3, GSW_F_STYLE_A, 2, 2, {1e308, 1e308, 1, 2}, Drawn},
        {"3-D bars stacked of the largest double on itself", 4, GSW_F_STYLE_B, 2, 2, {big, big, 1, 2}, Said},
        {"line of the largest double and its opposite", 6, 0, 3, 1, {big, -big, 0}, Drawn},
        {"areas stacked of the largest double on itself", 8, 0, 3, 2, {big, big, 1, 2, 3, 4}, Said},
        {"3-D areas stacked of the largest double on itself", 14, 0, 3, 2, {big, big, 1, 2, 3, 4}, Said},
        {"3-D areas to 100 % of the largest double and itself", 14, GSW_F_STYLE_B, 3, 2, {big, big, 1, 2, 3, 4}, Drawn},
        {"3-D areas in rows of the largest double", 14, GSW_F_STYLE_C, 3, 2, {big, big, 1, 2, 3, 4}, Drawn},
        {"denormal bars", 3, 0, 3, 1, {4e-310, 2e-310, 3e-310}, Said},
        {"bars of the smallest denormal", 3, 0, 2, 1, {tiny, 3 * tiny}, Said},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pointNames = NumberedNames(c.points, "P");
        const auto names = Texts(pointNames);
        ASSERT_TRUE(chart.DrawWithin(kSeconds, [&](const GswTable& e) {
            if (c.code == 2 || c.code == 4 || c.code == 14) e.GagSet3DMode(2);
            e.GagSetValues(c.points, c.sets, c.values.data());
            e.GagSetPointLabels(c.points, names.data());
            e.GagSetGraph(c.code, c.flags, 0);
        }));
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-edges-" + std::to_string(&c - cases) + ".png");
        const auto texts = PageTexts();
        const bool said = FindText(texts, "These values are too large or too small to draw") != nullptr;
        int read = 0;
        for (const auto& t : texts) {
            EXPECT_EQ(t.text.find("inf"), std::string::npos) << t.text;
            EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
            char* end = nullptr;
            const double v = std::strtod(t.text.c_str(), &end);
            read += !t.text.empty() && *end == 0 && std::isfinite(v);
        }
        // Drawn: the values' colours on the page (the items', not the greys of the frame).
        int coloured = 0;
        for (COLORREF px : page.pixels) coloured += GetRValue(px) != GetGValue(px) || GetGValue(px) != GetBValue(px);
        if (c.outcome == Said) {
            EXPECT_TRUE(said) << "the chart says it cannot draw them";
            EXPECT_EQ(coloured, 0) << "nothing of the values drawn";
            continue;
        }
        EXPECT_FALSE(said) << "the values can be drawn";
        EXPECT_GT(coloured, 200) << "the values drawn";
        if (c.code != 1 && c.code != 2) {
            EXPECT_GE(read, 2) << "an axis of numbers";
        }
    }
}
