// Charts drawn by the real engine in their windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "fixednumber.h"
#include "cgraph.h"
#include "gsw.h"
#include "pictures.h"

using gswtest::Image;
using gswtest::Similar;

namespace {

void pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

int count(const Image& image, COLORREF colour) {
    int n = 0;
    for (COLORREF c : image.pixels) n += Similar(c, colour, 8);
    return n;
}

void barData(CGraph& g) {
    g.GraphType = 3;
    g.NumSets = 1;
    g.NumPoints = 4;
    for (uint32_t p = 0; p < 4; ++p) g.GraphData.GetRow(0).SetAtGrow(p, p + 1.0);
    g.GraphData.SetPointCount(4);
    for (uint32_t p = 0; p < 4; ++p) g.ColorData.SetAtGrow(p, 12);
}

}  // namespace

TEST(GraphWindow, PaintsItsChartAndFollowsItsSize) {
    CGraph chart;
    barData(chart);
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 330, 250}, nullptr, 0));
    ASSERT_NE(chart.InnerWindow(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(chart.InnerWindow()), 1);
    EXPECT_FALSE(IsWindowEnabled(chart.InnerWindow())) << "enabled only for notices";
    pump();
    ASSERT_GE(chart.PageHandle(), 0) << "the first paint draws";
    const Image first = gswtest::Screen(chart.InnerWindow());
    first.Save(gswtest::PictureFolder() + "/chart-window.png");
    EXPECT_GT(count(first, RGB(255, 0, 0)), 1000) << "red bars";
    EXPECT_GT(count(first, RGB(192, 192, 192)), 10000) << "light grey background (colour 7)";

    // A new size makes a new page at the new size.
    SetWindowPos(chart, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
    const Image second = gswtest::Screen(chart.InnerWindow());
    EXPECT_EQ(second.width, 400);
    EXPECT_GT(count(second, RGB(255, 0, 0)), count(first, RGB(255, 0, 0)));

    // A background colour through the chart's property, drawn at once.
    chart.Background.ElementAt(0) = 14;
    chart.DoDrawMode(GRAPH_DRAW);
    pump();
    EXPECT_GT(count(gswtest::Screen(chart.InnerWindow()), RGB(255, 255, 0)), 10000);
}

TEST(GraphWindow, SeeThroughChartsAreNeverErased) {
    CGraph chart;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP, RECT{0, 0, 100, 80}, nullptr, 0));
    HDC dc = GetDC(chart);
    chart.SeeThru = 1;
    EXPECT_EQ(SendMessageA(chart, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(chart, dc);
}

// With hot spots on, a click on a bar posts the chart's notice with its set and point.
TEST(GraphWindow, HotSpotClickNamesTheBar) {
    CGraph chart;
    barData(chart);
    HWND listener = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    chart.SetNotifyWindow(listener, WM_APP + 3);
    chart.Hot.value = 1;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 330, 250}, nullptr, 0));
    pump();
    EXPECT_TRUE(IsWindowEnabled(chart.InnerWindow()));
    const Image image = gswtest::Screen(chart.InnerWindow());
    // The third bar from the left, at a third of its height above the base.
    std::vector<int> starts;
    const int y = image.height * 3 / 4;
    for (int x = 1; x < image.width; ++x)
        if (Similar(image.At(x, y), RGB(255, 0, 0), 8) && !Similar(image.At(x - 1, y), RGB(255, 0, 0), 8)) starts.push_back(x);
    ASSERT_EQ(starts.size(), 4u);
    SendMessageA(chart.InnerWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(starts[2] + 3, y));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, listener, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(HIWORD(msg.lParam), 0) << "set";
    EXPECT_EQ(LOWORD(msg.lParam), 2) << "point";
    DestroyWindow(listener);
}

namespace {

// Blobs of a colour, left to right: the centre and width of each run of columns that
// shows it.
struct Blob {
    int x, y, width;
};
std::vector<Blob> blobs(const Image& image, COLORREF colour) {
    std::vector<Blob> out;
    int from = -1, top = 0, bottom = 0;
    for (int x = 0; x <= image.width; ++x) {
        const auto rows = x < image.width ? image.RowsOf(x, colour) : std::vector<int>{};
        if (!rows.empty()) {
            if (from < 0) from = x, top = rows.front(), bottom = rows.back();
            top = std::min(top, rows.front()), bottom = std::max(bottom, rows.back());
        } else if (from >= 0) {
            out.push_back({(from + x - 1) / 2, (top + bottom) / 2, x - from});
            from = -1;
        }
    }
    return out;
}

void rows(CGraphDoubleTable& table, const std::vector<std::vector<double>>& values) {
    table.RemoveAll();
    for (size_t r = 0; r < values.size(); ++r)
        for (size_t p = 0; p < values[r].size(); ++p)
            table.GetRow(static_cast<uint32_t>(r)).SetAtGrow(static_cast<uint32_t>(p), values[r][p]);
}

// A chart of the type with values and X positions given by rows, without labels.
void positioned(CGraph& chart, int type, const std::vector<std::vector<double>>& values,
                const std::vector<std::vector<double>>& xs) {
    chart.GraphType = static_cast<int16_t>(type);
    chart.NumSets = static_cast<int16_t>(values.size());
    chart.NumPoints = static_cast<int16_t>(values[0].size());
    rows(chart.GraphData, values);
    chart.GraphData.SetPointCount(static_cast<uint32_t>(values[0].size()));
    rows(chart.XPosData, xs);
    chart.Labels = 0;
}

}  // namespace

// A row of X positions per set: each set's points stand at its own positions, and a
// click on one names its set and point.
TEST(GraphWindow, RowsOfXPositionsPlaceEachSetsPoints) {
    CGraph chart;
    positioned(chart, 9, {{2, 2, 2}, {6, 6, 6}}, {{1, 5, 9}, {3, 7, 11}});
    for (uint32_t s = 0; s < 2; ++s) chart.ColorData.SetAtGrow(s, s ? 9 : 12), chart.SymbolData.SetAtGrow(s, 7);
    HWND listener = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    chart.SetNotifyWindow(listener, WM_APP + 4);
    chart.Hot.value = 1;
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 410, 310}, nullptr, 0));
    pump();
    const Image image = gswtest::Screen(chart.InnerWindow());
    const auto red = blobs(image, RGB(255, 0, 0)), blue = blobs(image, RGB(0, 0, 255));
    ASSERT_EQ(red.size(), 3u);
    ASSERT_EQ(blue.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_LT(red[p].x, blue[p].x) << "X " << 1 + 4 * p << " before X " << 3 + 4 * p;
        if (p < 2) {
            EXPECT_LT(blue[p].x, red[p + 1].x) << "X " << 3 + 4 * p << " before X " << 5 + 4 * p;
        }
    }
    // Even steps of 2 along X: the six points stand evenly apart.
    const double step = (blue[2].x - red[0].x) / 5.0;
    EXPECT_NEAR(blue[0].x - red[0].x, step, 2);
    EXPECT_NEAR(red[2].x - blue[1].x, step, 2);
    for (int set = 0; set < 2; ++set)
        for (int p = 0; p < 3; ++p) {
            const Blob& b = (set ? blue : red)[p];
            SendMessageA(chart.InnerWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(b.x, b.y));
            MSG msg;
            ASSERT_TRUE(PeekMessageA(&msg, listener, WM_APP + 4, WM_APP + 4, PM_REMOVE)) << set << ", " << p;
            EXPECT_EQ(HIWORD(msg.lParam), set) << "set of point " << p;
            EXPECT_EQ(LOWORD(msg.lParam), p) << "point of set " << set;
        }
    DestroyWindow(listener);
}

// A bubble chart's second row of X positions gives each bubble its size: the bubbles
// stand at X 10, 20, 30 with the middle one the largest.
TEST(GraphWindow, BubbleSizesFollowTheirPositions) {
    CGraph chart;
    positioned(chart, 12, {{50, 50, 50}, {0, 0, 0}}, {{10, 20, 30}, {4, 100, 25}});
    for (uint32_t p = 0; p < 3; ++p) chart.ColorData.SetAtGrow(p, p == 0 ? 12 : (p == 1 ? 9 : 10));
    ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 410, 310}, nullptr, 0));
    pump();
    const Image image = gswtest::Screen(chart.InnerWindow());
    const auto red = blobs(image, RGB(255, 0, 0)), blue = blobs(image, RGB(0, 0, 255)), green = blobs(image, RGB(0, 255, 0));
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(blue.size(), 1u);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_LT(red[0].x, blue[0].x);
    EXPECT_LT(blue[0].x, green[0].x);
    EXPECT_NEAR(blue[0].x - red[0].x, green[0].x - blue[0].x, 3) << "X 10, 20, 30 evenly apart";
    // Areas as the sizes: radii in proportion to their square roots (0.2, 1, 0.5).
    EXPECT_NEAR(red[0].width / double(blue[0].width), 0.2, 0.06);
    EXPECT_NEAR(green[0].width / double(blue[0].width), 0.5, 0.06);
}

// A chart whose values leave its kind nothing to draw (losses on an area or stacked bars,
// which take no negatives; nothing above zero on a log axis or a polar chart) says "No
// values to show" in the middle of its plot, as a pie of losses does: dark letters stand
// where the frame was empty.
TEST(GraphWindow, NothingToDrawIsSaid) {
    const struct {
        const char* what;
        int type, style;
        std::vector<double> values;
    } cases[] = {
        {"area of losses", 8, 0, {-5, -12, -7, -3}},
        {"3-D area of losses", 14, 0, {-5, -12, -7, -3}},
        {"stacked bars of losses", 3, 2, {-5, -12, -7, -3}},
        {"polar of losses", 10, 0, {-5, -12, -7, -3}},
        {"log line of nothing above zero", 7, 0, {-5, 0, -7, -3}},
        {"log-log line of nothing above zero", 15, 0, {-5, 0, -7, -3}},
        {"pie of losses", 1, 0, {-5, -12, -7, -3}},
    };
    for (const auto& c : cases) {
        CGraph chart;
        rows(chart.GraphData, {c.values});
        chart.GraphType = static_cast<int16_t>(c.type);
        chart.GraphStyle = static_cast<int16_t>(c.style);
        chart.NumSets = 1;
        chart.NumPoints = static_cast<int16_t>(c.values.size());
        ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 490, 370}, nullptr, 0));
        pump();
        const Image image = gswtest::Screen(chart.InnerWindow());
        image.Save(gswtest::PictureFolder() + "/chart-nothing-" + std::to_string(c.type) + ".png");
        // The words among the page's texts, in the middle, and drawn there: dark pixels
        // inside their box (not lines or points of the chart elsewhere in the middle).
        const auto picture = reinterpret_cast<HMETAFILE>(chart.ReadPageValue(GSW_PAGE_METAFILE));
        ASSERT_NE(picture, nullptr) << c.what;
        const std::vector<gswtest::PageText> texts = gswtest::PlacedTexts(picture);
        DeleteMetaFile(picture);
        const auto said = std::find_if(texts.begin(), texts.end(), [](const gswtest::PageText& t) { return t.text == "No values to show"; });
        if (said == texts.end()) {
            ADD_FAILURE() << c.what << ": the words";
            continue;
        }
        const RECT& box = said->box;
        EXPECT_NEAR((box.left + box.right) / 2, image.width / 2, image.width / 8) << c.what;
        EXPECT_NEAR((box.top + box.bottom) / 2, image.height / 2, image.height / 6) << c.what;
        int dark = 0;
        for (int y = std::max<int>(0, box.top); y < std::min<int>(image.height, box.bottom); ++y)
            for (int x = std::max<int>(0, box.left); x < std::min<int>(image.width, box.right); ++x)
                dark += Similar(image.At(x, y), RGB(0, 0, 0), 60);
        EXPECT_GT(dark, 40) << c.what << ": the words drawn in their place";
    }
}

namespace {

// A value axis read from a chart's texts: the numbers standing left of `left`, each at
// the middle of its text; a value's row on the page by the line through them.
struct ValueRows {
    std::vector<std::pair<double, double>> ticks;  // value, row
    double At(double v) const {
        const auto& a = ticks.front();
        const auto& b = ticks.back();
        return a.second + (v - a.first) * (b.second - a.second) / (b.first - a.first);
    }
};

ValueRows valueRows(const std::vector<gswtest::PageText>& texts, int left) {
    ValueRows out;
    for (const auto& t : texts) {
        double v = 0;
        if (!fixednumber::Parse(t.text, v) || t.box.right > left) continue;
        out.ticks.emplace_back(v, (t.box.top + t.box.bottom) / 2.0);
    }
    std::sort(out.ticks.begin(), out.ticks.end());
    return out;
}

}  // namespace

// Box-whisker charts of one to six sets: the sets the chart is padded to (seven at least)
// are no values, so each box stands where its own values put it. Read on the page: the
// box's outline and median (black) at the rows of its quartiles and median on the value
// axis the chart labels, its fill (red) between them and nowhere else. A chart whose
// values are all missing says so.
TEST(GraphWindow, BoxWhiskersDrawTheirOwnValuesAlone) {
    const char* names[] = {"North", "South", "East"};
    for (int sets = 1; sets <= 7; ++sets) {
        const bool missing = sets == 7;  // three sets, every value missing
        SCOPED_TRACE(missing ? std::string("all missing") : std::to_string(sets) + " sets");
        const int S = missing ? 3 : sets;
        CGraph chart;
        chart.GraphType = 17;
        chart.GraphStyle = 1;  // without the samples' symbols
        chart.NumSets = static_cast<int16_t>(S);
        chart.NumPoints = 3;
        std::vector<std::vector<double>> values(S);
        for (int s = 0; s < S; ++s)
            for (int q = 0; q < 3; ++q)
                values[s].push_back(missing ? std::numeric_limits<double>::quiet_NaN() : 2000 + 150.0 * s + 500 * q);
        rows(chart.GraphData, values);
        chart.GraphData.SetPointCount(3);
        chart.ColorData.SetAtGrow(0, 12);
        for (uint32_t q = 0; q < 3; ++q) chart.LabelText.SetAtGrow(q, names[q]);
        ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 490, 370}, nullptr, 0));
        pump();
        const Image image = gswtest::Screen(chart.InnerWindow());
        image.Save(gswtest::PictureFolder() + "/chart-boxes-" + std::to_string(sets) + ".png");
        const auto picture = reinterpret_cast<HMETAFILE>(chart.ReadPageValue(GSW_PAGE_METAFILE));
        ASSERT_NE(picture, nullptr);
        const std::vector<gswtest::PageText> texts = gswtest::PlacedTexts(picture);
        DeleteMetaFile(picture);
        auto find = [&](const std::string& text) -> const gswtest::PageText* {
            for (const auto& t : texts)
                if (t.text == text) return &t;
            return nullptr;
        };
        if (missing) {
            const gswtest::PageText* said = find("No values to show");
            ASSERT_NE(said, nullptr) << "no box of zeros in place of the missing values";
            EXPECT_EQ(count(image, RGB(255, 0, 0)), 0) << "no box";
            continue;
        }
        // The slots' middles under the names; the value axis left of the first slot.
        double centres[3];
        for (int q = 0; q < 3; ++q) {
            const gswtest::PageText* t = find(names[q]);
            ASSERT_NE(t, nullptr) << names[q];
            centres[q] = (t->box.left + t->box.right) / 2.0;
        }
        const double slot = (centres[2] - centres[0]) / 2;
        const ValueRows axis = valueRows(texts, static_cast<int>(centres[0] - slot / 2));
        ASSERT_GE(axis.ticks.size(), 2u);
        EXPECT_GT(axis.ticks.front().first, 0) << "the axis floats round the values: no 0 among them";
        for (int q = 0; q < 3; ++q) {
            std::vector<double> v;
            for (int s = 0; s < S; ++s) v.push_back(values[s][q]);
            // The quartiles as the engine takes them (between samples, as for an even count).
            auto quantile = [&](double f) {
                const double at = f * (v.size() - 1);
                const size_t i = static_cast<size_t>(at);
                return i + 1 < v.size() ? v[i] + (at - i) * (v[i + 1] - v[i]) : v[i];
            };
            const double q1 = axis.At(quantile(0.25)), median = axis.At(quantile(0.5)), q3 = axis.At(quantile(0.75));
            // A column inside the box, clear of the whisker's caps.
            const int x = static_cast<int>(centres[q] - slot * 0.22);
            const std::vector<int> black = image.RowsOf(x, RGB(0, 0, 0)), red = image.RowsOf(x, RGB(255, 0, 0));
            for (double row : {q1, median, q3}) {
                const bool lined = std::any_of(black.begin(), black.end(), [&](int y) { return std::abs(y - row) <= 2; });
                EXPECT_TRUE(lined) << names[q] << ": a line at row " << row;
            }
            for (int y : red) EXPECT_TRUE(y >= q3 - 2 && y <= q1 + 2) << names[q] << ": fill at row " << y << " outside " << q3 << "-" << q1;
            if (S >= 2) {
                EXPECT_FALSE(red.empty()) << names[q] << ": the box's fill";
            }
        }
    }
}

// The kinds that take no negatives (stacked bars, areas, polar, Gantt, pies) draw a loss
// among gains as 0: the chart says so on its page, and only where it did. Bars that are
// not stacked and lines draw their losses, and say nothing.
TEST(GraphWindow, ALossDrawnAsZeroIsSaid) {
    const struct {
        const char* what;
        int type, style;
        std::vector<std::vector<double>> values;
        bool said;
    } cases[] = {
        {"stacked bars with a loss", 3, 2, {{12, -4, 9, 15}, {5, 6, 7, 8}}, true},
        {"bars stacked to 100 % with a loss", 3, 4, {{12, 4, 9, 15}, {5, -6, 7, 8}}, true},
        {"area with a loss", 8, 0, {{12, -4, 9, 15}}, true},
        {"3-D area with a loss", 14, 0, {{12, -4, 9, 15}}, true},
        {"polar with a loss", 10, 0, {{12, -4, 9, 15}}, true},
        {"Gantt with a stage ending below zero", 5, 0, {{2, 3, 1, 4}, {6, -1, 5, 9}}, true},
        {"pie with a loss", 1, 0, {{12, -4, 9, 15}}, true},
        {"stacked bars of gains", 3, 2, {{12, 4, 9, 15}, {5, 6, 7, 8}}, false},
        {"bars side by side with a loss", 3, 0, {{12, -4, 9, 15}, {5, 6, 7, 8}}, false},
        {"line with a loss", 6, 0, {{12, -4, 9, 15}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGraph chart;
        rows(chart.GraphData, c.values);
        chart.GraphType = static_cast<int16_t>(c.type);
        chart.GraphStyle = static_cast<int16_t>(c.style);
        chart.NumSets = static_cast<int16_t>(c.values.size());
        chart.NumPoints = static_cast<int16_t>(c.values[0].size());
        ASSERT_TRUE(chart.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 490, 370}, nullptr, 0));
        pump();
        const Image image = gswtest::Screen(chart.InnerWindow());
        image.Save(gswtest::PictureFolder() + "/chart-losses-" + std::to_string(&c - cases) + ".png");
        const auto picture = reinterpret_cast<HMETAFILE>(chart.ReadPageValue(GSW_PAGE_METAFILE));
        ASSERT_NE(picture, nullptr);
        const std::vector<gswtest::PageText> texts = gswtest::PlacedTexts(picture);
        DeleteMetaFile(picture);
        const auto note = std::find_if(texts.begin(), texts.end(),
                                       [](const gswtest::PageText& t) { return t.text == "Negative values are drawn as 0"; });
        EXPECT_EQ(note != texts.end(), c.said);
        if (note == texts.end()) continue;
        // Whole on the page, in its own place: no other text under it, and drawn.
        const RECT& box = note->box;
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= image.width && box.bottom <= image.height);
        for (const auto& t : texts)
            if (&t != &*note) {
                const bool apart = t.box.right <= box.left || t.box.left >= box.right || t.box.bottom <= box.top || t.box.top >= box.bottom;
                EXPECT_TRUE(apart) << "\"" << t.text << "\" under the note";
            }
        int ink = 0;
        for (int y = std::max<int>(0, box.top); y < std::min<int>(image.height, box.bottom); ++y)
            for (int x = std::max<int>(0, box.left); x < std::min<int>(image.width, box.right); ++x)
                ink += !Similar(image.At(x, y), image.At(std::max<int>(0, box.left - 2), std::max<int>(0, box.top)), 40);
        EXPECT_GT(ink, 30) << "the note is drawn";
    }
}
