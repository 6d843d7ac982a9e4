// What stands around the plot on a user's data: legends of many sets or long names, and
// titles longer than the chart is wide or high, all whole on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

bool onPage(const RECT& box, const Image& page) {
    return box.left >= 0 && box.top >= 0 && box.right <= page.width && box.bottom <= page.height;
}

std::vector<double> rising(int points, int sets) {
    std::vector<double> v(static_cast<size_t>(points) * sets);
    for (int p = 0; p < points; ++p)
        for (int s = 0; s < sets; ++s) v[static_cast<size_t>(p) * sets + s] = 10 + s * 3 + p * 2;
    return v;
}

}  // namespace

// Each set keeps its legend entry whole on the page: a side legend of more sets than its
// height holds goes into columns, names too long for their share are shortened (never
// lost), and the plot keeps the room the legend leaves it.
TEST(GswLegend, EveryEntryStandsOnThePage) {
    struct Case {
        const char* name;
        int sets;
        std::string stem;
        int vertical, horizontal;  // GagSetLegend's place
        bool shortened;            // names may be shortened
    } cases[] = {
        {"24 stations at the right", 24, "Station ", 0, 2, false},
        {"twenty long names at the left", 20, "Regional Distribution Centre of the North ", 0, 1, true},
        {"four long names at the right", 4, "Warehouse and Dispatch Office at Harbour Street ", 0, 2, true},
        {"twelve long names in rows at the bottom", 12, "Regional Distribution Centre ", 2, 2, false},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (int s = 0; s < c.sets; ++s) names.push_back(c.stem + std::to_string(s + 1));
        const auto texts = Texts(names);
        const auto values = rising(5, c.sets);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(5, c.sets, values.data());
            e.GagSetLegendText(c.sets, texts.data());
            e.GagSetLegend(c.vertical, c.horizontal, 100, -1, 1);
            e.GagSetGraph(6, 0, 0);
        });
        const Image page = PageBitmap();
        const auto shown = PageTexts();
        // The legend's texts: the names, or their beginnings with an ellipsis.
        std::vector<const PageText*> entries;
        const std::string head = c.stem.substr(0, 4);
        for (const auto& t : shown)
            if (t.text.rfind(head, 0) == 0) entries.push_back(&t);
        ASSERT_EQ(entries.size(), names.size()) << c.name;
        double left = page.width, right = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& text = entries[i]->text;
            if (text != names[i]) {
                EXPECT_TRUE(c.shortened) << c.name << ": \"" << text << "\"";
                EXPECT_TRUE(ReadsAs(text, names[i])) << c.name << ": \"" << text << "\" for \"" << names[i] << "\"";
            }
            EXPECT_TRUE(onPage(entries[i]->box, page)) << c.name << ": \"" << text << "\" is cut at the page's edge";
            for (size_t j = i + 1; j < entries.size(); ++j)
                EXPECT_FALSE(Overlap(entries[i]->box, entries[j]->box)) << c.name << ": \"" << text << "\" and \"" << entries[j]->text << "\"";
            left = std::min<double>(left, entries[i]->box.left);
            right = std::max<double>(right, entries[i]->box.right);
        }
        if (c.vertical == 0) {
            EXPECT_LT(right - left, page.width / 2) << c.name << ": the legend leaves the plot its room";
        }
    }
}

// A title longer than its side of the chart is set smaller or broken into lines, every
// word of it on the page; one that fits stays one text.
TEST(GswTitles, LongTitlesStandWholeInTheirRoom) {
    const std::string longest =
        "Quarterly revenue by sales region for the northern, western and coastal areas";  // 77 characters
    struct Case {
        const char* name;
        std::string main, bottom, left, right;
        size_t mostPieces;  // texts the titles may take in all
    } cases[] = {
        {"a short main title", "Sales", "", "", "", 1},
        {"the longest main title", longest, "", "", "", 3},
        {"long bottom and left titles", "Sales", "Months of the financial year from April to March inclusive, by week",
         "Revenue in thousands of pounds sterling before tax and discounts", "", 7},
        {"all four long", longest, "Months of the financial year from April to March inclusive, by week",
         "Revenue in thousands of pounds sterling before tax and discounts",
         "Share of the orders taken by telephone, by post and on the website", 12},
    };
    ChartWindow chart;
    const double v[12] = {3, 5, 2, 6, 4, 7, 5, 3, 6, 2, 4, 5};
    for (const Case& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(6, 2, v);
            if (!c.main.empty()) e.GagSetMainTitle(c.main.c_str());
            if (!c.bottom.empty()) e.GagSetBottomTitle(c.bottom.c_str());
            if (!c.left.empty()) e.GagSetLeftTitle(c.left.c_str());
            if (!c.right.empty()) e.GagSetRightTitle(c.right.c_str());
            e.GagSetGraph(3, 0, 0);
        });
        const Image page = PageBitmap();
        const auto shown = PageTexts();
        size_t pieces = 0;
        for (const std::string* title : {&c.main, &c.bottom, &c.left, &c.right}) {
            if (title->empty()) continue;
            // Its pieces, in the order drawn, joined again read the whole title.
            std::string joined;
            for (const auto& t : shown) {
                if (t.text.size() < 2 || title->find(t.text) == std::string::npos) continue;
                if (joined.size() >= title->size()) break;  // the next title of the same words
                if (title->compare(joined.empty() ? 0 : joined.size() + 1, t.text.size(), t.text) != 0) continue;
                joined += (joined.empty() ? "" : " ") + t.text;
                ++pieces;
                EXPECT_TRUE(onPage(t.box, page)) << c.name << ": \"" << t.text << "\" is cut at the page's edge";
            }
            EXPECT_EQ(joined, *title) << c.name;
        }
        EXPECT_LE(pieces, c.mostPieces) << c.name;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                RECT b = shown[j].box;
                InflateRect(&b, -1, -1);
                EXPECT_FALSE(Overlap(shown[i].box, b)) << c.name << ": \"" << shown[i].text << "\" and \"" << shown[j].text << "\"";
            }
    }
}

// Past the fourteen default colours, sets that share a colour are told apart in the
// legend (and so on the plot) by a pattern of their own, or on lines by their symbols:
// of 30 sets, entries 1, 15 and 29 (one blue) show three different samples.
TEST(GswLegend, EntriesPastTheColoursCycleAreToldApart) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"bars", 3}, {"lines", 6}, {"areas", 8}, {"3-D bars", 4}};
    constexpr int kSets = 30, kCycle = 14;
    const auto names = NumberedNames(kSets, "Set ");
    const auto legend = Texts(names);
    const auto values = rising(4, kSets);
    ChartWindow chart(800, 600);
    for (const Case& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(4, kSets, values.data());
            e.GagSetLegendText(kSets, legend.data());
            e.GagSetLegend(0, 2, 100, -1, 1);
            e.GagSetGraph(c.code, 0, 0);
        });
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-legend-cycle-" + std::to_string(&c - cases) + ".png");
        const auto shown = PageTexts();
        // Each entry's sample: the pixels left of its name, as far as its swatch reaches.
        struct Sample {
            int width = 0, height = 0;
            std::vector<COLORREF> pixels;
        };
        std::vector<Sample> samples(kSets);
        for (int i = 0; i < kSets; ++i) {
            const PageText* t = FindText(shown, names[i]);
            ASSERT_NE(t, nullptr) << c.name << ": " << names[i];
            const int h = t->box.bottom - t->box.top, x0 = t->box.left - h * 3 / 2;
            Sample& s = samples[i];
            s.width = h * 3 / 2 - 2, s.height = h;
            for (int y = t->box.top; y < t->box.bottom; ++y)
                for (int x = x0; x < x0 + s.width; ++x) s.pixels.push_back(page.At(x, y));
        }
        // Two samples are alike when, moved a pixel or two over each other, they differ in
        // no more pixels than one row of a swatch that rounds a pixel taller.
        auto alike = [](const Sample& a, const Sample& b) {
            int fewest = INT_MAX;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int differ = 0;
                    for (int y = 2; y < a.height - 2; ++y)
                        for (int x = 2; x < a.width - 2; ++x)
                            differ += !Similar(a.pixels[static_cast<size_t>(y) * a.width + x],
                                               b.pixels[static_cast<size_t>(y + dy) * b.width + x + dx], 16);
                    fewest = std::min(fewest, differ);
                }
            return fewest <= a.width;
        };
        for (int i = 0; i < kSets; ++i)
            for (int j = i + kCycle; j < kSets; j += kCycle)
                EXPECT_FALSE(alike(samples[i], samples[j])) << c.name << ": " << names[i] << " and " << names[j];
    }
}
