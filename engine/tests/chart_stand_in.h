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
    std::vector<uint8_t> bytes;  // the block given to WM_RG_LOAD_BLOCK
    double value;                // the value given to WM_RG_SET_VALUE
};

// While it lives, the library's own report chart class is set aside, so that the
// engine finds a stand-in or no class at all; it is registered again afterwards.
class LibraryChartClassAside {
public:
    LibraryChartClassAside();
    ~LibraryChartClassAside();
    LibraryChartClassAside(const LibraryChartClassAside&) = delete;
    LibraryChartClassAside& operator=(const LibraryChartClassAside&) = delete;

private:
    WNDCLASSA kept_ = {};
    bool aside_ = false;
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

    LRESULT loadAnswer = 1;       // WM_RG_LOAD_BLOCK
    LRESULT renderAnswer = 0x51;  // WM_RG_RENDER_PICTURE: the new object
    std::vector<uint8_t> saved;   // WM_RG_SAVE_BLOCK: a new block of these bytes; none when empty
    std::string loadNote;         // WM_RG_GET_LOAD_NOTE: what the last load read otherwise

private:
    LibraryChartClassAside aside_;
    bool registered_ = false;
};
