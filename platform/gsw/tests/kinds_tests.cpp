// The 22 kinds of chart: each draws something of its own, and each style option
// changes the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

struct Kind {
    int type;  // the chart's graph type, 1-22
    int code;  // GagSetGraph's code
    int flags;
    int sets;
};

// Types as the chart hands them over: 18 and 19 are code 11 with a flag; 20 and 21
// codes 128 and 137; 22 the time series.
const Kind kKinds[22] = {
    {1, 1, 0, 1},    {2, 2, 0, 1},    {3, 3, 0, 3},    {4, 4, 0, 3},     {5, 5, 0x2000, 3}, {6, 6, 0, 3},
    {7, 7, 0, 3},    {8, 8, 0, 3},    {9, 9, 0x10, 2}, {10, 10, 0, 2},   {11, 11, 0, 3},    {12, 12, 0, 1},
    {13, 13, 0, 3},  {14, 14, 0, 3},  {15, 15, 0, 2},  {16, 16, 0, 2},   {17, 17, 0, 7},    {18, 11, 0x80, 4},
    {19, 11, 0x100, 4}, {20, 128, 0x2000, 4}, {21, 137, 0, 3}, {22, 0, 0, 3}};

// Sample values: set s at point p, positive, varied, with the relations that high-low
// charts keep (high above close above low).
std::vector<double> sampleValues(int type, int points, int sets) {
    std::vector<double> v(static_cast<size_t>(points) * sets);
    for (int p = 0; p < points; ++p)
        for (int s = 0; s < sets; ++s) {
            double value = 10 + ((p * 37 + s * 53) % 41);
            if (type == 5) value = 5 * (s + 1) + p;
            if (type == 11) value = s == 0 ? 60 + p * 3 : (s == 1 ? 30 + p : 45 + p * 2);
            if (type == 18 || type == 19) value = s == 1 ? 70 + p * 2 : (s == 2 ? 30 + p : (s == 0 ? 40 + (p % 3) * 10 : 55 - (p % 2) * 20));
            v[static_cast<size_t>(p) * sets + s] = value;
        }
    return v;
}

// Flags: the kind's own, or the ones given in their place.
void define(const GswTable& e, const Kind& k, int flags) {
    const int points = 6;
    const auto values = sampleValues(k.type, points, k.sets);
    if (k.type >= 13 || k.type == 4) {
        if (k.type != 15 && k.type != 16 && k.type != 17 && k.type != 18 && k.type != 19 && k.type != 22) {
            e.GagSet3DMode(2);
            e.GagSetView3D(1 | 6, 30, 25, 30);
        }
    }
    if (k.type == 9 || k.type == 12 || k.type == 15 || k.type == 16 || k.type == 21) {
        // Point by point: a bubble's position, then its size.
        const int rows = k.type == 12 ? 2 : 1;
        std::vector<double> x(points * rows);
        for (int i = 0; i < points; ++i) x[i * rows] = k.type == 15 || k.type == 16 ? 2 * i + 2 : i * 3 + 1;
        if (k.type == 12)
            for (int i = 0; i < points; ++i) x[i * 2 + 1] = 5 + i * 4;
        e.GagSetXPositions(static_cast<int>(x.size()), x.data());
    }
    if (k.type == 21) {
        const double z[6] = {3, 1, 4, 1, 5, 9};
        e.GagSetZPositions(6, z);
    }
    e.GagSetValues(points, k.sets, values.data());
    if (k.type == 22) {
        e.GagSetDataSize(points, k.sets, 60.0, 0.0, flags < 0 ? 0 : flags);
        std::vector<double> copy = values;
        e.GagSetValues(points, k.sets, copy.data());
        return;
    }
    e.GagSetGraph(k.code, flags < 0 ? k.flags : flags, 0);
}

Image draw(ChartWindow& chart, const Kind& k, int flags = -1) {
    chart.Draw([&](const GswTable& e) { define(e, k, flags); });
    return PageBitmap();
}

}  // namespace

TEST(GswKinds, EveryKindDrawsAPictureOfItsOwn) {
    ChartWindow chart;
    std::vector<Image> images;
    for (const auto& k : kKinds) {
        images.push_back(draw(chart, k));
        char name[64];
        std::snprintf(name, sizeof name, "/gsw-kind-%02d.png", k.type);
        images.back().Save(PictureFolder() + name);
        EXPECT_FALSE(images.back().Blank()) << "type " << k.type;
    }
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
            EXPECT_GT(images[a].Differences(images[b]), 500) << "types " << a + 1 << " and " << b + 1;
}

// Every style option that the style pages offer changes what the engine draws (the
// flags given stand in place of the kind's own).
TEST(GswKinds, EachStyleOptionChangesThePicture) {
    ChartWindow chart;
    struct Option {
        int type;
        int flags;
        const char* name;
    } options[] = {
        {1, 0x4000, "pie: no connecting lines"}, {1, 0x2000, "pie: coloured as slices"},
        {1, 0x1800, "pie: % data values"}, {1, GSW_F_NO_LABELS, "pie: labels off"},
        {10, 0x10, "polar: symbols"}, {10, 0x800, "polar: sticks"},
        {9, 0x400, "scatter: fitted line"},
        {6, 0x10, "line: symbols"}, {6, 0x800, "line: sticks"}, {6, 0x4000 | 0x10, "line: lines with symbols"},
        {3, 0xA00, "bar: horizontal"}, {3, 0x2000, "bar: stacked"}, {3, 0x1000, "bar: stacked %"},
        {8, 0x4000, "area: absolute"}, {8, 0x2000, "area: stacked %"},
        {5, 0x2000 | 0x4000, "gantt: spaced"},
        {11, 0x4000, "hlc: no open/close ticks"}, {11, 0x2000, "hlc: no high/low ticks"},
        {17, 0x800, "box-whisker: no samples"}, {17, 0x4000, "box-whisker: parametric"},
        {4, 0xA00, "3-D bar: horizontal"}, {4, 0x2000, "3-D bar: stacked"}, {4, 0x1000, "3-D bar: stacked %"},
        {4, 0x400, "3-D bar: Z clustered"},
        {21, 0x200, "3-D scatter: sticks"},
        {20, 0x4000, "surface: boundary lines only"}, {20, 0, "surface: filled panels only"},
        {20, 0x2000 | 0x1000, "surface: side wall"},
        {6, 0x2000, "line: thick"}, {6, 0x1000, "line: patterned"},
    };
    for (const auto& o : options) {
        const Kind& k = kKinds[o.type - 1];
        const Image plain = draw(chart, k);
        const Image styled = draw(chart, k, o.flags);
        EXPECT_GT(plain.Differences(styled), 30) << o.name;
    }
}

// Items without colours of their own take the default colours in turn, never the page's
// background: each of 16 bars of one set shows a fill that is neither the background
// nor its black edge, on the usual light grey and on backgrounds of default colours.
TEST(GswKinds, DefaultItemColoursStandOutFromTheBackground) {
    ChartWindow chart;
    const GswTable& e = Engine();
    std::vector<double> values(16, 5.0);
    for (int background : {7, 9, 12}) {
        e.GswSelectPage(chart.page(), 0);
        e.GswSetBackground(background);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(16, 1, values.data());
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 1, 1, 5.0, 0.0);
            e.GagSetGraph(3, GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        const COLORREF back = image.At(2, 2);
        const int y = image.height / 2;
        int fills = 0;
        bool inFill = false;
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.At(x, y);
            const bool fill = !Similar(c, back, 8) && !Similar(c, RGB(0, 0, 0), 8);
            fills += fill && !inFill;
            inFill = fill;
        }
        EXPECT_EQ(fills, 16) << "background " << background;
    }
    e.GswSelectPage(chart.page(), 0);
    e.GswSetBackground(15);
}

// The pie style options act alike on the flat and the 3-D pie: percentages beside the
// labels, labels in their slice's colour, connecting lines (green here) unless asked off.
TEST(GswKinds, PieStyleOptionsActOnBothPies) {
    const double values[4] = {1, 1, 1, 1};
    const int colours[4] = {12, 9, 13, 14};
    const std::vector<std::string> names = {"Ann", "Bob", "Cy", "Di"};
    const auto labels = Texts(names);
    struct Case {
        const char* name;
        int flags;
        bool percents, coloured, lines;
    } cases[] = {
        {"plain", 0, false, false, true},
        {"% values", 0x1800, true, false, true},
        {"coloured as slices", 0x2000, false, true, true},
        {"no connecting lines", 0x4000, false, false, false},
    };
    ChartWindow chart;
    for (int code : {1, 2})
        for (const Case& c : cases) {
            chart.Draw([&](const GswTable& e) {
                e.GagSetValues(4, 1, values);
                e.GagSetColors(4, colours);
                e.GagSetPointLabels(4, labels.data());
                e.GagSetForeground(7, 10);
                e.GagSetGraph(code, c.flags, 0);
            });
            const auto texts = PageTexts();
            const Image image = PageBitmap();
            const std::string at = std::string(code == 1 ? "pie, " : "3-D pie, ") + c.name;
            for (int q = 0; q < 4; ++q) {
                const std::string shown = names[q] + (c.percents ? " 25.0%" : "");
                const PageText* t = FindText(texts, shown);
                ASSERT_NE(t, nullptr) << at << ": " << shown;
                const COLORREF slice = q == 0 ? RGB(255, 0, 0) : q == 1 ? RGB(0, 0, 255) : q == 2 ? RGB(255, 0, 255) : RGB(255, 255, 0);
                EXPECT_EQ(t->colour, c.coloured ? slice : RGB(0, 0, 0)) << at << ": " << shown;
                EXPECT_GE(t->box.left, 0) << at << ": " << shown;
                EXPECT_LE(t->box.right, image.width) << at << ": " << shown;
            }
            int green = 0;
            for (COLORREF px : image.pixels) green += Similar(px, RGB(0, 255, 0), 8);
            if (c.lines) {
                EXPECT_GT(green, 8) << at;
            } else {
                EXPECT_EQ(green, 0) << at;
            }
        }
}

// A chart with nothing its kind can draw says "No values to show" in the middle of its
// plot, as an empty pie does, rather than leaving an empty frame: log axes without a
// value or position above zero, areas, bars, Gantt stages and polar lines of nothing but
// zeros (the chart hands over the negatives of those kinds as 0), and every kind whose
// values are all missing. A chart with one point to draw does not say it.
TEST(GswKinds, AChartWithNothingToDrawSaysSo) {
    const double none = std::nan("");
    struct Case {
        const char* name;
        int code, flags, sets;
        std::vector<double> values;
        std::vector<double> x;  // X positions, where the kind has them
        bool said;
    } cases[] = {
        {"log line, losses and zeros", 7, 0, 2, {-3, 0, -1, -2, 0, -8}, {}, true},
        {"log-log line, no value above zero", 15, 0, 1, {0, -2, -5}, {1, 10, 100}, true},
        {"log-log line, no position above zero", 15, 0, 1, {4, 8, 16}, {0, -1, -2}, true},
        {"line on a log X axis, no position above zero", 16, 0, 1, {4, 8, 16}, {-5, 0, -1}, true},
        {"area of zeros", 8, 0, 2, {0, 0, 0, 0, 0, 0}, {}, true},
        {"area of zeros stacked to 100 %", 8, 0x2000, 2, {0, 0, 0, 0}, {}, true},
        {"3-D area of zeros", 14, 0, 2, {0, 0, 0, 0, 0, 0}, {}, true},
        {"stacked bars of zeros", 3, 0x2000, 2, {0, 0, 0, 0}, {}, true},
        {"3-D bars of zeros", 4, 0, 1, {0, 0, 0}, {}, true},
        {"polar of zeros", 10, 0, 1, {0, 0, 0, 0}, {}, true},
        {"Gantt of zeros", 5, 0x2000, 2, {0, 0, 0, 0}, {}, true},
        {"line, every value missing", 6, 0, 2, {none, none, none, none}, {}, true},
        {"scatter, every position missing", 9, 0x10, 1, {5, 6, 7}, {none, none, none}, true},
        {"high-low-close, every value missing", 11, 0, 3, {none, none, none, none, none, none}, {}, true},
        {"surface, every value missing", 128, 0x2000, 2, {none, none, none, none}, {}, true},
        {"log line, one value above zero", 7, 0, 1, {-3, 0, 7, -2}, {}, false},
        {"area, one value not zero", 8, 0, 1, {0, 0, 5, 0}, {}, false},
        {"bars of losses", 3, 0, 1, {-5, -3, -8}, {}, false},
        {"Gantt, one stage", 5, 0x2000, 2, {0, 0, 0, 4}, {}, false},
        {"line of zeros", 6, 0, 1, {0, 0, 0}, {}, false},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        const int points = static_cast<int>(c.values.size()) / c.sets;
        chart.Draw([&](const GswTable& e) {
            if (!c.x.empty()) e.GagSetXPositions(static_cast<int>(c.x.size()), c.x.data());
            e.GagSetValues(points, c.sets, c.values.data());
            e.GagSetMainTitle("Takings by branch");
            e.GagSetGraph(c.code, c.flags, 0);
        });
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-nothing-" + std::to_string(&c - cases) + ".png");
        const auto texts = PageTexts();
        const PageText* said = FindText(texts, "No values to show");
        ASSERT_EQ(said != nullptr, c.said) << c.name;
        if (!said) continue;
        EXPECT_NEAR((said->box.left + said->box.right) / 2, page.width / 2, page.width / 8) << c.name;
        EXPECT_NEAR((said->box.top + said->box.bottom) / 2, page.height / 2, page.height / 6) << c.name;
    }
}
