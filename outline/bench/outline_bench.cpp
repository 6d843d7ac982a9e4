// Wiring a form of many windows and wiring one of them again: a form of W windows and
// one of 4W, each wired whole (WireChildren) and then one window re-wired (which writes
// the whole form again), and the ratios of the times (about 4 when the writer's cost
// follows the form's size, 16 when it is squared). Prints its figures; checks nothing
// but that every wiring was made.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bastrel.h"
#include "bastreltest.h"
#include "benchtiming.h"
#include "gwired.h"
#include "gwiredsource.h"

namespace {

// A form whose data source has eight columns under a master table with its links, and
// windows of three kinds in turn: data fields showing one column or two (a linked
// pair among them), pictures showing one, push buttons running one of four commands.
std::string FormText(int windows) {
    static const char* const kColumns[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    std::string text =
        "29 Orders\n"
        "  244\n"
        "    250 cksDataVisualizer\n"
        "    251 cksDataCommander\n"
        "    258 cksPictureVisualizer\n"
        "      243\n"
        "        262 cksDataVisualizer\n"
        "  1 frmOrders\n"
        "    114\n"
        "      3 tblOrders |455=dsample.dll |@MASTER TABLE=ORDERS\\x00"
        " |@MASTER LINKS=lnkCustomer\\x09A,B\\x0alnkOther\\x09C\\x00\n"
        "        211\n";
    for (const char* column : kColumns) text += std::string("          22 ") + column + " |57=Number\n";
    text += "        278\n        173\n";
    for (int n = 0; n < windows; ++n) {
        const std::string number = std::to_string(n + 1);
        const std::string column = kColumns[n % 8];
        switch (n % 4) {
        case 0:
        case 1: {
            const std::string items = n % 8 == 0 ? "A,B" : column + "," + kColumns[(n + 3) % 8];
            text += "      4 df" + number + " |287=cksDataVisualizer |@ITEM=" + items +
                    "\\x00 |@SOURCE=tblOrders\\x00\n        173\n";
            break;
        }
        case 2:
            text += "      13 pic" + number + " |287=cksPictureVisualizer |@ITEM=" + column +
                    "\\x00 |@SOURCE=tblOrders\\x00\n        173\n";
            break;
        default:
            text += "      6 pb" + number + " |287=cksDataCommander |@COMMAND=Cmd" + std::to_string(n % 16 / 4) +
                    "\\x00 |@SOURCE=tblOrders\\x00\n        173\n";
            break;
        }
    }
    return text + "    278\n    173\n";
}

// The item of the path of names and type codes under the application item.
HostItem Child(HostOutline outline, HostItem parent, const char* name, LONG type) {
    for (HostItem c = BastrelItemGetFirstChild(outline, parent); c; c = BastrelItemGetNextSibling(outline, c)) {
        if (type && BastrelItemGetType(outline, c) != type) continue;
        if (name && CGItem(outline, c).GetTrimmedText() != name) continue;
        return c;
    }
    return 0;
}

struct Timing {
    double wire = 0;
    double rewire = 0;
};

// The form of that many windows wired whole, then its middle data field wired again.
// With a file name, the wired form's text is written there (to compare writers).
bool Measure(int windows, Timing& timing, const char* dumpTo) {
    const std::string text = FormText(windows);
    const HostOutline outline = BastrelTestOutlineFromText(text.c_str());
    if (!outline) return false;
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    const HostItem contents = Child(outline, Child(outline, application, "frmOrders", 0), nullptr, 114);
    const HostItem table = Child(outline, contents, "tblOrders", 0);
    const std::string middle = "df" + std::to_string(windows / 2 / 4 * 4 + 1);
    const HostItem field = Child(outline, contents, middle.c_str(), 0);
    int wired = 0;
    timing.wire = BenchSeconds(1, [&](int) { wired += CGWiredSource(outline, table).WireChildren(); });
    timing.rewire = BenchSeconds(1, [&](int) {
        CGWiredVisualizer visualizer(outline, field);
        wired += CGWiredSource(outline, table).WireVisualizer(GetPropertyText(visualizer, "ITEM"), visualizer);
    });
    if (dumpTo) {
        HostString dump = 0;
        FILE* file = std::fopen(dumpTo, "wb");
        if (file && BastrelTestOutlineDump(outline, &dump)) std::fputs(BastrelStringLock(dump, nullptr), file);
        if (file) std::fclose(file);
        if (dump) BastrelStringFree(dump);
    }
    BastrelOutlineClose(outline);
    return wired == 2;
}

}  // namespace

int main(int argc, char** argv) {
    // W may be given as the first argument; a second names a file for the text of the
    // form of W windows once wired and re-wired.
    const int small = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 2000;
    Timing timings[2];
    for (int k = 0; k < 2; ++k) {
        const int windows = k == 0 ? small : 4 * small;
        if (!Measure(windows, timings[k], k == 0 && argc > 2 ? argv[2] : nullptr)) {
            std::printf("the form of %d windows could not be wired\n", windows);
            return 1;
        }
        std::printf("form of %d windows: wired in %.3f s, one window wired again in %.3f s\n", windows,
                    timings[k].wire, timings[k].rewire);
    }
    const double wireRatio = timings[1].wire / timings[0].wire;
    const double rewireRatio = timings[1].rewire / timings[0].rewire;
    std::printf("ratio 4W / W: wiring %.2f, re-wiring %.2f (about 4 when linear, 16 when squared)\n", wireRatio,
                rewireRatio);
    char what[96];
    std::snprintf(what, sizeof what, "form wiring, %d windows", small);
    BenchFigure(what, timings[0].wire, "s");
    std::snprintf(what, sizeof what, "form wiring, %d windows", 4 * small);
    BenchFigure(what, timings[1].wire, "s");
    BenchFigure("form wiring, 4W / W", wireRatio, "ratio", "about 4");
    std::snprintf(what, sizeof what, "one window re-wired, %d windows", small);
    BenchFigure(what, timings[0].rewire, "s");
    std::snprintf(what, sizeof what, "one window re-wired, %d windows", 4 * small);
    BenchFigure(what, timings[1].rewire, "s");
    BenchFigure("one window re-wired, 4W / W", rewireRatio, "ratio", "about 4");
    return 0;
}
