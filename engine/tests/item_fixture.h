// Helpers of the tests of lines, fields, tab settings, pictures and boxes: a report
// with inputs, two break groups and their blocks, and the font metrics that GDI gives
// for a font on the screen in thousandths of an inch, against which layouts are checked.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "report_fixture.h"

// A report with the inputs Name (string), Amount (number), Day (date) and Photo
// (object), break groups on Name and Day, and the detail group.
struct SampleReport : Report {
    SampleReport();
    uint32_t name = 0, amount = 0, day = 0, photo = 0;
    uint32_t detail = 0;          // the detail block
    uint32_t header1 = 0, footer1 = 0, header2 = 0, footer2 = 0;

    Seen note(uint32_t object, uint32_t action, uint32_t kind, uint32_t parent, uint32_t parentId,
              uint32_t detail = 0) {
        return Seen{UserOf(log), object, action, kind, parent, parentId, detail};
    }
    // Notices seen since the last take, of one action only.
    std::vector<Seen> taken(uint32_t action);
};

// A font as the report keeps it: face and height in hundredths of a point.
LOGFONTA Font(const char* face, int32_t hundredths, int32_t weight = FW_NORMAL);

// What a device (the screen when none is given) measures for a font at thousandths
// of an inch.
struct Metrics {
    int32_t ascent = 0, descent = 0, leading = 0;
    int32_t width(const std::string& text) const;  // the sum of the characters' widths
    int32_t widths[256] = {};
};
Metrics MetricsOf(const LOGFONTA& font, HDC device = nullptr);
