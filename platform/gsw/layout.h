// What every kind of chart shares while it is drawn: the chart's data read by set and
// point, the default colours, the value scales with their ticks, and the drawing
// context of one chart (painter, plot frame, text fonts and colours).
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "gsw.h"
#include "painter.h"

namespace gsw {

struct Box {
    double l = 0, t = 0, r = 0, b = 0;
    double w() const { return r - l; }
    double h() const { return b - t; }
};

// A value axis: its range, tick step and whether it counts in decades.
struct Scale {
    double min = 0, max = 1, step = 0.2;
    bool log = false;
    // An end kept at the values' own end (a step past it would pass the largest double):
    // no multiple of the step, so the ticks start at the first multiple after min.
    bool endKept = false;
    // The value's position between a (at min) and b (at max).
    double At(double v, double a, double b) const;
    std::vector<double> Ticks() const;
    // A tick's label: with the figures that the scale's step needs, in exponent form on a
    // scale of values too small or too large for plain figures.
    std::string Label(double v) const;
};

// A number as labels write it (to at most fifteen figures; exponent form where six
// decimals or fifteen figures cannot hold it).
std::string NumberText(double v);

// A scale over lo..hi: automatic unless the axis flags ask for the user's range;
// zero is kept in range unless the axis has a variable origin.
Scale MakeScale(double lo, double hi, const Axis& axis, bool log);

// Solids narrower than this many pixels are drawn without a black outline.
constexpr int kOutlinedSolid = 4;

// The graph's kinds, as the code of GagSetGraph names them.
enum Kind {
    kPie = 1, kPie3D = 2, kBar = 3, kBar3D = 4, kGantt = 5, kLine = 6, kLogLine = 7, kArea = 8, kScatter = 9,
    kPolar = 10, kHighLow = 11, kBubble = 12, kTape = 13, kArea3D = 14, kLogLogLine = 15, kLogXLine = 16,
    kBoxWhisker = 17, kOpenHighLow = 18, kCandle = 19, kSurface = 20, kScatter3D = 21, kTimeSeries = 22
};

// The drawing of one chart.
struct Drawing {
    Drawing(const Page& page, const Chart& chart, Painter& painter, std::vector<HotSpot>* hotSpots);

    const Page& page;
    const Chart& chart;
    Painter& p;
    std::vector<HotSpot>* hotSpots;
    int kind = 0;
    int flags = 0;       // F of the main graph
    int sets = 0;        // sets of the main graph (the overlay's come after them)
    int overlaySets = 0;
    int items = 0;       // items of the main graph (sets, or points where it colours by point);
                         // the overlay's items follow them
    Box plot;            // the plot frame, in page units
    Box area;            // the graph area: the plot frame with its axes' labels stands inside it
    double symbol = 0;   // symbol radius, in page units

    double Value(int set, int point) const;
    bool Mono() const { return (flags & GSW_F_MONO) != 0; }
    // Whether a solid this wide (page units) has a black outline: on one a few pixels
    // narrow the black would be all that shows.
    bool Outlined(double width) const { return p.Len(width) >= kOutlinedSolid; }
    // Colour of an item (a set, or a point where the chart colours by point).
    COLORREF ItemColour(int item) const;
    int ItemPattern(int item) const;
    int ItemSymbol(int item) const;
    // How often the default colours have gone round before an item's (0 for an item with
    // a colour of its own): past the first round an item shares its colour with another
    // and is told apart by its pattern, or, drawn as a line, by the symbols at its points.
    int Round(int item) const;
    bool Repeated(int item) const { return Round(item) > 0; }
    COLORREF TextColour(int target) const;  // foreground target 1-14, else black or white by the background
    COLORREF LineColour(int target, COLORREF otherwise) const;
    std::string PointLabel(int point) const;
    double XPosition(int set, int point) const;  // X position of a point, when the chart has them
    bool HasXPositions() const { return !chart.xPositions.empty(); }
    void Spot(int left, int top, int right, int bottom, int set, int point) const;
    // A marker for a point at device coordinates.
    void Marker(int item, int x, int y) const;
    // The statistics lines (L bits) of one set's points (xs, ys), drawn through `to`,
    // which takes a data point to page units.
    void Statistics(int stats, const std::vector<double>& xs, const std::vector<double>& ys,
                    const std::function<std::pair<double, double>(double, double)>& to) const;
    // Error bars of axis 0 (on the value) and axis 1 (on the X position) at a point.
    void ErrorBars(int set, int point, double x, double y, const Scale& yScale, bool horizontal) const;
    void XErrorBars(int set, int point, double x, double y, const Scale& xScale) const;
    // How far the bars of an axis reach past the point's own figure, as drawn (a bar
    // the style leaves off reaches 0); false when the axis has no bars there.
    bool ErrorReach(int axis, int set, int point, double& plus, double& minus) const;
    // A value that is not a number (NaN, or infinite) has no place on any scale: its
    // point is missing in every kind, left out of the scales, the sums and the statistics.
    bool Absent(int set, int point) const;
    // The value as sums and stacks take it: a missing point counts nothing.
    double Amount(int set, int point) const { return Absent(set, point) ? 0 : Value(set, point); }
    // A point without a value, or marked missing by its extra data (0x100), which the
    // line kinds read: they leave it out.
    bool Missing(int set, int point) const;
    // The label of tick `index` of a value axis (0 the Y axis, 1 the second Y axis, 2 Z):
    // the axis' label text when one is given, else the number.
    std::string AxisLabel(int axis, int index, const Scale& scale, double v) const;
    void DataLabel(int set, int point, double value, double x, double y) const;  // page units
};

// How many of the chart's sets the main graph takes when an overlay follows it; the
// overlay takes the rest. The values hand both over in one block, the main graph's sets
// first: high-low kinds take 3 (4 with open values); other kinds take the set count that
// their own per-set blocks carry (error-bar records, rows of X positions or of extra
// data), or, for lines, areas and bars, the patterns given before the main graph when
// the patterns given after it list every set; without these, the overlay is the last set.
int MainSets(const Chart& chart, int kind);

// The pie style options of the flags, shared by the flat pie and the 3-D pie: slice
// labels (unless no labels), lines from the rim to them, labels in their slice's colour,
// percentages beside them.
struct PieStyle {
    explicit PieStyle(int flags);
    bool labels, lines, coloured, percents;
    // A slice's label: its point label, and its share of the whole when asked (the
    // figure, with the space before it, or nothing).
    std::string Label(const Drawing& d, int point, double share) const;
    std::string Figure(double share) const;
};

// How a pie slice of `sweep` degrees on a pie of `radius` (page units) is drawn: as the
// whole disc where the rest of the pie is narrower than a pixel at the rim, else as its
// own wedge; with a black edge where it is wide enough halfway out (kOutlinedSolid), else
// with none, so that slices a pixel wide or less tile the pie, each colour covering its
// share, rather than an edge of one covering its neighbours.
struct PieSlice {
    PieSlice(const Drawing& d, double sweep, double radius);
    bool whole;
    COLORREF edge;
};
// The wedge of a pie slice from angle `from` to `to` (degrees, counter-clockwise from
// three o'clock) of the ellipse of radii rx, ry round (cx, cy), in page units: the centre
// and points along the arc. Neighbouring slices share their end points exactly, so that
// wedges of any width, down to less than a pixel, tile the pie.
std::vector<POINT> PieWedge(const Painter& p, double cx, double cy, double rx, double ry, double from, double to);

// A slice's label as its pie places it: the point on the rim it names, where it would
// stand (just outside the rim, on its side of the pie), its text, colour and share.
struct PieLabel {
    double rimX, rimY, x, y;
    std::string name, figure;  // a label shortened to its room keeps its figure whole
    COLORREF colour;
    double share;
};
// Draws the labels outside a pie centred at (cx, cy) whose labels stand on the ellipse
// of radii rx, ry: spread up and down each side so that none overlaps another (the
// smallest slices go without where a side has no room for all), shortened to the room
// beside them on the page, joined to their slices by lines when asked.
void DrawPieLabels(Drawing& d, const PieStyle& style, std::vector<PieLabel> labels, double cx, double cy, double rx,
                   double ry);
// Shares of a sum of amounts (not negative): a pie's slices, a point's part of a stack
// to 100 %. The sum is taken over the amounts divided by the largest, so that amounts
// whose sum is past the largest double (two of 1e308) still share it.
class Shares {
public:
    explicit Shares(const std::vector<double>& amounts);
    bool any() const { return sum_ > 0; }
    double Of(double v) const { return sum_ > 0 ? v / scale_ / sum_ : 0; }

private:
    double scale_ = 1, sum_ = 0;
};
// A pie's amounts: the main set's values, 0 where missing or not positive.
std::vector<double> PieAmounts(const Drawing& d);
// A point's amounts across the sets: their sizes, 0 where missing.
std::vector<double> PointAmounts(const Drawing& d, int point, int sets);
// Whether a slice of the pie stands out from it (a non-zero extra data entry).
bool HasExplodedSlice(const Drawing& d);
// Whether the chart has nothing to draw in its plot: no point of the main graph or the
// overlay that its kind would show (every value missing; a pie or polar chart without
// a value above zero; a log axis without a value or position above zero; areas, bars
// and Gantt stages of nothing but zeros).
bool NothingToShow(const Drawing& d);
// Whether the values are past what a double draws: a stack whose sum passes the largest
// double, or values all below the smallest normal one. The chart then says so in the
// middle of its plot, in place of the kind.
bool BeyondTheDoubles(const Drawing& d);
inline constexpr char kBeyondTheDoubles[] = "These values are too large or too small to draw";
void SayBeyondTheDoubles(Drawing& d);
inline constexpr char kSurfaceOfOnePoint[] = "A surface needs two points or more";
// The words in the middle of the plot, in place of the kind.
void SayWhyNot(Drawing& d, const char* why);
// Says in the middle of the plot that there is nothing to draw, so that the page is not
// left blank or with an empty frame without a word.
void SayNoValues(Drawing& d);

// The kinds, each drawing the whole plot frame.
void DrawPie(Drawing& d);
void DrawBars(Drawing& d);
void DrawLines(Drawing& d);  // lines, log lines, area, scatter, bubble, time series, overlay
void DrawPolar(Drawing& d);
void DrawHighLow(Drawing& d);
void DrawGantt(Drawing& d);
void DrawBoxWhisker(Drawing& d);
// A box-whisker point's five figures (minimum, quartiles, median, maximum): those of its
// sets' values, or, parametric, sets 0-4 as given; false where it has no box (no value
// that is a number, or a figure missing).
struct FiveFigures {
    double min, q1, median, q3, max;
};
bool BoxOf(const Drawing& d, int point, FiveFigures& box);
void Draw3D(Drawing& d);  // 3-D pie, bar, tape, area, surface and scatter
// A surface's legend: its height bands from the top down, each with its colour and the
// values it covers (in place of the sets' names, which its colours do not follow).
void SurfaceBands(Drawing& d, std::vector<std::string>& texts, std::vector<COLORREF>& colours);

// Axes: frame, ticks, labels and grid around the plot, for a category X axis of
// `points` slots or a numeric X scale.
void DrawValueAxes(Drawing& d, const Scale* x, int points, const Scale& y, const Scale* y2, bool horizontal);
// The centre of category slot `point` of `points` between a and b.
double SlotCentre(int point, int points, double a, double b);

}  // namespace gsw
