// The charting engine's insides: the session, the pages and the chart definition each
// page holds, shared by the page side (gswdll32.dll) and the definition side
// (gswag32.dll, which reaches the selected page through gsw::Definition()).
#pragma once
#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace gsw {

struct Axis {
    int flags = 0, ticks = 1, every = 1;
    double max = 0, min = 0;
};

struct FontSpec {
    int family = 1, style = 0, size = 100;  // family: name slot 1-4; style: 16 italic, 32 bold, 64 underline
};

struct View {
    int flags = 0, rotation = 30, elevation = 20, perspective = 50;
};

// A text placed by GswDrawText, kept with the chart and drawn with it.
struct PlacedText {
    double x = 0, y = 0;
    int align = 3, flags = 0, colour = 0;
    FontSpec font;
    std::string text;
};

struct Layer {
    bool set = false;
    int code = 0, flags = 0, stats = 0;
};

struct ErrorBars {
    bool set = false;
    int style = 0, source = 0;
    double value = 0;
};

// Everything one chart definition (GagBeginChart ... GagEndChart) gives.
struct Chart {
    int mode3d = 0;
    View view;
    bool viewSet = false;
    std::string mainTitle, bottomTitle, leftTitle, rightTitle;
    int gridLine[3] = {0, 0, 0}, gridColour[3] = {-1, -1, -1};
    Axis x, y, y2, z;
    bool y2Set = false;
    FontSpec fonts[4] = {{1, 0, 200}, {2, 0, 150}, {3, 0, 100}, {4, 0, 100}};
    int foreground[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // targets 1-14
    int graphAreaStyle = 0, graphAreaColour = -1;
    int titleStyle[4] = {0, 0, 0, 0}, titleColour[4] = {-1, -1, -1, -1}, titleTurn[4] = {0, 0, 0, 0};
    bool legendSet = false;
    int legendV = 0, legendH = 2, legendSize = 100, legendColour = -1, legendStyle = 0;
    int cageStyle = 0, cageWall = -1, cageEdge = -1;
    int depth = 100, xGap = 20, zGap = 20;
    int surfaceMin = 0, surfaceMax = 15, surfaceWall = 8;
    ErrorBars errorBars[2];
    int curveType = 0, curveOrder = 2, curveSteps = 50;
    Layer main, overlay;
    int mainPatterns = -1;  // patterns given when the main graph was set (-1: none yet)
    bool timeSeries = false;
    int tsFlags = 0;
    double tsMax = 0, tsMin = 0;
    // Data. Values are point-major: value of set s at point p at p * sets + s.
    int points = 0, sets = 0;
    std::vector<double> values;
    std::vector<int> extra, colours, patterns, symbols;
    std::vector<double> xPositions, zPositions;
    std::vector<std::string> pointLabels, legend, zLabels, axisLabels[2], dataLabels;
    int dataLabelMode = -1;
    std::vector<double> errorData[2];  // {plus, minus} per (point, set), point-major
    int errorSets[2] = {0, 0};
    std::vector<PlacedText> texts;
    std::array<double, 21> results{};
    bool resultsReady = false;  // results worked out for the data now held
};

struct HotSpot {
    RECT area;
    int set, point;
};

struct Page {
    HWND window = nullptr;
    WNDPROC windowProc = nullptr;
    double scale = 1;  // page units per pixel of the window
    double width = 0, height = 0;
    // Page settings.
    int palette = 0;
    std::array<COLORREF, 16> entries{};
    int background = 15;
    int option = 5;
    bool noClip = false;
    bool drawing = true;
    int hotSpots = 0;
    HWND notifyWindow = nullptr;
    UINT notifyMessage = 0;
    int notifyFlags = 0;
    int mousePointer = 0;
    double symbolSize = 0;
    std::string fontNames[5] = {"Arial", "Arial", "Arial", "Arial", "Arial"};
    FontSpec currentFont;
    // The chart: the definition being made, the last one ended, and its drawing.
    bool open = false;
    Chart building, chart;
    bool hasChart = false;
    // Readied for output (GswPreparePage): texts may then be drawn over the ended chart.
    bool readied = false;
    HMETAFILE picture = nullptr;  // a Windows metafile in pixels of the window
    std::vector<HotSpot> hotSpotAreas;
    // Backdrop: a picture drawn under the chart.
    HBITMAP backdropBitmap = nullptr;
    HENHMETAFILE backdropPicture = nullptr;
    int backdropMode = 0;
};

// The selected page, or null.
Page* SelectedPage();
// The selected page while a chart definition is open on it, or null.
Chart* Definition();
// Draws the page's ended chart: the retained picture and the window.
void EndChart(Page& page);
// The page's chart recorded as a Windows metafile of width x height pixels (window
// origin 0, 0 and that extent), or null.
HMETAFILE RecordPicture(const Page& page, int width, int height, std::vector<HotSpot>* hotSpots = nullptr);
// Plays a picture of the page into the rectangle of a device context.
void PlayPicture(HDC dc, HMETAFILE picture, const RECT& area);
// The page's colour of a palette index; -1 gives CLR_INVALID.
COLORREF Colour(const Page& page, int index);

// Draws the chart of the page into the device context: page unit u lands at
// origin + u * pixelsPerUnit. Hot spots are recorded when asked.
void Render(const Page& page, const Chart& chart, HDC dc, double pixelsPerUnit, POINT origin,
            std::vector<HotSpot>* hotSpots);

// Statistics of the chart's values into chart.results.
void ComputeResults(Chart& chart);

// The value at fraction f (0-1) of sorted values, between neighbours.
double Quantile(const std::vector<double>& sorted, double f);

// The screen's pixels per inch.
int ScreenDpi();

// Fitted curves: n points (x, y) of the curve of the given type through the data.
std::vector<std::pair<double, double>> FitCurve(int type, int order, int steps, const std::vector<double>& xs,
                                                const std::vector<double>& ys);

}  // namespace gsw
