// The sample chart of a definition and the report chart's page picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dib_capture.h"
#include "metafile_texts.h"
#include "ferrity.h"
#include "goom_client.h"
#include "zorvath.h"

// The report chart class and the tests' parent class, registered once.
void EnsureRepGraphClassForTests();

namespace {

// Copies into standard strings so that gtest can compare whole lists and print both on a mismatch.
std::vector<std::string> Texts(const CGraphStringArray& a) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < a.GetSize(); ++i) out.emplace_back(a.GetAt(i));
    return out;
}

CString Label(const char* name, int32_t type, uint16_t options, uint32_t i, uint32_t g, uint32_t k) {
    CGGraphField f;
    f.name = name;
    f.dataType = type;
    f.options = options;
    CString target;
    AppendSampleLabel(target, f, i, g, k);
    return target;
}

}  // namespace

TEST(SampleChart, LabelsFollowTheFieldsOptions) {
    // The index j picks the sample value: a number prints j + 1, a letter counts from A and a date
    // comes from a list. With options 3 and groups of 2, i = 4 gives j = 4 / 2 = 2 and the letter
    // C, while i = 1 repeats the value of i = 0 and gives an empty label. At level k = 1, i = 3
    // gives j = 1, the second date.
    const struct {
        uint16_t options;
        int32_t type;
        uint32_t i, g, k;
        const char* expected;
    } cases[] = {
        {1, 0, 3, 1, 0, "N 4"},           // j = i
        {3, 0, 1, 2, 0, ""},              // a repeat left out
        {3, 2, 4, 2, 0, "N C"},           // j = i / g
        {1, 1, 3, 1, 1, "N 3/15/94"},     // at a lower level j alternates
        {5, 0, 0, 1, 0, "N 5"},           // descending: 4 - j
        {5, 0, 1, 2, 0, "N 2"},           // descending in groups: 1 - j
        {5, 0, 2, 1, 1, "N 2"},           // descending at a lower level: 1 - j
        {9, 2, 0, 1, 0, "N C"},           // unsorted: 2, 1, 4, 0, 3
        {9, 2, 2, 1, 0, "N E"},
        {1, 7, 2, 1, 0, "N"},             // another type: the name alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Label("N", c.type, c.options, c.i, c.g, c.k)), c.expected)
            << c.options << " " << c.i << " " << c.g << " " << c.k;
    // A target that already holds text gets a blank before the label; the empty targets in Label
    // get none.
    CString joined = "first";
    CGGraphField f;
    f.name = "N";
    AppendSampleLabel(joined, f, 0, 1, 0);
    EXPECT_EQ(std::string(joined), "first N 1");
}

TEST(SampleChart, RebuildsSizesLabelsAndLegendsFromTheDefinition) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*define)(CGGraphDefinition&);
        int16_t type;
        int16_t points, sets;
        Strings labels, legends;
    };
    const Case cases[] = {
        {"nothing chosen", [](CGGraphDefinition&) {}, 3, 5, 1, {}, {}},
        {"one date category",
         [](CGGraphDefinition& d) { d.AddCategory("Day", 1)->options = 1; },
         3, 5, 1,
         {"Day 3/13/94", "Day 3/15/94", "Day 3/21/94", "Day 4/2/94", "Day 4/11/94"}, {}},
        {"two categories",
         [](CGGraphDefinition& d) {
             // Two levels of two values make 2 * 2 = 4 points. A changes every second point, and
             // the default options leave its repeat out, so points 2 and 4 read "B 2" alone.
             d.AddCategory("A", 0);
             d.AddCategory("B", 0);
         },
         3, 4, 1, {"A 1 B 1", "B 2", "A 2 B 1", "B 2"}, {}},
        {"a descending category",
         [](CGGraphDefinition& d) { d.AddCategory("N", 0)->options = 5; },
         3, 5, 1, {"N 5", "N 4", "N 3", "N 2", "N 1"}, {}},
        {"values and statistics without categories",
         [](CGGraphDefinition& d) {
             // Without categories the values become the points and the statistics the sets. Labels
             // use the heading, so the value Count appears as "Orders".
             d.AddValue("Amount");
             d.AddValue("Count")->text = "Orders";
             d.AddStatistic("Sum");
             d.AddStatistic("Mean");
         },
         3, 2, 2, {"Amount", "Orders"}, {"Sum", "Mean"}},
        {"statistics alone",
         [](CGGraphDefinition& d) {
             // With no values either, the statistics move to the points and a single set remains.
             for (const char* s : {"Sum", "Min", "Max"}) d.AddStatistic(s);
         },
         3, 3, 1, {"Sum", "Min", "Max"}, {}},
        {"a category and a series",
         [](CGGraphDefinition& d) {
             // The series supplies two sets. One value and one statistic would add the same words
             // to both legends, and they are left out.
             d.AddCategory("City", 2)->options = 1;
             d.AddSeries("Year", 0);
             d.AddValue("Amount");
             d.AddStatistic("Sum");
         },
         3, 5, 2, {"City A", "City B", "City C", "City D", "City E"}, {"Year 1", "Year 2"}},
        {"a series, two values and two statistics",
         [](CGGraphDefinition& d) {
             // 2 series values * 2 values * 2 statistics = 8 sets, with the statistic changing
             // fastest and the series slowest. Options 1 keeps "Year 1" in the legends where it
             // repeats.
             d.AddCategory("City", 2)->options = 1;
             d.AddSeries("Year", 0)->options = 1;
             d.AddValue("Amount");
             d.AddValue("Tax");
             d.AddStatistic("Sum");
             d.AddStatistic("Max");
         },
         3, 5, 8, {"City A", "City B", "City C", "City D", "City E"},
         {"Year 1 Amount Sum", "Year 1 Amount Max", "Year 1 Tax Sum", "Year 1 Tax Max", "Year 2 Amount Sum",
          "Year 2 Amount Max", "Year 2 Tax Sum", "Year 2 Tax Max"}},
        {"a pie takes its categories as legends",
         [](CGGraphDefinition& d) { d.AddCategory("City", 2)->options = 1; },
         1, 5, 1, {}, {"City A", "City B", "City C", "City D", "City E"}},
        {"summary data names its sets",
         [](CGGraphDefinition& d) {
             // The statistics alone name the sets here; the value "Amount" appears in no legend.
             // With options 0 the five points still get their labels, but empty ones.
             d.SetSummaryData(1);
             d.AddCategory("City", 2)->options = 0;
             d.AddValue("Amount");
             d.AddStatistic("Sum");
             d.AddStatistic("Max");
         },
         3, 5, 2, {"", "", "", "", ""}, {"Sum", "Max"}},
        {"summary data without statistics still has a set",
         [](CGGraphDefinition& d) {
             d.SetSummaryData(1);
             d.AddCategory("City", 2)->options = 0;
         },
         3, 5, 1, {"", "", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGGraphDefinition d;
        c.define(d);
        CGraph chart;
        // The type is set before the build because it decides where the names go: type 1 puts the
        // category names into the legends and leaves the labels empty.
        chart.GraphType = c.type;
        // Old data and a stale label go in first, so the checks show that the build replaces what
        // the chart held.
        chart.GraphData.Resize(3, 3);
        chart.LabelText.Add("stale");
        BuildSampleChart(chart, d);
        EXPECT_EQ(chart.NumPoints, c.points);
        EXPECT_EQ(chart.NumSets, c.sets);
        EXPECT_EQ(Texts(chart.LabelText), c.labels);
        EXPECT_EQ(Texts(chart.LegendText), c.legends);
        EXPECT_EQ(chart.GraphData.GetSize(), 0u) << "random values";
    }

    // Many levels: the counts stay within the chart's 16-bit sizes.
    CGGraphDefinition many;
    // At two values a level, as in the two-category case, 20 levels come to 1,048,576 points. The
    // low 16 bits of that are 0, so the checks for more than 0 would catch a plain narrowing.
    for (int i = 0; i < 20; ++i) many.AddCategory("C", 0)->options = 0;
    for (int i = 0; i < 20; ++i) many.AddSeries("S", 0)->options = 0;
    for (int i = 0; i < 300; ++i) many.AddValue("V");
    CGraph chart;
    BuildSampleChart(chart, many);
    EXPECT_GT(chart.NumPoints, 0);
    EXPECT_LE(chart.NumPoints, 32767);
    EXPECT_GT(chart.NumSets, 0);
    // The labels must follow the limited count, not the number the levels would give.
    EXPECT_EQ(chart.LabelText.GetSize(), static_cast<uint32_t>(chart.NumPoints));
}

namespace {

// An empty kind means that no object was made; drawn tells whether the object left a mark when it
// was played.
struct Rendered {
    std::string kind, texts;
    bool drawn = false;
};

// The window has to be of the registered chart class, so EnsureRepGraphClassForTests must have run
// before. The picture object outlives the window: it is examined after DestroyWindow and deleted
// at the end.
Rendered Render(int16_t backdropStyle, bool data, GoomClient client) {
    HWND window = CreateWindowExA(0, GRE_CHART_CLASS, "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    auto* z = static_cast<CZorvathGraph*>(CWnd::FromHandlePermanent(window));
    Rendered out;
    if (!z || !z->m_chart) return out;
    z->m_chart->BackdropStyle = backdropStyle;
    z->m_chart->Backdrop = "";
    if (data) {
        SendMessageA(window, WM_RG_SET_HAS_DATA, 1, 0);
        // The size goes in before the values: 3 points in the low word and 1 set in the high word.
        // The loop then sends 10, 20 and 30.
        SendMessageA(window, WM_RG_SET_SIZE, 0, MAKELONG(3, 1));
        for (WPARAM i = 0; i < 3; ++i) {
            const double v = 10.0 * (i + 1);
            // The message carries the address of a local, which works because SendMessage returns
            // after the window has handled it.
            SendMessageA(window, WM_RG_SET_VALUE, i, reinterpret_cast<LPARAM>(&v));
        }
    }
    const auto object = static_cast<GoomObject>(SendMessageA(window, WM_RG_RENDER_PICTURE, 0, static_cast<LPARAM>(client)));
    DestroyWindow(window);
    if (!object) return out;
    char description[64] = {};
    GoomGetObjectDescription(object, description, sizeof description);
    out.kind = description;
    METAFILEPICT picture = {};
    if (GoomGetMetafilePicture(object, nullptr, &picture)) {
        // The metafile handle is released here once its texts are read. If there is no metafile
        // picture, texts stays empty.
        out.texts = MetafileTexts(picture.hMF);
        DeleteMetaFile(picture.hMF);
    }
    const std::vector<uint8_t> rgb = DrawnRgb(160, 120, [&](HDC dc) {
        const RECT r = {0, 0, 160, 120};
        return GoomDrawObject(object, dc, &r, 0, 0) != 0;
    });
    // Counts a byte other than 255 as a mark, which relies on the surface being white before the
    // object is drawn.
    for (uint8_t b : rgb) out.drawn = out.drawn || b != 255;
    GoomDeleteObject(object);
    return out;
}

}  // namespace

TEST(ReportChartPicture, AMetafileOrABitmapWithTheCaptionOnlyWithoutData) {
    EnsureRepGraphClassForTests();
    GoomTestClient client;
    ASSERT_NE(client.id, 0u);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // Counts the matching files in the temporary folder. GetTempPathA ends the path with a
    // backslash, so the pattern can be appended directly, and the loop counts first because
    // FindFirstFileA has already found one file.
    const auto leftovers = [&] {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((std::string(folder) + "rgf*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return 0;
        int n = 0;
        do ++n;
        while (FindNextFileA(h, &found));
        FindClose(h);
        return n;
    };
    // The later counts are compared with this one and not with 0, since matching files may have
    // been there before the test.
    const int before = leftovers();

    const Rendered sample = Render(0, false, client.id);
    EXPECT_NE(sample.kind.find("Metafile"), std::string::npos) << sample.kind;
    EXPECT_NE(sample.texts.find("SAMPLE GRAPH|"), std::string::npos) << sample.texts;
    EXPECT_NE(sample.texts.find("No data source defined.|"), std::string::npos);
    EXPECT_TRUE(sample.drawn);

    const Rendered fed = Render(4, true, client.id);
    EXPECT_NE(fed.kind.find("Metafile"), std::string::npos) << fed.kind;
    EXPECT_EQ(fed.texts.find("SAMPLE GRAPH"), std::string::npos) << "data present: no caption";
    EXPECT_TRUE(fed.drawn);

    const Rendered bitmap = Render(1, true, client.id);
    EXPECT_NE(bitmap.kind.find("Bitmap"), std::string::npos) << bitmap.kind;
    EXPECT_TRUE(bitmap.drawn);

    EXPECT_EQ(leftovers(), before) << "the picture file is always deleted";
    // Client 0 stands for no registered client, so the request yields no object and Render returns
    // with an empty kind.
    EXPECT_EQ(Render(0, true, 0).kind, "") << "a paste refused gives no object, and no file stays";
    EXPECT_EQ(leftovers(), before);
}
