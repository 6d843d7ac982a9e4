// The flat kinds: pie, bars, lines and their relatives (log lines, area, scatter,
// bubble, time series, the overlay line), polar, high-low, Gantt and box-whisker.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fixednumber.h"
#include "intlmarks.h"
#include "layout.h"
#include "ticks.h"

namespace gsw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// With the decimal mark of the user's regional settings, whatever the host's C locale.
std::string percent(double v) { return intlmarks::Shown(fixednumber::Decimals(v, 1)) + "%"; }

// The line of an item: with thick lines (GSW_F_STYLE_B) its pattern entry is the width
// in pixels, with patterned lines (GSW_F_STYLE_A) the line style (0-5, as the shared
// table draws them); items without an entry are 2 wide, or styled by their number.
void linePen(const Drawing& d, int item, int flags, COLORREF colour) {
    const auto& patterns = d.chart.patterns;
    const bool given = item >= 0 && item < static_cast<int>(patterns.size());
    int width = 1, style = 0;
    if (flags & GSW_F_STYLE_B) width = std::max(1, given ? patterns[item] : 2);
    else if (flags & GSW_F_STYLE_A) style = given ? patterns[item] : item % 5;
    d.p.Pen(colour, width, style);
}

// A point of a kind with X positions stands where both its value and its position are
// numbers.
bool placed(const Drawing& d, int set, int point) {
    return !d.Absent(set, point) && std::isfinite(d.XPosition(set, point));
}

// A line through the points drawn of one item (`shown`: their indices, in order): runs of
// neighbouring points, so that a missing point breaks it. A point without a shown
// neighbour has no line to stand on: it is marked instead (unless every point is marked
// anyway), so that it does not vanish.
void drawRuns(const Drawing& d, int item, int flags, COLORREF colour, const std::vector<POINT>& line,
              const std::vector<int>& shown, bool marked) {
    size_t from = 0;
    for (size_t i = 1; i <= shown.size(); ++i)
        if (i == shown.size() || shown[i] != shown[i - 1] + 1) {
            if (i - from == 1 && !marked) {
                d.Marker(item, line[from].x, line[from].y);
            } else {
                linePen(d, item, flags, colour);
                d.p.Polyline(std::vector<POINT>(line.begin() + from, line.begin() + i));
            }
            from = i;
        }
}

// Values of the main sets' range; stacked sums where the kind stacks.
void valueRange(const Drawing& d, bool stacked, bool percentOf, double& lo, double& hi) {
    lo = HUGE_VAL;
    hi = -HUGE_VAL;
    for (int q = 0; q < d.chart.points; ++q) {
        double pos = 0, neg = 0;
        for (int s = 0; s < d.sets; ++s) {
            if (d.Absent(s, q)) continue;
            const double v = d.Value(s, q);
            if (stacked) (v >= 0 ? pos : neg) += v;
            else {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (stacked) {
            lo = std::min(lo, neg);
            hi = std::max(hi, pos);
        }
    }
    if (percentOf) {
        lo = 0;
        hi = 100;
    }
    if (lo > hi) lo = hi = 0;
}

void overlayRange(const Drawing& d, double& lo, double& hi) {
    for (int j = 0; j < d.overlaySets; ++j)
        for (int q = 0; q < d.chart.points; ++q) {
            if (d.Absent(d.sets + j, q)) continue;
            lo = std::min(lo, d.Value(d.sets + j, q));
            hi = std::max(hi, d.Value(d.sets + j, q));
        }
}

// The range of the X positions of the main sets' points, with the error bars across X
// so that the frame does not cut them. A log axis leaves out positions that are not
// positive (those points are not drawn). A single position gets room on both sides, so
// that its point stands inside the frame.
void xRange(const Drawing& d, int sets, bool log, double& lo, double& hi) {
    lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int s = 0; s < sets; ++s)
        for (int q = 0; q < d.chart.points; ++q) {
            const double x = d.XPosition(s, q);
            if (!placed(d, s, q) || (log && x <= 0)) continue;
            double a = x, b = x, plus, minus;
            if (d.ErrorReach(1, s, q, plus, minus)) {
                a = std::min({x, x + plus, x - minus});
                b = std::max({x, x + plus, x - minus});
                if (log && a <= 0) a = x;
            }
            lo = std::min(lo, a), hi = std::max(hi, b);
        }
    if (lo > hi) lo = hi = log ? 1 : 0;
    if (hi - lo <= 1e-9 * std::max(1.0, std::fabs(hi))) {
        if (log) {
            lo /= 2, hi *= 2;
        } else {
            const double pad = lo != 0 ? std::fabs(lo) * 0.1 : 1;
            lo -= pad, hi += pad;
        }
    }
}

// The range of the positive values of the main sets, for a log Y axis: values that are
// not positive have no place on it and are not drawn.
void positiveRange(const Drawing& d, double& lo, double& hi) {
    lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int s = 0; s < d.sets; ++s)
        for (int q = 0; q < d.chart.points; ++q)
            if (const double v = d.Value(s, q); v > 0 && !d.Absent(s, q)) lo = std::min(lo, v), hi = std::max(hi, v);
    if (lo > hi) lo = hi = 1;
}

bool onSecondAxis(const Drawing& d) { return d.overlaySets && (d.chart.overlay.code & 0x300) == 0x300; }

// Axes of a value scale that need not start at zero (high-low, box-whisker), with the
// overlay's sets on the same scale or on a second one.
Scale floatingAxes(Drawing& d, double lo, double hi, Scale* y2 = nullptr) {
    double y2lo = HUGE_VAL, y2hi = -HUGE_VAL;
    const bool second = y2 && onSecondAxis(d);
    if (y2 && d.overlaySets) overlayRange(d, second ? y2lo : lo, second ? y2hi : hi);
    if (lo > hi) lo = hi = 0;
    Axis axis = d.chart.y;
    axis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
    const Scale y = MakeScale(lo, hi, axis, false);
    if (second) *y2 = MakeScale(y2lo, y2hi, d.chart.y2, false);
    DrawValueAxes(d, nullptr, d.chart.points, y, second ? y2 : nullptr, false);
    return y;
}

// The overlay: a line for each of its sets, on the main Y axis or its own. Its items
// (colours, patterns, symbols) follow the main graph's.
void drawOverlay(Drawing& d, const Scale& y, const Scale* y2, int points, bool horizontal) {
    if (!d.overlaySets || horizontal) return;
    const Scale& s = y2 ? *y2 : y;
    const int flags = d.chart.overlay.flags;
    const bool symbols = (flags & GSW_F_SYMBOLS) != 0, sticks = (flags & GSW_F_STICKS) != 0;
    for (int j = 0; j < d.overlaySets; ++j) {
        const int set = d.sets + j, item = d.items + j;
        const COLORREF c = d.ItemColour(item);
        std::vector<POINT> line;
        std::vector<double> xs, ys;
        std::vector<int> shown;  // the points with a value
        for (int q = 0; q < points; ++q) {
            if (d.Absent(set, q)) continue;
            const double x = SlotCentre(q, points, d.plot.l, d.plot.r);
            const double v = d.Value(set, q);
            line.push_back(d.p.At(x, s.At(v, d.plot.b, d.plot.t)));
            xs.push_back(q);
            ys.push_back(v);
            shown.push_back(q);
        }
        const bool marked = symbols || d.Repeated(item);
        if ((flags & GSW_F_STYLE_C) || (!symbols && !sticks)) drawRuns(d, item, flags, c, line, shown, marked);
        if (sticks) {
            d.p.Pen(c);
            for (const auto& pt : line) {
                MoveToEx(d.p.dc(), pt.x, pt.y, nullptr);
                LineTo(d.p.dc(), pt.x, d.p.Y(s.At(std::max(s.min, 0.0), d.plot.b, d.plot.t)));
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            if (marked) d.Marker(item, line[i].x, line[i].y);
            d.Spot(line[i].x - 3, line[i].y - 3, line[i].x + 3, line[i].y + 3, set, shown[i]);
        }
        d.Statistics(d.chart.overlay.stats, xs, ys, [&](double x, double v) {
            return std::make_pair(SlotCentre(0, points, d.plot.l, d.plot.r) + x * d.plot.w() / std::max(1, points),
                                  s.At(v, d.plot.b, d.plot.t));
        });
    }
}

}  // namespace

PieStyle::PieStyle(int flags)
    : labels(!(flags & GSW_F_NO_LABELS)),
      lines(labels && !(flags & (GSW_F_STYLE_C | 0x8000))),
      coloured((flags & GSW_F_STYLE_B) != 0),
      percents((flags & (GSW_F_STYLE_A | GSW_F_STICKS)) != 0) {}

std::string PieStyle::Label(const Drawing& d, int point, double share) const { return d.PointLabel(point) + Figure(share); }

std::string PieStyle::Figure(double share) const {
    std::string figure;
    if (percents) figure.append(1, ' ').append(percent(share * 100));
    return figure;
}

PieSlice::PieSlice(const Drawing& d, double sweep, double radius) {
    // Pixels along the rim that the rest of the pie takes, and that the slice takes halfway out.
    const double rim = d.p.Len(radius) * kPi / 180;
    whole = (360 - sweep) * rim < 1;
    edge = sweep * rim / 2 >= kOutlinedSolid ? RGB(0, 0, 0) : CLR_INVALID;
}

std::vector<POINT> PieWedge(const Painter& p, double cx, double cy, double rx, double ry, double from, double to) {
    auto rim = [&](double degrees) {
        const double a = degrees * kPi / 180;
        return p.At(cx + std::cos(a) * rx, cy - std::sin(a) * ry);
    };
    // A point of the arc every two pixels or so; the ends straight from the slice's own
    // angles, which its neighbours share.
    const double length = std::fabs(to - from) * kPi / 180 * p.Len(std::max(rx, ry));
    const int steps = std::clamp(static_cast<int>(std::ceil(length / 2)), 1, 720);
    std::vector<POINT> wedge = {p.At(cx, cy), rim(from)};
    for (int i = 1; i < steps; ++i) wedge.push_back(rim(from + (to - from) * i / steps));
    wedge.push_back(rim(to));
    return wedge;
}

Shares::Shares(const std::vector<double>& amounts) {
    double largest = 0;
    for (double v : amounts) largest = std::max(largest, v);
    if (!(largest > 0) || !std::isfinite(largest)) return;
    scale_ = largest;
    for (double v : amounts) sum_ += v / scale_;
}

std::vector<double> PieAmounts(const Drawing& d) {
    std::vector<double> out;
    for (int q = 0; q < d.chart.points; ++q) out.push_back(std::max(0.0, d.Amount(0, q)));
    return out;
}

std::vector<double> PointAmounts(const Drawing& d, int point, int sets) {
    std::vector<double> out;
    for (int s = 0; s < sets; ++s) out.push_back(std::fabs(d.Amount(s, point)));
    return out;
}

void DrawPie(Drawing& d) {
    Painter& p = d.p;
    const int n = d.chart.points;
    const Shares total(PieAmounts(d));
    if (!total.any()) return;
    const PieStyle style(d.flags);
    const bool labels = style.labels, coloured = style.coloured;
    FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font);
    double widest = 0;
    for (int q = 0; q < n && labels; ++q) widest = std::max(widest, p.TextWidth(font, d.PointLabel(q).append(" 100.0%")));
    // Long names are shortened rather than shrinking the pie to nothing.
    widest = std::min(widest, d.plot.w() * 0.22);
    const double cx = (d.plot.l + d.plot.r) / 2, cy = (d.plot.t + d.plot.b) / 2;
    // An exploded slice stands out by an eighth of the radius: its label needs that room too.
    const double out = HasExplodedSlice(d) ? 1.12 : 1;
    double r = std::min(d.plot.w() / 2 - (labels ? widest + lh : 0), d.plot.h() / 2 - (labels ? lh * 1.5 : 0)) / out;
    r = std::max(r, std::min(d.plot.w(), d.plot.h()) / 6);
    std::vector<PieLabel> placed;
    double angle = 90;  // degrees, counter-clockwise from three o'clock; the first slice starts at twelve
    for (int q = 0; q < n; ++q) {
        const double v = std::max(0.0, d.Amount(0, q));
        const double sweep = total.Of(v) * 360;
        const double mid = (angle - sweep / 2) * kPi / 180;
        const bool exploded = q < static_cast<int>(d.chart.extra.size()) && d.chart.extra[q] != 0;
        const double ox = exploded ? std::cos(mid) * r * 0.12 : 0, oy = exploded ? -std::sin(mid) * r * 0.12 : 0;
        const COLORREF c = d.ItemColour(q);
        const PieSlice look(d, sweep, r);
        p.Pen(look.edge);
        p.Brush(c, d.ItemPattern(q));
        if (look.whole) p.Ellipse(cx + ox - r, cy + oy - r, cx + ox + r, cy + oy + r);
        else if (sweep > 0) p.Polygon(PieWedge(p, cx + ox, cy + oy, r, r, angle - sweep, angle));
        const double sx = cx + ox + std::cos(mid) * r * 0.6, sy = cy + oy - std::sin(mid) * r * 0.6;
        d.Spot(p.X(sx) - p.Len(r / 6), p.Y(sy) - p.Len(r / 6), p.X(sx) + p.Len(r / 6), p.Y(sy) + p.Len(r / 6), 0, q);
        if (labels && sweep > 0) {
            const double ex = cx + ox + std::cos(mid) * r, ey = cy + oy - std::sin(mid) * r;
            const double lx = cx + ox + std::cos(mid) * (r + lh * 0.9), ly = cy + oy - std::sin(mid) * (r + lh * 0.9);
            placed.push_back({ex, ey, lx, ly, d.PointLabel(q), style.Figure(total.Of(v)), coloured ? c : d.TextColour(5), total.Of(v)});
        }
        angle -= sweep;
    }
    // The labels go on after every slice, so that no slice covers a leader line.
    DrawPieLabels(d, style, std::move(placed), cx, cy, r + lh * 0.9, r + lh * 0.9);
}

void DrawBars(Drawing& d) {
    Painter& p = d.p;
    const int P = d.chart.points, S = std::max(1, d.sets);
    const bool horizontal = (d.flags & GSW_F_HORIZONTAL) != 0;
    const bool stacked = (d.flags & GSW_F_STYLE_B) != 0, percentOf = (d.flags & GSW_F_STYLE_A) != 0;
    const bool byPoint = d.sets == 1 && !stacked && !percentOf;
    double lo, hi;
    valueRange(d, stacked || percentOf, percentOf, lo, hi);
    double y2lo = HUGE_VAL, y2hi = -HUGE_VAL;
    const bool second = onSecondAxis(d);
    if (d.overlaySets) overlayRange(d, second ? y2lo : lo, second ? y2hi : hi);
    const Scale y = MakeScale(lo, hi, d.chart.y, false);
    Scale y2;
    if (second) y2 = MakeScale(y2lo, y2hi, d.chart.y2, false);
    DrawValueAxes(d, nullptr, P, y, second ? &y2 : nullptr, horizontal);
    const double a = horizontal ? d.plot.l : d.plot.b, b = horizontal ? d.plot.r : d.plot.t;
    const double slot = (horizontal ? d.plot.h() : d.plot.w()) / std::max(1, P);
    const double groupW = slot * 0.75;
    const double barW = stacked || percentOf ? groupW : groupW / S;
    const double zero = y.At(std::clamp(0.0, y.min, y.max), a, b);
    // Bars a few pixels narrow are left without outlines: their black would be all that shows.
    const bool outlined = d.Outlined(barW);
    for (int q = 0; q < P; ++q) {
        const double centre = horizontal ? SlotCentre(q, P, d.plot.b, d.plot.t) : SlotCentre(q, P, d.plot.l, d.plot.r);
        const Shares share(PointAmounts(d, q, S));
        double pos = 0, neg = 0;
        for (int s = 0; s < S; ++s) {
            // A missing point has no bar (and adds nothing to a stack).
            if (d.Absent(s, q)) continue;
            double v = d.Value(s, q);
            if (percentOf) v = share.Of(v) * 100;
            double from = 0, to = v;
            if (stacked || percentOf) {
                double& base = v >= 0 ? pos : neg;
                from = base;
                to = base + v;
                base = to;
            }
            const double v0 = y.At(from == 0 ? std::clamp(0.0, y.min, y.max) : from, a, b), v1 = y.At(to, a, b);
            const double c0 = stacked || percentOf ? centre - barW / 2 : centre - groupW / 2 + s * barW;
            const double c1 = c0 + barW;
            const int item = byPoint ? q : s;
            p.Pen(outlined ? RGB(0, 0, 0) : CLR_INVALID);
            p.Brush(d.ItemColour(item), d.ItemPattern(item));
            if (horizontal) {
                p.Rect(v0, std::min(c0, c1), v1, std::max(c0, c1));
                d.Spot(p.X(std::min(v0, v1)), p.Y(std::min(c0, c1)), p.X(std::max(v0, v1)), p.Y(std::max(c0, c1)), s, q);
                d.DataLabel(s, q, d.Value(s, q), v1 + p.Units(8), (c0 + c1) / 2);
            } else {
                p.Rect(std::min(c0, c1), v1, std::max(c0, c1), v0);
                d.Spot(p.X(c0), p.Y(std::min(v0, v1)), p.X(c1), p.Y(std::max(v0, v1)), s, q);
                d.DataLabel(s, q, d.Value(s, q), (c0 + c1) / 2, v1);
                if (!stacked && !percentOf) d.ErrorBars(s, q, (c0 + c1) / 2, v1, y, false);
            }
        }
    }
    (void)zero;
    drawOverlay(d, y, second ? &y2 : nullptr, P, horizontal);
}

void DrawLines(Drawing& d) {
    Painter& p = d.p;
    const Chart& c = d.chart;
    const int P = c.points;
    const bool area = d.kind == kArea;
    const bool absolute = area && (d.flags & GSW_F_STYLE_C);
    const bool percentArea = area && (d.flags & GSW_F_STYLE_B);
    const bool stacked = area && !absolute;
    const bool logY = d.kind == kLogLine || d.kind == kLogLogLine;
    const bool logX = d.kind == kLogLogLine || d.kind == kLogXLine;
    const bool bubble = d.kind == kBubble;
    const bool numericX = d.kind == kScatter || bubble || d.kind == kLogLogLine || d.kind == kLogXLine ||
                          ((d.kind == kLine || d.kind == kLogLine) && d.HasXPositions());
    const int S = bubble ? 1 : std::max(0, d.sets);
    double lo, hi;
    valueRange(d, stacked, percentArea, lo, hi);
    if (bubble) {
        lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int q = 0; q < P; ++q)
            if (placed(d, 0, q)) lo = std::min(lo, d.Value(0, q)), hi = std::max(hi, d.Value(0, q));
    }
    Axis yAxis = c.y;
    if (d.kind == kTimeSeries) {
        yAxis.flags |= GSW_AXIS_USER_SCALE;
        yAxis.max = c.tsMax;
        yAxis.min = c.tsMin;
        if (c.tsMax <= c.tsMin) yAxis.flags &= ~GSW_AXIS_USER_SCALE;
    }
    const bool second = onSecondAxis(d);
    double y2lo = HUGE_VAL, y2hi = -HUGE_VAL;
    if (d.overlaySets) overlayRange(d, second ? y2lo : lo, second ? y2hi : hi);
    if (logY) positiveRange(d, lo, hi);
    Scale y = MakeScale(lo, hi, yAxis, logY);
    Scale y2;
    if (second) y2 = MakeScale(y2lo, y2hi, c.y2, false);
    Scale x;
    if (numericX) {
        double xlo, xhi;
        xRange(d, S, logX, xlo, xhi);
        Axis xAxis = c.x;
        xAxis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
        if (bubble) {
            const double pad = (xhi - xlo) * 0.1 + 1;
            xlo -= pad, xhi += pad;
        }
        x = MakeScale(xlo, xhi, xAxis, logX);
    }
    DrawValueAxes(d, numericX ? &x : nullptr, P, y, second ? &y2 : nullptr, false);
    auto xAt = [&](int s, int q) { return numericX ? x.At(d.XPosition(s, q), d.plot.l, d.plot.r) : SlotCentre(q, P, d.plot.l, d.plot.r); };

    const bool symbols = (d.flags & GSW_F_SYMBOLS) != 0 || d.kind == kScatter;
    const bool sticks = (d.flags & GSW_F_STICKS) != 0;
    // Scatter points are joined (in X order) only when asked; lines show unless only
    // symbols or sticks are asked for.
    const bool lines = d.kind == kScatter ? (d.flags & GSW_F_CLUSTER_Z) != 0
                                          : !bubble && ((d.flags & GSW_F_STYLE_C) || (!(d.flags & GSW_F_SYMBOLS) && !sticks));
    p.ClipTo(d.plot.l, d.plot.t, d.plot.r, d.plot.b);

    if (area) {
        std::vector<double> base(P, 0);
        std::vector<Shares> shares;
        for (int q = 0; q < P; ++q) shares.emplace_back(PointAmounts(d, q, S));
        const double floor = y.At(std::clamp(0.0, y.min, y.max), d.plot.b, d.plot.t);
        // Absolute areas overlap: the last set is drawn first, so the first stays in front.
        for (int k = 0; k < S; ++k) {
            const int s = absolute ? S - 1 - k : k;
            std::vector<double> top(P);
            for (int q = 0; q < P; ++q) {
                double v = d.Amount(s, q);
                if (percentArea) v = shares[q].Of(std::fabs(v)) * 100;
                top[q] = absolute ? v : base[q] + v;
            }
            p.Pen(RGB(0, 0, 0));
            p.Brush(d.ItemColour(s), d.ItemPattern(s));
            // The area over each run of points with a value: a missing point breaks it.
            for (int first = 0; first < P;) {
                if (d.Absent(s, first)) {
                    ++first;
                    continue;
                }
                int end = first;
                while (end < P && !d.Absent(s, end)) ++end;
                std::vector<POINT> poly;
                for (int q = first; q < end; ++q) poly.push_back(p.At(xAt(s, q), y.At(top[q], d.plot.b, d.plot.t)));
                for (int q = end - 1; q >= first; --q)
                    poly.push_back(p.At(xAt(s, q), absolute ? floor : y.At(base[q], d.plot.b, d.plot.t)));
                p.Polygon(poly);
                // A point alone has an area of no width: it stands as an upright line in its
                // colour, so that it does not vanish.
                if (end - first == 1) {
                    p.Pen(d.ItemColour(s), 3);
                    p.Line(xAt(s, first), y.At(top[first], d.plot.b, d.plot.t), xAt(s, first),
                           absolute ? floor : y.At(base[first], d.plot.b, d.plot.t));
                    p.Pen(RGB(0, 0, 0));
                }
                for (int q = first; q < end; ++q) {
                    const POINT at = poly[static_cast<size_t>(q - first)];
                    d.Spot(at.x - 3, at.y - 3, at.x + 3, at.y + 3, s, q);
                }
                first = end;
            }
            if (!absolute) base = top;
        }
    } else if (bubble) {
        // Sizes: the second row of X positions (handed point by point, so each point's
        // size follows its position), else the values themselves.
        double biggest = 0;
        std::vector<double> sizes(P);
        const bool sized = P > 0 && c.xPositions.size() >= static_cast<size_t>(P) * 2;
        const size_t rows = sized ? c.xPositions.size() / P : 1;
        for (int q = 0; q < P; ++q) {
            const size_t at = static_cast<size_t>(q) * rows + 1;
            sizes[q] = std::fabs(sized ? c.xPositions[at] : d.Value(0, q));
            // A bubble without a value, a position or a size is missing.
            if (!placed(d, 0, q) || !std::isfinite(sizes[q])) sizes[q] = -1;
            biggest = std::max(biggest, sizes[q]);
        }
        const double rMax = std::min(d.plot.w(), d.plot.h()) / 10;
        for (int q = 0; q < P; ++q) {
            if (sizes[q] < 0) continue;
            const double r = biggest > 0 ? std::sqrt(sizes[q] / biggest) * rMax : rMax / 3;
            const double bx = xAt(0, q), by = y.At(d.Value(0, q), d.plot.b, d.plot.t);
            p.Pen(RGB(0, 0, 0));
            p.Brush(d.ItemColour(q), d.ItemPattern(q));
            p.Ellipse(bx - r, by - r, bx + r, by + r);
            d.Spot(p.X(bx - r), p.Y(by - r), p.X(bx + r), p.Y(by + r), 0, q);
            d.DataLabel(0, q, d.Value(0, q), bx, by - r);
        }
    } else {
        // Points missing (without a value, or marked so) are left out: the line breaks
        // there, and they have no symbol, stick, hot spot, bars or label, nor a part in the
        // statistics. A time series has no extra data to mark them.
        const bool marks = d.kind != kTimeSeries;
        for (int s = 0; s < S; ++s) {
            const COLORREF colour = d.ItemColour(s);
            const bool marked = symbols || d.Repeated(s);
            std::vector<POINT> line;
            std::vector<double> xs, ys;
            std::vector<int> shown;  // the points drawn
            for (int q = 0; q < P; ++q) {
                if (marks ? d.Missing(s, q) : d.Absent(s, q)) continue;
                if (numericX && !placed(d, s, q)) continue;
                // A log axis has no place for a figure that is not positive.
                if ((logX && d.XPosition(s, q) <= 0) || (logY && d.Value(s, q) <= 0)) continue;
                const double v = d.Value(s, q);
                line.push_back(p.At(xAt(s, q), y.At(v, d.plot.b, d.plot.t)));
                xs.push_back(numericX ? d.XPosition(s, q) : q);
                ys.push_back(v);
                shown.push_back(q);
            }
            if (lines) {
                if (d.kind == kScatter) {
                    linePen(d, s, d.flags, colour);
                    std::vector<POINT> ordered = line;
                    std::stable_sort(ordered.begin(), ordered.end(), [](POINT a, POINT b) { return a.x < b.x; });
                    p.Polyline(ordered);
                } else {
                    drawRuns(d, s, d.flags, colour, line, shown, marked);
                }
            }
            if (sticks) {
                p.Pen(colour);
                const int base = p.Y(y.At(y.log ? y.min : std::clamp(0.0, y.min, y.max), d.plot.b, d.plot.t));
                for (const auto& pt : line) {
                    MoveToEx(p.dc(), pt.x, pt.y, nullptr);
                    LineTo(p.dc(), pt.x, base);
                }
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                const int q = shown[i];
                if (marked) d.Marker(s, line[i].x, line[i].y);
                const int r = std::max(3, p.Len(d.symbol));
                d.Spot(line[i].x - r, line[i].y - r, line[i].x + r, line[i].y + r, s, q);
                const double px = xAt(s, q), py = y.At(ys[i], d.plot.b, d.plot.t);
                d.ErrorBars(s, q, px, py, y, false);
                if (numericX) d.XErrorBars(s, q, px, py, x);
                d.DataLabel(s, q, ys[i], px, py);
            }
            d.Statistics(c.main.stats, xs, ys, [&](double vx, double vy) {
                const double px = numericX ? x.At(vx, d.plot.l, d.plot.r)
                                           : SlotCentre(0, P, d.plot.l, d.plot.r) + vx * d.plot.w() / std::max(1, P);
                return std::make_pair(px, y.At(vy, d.plot.b, d.plot.t));
            });
        }
    }
    drawOverlay(d, y, second ? &y2 : nullptr, P, false);
    p.Unclip();
}

void DrawPolar(Drawing& d) {
    Painter& p = d.p;
    const int P = d.chart.points, S = d.sets;
    double hi = 0;
    for (int s = 0; s < S; ++s)
        for (int q = 0; q < P; ++q)
            if (!d.Absent(s, q)) hi = std::max(hi, d.Value(s, q));
    Axis axis = d.chart.y;
    const Scale r = MakeScale(0, hi, axis, false);
    // The spokes' labels stand outside the outer ring, all inside the plot frame; the
    // rings' labels stand inside their rings, between the first two spokes.
    const bool labels = !(d.flags & GSW_F_NO_LABELS);
    const COLORREF grid = d.LineColour(8, RGB(160, 160, 160));
    FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font), gap = lh * 0.4;
    double spokeWide = 0;
    for (int q = 0; q < P && labels; ++q) spokeWide = std::max(spokeWide, p.TextWidth(font, d.PointLabel(q)));
    const double cx = (d.plot.l + d.plot.r) / 2, cy = (d.plot.t + d.plot.b) / 2;
    double R = std::min(d.plot.w() / 2 - (labels ? spokeWide + gap : 0), d.plot.h() / 2 - (labels ? lh + gap : 0));
    R = std::max(R, std::min(d.plot.w(), d.plot.h()) / 6);
    p.Brush(CLR_INVALID);
    const double between = kPi / 2 - kPi / std::max(1, P);  // halfway from the first spoke to the second
    const auto rings = r.Ticks();
    int ringEvery = 1;
    if (rings.size() > 1) ringEvery = std::max(1, static_cast<int>(std::ceil(lh * 1.2 / (R / (rings.size() - 1)))));
    for (size_t i = 0; i < rings.size(); ++i) {
        const double v = rings[i];
        if (v <= 0) continue;
        const double rr = r.At(v, 0, R);
        p.Pen(grid, 1, d.chart.gridLine[1]);
        p.Ellipse(cx - rr, cy - rr, cx + rr, cy + rr);
        if (labels && i % ringEvery == 0) {
            const double at = rr - lh * 0.6;
            p.Text(font, d.TextColour(5), cx + std::cos(between) * at, cy - std::sin(between) * at, 10, r.Label(v));
        }
    }
    auto angle = [&](int q) { return kPi / 2 - 2 * kPi * q / std::max(1, P); };
    // Each spoke's label beside its end: above it at the top, below at the bottom, else
    // to its side; with its box, so that crowded ones can be thinned.
    struct SpokeLabel {
        double x, y;
        int align;
        Box box;
    };
    auto spokeLabel = [&](int q) {
        const double ca = std::cos(angle(q)), sa = std::sin(angle(q));
        const int horizontal = std::fabs(ca) < 0.2 ? 2 : (ca > 0 ? 0 : 1);
        const int vertical = std::fabs(ca) < 0.2 ? (sa > 0 ? 4 : 0) : 8;
        const double x = cx + ca * (R + gap), y = cy - sa * (R + gap), w = p.TextWidth(font, d.PointLabel(q));
        const double l = horizontal == 2 ? x - w / 2 : horizontal == 1 ? x - w : x;
        const double t = vertical == 4 ? y - lh : vertical == 0 ? y : y - lh / 2;
        return SpokeLabel{x, y, horizontal | vertical, {l, t, l + w, t + lh}};
    };
    auto apart = [&](int a, int b) {
        const Box u = spokeLabel(a).box, v = spokeLabel(b).box;
        const double keep = lh * 0.15;
        return u.r + keep <= v.l || v.r + keep <= u.l || u.b + keep <= v.t || v.b + keep <= u.t;
    };
    // Spokes as category ticks: at least a few pixels apart at the rim, every 1, 2, 5, 10
    // ... points; their labels on every n-th of them where neighbours would touch.
    const int spokeEvery = RoundStep(p.Units(5) / (2 * kPi * R / std::max(1, P)));
    int labelEvery = spokeEvery;
    for (int step = 1; labels && step < P; step = NextRoundStep(step)) {
        bool clear = true;
        for (int q = 0; clear && q + step < P; q += step) clear = apart(q, q + step);
        if (clear) {
            labelEvery = (std::max(step, spokeEvery) + spokeEvery - 1) / spokeEvery * spokeEvery;
            break;
        }
        labelEvery = P;
    }
    const int lastLabel = (P - 1) / labelEvery * labelEvery;
    for (int q = 0; q < P; q += spokeEvery) {
        const double ca = std::cos(angle(q)), sa = std::sin(angle(q));
        p.Pen(grid, 1, d.chart.gridLine[0]);
        p.Line(cx, cy, cx + ca * R, cy - sa * R);
        if (!labels || q % labelEvery != 0) continue;
        // The last label goes without where it would touch the first, round the circle.
        if (q > 0 && q == lastLabel && !apart(q, 0)) continue;
        const SpokeLabel label = spokeLabel(q);
        p.Text(font, d.TextColour(5), label.x, label.y, label.align, d.PointLabel(q));
    }
    const bool symbols = (d.flags & GSW_F_SYMBOLS) != 0, sticks = (d.flags & GSW_F_STICKS) != 0;
    const bool lines = (d.flags & GSW_F_STYLE_C) || (!symbols && !sticks);
    for (int s = 0; s < S; ++s) {
        // The points with a value, starting after a missing one (if any), so that the
        // runs between missing points are drawn whole round the circle.
        int start = 0;
        while (start < P && !d.Absent(s, start)) ++start;
        const bool whole = start == P;
        std::vector<POINT> pts;
        std::vector<int> shown;
        for (int k = 1; k <= P; ++k) {
            const int q = whole ? k % P : (start + k) % P;
            if (d.Absent(s, q)) continue;
            const double rr = r.At(std::max(0.0, d.Value(s, q)), 0, R);
            pts.push_back(p.At(cx + std::cos(angle(q)) * rr, cy - std::sin(angle(q)) * rr));
            shown.push_back(start + k);  // counted on past the circle's end, so runs stay in order
        }
        const COLORREF c = d.ItemColour(s);
        const bool marked = symbols || d.Repeated(s);
        if (lines && whole && !pts.empty()) {
            // Every point: the line closes round the circle.
            linePen(d, s, d.flags, c);
            auto closed = pts;
            closed.push_back(pts.front());
            p.Polyline(closed);
        } else if (lines) {
            drawRuns(d, s, d.flags, c, pts, shown, marked);
        }
        if (sticks) {
            p.Pen(c);
            for (const auto& pt : pts) {
                MoveToEx(p.dc(), p.X(cx), p.Y(cy), nullptr);
                LineTo(p.dc(), pt.x, pt.y);
            }
        }
        for (size_t i = 0; i < pts.size(); ++i) {
            if (marked) d.Marker(s, pts[i].x, pts[i].y);
            d.Spot(pts[i].x - 4, pts[i].y - 4, pts[i].x + 4, pts[i].y + 4, s, shown[i] % std::max(1, P));
        }
    }
}

void DrawHighLow(Drawing& d) {
    Painter& p = d.p;
    const int P = d.chart.points;
    // Sets: high, low, close; with open first for open-high-low-close and candles.
    const bool open = d.kind != kHighLow;
    const int hiSet = open ? 1 : 0, loSet = open ? 2 : 1, closeSet = open ? 3 : 2;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int s = 0; s < d.sets; ++s)
        for (int q = 0; q < P; ++q)
            if (!d.Absent(s, q)) lo = std::min(lo, d.Value(s, q)), hi = std::max(hi, d.Value(s, q));
    Scale y2;
    const Scale y = floatingAxes(d, lo, hi, &y2);
    const double slot = d.plot.w() / std::max(1, P);
    const bool noOpenClose = (d.flags & GSW_F_STYLE_C) != 0, noHighLow = (d.flags & GSW_F_STYLE_B) != 0;
    const int width = (d.flags & GSW_F_STYLE_A) ? 3 : 1;
    const COLORREF colour = d.ItemColour(0);
    // Candles a few pixels narrow are drawn in their colour: black edges would be all
    // that shows of them.
    const COLORREF edge = d.Outlined(slot * 0.6) ? RGB(0, 0, 0) : colour;
    std::vector<double> xs, closes;
    for (int q = 0; q < P; ++q) {
        // Each mark of a day is drawn where its values are there: a missing one leaves it out.
        const bool highLow = !d.Absent(hiSet, q) && !d.Absent(loSet, q), closing = !d.Absent(closeSet, q);
        const bool opening = open && !d.Absent(0, q);
        const double x = SlotCentre(q, P, d.plot.l, d.plot.r);
        const double h = y.At(d.Value(hiSet, q), d.plot.b, d.plot.t), l = y.At(d.Value(loSet, q), d.plot.b, d.plot.t);
        const double cl = y.At(d.Value(closeSet, q), d.plot.b, d.plot.t);
        const double op = open ? y.At(d.Value(0, q), d.plot.b, d.plot.t) : cl;
        if (d.kind == kCandle) {
            p.Pen(edge);
            if (highLow) p.Line(x, h, x, l);
            // A falling day (close under open) is filled, a rising one hollow.
            p.Brush(d.Value(closeSet, q) < d.Value(0, q) ? colour : RGB(255, 255, 255));
            if (opening && closing) p.Rect(x - slot * 0.3, std::min(op, cl), x + slot * 0.3, std::max(op, cl));
        } else {
            p.Pen(colour, width);
            if (!noHighLow && highLow) p.Line(x, h, x, l);
            if (!noOpenClose) {
                if (closing) p.Line(x, cl, x + slot * 0.3, cl);
                if (opening) p.Line(x - slot * 0.3, op, x, op);
            }
        }
        if (highLow) d.Spot(p.X(x - slot * 0.3), p.Y(h), p.X(x + slot * 0.3), p.Y(l), 0, q);
        if (!closing) continue;
        xs.push_back(q);
        closes.push_back(d.Value(closeSet, q));
    }
    d.Statistics(d.chart.main.stats, xs, closes, [&](double vx, double vy) {
        return std::make_pair(SlotCentre(0, P, d.plot.l, d.plot.r) + vx * slot, y.At(vy, d.plot.b, d.plot.t));
    });
    drawOverlay(d, y, onSecondAxis(d) ? &y2 : nullptr, P, false);
}

void DrawGantt(Drawing& d) {
    Painter& p = d.p;
    const int P = d.chart.points, S = d.sets;
    // Each point is a task; set 0 its start, each later set the end of its next stage.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int s = 0; s < S; ++s)
        for (int q = 0; q < P; ++q)
            if (!d.Absent(s, q)) lo = std::min(lo, d.Value(s, q)), hi = std::max(hi, d.Value(s, q));
    if (lo > hi) lo = hi = 0;
    const Scale x = MakeScale(lo, hi, d.chart.y, false);
    DrawValueAxes(d, nullptr, P, x, nullptr, true);
    const double slot = d.plot.h() / std::max(1, P);
    const double bar = (d.flags & GSW_F_STYLE_C) ? slot * 0.5 : slot * 0.8;
    const COLORREF outline = d.Outlined(bar) ? RGB(0, 0, 0) : CLR_INVALID;
    for (int q = 0; q < P; ++q) {
        const double cy = SlotCentre(q, P, d.plot.b, d.plot.t);
        for (int s = 1; s < S; ++s) {
            // A stage runs between two known ends.
            if (d.Absent(s - 1, q) || d.Absent(s, q)) continue;
            const double a = x.At(d.Value(s - 1, q), d.plot.l, d.plot.r), b = x.At(d.Value(s, q), d.plot.l, d.plot.r);
            p.Pen(outline);
            p.Brush(d.ItemColour(s - 1), d.ItemPattern(s - 1));
            p.Rect(a, cy - bar / 2, b, cy + bar / 2);
            d.Spot(p.X(std::min(a, b)), p.Y(cy - bar / 2), p.X(std::max(a, b)), p.Y(cy + bar / 2), s, q);
        }
    }
}

bool BoxOf(const Drawing& d, int point, FiveFigures& box) {
    const bool parametric = (d.flags & GSW_F_STYLE_C) != 0;
    std::vector<double> v;
    if (parametric) {
        // Sets 0-4 give minimum, lower quartile, median, upper quartile and maximum:
        // with one of them missing (or not given) there is no box to draw.
        if (d.sets < 5) return false;
        for (int s = 0; s < 5; ++s) {
            if (d.Absent(s, point) || !std::isfinite(d.Value(s, point))) return false;
            v.push_back(d.Value(s, point));
        }
        box = {v[0], v[1], v[2], v[3], v[4]};
        return true;
    }
    for (int s = 0; s < d.sets; ++s)
        if (!d.Absent(s, point)) v.push_back(d.Value(s, point));
    // A sample of missing points only has no box.
    if (v.empty()) return false;
    std::sort(v.begin(), v.end());
    box = {v.front(), Quantile(v, 0.25), Quantile(v, 0.5), Quantile(v, 0.75), v.back()};
    return true;
}

void DrawBoxWhisker(Drawing& d) {
    Painter& p = d.p;
    const int P = d.chart.points, S = d.sets;
    const bool parametric = (d.flags & GSW_F_STYLE_C) != 0;
    const bool samples = !parametric && !(d.flags & GSW_F_STICKS);
    struct Five : FiveFigures { bool shown; };
    std::vector<Five> boxes(P);
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int q = 0; q < P; ++q) {
        FiveFigures f{};
        if (!BoxOf(d, q, f)) continue;
        boxes[q] = {f, true};
        lo = std::min(lo, f.min);
        hi = std::max(hi, f.max);
    }
    const Scale y = floatingAxes(d, lo, hi);
    const double slot = d.plot.w() / std::max(1, P);
    const COLORREF outline = d.Outlined(slot * 0.6) ? RGB(0, 0, 0) : CLR_INVALID;
    for (int q = 0; q < P; ++q) {
        const double x = SlotCentre(q, P, d.plot.l, d.plot.r);
        auto Y = [&](double v) { return y.At(v, d.plot.b, d.plot.t); };
        const Five& b = boxes[q];
        if (!b.shown) continue;
        p.Pen(RGB(0, 0, 0));
        p.Line(x, Y(b.max), x, Y(b.q3));
        p.Line(x, Y(b.q1), x, Y(b.min));
        p.Line(x - slot * 0.15, Y(b.max), x + slot * 0.15, Y(b.max));
        p.Line(x - slot * 0.15, Y(b.min), x + slot * 0.15, Y(b.min));
        p.Pen(outline);
        p.Brush(d.ItemColour(0), d.ItemPattern(0));
        p.Rect(x - slot * 0.3, Y(b.q3), x + slot * 0.3, Y(b.q1));
        p.Pen(RGB(0, 0, 0), 2);
        p.Line(x - slot * 0.3, Y(b.median), x + slot * 0.3, Y(b.median));
        d.Spot(p.X(x - slot * 0.3), p.Y(Y(b.max)), p.X(x + slot * 0.3), p.Y(Y(b.min)), 0, q);
        if (samples)
            for (int s = 0; s < S; ++s)
                if (!d.Absent(s, q)) d.Marker(0, p.X(x + slot * 0.38), p.Y(Y(d.Value(s, q))));
    }
}

}  // namespace gsw
