// Pies of a user's data: slices too thin to see beside ordinary ones, labels spread up
// the sides with their leader lines, and a pie with nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "chartstyles.h"
#include "engine_fixture.h"

using namespace gswtest;

namespace {

// Palette entries told apart at a glance, none of them lime (the leader lines' colour)
// nor a grey (the edges of letters).
constexpr int kColours[11] = {9, 12, 14, 13, 11, 1, 4, 2, 6, 5, 3};

COLORREF paletteColour(int index) { return chartstyles::TableColour(0, index); }

std::vector<int> colourOfEach(size_t slices) {
    std::vector<int> out;
    for (size_t i = 0; i < slices; ++i) out.push_back(kColours[i % 11]);
    return out;
}

// Pixels of each slice colour on the page (exact palette colours: the 3-D pie's top; its
// shaded sides do not count).
std::map<int, int> pixelsByColour(const Image& image, const std::vector<int>& colours) {
    std::map<int, int> out;
    for (int c : colours) out[c] = 0;
    for (COLORREF px : image.pixels)
        for (auto& [index, count] : out)
            if (Similar(px, paletteColour(index), 6)) {
                ++count;
                break;
            }
    return out;
}

}  // namespace

// A slice too thin to see is left out, never painted over the pie: every colour covers
// its slices' share of the pie (a thin slice's colour next to none of it), wherever the
// thin slices stand, on a small or a large pie, flat and 3-D, and over 200 ordinary
// categories.
TEST(GswPies, ThinSlicesLeaveEverySliceItsColour) {
    std::vector<double> categories;
    for (int i = 0; i < 200; ++i) categories.push_back(50 + (i * 37) % 50);
    struct Case {
        const char* name;
        int width, height;
        std::vector<double> values;
    } cases[] = {
        {"a thin second slice", 480, 360, {2000, 1, 3000, 2500}},
        {"a thin first slice", 480, 360, {1, 2000, 3000, 2500}},
        {"a thin last slice", 480, 360, {2000, 3000, 2500, 1}},
        {"two thin slices side by side", 480, 360, {2000, 1, 2, 3000, 2500}},
        {"a slice of about a pixel", 480, 360, {2000, 9, 3000, 2500}},
        {"a thin slice on a large pie", 900, 700, {20000, 3, 30000, 25000}},
        {"200 ordinary categories", 480, 360, categories},
    };
    for (int code : {1, 2})
        for (const Case& c : cases) {
            ChartWindow chart(c.width, c.height);
            const auto colours = colourOfEach(c.values.size());
            chart.Draw([&](const GswTable& e) {
                e.GagSetValues(static_cast<int>(c.values.size()), 1, c.values.data());
                e.GagSetColors(static_cast<int>(colours.size()), colours.data());
                e.GagSetGraph(code, GSW_F_NO_LABELS, 0);
            });
            const Image image = PageBitmap();
            const std::string at = std::string(code == 1 ? "pie, " : "3-D pie, ") + c.name;
            image.Save(PictureFolder() + "/gsw-thin-" + std::to_string(code) + "-" + std::to_string(&c - cases) + ".png");
            std::map<int, double> expected;
            double total = 0;
            for (size_t i = 0; i < c.values.size(); ++i) expected[colours[i]] += c.values[i], total += c.values[i];
            const auto counts = pixelsByColour(image, colours);
            int all = 0;
            for (const auto& [index, count] : counts) all += count;
            ASSERT_GT(all, 1000) << at;
            for (const auto& [index, count] : counts) {
                const double share = expected[index] / total, shown = static_cast<double>(count) / all;
                EXPECT_NEAR(shown, share, 0.02 + share * 0.05) << at << ": colour " << index;
            }
        }
}

// Pies of many slices, each a pixel wide or less at the rim: every slice is drawn as its
// own wedge, so that each colour covers the share of the slices drawn in it and the
// disc is filled, in small and large windows, flat and 3-D, with labels and without.
TEST(GswPies, ManySlicesEachCoverTheirShare) {
    struct Size {
        int width, height;
        bool labels;
    } sizes[] = {{480, 360, true}, {480, 360, false}, {900, 700, false}};
    for (int slices : {50, 200, 800, 2000})
        for (const Size& size : sizes)
            for (int code : {1, 2}) {
                std::vector<double> values;
                for (int i = 0; i < slices; ++i) values.push_back(10 + (i * 37 + i / 11 * 13) % 81);
                const auto colours = colourOfEach(values.size());
                const auto names = NumberedNames(slices, "Branch ");
                const auto labels = Texts(names);
                ChartWindow chart(size.width, size.height);
                chart.Draw([&](const GswTable& e) {
                    e.GagSetValues(slices, 1, values.data());
                    e.GagSetColors(slices, colours.data());
                    if (size.labels) e.GagSetPointLabels(slices, labels.data());
                    e.GagSetGraph(code, size.labels ? 0x4000 : GSW_F_NO_LABELS, 0);
                });
                const Image image = PageBitmap();
                const std::string at = std::string(code == 1 ? "pie, " : "3-D pie, ") + std::to_string(slices) +
                                       " slices, " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                                       (size.labels ? ", labels" : "");
                image.Save(PictureFolder() + "/gsw-many-" + std::to_string(code) + "-" + std::to_string(slices) + "-" +
                           std::to_string(size.width) + (size.labels ? "-labels" : "") + ".png");
                std::map<int, double> expected;
                double total = 0;
                for (size_t i = 0; i < values.size(); ++i) expected[colours[i]] += values[i], total += values[i];
                // The disc (the 3-D pie's top): the box of the slice colours' pixels.
                int left = image.width, right = -1, top = image.height, bottom = -1;
                for (int y = 0; y < image.height; ++y)
                    for (int x = 0; x < image.width; ++x)
                        for (int k : kColours)
                            if (Similar(image.At(x, y), paletteColour(k), 6)) {
                                left = std::min(left, x), right = std::max(right, x);
                                top = std::min(top, y), bottom = std::max(bottom, y);
                                break;
                            }
                ASSERT_GT(right - left, 60) << at << ": no disc of the slices' colours";
                // No pixel of the page's background or white shows inside it.
                const COLORREF back = image.At(2, 2);
                const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
                const double rx = (right - left) / 2.0 - 3, ry = (bottom - top) / 2.0 - 3;
                int inside = 0, empty = 0;
                for (int y = top; y <= bottom; ++y)
                    for (int x = left; x <= right; ++x) {
                        const double u = (x - cx) / rx, v = (y - cy) / ry;
                        if (u * u + v * v >= 1) continue;
                        ++inside;
                        empty += Similar(image.At(x, y), back, 6) || Similar(image.At(x, y), RGB(255, 255, 255), 6);
                    }
                EXPECT_LT(empty, inside / 100) << at << ": the disc is filled by the slices";
                const auto counts = pixelsByColour(image, colours);
                int all = 0;
                for (const auto& [index, count] : counts) all += count;
                for (const auto& [index, count] : counts) {
                    const double share = expected[index] / total, shown = static_cast<double>(count) / all;
                    EXPECT_NEAR(shown, share, share * 0.25) << at << ": colour " << index;
                }
            }
}

// Labels spread up a side are joined to their slices by lines that go round the pie, never
// across it: no pixel of the (lime) leader lines lies inside the pie, flat or 3-D, with
// the small slices' labels crowded beside one large slice.
TEST(GswPies, LeaderLinesGoRoundThePie) {
    struct Case {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        {"eight small slices after a large one", {1000, 8, 6, 9, 7, 5, 8, 6, 7}},
        {"small slices on both sides", {6, 7, 5, 900, 8, 6, 7, 5, 9, 600, 4, 6}},
    };
    const COLORREF lime = RGB(0, 255, 0);
    for (int code : {1, 2})
        for (const Case& c : cases) {
            ChartWindow chart;
            const int n = static_cast<int>(c.values.size());
            const auto colours = colourOfEach(c.values.size());
            const auto names = NumberedNames(n, "Depot ");
            const auto labels = Texts(names);
            chart.Draw([&](const GswTable& e) {
                e.GagSetValues(n, 1, c.values.data());
                e.GagSetColors(n, colours.data());
                e.GagSetPointLabels(n, labels.data());
                e.GagSetForeground(7, 10);
                e.GagSetGraph(code, 0, 0);
            });
            const Image image = PageBitmap();
            const std::string at = std::string(code == 1 ? "pie, " : "3-D pie, ") + c.name;
            image.Save(PictureFolder() + "/gsw-leaders-" + std::to_string(code) + "-" + std::to_string(&c - cases) + ".png");
            // The pie's top: where the slices' own colours stand.
            int left = image.width, right = -1, top = image.height, bottom = -1;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    for (int k : colours)
                        if (Similar(image.At(x, y), paletteColour(k), 6)) {
                            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                            break;
                        }
            ASSERT_GT(right, left) << at;
            const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0, rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
            int inside = 0, lines = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    if (!Similar(image.At(x, y), lime, 8)) continue;
                    ++lines;
                    const double u = (x - cx) / rx, v = (y - cy) / ry;
                    inside += u * u + v * v < 0.9;
                }
            EXPECT_GT(lines, 20) << at << ": the lines are drawn";
            EXPECT_EQ(inside, 0) << at << ": leader lines cross the pie";
        }
}

// A pie with no value above zero says so in its plot rather than leaving the page blank.
TEST(GswPies, APieWithNothingToShowSaysSo) {
    const double nothing = std::nan("");
    struct Case {
        const char* name;
        int code;
        std::vector<double> values;
    } cases[] = {
        {"all zero", 1, {0, 0, 0, 0}},
        {"all zero, 3-D", 2, {0, 0, 0, 0}},
        {"losses only", 1, {-120, -40, -75}},
        {"no numbers, 3-D", 2, {nothing, nothing, nothing}},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        const auto names = NumberedNames(static_cast<int>(c.values.size()), "Region ");
        const auto labels = Texts(names);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(static_cast<int>(c.values.size()), 1, c.values.data());
            e.GagSetPointLabels(static_cast<int>(c.values.size()), labels.data());
            e.GagSetMainTitle("Sales by region");
            e.GagSetGraph(c.code, 0x1800, 0);
        });
        const Image page = PageBitmap();
        const auto texts = PageTexts();
        const PageText* said = FindText(texts, "No values to show");
        ASSERT_NE(said, nullptr) << c.name;
        EXPECT_NEAR((said->box.left + said->box.right) / 2, page.width / 2, page.width / 10) << c.name;
        EXPECT_NEAR((said->box.top + said->box.bottom) / 2, page.height / 2, page.height / 5) << c.name;
        ExpectApartAndOnThePage(texts, page, c.name);
    }
}
