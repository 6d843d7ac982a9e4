// A chart over the recording engine, with its message boxes noted instead of shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cgraph.h"
#include "chartmessages.h"
#include "recording_engine.h"

struct ShownBoxes {
    ShownBoxes() {
        texts().clear();
        previous_ = SetChartMessageBox([](const char* text, const char*) { texts().push_back(text); });
    }
    ~ShownBoxes() { SetChartMessageBox(previous_); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }

private:
    ChartMessageBoxFunction previous_;
};

// A chart made after the engine's answers are set, drawn once so it has a page.
inline std::unique_ptr<CGraph> MakeChart(RecordingEngine& engine, bool draw = true) {
    auto chart = std::make_unique<CGraph>();
    if (draw) chart->DrawGraph();
    engine.Clear();
    return chart;
}
