// A chart with nothing to draw in its plot says so, rather than leaving an empty frame
// (or, for pies, a blank page) without a word.
#include <windows.h>

#include <cmath>

#include "layout.h"

namespace gsw {

namespace {

// Whether one point of the main graph leaves a mark in the chart's kind.
bool shown(const Drawing& d, int set, int point) {
    const double v = d.Value(set, point);
    if (d.Absent(set, point)) return false;
    const bool positionOk = std::isfinite(d.XPosition(set, point));
    switch (d.kind) {
    case kPie: case kPie3D: case kPolar:
        // Slices and radii of nothing: a pie or a polar line of zeros has no size.
        return v > 0;
    case kBar: case kBar3D: case kArea: case kArea3D:
        // Solids of zero height (the kinds that take no negatives hand those over as 0).
        return v != 0;
    case kLogLine: return v > 0 && !d.Missing(set, point);
    case kLogLogLine: return v > 0 && d.XPosition(set, point) > 0 && !d.Missing(set, point);
    case kLogXLine: return d.XPosition(set, point) > 0 && !d.Missing(set, point);
    case kScatter: case kBubble: case kScatter3D: return positionOk && !d.Missing(set, point);
    case kLine: case kTape: return !d.Missing(set, point);
    default: return true;
    }
}

// A Gantt task's stage runs between two known ends of the task.
bool ganttShows(const Drawing& d) {
    for (int q = 0; q < d.chart.points; ++q)
        for (int s = 1; s < d.sets; ++s)
            if (!d.Absent(s - 1, q) && !d.Absent(s, q) && d.Value(s, q) != d.Value(s - 1, q)) return true;
    return false;
}

}  // namespace

bool NothingToShow(const Drawing& d) {
    const int P = d.chart.points;
    // The overlay's sets are lines: a value that is a number shows.
    for (int j = 0; j < d.overlaySets; ++j)
        for (int q = 0; q < P; ++q)
            if (!d.Absent(d.sets + j, q)) return false;
    if (d.kind == kGantt) return !ganttShows(d);
    if (d.kind == kBoxWhisker) {
        FiveFigures box{};
        for (int q = 0; q < P; ++q)
            if (BoxOf(d, q, box)) return false;
        return true;
    }
    const int sets = d.kind == kPie || d.kind == kPie3D || d.kind == kBubble ? 1 : d.sets;
    for (int s = 0; s < sets; ++s)
        for (int q = 0; q < P; ++q)
            if (shown(d, s, q)) return false;
    return true;
}

bool BeyondTheDoubles(const Drawing& d) {
    const int P = d.chart.points;
    // Areas stack unless they are shares of 100 % or overlap (2-D) or stand in rows (3-D).
    const bool stacks = ((d.kind == kBar || d.kind == kBar3D) && (d.flags & GSW_F_STYLE_B)) ||
                        ((d.kind == kArea || d.kind == kArea3D) && !(d.flags & (GSW_F_STYLE_B | GSW_F_STYLE_C)));
    bool normal = false, small = false;
    for (int q = 0; q < P; ++q) {
        double gains = 0, losses = 0;
        for (int s = 0; s < d.sets; ++s) {
            if (d.Absent(s, q)) continue;
            const double v = d.Value(s, q);
            (v >= 0 ? gains : losses) += v;
            if (std::fpclassify(v) == FP_SUBNORMAL) small = true;
            else if (v != 0) normal = true;
        }
        // A stack whose top is past the largest double has no place on any scale.
        if (stacks && (!std::isfinite(gains) || !std::isfinite(losses))) return true;
    }
    // Values all below the smallest normal double have no scale whose steps are numbers.
    return small && !normal && d.kind != kPie && d.kind != kPie3D;
}

void SayWhyNot(Drawing& d, const char* why) {
    d.p.Text(d.chart.fonts[2], d.TextColour(5), (d.plot.l + d.plot.r) / 2, (d.plot.t + d.plot.b) / 2, 10, why);
}

void SayBeyondTheDoubles(Drawing& d) { SayWhyNot(d, kBeyondTheDoubles); }

void SayNoValues(Drawing& d) { SayWhyNot(d, "No values to show"); }

}  // namespace gsw
