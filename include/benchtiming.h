// Timing for the benchmark programs.
#pragma once
#include <chrono>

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
