// Timing for the benchmark programs.
#pragma once
#include <chrono>
#include <cstdio>

// Seconds that the calls f(0) to f(n - 1) take together.
template <class F>
double BenchSeconds(int n, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f(i);
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    return s.count();
}

// Calls of f a second, over n calls.
template <class F>
double BenchPerSecond(int n, F&& f) {
    return n / BenchSeconds(n, f);
}

// Milliseconds that one call of f takes, on average over n calls.
template <class F>
double BenchMilliseconds(int n, F&& f) {
    return BenchSeconds(n, f) * 1000.0 / n;
}

// One headline figure of a benchmark, in the form that scripts/bench gathers into its
// table: "figure | what | value | unit | target". The target is text ("" for none).
inline void BenchFigure(const char* what, double value, const char* unit, const char* target = "") {
    std::printf(value >= 1000 ? "figure | %s | %.0f | %s | %s\n" : "figure | %s | %.3g | %s | %s\n", what, value, unit,
                target);
}

// The growth of one step with its input: the seconds it took at n and at 4n, printed
// beside their ratio, and the ratio as a figure whose target is "about 4" (scripts/bench
// marks a ratio above 6: a step that walks what it has made so far at every item shows
// about 16).
inline void BenchGrowth(const char* what, unsigned long n, double small, double large) {
    const double ratio = small > 0 ? large / small : 0;
    std::printf("%-44s n %8lu: %9.3f s   4n %8lu: %9.3f s   ratio %6.2f\n", what, n, small, 4 * n, large, ratio);
    char name[128];
    std::snprintf(name, sizeof name, "%s, 4n/n (n %lu)", what, n);
    BenchFigure(name, ratio, "x", "about 4");
}
