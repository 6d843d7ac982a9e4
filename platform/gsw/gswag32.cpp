// The chart definition library: each export hands its call to the engine's pages in
// gswdll32.dll through the table that library answers.
#include <windows.h>

#include "definition_table.h"

namespace {
// Forwards the chart definition calls to the engine and keeps nothing of its own but a pointer to
// the engine's function table. Each export passes its arguments on in the same order and returns
// the engine's answer unchanged, so range checks and results are the engine's matter. The state
// the calls build up sits in the chart of the selected page, which takes definitions between
// GagBeginChart and GagEndChart. The page must therefore be selected on the engine's side first.
const GswTable& engine() {
    // The table is asked for once, on the first call of an export rather than while the library
    // loads, and the pointer is kept until unload. It must not be null, as it is dereferenced
    // without a test.
    static const GswTable* table = GswDefinitionTable();
    return *table;
}
}  // namespace

extern "C" {

// WINAPI makes the callee clear the stack in 32-bit builds, so a parameter list changed here must
// change in the table and in the callers too.
int WINAPI GagBeginChart() { return engine().GagBeginChart(); }
int WINAPI GagEndChart() { return engine().GagEndChart(); }
int WINAPI GagSet3DMode(int mode) { return engine().GagSet3DMode(mode); }
int WINAPI GagSetView3D(int flags, int rotation, int elevation, int perspective) { return engine().GagSetView3D(flags, rotation, elevation, perspective); }
int WINAPI GagSetMainTitle(const char* text) { return engine().GagSetMainTitle(text); }
int WINAPI GagSetBottomTitle(const char* text) { return engine().GagSetBottomTitle(text); }
int WINAPI GagSetLeftTitle(const char* text) { return engine().GagSetLeftTitle(text); }
int WINAPI GagSetRightTitle(const char* text) { return engine().GagSetRightTitle(text); }
int WINAPI GagSetGrid(int axis, int lineStyle, int colour) { return engine().GagSetGrid(axis, lineStyle, colour); }
// In the axis calls max comes before min. Both are doubles, so swapped arguments compile without
// complaint.
int WINAPI GagSetXAxis(int flags, int ticks, int every, double max, double min) { return engine().GagSetXAxis(flags, ticks, every, max, min); }
int WINAPI GagSetYAxis(int flags, int ticks, int every, double max, double min) { return engine().GagSetYAxis(flags, ticks, every, max, min); }
int WINAPI GagSetY2Axis(int flags, int ticks, int every, double max, double min) { return engine().GagSetY2Axis(flags, ticks, every, max, min); }
int WINAPI GagSetZAxis(int flags, int ticks, int every, double max, double min) { return engine().GagSetZAxis(flags, ticks, every, max, min); }
int WINAPI GagSetFont(int target, int family, int style, int size) { return engine().GagSetFont(target, family, style, size); }
int WINAPI GagSetForeground(int target, int colour) { return engine().GagSetForeground(target, colour); }
int WINAPI GagSetGraphArea(int style, int colour) { return engine().GagSetGraphArea(style, colour); }
int WINAPI GagSetTitleArea(int codeAndStyle, int colour) { return engine().GagSetTitleArea(codeAndStyle, colour); }
int WINAPI GagSetLegend(int vertical, int horizontal, int size, int colour, int style) { return engine().GagSetLegend(vertical, horizontal, size, colour, style); }
int WINAPI GagSetCage(int style, int wallColour, int edgeColour) { return engine().GagSetCage(style, wallColour, edgeColour); }
int WINAPI GagSetTrue3DGaps(int flags, int depth, int xGap, int zGap) { return engine().GagSetTrue3DGaps(flags, depth, xGap, zGap); }
int WINAPI GagSetSurfaceColors(int minColour, int maxColour, int wallColour) { return engine().GagSetSurfaceColors(minColour, maxColour, wallColour); }
int WINAPI GagSetErrorBars(int axis, int style, int reserved, int source, double value) { return engine().GagSetErrorBars(axis, style, reserved, source, value); }
int WINAPI GagSetCurveFit(int type, int order, int steps) { return engine().GagSetCurveFit(type, order, steps); }
// Drawing reads the same flag differently by kind: GSW_F_STYLE_B stacks bars, but makes pattern
// entries the widths of lines.
int WINAPI GagSetGraph(int code, int flags, int lineStats) { return engine().GagSetGraph(code, flags, lineStats); }
int WINAPI GagSetDataSize(int points, int sets, double max, double min, int flags) { return engine().GagSetDataSize(points, sets, max, min, flags); }
// The one export that answers a double; a table entry declared as int would lose the fraction.
double WINAPI GagGetResult(int which) { return engine().GagGetResult(which); }
// From here on most data arrives as an untyped block: the compiler checks neither its element type
// nor its length, so the counts must match what it holds. The chart keeps values point by point:
// with 3 sets, set 1 of point 2 is at 2 * 3 + 1 = 7.
int WINAPI GagSetValues(int points, int sets, const void* block) { return engine().GagSetValues(points, sets, block); }
int WINAPI GagSetExtraData(int count, const void* block) { return engine().GagSetExtraData(count, block); }
int WINAPI GagSetColors(int count, const void* block) { return engine().GagSetColors(count, block); }
int WINAPI GagSetPatterns(int count, const void* block) { return engine().GagSetPatterns(count, block); }
int WINAPI GagSetSymbols(int count, const void* block) { return engine().GagSetSymbols(count, block); }
// For bubbles, two positions per point give place and size: with 4 points and 8 entries, point 3
// takes its size from entry 3 * 2 + 1 = 7.
int WINAPI GagSetXPositions(int count, const void* block) { return engine().GagSetXPositions(count, block); }
int WINAPI GagSetZPositions(int count, const void* block) { return engine().GagSetZPositions(count, block); }
int WINAPI GagSetPointLabels(int count, const void* block) { return engine().GagSetPointLabels(count, block); }
int WINAPI GagSetLegendText(int count, const void* block) { return engine().GagSetLegendText(count, block); }
int WINAPI GagSetAxisLabelText(int axis, int count, const void* block) { return engine().GagSetAxisLabelText(axis, count, block); }
int WINAPI GagSetZLabelText(int axis, int count, const void* block) { return engine().GagSetZLabelText(axis, count, block); }
int WINAPI GagSetDataLabels(int mode, int count, const void* block) { return engine().GagSetDataLabels(mode, count, block); }
int WINAPI GagSetErrorBarData(int count, int sets, const void* block) { return engine().GagSetErrorBarData(count, sets, block); }
int WINAPI GagSetErrorBarXPositions(int count, int sets, const void* block) { return engine().GagSetErrorBarXPositions(count, sets, block); }
// The first argument is a starting place here, not a count as in GagSetValues, though the
// signatures are alike.
int WINAPI GagRefreshData(int first, int sets, const void* block) { return engine().GagRefreshData(first, sets, block); }

}  // extern "C"
