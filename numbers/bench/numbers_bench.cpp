// Operations per second of the number and date exports, beside the same work done with
// plain 64-bit integers and doubles as the floor. Prints its figures; checks nothing.
#include <algorithm>
#include <cstdio>

#include "benchtiming.h"
#include "diclave.h"

namespace {

volatile int64_t sink;

void report(const char* name, double ops, double floor) {
    std::printf("%-10s %14.0f ops/s   floor %14.0f ops/s   ratio %6.1fx\n", name, ops, floor, floor / ops);
    BenchFigure(name, ops, "ops/s");
}

}  // namespace

int main() {
    constexpr int n = 2000000;
    unsigned char a[12], b[12], r[12];
    const int32_t alen = numltn(a, 123456789), blen = numltn(b, -98765);

    // The floor keeps its sum in memory, as numadd keeps its result in a cell.
    volatile int64_t cell = 0;
    const double intAdd = BenchPerSecond(n, [&](int i) { cell = cell + i; });
    int32_t rlen = alen;
    std::copy(a, a + alen, r);
    report("numadd", BenchPerSecond(n, [&](int) { rlen = numadd(r, r, rlen, b, blen); }), intAdd);
    report("numsub", BenchPerSecond(n, [&](int) { rlen = numsub(r, r, rlen, b, blen); }), intAdd);
    report("numltn", BenchPerSecond(n, [&](int i) { sink = numltn(r, i); }), intAdd);
    int32_t v;
    report("numntl", BenchPerSecond(n, [&](int) { numntl(&v, a, alen); sink = v; }), intAdd);

    volatile double day = 0;
    const double dblFloor = BenchPerSecond(n, [&](int i) { day = day * 0.5 + i / 86400.0; });
    DateTimeRecord rec{5, 9, 1996, 6, 30, 0, 0};
    report("datdti",
           BenchPerSecond(n / 10, [&](int i) { rec.second = i % 60; rec.day = 1 + i % 28; sink = datdti(r, &rec); }),
           dblFloor);
    const int32_t dlen = datdti(a, &rec);
    report("datitd", BenchPerSecond(n / 10, [&](int) { sink = datitd(a, dlen, &rec); }), dblFloor);
    return 0;
}
