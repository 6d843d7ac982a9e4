// Long names and many of them on the flat charts: category names turned or set beside
// bars across keep their beginning inside the page, and pie labels (flat and 3-D) keep
// apart and on the page however many slices and however long their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine_fixture.h"

using namespace gswtest;

namespace {

// How many of the names the page shows, whole or shortened.
int namesShown(const std::vector<PageText>& texts, const std::vector<std::string>& names) {
    int shown = 0;
    for (const auto& n : names)
        for (const auto& t : texts)
            if (ReadsAs(t.text, n)) {
                ++shown;
                break;
            }
    return shown;
}

// Names made of it ("... in year 2021") part at their year, past the 80 characters that
// a text handed over keeps.
const std::string kPastEighty = "Quarterly revenue of the northern and western sales regions, all branches, in year 202";

// Names that part inside one long word: file paths that differ in a folder's name in
// their middle, and account numbers that differ in one digit among many.
const std::vector<std::string> kPaths = {
    "C:\\Exports\\Quarterly\\north-region\\sales-ledger-final.csv",
    "C:\\Exports\\Quarterly\\south-region\\sales-ledger-final.csv",
    "C:\\Exports\\Quarterly\\east-region\\sales-ledger-final.csv",
    "C:\\Exports\\Quarterly\\west-region\\sales-ledger-final.csv"};
const std::vector<std::string> kAccounts = {"ACCT-RECEIVABLE-000000000004471203-EUR",
                                            "ACCT-RECEIVABLE-000000000004471209-EUR",
                                            "ACCT-RECEIVABLE-000000000004478203-EUR",
                                            "ACCT-RECEIVABLE-000000000005471203-EUR"};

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
                    if (ReadsAs(t.text, n) || t.text.rfind(n + " ", 0) == 0) {
                        ++shown;
                        break;
                    }
            EXPECT_EQ(shown, c.slices) << at;
        }
}

// Names that share their beginning stay told apart when they are shortened: in legends at
// the side and at the bottom, under and beside the axis, under and beside a 3-D box, and
// as pie labels, every text shown reads as one name only, every name shows, and a pie
// label shortened keeps its percentage whole.
TEST(GswNames, NamesSharingTheirBeginningAreToldApart) {
    enum Place { kSideLegend, kBottomLegend, kPoints, kPie };
    struct Case {
        const char* name;
        Place place;
        int code, flags, count;
        std::string stem;
        std::vector<std::string> given = {};  // names of their own, in place of the stem's
    } cases[] = {
        {"24 series in a side legend", kSideLegend, 6, 0, 24, "Series with a long name "},
        {"40 sets in a side legend", kSideLegend, 3, 0, 40, "Regional office number "},
        {"12 sets in rows at the bottom", kBottomLegend, 6, 0, 12, "Regional Distribution Centre of the Northern Lands number "},
        {"department names turned under the bars", kPoints, 3, 0, 12, "Department of Sales and Marketing number "},
        {"department names beside bars across", kPoints, 3, GSW_F_HORIZONTAL, 10, "Department of Sales and Marketing number "},
        {"department names under a 3-D box", kPoints, 4, 0, 10, "Department of Sales and Marketing number "},
        {"department names beside 3-D bars across", kPoints, 4, GSW_F_HORIZONTAL, 8, "Department of Sales and Marketing number "},
        {"pie labels with percentages", kPie, 1, 0x1800, 8, "Northern Region Warehouse and Distribution Depot "},
        {"3-D pie labels with percentages", kPie, 2, 0x1800, 8, "Northern Region Warehouse and Distribution Depot "},
        // Names that part only after the 80 characters a text keeps.
        {"names parting past their 80th character in a legend", kSideLegend, 6, 0, 3, kPastEighty},
        {"names parting past their 80th character as pie labels", kPie, 1, 0x1800, 3, kPastEighty},
        {"names parting past their 80th character as 3-D pie labels", kPie, 2, 0x1800, 3, kPastEighty},
        // Names without blanks that part inside one long word, before their end.
        {"file paths parting in a folder's name, in a side legend", kSideLegend, 6, 0, 4, "", kPaths},
        {"file paths parting in a folder's name, as pie labels", kPie, 1, 0x1800, 4, "", kPaths},
        {"account numbers parting in their digits, in a legend at the bottom", kBottomLegend, 6, 0, 4, "", kAccounts},
        {"account numbers parting in their digits, under a 3-D box", kPoints, 4, 0, 4, "", kAccounts},
    };
    ChartWindow chart;
    for (const Case& c : cases) {
        const auto names = c.given.empty() ? NumberedNames(c.count, c.stem) : c.given;
        const auto texts = Texts(names);
        const bool legend = c.place == kSideLegend || c.place == kBottomLegend;
        const int points = legend ? 6 : c.count, sets = legend ? c.count : 1;
        std::vector<double> v;
        for (int p = 0; p < points; ++p)
            for (int s = 0; s < sets; ++s) v.push_back(40 + 7 * ((p * 5 + s * 3) % 11) + p);
        chart.Draw([&](const GswTable& e) {
            if (c.code == 4 || c.code == 2) {
                e.GagSet3DMode(2);
                e.GagSetView3D(1 | 6, 30, 25, 30);
            }
            e.GagSetValues(points, sets, v.data());
            if (legend) {
                e.GagSetLegendText(c.count, texts.data());
                e.GagSetLegend(c.place == kSideLegend ? 0 : 2, 2, 100, -1, 1);
            } else {
                e.GagSetPointLabels(c.count, texts.data());
            }
            e.GagSetGraph(c.code, c.flags, 0);
        });
        const auto shown = PageTexts();
        const Image page = PageBitmap();
        page.Save(PictureFolder() + "/gsw-apart-" + std::to_string(&c - cases) + ".png");
        ExpectApartAndOnThePage(shown, page, c.name);
        double total = 0;
        for (double x : v) total += x;
        std::vector<bool> read(names.size());
        for (const auto& t : shown) {
            std::string text = t.text;
            std::string figure;
            if (c.place == kPie) {
                // The label's percentage stands whole after the name.
                const size_t space = text.rfind(' ');
                ASSERT_NE(space, std::string::npos) << c.name << ": \"" << t.text << "\"";
                figure = text.substr(space + 1);
                text = text.substr(0, space);
            }
            std::vector<size_t> as;
            for (size_t i = 0; i < names.size(); ++i)
                if (ReadsAs(text, names[i])) as.push_back(i);
            if (as.empty()) continue;
            EXPECT_EQ(as.size(), 1u) << c.name << ": \"" << t.text << "\" reads as " << as.size() << " names";
            read[as[0]] = true;
            if (c.place == kPie) {
                char whole[32];
                std::snprintf(whole, sizeof whole, "%.1f%%", v[as[0]] / total * 100);
                EXPECT_EQ(figure, whole) << c.name << ": \"" << t.text << "\"";
            }
        }
        EXPECT_EQ(std::count(read.begin(), read.end(), true), c.count) << c.name << ": names shown";
    }
}

// Names that are numbers, too long for their room under the axis, beside bars across, in
// a legend or beside a pie: each shows whole or as "#", never a number short of digits.
TEST(GswNames, NumbersAsNamesAreWholeOrMarked) {
    struct Case {
        const char* name;
        int code, flags;
        bool legend;
    } cases[] = {
        {"turned under the bars", 3, 0, false},
        {"beside bars across", 3, GSW_F_HORIZONTAL, false},
        {"beside 3-D bars across", 4, GSW_F_HORIZONTAL, false},
        {"in a side legend", 6, 0, true},
        {"beside a pie", 1, 0, false},
    };
    // Long figures, each unlike the others from its first digits on.
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) {
        char figure[64];
        std::snprintf(figure, sizeof figure, "%s%d23,456,789,012,345,678,901,234,567%s", i % 3 == 0 ? "-" : "", i,
                      i % 2 ? ".89" : "");
        names.push_back(figure);
    }
    const auto labels = Texts(names);
    ChartWindow chart;
    int marked = 0;
    for (const Case& c : cases) {
        std::vector<double> v;
        for (int i = 0; i < 8; ++i) v.push_back(10 + i * 3);
        chart.Draw([&](const GswTable& e) {
            if (c.code == 4) {
                e.GagSet3DMode(2);
                e.GagSetView3D(1 | 6, 30, 25, 30);
            }
            e.GagSetValues(c.legend ? 1 : 8, c.legend ? 8 : 1, v.data());
            if (c.legend) {
                e.GagSetLegendText(8, labels.data());
                e.GagSetLegend(0, 2, 100, -1, 1);
            } else {
                e.GagSetPointLabels(8, labels.data());
            }
            e.GagSetGraph(c.code, c.flags, 0);
        });
        for (const auto& t : PageTexts()) {
            if (t.text.find_first_not_of('#') == std::string::npos) {
                ++marked;
                continue;
            }
            // No text is the beginning of a figure, shortened.
            for (const std::string& n : names) {
                const std::string head = t.text.substr(0, t.text.find("..."));
                EXPECT_FALSE(head.size() >= 2 && head != n && n.compare(0, head.size(), head) == 0)
                    << c.name << ": \"" << t.text << "\" of " << n;
            }
        }
    }
    EXPECT_GT(marked, 0) << "the figures are wider than their room in some places";
}
