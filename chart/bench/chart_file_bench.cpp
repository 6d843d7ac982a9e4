// Settings files at n and 4n values: a chart of 4 sets saved with its data and loaded
// again, at 32 000 values (8 000 points a set) and at 128 000 (32 000 points a set). Each
// step's best time of three at n and at 4n, and their ratio: about 4 where the step grows in
// proportion to the file, 16 where it grows with its square. Prints its figures; checks
// nothing but that each step succeeds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchtiming.h"
#include "cgraph.h"

namespace {

constexpr uint32_t kSets = 4;

void fill(CGraph& chart, uint32_t points) {
    chart.GraphType = 6;
    chart.NumSets = kSets;
    chart.NumPoints = static_cast<int16_t>(points);
    chart.GraphData.Resize(kSets, points);
    // Values of every length of text, as measured data has them.
    for (uint32_t s = 0; s < kSets; ++s)
        for (uint32_t p = 0; p < points; ++p) chart.GraphData.GetRow(s).ElementAt(p) = (s + 1) * 1000.0 / (p + 3) - 250;
}

struct Times {
    double save = 0, load = 0;
};

// The best of three saves into a new file and of three loads of it.
Times measure(const std::string& path, uint32_t points) {
    CGraph chart;
    fill(chart, points);
    Times t{1e30, 1e30};
    for (int round = 0; round < 3; ++round) {
        DeleteFileA(path.c_str());
        t.save = std::min(t.save, BenchSeconds(1, [&](int) {
            if (chart.SaveGsp("Graph", path.c_str(), true) != 1) std::exit(1);
        }));
        CGraph loaded;
        t.load = std::min(t.load, BenchSeconds(1, [&](int) {
            if (loaded.LoadGsp("Graph", path.c_str()) != 1) std::exit(1);
        }));
        if (loaded.GraphData.GetSize() != kSets || loaded.GraphData.RowAt(kSets - 1)->GetSize() != points) std::exit(1);
    }
    DeleteFileA(path.c_str());
    return t;
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "velmora-chart-file-bench.gsp";
    // Once first, so that neither figure carries the first use of the profile functions.
    measure(path, 100);
    const Times n = measure(path, 8000), n4 = measure(path, 32000);
    std::printf("%-36s %10s %10s %8s\n", "settings file", "32 000", "128 000", "ratio");
    std::printf("%-36s %9.3fs %9.3fs %8.1f\n", "save with data", n.save, n4.save, n4.save / n.save);
    std::printf("%-36s %9.3fs %9.3fs %8.1f\n", "load", n.load, n4.load, n4.load / n.load);
    BenchFigure("settings file save 32 000 values", n.save, "s");
    BenchFigure("settings file save 128 000 values", n4.save, "s");
    BenchFigure("settings file save, 4n / n", n4.save / n.save, "ratio", "about 4");
    BenchFigure("settings file load 32 000 values", n.load, "s");
    BenchFigure("settings file load 128 000 values", n4.load, "s");
    BenchFigure("settings file load, 4n / n", n4.load / n.load, "ratio", "about 4");
    return 0;
}
