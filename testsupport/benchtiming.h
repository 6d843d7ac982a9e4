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
