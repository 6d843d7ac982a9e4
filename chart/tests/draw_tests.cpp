// Drawing a chart against the recording engine: whole call logs of typical charts
// (golden/, made once when missing and then compared), and the rules of the drawing
// and of the data hand-over, case by case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "graph_fixture.h"

namespace {

// Replaces the chart's values with `rows`, one inner list per set, and brings NumSets and
// NumPoints into line. The point count is that of the longest row, so {{-20, 5, 3000}, {7, 0}}
// makes 2 sets of 3 points and the second set stays one value short; it is not filled up here.
void setData(CGraph& g, std::initializer_list<std::initializer_list<double>> rows) {
    // Values from an earlier call must go first, or a shorter new row would keep the old values
    // behind its end.
    g.GraphData.RemoveAll();
    uint32_t r = 0, points = 0;
    for (const auto& row : rows) {
        uint32_t p = 0;
        for (double v : row) g.GraphData.GetRow(r).SetAtGrow(p++, v);
        points = std::max(points, p);
        ++r;
    }
    // The table is told the width only after the longest row is known.
    g.GraphData.SetPointCount(points);
    g.NumSets = static_cast<int16_t>(r);
    g.NumPoints = static_cast<int16_t>(points);
}

// The log of one draw of a chart set up by `setUp`.
std::string drawLog(const std::function<void(CGraph&)>& setUp) {
    // Declared before the chart and so destroyed after it: the chart never outlives the engine it
    // was made with.
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    // A chart without data draws random sample values, as "default" does below. The fixed seed
    // restarts rand() for each log, so neither the order nor the number of the charts drawn before
    // changes what a log holds.
    std::srand(1);
    setUp(*chart);
    chart->DrawGraph();
    return engine.Log();
}

// Compares a log byte for byte with golden/<name>.log. When that file cannot be opened the log is
// written there and nothing is compared, so the run that makes a golden log passes whatever it
// holds. To accept an intended change of the drawing, delete the file, run again and read the new
// log.
void expectGolden(const std::string& name, const std::string& log) {
    const std::string path = std::string(CHART_TEST_DATA) + "/golden/" + name + ".log";
    // Binary here and in the write below: in text mode Windows would turn line ends into two bytes
    // on writing and back on reading, and the stored bytes would no longer be those of the log.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::ofstream(path, std::ios::binary) << log;
        std::printf("golden log %s written\n", name.c_str());
        return;
    }
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), log) << "golden log " << name;
}

// The GagSetValues calls of one draw, one string of arguments per call. The whole list is
// returned, so that a caller can insist on exactly one call before it reads the first. Nothing is
// seeded here; the callers give the chart values of their own.
std::vector<std::string> valuesOf(const std::function<void(CGraph&)>& setUp) {
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    setUp(*chart);
    chart->DrawGraph();
    return engine.Calls("GagSetValues");
}

// A chart set up one way and the engine calls of one name its draw makes.
struct CallCase {
    // Printed with a failure, to tell which row of a table went wrong.
    const char* what;
    std::function<void(CGraph&)> setUp;
    // Name of the engine call that is looked at; other calls of the draw are not compared.
    const char* call;
    // The arguments of each such call in the order made. An empty list demands that the call is
    // not made at all.
    std::vector<std::string> expected;
};

// Gives every case its own engine and chart, so no setting or logged call carries over from one
// case to the next. The comparison is an EXPECT, so the cases after a failing one still run.
void expectCalls(const std::vector<CallCase>& cases) {
    for (const auto& c : cases) {
        RecordingEngine engine;
        auto chart = MakeChart(engine, false);
        c.setUp(*chart);
        chart->DrawGraph();
        EXPECT_EQ(engine.Calls(c.call), c.expected) << c.what;
    }
}

}  // namespace

// Each pair is a file name and a set-up. Renaming a chart makes expectGolden look for another
// file, and the first run under the new name only writes it.
TEST(GraphDraw, GoldenCallLogs) {
    const std::vector<std::pair<const char*, std::function<void(CGraph&)>>> charts = {
        {"default", [](CGraph&) {}},
        {"pie", [](CGraph& g) {
             g.GraphType = 1;
             g.Labels = 2;
             g.GraphStyle = 4;
             setData(g, {{3, 1, 2}});
             // Two label texts for three points and one legend text: the log also holds what is
             // handed over when texts run short.
             g.LabelText.Add("North");
             g.LabelText.Add("South");
             g.LegendText.Add("one");
             // Marks the second slice only (index 1); ColourAndPatternHandOver checks how such a
             // mark reaches the engine.
             g.ExtraData.GetRow(0).SetAtGrow(1, 5);
         }},
        {"thick-lines", [](CGraph& g) {
             g.GraphType = 6;
             g.GraphStyle = 5;
             // The -1 tests the way below zero, as type 6 hands negatives over unchanged.
             setData(g, {{1, 2, 3}, {3, 2, -1}});
             g.GraphTitle = "Sales";
             g.GridStyle = 3;
         }},
        {"curve-fit", [](CGraph& g) {
             g.GraphType = 9;
             g.LineStats = 0x10 | 1;
             g.CurveType = 10;
             g.CurveOrder = 3;
             setData(g, {{1, 4, 9, 16}});
             g.XPosData.GetRow(0).SetAtGrow(3, 4.0);
         }},
        {"time-series", [](CGraph& g) {
             g.GraphType = 22;
             g.YAxisMax.ElementAt(0) = 100;
             g.YAxisMin.ElementAt(0) = -100;
             g.YAxisStyle.ElementAt(0) = 2;
             setData(g, {{1, 2}, {3, 4}});
         }},
        {"caption-empty", [](CGraph& g) { g.SetDrawModeValue(1); }},
        {"caption-wide", [](CGraph& g) {
             g.SetDrawModeValue(1);
             g.GraphCaption = std::string(100, 'W').c_str();  // 80 characters measured: 4000 units against 3200
         }},
        {"overlay-second-axis", [](CGraph& g) {
             g.GraphType = 3;
             g.OverlayGraph = 2;
             g.OverlayGraphStyle = 1;
             setData(g, {{5, 6, 7}, {1, 2, 3}});
             g.OverlayData.GetRow(0).SetAtGrow(2, 9);
             g.OverlayColor.SetAtGrow(0, 12);
             g.ColorData.SetAtGrow(1, 10);
             g.LegendText.Add("A");
             g.LegendText.Add("B");
             // The third text belongs to the overlay: legend texts run through the two sets first
             // and then the overlay's.
             g.LegendText.Add("Line");
             g.YAxisMax.ElementAt(1) = 10;
             g.YAxisStyle.ElementAt(1) = 2;
         }},
        {"monochrome-3d", [](CGraph& g) {
             g.GraphType = 4;
             g.DrawStyle = 0;
             g.GraphStyle = 6;
             g.CageFlip = 2;
             setData(g, {{1, 2}, {3, 4}});
         }},
    };
    for (const auto& [name, setUp] : charts) expectGolden(name, drawLog(setUp));
}

// The shrink of a caption wider than 80 % of the area (3200 of 4000 units): in
// proportion, then by 10 % up to three times, whole sizes passed.
TEST(GraphDraw, WideCaptionShrinks) {
    // Each case draws 80 of the 100 characters, so the first measure at size 200 is 80 x perChar.
    // With 10 that is 800 units, which fits, and no second font is selected. With 50 it is 4000,
    // and 200 x 3200 / 4000 gives 160, less 10 % gives 144.
    struct Case {
        double perChar;      // width of a character at size 200
        bool followsSize;    // whether the measured width follows the font size
        // Arguments of the successive GswSelectFont calls, the size last. In the case that never
        // fits, 80 x 400 = 32000 units bring the size to 20 in proportion; 10 % less each time,
        // whole, gives 18, 16 and 14, and there the shrinking ends although the text is still too
        // wide.
        std::vector<std::string> sizes;
    } cases[] = {
        {10, true, {"1, 0, 200"}},
        {50, true, {"1, 0, 200", "1, 0, 144"}},           // 4000: 160, then 144 fits
        {400, false, {"1, 0, 200", "1, 0, 18", "1, 0, 16", "1, 0, 14"}},  // never fits
    };
    for (const auto& c : cases) {
        RecordingEngine engine;
        auto chart = MakeChart(engine, false);
        chart->SetDrawModeValue(1);
        chart->GraphCaption = std::string(100, 'W').c_str();
        // Stands in for the engine's measuring and answers for the font selected last, which it
        // reads back from the log. Before any font is selected it takes 200, the starting size.
        engine.textWidth = [&](const char* t) {
            const auto fonts = engine.Calls("GswSelectFont");
            // The size is what follows the last space: "1, 0, 144" leaves " 144", and atof skips
            // the space.
            const double size = fonts.empty() ? 200 : std::atof(fonts.back().substr(fonts.back().rfind(' ')).c_str());
            // For 50 units per character at size 144 this is 80 x 50 x 144 / 200 = 2880, below the
            // 3200 allowed.
            return std::string(t).size() * c.perChar * (c.followsSize ? size / 200.0 : 1.0);
        };
        chart->DrawGraph();
        EXPECT_EQ(engine.Calls("GswSelectFont"), c.sizes) << c.perChar;
        // An ASSERT, since the lines below read element 0 and must not do so on an empty list.
        ASSERT_EQ(engine.Calls("GswDrawText").size(), 1u);
        // 2000 is the middle of the 4000 units of the area.
        EXPECT_EQ(engine.Calls("GswDrawText")[0].substr(0, 12), "2000, 1450, ") << "centred";
        // Compares lengths only: the call with an empty text plus 80 characters. It proves how
        // many characters are drawn, not which; the text of a cut caption is checked in
        // ALongTitleShowsThatItWasCut.
        EXPECT_EQ(engine.Calls("GswDrawText")[0].size(), std::string("2000, 1450, 3, 258, 0, \"\"").size() + 80);
    }
}

// The rules of the graph types that shape what is handed over.
TEST(GraphDraw, TypeRulesShapeTheData) {
    // The strings read "points, sets, [values]", with the values point by point: set s of point p
    // stands at p x sets + s. So {{1, 2}, {3, 4}} is handed over as [1 3 2 4], both sets of the
    // first point before the second point.
    struct Case {
        const char* what;
        std::function<void(CGraph&)> setUp;
        const char* values;  // GagSetValues's arguments
    } cases[] = {
        {"type 1: negatives become 0", [](CGraph& g) { g.GraphType = 1; setData(g, {{-3, 4}}); }, "2, 1, [0 4]"},
        {"type 6 keeps negatives", [](CGraph& g) { g.GraphType = 6; setData(g, {{-3, 4}}); }, "2, 1, [-3 4]"},
        {"type 12 takes one set", [](CGraph& g) { g.GraphType = 12; setData(g, {{1, 2}, {3, 4}}); }, "2, 1, [1 2]"},
        {"point-major sets", [](CGraph& g) { g.GraphType = 3; setData(g, {{1, 2}, {3, 4}}); }, "2, 2, [1 3 2 4]"},
        {"overlay sets follow", [](CGraph& g) {
             g.GraphType = 6;
             g.OverlayGraph = 1;
             setData(g, {{1, 2}});
             // Only the second overlay value is given. The first, made by growing the row, arrives
             // as a plain 0 and not as a missing point, hence [1 0 2 7].
             g.OverlayData.GetRow(0).SetAtGrow(1, 7);
         }, "2, 2, [1 0 2 7]"},
        {"type 11 with 5 real sets draws 3", [](CGraph& g) { g.GraphType = 11; setData(g, {{1}, {2}, {3}, {4}, {5}}); }, "1, 3, [1 2 3]"},
        {"type 17 with 3 real sets hands 7, the padding missing", [](CGraph& g) { g.GraphType = 17; setData(g, {{1}, {2}, {3}}); },
         "1, 7, [1 2 3 nan nan nan nan]"},
    };
    for (const auto& c : cases) {
        const auto values = valuesOf(c.setUp);
        ASSERT_EQ(values.size(), 1u) << c.what;
        EXPECT_EQ(values[0], c.values) << c.what;
    }
}

// The log line kinds hand a value of zero or less over as a missing point: the value is
// no number and the extra data marks the point missing, with the user's own marks.
TEST(GraphDraw, LogChartsHandZeroAndLessOverAsMissing) {
    // The extra data runs in the same order as the values, with 256 at each missing point, so the
    // two lists can be read side by side.
    const struct {
        const char* what;
        std::function<void(CGraph&)> setUp;
        // Null for random values, which have no fixed list to compare; then only the absence of
        // "nan" is checked.
        const char* values;  // GagSetValues's arguments
        // Arguments of the expected GagSetExtraData calls; empty when no point is marked and the
        // call must not come.
        std::vector<std::string> extra;
    } cases[] = {
        {"log Y: sales with months of none", [](CGraph& g) { g.GraphType = 7; setData(g, {{0, 150, 0, 420}}); },
         "4, 1, [nan 150 nan 420]", {"4, [256 0 256 0]"}},
        {"log-log: a refund, a zero and a set short of a value",
         [](CGraph& g) {
             g.GraphType = 15;
             // The second set has no third value. Point by point the pairs are (-20, 7), (5, 0),
             // (3000, none), so the marks become 256 0, 0 256, 0 256: a value that is absent is
             // marked just like one of zero or less.
             setData(g, {{-20, 5, 3000}, {7, 0}});
         },
         "3, 2, [nan 7 5 nan 3000 nan]", {"6, [256 0 0 256 0 256]"}},
        {"one shared row of the user's marks joins them for every set",
         [](CGraph& g) {
             g.GraphType = 7;
             setData(g, {{5, 0, 8}, {1, 2, 3}});
             // The user's mark 7 on the third point comes out as 256 for both sets, though it
             // stands in the first row only. The values 8 and 3 there are still handed over as
             // numbers; the 256 before them comes from the 0 in the first set.
             g.ExtraData.GetRow(0).SetAtGrow(2, 7);
         },
         "3, 2, [5 1 nan 2 8 3]", {"6, [0 0 256 0 256 256]"}},
        {"all positive: values as they are, no marks", [](CGraph& g) { g.GraphType = 7; setData(g, {{0.5, 12000}}); },
         "2, 1, [0.5 12000]", {}},
        {"random sample values are all positive", [](CGraph& g) { g.GraphType = 15; g.NumPoints = 3; }, nullptr, {}},
        {"a linear line keeps zero and less", [](CGraph& g) { g.GraphType = 6; setData(g, {{-3, 0, 2}}); },
         "3, 1, [-3 0 2]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingEngine engine;
        auto chart = MakeChart(engine, false);
        c.setUp(*chart);
        chart->DrawGraph();
        const auto values = engine.Calls("GagSetValues");
        ASSERT_EQ(values.size(), 1u);
        if (c.values) {
            EXPECT_EQ(values[0], c.values);
        } else {
            EXPECT_EQ(values[0].find("nan"), std::string::npos) << values[0];
        }
        EXPECT_EQ(engine.Calls("GagSetExtraData"), c.extra);
    }
}

// Random sample values: in range, with the relations of the high-low kinds.
// Random values say so on the chart, whatever its kind; a chart given values draws no
// such note.
TEST(GraphDraw, RandomDataKeepsTheKindsRelations) {
    // The quotation marks are part of the search: the log writes a text argument in quotes, so
    // only the note as a whole text matches.
    const std::string note = "\"Sample values: the chart has no data\"";
    auto notes = [&](const RecordingEngine& engine) {
        int n = 0;
        for (const std::string& call : engine.Calls("GswDrawText")) n += call.find(note) != std::string::npos;
        return n;
    };
    // Types 5, 11, 18 and 19 have sets that depend on one another, 6 is a kind without such
    // relations, and 22 is looked at for its note alone.
    for (int type : {5, 11, 18, 19, 6, 22}) {
        RecordingEngine engine;
        auto chart = MakeChart(engine, false);
        chart->GraphType = static_cast<int16_t>(type);
        chart->NumPoints = 6;
        chart->DrawGraph();
        EXPECT_EQ(notes(engine), 1) << type;
        if (type == 22) continue;
        // NumSets is left alone here, so these are the counts the kind itself brings about.
        const int sets = type == 11 ? 3 : (type == 18 || type == 19 ? 4 : (type == 5 ? 2 : 1));
        EXPECT_EQ(chart->RandomData.value, 1);
        ASSERT_EQ(engine.Calls("GagSetValues").size(), 1u);
        // Takes the call apart again: "6, 3, [a b ..." gives points, a comma, sets, a comma and
        // the bracket. Reading with >> skips the spaces, and the closing bracket ends the last
        // number.
        std::istringstream in(engine.Calls("GagSetValues")[0]);
        int points = 0, s = 0;
        char comma, bracket;
        in >> points >> comma >> s >> comma >> bracket;
        // Must hold before the values are looked at: at(set) below reaches up to set 2, which a
        // smaller count would turn into a value of the next point.
        ASSERT_EQ(s, sets) << type;
        std::vector<double> v(static_cast<size_t>(points) * s);
        for (double& x : v) in >> x;
        for (int p = 0; p < points; ++p) {
            auto at = [&](int set) { return v[static_cast<size_t>(p) * s + set]; };
            EXPECT_GE(at(0), 1);
            EXPECT_LE(at(0), 99);
            if (type == 5) {
                // Strictly greater: the second set may not even equal the first.
                EXPECT_GT(at(1), at(0));
            }
            if (type == 11) {
                // The third set lies midway between the first two: 20 and 40 give 30. The figures
                // have been through the log's text, so the check also needs the log to print
                // enough digits.
                EXPECT_DOUBLE_EQ(at(2), (at(0) + at(1)) * 0.5);
            }
            if (type == 18 || type == 19) {
                // A first value of 40 asks for 60 in the second set and 15 in the third.
                EXPECT_DOUBLE_EQ(at(1), at(0) * 1.5);
                EXPECT_DOUBLE_EQ(at(2), at(1) * 0.25);
            }
        }
    }
    // The opposite case: one set of the user's own values must keep the note away.
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    chart->GraphType = 3;
    setData(*chart, {{1, 2, 3}});
    chart->DrawGraph();
    EXPECT_EQ(notes(engine), 0);
}

// Counts of colours, symbols and patterns, with and without an overlay.
TEST(GraphDraw, ColourAndPatternHandOver) {
    const std::vector<CallCase> cases = {
        {"3 colours with C = 5", [](CGraph& g) {
             g.GraphType = 3;
             setData(g, {{1, 2, 3, 4, 5}});
             // Three colours for five points: the list goes over as long as the user made it, not
             // filled up to five.
             for (int i = 0; i < 3; ++i) g.ColorData.SetAtGrow(static_cast<uint32_t>(i), i + 9);
         }, "GagSetColors", {"3, [9 10 11]"}},
        {"no colours, no call", [](CGraph& g) { g.GraphType = 3; setData(g, {{1, 2}}); }, "GagSetColors", {}},
        {"overlay colour after the sets", [](CGraph& g) {
             g.GraphType = 6;
             g.OverlayGraph = 1;
             setData(g, {{1, 2}, {3, 4}});
             // Two colours more than there are sets. Only the first two are used, and the
             // overlay's 14 follows directly as the third.
             for (int i = 0; i < 4; ++i) g.ColorData.SetAtGrow(static_cast<uint32_t>(i), i);
             g.OverlayColor.SetAtGrow(0, 14);
         }, "GagSetColors", {"3, [0 1 14]"}},
        {"monochrome line: patterns 2, 3, 4, 2", [](CGraph& g) {
             g.GraphType = 6;
             g.DrawStyle = 0;
             // Thick lines are on unless switched off, and they put the width 3 in the place of
             // the patterns, as a case below shows.
             g.ThickLines = 0;
             // Four lines for three patterns, so that the fourth shows the return to the first
             // one, 2.
             setData(g, {{1}, {2}, {3}, {4}});
         }, "GagSetPatterns", {"4, [2 3 4 2]"}},
        {"monochrome 3-D area: white", [](CGraph& g) { g.GraphType = 14; g.DrawStyle = 0; setData(g, {{1}, {2}}); },
         "GagSetColors", {"2, [15 15]"}},
        {"thick lines: widths 3", [](CGraph& g) { g.GraphType = 6; setData(g, {{1}, {2}}); }, "GagSetPatterns", {"2, [3 3]"}},
        {"a line's own patterns win", [](CGraph& g) {
             g.GraphType = 6;
             setData(g, {{1}, {2}});
             // One pattern for two lines: the user's list replaces the widths entirely and is not
             // filled up for the second line.
             g.PatternData.SetAtGrow(0, 5);
         }, "GagSetPatterns", {"1, [5]"}},
        {"legend texts up to C", [](CGraph& g) {
             g.GraphType = 3;
             setData(g, {{1}, {2}});
             for (const char* t : {"a", "b", "c"}) g.LegendText.Add(t);
         }, "GagSetLegendText", {"2, [\"a\" \"b\"]"}},
        {"legend texts of every overlay set", [](CGraph& g) {
             g.GraphType = 6;
             setData(g, {{12, 14}, {20, 18}});
             g.OverlayGraph = 2;
             g.OverlayNumSets = 2;
             for (uint32_t s = 0; s < 2; ++s)
                 for (uint32_t p = 0; p < 2; ++p) g.OverlayData.GetRow(s).SetAtGrow(p, 300.0 + 250 * s + p);
             // Two sets and two overlay sets take four texts; "spare" has no set and must not be
             // handed over.
             for (const char* t : {"North", "South", "Wind", "Gusts", "spare"}) g.LegendText.Add(t);
         }, "GagSetLegendText", {"4, [\"North\" \"South\" \"Wind\" \"Gusts\"]"}},
        {"no legend for high-low", [](CGraph& g) {
             g.GraphType = 11;
             setData(g, {{3}, {1}, {2}});
             g.LegendText.Add("a");
         }, "GagSetLegendText", {}},
        {"data labels as values", [](CGraph& g) { g.GraphType = 3; setData(g, {{1}}); g.DataLabels = 2; },
         "GagSetDataLabels", {"5, 0, none"}},
        {"extra data marks exploded slices", [](CGraph& g) {
             g.GraphType = 1;
             setData(g, {{1, 2, 3}});
             // The mark's size does not reach the engine for a pie: 7 arrives as 1, and the two
             // slices before it as 0.
             g.ExtraData.GetRow(0).SetAtGrow(2, 7);
         }, "GagSetExtraData", {"3, [0 0 1]"}},
        {"user error bars: {plus, minus} point-major", [](CGraph& g) {
             g.GraphType = 3;
             setData(g, {{1, 2}, {3, 4}});
             g.EBarSource.ElementAt(0) = 5;
             // Each set of each point takes a pair {plus, minus}, starting at 2 x (p x sets + s).
             // Set 1 of point 0 puts its plus 0.5 at index 2; the minus 0.25 below, set 0 of point
             // 1, stands at 2 x 2 + 1 = 5. The figures not given are 0.
             g.EBarGraphDataPlus.GetRow(1).SetAtGrow(0, 0.5);
             g.EBarGraphDataMinus.GetRow(0).SetAtGrow(1, 0.25);
         }, "GagSetErrorBarData", {"4, 2, [0 0 0.5 0 0 0.25 0 0]"}},
    };
    expectCalls(cases);
}

// The hot spot cases stand on both sides of a limit on points times sets: 43 x 7 = 301 switches
// them off, 30 x 10 = 300 leaves them on. A list of several strings, as for GswSetOption, means as
// many calls in that order.
TEST(GraphDraw, PaletteAndOptionRules) {
    const std::vector<CallCase> cases = {
        {"Palette 5 selects engine palette 3", [](CGraph& g) { g.Palette = 5; }, "GswSelectPalette", {"3"}},
        {"Palette 1: the pastel table", [](CGraph& g) { g.Palette = 1; }, "GswSelectPalette", {"0"}},
        {"hot spots off at 301 values", [](CGraph& g) { g.Hot.value = 1; g.NumPoints = 43; g.NumSets = 7; }, "GswSetHotSpots", {"0"}},
        {"hot spots on at 300", [](CGraph& g) { g.Hot.value = 1; g.NumPoints = 30; g.NumSets = 10; }, "GswSetHotSpots", {"16"}},
        {"type 22 draws no graph", [](CGraph& g) { g.GraphType = 22; }, "GagSetGraph", {}},
        {"type 0 draws nothing", [](CGraph& g) { g.GraphType = 0; }, "GagSetValues", {}},
        {"bitmap drawing repaints; no window is no clip chain", [](CGraph& g) { g.SetDrawModeValue(3); }, "GswSetOption", {"4", "1", "3"}},
        {"legend position 5", [](CGraph& g) { g.LegendText.Add("x"); g.LegendPos = 5; }, "GagSetLegend", {"1, 1, 100, -1, 0"}},
    };
    expectCalls(cases);
    // DrawStyle 0 always sets the grey table.
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    chart->DrawStyle = 0;
    // A palette is chosen as well, to show that DrawStyle 0 sets the grey table regardless of it.
    chart->Palette = 7;
    chart->DrawGraph();
    const auto entries = engine.Calls("GswSetPaletteEntry");
    // Sixteen entries, or the look at entry 15 would leave the list. Each reads index, red, green,
    // blue; three equal parts make a grey, from 15 up to 255.
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0], "0, 15, 15, 15");
    EXPECT_EQ(entries[15], "15, 255, 255, 255");
}

// A value that is no number (missing, +inf, -inf) is handed over as a missing point in
// every kind, before the kinds without negatives make 0 of a negative number.
TEST(GraphDraw, ValuesThatAreNoNumbersAreMissingPointsInEveryKind) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The style counts as well as the type: type 3 keeps -3 in style 0 but makes 0 of it in styles
    // 2 and 4. For the log kinds 7 and 15 a negative number is itself a missing point.
    const struct {
        int type, style;
        const char* negative;  // what -3 becomes
    } kinds[] = {{1, 0, "0"},   {2, 0, "0"},  {3, 0, "-3"},  {3, 2, "0"},    {3, 4, "0"},    {4, 0, "-3"},
                 {4, 2, "0"},   {4, 4, "0"},  {5, 0, "0"},   {6, 0, "-3"},   {7, 0, "nan"},  {8, 0, "0"},
                 {8, 2, "0"},   {9, 0, "-3"}, {10, 0, "0"},  {11, 0, "-3"},  {12, 0, "0"},   {13, 0, "-3"},
                 {14, 1, "0"},  {15, 0, "nan"}, {16, 0, "-3"}, {17, 0, "-3"}, {18, 0, "-3"}, {19, 0, "-3"},
                 {20, 0, "-3"}, {21, 0, "-3"}, {22, 0, "-3"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE("type " + std::to_string(k.type) + " style " + std::to_string(k.style));
        const auto values = valuesOf([&](CGraph& g) {
            g.GraphType = static_cast<int16_t>(k.type);
            g.GraphStyle = static_cast<int16_t>(k.style);
            // Three values that are no numbers, then a negative one, then 5, which must come
            // through unchanged in every kind.
            setData(g, {{-inf, inf, nan, -3, 5}});
        });
        ASSERT_EQ(values.size(), 1u);
        int points = 0, sets = 0;
        // The set count is read from the call, not taken as 1, because some kinds hand over more
        // sets than they were given.
        ASSERT_EQ(std::sscanf(values[0].c_str(), "%d, %d", &points, &sets), 2);
        std::istringstream list(values[0].substr(values[0].find('[') + 1));
        std::vector<std::string> handed;
        // Kept as text, since a stream does not dependably read "nan" as a double. The last piece
        // has the bracket attached, so "5]" is shortened to "5".
        for (std::string v; list >> v;) handed.push_back(v.back() == ']' ? v.substr(0, v.size() - 1) : v);
        ASSERT_EQ(handed.size(), static_cast<size_t>(points * sets));
        // The first set's points stand at p x sets.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(handed[static_cast<size_t>(p * sets)], "nan") << "point " << p;
        EXPECT_EQ(handed[static_cast<size_t>(3 * sets)], k.negative) << "a negative number as the kind takes it";
        EXPECT_EQ(handed[static_cast<size_t>(4 * sets)], "5");
    }
}

// A title longer than the 80 characters the engine takes shows that it was cut.
TEST(GraphDraw, ALongTitleShowsThatItWasCut) {
    // 296 characters, with a different end, so that a title cut without dots could not pass for
    // the whole one.
    const std::string title = "Quarterly revenue of the northern region " + std::string(250, 'x') + " 2025";
    // 77 characters and three dots make exactly the 80 allowed.
    const std::string shown = title.substr(0, 77) + "...";
    // The longest title that needs no cut; a limit off by one would put dots here.
    const std::string exact(80, 'y');
    expectCalls({
        {"main title", [&](CGraph& g) { g.GraphTitle = title.c_str(); }, "GagSetMainTitle", {argText(shown.c_str())}},
        {"bottom title", [&](CGraph& g) { g.BottomTitle = title.c_str(); }, "GagSetBottomTitle", {argText(shown.c_str())}},
        {"left title", [&](CGraph& g) { g.LeftTitle = title.c_str(); }, "GagSetLeftTitle", {argText(shown.c_str())}},
        {"right title", [&](CGraph& g) { g.RightTitle = title.c_str(); }, "GagSetRightTitle", {argText(shown.c_str())}},
        {"80 characters stand whole", [&](CGraph& g) { g.GraphTitle = exact.c_str(); }, "GagSetMainTitle",
         {argText(exact.c_str())}},
        {"the caption alone", [&](CGraph& g) {
             g.GraphCaption = title.c_str();
             // In this mode the caption goes through GswDrawText and not through a title call, so
             // the expected arguments include its place.
             g.SetDrawModeValue(GRAPH_DRAW_CAPTION);
         }, "GswDrawText", {"2000, 1450, 3, 258, 0, " + argText(shown.c_str())}},
    });
}

// X and Z positions and error-bar data that are no numbers (missing, +inf, -inf) are
// handed over as missing points, as values are: never as infinite figures.
TEST(GraphDraw, PositionsAndErrorBarsThatAreNoNumbersAreMissing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Fills the first row of a table with the three kinds of no number and one real figure, 4,
    // which shows that a good neighbour survives.
    auto row = [&](CGraphDoubleTable& table) {
        const double figures[] = {-inf, inf, nan, 4};
        for (uint32_t p = 0; p < 4; ++p) table.GetRow(0).SetAtGrow(p, figures[p]);
        table.SetPointCount(4);
    };
    // Builds a set-up from a type and an extra step. The inner lambda copies `type` and `more`,
    // because it runs after this call has returned, when references to the parameters would
    // dangle.
    auto chart = [&](int type, const std::function<void(CGraph&)>& more) {
        return [=](CGraph& g) {
            g.GraphType = static_cast<int16_t>(type);
            setData(g, {{1, 2, 3, 4}});
            more(g);
        };
    };
    expectCalls({
        {"X positions of a scatter", chart(9, [&](CGraph& g) { row(g.XPosData); }), "GagSetXPositions",
         {"4, [nan nan nan 4]"}},
        {"Z positions of a 3-D scatter", chart(21, [&](CGraph& g) { row(g.ZPosData); }), "GagSetZPositions",
         {"4, [nan nan nan 4]"}},
        {"error bars of the values", chart(6, [&](CGraph& g) {
             // Index 0 governs the error bars of the values and index 1, in the case below, those
             // across X; 5 takes the user's own tables. Four points with a plus and a minus each
             // make 8 figures, so every figure of the row appears twice.
             g.EBarSource.ElementAt(0) = 5;
             row(g.EBarGraphDataPlus);
             row(g.EBarGraphDataMinus);
         }),
         "GagSetErrorBarData", {"8, 1, [nan nan nan nan nan nan 4 4]"}},
        {"error bars across X", chart(9, [&](CGraph& g) {
             g.EBarSource.ElementAt(1) = 5;
             row(g.EBarXPosDataPlus);
             row(g.EBarXPosDataMinus);
         }),
         "GagSetErrorBarXPositions", {"8, 1, [nan nan nan nan nan nan 4 4]"}},
    });
}

// Positions the user did not give stand at the point numbers beside the user's values: a
// bubble chart without X positions and a 3-D scatter without Z positions hand over the
// same positions at every draw, never made-up ones.
TEST(GraphDraw, PositionsNotGivenAreThePointNumbers) {
    // Both kinds need a position the user left out; the call named is the one that must carry the
    // substitute.
    const struct {
        const char* what;
        int type;
        const char* call;
    } cases[] = {{"bubbles without X positions", 12, "GagSetXPositions"}, {"3-D scatter without Z positions", 21, "GagSetZPositions"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingEngine engine;
        auto chart = MakeChart(engine, false);
        chart->GraphType = static_cast<int16_t>(c.type);
        setData(*chart, {{40, 15, 70, 25}});
        chart->DrawGraph();
        // The second draw is the point of the test: the engine's log gathers both, and positions
        // made up at random or kept and changed between draws would make the two calls differ.
        chart->DrawGraph();
        // The numbering starts at 0, so four points stand at 0 to 3.
        EXPECT_EQ(engine.Calls(c.call), (std::vector<std::string>{"4, [0 1 2 3]", "4, [0 1 2 3]"}));
    }
}
