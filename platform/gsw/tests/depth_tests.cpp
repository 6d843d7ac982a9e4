// Charts with depth drawn from a user's data: value labels level with the heights they
// name, names under the box whole or shortened (never lost while there is room), a
// 3-D scatter's X scale, a 3-D area's ends, and a surface's depth axis and legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "chartstyles.h"
#include "engine_fixture.h"

using namespace gswtest;

namespace {

constexpr int kBlue = 9, kRed = 12, kGreen = 10;

bool bluish(COLORREF c) { return GetBValue(c) > 110 && GetRValue(c) < 80 && GetGValue(c) < 80; }

void view(const GswTable& e) {
    e.GagSet3DMode(2);
    e.GagSetView3D(1 | 6, 30, 25, 30);  // perspective, side and back walls
}

// Rows of sets in depth, each row level at its own value: 10 in front, 30, 50 at the back.
std::vector<double> rowsOf(int points) {
    std::vector<double> v;
    for (int p = 0; p < points; ++p)
        for (double row : {10.0, 30.0, 50.0}) v.push_back(row);
    return v;
}

}  // namespace

// The value labels stand beside the box level with the heights they name on the back
// wall, where its value lines start: the blue solid (the back row, or the only one) at
// the label side, 50 high, stands level with the label "50" in every kind with depth.
TEST(GswDepth, ValueLabelsStandLevelWithTheHeightsTheyName) {
    const double xs[3] = {1, 2, 3}, zs[3] = {10, 2, 5}, heights[3] = {50, 20, 30};
    const double single[3] = {50, 20, 20};
    const auto rows = rowsOf(10), rows3 = rowsOf(3);
    const int byRow[3] = {kRed, kGreen, kBlue}, byPoint[3] = {kBlue, kRed, kRed}, one[1] = {kBlue};
    struct Case {
        const char* name;
        std::function<void(const GswTable&)> define;
        bool marker;  // the blue item is a symbol (its middle counts), else a solid (its top)
    } cases[] = {
        {"3-D bars in rows",
         [&](const GswTable& e) { e.GagSetValues(3, 3, rows3.data()); e.GagSetColors(3, byRow); e.GagSetGraph(4, GSW_F_CLUSTER_Z, 0); },
         false},
        {"3-D bars in one row",
         [&](const GswTable& e) { e.GagSetValues(3, 1, single); e.GagSetColors(3, byPoint); e.GagSetGraph(4, 0, 0); }, false},
        {"3-D tapes",
         [&](const GswTable& e) { e.GagSetValues(10, 3, rows.data()); e.GagSetColors(3, byRow); e.GagSetGraph(13, 0, 0); }, false},
        {"3-D areas in rows",
         [&](const GswTable& e) { e.GagSetValues(10, 3, rows.data()); e.GagSetColors(3, byRow); e.GagSetGraph(14, GSW_F_STYLE_C, 0); },
         false},
        {"surface",
         [&](const GswTable& e) {
             e.GagSetValues(10, 3, rows.data());
             e.GagSetSurfaceColors(kBlue, kBlue, 8);
             e.GagSetGraph(128, 0, 0);
         },
         false},
        {"3-D scatter",
         [&](const GswTable& e) {
             e.GagSetXPositions(3, xs);
             e.GagSetZPositions(3, zs);
             e.GagSetValues(3, 1, heights);
             e.GagSetColors(1, one);
             e.GswSetSymbolSize(30.0);
             e.GagSetGraph(137, 0, 0);
         },
         true},
    };
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            view(e);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 6, 1, 60.0, 0.0);
            c.define(e);
        });
        const Image image = PageBitmap();
        image.Save(PictureFolder() + "/gsw-depth-" + std::to_string(&c - cases) + ".png");
        const auto texts = PageTexts();
        const PageText* label = FindText(texts, "50");
        ASSERT_NE(label, nullptr) << c.name;
        // The blue item's leftmost columns, and its top (or middle) there.
        int left = -1;
        for (int x = 0; x < image.width && left < 0; ++x)
            for (int y = 0; y < image.height; ++y)
                if (bluish(image.At(x, y))) {
                    left = x;
                    break;
                }
        ASSERT_GE(left, 0) << c.name;
        auto topOf = [&](int x) {
            for (int y = 0; y < image.height; ++y)
                if (bluish(image.At(x, y))) return y;
            return -1;
        };
        int level;
        if (c.marker) {
            int top = image.height, bottom = -1;
            for (int x = left; x < image.width && topOf(x) >= 0; ++x)
                for (int y = 0; y < image.height; ++y)
                    if (bluish(image.At(x, y))) top = std::min(top, y), bottom = std::max(bottom, y);
            level = (top + bottom) / 2;
        } else {
            // The solid's top at its left end: past the slant of its leftmost edge, where
            // the top row stops rising steeply from column to column.
            int x = left;
            while (x + 1 < image.width && topOf(x + 1) >= 0 && topOf(x + 1) < topOf(x) - 2) ++x;
            level = topOf(x);
        }
        const int middle = (label->box.top + label->box.bottom) / 2;
        EXPECT_NEAR(middle, level, 4) << c.name;
        EXPECT_LT(label->box.right, left) << c.name << ": the labels stand beside the box";
    }
}

// Names under a 3-D box are never lost while there is room: where they do not fit in a
// row they are staggered or turned, and names longer than their room are shortened
// ("..."), each keeping its beginning, none touching another or leaving the page.
TEST(GswDepth, NamesUnderTheBoxAreShownWholeOrShortened) {
    struct Case {
        const char* name;
        int width, height, code, points, sets;
        std::string stem;
    } cases[] = {
        {"eight regions on a wide sheet", 900, 620, 4, 8, 1, "Region "},
        {"eight long names", 480, 360, 4, 8, 1, "Regional Distribution Centre "},
        {"three rows of six months", 480, 360, 4, 6, 3, "Month of the year "},
        {"a 3-D area of eight months", 480, 360, 14, 8, 1, "Month "},
    };
    for (const Case& c : cases) {
        ChartWindow chart(c.width, c.height);
        std::vector<std::string> names;
        std::vector<double> v;
        for (int p = 0; p < c.points; ++p) {
            names.push_back(c.stem + std::to_string(p + 1));
            for (int s = 0; s < c.sets; ++s) v.push_back(2000000 + 100000 * ((p * 7 + s * 13) % 30));
        }
        const auto labels = Texts(names);
        chart.Draw([&](const GswTable& e) {
            view(e);
            e.GagSetValues(c.points, c.sets, v.data());
            e.GagSetPointLabels(c.points, labels.data());
            e.GagSetGraph(c.code, c.sets == 3 ? GSW_F_CLUSTER_Z : 0, 0);
        });
        const auto texts = PageTexts();
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-depth-names-" + std::to_string(&c - cases) + ".png");
        ExpectApartAndOnThePage(texts, page, c.name);
        int shown = 0;
        for (const auto& t : texts)
            shown += std::any_of(names.begin(), names.end(), [&](const std::string& n) { return ReadsAs(t.text, n); });
        EXPECT_EQ(shown, c.points) << c.name;
    }
}

// A 3-D scatter has an X scale along the floor's front: its numbers rise left to right
// under the box.
TEST(GswDepth, ScatterHasAnXScale) {
    ChartWindow chart;
    const double xs[6] = {100, 250, 300, 420, 510, 600}, zs[6] = {3, 1, 4, 1, 5, 9};
    const double heights[6] = {1, 4, 2, 7, 3, 5};
    chart.Draw([&](const GswTable& e) {
        view(e);
        e.GagSetXPositions(6, xs);
        e.GagSetZPositions(6, zs);
        e.GagSetValues(6, 1, heights);
        e.GagSetGraph(137, 0, 0);
    });
    const auto texts = PageTexts();
    std::vector<const PageText*> shown;
    for (const char* t : {"100", "200", "300", "400", "500", "600"})
        if (const PageText* found = FindText(texts, t)) shown.push_back(found);
    ASSERT_GE(shown.size(), 3u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i]->x, shown[i - 1]->x) << shown[i]->text;
}

// A surface names its rows in depth by the legend only when the legend names every row
// (else all by number), and its legend shows its height bands, not the sets' names.
TEST(GswDepth, SurfaceNamesItsRowsAndLegendsItsBands) {
    std::vector<double> v;
    for (int p = 0; p < 6; ++p)
        for (int s = 0; s < 8; ++s) v.push_back(20 + 10 * ((p + s) % 5));
    const std::vector<std::string> four = {"North", "South", "East", "West"};
    const auto legend = Texts(four);
    ChartWindow chart(640, 480);
    chart.Draw([&](const GswTable& e) {
        view(e);
        e.GagSetValues(6, 8, v.data());
        e.GagSetLegendText(4, legend.data());
        e.GagSetLegend(0, 2, 100, -1, 1);
        e.GagSetSurfaceColors(9, 12, 8);
        e.GagSetGraph(128, 0, 0);
    });
    const auto texts = PageTexts();
    for (const auto& name : four) EXPECT_EQ(FindText(texts, name), nullptr) << name;
    int bands = 0;
    for (const auto& t : texts) bands += t.text.find(" - ") != std::string::npos;
    EXPECT_EQ(bands, 4) << "colours 9 to 12";
    EXPECT_NE(FindText(texts, "1"), nullptr) << "the first row by its number";
}

// A 3-D area is a closed solid: at its left end it stands from the floor to its top (its
// end face), not as a loose wedge of its top with the wall showing beneath, alone or
// stacked on another set.
TEST(GswDepth, AreaEndsAreClosed) {
    const double one[6] = {50, 50, 50, 50, 50, 50};
    const double two[12] = {20, 30, 20, 30, 20, 30, 20, 30, 20, 30, 20, 30};
    const int colours[2] = {kRed, kBlue};
    struct Case {
        const char* name;
        int sets;
        const double* values;
    } cases[] = {{"one set", 1, one}, {"stacked on another", 2, two}};
    ChartWindow chart;
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            view(e);
            e.GagSetValues(6, c.sets, c.values);
            e.GagSetColors(2, c.sets == 1 ? colours + 1 : colours);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 6, 1, 60.0, 0.0);
            e.GagSetGraph(14, 0, 0);
        });
        const Image image = PageBitmap();
        image.Save(PictureFolder() + "/gsw-area-ends-" + std::to_string(&c - cases) + ".png");
        auto run = [&](int x) {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height; ++y)
                if (bluish(image.At(x, y))) bottom = y, top = top < 0 ? y : top;
            return top < 0 ? 0 : bottom - top;
        };
        int left = -1, right = -1;
        for (int x = 0; x < image.width; ++x)
            if (run(x) > 0) right = x, left = left < 0 ? x : left;
        ASSERT_GE(left, 0) << c.name;
        // The end's tallest column near the left (its back edge may lean a little).
        int end = 0;
        for (int x = left; x <= left + (right - left) / 15; ++x) end = std::max(end, run(x));
        EXPECT_GT(end, run((left + right) / 2) * 7 / 10) << c.name << ": the left end stands whole";
    }
}

// A surface's legend shows every colour the surface is drawn in, each band with its own
// swatch and range: with 4, 8, 12 and the default 16 bands, every fill colour of the
// surface is among the legend's swatches, and the swatches are the bands' colours, one each.
TEST(GswDepth, SurfaceLegendShowsEveryColourDrawn) {
    struct Case {
        const char* name;
        int first, last;  // surface colours; -1: the default (0-15)
    } cases[] = {{"4 bands", 9, 12}, {"8 bands", 1, 8}, {"12 bands", 1, 12}, {"the default 16 bands", -1, -1}};
    // A field of heights rising from 0 to 100 across its points and rows.
    std::vector<double> v;
    for (int p = 0; p < 12; ++p)
        for (int s = 0; s < 8; ++s) v.push_back(100.0 * (p * 8 + s * 11) / (11 * 8 + 7 * 11));
    const auto rows = NumberedNames(8, "Row ");
    const auto legend = Texts(rows);
    ChartWindow chart(640, 480);
    for (const Case& c : cases) {
        chart.Draw([&](const GswTable& e) {
            view(e);
            e.GagSetValues(12, 8, v.data());
            e.GagSetLegendText(8, legend.data());
            e.GagSetLegend(0, 2, 100, -1, 1);
            if (c.first >= 0) e.GagSetSurfaceColors(c.first, c.last, 8);
            e.GagSetGraph(128, GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        image.Save(PictureFolder() + "/gsw-surface-bands-" + std::to_string(&c - cases) + ".png");
        const int first = c.first >= 0 ? c.first : 0, last = c.first >= 0 ? c.last : 15;
        // The legend's entries: a range each, with its swatch before it.
        std::vector<COLORREF> swatches;
        int legendLeft = image.width;
        for (const auto& t : PageTexts()) {
            if (t.text.find(" - ") == std::string::npos) continue;
            const int h = t.box.bottom - t.box.top;
            swatches.push_back(image.At(t.box.left - h * 8 / 10, (t.box.top + t.box.bottom) / 2));
            legendLeft = std::min<int>(legendLeft, t.box.left - 2 * h);
        }
        EXPECT_EQ(static_cast<int>(swatches.size()), last - first + 1) << c.name << ": an entry for each band";
        for (size_t i = 0; i < swatches.size(); ++i)
            EXPECT_EQ(std::count(swatches.begin(), swatches.end(), swatches[i]), 1) << c.name << ": entry " << i << "'s colour";
        // Every band colour the surface shows on the page is a swatch of the legend (black
        // and white also edge the cage and fill the page: only the others are told by
        // their pixels).
        int shown = 0;
        for (int i = first; i <= last; ++i) {
            const COLORREF band = chartstyles::TableColour(0, i);
            if (band == RGB(0, 0, 0) || band == RGB(255, 255, 255)) continue;
            int drawn = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < legendLeft; ++x) drawn += image.At(x, y) == band;
            if (drawn < 20) continue;
            ++shown;
            EXPECT_NE(std::find(swatches.begin(), swatches.end(), band), swatches.end())
                << c.name << ": colour " << i << ", drawn on " << drawn << " pixels, is not in the legend";
        }
        EXPECT_GE(shown, (last - first + 1) / 2) << c.name << ": the surface shows its bands";
    }
}

// A chart with depth fills a wide window: its box stretches along the points, so that the
// solids span most of the window's width rather than its middle third, and its labels
// still stand apart and whole on the page.
TEST(GswDepth, ChartsFillAWideWindow) {
    struct Case {
        const char* name;
        int width, height, code, flags, sets;
    } cases[] = {
        {"3-D bars, 1000 x 360", 1000, 360, 4, 0, 2},
        {"3-D bars in rows, 1000 x 360", 1000, 360, 4, GSW_F_CLUSTER_Z, 3},
        {"tapes, 900 x 300", 900, 300, 13, 0, 3},
        {"a surface, 1000 x 400", 1000, 400, 128, 0, 4},
        {"a 3-D area, 800 x 300", 800, 300, 14, 0, 2},
    };
    const auto months = NumberedNames(12, "Month ");
    const auto labels = Texts(months);
    for (const Case& c : cases) {
        ChartWindow chart(c.width, c.height);
        std::vector<double> v;
        for (int p = 0; p < 12; ++p)
            for (int s = 0; s < c.sets; ++s) v.push_back(300 + 40 * s + 120 * std::sin(p * 0.6 + s));
        for (const bool named : {false, true}) {
            chart.Draw([&](const GswTable& e) {
                view(e);
                e.GagSetValues(12, c.sets, v.data());
                e.GagSetPointLabels(12, labels.data());
                e.GagSetGraph(c.code, c.flags | (named ? 0 : GSW_F_NO_LABELS), 0);
            });
            const Image page = PageBitmap();
            if (named) {
                ExpectApartAndOnThePage(PageTexts(), page, c.name);
                continue;
            }
            page.Save(PictureFolder() + "/gsw-wide-" + std::to_string(&c - cases) + ".png");
            // The columns where the box (its walls, floor and solids) shows.
            const COLORREF paper = page.At(1, 1);
            int left = page.width, right = -1;
            for (int x = 0; x < page.width; ++x)
                for (int y = 0; y < page.height; ++y)
                    if (!Similar(page.At(x, y), paper, 8)) {
                        left = std::min(left, x), right = std::max(right, x);
                        break;
                    }
            EXPECT_GT(right - left, page.width * 7 / 10) << c.name << ": the box spans " << right - left << " of " << page.width;
        }
    }
}
