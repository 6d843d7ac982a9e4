#include "ticks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace gsw {

namespace {

constexpr size_t kMostTicks = 40;
// Ticks closer than this many pixels run together into a bar.
constexpr int kTickSpacing = 5;

}  // namespace

double Decade(int k) {
    // Every power of ten a double holds, each the double nearest to it (as its text reads),
    // worked out once: a look-up, whatever the power asked for. Past the largest double
    // it is infinite, below the smallest denormal 0.
    static const std::vector<double> powers = [] {
        std::vector<double> table;
        for (int e = kLeastDecade; e <= kMostDecade; ++e) {
            const std::string text = "1e" + std::to_string(e);
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            table.push_back(value);
        }
        return table;
    }();
    if (k > kMostDecade) return std::numeric_limits<double>::infinity();
    if (k < kLeastDecade) return 0;
    return powers[static_cast<size_t>(k - kLeastDecade)];
}

std::vector<double> LogTicks(double min, double max) {
    std::vector<double> out;
    if (!(min > 0) || !(max >= min) || !std::isfinite(max)) return out;
    const double top = max * 1.0001;
    // Decades shown, as the difference of the ends' logarithms: their quotient passes the
    // largest double where the ends lie far apart (1e-300 to 1e300).
    const double decades = std::log10(max) - std::log10(min);
    const bool steps = decades < 3 - 1e-9;
    // Each decade worked out afresh, not multiplied up from the last: a product of
    // products drifts (1000000000000.000732).
    const int first = static_cast<int>(std::lround(std::log10(min)));
    const bool onDecade = std::fabs(Decade(first) / min - 1) < 1e-9;
    // Over more decades than ticks, a tick every 2, 5, 10 ... decades: a double spans
    // fewer than 700, so the count of ticks stays bounded.
    const int stride = RoundStep(decades / kMostTicks);
    // A tick is a number on the page: none past the largest double, however far a last
    // decade or step would reach.
    auto shown = [&](double v) { return std::isfinite(v) && v <= top; };
    for (int i = 0; out.size() < kMostTicks && i <= kMostDecade - kLeastDecade; i += stride) {
        const double decade = onDecade ? Decade(first + i) : min * Decade(i);
        if (!shown(decade)) break;
        out.push_back(decade);
        if (!steps) continue;
        for (double k : {2.0, 5.0})
            if (shown(decade * k)) out.push_back(decade * k);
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
    return RoundStep(std::min(least / slot, static_cast<double>(points) / asked));
}

}  // namespace

int RoundStep(double least) {
    // No count of points comes near the last step, which keeps the next one an int.
    int step = 1;
    while (step < least && step < 100000000) step = NextRoundStep(step);
    return step;
}

int NextRoundStep(int step) {
    long long decade = 1;
    while (decade * 10 <= step) decade *= 10;
    const long long k = step / decade;
    return static_cast<int>(std::min<long long>(k < 2 ? 2 * decade : k < 5 ? 5 * decade : 10 * decade, INT_MAX));
}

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
