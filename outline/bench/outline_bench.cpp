// Wiring a form of many windows and changing one of them: a form of W windows and one
// of 4W, each wired whole (WireChildren) and then one window re-wired; and forms of N and
// 4N windows (N is 500) in which one window is renamed, one removed and one re-wired, on
// a form as wired and again after a first re-wiring. Prints the times and the ratios
// (about 4 when a change costs what the form holds, 16 when it is squared); checks
// nothing but that every change was made.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bastrel.h"
#include "bastreltest.h"
#include "benchtiming.h"
#include "gwired.h"
#include "gwiredsource.h"
#include "wirednotify.h"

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

// One change of one window of a wired form, as the design environment makes it.
struct Changes {
    double rename = 0;
    double removal = 0;
    double rewire = 0;
};

// The windows of the form's contents, in their order.
std::vector<HostItem> Windows(HostOutline outline, HostItem contents) {
    std::vector<HostItem> windows;
    for (HostItem c = BastrelItemGetFirstChild(outline, contents); c; c = BastrelItemGetNextSibling(outline, c))
        if (BastrelItemGetType(outline, c) != 3) windows.push_back(c);
    return windows;
}

// The median of the times.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Forms of that many windows, each wired whole. In the first, data fields renamed and
// pictures removed near the middle of the form (before any re-wiring); in each, a data
// field wired again (the first re-wiring of the form); in the last, after that, the
// three changes again on other windows. Each figure is the median of its rounds.
bool MeasureChanges(int count, Changes& before, Changes& after) {
    constexpr int kForms = 3;
    constexpr int kRounds = 9;
    bool made = true;
    std::vector<double> first;
    for (int form = 0; form < kForms; ++form) {
        const std::string text = FormText(count);
        const HostOutline outline = BastrelTestOutlineFromText(text.c_str());
        if (!outline) return false;
        const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
        const HostItem contents = Child(outline, Child(outline, application, "frmOrders", 0), nullptr, 114);
        const HostItem table = Child(outline, contents, "tblOrders", 0);
        made = CGWiredSource(outline, table).WireChildren() == 1 && made;
        const std::vector<HostItem> windows = Windows(outline, contents);
        // The window of the kind (0 data field, 2 picture: FormText) of the round's group
        // of four, counted from the fraction of the form.
        const auto window = [&](double fraction, int round, int kind) {
            return windows[(static_cast<size_t>(fraction * count) / 4 + round) * 4 + kind];
        };
        const auto rewire = [&](HostItem field) {
            return BenchSeconds(1, [&](int) {
                CGWiredVisualizer visualizer(outline, field);
                made = CGWiredSource(outline, table).WireVisualizer(GetPropertyText(visualizer, "ITEM"), visualizer) ==
                           1 &&
                       made;
            });
        };
        // Renamed, removed and (unless first) wired again: the medians into changes.
        const auto rounds = [&](double at, Changes& changes, bool rewired) {
            std::vector<double> renames, removals, rewirings;
            for (int round = 0; round < kRounds; ++round) {
                const HostItem renamed = window(at, round, 0);
                const std::string name = "dfRenamed" + std::to_string(static_cast<int>(at * 100)) + "_" +
                                         std::to_string(round);
                BastrelItemSetText(outline, renamed, name.c_str(), 1);
                renames.push_back(BenchSeconds(1, [&](int) {
                    made = NotifyWiredWindow(outline, renamed, 4, 4) == 1 && made;
                }));
                const HostItem removed = window(at, round, 2);
                removals.push_back(BenchSeconds(1, [&](int) {
                    made = NotifyWiredWindow(outline, removed, 4, 1) == 1 && made;
                }));
                BastrelItemDelete(outline, removed);
                if (rewired) rewirings.push_back(rewire(window(at + 0.1, round, 0)));
            }
            changes.rename = Median(renames);
            changes.removal = Median(removals);
            if (rewired) changes.rewire = Median(rewirings);
        };
        if (form == 0) rounds(0.4, before, false);
        first.push_back(rewire(window(0.75, 0, 0)));
        if (form == kForms - 1) rounds(0.2, after, true);
        BastrelOutlineClose(outline);
    }
    before.rewire = Median(first);
    return made;
}

// The figures of one measure at n and 4n, and their ratio.
void ChangeFigures(const char* change, int n, double small, double large) {
    char what[96];
    std::snprintf(what, sizeof what, "%s, %d windows", change, n);
    BenchFigure(what, small, "s");
    std::snprintf(what, sizeof what, "%s, %d windows", change, 4 * n);
    BenchFigure(what, large, "s");
    std::snprintf(what, sizeof what, "%s, 4N / N", change);
    BenchFigure(what, large / small, "ratio", "about 4");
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

    // One window changed in a form of N and of 4N windows, before and after a first
    // re-wiring. N may be given as the third argument.
    const int n = argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 500;
    Changes before[2], after[2];
    for (int k = 0; k < 2; ++k) {
        const int windows = k == 0 ? n : 4 * n;
        if (!MeasureChanges(windows, before[k], after[k])) {
            std::printf("a change of the form of %d windows was not made\n", windows);
            return 1;
        }
        std::printf("form of %d windows: rename %.3f s, removal %.3f s, re-wiring %.3f s; after a first re-wiring: "
                    "rename %.3f s, removal %.3f s, re-wiring %.3f s\n",
                    windows, before[k].rename, before[k].removal, before[k].rewire, after[k].rename,
                    after[k].removal, after[k].rewire);
    }
    ChangeFigures("one window renamed", n, before[0].rename, before[1].rename);
    ChangeFigures("one window removed", n, before[0].removal, before[1].removal);
    ChangeFigures("one window re-wired first", n, before[0].rewire, before[1].rewire);
    ChangeFigures("renamed after a re-wiring", n, after[0].rename, after[1].rename);
    ChangeFigures("removed after a re-wiring", n, after[0].removal, after[1].removal);
    ChangeFigures("re-wired after a re-wiring", n, after[0].rewire, after[1].rewire);
    return 0;
}
