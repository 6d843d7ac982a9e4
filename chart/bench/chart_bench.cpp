// Charts a second: a 12-point, 4-set chart defined, drawn on the page of a hidden chart
// window and taken as a metafile, for a 2-D bar, a line with a curve fit, a pie and a
// 3-D bar; and settings files a second: a line of 10 000 points saved with its data and
// loaded again. Prints its figures; checks nothing.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchtiming.h"
#include "cgraph.h"
#include "chartengine.h"

namespace {

void sample(CGraph& chart, int type) {
    chart.GraphType = static_cast<int16_t>(type);
    chart.GraphData.RemoveAll();
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t p = 0; p < 12; ++p) chart.GraphData.GetRow(s).SetAtGrow(p, 20 + 10 * std::sin(p * 0.7 + s));
    chart.GraphData.SetPointCount(12);
    chart.NumSets = 4;
    chart.NumPoints = 12;
    chart.GraphTitle = "Benchmark";
    for (const char* name : {"North", "South", "East", "West"}) chart.LegendText.Add(name);
    if (type == 6) chart.LineStats = 0x10;
    if (type == 4) chart.GraphStyle = 6;
}

}  // namespace

int main() {
    struct Case {
        const char* name;
        int type;
        const char* target;
    } cases[] = {{"chart 2-D bar", 3, ">= 2000"}, {"chart line with curve fit", 6, ">= 2000"},
                 {"chart pie", 1, ">= 2000"}, {"chart 3-D bar", 4, ">= 1000"}};
    for (const auto& c : cases) {
        CGraph chart;
        sample(chart, c.type);
        if (!chart.Create("bench", WS_POPUP, RECT{0, 0, 480, 360}, nullptr, 0)) return 1;
        chart.DoDrawMode(GRAPH_DRAW);
        const GswTable& engine = ChartEngine();
        const int n = 300;
        const double perSecond = BenchPerSecond(n, [&](int) {
            chart.DoDrawMode(GRAPH_DRAW);
            engine.GswSelectPage(chart.PageHandle(), 0);
            const INT_PTR metafile = engine.GswReadPageValue(GSW_PAGE_METAFILE);
            if (metafile != -1) DeleteMetaFile(reinterpret_cast<HMETAFILE>(metafile));
        });
        std::printf("%-28s %8.0f charts/s\n", c.name, perSecond);
        BenchFigure(c.name, perSecond, "charts/s", c.target);
    }

    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "velmora-chart-bench.gsp";
    CGraph big;
    big.GraphType = 6;
    big.NumPoints = 10000;
    for (uint32_t p = 0; p < 10000; ++p) big.GraphData.GetRow(0).SetAtGrow(p, 1000.0 / (p + 3));
    const double perSecond = BenchPerSecond(5, [&](int) {
        DeleteFileA(path.c_str());
        CGraph loaded;
        if (big.SaveGsp("Graph", path.c_str(), true) != 1 || loaded.LoadGsp("Graph", path.c_str()) != 1) std::exit(1);
    });
    DeleteFileA(path.c_str());
    std::printf("%-28s %8.2f files/s\n", "settings file 10 000 points", perSecond);
    BenchFigure("settings file 10 000 points", perSecond, "files/s", ">= 0.5");
    return 0;
}
