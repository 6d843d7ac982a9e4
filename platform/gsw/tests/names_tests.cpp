// Long names and many of them on the flat charts: category names turned or set beside
// bars across keep their beginning inside the page, and pie labels (flat and 3-D) keep
// apart and on the page however many slices and however long their names.
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

// A text as shown: the name whole, or its beginning followed by "...".
bool showsName(const std::string& shown, const std::string& name) {
    if (shown == name) return true;
    if (shown.size() < 4 || shown.compare(shown.size() - 3, 3, "...") != 0) return false;
    return name.rfind(shown.substr(0, shown.size() - 3), 0) == 0;
}


// How many of the names the page shows, whole or shortened.
int namesShown(const std::vector<PageText>& texts, const std::vector<std::string>& names) {
    int shown = 0;
    for (const auto& n : names)
        for (const auto& t : texts)
            if (showsName(t.text, n)) {
                ++shown;
                break;
            }
    return shown;
}


}  // namespace

// Category names turned upright under the frame, or beside bars lying across, are
// shortened to their room: every one shows its beginning, inside the page.
TEST(GswNames, LongCategoryNamesKeepTheirBeginning) {
    struct Case {
        const char* name;
        int points, flags, xFlags;
        std::string stem;
    } cases[] = {
        {"turned names", 8, 0, 0, "Regional Distribution Centre of the North "},
        {"upright asked", 4, 0, GSW_AXIS_LABELS_VERTICAL, "Regional Distribution Centre of the North "},
        {"bars across", 5, GSW_F_HORIZONTAL, 0, "Regional Distribution Centre of the Northern Lands "},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        const auto names = NumberedNames(c.points, c.stem);
        const auto labels = Texts(names);
        std::vector<double> v;
        for (int i = 0; i < c.points; ++i) v.push_back(10 + i * 3);
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(c.points, 1, v.data());
            e.GagSetPointLabels(c.points, labels.data());
            if (c.xFlags) e.GagSetXAxis(c.xFlags, 1, 1, 0.0, 0.0);
            e.GagSetGraph(3, c.flags, 0);
        });
        const auto texts = PageTexts();
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-names-" + std::to_string(&c - cases) + ".png");
        ExpectApartAndOnThePage(texts, page, c.name);
        EXPECT_EQ(namesShown(texts, names), c.points) << c.name;
    }
}

// Pie labels keep apart and on the page: forty slices each show their name, spread up
// the sides; long names are shortened to the room beside the pie.
TEST(GswNames, PieLabelsKeepApartAndOnThePage) {
    struct Case {
        const char* name;
        int slices;
        std::string stem;
        int flags;
    } cases[] = {
        {"forty slices", 40, "Item ", 0},
        {"forty slices with percentages", 40, "It ", 0x1800},
        {"long names", 6, "Regional Distribution Centre of the Northern Lands ", 0},
    };
    ChartWindow chart;
    for (int code : {1, 2})
        for (const Case& c : cases) {
            const auto names = NumberedNames(c.slices, c.stem);
            const auto labels = Texts(names);
            std::vector<double> v;
            for (int i = 0; i < c.slices; ++i) v.push_back(5 + (i * 7) % 11);
            chart.Draw([&](const GswTable& e) {
                e.GagSetValues(c.slices, 1, v.data());
                e.GagSetPointLabels(c.slices, labels.data());
                e.GagSetGraph(code, c.flags, 0);
            });
            const std::string at = std::string(code == 1 ? "pie, " : "3-D pie, ") + c.name;
            const auto texts = PageTexts();
            const Image page = PageBitmap();
            page.Save(PictureFolder() + "/gsw-pie-" + std::to_string(code) + "-" + std::to_string(&c - cases) + ".png");
            ExpectApartAndOnThePage(texts, page, at);
            int shown = 0;
            for (const auto& n : names)
                for (const auto& t : texts)
                    if (showsName(t.text, n) || t.text.rfind(n + " ", 0) == 0) {
                        ++shown;
                        break;
                    }
            EXPECT_EQ(shown, c.slices) << at;
        }
}
