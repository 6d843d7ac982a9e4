// The chart object: defaults, the acting properties, the data text and the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "graph_fixture.h"

namespace {

// Builds charts over an engine that logs its calls, sets a property or runs a reset, and compares
// the chart's fields and the logged calls with the expected ones. Tests that watch the calls of
// one action take their chart from MakeChart, which draws once and then empties the log; the
// others build the chart directly. The engine is declared before the chart and so outlives it, and
// the answers it is to give must be set before the chart is made. This helper tells whether a call
// of that name was logged since the log was last emptied.
bool called(const RecordingEngine& e, const char* name) { return !e.Calls(name).empty(); }

}  // namespace

TEST(Graph, DefaultsOfANewChart) {
    RecordingEngine engine;
    CGraph chart;
    EXPECT_EQ(chart.GetDrawMode(), 2);
    EXPECT_EQ(chart.GraphType, 4);
    EXPECT_EQ(chart.NumPoints, 5);
    EXPECT_EQ(chart.NumSets, 1);
    EXPECT_EQ(chart.Background.GetSize(), 7u);
    EXPECT_EQ(chart.Background.GetAt(0), 7);
    EXPECT_EQ(chart.Background.GetAt(6), -1);
    EXPECT_EQ(chart.Foreground.GetSize(), 14u);
    EXPECT_EQ(chart.Foreground.GetAt(13), 16);
    EXPECT_EQ(chart.FontSize.GetAt(0), 200);
    EXPECT_EQ(chart.FontFamily.GetAt(3), 3);
    EXPECT_STREQ(chart.FontName.GetAt(2), "Arial");
    EXPECT_EQ(chart.YAxisTicks.GetAt(1), 1);
    EXPECT_EQ(chart.GetPageState(14), 1);
    EXPECT_EQ(chart.GetPageState(13), 0);
    EXPECT_EQ(chart.RandomData.value, 1);
    // There is no page until the first drawing, which is why MakeChart draws once.
    EXPECT_EQ(chart.PageHandle(), -1);
    EXPECT_STREQ(chart.HelpFile, "GRAPHPPR.HLP");
    EXPECT_TRUE(chart.SessionOpen());
}

// DrawMode: which values are kept and what each does.
TEST(Graph, DrawModeActsAndKeepsOnlyTheDrawingCodes) {
    RecordingEngine engine;
    struct Case {
        int16_t value;
        int16_t kept;
        const char* call;  // the engine call the action makes, or null for none
    } cases[] = {
        {0, 0, nullptr},           {1, 1, "GagBeginChart"},  {2, 2, "GagBeginChart"},    {3, 3, "GagBeginChart"},
        {4, 2, "GswCopyToClipboard"}, {5, 2, "GswPrintPage"}, {6, 2, "GswWriteFile"},     {7, 2, "GswSetView3D"},
        {8, 2, "GagRefreshData"},  {9, 2, nullptr},          {10, 2, nullptr},           {11, 2, nullptr},
        {12, 2, nullptr},
    };
    for (const auto& c : cases) {
        // A new chart for each code starts at DrawMode 2, so a 2 read back after codes 4 to 12
        // shows that the code itself was not stored. The log is empty again after MakeChart, so
        // the GagBeginChart of its own drawing cannot pass for the action's.
        auto chart = MakeChart(engine);
        EXPECT_EQ(chart->SetDrawMode(c.value), c.kept) << "DrawMode " << c.value;
        EXPECT_EQ(chart->GetDrawMode(), c.kept) << "DrawMode " << c.value;
        // Code 0 is stored like 1 to 3 but must start no drawing; 9 to 12 are neither stored nor
        // acted on.
        if (c.call) {
            EXPECT_TRUE(called(engine, c.call)) << "DrawMode " << c.value;
        }
        else EXPECT_FALSE(called(engine, "GagBeginChart") || called(engine, "GswCopyToClipboard") ||
                          called(engine, "GswWriteFile") || called(engine, "GagRefreshData"))
            << "DrawMode " << c.value << ":\n" << engine.Log();
    }
}

// DataReset: each code empties exactly its containers; the value is never kept.
TEST(Graph, DataResetEmptiesItsGroups) {
    RecordingEngine engine;
    // Puts exactly one item or one row into each container that a code can empty, so that every
    // size below is 1 before the reset and either 0 or 1 after it.
    auto fill = [](CGraph& g) {
        for (auto* t : {&g.GraphData, &g.XPosData, &g.ZPosData, &g.EBarGraphDataMinus, &g.EBarGraphDataPlus,
                        &g.EBarXPosDataMinus, &g.EBarXPosDataPlus, &g.OverlayData})
            t->GetRow(0).SetAtGrow(0, 1.0);
        for (auto* a : {&g.ColorData, &g.PatternData, &g.SymbolData}) a->SetAtGrow(0, 1);
        g.ExtraData.GetRow(0).SetAtGrow(0, 1);
        for (auto* s : {&g.LabelText, &g.LegendText, &g.ZLabelText, &g.DataFields}) s->Add("x");
        g.YLabelText.GetRow(0).Add("y");
        g.DataLabelText.GetRow(0).Add("z");
    };
    // The position in this array is the field number used in the table below; a container moved
    // here must move there too.
    auto sizes = [](const CGraph& g) {
        return std::array<uint32_t, 18>{
            g.GraphData.GetSize(), g.ColorData.GetSize(), g.ExtraData.GetSize(), g.LabelText.GetSize(),
            g.LegendText.GetSize(), g.PatternData.GetSize(), g.SymbolData.GetSize(), g.XPosData.GetSize(),
            g.YLabelText.GetSize(), g.ZLabelText.GetSize(), g.ZPosData.GetSize(), g.EBarGraphDataMinus.GetSize(),
            g.EBarGraphDataPlus.GetSize(), g.EBarXPosDataMinus.GetSize(), g.EBarXPosDataPlus.GetSize(),
            g.DataLabelText.GetSize(), g.OverlayData.GetSize(), g.DataFields.GetSize()};
    };
    // For each code, the fields (in the order of Sizes) it empties.
    const std::vector<std::vector<int>> emptied = {
        {}, {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
        {}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}, {17}, {}};
    // Codes 1 to 8 empty field code - 1 and codes 11 to 20 field code - 3: code 14 empties field
    // 11, EBarGraphDataMinus. Code 9 empties all eighteen, and 0, 10 and 21 none of them.
    for (int code = 0; code <= 21; ++code) {
        CGraph chart;
        fill(chart);
        // A new chart has random data on already. Both parts are cleared so that a reset which
        // turns it on can be told from one that leaves it alone.
        chart.RandomData.changed = 0;
        chart.RandomData.value = 0;
        chart.DataReset(static_cast<int16_t>(code));
        const auto v = sizes(chart);
        for (int f = 0; f < 18; ++f) {
            const bool gone = std::find(emptied[code].begin(), emptied[code].end(), f) != emptied[code].end();
            EXPECT_EQ(v[f], gone ? 0u : 1u) << "code " << code << " field " << f;
        }
        // The two codes that empty GraphData also turn random data on again and mark it changed.
        const bool random = code == 1 || code == 9;
        EXPECT_EQ(chart.RandomData.value, random ? 1 : 0) << "code " << code;
        EXPECT_EQ(chart.RandomData.changed, random ? 1 : 0) << "code " << code;
        EXPECT_EQ(chart.DataResetValue.value, 0);
    }
}

// A font reset gives every target its own typeface slot again, as a new chart has.
TEST(Graph, FontResetKeepsASlotPerTarget) {
    RecordingEngine engine;
    CGraph chart;
    // Each array is altered at a different index, so a reset that restored only the first slot
    // would not pass.
    chart.FontName.ElementAt(1) = "Courier New";
    chart.FontFamily.ElementAt(2) = 0;
    chart.FontSize.ElementAt(0) = -120;
    chart.FontStyle.ElementAt(3) = 2;
    chart.DataReset(10);
    for (uint32_t i = 0; i < 4; ++i) {
        // The family of a slot is its own index: slot 2, set to 0 above, must come back as 2.
        EXPECT_EQ(chart.FontFamily.GetAt(i), static_cast<int>(i));
        EXPECT_STREQ(chart.FontName.GetAt(i), "Arial");
        EXPECT_EQ(chart.FontStyle.GetAt(i), 0);
    }
    EXPECT_EQ(chart.FontSize.GetAt(0), 200);
    EXPECT_EQ(chart.FontSize.GetAt(1), 150);
}

// With Hot at 1, 15 points in 20 sets, 300 in all, get hot spots, while 20 points in 16 sets, 320
// in all, do not. The notify flags add up: 8 for hot spots, 7 for SDKMouse, 15 for both.
TEST(Graph, HotSpotsOnlyForSmallChartsInLiveMode) {
    RecordingEngine engine;
    struct Case {
        int points, sets, sdkMouse, live;
        int16_t hot;
        const char* spots;   // GswSetHotSpots argument, or null for no call
        const char* notify;  // GswSetNotifyWindow's flags
    } cases[] = {
        {20, 16, 0, 1, 1, "0", "0"},  {15, 20, 0, 1, 1, "8", "8"},   {15, 20, 1, 1, 1, "8", "15"},
        {5, 1, 1, 1, 0, "0", "7"},    {5, 1, 0, 0, 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto chart = MakeChart(engine);
        chart->NumPoints = static_cast<int16_t>(c.points);
        chart->NumSets = static_cast<int16_t>(c.sets);
        chart->SDKMouse.value = static_cast<int16_t>(c.sdkMouse);
        chart->m_live = static_cast<int16_t>(c.live);
        // The value is stored and returned as given even for a chart that is too large or not
        // live; those conditions bear only on what the engine is told.
        EXPECT_EQ(chart->SetHot(c.hot), c.hot);
        EXPECT_EQ(chart->Hot.value, c.hot);
        const auto spots = engine.Calls("GswSetHotSpots");
        const auto notify = engine.Calls("GswSetNotifyWindow");
        if (!c.spots) {
            EXPECT_TRUE(spots.empty());
            continue;
        }
        // A live chart makes the call even when the answer is no, with 0 as its argument.
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_EQ(spots[0], c.spots);
        ASSERT_EQ(notify.size(), 1u);
        EXPECT_EQ(notify[0], std::string("0, 1026, ") + c.notify);
    }
}

TEST(Graph, PropertyPagesTwoOpensTheSheetAndIsNotKept) {
    RecordingEngine engine;
    // Notes the page instead of opening a window. It starts at -1 because page 0 is the one
    // expected, and a call has to differ from no call.
    struct Sheet : CGraph {
        int opened = -1;
        void ShowPropertySheet(int page) override { opened = page; }
    } chart;
    chart.SetPropertyPages(1);
    EXPECT_EQ(chart.SetPropertyPages(2), 1);
    EXPECT_EQ(chart.opened, 0);
    EXPECT_EQ(chart.PropertyPages.value, 1);
}

// The data text, with the system's separators as WIN.INI gives them.
TEST(Graph, DataTextSetsTheDataOrLeavesIt) {
    RecordingEngine engine;
    // Tabs part the points, and a CR with or without LF parts the sets; a line end at the close
    // adds no set. Sets of unequal length, a lone number and an empty text are refused. With a
    // point for thousands and a comma for decimals, 1.234,5 reads as 1234.5.
    struct Case {
        const char* thousand;
        const char* decimal;
        const char* text;
        bool taken;
        int sets, points;
        double first, last;
    } cases[] = {
        {",", ".", "1\t2\r3\t4", true, 2, 2, 1, 4},
        {",", ".", "1\t2\r\n3\t4\r\n", true, 2, 2, 1, 4},
        {",", ".", "1,000.5\t2\r3\t-4.25", true, 2, 2, 1000.5, -4.25},
        {".", ",", "1.234,5\t2,5", true, 1, 2, 1234.5, 2.5},
        {",", ".", "1\t2\r3", false, 0, 0, 0, 0},
        {",", ".", "7", false, 0, 0, 0, 0},
        {",", ".", "", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WriteProfileStringA("intl", "sThousand", c.thousand);
        WriteProfileStringA("intl", "sDecimal", c.decimal);
        CGraph chart;
        // One set of three nines, free of both separators, is a known state that a refused text
        // must leave as it is.
        chart.SetDataText("9\t9\t9");
        ASSERT_EQ(chart.NumSets, 1);
        chart.SetRandomData(1);  // as a reset of the data leaves it
        const CString& held = chart.SetDataText(c.text);
        // Random samples stand in for the data only until a text is taken.
        EXPECT_EQ(chart.RandomData.Get(), c.taken ? 0 : 1) << c.text;
        EXPECT_EQ(chart.RandomData.changed, 1) << c.text;
        if (!c.taken) {
            EXPECT_STREQ(held, "9\t9\t9") << c.text;
            EXPECT_EQ(chart.NumPoints, 3) << c.text;
            EXPECT_EQ(chart.GraphData.GetRow(0).GetAt(2), 9) << c.text;
            continue;
        }
        EXPECT_STREQ(held, c.text);
        EXPECT_EQ(chart.NumSets, c.sets) << c.text;
        EXPECT_EQ(chart.NumPoints, c.points) << c.text;
        EXPECT_DOUBLE_EQ(chart.GraphData.GetRow(0).GetAt(0), c.first) << c.text;
        // The last value of the last set shows that the text was split both ways: in the third
        // case it is row 1, point 1, which holds -4.25.
        EXPECT_DOUBLE_EQ(chart.GraphData.GetRow(static_cast<uint32_t>(c.sets - 1)).GetAt(static_cast<uint32_t>(c.points - 1)), c.last)
            << c.text;
    }
    WriteProfileStringA("intl", "sThousand", ",");
    WriteProfileStringA("intl", "sDecimal", ".");
}

// The engine's version gate, and a failed session told once per chart.
TEST(Graph, SessionNeedsVersionFourAndMatchingWords) {
    // The low byte of a version word is the major number: 0x0A04 passes, while 0x6303 fails on its
    // 3 however large the high byte is. The two words must also agree in full, so 0x0004 against
    // 0x0104 is a mismatch although both have major 4.
    struct Case {
        int open, library, server;
        bool ok;
        const char* box;
    } cases[] = {
        {0, 0x0004, 0x0004, true, nullptr},
        {0, 0x0A04, 0x0A04, true, nullptr},
        {0, 0x6303, 0x6303, false, "Need Graphics Server 4.00 or later"},
        {0, -1, -1, false, "Need Graphics Server 4.00 or later"},
        {0, 0x0004, 0x0104, false, "GSW.EXE & GSWDLL.DLL version mismatch"},
        {5, 0x0004, 0x0004, false, "Failed to open Graphics Server"},
    };
    for (const auto& c : cases) {
        RecordingEngine engine;
        ShownBoxes boxes;
        engine.openSession = c.open;
        engine.libraryVersion = c.library;
        engine.serverVersion = c.server;
        CGraph chart;
        EXPECT_EQ(chart.SessionOpen(), c.ok) << c.library;
        if (c.ok) {
            EXPECT_TRUE(ShownBoxes::texts().empty());
            continue;
        }
        ASSERT_EQ(ShownBoxes::texts().size(), 1u);
        EXPECT_EQ(ShownBoxes::texts()[0], c.box);
        // When the open succeeded but the versions were refused, the chart holds a session it
        // cannot use and must give it back, once.
        if (c.open == 0) {
            EXPECT_EQ(engine.Calls("GswCloseSession").size(), 1u) << "the session is closed again";
        }
        // Drawing tries again, calls no closed engine and shows no second box.
        engine.Clear();
        chart.DrawGraph();
        chart.DrawGraph();
        EXPECT_EQ(ShownBoxes::texts().size(), 1u);
        EXPECT_TRUE(engine.Calls("GagBeginChart").empty());
        EXPECT_TRUE(engine.Calls("GswCreatePage").empty());
    }
}

TEST(Graph, RefreshKeepsOneValuePerSet) {
    RecordingEngine engine;
    auto chart = MakeChart(engine);
    chart->NumSets = 3;
    chart->GraphData.Resize(3, 10);
    for (uint32_t s = 0; s < 3; ++s) chart->GraphData.GetRow(s).ElementAt(0) = s + 1.0;
    chart->SetDrawMode(GRAPH_REFRESH);
    EXPECT_EQ(chart->GraphData.GetSize(), 3u);
    for (uint32_t s = 0; s < 3; ++s) EXPECT_EQ(chart->GraphData.GetRow(s).GetSize(), 1u);
    // The first values of the three sets go out as one array in set order, with the set count
    // before it.
    EXPECT_EQ(engine.Calls("GagRefreshData"), std::vector<std::string>{"0, 3, [1 2 3]"});
}
