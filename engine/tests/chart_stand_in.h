// A stand-in for the report chart window class: registered under the class's name
// for the life of the object, its windows record the messages the engine sends them
// and answer as the fields below say.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct ChartCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;            // the text of a title, label or legend
    std::vector<uint8_t> bytes;  // the block given to WM_CHART_LOAD_FROM_MEMORY
    double value;                // the value given to WM_CHART_SET_DATA_VALUE
};

class ChartStandIn {
public:
    ChartStandIn();
    ~ChartStandIn();
    ChartStandIn(const ChartStandIn&) = delete;
    ChartStandIn& operator=(const ChartStandIn&) = delete;

    bool registered() const { return registered_; }
    // The messages of the chart protocol received since the last call (sizing
    // excluded), and the list emptied.
    std::vector<ChartCall> take();

    LRESULT loadAnswer = 1;       // WM_CHART_LOAD_FROM_MEMORY
    LRESULT renderAnswer = 0x51;  // WM_CHART_RENDER_PICTURE: the new object
    std::vector<uint8_t> saved;   // WM_CHART_SAVE_TO_MEMORY: a new block of these bytes; none when empty

private:
    bool registered_ = false;
};
