// Drawing a chart: background and backdrop, titles, legend, the plot frame, then the
// graph's kind; also what the kinds share (scales, axes, colours, markers, statistics,
// error bars and data labels).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "chartstyles.h"
#include "fixednumber.h"
#include "intlmarks.h"
#include "layout.h"
#include "surround.h"
#include "textfit.h"
#include "ticks.h"

namespace gsw {

namespace {

constexpr int kDefaultColours[14] = {9, 12, 10, 14, 13, 11, 1, 4, 2, 6, 5, 3, 8, 7};

bool dark(COLORREF c) { return GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c) < 128 * 10; }

// Frame styles of areas: 1 border, 2 filled, 4 drop shadow, 8 raised, 16 lowered.
void frameArea(Painter& p, const Box& box, int style, COLORREF fill) {
    const int l = p.X(box.l), t = p.Y(box.t), r = p.X(box.r), b = p.Y(box.b);
    if (style & 4) {
        const int s = std::max(2, (r - l) / 80);
        p.Pen(CLR_INVALID);
        p.Brush(RGB(64, 64, 64));
        Rectangle(p.dc(), l + s, t + s, r + s + 1, b + s + 1);
    }
    p.Pen((style & 1) || (style & 4) ? RGB(0, 0, 0) : CLR_INVALID);
    p.Brush((style & 2) ? fill : ((style & 4) ? RGB(255, 255, 255) : CLR_INVALID));
    if ((style & 7) || (style & 2)) Rectangle(p.dc(), l, t, r + 1, b + 1);
    if (style & 24) {
        const COLORREF light = RGB(255, 255, 255), shade = RGB(96, 96, 96);
        const COLORREF first = (style & 8) ? light : shade, second = (style & 8) ? shade : light;
        for (int i = 0; i < 2; ++i) {
            p.Pen(first);
            MoveToEx(p.dc(), l + i, b - i, nullptr);
            LineTo(p.dc(), l + i, t + i);
            LineTo(p.dc(), r - i, t + i);
            p.Pen(second);
            LineTo(p.dc(), r - i, b - i);
            LineTo(p.dc(), l + i, b - i);
        }
    }
}

void drawBackdrop(const Page& page, Painter& p, const Box& box) {
    const int l = p.X(box.l), t = p.Y(box.t), r = p.X(box.r), b = p.Y(box.b);
    if (page.backdropPicture) {
        RECT area = {l, t, r, b};
        PlayEnhMetaFile(p.dc(), page.backdropPicture, &area);
        return;
    }
    if (!page.backdropBitmap) return;
    BITMAP info = {};
    GetObject(page.backdropBitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(p.dc());
    HGDIOBJ old = SelectObject(memory, page.backdropBitmap);
    if (page.backdropMode == GSW_BACKDROP_STRETCHED) {
        SetStretchBltMode(p.dc(), COLORONCOLOR);
        StretchBlt(p.dc(), l, t, r - l, b - t, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else if (page.backdropMode == GSW_BACKDROP_TILED) {
        for (int y = t; y < b; y += std::max<LONG>(1, info.bmHeight))
            for (int x = l; x < r; x += std::max<LONG>(1, info.bmWidth))
                BitBlt(p.dc(), x, y, std::min<int>(info.bmWidth, r - x), std::min<int>(info.bmHeight, b - y), memory, 0,
                       0, SRCCOPY);
    } else {
        BitBlt(p.dc(), (l + r - info.bmWidth) / 2, (t + b - info.bmHeight) / 2, info.bmWidth, info.bmHeight, memory, 0,
               0, SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}

double niceStep(double span, int wanted) {
    if (span <= 0) return 1;
    const double raw = span / std::max(1, wanted);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10) * magnitude;
}

// Numbers as a reader writes them: 10000000, not 1e+07. Only values too large or too
// small for six decimals take the exponent form. Fractions go to six places at most, and
// no number to more figures than a double holds (fifteen): those after them are the
// arithmetic's noise (1000000000000.000732).
// Made in the fixed form whatever the host's C locale, and shown with the decimal mark of
// the user's regional settings.
std::string fixedNumber(double v) {
    if (v != 0 && (std::fabs(v) < 1e-4 || std::fabs(v) >= 1e15)) return fixednumber::Significant(v, 6);
    const int whole = v == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
    return fixednumber::Trimmed(v, std::clamp(15 - whole, 0, 6));
}

std::string number(double v) { return intlmarks::Shown(fixedNumber(v)); }

// The legend: entries, their colours and where they go.
struct Legend {
    std::vector<std::string> texts;
    double itemW = 0, itemH = 0, swatch = 0;
    Box box;
    bool vertical = true;
};

}  // namespace

void FrameArea(Painter& p, const Box& box, int style, COLORREF fill) { frameArea(p, box, style, fill); }

double Scale::At(double v, double a, double b) const {
    double lo = min, hi = max, x = v;
    if (log) {
        // The smallest double above zero keeps a figure that is not positive off the
        // axis, far below it, without giving up any that is.
        constexpr double least = std::numeric_limits<double>::denorm_min();
        lo = std::log10(std::max(min, least));
        hi = std::log10(std::max(max, least));
        x = std::log10(std::max(v, least));
    }
    if (hi == lo) return a;
    // Halves where the span is past the largest double.
    if (!std::isfinite(hi - lo)) return a + (x / 2 - lo / 2) / (hi / 2 - lo / 2) * (b - a);
    return a + (x - lo) / (hi - lo) * (b - a);
}

std::vector<double> Scale::Ticks() const {
    std::vector<double> out;
    if (log) return LogTicks(min, max);
    if (step <= 0) return {min, max};
    // From min, or where an end was kept at the values' own end, from the first multiple
    // of the step; compared by the difference, which never passes the largest double
    // where the sum would.
    const double first = endKept ? std::ceil(min / step - 1e-9) * step : min;
    for (double v = std::isfinite(first) ? first : min; (v <= max || v - max <= step * 1e-6) && out.size() < 200; v += step)
        out.push_back(std::fabs(v) < step * 1e-9 ? 0 : v);
    return out;
}

std::string NumberText(double v) { return number(v); }

std::string Scale::Label(double v) const {
    if (log || !(step > 0) || !std::isfinite(v)) return number(v);
    // The figures a tick needs are those down to the step's last one: 0.25 steps two
    // decimals, 2e-13 steps a figure at 1e-13 (a step that no few figures write, a third,
    // takes five more than its first), so that every tick reads apart from its
    // neighbours and back as its value, whatever the scale's size, and no figure of the
    // arithmetic's noise shows.
    int last = static_cast<int>(std::floor(std::log10(step)));
    for (int more = 0; more < 5; ++more, --last) {
        const double unit = std::pow(10.0, last);
        if (std::fabs(std::round(step / unit) * unit - step) <= step * 1e-9) break;
    }
    if (std::fabs(v) < step * 1e-9) return "0";
    // A scale whose every value is too small for six decimals or too large for fifteen
    // figures is written in exponent form: each label with the figures down to the step's.
    const double reach = std::max(std::fabs(min), std::fabs(max));
    if (reach < 1e-4 || reach >= 1e15) {
        const int first = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        // 2.50e-13 as 2.5e-13, and the exponent without its leading zeros (1e-05 as 1e-5).
        std::string s = fixednumber::Exponent(v, std::clamp(first - last, 0, 16));
        const size_t e = s.find('e');
        std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
        if (mantissa.find('.') != std::string::npos) {
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        const bool negative = exponent[0] == '-';
        exponent.erase(0, exponent.find_first_not_of("+-0"));
        return intlmarks::Shown(mantissa + "e" + (negative ? "-" : "+") + (exponent.empty() ? "0" : exponent));
    }
    return intlmarks::Shown(fixednumber::Trimmed(v, std::clamp(-last, 0, 30)));
}

Scale MakeScale(double lo, double hi, const Axis& axis, bool log) {
    Scale s;
    s.log = log;
    // A scale of its own needs ends that are numbers, and a span between them that is one:
    // else no value has a place on it, and the axis is scaled to the values.
    const bool user = (axis.flags & GSW_AXIS_USER_SCALE) == GSW_AXIS_USER_SCALE && axis.max > axis.min &&
                      std::isfinite(axis.max - axis.min);
    if (log) {
        if (user && axis.min > 0) {
            s.min = axis.min;
            s.max = axis.max;
        } else {
            // Ends that are numbers of the log axis, whatever the values: a value past
            // them (NaN, inf, or nothing positive at all) leaves the scale to the others.
            if (!(lo > 0) || !std::isfinite(lo)) lo = std::numeric_limits<double>::min();
            if (!(hi >= lo) || !std::isfinite(hi)) hi = lo;
            const int bottom = static_cast<int>(std::floor(std::log10(lo)));
            const int top = static_cast<int>(std::ceil(std::log10(hi)));
            // Values all on one decade get a decade on each side, so that they stand
            // inside the frame rather than on its edge. An end that a decade would take
            // past the doubles (above the largest, below the least denormal) stays at
            // the values' own end.
            const double low = Decade(top > bottom ? bottom : bottom - 1);
            const double high = Decade(top > bottom ? top : bottom + 1);
            s.min = low > 0 && low <= lo ? low : lo;
            s.max = std::isfinite(high) && high >= hi ? high : hi;
        }
        s.step = 0;
        return s;
    }
    if (user) {
        s.min = axis.min;
        s.max = axis.max;
        s.step = axis.ticks > 1 ? (s.max - s.min) / axis.ticks : niceStep(s.max - s.min, 5);
        return s;
    }
    // Ends that are numbers whatever the values handed: an end past the doubles stays at
    // the largest, one that is no number gives the scale of nothing.
    constexpr double largest = std::numeric_limits<double>::max();
    if (std::isnan(lo) || std::isnan(hi) || lo > hi) lo = hi = 0;
    lo = std::clamp(lo, -largest, largest);
    hi = std::clamp(hi, -largest, largest);
    if (!(axis.flags & GSW_AXIS_VARIABLE_ORIGIN)) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    if (hi <= lo) {
        // One value alone: a floating scale is widened round it, so that its points stand
        // inside the frame rather than on its edge; a scale from zero reaches one above.
        if (axis.flags & GSW_AXIS_VARIABLE_ORIGIN) {
            const double pad = lo != 0 ? std::fabs(lo) * 0.1 : 1;
            lo = std::max(lo - pad, -largest), hi = std::min(hi + pad, largest);
        } else {
            hi = lo + 1;
        }
        // A value alone at the largest double: the step below it.
        if (hi <= lo) lo = hi - std::fabs(hi) * 0.1;
    }
    // A span past the largest double (losses and gains of 1e308) is stepped by its half,
    // and an end past it (a step above the largest double) stays at the values' own end:
    // no tick or label is ever an infinite figure.
    const double span = hi - lo;
    s.step = std::isfinite(span) ? niceStep(span, 5) : 2 * niceStep(hi / 2 - lo / 2, 5);
    s.min = std::floor(lo / s.step + 1e-9) * s.step;
    s.max = std::ceil(hi / s.step - 1e-9) * s.step;
    s.endKept = !std::isfinite(s.min) || !std::isfinite(s.max);
    if (!std::isfinite(s.min)) s.min = lo;
    if (!std::isfinite(s.max)) s.max = hi;
    if (s.max <= s.min) s.max = s.min + s.step;
    return s;
}

int MainSets(const Chart& c, int kind) {
    const int all = c.sets;
    if (all < 2) return all;
    int main = all - 1;
    const int P = c.points;
    const int xRows = P > 0 ? static_cast<int>(c.xPositions.size()) / P : 0;
    const int extraRows = P > 0 ? static_cast<int>(c.extra.size()) / P : 0;
    if (kind == kHighLow) main = 3;
    else if (kind == kOpenHighLow || kind == kCandle) main = 4;
    else if (c.errorSets[0] > 0) main = c.errorSets[0];
    else if (c.errorSets[1] > 0) main = c.errorSets[1];
    else if (xRows > 1) main = xRows;
    else if (extraRows > 1) main = extraRows;
    // Line patterns given before the main graph are its sets' (the overlay's come after
    // it, main sets first): a line, area or bar of several sets.
    else if (c.mainPatterns > 0 && c.mainPatterns < all && static_cast<int>(c.patterns.size()) == all &&
             (kind == kLine || kind == kArea || kind == kBar))
        main = c.mainPatterns;
    return std::clamp(main, 1, all - 1);
}

double SlotCentre(int point, int points, double a, double b) {
    return a + (point + 0.5) * (b - a) / std::max(1, points);
}

Drawing::Drawing(const Page& page, const Chart& chart, Painter& painter, std::vector<HotSpot>* hotSpots)
    : page(page), chart(chart), p(painter), hotSpots(hotSpots) {}

double Drawing::Value(int set, int point) const {
    const int s = chart.sets;
    if (set < 0 || point < 0 || set >= s || point >= chart.points) return 0;
    const size_t at = static_cast<size_t>(point) * s + set;
    return at < chart.values.size() ? chart.values[at] : 0;
}

namespace {

// The default colours (palette indices) that items without a colour of their own take in
// turn, leaving out any that looks like the page's background (an item in it would vanish).
std::vector<int> defaultColours(const Drawing& d) {
    const COLORREF back = d.p.Colour(d.page.background, RGB(255, 255, 255));
    const int kinds = d.page.palette == 0 ? 14 : 96;
    std::vector<int> out;
    for (int k = 0; k < kinds; ++k) {
        const int index = d.page.palette == 0 ? kDefaultColours[k] : 32 + (k * 23 + 8) % 96;
        if (d.p.Colour(index, RGB(0, 0, 0)) != back) out.push_back(index);
    }
    if (out.empty()) out.push_back(d.page.palette == 0 ? kDefaultColours[0] : 40);
    return out;
}

}  // namespace

COLORREF Drawing::ItemColour(int item) const {
    int index;
    if (item >= 0 && item < static_cast<int>(chart.colours.size())) {
        index = chart.colours[item];
    } else if (Mono()) {
        index = 0;
    } else {
        const auto defaults = defaultColours(*this);
        index = defaults[static_cast<size_t>(std::max(0, item)) % defaults.size()];
    }
    return p.Colour(index, RGB(0, 0, 0));
}

int Drawing::Round(int item) const {
    if (item < static_cast<int>(chart.colours.size()) || Mono()) return 0;
    return item / static_cast<int>(defaultColours(*this).size());
}

int Drawing::ItemPattern(int item) const {
    if (item >= 0 && item < static_cast<int>(chart.patterns.size())) return chart.patterns[item];
    if (Mono()) return item % 3 + 2;
    // Once the default colours come round again, each round is striped its own way:
    // across, upright, the two diagonals, a check and a grid.
    static constexpr int rounds[6] = {24, 22, 26, 28, 16, 20};
    const int round = Round(item);
    return round == 0 ? 0 : kTintedPattern - 16 + rounds[(round - 1) % 6];
}

int Drawing::ItemSymbol(int item) const {
    if (item >= 0 && item < static_cast<int>(chart.symbols.size())) return chart.symbols[item];
    static constexpr int symbols[7] = {13, 7, 3, 9, 5, 0, 1};
    const int round = Round(item);
    if (round == 0) return symbols[std::max(0, item) % 7];
    // Past the first round of default colours, filled symbols only (a plus or a cross on a
    // line is hardly seen), in an order where, over the first three rounds, items of one
    // colour never share a symbol.
    static constexpr int filled[5] = {13, 9, 7, 5, 3};
    const int place = item % static_cast<int>(defaultColours(*this).size());
    return filled[(2 * place + round + 1) % 5];
}

COLORREF Drawing::TextColour(int target) const {
    if (target >= 1 && target <= 14 && chart.foreground[target] >= 0)
        return p.Colour(chart.foreground[target], RGB(0, 0, 0));
    const COLORREF back = p.Colour(page.background, RGB(255, 255, 255));
    return dark(back) ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

COLORREF Drawing::LineColour(int target, COLORREF otherwise) const {
    if (target >= 1 && target <= 14 && chart.foreground[target] >= 0) return p.Colour(chart.foreground[target], otherwise);
    return otherwise;
}

std::string Drawing::PointLabel(int point) const {
    if (point >= 0 && point < static_cast<int>(chart.pointLabels.size())) return chart.pointLabels[point];
    return number(point + 1);
}

double Drawing::XPosition(int set, int point) const {
    const auto& x = chart.xPositions;
    const int points = chart.points;
    if (x.empty() || points <= 0) return point + 1;
    // Rows of P positions, one for every set or one for all, handed point by point:
    // the position of row r at point p stands at p x rows + r.
    const int rows = std::max(1, static_cast<int>(x.size()) / points);
    const int row = rows > set ? set : 0;
    const size_t at = static_cast<size_t>(point) * rows + row;
    return at < x.size() ? x[at] : point + 1;
}

void Drawing::Spot(int left, int top, int right, int bottom, int set, int point) const {
    if (!hotSpots) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    hotSpots->push_back({{left, top, right + 1, bottom + 1}, set, point});
}

void Drawing::Marker(int item, int x, int y) const {
    const int r = std::max(2, p.Len(symbol));
    const COLORREF c = ItemColour(item);
    p.Pen(Mono() ? RGB(0, 0, 0) : c);
    p.Brush(c);
    chartstyles::DrawSymbol(p.dc(), ItemSymbol(item), x, y, r);
}

namespace {

// How far an error bar reaches above (plus) and below (minus) a point's own figure
// (its value on axis 0, its X position on axis 1); false when the axis has no bars.
bool errorExtent(const Drawing& d, int axis, int set, int point, double& plus, double& minus) {
    const auto& bars = d.chart.errorBars[axis];
    if (!bars.set) return false;
    auto figure = [&](int q) { return axis == 0 ? d.Value(set, q) : d.XPosition(set, q); };
    const int P = d.chart.points;
    plus = minus = 0;
    switch (bars.source) {
    case 0: plus = minus = bars.value; break;
    case 1: plus = minus = std::fabs(figure(point)) * bars.value / 100; break;
    case 2:
    case 3: {
        // Over the set's figures that are numbers: a missing point has none.
        double sum = 0, sq = 0;
        int n = 0;
        for (int q = 0; q < P; ++q)
            if (std::isfinite(figure(q))) sum += figure(q), ++n;
        const double mean = sum / std::max(1, n);
        for (int q = 0; q < P; ++q)
            if (std::isfinite(figure(q))) sq += (figure(q) - mean) * (figure(q) - mean);
        double sd = n > 1 ? std::sqrt(sq / (n - 1)) : 0;
        if (bars.source == 3) sd /= std::sqrt(std::max(1, n));
        plus = minus = sd * (bars.source == 2 ? (bars.value > 0 ? bars.value : 1) : 1);
        break;
    }
    case 4: {
        const size_t at = (static_cast<size_t>(point) * std::max(1, d.chart.errorSets[axis]) + set) * 2;
        if (at + 1 >= d.chart.errorData[axis].size()) return false;
        plus = d.chart.errorData[axis][at];
        minus = d.chart.errorData[axis][at + 1];
        break;
    }
    default: return false;
    }
    // A reach that is not a number has no end to draw to.
    return std::isfinite(plus) && std::isfinite(minus);
}

}  // namespace

// Bars along the value axis: from the point to value + plus and value - minus, capped.
void Drawing::ErrorBars(int set, int point, double x, double y, const Scale& yScale, bool horizontal) const {
    double plus, minus;
    if (!errorExtent(*this, 0, set, point, plus, minus)) return;
    const int style = chart.errorBars[0].style;
    const double v = Value(set, point);
    const double a = horizontal ? plot.l : plot.b, b = horizontal ? plot.r : plot.t;
    const double hi = yScale.At(v + plus, a, b), lo = yScale.At(v - minus, a, b);
    const double cap = plot.w() / 100;
    p.Pen(LineColour(7, RGB(0, 0, 0)));
    if (!horizontal) {
        if (style != 1) { p.Line(x, y, x, hi); p.Line(x - cap, hi, x + cap, hi); }
        if (style != 2) { p.Line(x, y, x, lo); p.Line(x - cap, lo, x + cap, lo); }
    } else {
        if (style != 1) { p.Line(y, x, hi, x); p.Line(hi, x - cap, hi, x + cap); }
        if (style != 2) { p.Line(y, x, lo, x); p.Line(lo, x - cap, lo, x + cap); }
    }
}

// Bars along the X axis: from the point to its X position + plus and - minus, capped.
void Drawing::XErrorBars(int set, int point, double x, double y, const Scale& xScale) const {
    double plus, minus;
    if (!errorExtent(*this, 1, set, point, plus, minus)) return;
    const int style = chart.errorBars[1].style;
    const double v = XPosition(set, point);
    const double right = xScale.At(v + plus, plot.l, plot.r), left = xScale.At(v - minus, plot.l, plot.r);
    const double cap = plot.h() / 75;
    p.Pen(LineColour(7, RGB(0, 0, 0)));
    if (style != 1) { p.Line(x, y, right, y); p.Line(right, y - cap, right, y + cap); }
    if (style != 2) { p.Line(x, y, left, y); p.Line(left, y - cap, left, y + cap); }
}

bool Drawing::ErrorReach(int axis, int set, int point, double& plus, double& minus) const {
    if (!errorExtent(*this, axis, set, point, plus, minus)) return false;
    const int style = chart.errorBars[axis].style;
    if (style == 1) plus = 0;
    if (style == 2) minus = 0;
    return true;
}

bool Drawing::Absent(int set, int point) const { return !std::isfinite(Value(set, point)); }

bool Drawing::Missing(int set, int point) const {
    if (Absent(set, point)) return true;
    const auto& e = chart.extra;
    const int P = chart.points;
    if (e.empty() || P <= 0 || point < 0 || point >= P) return false;
    // Rows of P entries: one for every set, or one for all.
    const int rows = static_cast<int>(e.size()) / P;
    if (rows <= 0 || (rows > 1 && set >= rows)) return false;
    const size_t at = static_cast<size_t>(point) * rows + (rows > 1 ? set : 0);
    return at < e.size() && (e[at] & GSW_EXTRA_MISSING) != 0;
}

std::string Drawing::AxisLabel(int axis, int index, const Scale& scale, double v) const {
    const auto& texts = axis == 2 ? chart.zLabels : chart.axisLabels[axis == 1 ? 1 : 0];
    if (index >= 0 && index < static_cast<int>(texts.size()) && !texts[index].empty()) return texts[index];
    return scale.Label(v);
}

void Drawing::DataLabel(int set, int point, double value, double x, double y) const {
    if (chart.dataLabelMode < 0) return;
    std::string text;
    if (chart.dataLabelMode & 1) {
        text = number(std::round(value * 100) / 100);
    } else {
        const size_t at = static_cast<size_t>(point) * std::max(1, chart.sets) + set;
        if (at < chart.dataLabels.size()) text = chart.dataLabels[at];
        else if (static_cast<size_t>(point) < chart.dataLabels.size() && chart.dataLabels.size() == static_cast<size_t>(chart.points))
            text = chart.dataLabels[point];
    }
    if (text.empty()) return;
    FontSpec font = chart.fonts[2];
    font.size = font.size * 8 / 10;
    // Mode 4: centred on the point; otherwise just above it.
    p.Text(font, TextColour(5), x, y, (chart.dataLabelMode & 4) ? 10 : 6, text);
}

namespace {

// How the labels of the axes are laid out: every n-th of them where all would crowd,
// category labels in two staggered rows or turned upright where one row has no room.
struct AxisLayout {
    int valueEvery = 1, value2Every = 1;  // value axes: every n-th tick labelled
    int every = 1;                        // categories or X ticks: every n-th labelled
    bool stagger = false;
    int turn = 0;
};

double widest(Painter& p, const FontSpec& font, const std::vector<std::string>& texts) {
    double w = 0;
    for (const auto& t : texts) w = std::max(w, p.TextWidth(font, t));
    return w;
}

// The labels of a value axis' ticks.
std::vector<std::string> valueTexts(const Drawing& d, const Scale& s, int which) {
    std::vector<std::string> out;
    const auto ticks = s.Ticks();
    for (size_t i = 0; i < ticks.size(); ++i) out.push_back(d.AxisLabel(which, static_cast<int>(i), s, ticks[i]));
    return out;
}

// Labels of `count` evenly spaced places `spacing` apart, each `size` long along the
// axis: every n-th of them so that neighbours keep a gap.
int thinned(double size, double spacing, int atLeast = 1) {
    if (spacing <= 0) return atLeast;
    return std::max(atLeast, static_cast<int>(std::ceil(size * 1.15 / spacing - 1e-9)));
}

// Places the plot frame inside the graph area with room for the axes' labels as they
// measure, and chooses how the labels go.
AxisLayout layoutAxes(Drawing& d, const Scale* x, int points, const Scale& y, const Scale* y2, bool horizontal) {
    Painter& p = d.p;
    const Chart& c = d.chart;
    const FontSpec& font = c.fonts[2];
    const Box& a = d.area;
    const double lh = p.TextHeight(font), tick = std::min(a.w(), a.h()) / 60;
    const bool noLabels = (d.flags & GSW_F_NO_LABELS) != 0;
    const bool yLabels = !noLabels && !(c.y.flags & GSW_AXIS_NO_LABELS);
    const bool y2Labels = y2 && !noLabels && !(c.y2.flags & GSW_AXIS_NO_LABELS);
    const bool xLabels = !noLabels && !(c.x.flags & GSW_AXIS_NO_LABELS);
    AxisLayout out;
    double L = lh * 0.6, R = lh * 0.6, T = lh * 0.7, B = lh * 0.6;
    const auto yTexts = valueTexts(d, y, 0);
    const double yWide = yLabels ? widest(p, font, yTexts) : 0;
    std::vector<std::string> along;  // labels along the category or X axis
    if (xLabels) {
        if (x)
            for (double v : x->Ticks()) along.push_back(x->Label(v));
        else
            for (int i = 0; i < points; ++i) along.push_back(d.PointLabel(i));
    }
    const double alongWide = widest(p, font, along);
    const int asked = !x && (c.x.flags & GSW_AXIS_LABEL_EVERY) && c.x.every > 1 ? c.x.every : 1;
    if (!horizontal) {
        const bool yFar = (c.y.flags & GSW_AXIS_AT_HIGH) != 0;
        (yFar ? R : L) += tick * 1.5 + (yLabels ? yWide + lh * 0.3 : 0);
        if (y2) {
            const double w2 = y2Labels ? widest(p, font, valueTexts(d, *y2, 1)) + lh * 0.3 : 0;
            ((c.y2.flags & GSW_AXIS_AT_LOW) ? L : R) += tick * 1.5 + w2;
        }
        const bool xFar = (c.x.flags & GSW_AXIS_AT_LOW) != 0;
        double room = tick * 1.5;
        if (!along.empty()) {
            const double plotW = std::max(1.0, a.w() - L - R);
            if (x) {
                const size_t n = along.size();
                out.every = thinned(alongWide, n > 1 ? plotW / (n - 1) : plotW);
                room += lh * 1.1;
                R = std::max(R, alongWide / 2);
            } else {
                const double slot = plotW / std::max(1, points);
                const bool upright = (c.x.flags & GSW_AXIS_LABELS_VERTICAL) != 0;
                out.every = asked;
                if (!upright && alongWide * 1.1 <= slot * asked) {
                    room += lh * 1.1;
                } else if (!upright && alongWide * 1.1 <= 2 * slot * asked) {
                    out.stagger = true;
                    room += lh * 2.1;
                } else {
                    out.turn = 90;
                    out.every = thinned(lh, slot, asked);
                    room += std::min(alongWide, a.h() * 0.4) + lh * 0.3;
                }
                if (!out.turn) R = std::max(R, alongWide / 2 - slot / 2);
            }
        }
        (xFar ? T : B) += room;
    } else {
        // Bars across: the categories stand up the left, the values along the bottom.
        L += tick * 1.5 + (along.empty() ? 0 : alongWide + lh * 0.3);
        const bool yFar = (c.y.flags & GSW_AXIS_AT_LOW) != 0;
        (yFar ? T : B) += tick * 1.5 + (yLabels ? lh * 1.1 : 0);
        R = std::max(R, yWide / 2);
        L = std::max(L, yWide / 2);
    }
    // The frame keeps at least a third of the area; the margins give way alike.
    auto fit = [](double& m1, double& m2, double size) {
        const double most = size * 0.67;
        if (m1 + m2 > most && m1 + m2 > 0) {
            const double k = most / (m1 + m2);
            m1 *= k, m2 *= k;
        }
    };
    fit(L, R, a.w());
    fit(T, B, a.h());
    d.plot = {a.l + L, a.t + T, a.r - R, a.b - B};
    // Labels along each axis as dense as their size lets them stand.
    const Box& f = d.plot;
    const size_t yn = yTexts.size();
    if (yn > 1) {
        const double spacing = (horizontal ? f.w() : f.h()) / (yn - 1);
        out.valueEvery = thinned(horizontal ? yWide : lh, spacing);
    }
    if (y2 && y2->Ticks().size() > 1) out.value2Every = thinned(lh, f.h() / (y2->Ticks().size() - 1));
    if (horizontal && !along.empty()) out.every = thinned(lh, f.h() / std::max(1, points), asked);
    if (!horizontal && x && along.size() > 1) out.every = thinned(alongWide, f.w() / (along.size() - 1));
    if (!horizontal && !x && !along.empty()) {
        const double slot = f.w() / std::max(1, points);
        if (out.turn) out.every = thinned(lh, slot, asked);
        else if (alongWide * 1.1 > slot * out.every * (out.stagger ? 2 : 1)) {
            // The frame came out narrower than planned: turn after all.
            out.stagger = false;
            out.turn = 90;
            out.every = thinned(lh, slot, asked);
        }
    }
    return out;
}

}  // namespace

void DrawValueAxes(Drawing& d, const Scale* x, int points, const Scale& y, const Scale* y2, bool horizontal) {
    const AxisLayout layout = layoutAxes(d, x, points, y, y2, horizontal);
    Painter& p = d.p;
    const Chart& c = d.chart;
    const COLORREF axisColour = d.LineColour(7, RGB(0, 0, 0));
    const COLORREF gridColour = d.LineColour(8, RGB(160, 160, 160));
    const COLORREF text = d.TextColour(5);
    FontSpec font = c.fonts[2];
    const bool noLabels = (d.flags & GSW_F_NO_LABELS) != 0;
    const double tick = std::min(d.area.w(), d.area.h()) / 60;
    const double lh = p.TextHeight(font);
    const Box& f = d.plot;

    // The value axis runs up (or across when horizontal); the category or X axis along.
    auto valuePos = [&](const Scale& s, double v) { return horizontal ? s.At(v, f.l, f.r) : s.At(v, f.b, f.t); };
    // Grid first, under everything.
    const bool gridValue = horizontal ? (d.flags & GSW_F_GRID_X) : (d.flags & GSW_F_GRID_Y);
    const bool gridAlong = horizontal ? (d.flags & GSW_F_GRID_Y) : (d.flags & GSW_F_GRID_X);
    if (gridValue) {
        p.Pen(gridColour, 1, c.gridLine[horizontal ? 0 : 1]);
        for (double v : y.Ticks()) {
            const double at = valuePos(y, v);
            horizontal ? p.Line(at, f.t, at, f.b) : p.Line(f.l, at, f.r, at);
        }
    }
    if (gridAlong) {
        p.Pen(gridColour, 1, c.gridLine[horizontal ? 1 : 0]);
        if (x) {
            for (double v : x->Ticks()) {
                const double at = horizontal ? x->At(v, f.b, f.t) : x->At(v, f.l, f.r);
                horizontal ? p.Line(f.l, at, f.r, at) : p.Line(at, f.t, at, f.b);
            }
        } else {
            const int gridEvery = CategoryTickEvery(d, points, horizontal);
            for (int i = gridEvery; i < points; i += gridEvery) {
                const double at = horizontal ? f.b - i * f.h() / points : f.l + i * f.w() / points;
                horizontal ? p.Line(f.l, at, f.r, at) : p.Line(at, f.t, at, f.b);
            }
        }
    }
    p.Pen(axisColour);
    p.Brush(CLR_INVALID);
    p.Rect(f.l, f.t, f.r, f.b);

    // Value axis ticks and labels.
    auto valueAxis = [&](const Scale& s, const Axis& axis, bool atFar, int which) {
        const bool labels = !noLabels && !(axis.flags & GSW_AXIS_NO_LABELS);
        const int labelEvery = which == 1 ? layout.value2Every : layout.valueEvery;
        const bool ticks = !(axis.flags & GSW_AXIS_NO_TICKS);
        const auto values = s.Ticks();
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            const double at = valuePos(s, v);
            const bool labelled = labels && i % labelEvery == 0;
            if (horizontal) {
                const double base = atFar ? f.t : f.b, dir = atFar ? -1 : 1;
                if (ticks) p.Line(at, base, at, base + dir * tick);
                if (labelled) p.Text(font, text, at, base + dir * tick * 1.5, atFar ? 6 : 2, d.AxisLabel(which, static_cast<int>(i), s, v));
            } else {
                const double base = atFar ? f.r : f.l, dir = atFar ? 1 : -1;
                if (ticks) p.Line(base, at, base + dir * tick, at);
                if (labelled) p.Text(font, text, base + dir * tick * 1.5, at, atFar ? 8 : 9, d.AxisLabel(which, static_cast<int>(i), s, v));
            }
        }
        if (ticks && (axis.flags & GSW_AXIS_MINOR_TICKS) && !s.log && values.size() > 1) {
            for (size_t i = 0; i + 1 < values.size(); ++i)
                for (int m = 1; m < 5; ++m) {
                    const double at = valuePos(s, values[i] + m * (values[i + 1] - values[i]) / 5);
                    horizontal ? p.Line(at, f.b, at, f.b + tick / 2) : p.Line(f.l, at, f.l - tick / 2, at);
                }
        }
    };
    p.Pen(axisColour);
    valueAxis(y, c.y, horizontal ? (c.y.flags & GSW_AXIS_AT_LOW) != 0 : (c.y.flags & GSW_AXIS_AT_HIGH) != 0, 0);
    if (y2) valueAxis(*y2, c.y2, !(c.y2.flags & GSW_AXIS_AT_LOW), 1);

    // The category or X axis.
    const Axis& xa = c.x;
    const bool labels = !noLabels && !(xa.flags & GSW_AXIS_NO_LABELS);
    const bool ticks = !(xa.flags & GSW_AXIS_NO_TICKS);
    const bool atFar = (xa.flags & GSW_AXIS_AT_LOW) != 0;
    const int turn = layout.turn;
    const int every = x ? layout.every : CategoryLabelEvery(d, points, horizontal, layout.every);
    if (x) {
        const auto xTicks = x->Ticks();
        for (size_t i = 0; i < xTicks.size(); ++i) {
            const double v = xTicks[i];
            const double at = horizontal ? x->At(v, f.b, f.t) : x->At(v, f.l, f.r);
            const bool labelled = labels && i % every == 0;
            if (horizontal) {
                if (ticks) p.Line(f.l, at, f.l - tick, at);
                if (labelled) p.Text(font, text, f.l - tick * 1.5, at, 9, x->Label(v));
            } else {
                const double base = atFar ? f.t : f.b, dir = atFar ? -1 : 1;
                if (ticks) p.Line(at, base, at, base + dir * tick);
                if (labelled) p.Text(font, text, at, base + dir * tick * 1.5, atFar ? 6 : 2, x->Label(v));
            }
        }
        return;
    }
    const int tickEvery = CategoryTickEvery(d, points, horizontal);
    // Names that run along their room (beside the bars across, turned under the frame) are
    // shortened to it, so that none loses its beginning off the page, and told apart where
    // they share it.
    const double room = horizontal ? f.l - d.area.l - tick * 1.5 : (atFar ? f.t - d.area.t : d.area.b - f.b) - tick * 1.5;
    std::vector<std::string> names;
    for (int i = 0; labels && i < points; i += std::max(1, every)) names.push_back(d.PointLabel(i));
    if (horizontal || turn) names = FitApart(p, font, names, room);
    for (int i = 0; i < points; ++i) {
        const double at = horizontal ? SlotCentre(i, points, f.b, f.t) : SlotCentre(i, points, f.l, f.r);
        if (ticks && i % tickEvery == 0) {
            horizontal ? p.Line(f.l, at, f.l - tick, at)
                       : p.Line(at, atFar ? f.t : f.b, at, atFar ? f.t - tick : f.b + tick);
        }
        if (!labels || i % every != 0) continue;
        const std::string& name = names[static_cast<size_t>(i / std::max(1, every))];
        if (horizontal) {
            p.Text(font, text, f.l - tick * 1.5, at, 9, name);
            continue;
        }
        // Staggered labels take a second row, every other one.
        const double row = layout.stagger && (i / every) % 2 ? lh : 0;
        const double y0 = atFar ? f.t - tick * 1.5 - row : f.b + tick * 1.5 + row;
        // Turned labels read upwards, ending at the axis (their right end at the top).
        if (turn) p.Text(font, text, at, y0, atFar ? 8 : 9, name, turn);
        else p.Text(font, text, at, y0, atFar ? 6 : 2, name);
    }
}

namespace {

// The graph with its titles, legend and axes.
void drawGraph(const Page& page, const Chart& chart, Painter& p, std::vector<HotSpot>* hotSpots) {
    const double W = page.width, H = page.height;
    const COLORREF back = p.Colour(page.background, RGB(255, 255, 255));
    Drawing d(page, chart, p, hotSpots);
    d.symbol = page.symbolSize > 0 ? page.symbolSize : std::min(W, H) / 80;
    if (!chart.main.set && !chart.timeSeries) return;

    d.kind = chart.timeSeries ? kTimeSeries : (chart.main.code & 0xFF);
    if (d.kind == 128) d.kind = kSurface;
    if (d.kind == 137) d.kind = kScatter3D;
    d.flags = chart.timeSeries ? chart.tsFlags : chart.main.flags;
    if (d.kind == kHighLow && (d.flags & GSW_F_CANDLE)) d.kind = kCandle;
    else if (d.kind == kHighLow && (d.flags & GSW_F_HLC_OPEN)) d.kind = kOpenHighLow;
    d.sets = chart.sets;
    if (chart.overlay.set && chart.sets > 1) {
        d.sets = MainSets(chart, d.kind);
        d.overlaySets = chart.sets - d.sets;
    }
    // Items the main graph colours: high-low kinds one, a single set of plain bars its
    // points, every other kind its sets.
    const bool plainBars = d.kind == kBar && !(d.flags & (GSW_F_STYLE_A | GSW_F_STYLE_B));
    d.items = (d.kind == kHighLow || d.kind == kOpenHighLow || d.kind == kCandle) ? 1
              : (plainBars && d.sets == 1 ? chart.points : d.sets);

    const double margin = std::min(W, H) * 0.025;
    Box area{margin, margin, W - margin, H - margin};

    // Notes about the chart take a line each at the top, above the titles.
    for (const auto& t : chart.texts)
        if (t.flags & GSW_TEXT_NOTE) {
            p.Text(t.font, p.Colour(t.colour, RGB(0, 0, 0)), area.l, area.t, 0, p.Fit(t.font, t.text, area.w()));
            area.t += p.TextHeight(t.font) * 1.15;
        }
    DrawTitles(d, area, margin);

    // Legend.
    if (chart.legendSet && !chart.legend.empty()) {
        Legend lg;
        lg.texts = chart.legend;
        std::vector<COLORREF> bands;  // a surface's legend names its height bands
        if (d.kind == kSurface) SurfaceBands(d, lg.texts, bands);
        FontSpec font = chart.fonts[3];
        font.size = font.size * std::clamp(chart.legendSize, 10, 200) / 100;
        lg.vertical = chart.legendV == 0 || chart.legendH != 0 ? chart.legendV == 0 : false;
        if (chart.legendV != 0 && chart.legendH != 0) lg.vertical = false;
        // A side legend goes into columns where its entries would run past the area's
        // height; names are shortened where the items would take more than their share.
        const LegendGrid grid = LayOutLegend(p, font, lg.texts, lg.vertical, area);
        lg.swatch = grid.swatch;
        lg.itemH = grid.itemH;
        lg.itemW = grid.itemW;
        const int n = static_cast<int>(lg.texts.size());
        const double pad = grid.pad;
        const double bw = grid.columns * lg.itemW + 2 * pad, bh = grid.rows * lg.itemH + 2 * pad;
        double x0, y0;
        switch (chart.legendH) {
        case 1: x0 = area.l; break;
        case 2: x0 = area.r - bw; break;
        default: x0 = (area.l + area.r - bw) / 2; break;
        }
        switch (chart.legendV) {
        case 1: y0 = area.t; break;
        case 2: y0 = area.b - bh; break;
        default: y0 = (area.t + area.b - bh) / 2; break;
        }
        lg.box = {x0, y0, x0 + bw, y0 + bh};
        if (lg.vertical) {
            if (chart.legendH == 1) area.l = lg.box.r + margin;
            else area.r = lg.box.l - margin;
        } else if (chart.legendV == 1) {
            area.t = lg.box.b + margin;
        } else {
            area.b = lg.box.t - margin;
        }
        frameArea(p, lg.box, chart.legendStyle ? chart.legendStyle : 1, p.Colour(chart.legendColour, RGB(255, 255, 255)));
        // Kinds drawn with lines show lines in their legend; others show swatches
        // unless the chart asks for lines.
        const bool lineKind = d.kind == kLine || d.kind == kLogLine || d.kind == kScatter || d.kind == kPolar ||
                              d.kind == kLogLogLine || d.kind == kLogXLine || d.kind == kTimeSeries;
        const bool lines = lineKind || (d.flags & GSW_F_LEGEND_LINES) != 0;
        for (int i = 0; i < n; ++i) {
            const int row = lg.vertical ? i % grid.rows : i / grid.columns, col = lg.vertical ? i / grid.rows : i % grid.columns;
            const double x = lg.box.l + pad + col * lg.itemW, y = lg.box.t + pad + row * lg.itemH;
            const double cy = y + lg.itemH / 2;
            const COLORREF c = i < static_cast<int>(bands.size()) ? bands[i] : d.ItemColour(i);
            if (lines) {
                p.Pen(c, 2);
                p.Line(x, cy, x + lg.swatch * 1.2, cy);
                if ((d.flags & GSW_F_SYMBOLS) || d.kind == kScatter || !lineKind || d.Repeated(i)) {
                    const double old = d.symbol;
                    d.symbol = lg.swatch / 3;
                    d.Marker(i, p.X(x + lg.swatch * 0.6), p.Y(cy));
                    d.symbol = old;
                }
            } else {
                p.Pen(RGB(0, 0, 0));
                p.Brush(c, bands.empty() ? d.ItemPattern(i) : 0);
                p.Rect(x, cy - lg.swatch / 2, x + lg.swatch * 1.2, cy + lg.swatch / 2);
            }
            p.Text(font, d.TextColour(6), x + lg.swatch * 1.6, cy, 8, lg.texts[i]);
        }
    }

    // The graph area and, inside it, the plot frame (room left for axis labels).
    const COLORREF areaFill = p.Colour(chart.graphAreaColour, back);
    if (chart.graphAreaStyle) frameArea(p, area, chart.graphAreaStyle, areaFill);
    const double lh = p.TextHeight(chart.fonts[2]);
    d.plot = area;
    d.area = area;
    const bool axes = d.kind != kPie && d.kind != kPie3D && d.kind != kPolar;
    if (!axes) {
        d.plot.t += lh * 0.5;
        d.plot.b -= lh * 0.5;
    } else {
    d.plot.l += lh * 3.2;
    d.plot.r -= lh * (chart.overlay.set && (chart.overlay.code & 0x300) == 0x300 ? 3.2 : 1.0);
    d.plot.t += lh * 1.0;
    d.plot.b -= lh * 2.0;
    }
    if (d.plot.w() < area.w() * 0.3 || d.plot.h() < area.h() * 0.3) d.plot = area;

    if (BeyondTheDoubles(d)) {
        SayBeyondTheDoubles(d);
        return;
    }
    // A surface's cells lie between points: one point has none.
    if (d.kind == kSurface && chart.points < 2) {
        SayWhyNot(d, kSurfaceOfOnePoint);
        return;
    }
    switch (d.kind) {
    case kPie: DrawPie(d); break;
    case kBar: DrawBars(d); break;
    case kGantt: DrawGantt(d); break;
    case kPolar: DrawPolar(d); break;
    case kHighLow: case kOpenHighLow: case kCandle: DrawHighLow(d); break;
    case kBoxWhisker: DrawBoxWhisker(d); break;
    case kPie3D: case kBar3D: case kTape: case kArea3D: case kSurface: case kScatter3D: Draw3D(d); break;
    default: DrawLines(d); break;
    }
    if (NothingToShow(d)) SayNoValues(d);
}

}  // namespace

void Render(const Page& page, const Chart& chart, HDC dc, double pixelsPerUnit, POINT origin,
            std::vector<HotSpot>* hotSpots) {
    Painter p(page, dc, pixelsPerUnit, origin);
    p.Pen(CLR_INVALID);
    p.Brush(p.Colour(page.background, RGB(255, 255, 255)));
    Rectangle(dc, p.X(0), p.Y(0), p.X(page.width) + 1, p.Y(page.height) + 1);
    drawBackdrop(page, p, {0, 0, page.width, page.height});
    drawGraph(page, chart, p, hotSpots);
    // Placed texts (a caption, or one added over an ended chart) stand in front of the
    // graph, so they are drawn last.
    for (const auto& t : chart.texts)
        if (!(t.flags & GSW_TEXT_NOTE)) p.Text(t.font, p.Colour(t.colour, RGB(0, 0, 0)), t.x, t.y, t.align, t.text);
}

}  // namespace gsw
