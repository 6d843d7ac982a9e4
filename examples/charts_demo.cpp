// A host program over the chart library: each of the 22 kinds of chart drawn in a
// 480 x 360 chart window on the screen, captured from the screen as type-NN.png, the
// same page taken as a Windows metafile from the charting engine and played into
// type-NN-wmf.png, and all of them on one contact sheet, gallery.png. Two more show what
// the axes and lines carry beyond their numbers: overlay.png (an overlay of two sets on
// a second axis, label texts on both Y axes, a missing point) and error-bars.png (a
// scatter with error bars in Y and in X).
//
// Usage: charts_demo [output folder]   (default: the current folder)
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cgraph.h"
#include "chartengine.h"
#include "dib_capture.h"
#include "output_folder.h"
#include "png_writer.h"

namespace {

constexpr int kWidth = 480, kHeight = 360;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

const char* const kNames[23] = {"",          "Pie",           "3-D Pie",     "Bar",         "3-D Bar",
                                "Gantt",     "Line",          "Log Line",    "Area",        "Scatter",
                                "Polar",     "High-Low",      "Bubble",      "3-D Tape",    "3-D Area",
                                "Log-Log Line", "Log-X Line", "Box-Whisker", "Open-High-Low-Close", "Candlestick",
                                "3-D Surface", "3-D Scatter", "Time Series"};

Picture fromDc(HDC source, int x, int y, int width, int height) { return {width, height, CaptureRgb(source, x, y, width, height)}; }

Picture fromScreen(HWND window) {
    MSG msg;
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    POINT at = {0, 0};
    ClientToScreen(window, &at);
    HDC screen = GetDC(nullptr);
    Picture picture = fromDc(screen, at.x, at.y, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The chart's page as a Windows metafile, played into a white bitmap of the window's size.
Picture fromMetafile(const CGraph& chart) {
    const GswTable& engine = ChartEngine();
    engine.GswSelectPage(chart.PageHandle(), 0);
    const INT_PTR value = engine.GswReadPageValue(GSW_PAGE_METAFILE);
    if (value == -1) return {};
    HMETAFILE metafile = reinterpret_cast<HMETAFILE>(value);
    Picture picture{kWidth, kHeight, MetafileRgb(metafile, kWidth, kHeight)};
    DeleteMetaFile(metafile);
    return picture;
}

void setRows(CGraph& chart, int sets, int points, double (*value)(int set, int point)) {
    chart.GraphData.RemoveAll();
    for (int s = 0; s < sets; ++s)
        for (int p = 0; p < points; ++p) chart.GraphData.GetRow(static_cast<uint32_t>(s)).SetAtGrow(static_cast<uint32_t>(p), value(s, p));
    chart.GraphData.SetPointCount(static_cast<uint32_t>(points));
    chart.NumSets = static_cast<int16_t>(sets);
    chart.NumPoints = static_cast<int16_t>(points);
}

// Sample data that reads well for each kind; the high-low kinds, Gantt and box-whisker
// take the chart's own random sample values, which keep their relations.
void sample(CGraph& chart, int type) {
    static const char* const months[6] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    static const char* const regions[4] = {"North", "South", "East", "West"};
    chart.GraphType = static_cast<int16_t>(type);
    chart.GraphTitle = kNames[type];
    std::srand(7);
    switch (type) {
    case 1: case 2:
        setRows(chart, 1, 5, [](int, int p) { return 12.0 + 7 * p % 13 + p * 3; });
        for (int i = 0; i < 5; ++i) chart.LabelText.Add(months[i]);
        chart.ExtraData.GetRow(0).SetAtGrow(1, 1);
        chart.GraphStyle = 4;
        break;
    case 5: case 11: case 17: case 18: case 19:
        chart.NumPoints = 6;
        chart.NumSets = type == 5 ? 3 : 1;
        if (type == 5) chart.GraphStyle = 1;
        break;
    case 9:
        setRows(chart, 2, 12, [](int s, int p) { return 10 + p * (s ? 2.5 : 5) + 8 * std::sin(p * 1.7 + s); });
        chart.GraphStyle = 2;
        chart.LineStats = 0x10;
        chart.CurveOrder = 2;
        break;
    case 10:
        setRows(chart, 2, 8, [](int s, int p) { return 30 + 15 * std::cos(p * 0.8 + s * 2.0) + 10 * s; });
        chart.GraphStyle = 5;
        break;
    case 12:
        setRows(chart, 2, 6, [](int, int p) { return 20.0 + (p * 37) % 50; });
        chart.XPosData.Resize(2, 6);
        for (int p = 0; p < 6; ++p) {
            chart.XPosData.GetRow(0).ElementAt(static_cast<uint32_t>(p)) = 5 + p * 15;
            chart.XPosData.GetRow(1).ElementAt(static_cast<uint32_t>(p)) = 3 + (p * 7) % 11;
        }
        break;
    case 20:
        setRows(chart, 8, 10, [](int s, int p) { return 50 + 30 * std::sin(p * 0.6) * std::cos(s * 0.5); });
        chart.Rotation = 35;
        chart.Elevation = 30;
        break;
    case 21:
        setRows(chart, 3, 8, [](int s, int p) { return 15 + s * 20 + 10 * std::sin(p + s); });
        chart.GraphStyle = 1;
        chart.Elevation = 20;
        break;
    case 22:
        setRows(chart, 2, 20, [](int s, int p) { return 40 * std::sin(p * 0.4 + s * 1.5) + (s ? 20 : -10); });
        chart.YAxisStyle.ElementAt(0) = 2;
        chart.YAxisMax.ElementAt(0) = 100;
        chart.YAxisMin.ElementAt(0) = -100;
        break;
    default:
        setRows(chart, 3, 6, [](int s, int p) { return 15 + 10 * s + 12 * std::sin(p * 0.9 + s) + p * 2; });
        for (int i = 0; i < 6; ++i) chart.LabelText.Add(months[i]);
        break;
    }
    if (type == 4 || type == 13 || type == 14 || type == 20 || type == 21) {
        chart.Elevation = chart.Elevation ? chart.Elevation : 25;
        chart.CageFlip = 1;
        if (type == 4) chart.GraphStyle = 6;
    }
    if (type != 1 && type != 2 && type != 11 && type != 17 && type != 18 && type != 19 && type != 12)
        for (int s = 0; s < std::min<int>(chart.NumSets, 4); ++s) chart.LegendText.Add(regions[s]);
    chart.GridStyle = type == 6 || type == 8 || type == 22 ? 1 : 0;
    chart.Background.ElementAt(0) = 15;
}

// A line of two sets with a missing point, an overlay of two sets on a second axis and
// label texts on both Y axes.
void overlayLines(CGraph& chart) {
    static const char* const left[5] = {"none", "few", "some", "many", "most"};
    static const char* const right[3] = {"calm", "brisk", "gale"};
    chart.GraphType = 6;
    chart.GraphTitle = "Overlay of two sets";
    setRows(chart, 2, 6, [](int s, int p) { return 10 + 8 * s + 6 * std::sin(p * 0.9 + s); });
    chart.ExtraData.GetRow(0).SetAtGrow(3, 1);  // point 4 is missing from both lines
    chart.OverlayGraph = 2;
    chart.OverlayNumSets = 2;
    chart.OverlayGraphStyle = 1 | 4;  // symbols and lines
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 6; ++p)
            chart.OverlayData.GetRow(static_cast<uint32_t>(s)).SetAtGrow(static_cast<uint32_t>(p), 300 + 250 * s + 60 * std::cos(p + s));
    chart.OverlayData.SetPointCount(6);
    chart.YAxisStyle.ElementAt(0) = 2;
    chart.YAxisMax.ElementAt(0) = 40;
    chart.YAxisMin.ElementAt(0) = 0;
    chart.YAxisTicks.ElementAt(0) = 4;
    chart.YAxisStyle.ElementAt(1) = 2;
    chart.YAxisMax.ElementAt(1) = 1000;
    chart.YAxisMin.ElementAt(1) = 0;
    chart.YAxisTicks.ElementAt(1) = 2;
    for (int i = 0; i < 5; ++i) chart.YLabelText.GetRow(0).SetAtGrow(static_cast<uint32_t>(i), left[i]);
    for (int i = 0; i < 3; ++i) chart.YLabelText.GetRow(1).SetAtGrow(static_cast<uint32_t>(i), right[i]);
    for (const char* name : {"North", "South", "Wind", "Gusts"}) chart.LegendText.Add(name);
    chart.LegendPos = 2;
    chart.Background.ElementAt(0) = 15;
}

// A scatter with error bars of a fixed size in Y and of 10 % of the position in X.
void errorBars(CGraph& chart) {
    chart.GraphType = 9;
    chart.GraphTitle = "Error bars in Y and X";
    setRows(chart, 1, 8, [](int, int p) { return 20 + 6 * std::sin(p * 0.8) + p * 2; });
    chart.XPosData.Resize(1, 8);
    for (int p = 0; p < 8; ++p) chart.XPosData.GetRow(0).ElementAt(static_cast<uint32_t>(p)) = 5 + p * 6;
    chart.EBarSource.ElementAt(0) = 1;
    chart.EBarValue.ElementAt(0) = 3;
    chart.EBarSource.ElementAt(1) = 2;
    chart.EBarValue.ElementAt(1) = 10;
    chart.SymbolSize = 50;
    chart.Background.ElementAt(0) = 15;
}

bool save(const std::string& path, const Picture& p) { return !p.rgb.empty() && png::Write(path, p.width, p.height, p.rgb); }

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 && *argv[1] ? argv[1] : ".";
    if (!demo::OutputFolder(folder)) return 1;
    std::vector<Picture> shots;
    int written = 0;
    for (int type = 1; type <= 22; ++type) {
        CGraph chart;
        sample(chart, type);
        RECT frame = {40, 40, 40 + kWidth, 40 + kHeight};
        AdjustWindowRect(&frame, WS_POPUP | WS_BORDER, FALSE);
        if (!chart.Create("chart", WS_POPUP | WS_BORDER | WS_VISIBLE, frame, nullptr, 0)) {
            std::fprintf(stderr, "the chart window of type %d was not made\n", type);
            return 1;
        }
        UpdateWindow(chart);
        const Picture shot = fromScreen(chart.InnerWindow());
        char name[64];
        std::snprintf(name, sizeof name, "/type-%02d.png", type);
        written += save(folder + name, shot);
        std::snprintf(name, sizeof name, "/type-%02d-wmf.png", type);
        written += save(folder + name, fromMetafile(chart));
        shots.push_back(shot);
        std::printf("%2d %s\n", type, kNames[type]);
    }
    // The contact sheet: six to a row at half size.
    const int columns = 6, w = kWidth / 2, h = kHeight / 2, gap = 4;
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    Picture sheet{columns * (w + gap) + gap, rows * (h + gap) + gap, {}};
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 96);
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x0 = gap + static_cast<int>(i % columns) * (w + gap), y0 = gap + static_cast<int>(i / columns) * (h + gap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) sum += shots[i].rgb[((2 * y + dy) * kWidth + 2 * x + dx) * 3 + c];
                    sheet.rgb[((y0 + y) * sheet.width + x0 + x) * 3 + c] = static_cast<uint8_t>(sum / 4);
                }
    }
    written += save(folder + "/gallery.png", sheet);
    for (const auto& [name, define] : {std::make_pair("overlay", &overlayLines), std::make_pair("error-bars", &errorBars)}) {
        CGraph chart;
        define(chart);
        RECT frame = {40, 40, 40 + kWidth, 40 + kHeight};
        AdjustWindowRect(&frame, WS_POPUP | WS_BORDER, FALSE);
        if (!chart.Create("chart", WS_POPUP | WS_BORDER | WS_VISIBLE, frame, nullptr, 0)) return 1;
        UpdateWindow(chart);
        written += save(folder + "/" + name + ".png", fromScreen(chart.InnerWindow()));
    }
    std::printf("%d pictures in %s\n", written, folder.c_str());
    return written == 47 ? 0 : 1;
}
