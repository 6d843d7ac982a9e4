// Helpers of the run tests: a host that serves a scripted table of rows through the
// fetch callbacks, a sales report with break groups on region and city, and what the
// run's formulas give while it runs.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report_fixture.h"

// One value of the host: no value, or its text (numbers and dates as decimal text,
// dates as day numbers with the time as a fraction).
using Value = std::optional<std::string>;
using Row = std::vector<Value>;

// What the host does wrong with one value.
// NoType: a number's bytes with the cell's type left 0, in a text or a number cell.
enum class HostFault { None, Fail, WrongType, NoType, LongCell, BigDigit, Unterminated };

// A host program: rows of values by input position, handed to the engine window it
// is attached to. Strings come as tools-allocator blocks, or written into the engine's
// buffers when buffers is set.
struct Host {
    std::vector<uint16_t> types;
    std::vector<Row> rows;
    bool buffers = false;
    size_t faultRow = SIZE_MAX;  // from 0
    size_t faultColumn = 0;      // from 0
    HostFault fault = HostFault::None;

    int firstCalls = 0;
    int nextCalls = 0;
    std::vector<uint32_t> bufferRoom;      // the size of every engine buffer seen
    std::vector<const void*> bufferSeen;   // and its address
    size_t cursor = 0;
    HWND window = nullptr;

    // Installs the positioner (code 1) and the getter (code 3, or 6 with buffers).
    void attach(const Report& r);
    ~Host();
};

// A report with the inputs Region and City (strings), Amount (number) and Day (date),
// break groups on Region (level 1) and City (level 2) with header and footer blocks,
// the detail, and the report header and footer; each block holds a line whose field
// shows the given formula.
struct SalesReport : Report {
    SalesReport();
    uint32_t region = 0, city = 0, amount = 0, day = 0;
    uint32_t regionGroup = 0, cityGroup = 0;
    // A field with the formula in the block's first line (made when missing).
    uint32_t show(uint32_t block, const char* formula);
    // A total over a formula: kind, reset level, pre-pass; shown in the report footer.
    uint32_t sumTotal(const char* name, uint32_t level, bool prepass);
};

// A formula's number (or date) while a run runs; nullopt for no value, NaN when the
// evaluation fails.
std::optional<double> NumberOf(const Report& r, const char* formula);
// The phase-0 block notices as short labels: "RH", "RF", "H1".."H8", "F1".."F8", "D".
std::string BlockLabel(const Seen& s);
// A decimal cell from its text.
GreValueCell NumberCell(const char* text);
