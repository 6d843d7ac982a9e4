// The chart definition: the calls between GagBeginChart and GagEndChart on the selected
// page. They live here, beside the pages they change, and reach gswag32.dll's exports
// through the table that GswDefinitionTable answers. A call outside the bracket, a
// negative count, a missing block or an absurd size is refused and changes nothing.
// Every data call copies its block.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "definition_table.h"
#include "engine.h"
#include "textapart.h"

namespace gsw {
namespace {

// More values than this in one call is taken for a damaged count.
constexpr long long kMaxValues = GSW_MAX_VALUES;

// How far a text of a block is read: far past the 80 characters kept, so that the cut
// knows what tells the texts apart.
constexpr size_t kMaxTextRead = 4096;

// A null block is accepted only with a count of 0, which is how a caller clears a list. The
// setters run this check before they store, so a refused call leaves the old list in place.
bool countOk(int count, const void* block) { return count >= 0 && count <= kMaxValues && (count == 0 || block); }

// Reads the block as count values of T lying side by side. It checks nothing itself, so callers
// must have validated count and block; a count of 0 gives an empty vector without touching the
// pointer.
template <typename T>
std::vector<T> copyOf(int count, const void* block) {
    const T* p = static_cast<const T*>(block);
    return count > 0 ? std::vector<T>(p, p + count) : std::vector<T>();
}

// Text blocks: count pointers (pointer-sized), each to a NUL-ended text; a null pointer
// is an empty text. Texts are cut to 80 characters, so that the cut shows and the texts
// of the block still read apart.
std::vector<std::string> textsOf(int count, const void* block) {
    std::vector<std::string> out;
    const char* const* table = static_cast<const char* const*>(block);
    for (int i = 0; i < count; ++i) {
        const char* text = table[i];
        // strnlen stops the read at kMaxTextRead bytes, so a text with no NUL in that range is
        // taken up to there. A null entry still adds an empty text, which keeps each later text at
        // its own index.
        out.emplace_back(text ? std::string(text, strnlen(text, kMaxTextRead)) : std::string());
    }
    // Runs once over the finished list, not text by text, since keeping cut texts distinct means
    // comparing them with one another.
    textapart::CutApart(out, 80);
    return out;
}

// The shared gate of the setters: f runs only when Definition() answers a chart, and its result
// becomes the result of the call. The lambdas can therefore use the reference without a null
// check.
template <typename F>
int withChart(F&& f) {
    Chart* chart = Definition();
    if (!chart) return GSW_ERROR;
    return f(*chart);
}

// Keeps at most the first 80 bytes; a null text gives an empty title, so passing null removes one
// set earlier.
std::string title(const char* text) { return text ? std::string(text, strnlen(text, 80)) : std::string(); }

}  // namespace

namespace ag {

// Starts an empty chart in page->building and leaves page->chart alone, so the last ended chart
// stays until GagEndChart replaces it. A second begin before the end is refused and so cannot wipe
// a half-built chart.
int WINAPI GagBeginChart() {
    Page* page = SelectedPage();
    if (!page || page->open) return GSW_ERROR;
    page->open = true;
    page->readied = false;
    page->building = Chart{};
    return GSW_OK;
}

int WINAPI GagEndChart() {
    Page* page = SelectedPage();
    if (!page || !page->open) return GSW_ERROR;
    page->open = false;
    page->chart = std::move(page->building);
    // A moved-from chart has no dependable contents, so the building slot is reset explicitly.
    page->building = Chart{};
    page->hasChart = true;
    // Must come before EndChart, so that the page is handed over with its results ready. They are
    // skipped if an earlier call, such as GagGetResult, has already made them current.
    if (!page->chart.resultsReady) ComputeResults(page->chart);
    EndChart(*page);
    return GSW_OK;
}

int WINAPI GagSet3DMode(int mode) {
    // The comma stores the mode and then yields GSW_OK as the lambda's value; the title setters
    // below use the same form.
    return withChart([&](Chart& c) { return c.mode3d = mode, GSW_OK; });
}

int WINAPI GagSetView3D(int flags, int rotation, int elevation, int perspective) {
    return withChart([&](Chart& c) {
        c.view = {flags, rotation, elevation, perspective};
        // Records that the caller gave a view, so that it can be told from the values a fresh
        // chart starts with.
        c.viewSet = true;
        return GSW_OK;
    });
}

int WINAPI GagSetMainTitle(const char* text) { return withChart([&](Chart& c) { return c.mainTitle = title(text), GSW_OK; }); }
int WINAPI GagSetBottomTitle(const char* text) { return withChart([&](Chart& c) { return c.bottomTitle = title(text), GSW_OK; }); }
int WINAPI GagSetLeftTitle(const char* text) { return withChart([&](Chart& c) { return c.leftTitle = title(text), GSW_OK; }); }
int WINAPI GagSetRightTitle(const char* text) { return withChart([&](Chart& c) { return c.rightTitle = title(text), GSW_OK; }); }

int WINAPI GagSetGrid(int axis, int lineStyle, int colour) {
    return withChart([&](Chart& c) {
        // The axis indexes both grid arrays, so it is checked before either is written; style and
        // colour are stored as given.
        if (axis < 0 || axis > 2) return GSW_ERROR;
        c.gridLine[axis] = lineStyle;
        c.gridColour[axis] = colour;
        return GSW_OK;
    });
}

namespace {
// The member pointer picks which axis to fill, so the four axis calls share one body. Note the
// order of the limits: max comes before min. Only the Y2 call passes second, which marks that axis
// as asked for.
int setAxis(Axis Chart::*which, int flags, int ticks, int every, double max, double min, bool second = false) {
    return withChart([&](Chart& c) {
        c.*which = {flags, ticks, every, max, min};
        if (second) c.y2Set = true;
        return GSW_OK;
    });
}
}  // namespace

int WINAPI GagSetXAxis(int f, int t, int e, double max, double min) { return setAxis(&Chart::x, f, t, e, max, min); }
int WINAPI GagSetYAxis(int f, int t, int e, double max, double min) { return setAxis(&Chart::y, f, t, e, max, min); }
int WINAPI GagSetY2Axis(int f, int t, int e, double max, double min) { return setAxis(&Chart::y2, f, t, e, max, min, true); }
int WINAPI GagSetZAxis(int f, int t, int e, double max, double min) { return setAxis(&Chart::z, f, t, e, max, min); }

int WINAPI GagSetFont(int target, int family, int style, int size) {
    return withChart([&](Chart& c) {
        // target indexes the fonts from 0, while family counts from 1. Both are checked before the
        // slot is written; style and size are kept as given.
        if (target < 0 || target > 3 || family < 1 || family > 4) return GSW_ERROR;
        c.fonts[target] = {family, style, size};
        return GSW_OK;
    });
}

int WINAPI GagSetForeground(int target, int colour) {
    return withChart([&](Chart& c) {
        // Targets count from 1 and index the array directly, so this call never writes slot 0.
        if (target < 1 || target > 14) return GSW_ERROR;
        c.foreground[target] = colour;
        return GSW_OK;
    });
}

int WINAPI GagSetGraphArea(int style, int colour) {
    return withChart([&](Chart& c) {
        c.graphAreaStyle = style;
        c.graphAreaColour = colour;
        return GSW_OK;
    });
}

// Title areas: code (low 2 bits) 0 main, 1 bottom, 2 left, 3 right; +4 turn up, +8 turn
// down (side titles); frame styles 0x10 border, 0x20 filled, 0x40 drop shadow, 0x80
// raised, 0x100 lowered.
int WINAPI GagSetTitleArea(int codeAndStyle, int colour) {
    return withChart([&](Chart& c) {
        static constexpr int order[4] = {0, 1, 2, 3};
        // For example, 0x35 has low bits 1, the bottom title; bit 4 gives turn 1 (up); 0x10 and
        // 0x20 give style 1 | 2 = 3. If both turn bits are set, up wins.
        const int which = order[codeAndStyle & 3];
        c.titleTurn[which] = (codeAndStyle & 4) ? 1 : ((codeAndStyle & 8) ? 2 : 0);
        c.titleStyle[which] = ((codeAndStyle & 0x10) ? 1 : 0) | ((codeAndStyle & 0x20) ? 2 : 0) |
                              ((codeAndStyle & 0x40) ? 4 : 0) | ((codeAndStyle & 0x80) ? 8 : 0) |
                              ((codeAndStyle & 0x100) ? 16 : 0);
        c.titleColour[which] = colour;
        return GSW_OK;
    });
}

int WINAPI GagSetLegend(int vertical, int horizontal, int size, int colour, int style) {
    return withChart([&](Chart& c) {
        // Either position may be 0 but not both: (0, 2) is accepted, (0, 0) is refused. The check
        // comes first, so a refused call leaves legendSet and the earlier legend as they were.
        if (vertical < 0 || vertical > 2 || horizontal < 0 || horizontal > 2 || (vertical == 0 && horizontal == 0))
            return GSW_ERROR;
        c.legendSet = true;
        c.legendV = vertical;
        c.legendH = horizontal;
        c.legendSize = size;
        c.legendColour = colour;
        c.legendStyle = style;
        return GSW_OK;
    });
}

int WINAPI GagSetCage(int style, int wall, int edge) {
    return withChart([&](Chart& c) {
        c.cageStyle = style;
        c.cageWall = wall;
        c.cageEdge = edge;
        return GSW_OK;
    });
}

// The first argument is accepted and ignored; it keeps its place in the exported signature.
int WINAPI GagSetTrue3DGaps(int, int depth, int xGap, int zGap) {
    return withChart([&](Chart& c) {
        c.depth = depth;
        c.xGap = xGap;
        c.zGap = zGap;
        return GSW_OK;
    });
}

int WINAPI GagSetSurfaceColors(int minColour, int maxColour, int wall) {
    return withChart([&](Chart& c) {
        c.surfaceMin = minColour;
        c.surfaceMax = maxColour;
        c.surfaceWall = wall;
        return GSW_OK;
    });
}

int WINAPI GagSetErrorBars(int axis, int style, int, int source, double value) {
    return withChart([&](Chart& c) {
        // All three selectors are checked before the entry is replaced as a whole. The unnamed
        // fourth argument is not used.
        if (axis < 0 || axis > 1 || source < 0 || source > 4 || style < 0 || style > 2) return GSW_ERROR;
        c.errorBars[axis] = {true, style, source, value};
        return GSW_OK;
    });
}

int WINAPI GagSetCurveFit(int type, int order, int steps) {
    return withChart([&](Chart& c) {
        if (type < 0 || type > 12) return GSW_ERROR;
        c.curveType = type;
        c.curveOrder = order;
        c.curveSteps = steps;
        return GSW_OK;
    });
}

// The first graph of a chart is its main graph; a second one (code 6 with 0x100 or
// 0x300 of the main code set) is the overlay line.
int WINAPI GagSetGraph(int code, int flags, int lineStats) {
    return withChart([&](Chart& c) {
        // Only the low byte names the kind of graph; the higher bits carry options and do not
        // affect the check.
        const int kind = code & 0xFF;
        const bool known = (kind >= 1 && kind <= 19) || kind == 128 || kind == 137;
        if (!known) return GSW_ERROR;
        if (!c.main.set) {
            c.main = {true, code, flags, lineStats};
            // Notes how many patterns are set at this moment, so the main graph's patterns have to
            // be given before its GagSetGraph call.
            c.mainPatterns = static_cast<int>(c.patterns.size());
            if (code & 0x100) c.overlay.code = code & 0x300;  // the overlay to come, and its axis
        } else {
            // The overlay inherits the bits announced by the main code: main 0x103 followed by
            // code 6 gives 6 | 0x100 = 0x106. A third graph replaces the overlay, never the main
            // graph.
            c.overlay = {true, code | (c.main.code & 0x300), flags, lineStats};
        }
        return GSW_OK;
    });
}

int WINAPI GagSetDataSize(int points, int sets, double max, double min, int flags) {
    return withChart([&](Chart& c) {
        // The product is formed in long long, because 70000 * 70000 = 4,900,000,000 would overflow
        // an int before the comparison.
        if (points < 0 || sets < 0 || static_cast<long long>(points) * sets > kMaxValues) return GSW_ERROR;
        c.timeSeries = true;
        c.tsFlags = flags;
        c.tsMax = max;
        c.tsMin = min;
        if (c.points != points || c.sets != sets) {
            c.points = points;
            c.sets = sets;
            // Values already given stay and new places are filled with 0: going from 2 to 3 points
            // of 2 sets turns {1, 2, 3, 4} into {1, 2, 3, 4, 0, 0}. With unchanged counts the
            // values are not touched.
            c.values.resize(static_cast<size_t>(points) * sets, 0.0);
        }
        ComputeResults(c);
        return GSW_OK;
    });
}

// Computes the results on demand if the values changed since the last time. A missing chart or an
// index outside 0 to 20 also answers 0, so a caller cannot tell that from a result of 0.
double WINAPI GagGetResult(int which) {
    Chart* c = Definition();
    if (!c || which < 0 || which > 20) return 0;
    if (!c->resultsReady) ComputeResults(*c);
    return c->results[which];
}

int WINAPI GagSetValues(int points, int sets, const void* block) {
    return withChart([&](Chart& c) {
        // Each sign is checked separately, because two negative counts would multiply to a
        // positive one: -2 * -3 = 6.
        if (points < 0 || sets < 0) return GSW_ERROR;
        const long long n = static_cast<long long>(points) * sets;
        if (n > kMaxValues || (n > 0 && !block)) return GSW_ERROR;
        c.points = points;
        c.sets = sets;
        c.values = copyOf<double>(static_cast<int>(n), block);
        // The old results no longer match the values; GagGetResult or GagEndChart computes them
        // again when needed.
        c.resultsReady = false;
        return GSW_OK;
    });
}

namespace {
// T is deduced from the member, so the element type of the chart's field decides how the caller's
// block is read. Changing a field's type changes the layout that callers must pass.
template <typename T>
int setList(std::vector<T> Chart::*which, int count, const void* block) {
    return withChart([&](Chart& c) {
        if (!countOk(count, block)) return GSW_ERROR;
        c.*which = copyOf<T>(count, block);
        return GSW_OK;
    });
}
int setTexts(std::vector<std::string> Chart::*which, int count, const void* block) {
    return withChart([&](Chart& c) {
        if (!countOk(count, block)) return GSW_ERROR;
        c.*which = textsOf(count, block);
        return GSW_OK;
    });
}
// axis picks the slot: 0 for error bar data, 1 for error bar x positions. The bound is tested on
// the long long product first, and the int product is reached only once that test has passed.
int setErrors(int axis, int count, int sets, const void* block) {
    return withChart([&](Chart& c) {
        if (count < 0 || sets < 0 || static_cast<long long>(count) * sets > kMaxValues || (count * sets > 0 && !block))
            return GSW_ERROR;
        c.errorData[axis] = copyOf<double>(count * sets, block);
        c.errorSets[axis] = sets;
        return GSW_OK;
    });
}
}  // namespace

int WINAPI GagSetExtraData(int count, const void* block) { return setList(&Chart::extra, count, block); }
int WINAPI GagSetColors(int count, const void* block) { return setList(&Chart::colours, count, block); }
int WINAPI GagSetPatterns(int count, const void* block) { return setList(&Chart::patterns, count, block); }
int WINAPI GagSetSymbols(int count, const void* block) { return setList(&Chart::symbols, count, block); }
int WINAPI GagSetXPositions(int count, const void* block) { return setList(&Chart::xPositions, count, block); }
int WINAPI GagSetZPositions(int count, const void* block) { return setList(&Chart::zPositions, count, block); }
int WINAPI GagSetPointLabels(int count, const void* block) { return setTexts(&Chart::pointLabels, count, block); }
int WINAPI GagSetLegendText(int count, const void* block) { return setTexts(&Chart::legend, count, block); }

int WINAPI GagSetAxisLabelText(int axis, int count, const void* block) {
    return withChart([&](Chart& c) {
        // The axis check stands beside the count check because axis indexes the array written
        // next.
        if (axis < 0 || axis > 1 || !countOk(count, block)) return GSW_ERROR;
        c.axisLabels[axis] = textsOf(count, block);
        return GSW_OK;
    });
}

int WINAPI GagSetZLabelText(int, int count, const void* block) { return setTexts(&Chart::zLabels, count, block); }

// Modes: 0 the given texts above the points, 4 centred on them; +1 the values
// themselves instead of texts.
int WINAPI GagSetDataLabels(int mode, int count, const void* block) {
    return withChart([&](Chart& c) {
        // A refused call keeps both the earlier mode and the earlier texts; mode and texts change
        // together or not at all.
        if (!countOk(count, block) || mode < 0 || mode > 5) return GSW_ERROR;
        c.dataLabelMode = mode;
        c.dataLabels = textsOf(count, block);
        return GSW_OK;
    });
}

int WINAPI GagSetErrorBarData(int count, int sets, const void* block) { return setErrors(0, count, sets, block); }
int WINAPI GagSetErrorBarXPositions(int count, int sets, const void* block) { return setErrors(1, count, sets, block); }

// Live data: one new value per set becomes the newest point; the oldest goes. Works on
// the chart last ended on the selected page, which is drawn again.
int WINAPI GagRefreshData(int first, int sets, const void* block) {
    Page* page = SelectedPage();
    // Refused while a new chart is being built, and before a first one has ended, since only
    // page->chart is changed here.
    if (!page || page->open || !page->hasChart || first < 0 || sets < 0 || (sets > 0 && !block)) return GSW_ERROR;
    Chart& c = page->chart;
    if (first + sets > c.sets || c.points <= 0) return GSW_ERROR;
    const double* v = static_cast<const double*>(block);
    // Values lie point by point, so set s of point q is at q * c.sets + s. With 3 points, 2 sets,
    // first 1 and sets 1, index 3 moves to 1, 5 to 3, and the new value goes to 5. q must rise:
    // going down would copy the newest value over the older ones.
    for (int q = 0; q + 1 < c.points; ++q)
        for (int s = first; s < first + sets; ++s)
            c.values[static_cast<size_t>(q) * c.sets + s] = c.values[static_cast<size_t>(q + 1) * c.sets + s];
    for (int s = 0; s < sets; ++s) c.values[static_cast<size_t>(c.points - 1) * c.sets + first + s] = v[s];
    // The shifted values make the old results stale, so they are computed again before the page is
    // handed to EndChart.
    ComputeResults(c);
    EndChart(*page);
    return GSW_OK;
}

}  // namespace ag
}  // namespace gsw

// Builds the table by expanding GSW_FUNCTIONS with GSW_ENTRY, one pointer per listed function. The
// entries come out in the order of that list, which therefore has to match the fields of GswTable.
extern "C" const GswTable* WINAPI GswDefinitionTable() {
#define GSW_IMPL_0(name) &::name
#define GSW_IMPL_1(name) &gsw::ag::name
// Pastes the library number onto GSW_IMPL_ to choose the namespace: 0 takes the global function, 1
// the one in gsw::ag. A listed function that is not declared there stops the build.
#define GSW_ENTRY(ordinal, library, result, name, params) GSW_IMPL_##library(name),
    static const GswTable table = {GSW_FUNCTIONS(GSW_ENTRY)};
#undef GSW_ENTRY
    // The table is static, so the pointer stays valid after the return and the caller must not
    // free it.
    return &table;
}
