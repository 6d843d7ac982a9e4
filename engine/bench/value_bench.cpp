// Calls per second of the value formatting that every field of every row goes through:
// numbers by one picture, by the four pictures of a line of fields in turn, dates by a
// picture and by the system's forms. Prints its figures; checks nothing.
#include <cstdio>
#include <cstring>
#include <memory>

#include "benchtiming.h"
#include "diclave.h"
#include "grectx.h"
#include "grevalue.h"
#include "wendrix.h"

namespace {

volatile size_t sink;

}  // namespace

int main() {
    constexpr int n = 1000000;
    static unsigned char numbers[1000][13];
    static unsigned char dates[1000][13];
    for (int i = 0; i < 1000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%d.%02d", (i * 7919) % 10000000 - 5000000, i % 100);
        ToolsNumFromText(numbers[i], text);
        DateTimeRecord r{i % 12 + 1, i % 28 + 1, 1950 + i % 80, i % 24, (i * 7) % 60, 0, 0};
        dates[i][0] = static_cast<unsigned char>(datdti(dates[i] + 1, &r));
    }
    // Pictures as they sit in field records, one record apart.
    struct Field {
        char picture[GRE_PICTURE_SIZE];
        char rest[120];
    };
    auto fields = std::make_unique<Field[]>(4);
    const char* const pictures[4] = {"#,##0.00", "#0", "0.000", "$#,##0.00"};
    for (int i = 0; i < 4; ++i) std::strcpy(fields[i].picture, pictures[i]);
    char datePicture[GRE_PICTURE_SIZE] = "dd-MMM-yy hh:mm";
    auto ctx = std::make_unique<GreEngineContext>();
    ctx->defaultDateFormat = 1;
    char out[GRE_FORMATTED_SIZE];

    const double one = BenchPerSecond(n, [&](int i) {
        GreFormatText(numbers[i % 1000], fields[0].picture, out, sizeof out);
        sink = sink + static_cast<unsigned char>(out[0]);
    });
    const double line = BenchPerSecond(n, [&](int i) {
        GreFormatText(numbers[i % 1000], fields[i % 4].picture, out, sizeof out);
        sink = sink + static_cast<unsigned char>(out[0]);
    });
    const double date = BenchPerSecond(n, [&](int i) {
        GreFormatDateValue(ctx.get(), dates[i % 1000], datePicture, out, sizeof out);
        sink = sink + static_cast<unsigned char>(out[0]);
    });
    const double system = BenchPerSecond(n, [&](int i) {
        GreFormatDateValue(ctx.get(), dates[i % 1000], "", out, sizeof out);
        sink = sink + static_cast<unsigned char>(out[0]);
    });

    std::printf("numbers, one picture \"#,##0.00\"          %12.0f calls/s\n", one);
    std::printf("numbers, four field pictures in turn     %12.0f calls/s\n", line);
    std::printf("dates \"dd-MMM-yy hh:mm\"                  %12.0f calls/s\n", date);
    std::printf("dates by the system's forms              %12.0f calls/s\n", system);
    BenchFigure("field number formatting", one, "calls/s");
    BenchFigure("field date formatting", date, "calls/s");
    return 0;
}
