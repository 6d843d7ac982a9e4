#include "ticks.h"

#include <algorithm>
#include <cmath>

namespace gsw {

namespace {

constexpr size_t kMostTicks = 40;
// Ticks closer than this many pixels run together into a bar.
constexpr int kTickSpacing = 5;

}  // namespace

std::vector<double> LogTicks(double min, double max) {
    std::vector<double> out;
    if (!(min > 0) || !(max >= min)) return out;
    const double top = max * 1.0001;
    const bool steps = std::log10(max / min) < 3 - 1e-9;
    for (double decade = min; decade <= top && out.size() < kMostTicks; decade *= 10) {
        out.push_back(decade);
        if (!steps) continue;
        for (double k : {2.0, 5.0})
            if (decade * k <= top) out.push_back(decade * k);
    }
    return out;
}

namespace {

int askedTicks(const Drawing& d) {
    const Axis& xa = d.chart.x;
    return (xa.flags & GSW_AXIS_TICK_EVERY) && xa.ticks > 1 ? xa.ticks : 1;
}

// How many of the asked tick steps make one where the slots are too narrow for a tick
// each (1 where they are not): 1, 2 or 5 times a power of ten, so that ticks count in
// round numbers.
int denseStep(const Drawing& d, int points, bool horizontal, int asked) {
    const double slot = (horizontal ? d.plot.h() : d.plot.w()) / std::max(1, points) * asked;
    const double least = d.p.Units(kTickSpacing);
    if (slot >= least || slot <= 0) return 1;
    for (int decade = 1;; decade *= 10)
        for (int k : {1, 2, 5}) {
            const int step = k * decade;
            if (slot * step >= least || static_cast<double>(step) * asked >= points) return step;
        }
}

}  // namespace

int CategoryTickEvery(const Drawing& d, int points, bool horizontal) {
    const int asked = askedTicks(d);
    return asked * denseStep(d, points, horizontal, asked);
}

int CategoryLabelEvery(const Drawing& d, int points, bool horizontal, int every) {
    const int asked = askedTicks(d);
    const int step = denseStep(d, points, horizontal, asked);
    if (step == 1) return every;
    const int ticks = asked * step;
    return (std::max(1, every) + ticks - 1) / ticks * ticks;
}

}  // namespace gsw
