// Charts on a log Y axis whose figures include zeros and negatives, drawn by the real
// engine in the chart window and as a report chart's page picture: such points are left
// out, and the axis runs over the positive figures alone.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dib_capture.h"
#include "goom_client.h"
#include "gsw.h"
#include "metafile_texts.h"
#include "pictures.h"
#include "zorvath.h"

void EnsureRepGraphClassForTests();

namespace {

constexpr int kWidth = 480, kHeight = 360;
constexpr int kRed = 12;  // palette index of the set's colour

struct LogCase {
    const char* what;
    std::vector<double> values;
    int drawn;                 // points with a symbol and a stick
    const char* lowest;        // the axis' first label
    const char* highest;       // and its last
};

// Labels are whole decades around the positive figures: 150 and 420 lie between 100 and 1000, 5
// and 3000 between 1 and 10000, and the lone 2500000 between 1000000 and 10000000.
const LogCase kCases[] = {
    {"monthly sales with months of none", {0, 150, 0, 420}, 2, "100", "1000"},
    {"a refund among sales", {-20, 5, 3000}, 2, "1", "10000"},
    {"one large figure among zeros", {0, 0, 0, 2500000, 0}, 1, "1000000", "10000000"},
};

// A log line chart with symbols and sticks, in red.
void logChart(CGraph& g) {
    g.GraphType = 7;
    g.GraphStyle = 3;
    g.ColorData.SetAtGrow(0, kRed);
}

std::set<std::string> textsOf(HMETAFILE picture) {
    std::set<std::string> out;
    std::istringstream in(MetafileTexts(picture));
    // The texts come in one string with '|' between them. Keeping them whole in a set means "1" is
    // not found inside "10", and a label drawn twice still counts as 1.
    for (std::string text; std::getline(in, text, '|');) out.insert(text);
    return out;
}

// Runs of columns that show the set's red: one per point drawn.
int redRuns(const gswtest::Image& image) {
    // Counts changes from a column without red to one with red. Red in columns 40 to 46 and again
    // in 200 to 206 gives 2. Two points whose symbols touch would count as one, so the cases need
    // points that stand apart.
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width; ++x) {
        const bool red = !image.RowsOf(x, RGB(255, 0, 0)).empty();
        if (red && !inRun) ++runs;
        inRun = red;
    }
    return runs;
}

gswtest::Image imageOf(const std::vector<uint8_t>& rgb, int width, int height) {
    gswtest::Image image;
    image.width = width, image.height = height;
    // Three bytes make one pixel, in the order given; the bound i + 2 leaves out an incomplete
    // group at the end instead of reading past it.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) image.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    return image;
}

void expectPicture(const LogCase& c, const std::set<std::string>& texts, const gswtest::Image& image) {
    EXPECT_EQ(texts.count("0.1"), 0u) << "no place kept for the figures the axis cannot show";
    EXPECT_EQ(texts.count(c.lowest), 1u) << "the axis starts at the decade of the smallest positive figure";
    EXPECT_EQ(texts.count(c.highest), 1u);
    EXPECT_EQ(redRuns(image), c.drawn) << "a point of zero or less has no symbol and no stick";
}

// Dispatches what is waiting in five rounds, with a pause after each, so that messages arriving a
// little later are handled before the window's picture is taken.
void pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

}  // namespace

TEST(LogAxis, ZerosAndNegativesAreLeftOutInTheWindowAndTheReportChart) {
    EnsureRepGraphClassForTests();
    GoomTestClient client;
    ASSERT_NE(client.id, 0u);
    for (const LogCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both routes take the number of points in 16 bits: NumPoints here, and the low word of
        // the size message for the report chart.
        const auto points = static_cast<int16_t>(c.values.size());
        {
            SCOPED_TRACE("chart window");
            CGraph chart;
            logChart(chart);
            chart.NumSets = 1;
            chart.NumPoints = points;
            for (uint32_t p = 0; p < c.values.size(); ++p) chart.GraphData.GetRow(0).SetAtGrow(p, c.values[p]);
            ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 10 + kWidth, 10 + kHeight}, nullptr, 0));
            pump();
            const auto picture = reinterpret_cast<HMETAFILE>(chart.ReadPageValue(GSW_PAGE_METAFILE));
            ASSERT_NE(picture, nullptr);
            const gswtest::Image image = gswtest::Screen(chart.InnerWindow());
            // The loop variable is a reference into kCases, so the subtraction gives the row's
            // index and a file name such as log-axis-0.png. A copy of the row would break this.
            // Saving comes before the checks, so the picture is there when one fails.
            image.Save(gswtest::PictureFolder() + "/log-axis-" + std::to_string(&c - kCases) + ".png");
            expectPicture(c, textsOf(picture), image);
            DeleteMetaFile(picture);
        }
        {
            SCOPED_TRACE("report chart");
            HWND window = CreateWindowExA(0, GRE_CHART_CLASS, "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
            // The lookup gives null when no C++ object is attached to the handle, hence the test
            // of z before its chart is touched.
            auto* z = static_cast<CZorvathGraph*>(CWnd::FromHandlePermanent(window));
            ASSERT_TRUE(z && z->m_chart);
            logChart(*z->m_chart);
            SendMessageA(window, WM_RG_SET_HAS_DATA, 1, 0);
            // The low word is the number of points and the high word the one set. The size is told
            // before the values, which then go in by point index.
            SendMessageA(window, WM_RG_SET_SIZE, 0, MAKELONG(points, 1));
            // The value travels as an address. SendMessageA returns after the window has handled
            // it, and the case's vector is not changed meanwhile, so the pointer holds for the
            // call.
            for (size_t p = 0; p < c.values.size(); ++p) SendMessageA(window, WM_RG_SET_VALUE, p, reinterpret_cast<LPARAM>(&c.values[p]));
            const auto object =
                static_cast<GoomObject>(SendMessageA(window, WM_RG_RENDER_PICTURE, 0, static_cast<LPARAM>(client.id)));
            // The rendered object is used after its window is gone. Destroying the window ahead of
            // the assertion also means that a failed render leaves no window behind for the next
            // case.
            DestroyWindow(window);
            ASSERT_NE(object, 0u);
            METAFILEPICT picture = {};
            ASSERT_TRUE(GoomGetMetafilePicture(object, nullptr, &picture));
            expectPicture(c, textsOf(picture.hMF), imageOf(MetafileRgb(picture.hMF, kWidth, kHeight), kWidth, kHeight));
            // The metafile obtained from the object is deleted here on its own, apart from the
            // object itself.
            DeleteMetaFile(picture.hMF);
            GoomDeleteObject(object);
        }
    }
}
