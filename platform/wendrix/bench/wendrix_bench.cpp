// Calls per second of the picture formatting that the engine runs for every field of
// every row: numbers with "#,##0.00" and dates with "dd-MMM-yy hh:mm", each with a
// request prepared per call (as the engine does) and with one request kept. Prints its
// figures; checks nothing.
#include <cstdio>
#include <cstring>

#include "benchtiming.h"
#include "wendrix.h"

namespace {

// Each call adds a byte of its output here; being volatile, it keeps the compiler from dropping
// the formatting as unused work.
volatile size_t sink;

}  // namespace

int main() {
    constexpr int n = 1000000;
    char out[TOOLS_PICTURE_TEXT_SIZE];
    unsigned char values[1000][13];
    for (int i = 0; i < 1000; ++i) {
        char text[32];
        // Spreads the values over both signs and many lengths: i = 1 gives -4992081.01 and i = 999
        // gives 2911081.99. The conversion to the 13-byte form happens here, outside the timed
        // loops.
        std::snprintf(text, sizeof text, "%d.%02d", (i * 7919) % 10000000 - 5000000, i % 100);
        ToolsNumFromText(values[i], text);
    }
    DateTimeRecord dates[1000];
    // Days stop at 28, so each one exists in whatever month it is paired with. Years run from 1950
    // to 2029.
    for (int i = 0; i < 1000; ++i)
        dates[i] = DateTimeRecord{i % 12 + 1, i % 28 + 1, 1950 + i % 80, i % 24, (i * 7) % 60, 0, 0};

    ToolsPictureRequest kept;
    // Sets all its fields on each call, even for the kept request, so the two number runs differ
    // only in building and initialising the request.
    auto formatNumber = [&](ToolsPictureRequest& r, int i) {
        r.kind = TOOLS_PIC_NUMBER_PICTURE;
        std::memcpy(r.number, values[i % 1000], 13);
        r.flags = TOOLS_PICF_NULL_EMPTY;
        r.picture1 = "#,##0.00";
        r.output = out;
        r.outputSize = sizeof out;
        ToolsPictureFormatNumber(&r);
        sink = sink + static_cast<unsigned char>(out[0]);
    };
    auto formatDate = [&](ToolsPictureRequest& r, int i) {
        r.kind = TOOLS_PIC_DATETIME;
        r.date = dates[i % 1000];
        r.picture1 = r.picture2 = "dd-MMM-yy hh:mm";
        r.flags = TOOLS_PICF_WHOLE;
        r.output = out;
        r.outputSize = sizeof out;
        ToolsPictureFormatDate(&r);
        sink = sink + static_cast<unsigned char>(out[0]);
    };

    ToolsPictureInit(&kept);
    // The request is declared inside the timed body so that its preparation counts in the figure.
    const double numbersFresh = BenchPerSecond(n, [&](int i) {
        ToolsPictureRequest r;
        ToolsPictureInit(&r);
        formatNumber(r, i);
    });
    const double numbersKept = BenchPerSecond(n, [&](int i) { formatNumber(kept, i); });
    // Prepared again so that nothing set by the number runs carries over into the date runs.
    ToolsPictureInit(&kept);
    const double datesFresh = BenchPerSecond(n, [&](int i) {
        ToolsPictureRequest r;
        ToolsPictureInit(&r);
        formatDate(r, i);
    });
    const double datesKept = BenchPerSecond(n, [&](int i) { formatDate(kept, i); });

    std::printf("numbers \"#,##0.00\"        request per call %12.0f calls/s   request kept %12.0f calls/s\n",
                numbersFresh, numbersKept);
    std::printf("dates   \"dd-MMM-yy hh:mm\" request per call %12.0f calls/s   request kept %12.0f calls/s\n",
                datesFresh, datesKept);
    BenchFigure("number picture, request kept", numbersKept, "calls/s");
    BenchFigure("date picture, request kept", datesKept, "calls/s");
    return 0;
}
