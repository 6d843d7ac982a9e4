// Where ticks go where the plain rule would crowd or starve an axis: the steps of a log
// scale that shows few decades, and the ticks of many categories.
#pragma once
#include <vector>

#include "layout.h"

namespace gsw {

// The powers of ten a double holds: 1e-323 (a denormal) to 1e308.
constexpr int kLeastDecade = -323, kMostDecade = 308;

// Ten to the power k, as near as a double holds it: infinite past kMostDecade, 0 below
// kLeastDecade, in the same time for every k.
double Decade(int k);

// Ticks of a log scale from min to max: each decade, and with fewer than three decades
// shown also its 2 and 5 steps (so that a line of 120..480 reads 100, 200, 500, 1000).
std::vector<double> LogTicks(double min, double max);

// The smallest of the round steps 1, 2, 5, 10, 20, 50 ... that is at least `least`, and
// the round step after `step`.
int RoundStep(double least);
int NextRoundStep(int step);

// Every how many category slots a tick stands (and a grid line between slots), so that
// ticks keep a readable distance however many points there are; at least what the
// X axis asks for.
int CategoryTickEvery(const Drawing& d, int points, bool horizontal);

// Every how many category slots a label stands, from the `every` the labels' room asks:
// where ticks are thinned for their density, moved onto them (the next multiple of
// their step).
int CategoryLabelEvery(const Drawing& d, int points, bool horizontal, int every);

}  // namespace gsw
