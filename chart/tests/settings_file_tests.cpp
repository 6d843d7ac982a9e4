// The chart's settings file: what a section holds after a save, what a load makes of a
// section, the numbers' texts, lists and tables, and round trips of charts of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "chart_fill.h"
#include "fileturn.h"
#include "graph_fixture.h"
#include "intl_setting.h"
#include "pictures.h"
#include "programagain.h"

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
    } numbers[] = {{1.5, "1.5"}, {100, "100"}, {0.05, "0.05"}, {0, "0"}, {-2.25, "-2.25"}, {1e12, "1000000000000"},
                   {2.000004, "2.000004"}, {1.0 / 3, "0.3333333333333333"}, {-0.000001, "-1e-06"}};
    for (const auto& n : numbers) {
        g.EBarValue.ElementAt(0) = n.value;
        g.EBarValue.ElementAt(1) = 7;
        ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
        EXPECT_EQ(f.read()["EBarValue"], std::string(n.text) + "~7") << n.value;
    }

    f.write("EBarValue", nullptr);
    f.write("ExtraData", "1~2^^3");
    f.write("LabelText", "C:\\~a\\b~");
    f.write("XPosData", "16777217");
    f.write("ToolStat", "3~4");
    f.write("GraphType", "12.7");
    ShownBoxes boxes;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(ShownBoxes::texts().size(), 1u);
    EXPECT_NE(ShownBoxes::texts()[0].find(": GraphType."), std::string::npos) << "a fraction for a whole number is told";
    ASSERT_EQ(g.ExtraData.GetSize(), 3u);
    EXPECT_EQ(g.ExtraData.RowAt(0)->GetSize(), 2u);
    EXPECT_EQ(g.ExtraData.RowAt(1)->GetSize(), 1u);
    EXPECT_EQ(g.ExtraData.RowAt(1)->GetAt(0), 0);
    EXPECT_EQ(g.ExtraData.RowAt(2)->GetAt(0), 3);
    ASSERT_EQ(g.LabelText.GetSize(), 2u) << "a closing separator adds nothing";
    EXPECT_EQ(std::string(g.LabelText.GetAt(0)), "C:\\") << "a file without escapes reads as it stands";
    EXPECT_EQ(std::string(g.LabelText.GetAt(1)), "a\\b");
    EXPECT_EQ(g.XPosData.RowAt(0)->GetAt(0), 16777217.0) << "every digit";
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
    ShownBoxes boxes;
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

    // A section of no keys (a fresh chart saved) puts every property back, the data included.
    CGraph fresh;
    ASSERT_EQ(fresh.SaveGsp("Fresh", f.path.c_str(), true), 1);
    ASSERT_EQ(b.LoadGsp("Fresh", f.path.c_str()), 1);
    ASSERT_EQ(b.SaveGsp("Again", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read("Again"), Section{});
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{}) << "values within their ranges load without a word";
}

// A load that finds no chart (a file that is not there, a file without the chart's
// section, a folder) or a list longer than a chart takes answers 0, leaves the chart as
// it was, and tells the user which file and why; by the load itself and by the chart's
// load request alike.
TEST(SettingsFile, ALoadThatFindsNoChartChangesNothingAndSaysWhy) {
    ProfileFile f;
    const std::string missing = f.path.substr(0, f.path.size() - 4) + "-none.gsp";
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string folderPath = std::string(folder).substr(0, std::strlen(folder) - 1);
    // The file held open without sharing by another program, for one case.
    HANDLE held = INVALID_HANDLE_VALUE;
    // More values in one key than a chart takes, written as a file of them.
    auto tooMany = [&] {
        HANDLE file = CreateFileA(f.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        std::string text = "[Graph]\r\nGraphType=3\r\nGraphData=";
        text.reserve(text.size() + 2 * 4194305 + 2);
        for (int i = 0; i < 4194305; ++i) text += "1~";
        text.back() = '\r';
        text += "\n";
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    };
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string path;
        std::string why;
    } cases[] = {
        {"a file that is not there", [] {}, missing, "the file does not exist"},
        {"a file without the chart's section", [&] { f.write("GraphType", "8", "Other"); }, f.path,
         "the file holds no chart settings (no section [Graph])"},
        {"a folder", [] {}, folderPath, "it is a folder, not a file"},
        {"a list longer than a chart takes", tooMany, f.path, "GraphData holds 4194305 values, more than a chart takes (4194304)"},
        {"a file another program holds open", [&] {
             f.write("GraphType", "8");
             held = CreateFileA(f.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         f.path, "the file is in use by another program"},
    };
    for (const bool request : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (request ? ", by the load request" : ""));
            ProfileFile before;
            before.path = missing.substr(0, missing.size() - 4) + "-before.gsp";
            DeleteFileA(f.path.c_str());
            c.setUp();
            RecordingEngine engine;
            auto chart = MakeChart(engine, false);
            CGraph& g = *chart;
            g.GraphType = 6;
            g.NumSets = 2, g.NumPoints = 3;
            g.GraphData.Resize(2, 3);
            g.GraphData.GetRow(1).ElementAt(2) = -2.5;
            g.LegendText.Add("North");
            g.GraphTitle = "Sales";
            g.DrawGraph();
            ASSERT_EQ(g.SaveGsp("Graph", before.path.c_str(), true), 1);
            const Section kept = before.read();
            ShownBoxes boxes;
            if (request) {
                g.m_settingsFile = c.path.c_str();
                g.m_settingsSection = "Graph";
                g.SetDrawMode(GRAPH_LOAD);
            } else {
                EXPECT_EQ(g.LoadGsp("Graph", c.path.c_str()), 0);
            }
            ASSERT_EQ(ShownBoxes::texts().size(), 1u);
            std::string shownPath = c.path;
            if (request && c.path.size() > 4 && c.path.substr(c.path.size() - 4) == ".gsp")
                shownPath = c.path.substr(0, c.path.size() - 4) + ".GSP";
            if (!request || c.path != folderPath) {
                EXPECT_EQ(ShownBoxes::texts()[0], "The chart could not be loaded from " + shownPath + ": " + c.why + ".");
            }
            if (held != INVALID_HANDLE_VALUE) CloseHandle(held), held = INVALID_HANDLE_VALUE;
            DeleteFileA(before.path.c_str());
            ASSERT_EQ(g.SaveGsp("Graph", before.path.c_str(), true), 1);
            EXPECT_EQ(before.read(), kept) << "the chart as it was";
        }
}

// Charts of every size a chart draws come back whole from their settings file: 128 000
// values, 40 sets of 5 000 points of a line and 20 of a surface.
TEST(SettingsFile, ChartsOfEveryDrawnSizeComeBackWhole) {
    const struct {
        int16_t type, sets, points;
    } shapes[] = {{6, 4, 32000}, {6, 40, 5000}, {20, 20, 5000}};
    ProfileFile f;
    ShownBoxes boxes;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.type) + ": " + std::to_string(shape.sets) + " x " + std::to_string(shape.points));
        CGraph a;
        a.GraphType = shape.type;
        a.NumSets = shape.sets, a.NumPoints = shape.points;
        a.GraphData.Resize(static_cast<uint32_t>(shape.sets), static_cast<uint32_t>(shape.points));
        for (uint32_t s = 0; s < a.GraphData.GetSize(); ++s)
            for (uint32_t p = 0; p < a.GraphData.GetPointCount(); ++p) a.GraphData.GetRow(s).ElementAt(p) = s * 0.5 - p;
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(b.NumSets, shape.sets);
        EXPECT_EQ(b.NumPoints, shape.points);
        ASSERT_EQ(b.GraphData.GetSize(), a.GraphData.GetSize());
        for (uint32_t s = 0; s < a.GraphData.GetSize(); ++s) {
            ASSERT_EQ(b.GraphData.RowAt(s)->GetSize(), a.GraphData.GetPointCount());
            for (uint32_t p = 0; p < a.GraphData.GetPointCount(); ++p)
                ASSERT_EQ(b.GraphData.RowAt(s)->GetAt(p), a.GraphData.RowAt(s)->GetAt(p)) << s << ", " << p;
        }
    }
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{}) << "a chart's own values load without a word";
}

// A chart's numbers are written in one fixed form and read back exactly whatever C
// locale the host has set and whatever the regional settings; a number written by hand
// with a decimal comma reads by the regional settings where it reads one way only, and is
// left out and told where it reads two ways.
TEST(SettingsFile, NumbersKeepOneFormWhateverTheHostsLocale) {
    const bool commaReadsOneWay[] = {false, true, true};  // English, German, French settings
    const double values[] = {1.5, 1.0 / 3, -1234.5, 1e-7, 0.000004, 98765.4321};
    ProfileFile f;
    ForEachLocaleAndSettings([&](size_t i) {
        ShownBoxes boxes;
        DeleteFileA(f.path.c_str());
        CGraph a;
        a.XAxisMax = 2.5f;
        for (uint32_t i = 0; i < std::size(values); ++i) a.EBarValue.SetAtGrow(i, values[i]);
        a.GraphData.Resize(1, static_cast<uint32_t>(std::size(values)));
        for (uint32_t i = 0; i < std::size(values); ++i) a.GraphData.GetRow(0).ElementAt(i) = values[i];
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        const Section saved = f.read();
        EXPECT_EQ(saved.at("EBarValue"), "1.5~0.3333333333333333~-1234.5~1e-07~4e-06~98765.4321");
        EXPECT_EQ(saved.at("XAxisMax"), "2.5");
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(b.XAxisMax, 2.5f);
        for (uint32_t i = 0; i < std::size(values); ++i) {
            EXPECT_EQ(b.EBarValue.GetAt(i), values[i]) << i;
            EXPECT_EQ(b.GraphData.RowAt(0)->GetAt(i), values[i]) << i;
        }
        EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});

        // Written by hand with a decimal comma.
        f.write("GraphData", "2~1,5~3");
        CGraph c;
        ASSERT_EQ(c.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(c.GraphData.RowAt(0)->GetAt(0), 2);
        EXPECT_EQ(c.GraphData.RowAt(0)->GetAt(2), 3);
        if (commaReadsOneWay[i]) {
            EXPECT_EQ(c.GraphData.RowAt(0)->GetAt(1), 1.5);
            EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(std::isnan(c.GraphData.RowAt(0)->GetAt(1))) << "neither 15 nor 1.5: a missing point";
            ASSERT_EQ(ShownBoxes::texts().size(), 1u);
            EXPECT_EQ(ShownBoxes::texts()[0], "Some numbers in " + f.path +
                                                  " can be read two ways, and were left out: GraphData (\"1,5\": 15 or "
                                                  "1.5). Numbers in the file are written with \".\" before their decimals.");
        }
    });
}

// A round trip through the file gives back every value with its every digit and every
// text whole, separators and line breaks in it included, for a chart of any size.
TEST(SettingsFile, ARoundTripKeepsEveryValueAndText) {
    const double values[] = {1.5, 100, 0.05, 0, -2.25, 2.000004, 1.0 / 3, 0.1 + 0.2, 1e-6, -0.000123456789,
                             1e12, 16777217, -123456.789, 98765432109876.5, 1e-300, 1.7976931348623157e308};
    const char* const texts[] = {"North", "a~b", "x^y", "~", "^^", "", "C:\\", "\\\\server\\share", "\\~",
                                 "50% ~ 60%", "two\r\nlines", "tab\there"};
    const float floats[] = {2.5f, 0.1f, 1e-6f, -3.4e38f};
    constexpr uint32_t kSets = 30, kPoints = 40;  // 1200 values
    ProfileFile f;
    ShownBoxes boxes;
    CGraph a;
    a.NumSets = kSets, a.NumPoints = kPoints;
    a.GraphData.Resize(kSets, kPoints);
    for (uint32_t s = 0; s < kSets; ++s)
        for (uint32_t p = 0; p < kPoints; ++p) {
            const size_t i = (s * kPoints + p) % std::size(values);
            a.GraphData.GetRow(s).ElementAt(p) = s % 2 ? -values[i] : values[i];
        }
    for (uint32_t i = 0; i < std::size(values); ++i) a.EBarValue.SetAtGrow(i, values[i]);
    for (uint32_t i = 0; i < std::size(texts); ++i) {
        a.LabelText.SetAtGrow(i, texts[i]);
        a.LegendText.SetAtGrow(static_cast<uint32_t>(std::size(texts)) - 1 - i, texts[i]);
        a.DataLabelText.GetRow(i % 3).SetAtGrow(i, texts[i]);
    }
    a.GraphTitle = "Sales ~ costs^2\r\nC:\\data";
    ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
    const Section saved = f.read();
    EXPECT_EQ(saved.at("EscapedTexts"), "1") << "texts with separators are written escaped, and the section says so";
    EXPECT_EQ(saved.at("LabelText").substr(0, 19), "North~a\\~b~x\\^y~\\~~");

    for (const float value : floats) {
        SCOPED_TRACE(value);
        a.XAxisMax = value;
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(b.XAxisMax, value);
        if (value != floats[0]) continue;
        EXPECT_EQ(b.NumSets, static_cast<int16_t>(kSets));
        ASSERT_EQ(b.GraphData.GetSize(), kSets);
        for (uint32_t s = 0; s < kSets; ++s) {
            ASSERT_EQ(b.GraphData.RowAt(s)->GetSize(), kPoints);
            for (uint32_t p = 0; p < kPoints; ++p)
                ASSERT_EQ(b.GraphData.RowAt(s)->GetAt(p), a.GraphData.RowAt(s)->GetAt(p)) << s << ", " << p;
        }
        for (uint32_t i = 0; i < std::size(values); ++i) EXPECT_EQ(b.EBarValue.GetAt(i), values[i]) << values[i];
        ASSERT_EQ(b.LabelText.GetSize(), std::size(texts));
        ASSERT_EQ(b.LegendText.GetSize(), std::size(texts));
        for (uint32_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            EXPECT_STREQ(b.LabelText.GetAt(i), texts[i]);
            EXPECT_STREQ(b.LegendText.GetAt(static_cast<uint32_t>(std::size(texts)) - 1 - i), texts[i]);
            EXPECT_STREQ(b.DataLabelText.RowAt(i % 3)->GetAt(i), texts[i]);
        }
        EXPECT_STREQ(b.GraphTitle, a.GraphTitle);
        ASSERT_EQ(b.SaveGsp("Again", f.path.c_str(), true), 1);
        EXPECT_EQ(f.read("Again"), f.read()) << "saved again, the same section";
    }

    // Texts without separators are written as they always were, and read so.
    CGraph plain;
    plain.LabelText.Add("C:\\");
    plain.LabelText.Add("x");
    ASSERT_EQ(plain.SaveGsp("Graph", f.path.c_str(), true), 1);
    EXPECT_EQ(f.read(), (Section{{"LabelText", "C:\\~x"}}));
}

// What a file does not take back as it was written is told to the user, and the rest is
// saved: a file that cannot be written, values too long for a profile line, texts whose
// blanks around them a profile line drops.
TEST(SettingsFile, ASaveThatDoesNotReadBackIsToldAndTheRestKept) {
    ProfileFile f;
    const std::string missingFolder = f.path.substr(0, f.path.size() - 4) + "-none\\chart.gsp";
    const struct {
        const char* what;
        std::function<void(CGraph&)> setUp;
        std::string path;
        Section kept;  // keys of the section afterwards, as read back
    } cases[] = {
        {"a file in a folder that is not there", [](CGraph&) {}, missingFolder, {}},
        {"a text too long for a key, with no place to cut it between blanks",
         [](CGraph& g) { g.LabelText.Add(("x" + std::string(40000, ' ') + "x").c_str()); }, f.path,
         {{"GraphType", "6"}, {"RandomData", "0"}}},
        {"a title with blanks around it", [](CGraph& g) { g.GraphTitle = "  Sales  "; }, f.path,
         {{"GraphType", "6"}, {"GraphTitle", "Sales"}, {"RandomData", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownBoxes boxes;
        DeleteFileA(f.path.c_str());
        CGraph g;
        g.GraphType = 6;
        g.RandomData.value = 0;
        c.setUp(g);
        EXPECT_EQ(g.SaveGsp("Graph", c.path.c_str(), true), 0);
        ASSERT_EQ(ShownBoxes::texts().size(), 1u);
        EXPECT_EQ(ShownBoxes::texts()[0], "Not all of the chart's settings could be saved in " + c.path + ".");
        EXPECT_EQ(f.read(), c.kept);
    }
    ShownBoxes boxes;
    CGraph g;
    g.NumPoints = 100, g.NumSets = 30;
    g.GraphData.Resize(30, 100);
    EXPECT_EQ(g.SaveGsp("Graph", f.path.c_str(), true), 1) << "3000 values of few digits fit";
    EXPECT_EQ(ShownBoxes::texts().size(), 0u) << "a save that reads back says nothing";
}

TEST(SettingsFile, NumbersReadTheSameWhateverTheSystemPunctuation) {
    ProfileFile f;
    f.write("EBarValue", "1.5~1,234");
    f.write("CurveSteps", "1,000");
    f.write("NumPoints", "0");
    f.write("GraphType", "40");
    f.write("FontFamily", "0~9~2~3");
    {
        IntlSetting comma(",", ".");
        CGraph g;
        ShownBoxes boxes;
        ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(ShownBoxes::texts().size(), 1u) << "the values out of range told once";
        EXPECT_EQ(g.EBarValue.GetAt(0), 1.5);
        EXPECT_EQ(g.EBarValue.GetAt(1), 1234);
        EXPECT_EQ(g.CurveSteps, 1000);
        EXPECT_EQ(g.NumPoints, 1) << "at least one point";
        EXPECT_EQ(g.GraphType, 4) << "a type the chart does not know is the default";
        EXPECT_EQ(g.FontFamily.GetAt(1), 1);
    }
    {
        // Where the system's thousand character is the point, a stored 1.5 stays 1.5.
        IntlSetting dot(".", ",");
        CGraph g;
        ShownBoxes boxes;
        ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(g.EBarValue.GetAt(0), 1.5);
        g.EBarValue.ElementAt(0) = 2.75;
        ASSERT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
        EXPECT_EQ(f.read()["EBarValue"].substr(0, 5), "2.75~");
    }
}

// A number past what its property holds (a float's range, a double's) is none: the chart
// never takes an infinite axis end from a file, nor a value to draw.
TEST(SettingsFile, NumbersPastWhatTheirPropertyHoldsReadAsNone) {
    ProfileFile f;
    f.write("XAxisMax", "1e39");
    f.write("XAxisMin", "-3e38");
    f.write("ZAxisMax", "1e999");
    f.write("ZAxisMin", "-1e39");
    f.write("YAxisMax", "1e999~2.5");
    f.write("GraphData", "1e400~-1e400~7");
    CGraph g;
    ShownBoxes boxes;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(ShownBoxes::texts().size(), 1u);
    EXPECT_EQ(ShownBoxes::texts()[0], "Some of the chart's settings in " + f.path +
                                          " were not values the chart can take, and were read within their ranges: "
                                          "XAxisMax, YAxisMax, ZAxisMax, ZAxisMin.\n"
                                          "Some values in " + f.path + " are not numbers the chart can draw, and their "
                                          "points are shown as missing: GraphData (\"1e400\").");
    EXPECT_EQ(g.XAxisMax, 0.0f);
    EXPECT_EQ(g.XAxisMin, -3e38f) << "within a float's range, kept";
    EXPECT_EQ(g.ZAxisMax, 0.0f);
    EXPECT_EQ(g.ZAxisMin, 0.0f);
    EXPECT_EQ(g.YAxisMax.GetAt(0), 0.0);
    EXPECT_EQ(g.YAxisMax.GetAt(1), 2.5);
    EXPECT_TRUE(std::isnan(g.GraphData.RowAt(0)->GetAt(0))) << "a value past a double's range is a missing point";
    EXPECT_TRUE(std::isnan(g.GraphData.RowAt(0)->GetAt(1)));
    EXPECT_EQ(g.GraphData.RowAt(0)->GetAt(2), 7);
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

namespace {

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)) || (a == 0 && b == 0); }

// The double properties of a chart that the settings file keeps, each read at one place.
struct DoubleProperty {
    const char* key;
    std::function<double&(CGraph&)> at;
};

const std::vector<DoubleProperty>& doubleProperties() {
    static const std::vector<DoubleProperty> all = [] {
        std::vector<DoubleProperty> out;
        for (auto [key, table] : std::initializer_list<std::pair<const char*, CGraphDoubleTable CGraph::*>>{
                 {"GraphData", &CGraph::GraphData}, {"OverlayData", &CGraph::OverlayData}, {"XPosData", &CGraph::XPosData},
                 {"ZPosData", &CGraph::ZPosData}, {"EBarGraphDataMinus", &CGraph::EBarGraphDataMinus},
                 {"EBarGraphDataPlus", &CGraph::EBarGraphDataPlus}, {"EBarXPosDataMinus", &CGraph::EBarXPosDataMinus},
                 {"EBarXPosDataPlus", &CGraph::EBarXPosDataPlus}})
            out.push_back({key, [table](CGraph& g) -> double& {
                               auto& row = (g.*table).GetRow(1);
                               if (row.GetSize() < 3) row.SetAtGrow(2, 0);
                               return row.ElementAt(2);
                           }});
        for (auto [key, array] : std::initializer_list<std::pair<const char*, CGraphDoubleArray CGraph::*>>{
                 {"EBarValue", &CGraph::EBarValue}, {"YAxisMax", &CGraph::YAxisMax}, {"YAxisMin", &CGraph::YAxisMin}})
            out.push_back({key, [array](CGraph& g) -> double& { return (g.*array).ElementAt(1); }});
        return out;
    }();
    return all;
}

}  // namespace

// Every value of a chart comes back from a save as it was: missing points (no number,
// +inf, -inf) as missing points, not zeros; big, tiny, negative and zero values with
// their every digit. A value written by hand as such a word reads as it too.
TEST(SettingsFile, EveryValueComesBackThroughASave) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {nan, inf, -inf, 1.7976931348623157e308, 4.9e-324, 1e-300, -2.5, 0, -0.0};
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3.4e38f, 1.4e-45f, -2.5f, 0.0f};
    ProfileFile f;
    ShownBoxes boxes;
    for (const double value : values) {
        SCOPED_TRACE(value);
        CGraph a;
        a.GraphData.Resize(2, 3);
        for (uint32_t s = 0; s < 2; ++s) a.GraphData.GetRow(s).Fill(7);
        for (const auto& property : doubleProperties()) property.at(a) = value;
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        for (const auto& property : doubleProperties()) EXPECT_TRUE(same(property.at(b), value)) << property.key << " " << property.at(b);
        EXPECT_EQ(b.GraphData.RowAt(0)->GetAt(0), 7) << "the other values as they were";
    }
    for (const float value : floats) {
        SCOPED_TRACE(value);
        const auto ends = {&CGraph::XAxisMax, &CGraph::XAxisMin, &CGraph::ZAxisMax, &CGraph::ZAxisMin};
        CGraph a;
        for (float CGraph::*end : ends) a.*end = value;
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), false), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        for (float CGraph::*end : ends) EXPECT_TRUE(same(b.*end, value)) << b.*end;
    }
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{}) << "a chart's own values load without a word";

    // Written by hand.
    f.write("GraphData", "nan~ NaN ~inf~+INF~-inf~1");
    CGraph g;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    const double expected[] = {nan, nan, inf, inf, -inf, 1};
    for (uint32_t p = 0; p < std::size(expected); ++p) EXPECT_TRUE(same(g.GraphData.RowAt(0)->GetAt(p), expected[p])) << p;
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
}

// A chart of any size is saved whole, its values over as many keys as they take, and
// comes back equal; a later, smaller save leaves no part of the longer one behind.
TEST(SettingsFile, BigChartsComeBackWhole) {
    const struct {
        int16_t sets, points;
    } shapes[] = {{5, 400}, {1, 10000}};
    ProfileFile f;
    ShownBoxes boxes;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.sets) + " x " + std::to_string(shape.points));
        CGraph a;
        a.GraphType = 6;
        a.NumSets = shape.sets, a.NumPoints = shape.points;
        a.GraphData.Resize(static_cast<uint32_t>(shape.sets), static_cast<uint32_t>(shape.points));
        for (uint32_t s = 0; s < a.GraphData.GetSize(); ++s)
            for (uint32_t p = 0; p < a.GraphData.GetPointCount(); ++p)
                a.GraphData.GetRow(s).ElementAt(p) = p % 97 == 5 ? std::numeric_limits<double>::quiet_NaN() : (s + 1) * 1000.0 / (p + 3);
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        const Section saved = f.read();
        EXPECT_EQ(saved.count("GraphData.2"), 1u) << "more than one key takes";
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        ASSERT_EQ(b.GraphData.GetSize(), a.GraphData.GetSize());
        for (uint32_t s = 0; s < a.GraphData.GetSize(); ++s) {
            ASSERT_EQ(b.GraphData.RowAt(s)->GetSize(), a.GraphData.GetPointCount());
            for (uint32_t p = 0; p < a.GraphData.GetPointCount(); ++p)
                ASSERT_TRUE(same(b.GraphData.RowAt(s)->GetAt(p), a.GraphData.RowAt(s)->GetAt(p))) << s << ", " << p;
        }
        // Drawn, the chart hands over the user's values, not sample ones.
        RecordingEngine engine;
        auto drawn = MakeChart(engine, false);
        drawn->CopyPropertiesFrom(b);
        drawn->DrawGraph();
        const auto handed = engine.Calls("GagSetValues");
        ASSERT_EQ(handed.size(), 1u);
        const double* first = a.GraphData.RowAt(0)->GetData();
        EXPECT_EQ(handed[0].substr(0, handed[0].find(' ', handed[0].find('[')) + 1),
                  std::to_string(shape.points) + ", " + std::to_string(shape.sets) + ", [" + argNumber(first[0]) + " ");
    }
    CGraph small;
    small.GraphData.Resize(1, 3);
    ASSERT_EQ(small.SaveGsp("Graph", f.path.c_str(), true), 1);
    const Section saved = f.read();
    EXPECT_EQ(saved.count("GraphData.2"), 0u) << "the parts of the longer values go";
    EXPECT_EQ(saved.at("GraphData"), "0~0~0");
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
}

// A section that says its values are the user's but holds none (what a save that could
// not write them left) shows its points missing, and says so: never sample values.
TEST(SettingsFile, AFileWithoutTheChartsValuesShowsThemMissing) {
    ProfileFile f;
    f.write("GraphType", "6");
    f.write("NumPoints", "400");
    f.write("NumSets", "5");
    f.write("RandomData", "0");
    ShownBoxes boxes;
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    CGraph& g = *chart;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(ShownBoxes::texts().size(), 1u);
    EXPECT_EQ(ShownBoxes::texts()[0], "The chart's values are not in " + f.path + ": its points are shown as missing.");
    g.DrawGraph();
    const auto handed = engine.Calls("GagSetValues");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].substr(0, 20), "400, 5, [nan nan nan");
    EXPECT_EQ(handed[0].find_first_of("123456789", 8), std::string::npos) << "no sample value";

    // A section saved without data has sample values, as it always had.
    ShownBoxes::texts().clear();
    f.write("RandomData", nullptr);
    CGraph sample;
    ASSERT_EQ(sample.LoadGsp("Graph", f.path.c_str()), 1);
    EXPECT_EQ(ShownBoxes::texts().size(), 0u);
    EXPECT_EQ(sample.GraphData.GetSize(), 0u);
}

// Keys edited by hand: each value read within its property's range (the nearest end of
// a size, count or angle; the default of a type, a style or a text that is no number),
// and the load says once which keys it read otherwise.
TEST(SettingsFile, HandEditedKeysAreReadWithinRangeAndToldOnce) {
    const struct {
        const char* key;
        const char* text;
        std::function<void(const CGraph&)> check;
    } cases[] = {
        {"GraphType", "zz", [](const CGraph& g) { EXPECT_EQ(g.GraphType, 4); }},
        {"GraphType", "0", [](const CGraph& g) { EXPECT_EQ(g.GraphType, 4); }},
        {"GraphType", "23", [](const CGraph& g) { EXPECT_EQ(g.GraphType, 4); }},
        {"NumPoints", "70000", [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 32767); }},
        {"NumPoints", "many", [](const CGraph& g) { EXPECT_EQ(g.NumPoints, 5); }},
        {"NumSets", "32000", [](const CGraph& g) { EXPECT_EQ(g.NumSets, 4194304 / 200) << "no more values than a chart draws"; }},
        {"FontSize", "-30000~99999~0~100", [](const CGraph& g) {
             EXPECT_EQ(g.FontSize.GetAt(0), -500) << "a fixed size stays fixed";
             EXPECT_EQ(g.FontSize.GetAt(1), 500);
             EXPECT_EQ(g.FontSize.GetAt(2), 50);
             EXPECT_EQ(g.FontSize.GetAt(3), 100);
         }},
        {"YAxisTicks", "32767~-4", [](const CGraph& g) {
             EXPECT_EQ(g.YAxisTicks.GetAt(0), 50);
             EXPECT_EQ(g.YAxisTicks.GetAt(1), 0);
         }},
        {"Rotation", "400", [](const CGraph& g) { EXPECT_EQ(g.Rotation, 180); }},
        {"Elevation", "-1e9", [](const CGraph& g) { EXPECT_EQ(g.Elevation, -60); }},
        {"True3DDepth", "5", [](const CGraph& g) { EXPECT_EQ(g.True3DDepth, 10); }},
        {"LegendSize", "300", [](const CGraph& g) { EXPECT_EQ(g.LegendSize, 100); }},
        {"Palette", "99", [](const CGraph& g) { EXPECT_EQ(g.Palette, 0); }},
        {"Background", "200~5", [](const CGraph& g) {
             EXPECT_EQ(g.Background.GetAt(0), 7);
             EXPECT_EQ(g.Background.GetAt(1), 5);
         }},
        {"CurveSteps", "nan", [](const CGraph& g) { EXPECT_EQ(g.CurveSteps, 50); }},
        {"XAxisTicks", "12 ticks", [](const CGraph& g) { EXPECT_EQ(g.XAxisTicks, 12); }},
    };
    ProfileFile f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        DeleteFileA(f.path.c_str());
        f.write("NumPoints", "200");
        f.write(c.key, c.text);
        f.write("LegendText", "North~South");
        ShownBoxes boxes;
        CGraph g;
        ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
        c.check(g);
        EXPECT_EQ(std::string(g.LegendText.GetAt(1)), "South") << "the rest read as it stands";
        ASSERT_EQ(ShownBoxes::texts().size(), 1u);
        EXPECT_EQ(ShownBoxes::texts()[0], "Some of the chart's settings in " + f.path +
                                              " were not values the chart can take, and were read within their ranges: " +
                                              c.key + ".");
    }

    // Many at once: one message naming them all.
    DeleteFileA(f.path.c_str());
    f.write("GraphType", "zz");
    f.write("NumPoints", "200");
    f.write("NumSets", "32000");
    f.write("FontSize", "-30000~99999");
    f.write("YAxisTicks", "32767");
    ShownBoxes boxes;
    CGraph g;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    ASSERT_EQ(ShownBoxes::texts().size(), 1u);
    EXPECT_NE(ShownBoxes::texts()[0].find("ranges: GraphType, FontSize, YAxisTicks, NumSets."), std::string::npos)
        << ShownBoxes::texts()[0];
}

// A line with a missing point, drawn by the real engine before a save and after the load:
// a gap both times, never a dip to the frame's zero line.
TEST(SettingsFile, AGapStaysAGapAfterALoad) {
    constexpr int kWidth = 480, kHeight = 360;
    ProfileFile f;
    ShownBoxes boxes;
    auto setUp = [](CGraph& g) {
        g.GraphType = 6;
        g.ColorData.SetAtGrow(0, 12);  // red
        g.NumSets = 1, g.NumPoints = 5;
    };
    // Columns that show the line's red, in runs; the lowest row of red.
    auto look = [&](CGraph& g, const char* name) {
        EXPECT_TRUE(g.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 10 + kWidth, 10 + kHeight}, nullptr, 0));
        const gswtest::Image image = gswtest::Screen(g.InnerWindow());
        image.Save(gswtest::PictureFolder() + "/settings-gap-" + name + ".png");
        int runs = 0, lowest = -1;
        bool inRun = false;
        for (int x = 0; x < image.width; ++x) {
            const auto rows = image.RowsOf(x, RGB(255, 0, 0));
            if (!rows.empty()) lowest = std::max(lowest, rows.back());
            if (!rows.empty() && !inRun) ++runs;
            inRun = !rows.empty();
        }
        return std::make_pair(runs, lowest * 1.0 / image.height);
    };
    for (const double missing : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(missing);
        CGraph a;
        setUp(a);
        const double values[] = {60, 70, missing, 75, 80};
        for (uint32_t p = 0; p < 5; ++p) a.GraphData.GetRow(0).SetAtGrow(p, values[p]);
        const auto before = look(a, "before");
        EXPECT_EQ(before.first, 2) << "two pieces of line";
        EXPECT_LT(before.second, 0.5) << "the line stays high";
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), true), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        const auto after = look(b, "after");
        EXPECT_EQ(after.first, 2) << "still two pieces";
        EXPECT_LT(after.second, 0.5) << "no dip to the zero line";
    }
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
}

// A value of the chart's data that is no number, or absent, is a missing point in every
// kind, from a settings file ("abc", an empty field, sets shorter than the chart's points)
// and from a host's data text ("abc", "n/a", "-", "12 units"): never a 0, nor the number
// it begins with, drawn as the user's. The load names the field and says it is missing.
TEST(SettingsFile, ValuesThatAreNoNumbersOrAbsentAreMissingPoints) {
    ProfileFile f;
    f.write("GraphType", "6");
    f.write("NumSets", "3");
    f.write("NumPoints", "3");
    f.write("GraphData", "1~abc~3^1~~3^4");
    ShownBoxes boxes;
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    CGraph& g = *chart;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{"Some values in " + f.path +
                                                            " are not numbers the chart can draw, and their points are "
                                                            "shown as missing: GraphData (\"abc\")."});
    g.DrawGraph();
    const auto handed = engine.Calls("GagSetValues");
    ASSERT_EQ(handed.size(), 1u);
    // Point by point: the third set holds its first point only.
    EXPECT_EQ(handed[0], "3, 3, [1 1 4 nan nan nan 3 3 nan]");

    // The host's data text: cells that are no numbers are missing points, alike.
    CGraph host;
    host.SetDataText("1\tabc\t3\r\nn/a\t-\t12 units\r\n5\t\t6");
    ASSERT_EQ(host.GraphData.GetSize(), 3u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double expected[3][3] = {{1, nan, 3}, {nan, nan, nan}, {5, nan, 6}};
    for (uint32_t s = 0; s < 3; ++s)
        for (uint32_t p = 0; p < 3; ++p) {
            const double v = host.GraphData.RowAt(s)->GetAt(p);
            EXPECT_TRUE(std::isnan(expected[s][p]) ? std::isnan(v) : v == expected[s][p]) << s << ", " << p << ": " << v;
        }
}

// A section that holds values but does not say whose they are (no RandomData key, as a
// person or another program writes it) holds the user's: they are drawn, never sample
// values over them, also in a chart whose host asked for sample values before.
TEST(SettingsFile, AFileWithValuesAndNoRandomDataKeyDrawsTheValues) {
    ProfileFile f;
    f.write("GraphType", "6");
    f.write("NumSets", "1");
    f.write("NumPoints", "3");
    f.write("GraphData", "10~20~30");
    RecordingEngine engine;
    auto chart = MakeChart(engine, false);
    CGraph& g = *chart;
    g.SetRandomData(1);
    ShownBoxes boxes;
    ASSERT_EQ(g.LoadGsp("Graph", f.path.c_str()), 1);
    g.DrawGraph();
    ASSERT_EQ(engine.Calls("GagSetValues").size(), 1u);
    EXPECT_EQ(engine.Calls("GagSetValues")[0], "3, 1, [10 20 30]");
    for (const std::string& call : engine.Calls("GswDrawText")) EXPECT_EQ(call.find("Sample values"), std::string::npos) << call;
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
}

// The float axis ends come back as themselves, the largest and smallest floats included
// (the fewest digits of FLT_MAX, "3.4028235e+38", lie above it as a double).
TEST(SettingsFile, FloatAxisEndsComeBackAsThemselves) {
    ProfileFile f;
    ShownBoxes boxes;
    const float ends[][2] = {{FLT_MAX, -FLT_MAX}, {FLT_MIN, -FLT_MIN}, {std::numeric_limits<float>::denorm_min(), 0.1f}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end[0]);
        CGraph a;
        a.XAxisMax = a.ZAxisMax = end[0];
        a.XAxisMin = a.ZAxisMin = end[1];
        ASSERT_EQ(a.SaveGsp("Graph", f.path.c_str(), false), 1);
        CGraph b;
        ASSERT_EQ(b.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(b.XAxisMax, end[0]);
        EXPECT_EQ(b.ZAxisMax, end[0]);
        EXPECT_EQ(b.XAxisMin, end[1]);
        EXPECT_EQ(b.ZAxisMin, end[1]);
    }
    EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{}) << "nothing read otherwise";
}

// A file another program holds open is in use: a save writes nothing, answers 0 and says
// so (never that not all settings could be saved); once the file is free, it saves.
// A file with two sections of the chart's name loads the first and says so.
TEST(SettingsFile, AFileInUseOrWithTwoChartSectionsIsToldAsSuch) {
    ProfileFile f;
    f.write("GraphType", "8");
    CGraph g;
    g.GraphType = 6;
    {
        ShownBoxes boxes;
        const HANDLE held = CreateFileA(f.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 0);
        CloseHandle(held);
        EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{"The chart's settings could not be saved in " + f.path +
                                                                ": the file is in use by another program."});
        EXPECT_EQ(f.read()["GraphType"], "8") << "nothing written";
    }
    {
        ShownBoxes boxes;
        EXPECT_EQ(g.SaveGsp("Graph", f.path.c_str(), false), 1);
        EXPECT_EQ(f.read()["GraphType"], "6");
        EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{});
    }
    {
        const HANDLE file = CreateFileA(f.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const std::string text = "[Graph]\r\nGraphType=3\r\n[Other]\r\nKey=1\r\n[Graph]\r\nGraphType=9\r\n";
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        ShownBoxes boxes;
        CGraph two;
        ASSERT_EQ(two.LoadGsp("Graph", f.path.c_str()), 1);
        EXPECT_EQ(two.GraphType, 3) << "the first section";
        EXPECT_EQ(ShownBoxes::texts(), std::vector<std::string>{f.path + " holds 2 sections [Graph]: the chart was loaded "
                                                                          "from the first, and the others were left out."});
    }
}

namespace {

// The other program's part: in the file's turn it reads the file, says so, waits for
// the word to go on and writes the file back whole with a section of its own, as a
// program's read-modify-write of a profile file does.
const char kOtherProgram[] = "VELMORA_CHART_OTHER_SAVE";

std::string eventName(const char* step) { return std::string("VelmoraChartOtherSave-") + step; }

}  // namespace

TEST(SettingsFileOther, WritesItsSectionInTheFilesTurn) {
    char path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(kOtherProgram, path, sizeof path);
    if (n == 0 || n >= sizeof path) GTEST_SKIP() << "the other program of SettingsFile.TwoProgramsSavingIntoOneFileKeepEachOthersSections";
    const HANDLE read = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName("read").c_str());
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, eventName("go").c_str());
    ASSERT_TRUE(read && go);
    const fileturn::Turn turn("ChartSettings", fileturn::FileIdentity(path), 30000);
    ASSERT_TRUE(turn.held());
    std::string bytes;
    {
        const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
        CloseHandle(file);
    }
    SetEvent(read);
    EXPECT_EQ(WaitForSingleObject(go, 60000), WAIT_OBJECT_0);
    bytes += "[Other]\r\nKey=1\r\n";
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    CloseHandle(read);
    CloseHandle(go);
}

// Two programs saving into sections of one settings file, stepped so that their writes
// meet: the other program has read the file in its turn and is about to write it back
// when the chart saves. The other goes on once the chart's save says that it waits for
// the file's turn (a save that does not wait ends first, and the other then writes over
// it). A save that answers 1 is in the file when both are done, and so is the other
// program's section.
TEST(SettingsFile, TwoProgramsSavingIntoOneFileKeepEachOthersSections) {
    ProfileFile f;
    f.write("Key", "0", "First");
    const HANDLE read = CreateEventA(nullptr, TRUE, FALSE, eventName("read").c_str());
    const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, eventName("go").c_str());
    const std::string turnName = fileturn::TurnName("ChartSettings", fileturn::FileIdentity(f.path));
    const HANDLE waiting = CreateEventA(nullptr, TRUE, FALSE, fileturn::WaitingName(turnName).c_str());
    SetEnvironmentVariableA(kOtherProgram, f.path.c_str());
    PROCESS_INFORMATION other{};
    const bool started = StartThisProgramAgain("SettingsFileOther.*", other);
    SetEnvironmentVariableA(kOtherProgram, nullptr);
    ASSERT_TRUE(started);
    const bool hasRead = WaitForSingleObject(read, 60000) == WAIT_OBJECT_0;
    EXPECT_TRUE(hasRead) << "the other program read the file";
    ShownBoxes boxes;
    CGraph g;
    g.GraphType = 6;
    int saved = -1;
    const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread save([&] {
        saved = g.SaveGsp("Graph", f.path.c_str(), false);
        SetEvent(done);
    });
    // The bound only ends a run in which neither comes.
    const HANDLE either[2] = {waiting, done};
    const DWORD first = WaitForMultipleObjects(2, either, FALSE, 60000);
    EXPECT_EQ(first, WAIT_OBJECT_0) << (first == WAIT_OBJECT_0 + 1 ? "the save ended while the other program held the file"
                                                                     : "the save neither waited nor ended");
    SetEvent(go);
    save.join();
    CloseHandle(done);
    CloseHandle(waiting);
    EXPECT_EQ(WaitForSingleObject(other.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(other.hProcess, &code);
    EXPECT_EQ(code, 0u) << "the other program wrote its section";
    CloseHandle(other.hThread);
    CloseHandle(other.hProcess);
    CloseHandle(read);
    CloseHandle(go);
    ASSERT_EQ(saved, 1);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, f.path.c_str());
    EXPECT_EQ(f.read()["GraphType"], "6") << "the chart's save is in the file";
    EXPECT_EQ(f.read("Other")["Key"], "1") << "so is the other program's section";
    EXPECT_EQ(f.read("First")["Key"], "0");
}
