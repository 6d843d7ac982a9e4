// Statistics of a chart's data: the lines drawn over a set (mean, minimum and maximum,
// standard deviation, best fit, fitted curve), the thirteen curve fits, and the 21
// results that GagGetResult answers.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "layout.h"

namespace gsw {

namespace {

// Least squares of y against the functions of x in `basis`; the coefficients.
std::vector<double> leastSquares(const std::vector<double>& xs, const std::vector<double>& ys,
                                 const std::vector<std::function<double(double)>>& basis) {
    // The normal equations are an m by m+1 matrix: sums of products of the basis functions, with
    // their products with y in the last column. For the points (0,1) and (1,3) with the basis 1, x
    // the rows are 2 1 | 4 and 1 1 | 3, which solve to 1 and 2, that is y = 1 + 2x.
    const size_t m = basis.size();
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0));
    for (size_t i = 0; i < xs.size(); ++i) {
        std::vector<double> f(m);
        for (size_t j = 0; j < m; ++j) f[j] = basis[j](xs[i]);
        for (size_t j = 0; j < m; ++j) {
            for (size_t k = 0; k < m; ++k) a[j][k] += f[j] * f[k];
            a[j][m] += f[j] * ys[i];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (size_t c = 0; c < m; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < m; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        // With no usable pivot the functions cannot be told apart on these x values. The answer is
        // then all zeros, still one per function, so callers can index it without checking.
        if (std::fabs(a[c][c]) < 1e-300) return std::vector<double>(m, 0);
        // The column is cleared from the rows above as well as below, so the matrix ends up
        // diagonal and each coefficient is one division, with no back substitution.
        for (size_t r = 0; r < m; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            // Starting at c is enough: the pivot row already holds zeros in the columns before it.
            for (size_t k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
        }
    }
    std::vector<double> out(m);
    for (size_t j = 0; j < m; ++j) out[j] = a[j][m] / a[j][j];
    return out;
}

// Zero and negative values are raised to 1e-12 so that the logarithm stays finite; they all land
// at about -27.6.
double safeLog(double v) { return std::log(std::max(v, 1e-12)); }

}  // namespace

// Linear interpolation between the two nearest ranks. The values must be in ascending order and f
// between 0 and 1. For 1, 2, 3, 4 and f = 0.25 the position is 0.75, giving 1 + 0.75 * (2 - 1) =
// 1.75. At f = 1 there is no next value, so the last one is returned as it is.
double Quantile(const std::vector<double>& sorted, double f) {
    if (sorted.empty()) return 0;
    const double at = f * (sorted.size() - 1);
    const size_t i = static_cast<size_t>(at);
    return i + 1 < sorted.size() ? sorted[i] + (at - i) * (sorted[i + 1] - sorted[i]) : sorted[i];
}

// Types: 0 polynomial of the order, 1 logarithmic, 2 exponential a*e^(bx), 3 exponential
// a*b^x through log10, 4 power a*x^b, 5-9 inverse a+b/x, a+b/x^2, 1/(a+bx), x/(a+bx),
// a+b/sqrt(x), 10 natural cubic spline, 11 moving average centred on the point, 12
// moving average ending at the point (order = window).
std::vector<std::pair<double, double>> FitCurve(int type, int order, int steps, const std::vector<double>& xs,
                                                const std::vector<double>& ys) {
    std::vector<std::pair<double, double>> out;
    const size_t n = std::min(xs.size(), ys.size());
    // Fewer than two points give an empty curve. The spline's m - 1 segments and the polynomial's
    // degree limit below rely on n being at least 2.
    if (n < 2) return out;
    if (type == 11 || type == 12) {
        // Moving averages give one point per input point, in input order, and ignore `steps`. An
        // order below 1 counts as a window of 1.
        const int w = std::max(1, order);
        for (size_t i = 0; i < n; ++i) {
            // With a window of 3 at i = 5, type 11 averages points 4 to 6 and type 12 points 3 to
            // 5. An even window leans backwards: 4 centred on 5 covers 3 to 6. The index is signed
            // because it goes below zero near the start.
            const long first = type == 11 ? static_cast<long>(i) - w / 2 : static_cast<long>(i) - w + 1;
            double sum = 0;
            int count = 0;
            for (long k = first; k < first + w; ++k)
                if (k >= 0 && k < static_cast<long>(n)) sum += ys[k], ++count;
            // Dividing by the number of points actually inside the data, not by the window, keeps
            // the ends from being pulled towards zero.
            out.emplace_back(xs[i], count ? sum / count : 0);
        }
        return out;
    }
    const double lo = *std::min_element(xs.begin(), xs.begin() + n), hi = *std::max_element(xs.begin(), xs.begin() + n);
    // At least two steps, because the sampling loop at the end divides by steps - 1.
    steps = std::clamp(steps, 2, 2000);
    std::function<double(double)> f;
    if (type == 10) {
        // Natural cubic spline through the points in x order.
        std::vector<std::pair<double, double>> pts;
        for (size_t i = 0; i < n; ++i) pts.emplace_back(xs[i], ys[i]);
        // The segment widths and the search in the evaluator need ascending x; the input may come
        // in any order.
        std::sort(pts.begin(), pts.end());
        const size_t m = pts.size();
        std::vector<double> h(m - 1), alpha(m, 0), l(m, 1), mu(m, 0), z(m, 0), c(m, 0), b(m - 1), dd(m - 1);
        // Points sharing an x would give a width of zero, and the widths are divided by below.
        for (size_t i = 0; i + 1 < m; ++i) h[i] = std::max(1e-12, pts[i + 1].first - pts[i].first);
        for (size_t i = 1; i + 1 < m; ++i)
            alpha[i] = 3 / h[i] * (pts[i + 1].second - pts[i].second) - 3 / h[i - 1] * (pts[i].second - pts[i - 1].second);
        // Forward sweep of the tridiagonal system for the quadratic coefficients c. The end
        // entries keep their starting values, which makes the second derivative zero at both ends.
        for (size_t i = 1; i + 1 < m; ++i) {
            l[i] = 2 * (pts[i + 1].first - pts[i - 1].first) - h[i - 1] * mu[i - 1];
            mu[i] = h[i] / l[i];
            z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
        }
        // Back substitution, last segment first, since c[j] needs c[j + 1]. For (0,0), (1,1),
        // (2,0) the middle c is -1.5, and the first segment becomes 1.5t - 0.5t^3, which reaches 1
        // at t = 1.
        for (size_t j = m - 1; j-- > 0;) {
            c[j] = z[j] - mu[j] * c[j + 1];
            b[j] = (pts[j + 1].second - pts[j].second) / h[j] - h[j] * (c[j + 1] + 2 * c[j]) / 3;
            dd[j] = (c[j + 1] - c[j]) / (3 * h[j]);
        }
        // Captured by value: the vectors end with this block, while f is called after it. The
        // search stops at the last segment, so x at or beyond the last point still uses a valid
        // one.
        f = [=](double x) {
            size_t j = 0;
            while (j + 2 < m && x > pts[j + 1].first) ++j;
            const double t = x - pts[j].first;
            return pts[j].second + b[j] * t + c[j] * t * t + dd[j] * t * t * t;
        };
    } else if (type == 0) {
        // n points determine at most degree n - 1, so order 5 over 3 points becomes a parabola.
        const int degree = std::clamp(order, 1, static_cast<int>(n) - 1);
        std::vector<std::function<double(double)>> basis;
        for (int k = 0; k <= degree; ++k) basis.push_back([k](double x) { return std::pow(x, k); });
        const auto a = leastSquares(xs, ys, basis);
        f = [a](double x) {
            double v = 0;
            // Horner's scheme from the highest power down; the test decrements k first, so the
            // unsigned index ends cleanly after 0.
            for (size_t k = a.size(); k-- > 0;) v = v * x + a[k];
            return v;
        };
    } else {
        // The rest are straight lines in transformed co-ordinates.
        std::function<double(double)> tx = [](double x) { return x; }, ty = [](double y) { return y; };
        std::function<double(double, double, double)> back;
        switch (type) {
        case 1: tx = safeLog; back = [](double a, double b, double x) { return a + b * safeLog(x); }; break;
        case 2: ty = safeLog; back = [](double a, double b, double x) { return std::exp(a + b * x); }; break;
        case 3: ty = [](double y) { return std::log10(std::max(y, 1e-12)); };
                back = [](double a, double b, double x) { return std::pow(10.0, a + b * x); }; break;
        // ln y = ln a + b ln x, so the fitted intercept is the logarithm of the factor and goes
        // through exp.
        case 4: tx = safeLog; ty = safeLog; back = [](double a, double b, double x) { return std::exp(a) * std::pow(std::max(x, 1e-12), b); }; break;
        case 5: tx = [](double x) { return 1 / (std::fabs(x) < 1e-12 ? 1e-12 : x); };
                back = [](double a, double b, double x) { return a + b / (std::fabs(x) < 1e-12 ? 1e-12 : x); }; break;
        case 6: tx = [](double x) { return 1 / std::max(x * x, 1e-12); };
                back = [](double a, double b, double x) { return a + b / std::max(x * x, 1e-12); }; break;
        case 7: ty = [](double y) { return 1 / (std::fabs(y) < 1e-12 ? 1e-12 : y); };
                back = [](double a, double b, double x) { const double d = a + b * x; return 1 / (std::fabs(d) < 1e-12 ? 1e-12 : d); }; break;
        case 8: tx = [](double x) { return 1 / (std::fabs(x) < 1e-12 ? 1e-12 : x); };
                ty = [](double y) { return 1 / (std::fabs(y) < 1e-12 ? 1e-12 : y); };
                // The line fitted is 1/y = a + b/x; solved for y it is x / (ax + b).
                back = [](double a, double b, double x) { const double d = a * x + b; return std::fabs(d) < 1e-12 ? 0 : x / d; }; break;
        case 9: tx = [](double x) { return 1 / std::sqrt(std::max(x, 1e-12)); };
                back = [](double a, double b, double x) { return a + b / std::sqrt(std::max(x, 1e-12)); }; break;
        // A type outside the list gets a plain straight line; Statistics passes -1 to ask for
        // exactly that.
        default: back = [](double a, double b, double x) { return a + b * x; }; break;
        }
        std::vector<double> u(n), v(n);
        for (size_t i = 0; i < n; ++i) u[i] = tx(xs[i]), v[i] = ty(ys[i]);
        // The squares minimised are those of the transformed values, not of y itself, so types
        // that transform y weigh the points differently from a direct fit.
        const auto a = leastSquares(u, v, {[](double) { return 1.0; }, [](double x) { return x; }});
        f = [a, back](double x) { return back(a[0], a[1], x); };
    }
    for (int i = 0; i < steps; ++i) {
        const double x = lo + (hi - lo) * i / (steps - 1);
        out.emplace_back(x, f(x));
    }
    return out;
}

void Drawing::Statistics(int stats, const std::vector<double>& xs, const std::vector<double>& ys,
                         const std::function<std::pair<double, double>(double, double)>& to) const {
    if (!stats || xs.size() < 1) return;
    const size_t n = ys.size();
    const double mean = std::accumulate(ys.begin(), ys.end(), 0.0) / n;
    double sq = 0;
    for (double y : ys) sq += (y - mean) * (y - mean);
    // Sample deviation, dividing by n - 1; a single value has none, and its two deviation lines
    // fall on the mean.
    const double sd = n > 1 ? std::sqrt(sq / (n - 1)) : 0;
    const double x0 = *std::min_element(xs.begin(), xs.end()), x1 = *std::max_element(xs.begin(), xs.end());
    // Draws a level line at v across the data's x range. Both ends go through `to`, which turns
    // data values into drawing positions.
    auto flat = [&](double v, int target, COLORREF otherwise, int style) {
        p.Pen(LineColour(target, otherwise), 1, style);
        const auto a = to(x0, v), b = to(x1, v);
        p.Line(a.first, a.second, b.first, b.second);
    };
    if (stats & GSW_L_MEAN) flat(mean, 9, RGB(0, 0, 128), 0);
    if (stats & GSW_L_MINMAX) {
        flat(*std::min_element(ys.begin(), ys.end()), 10, RGB(128, 0, 0), 1);
        flat(*std::max_element(ys.begin(), ys.end()), 10, RGB(128, 0, 0), 1);
    }
    if (stats & GSW_L_STDDEV) {
        flat(mean + sd, 11, RGB(0, 128, 0), 2);
        flat(mean - sd, 11, RGB(0, 128, 0), 2);
    }
    auto curve = [&](const std::vector<std::pair<double, double>>& pts, int target, COLORREF otherwise) {
        std::vector<POINT> line;
        for (const auto& [x, y] : pts) {
            const auto at = to(x, y);
            line.push_back(p.At(at.first, at.second));
        }
        p.Pen(LineColour(target, otherwise), 2);
        p.Polyline(line);
    };
    // Two samples, at the lowest and highest x, are enough for a straight line.
    if (stats & GSW_L_BESTFIT) curve(FitCurve(-1, 1, 2, xs, ys), 12, RGB(128, 0, 128));
    if (stats & GSW_L_CURVEFIT)
        curve(FitCurve(chart.curveType, chart.curveOrder, chart.curveSteps, xs, ys), 13, RGB(0, 128, 128));
}

// Results over every value of the chart (all sets, all points), and the straight line
// of the values against their point index:
// 0 count, 1 sum, 2 mean, 3 minimum, 4 maximum, 5 range, 6 variance, 7 standard
// deviation, 8 standard error, 9 median, 10 slope, 11 intercept, 12 correlation,
// 13 its square, 14 first value, 15 last value, 16 sum of squares, 17 lower quartile,
// 18 upper quartile, 19 sets, 20 points.
void ComputeResults(Chart& chart) {
    auto& r = chart.results;
    r.fill(0);
    // Set before the early return below, so a chart without usable values also counts as computed,
    // with zeros everywhere but in the set and point counts.
    chart.resultsReady = true;
    r[19] = chart.sets;
    r[20] = chart.points;
    std::vector<double> v, x;
    for (int q = 0; q < chart.points; ++q)
        for (int s = 0; s < chart.sets; ++s) {
            // Values lie point by point, with all sets of a point together: with 3 sets, point 2
            // of set 1 is at 2 * 3 + 1 = 7.
            const size_t at = static_cast<size_t>(q) * chart.sets + s;
            // A value that is not a number is a missing point: it has no part in the results.
            if (at < chart.values.size() && std::isfinite(chart.values[at])) {
                v.push_back(chart.values[at]);
                // The regression's x is the zero-based point index, shared by all sets of that
                // point. Missing values leave a gap in x and do not shift later points.
                x.push_back(q);
            }
        }
    const size_t n = v.size();
    if (!n) return;
    r[0] = static_cast<double>(n);
    r[1] = std::accumulate(v.begin(), v.end(), 0.0);
    r[2] = r[1] / n;
    r[3] = *std::min_element(v.begin(), v.end());
    r[4] = *std::max_element(v.begin(), v.end());
    r[5] = r[4] - r[3];
    double sq = 0, sumSquares = 0;
    for (double y : v) sq += (y - r[2]) * (y - r[2]), sumSquares += y * y;
    r[6] = n > 1 ? sq / (n - 1) : 0;
    r[7] = std::sqrt(r[6]);
    r[8] = r[7] / std::sqrt(static_cast<double>(n));
    // Sorted in a copy, because `v` must keep its order to stay paired with `x` and to give the
    // first and last values.
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    auto quantile = [&](double f) { return Quantile(sorted, f); };
    r[9] = quantile(0.5);
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (v[i] - r[2]);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (v[i] - r[2]) * (v[i] - r[2]);
    }
    // When all values belong to one point there is no spread in x: the slope is 0 and the
    // intercept becomes the mean.
    r[10] = sxx > 0 ? sxy / sxx : 0;
    r[11] = r[2] - r[10] * mx;
    // Correlation needs spread in both directions; with equal values throughout it is 0 instead of
    // a division by zero.
    r[12] = sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
    r[13] = r[12] * r[12];
    r[14] = v.front();
    r[15] = v.back();
    r[16] = sumSquares;
    r[17] = quantile(0.25);
    r[18] = quantile(0.75);
}

}  // namespace gsw
