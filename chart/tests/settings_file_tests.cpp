// The chart's settings file: what a section holds after a save, what a load makes of a
// section, the number rule, lists and tables, and the 500-value limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "chart_fill.h"

namespace {

using Section = std::map<std::string, std::string>;

struct ProfileFile {
    ProfileFile() {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        path = std::string(folder) + "velmora-chart-" + std::to_string(GetCurrentProcessId()) + ".gsp";
        DeleteFileA(path.c_str());
    }
    ~ProfileFile() { DeleteFileA(path.c_str()); }
    Section read(const char* section = "Graph") const {
        std::vector<char> buffer(1 << 20);
        const DWORD n = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
        Section out;
        for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1) {
            const std::string line = p;
            const size_t eq = line.find('=');
            out[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
        }
        return out;
    }
    void write(const char* key, const char* value, const char* section = "Graph") const {
        WritePrivateProfileStringA(section, key, value, path.c_str());
    }
    std::string path;
};

// The [intl] punctuation set for the life of the object.
struct Intl {
    Intl(const char* thousand, const char* decimal) {
        GetProfileStringA("INTL", "STHOUSAND", "", oldThousand, sizeof oldThousand);
        GetProfileStringA("INTL", "SDECIMAL", "", oldDecimal, sizeof oldDecimal);
        WriteProfileStringA("INTL", "STHOUSAND", thousand);
        WriteProfileStringA("INTL", "SDECIMAL", decimal);
    }
    ~Intl() {
        WriteProfileStringA("INTL", "STHOUSAND", oldThousand[0] ? oldThousand : nullptr);
        WriteProfileStringA("INTL", "SDECIMAL", oldDecimal[0] ? oldDecimal : nullptr);
    }
    char oldThousand[8], oldDecimal[8];
};

}  // namespace

TEST(SettingsFile, ASaveWritesOnlyWhatDiffersFromAFreshChart) {
    ProfileFile f;
    CGraph fresh;
    f.write("GraphData", "1~2");
    f.write("RandomData", "0");
    ASSERT_EQ(fresh.SaveGsp("Graph", f.path.c_str(), false), 1);
    EXPECT_EQ(f.read(), Section{}) << "every key deleted, the data keys too";

    CGraph g;
    g.GraphType = 6;
    g.LegendText.Add("North");
    g.LegendText.Add("South");
    g.GraphData.Resize(1, 2);
    ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
    EXPECT_EQ(f.read(), (Section{{"GraphType", "6"}, {"LegendText", "North~South"}}));
    ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read()["GraphData"], "0~0") << "with data";
    ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
    EXPECT_EQ(f.read().count("GraphData"), 0u) << "a save without data removes it again";
}

TEST(SettingsFile, NumbersListsTablesAndStatesHaveTheirTexts) {
    ProfileFile f;
    CGraph g;
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1.5, "1.5"}, {100, "100"}, {0.05, "0.05"}, {0, "0"}, {-2.25, "-2.25"}, {2.000004, "2"},
                   {1.0 / 3, "0.33333"}, {-0.000001, "0"}};
    for (const auto& n : numbers) {
        g.EBarValue.ElementAt(0) = n.value;
        g.EBarValue.ElementAt(1) = 7;
        ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
        EXPECT_EQ(f.read()["EBarValue"], std::string(n.text) + "~7") << n.value;
    }

    f.write("EBarValue", nullptr);
    f.write("ExtraData", "1~2^^3");
    f.write("LabelText", "a~b~");
    f.write("XPosData", "16777217");
    f.write("ToolStat", "3~4");
    f.write("GraphType", "12.7");
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(g.ExtraData.GetSize(), 3u);
    EXPECT_EQ(g.ExtraData.RowAt(0)->GetSize(), 2u);
    EXPECT_EQ(g.ExtraData.RowAt(1)->GetSize(), 1u);
    EXPECT_EQ(g.ExtraData.RowAt(1)->GetAt(0), 0);
    EXPECT_EQ(g.ExtraData.RowAt(2)->GetAt(0), 3);
    ASSERT_EQ(g.LabelText.GetSize(), 2u) << "a closing separator adds nothing";
    EXPECT_EQ(std::string(g.LabelText.GetAt(1)), "b");
    EXPECT_EQ(g.XPosData.RowAt(0)->GetAt(0), 16777216.0) << "through a 32-bit float";
    EXPECT_EQ(g.GetPageState(0), 3);
    EXPECT_EQ(g.GetPageState(1), 4);
    EXPECT_EQ(g.GetPageState(2), 0);
    EXPECT_EQ(g.GetPageState(14), 1);
    EXPECT_EQ(g.GraphType, 12);
    EXPECT_EQ(g.EBarValue.GetAt(1), 0) << "a missing key is the default";
    ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read()["ExtraData"], "1~2^0^3");
}

TEST(SettingsFile, EveryKeyComesBackAndMissingKeysAreDefaults) {
    ProfileFile f;
    CHVGraph a;
    FillRecorded(a);
    a.SetDrawModeValue(GRAPH_DRAW_CAPTION);
    a.LegendSize = 77, a.OverlayNumSets = 2, a.SDKPaint = 1, a.SeeThru = 1, a.StatusBar = 1;
    a.SDKMouse.value = 1;
    a.RandomData.value = 0;
    for (CGraphStringArray* s : {&a.LabelText, &a.LegendText, &a.ZLabelText, &a.DataFields})
        for (const char* t : {"one", "two"}) s->Add(t);
    a.DataSourceName = "Orders", a.LabelField = "City", a.LegendField = "Year";
    for (CGraphDoubleTable* t : {&a.GraphData, &a.XPosData, &a.ZPosData, &a.OverlayData, &a.EBarGraphDataMinus,
                                 &a.EBarGraphDataPlus, &a.EBarXPosDataMinus, &a.EBarXPosDataPlus}) {
        t->Resize(2, 3);
        for (uint32_t s = 0; s < 2; ++s)
            for (uint32_t p = 0; p < 3; ++p) t->GetRow(s).ElementAt(p) = 0.25 * (s * 3 + p + 1);
    }
    a.ExtraData.Resize(1, 2);
    a.ExtraData.GetRow(0).ElementAt(1) = 5;
    a.DataLabelText.GetRow(0).SetAtGrow(1, "label");
    a.YLabelText.GetRow(1).SetAtGrow(0, "y");
    ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
    const Section saved = f.read();
    EXPECT_EQ(saved.size(), 118u) << "every key differs from a fresh chart's";

    CGraph b;
    ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(b.SaveGsp("Again", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read("Again"), saved);

    // A missing section puts every property back, the data included.
    ASSERT_EQ(b.LoadGsp("Missing", f.path.c_str()), 1);
    ASSERT_EQ(b.SaveGsp("Fresh", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read("Fresh"), Section{});
}

TEST(SettingsFile, FiveHundredValuesAtMostAndLongValuesWhole) {
    ProfileFile f;
    CGraph g;
    g.NumPoints = 100, g.NumSets = 5;
    g.GraphData.Resize(5, 100);
    for (uint32_t s = 0; s < 5; ++s)
        for (uint32_t p = 0; p < 100; ++p) g.GraphData.GetRow(s).ElementAt(p) = 12345.6875 + p;  // 10+ characters each
    ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), true), 1);
    const std::string text = f.read()["GraphData"];
    EXPECT_GT(text.size(), 5000u);
    CGraph back;
    ASSERT_EQ(back.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(back.GraphData.GetSize(), 5u);
    EXPECT_EQ(back.GraphData.RowAt(4)->GetSize(), 100u) << "a value of any length is read whole";
    EXPECT_EQ(back.GraphData.RowAt(4)->GetAt(99), 12345.6875 + 99);

    const Section before = f.read();
    g.NumPoints = 101;
    EXPECT_EQ(g.SaveGsp("Graph", f.path.c_str(), true), 0);
    EXPECT_EQ(f.read(), before) << "refused: the section stays";
    f.write("NumPoints", "101");
    CGraph kept;
    kept.GraphType = 9;
    EXPECT_EQ(kept.LoadGsp("Graph", f.path.c_str()), 0);
    EXPECT_EQ(kept.GraphType, 9) << "refused: nothing changes";
}

TEST(SettingsFile, NumbersReadTheSameWhateverTheSystemPunctuation) {
    ProfileFile f;
    f.write("EBarValue", "1.5~1,234");
    f.write("CurveSteps", "1,234");
    f.write("NumPoints", "0");
    f.write("GraphType", "40");
    f.write("FontFamily", "0~9~2~3");
    {
        Intl comma(",", ".");
        CGraph g;
        ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(g.EBarValue.GetAt(0), 1.5);
        EXPECT_EQ(g.EBarValue.GetAt(1), 1234);
        EXPECT_EQ(g.CurveSteps, 1234);
        EXPECT_EQ(g.NumPoints, 1) << "at least one point";
        EXPECT_EQ(g.GraphType, 4) << "a type the chart does not know is the default";
        EXPECT_EQ(g.FontFamily.GetAt(1), 1);
    }
    {
        // Where the system's thousand character is the point, a stored 1.5 stays 1.5.
        Intl dot(".", ",");
        CGraph g;
        ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(g.EBarValue.GetAt(0), 1.5);
        g.EBarValue.ElementAt(0) = 2.75;
        ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
        EXPECT_EQ(f.read()["EBarValue"].substr(0, 5), "2.75~");
    }
}

TEST(SettingsFile, DrawModeRequestsUseTheChartsSettingsMembers) {
    ProfileFile f;
    CGraph g;
    ASSERT_TRUE(g.Create("chart", WS_POPUP, RECT{0, 0, 200, 150}, nullptr, 0));
    g.DrawGraph();
    ASSERT_GE(g.PageHandle(), 0);
    g.GraphType = 8;
    g.SetDrawMode(GRAPH_SAVE);
    EXPECT_EQ(f.read().size(), 0u) << "no settings file name: nothing";
    std::string named = f.path;
    named.replace(named.size() - 4, 4, ".txt");
    g.m_settingsFile = named.c_str();
    g.SetDrawMode(GRAPH_SAVE);
    EXPECT_EQ(f.read("Graph")["GraphType"], "8") << "the extension becomes .GSP, the section Graph";
    g.GraphType = 3;
    g.SetDrawMode(GRAPH_LOAD);
    EXPECT_EQ(g.GraphType, 8);
}
