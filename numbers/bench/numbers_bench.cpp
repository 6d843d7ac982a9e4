// Operations per second of the number and date exports, beside the same work done with
// plain 64-bit integers and doubles as the floor. Prints its figures; checks nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "diclave.h"

namespace {

volatile int64_t sink;

template <class F>
double perSecond(int n, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f(i);
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    return n / s.count();
}

void report(const char* name, double ops, double floor) {
    std::printf("%-10s %14.0f ops/s   floor %14.0f ops/s   ratio %6.1fx\n", name, ops, floor, floor / ops);
}

}  // namespace

int main() {
    constexpr int n = 2000000;
    unsigned char a[12], b[12], r[12];
    const int32_t alen = numltn(a, 123456789), blen = numltn(b, -98765);

    // The floor keeps its sum in memory, as numadd keeps its result in a cell.
    volatile int64_t cell = 0;
    const double intAdd = perSecond(n, [&](int i) { cell = cell + i; });
    int32_t rlen = alen;
    std::copy(a, a + alen, r);
    report("numadd", perSecond(n, [&](int) { rlen = numadd(r, r, rlen, b, blen); }), intAdd);
    report("numsub", perSecond(n, [&](int) { rlen = numsub(r, r, rlen, b, blen); }), intAdd);
    report("numltn", perSecond(n, [&](int i) { sink = numltn(r, i); }), intAdd);
    int32_t v;
    report("numntl", perSecond(n, [&](int) { numntl(&v, a, alen); sink = v; }), intAdd);

    volatile double day = 0;
    const double dblFloor = perSecond(n, [&](int i) { day = day * 0.5 + i / 86400.0; });
    DateTimeRecord rec{5, 9, 1996, 6, 30, 0, 0};
    report("datdti", perSecond(n / 10, [&](int i) { rec.second = i % 60; rec.day = 1 + i % 28; sink = datdti(r, &rec); }),
           dblFloor);
    const int32_t dlen = datdti(a, &rec);
    report("datitd", perSecond(n / 10, [&](int) { sink = datitd(a, dlen, &rec); }), dblFloor);
    return 0;
}
