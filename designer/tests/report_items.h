// A Design window over the sample report with its design surface built, and the
// report's items made and read through the engine: lines, fields, boxes, pictures,
// graphs and tab stops; a press of the real mouse with keys held.
#pragma once
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "designer_fixture.h"

namespace dsntest {

// A tab stop as the tests write and compare it: position and width.
struct Stop {
    int16_t position, width;
    bool operator==(const Stop&) const = default;
};

// A line of the block after the given one (0: at its head), and a field of the line
// after the given one (0: at its head) at a left and width; 0 when refused.
uint32_t AddLine(HWND engine, uint32_t block, uint32_t after);
uint32_t AddField(HWND engine, uint32_t line, uint32_t after, uint32_t left, uint32_t width);

class SampleDesign {
public:
    // The host maps every command n to the menu id kMenuBase + n.
    static constexpr UINT kMenuBase = 5000;
    SampleDesign();
    ~SampleDesign();
    SampleDesign(const SampleDesign&) = delete;
    SampleDesign& operator=(const SampleDesign&) = delete;

    uint32_t Block(int row, int slot) const { return BlockOf(engine, row, slot); }
    uint32_t NewLine(uint32_t block, uint32_t after) const { return AddLine(engine, block, after); }
    uint32_t NewField(uint32_t line, uint32_t after, uint32_t left, uint32_t width) const {
        return AddField(engine, line, after, left, width);
    }
    // A box, picture (WM_GRE_BOX_CREATE, WM_GRE_PICTURE_CREATE) or graph in the block.
    uint32_t NewItem(UINT createMessage, uint32_t block, int32_t left, int32_t top) const;
    uint32_t NewGraph(uint32_t block, int32_t left, int32_t top) const;
    std::vector<uint32_t> LinesOf(uint32_t block) const;
    void SetStops(uint32_t field, std::initializer_list<Stop> stops) const;
    std::vector<Stop> StopsOf(uint32_t field) const;
    // Clears the selection, then Shift-selects each object.
    void Select(std::initializer_list<uint32_t> objects) const;
    bool Selected(uint32_t object) const;
    // The command as the host's menu sends it; its answer.
    LRESULT Menu(UINT command) const;
    // The ruler's stops (report units from the ruler's zero).
    std::vector<int32_t> RulerStops() const;
    HWND BlockWindow(int row, int slot) const;

    HostFrame frame;
    HWND design = nullptr;
    HWND engine = nullptr;
};

// The left button pressed and released at a client point of the window by the real
// mouse, with Ctrl and Shift held as the MK_ keys say; false when the point is not
// the window's on the screen.
bool RealClick(HWND window, int x, int y, WPARAM keys);

// A 2 by 2 pixel bitmap file in the temporary folder, written for the test; its path.
std::string BitmapFile(const char* name);

}  // namespace dsntest
