/*
 * Gives the limits of a whole-number setting by its key. One constant table holds a row for each
 * key, with the lowest and highest value and a mark, Default or Nearest, for a number outside
 * them. Small helpers build most rows, while others come ready-made from graphranges. The lookup
 * only hands out a row; holding a number to it is left to the caller.
 */
#include "graphranges.h"

#include <cstring>

namespace {

using R = GraphRange;
// Gives another key the limits and the mark of an existing range, so the X and Z axis ticks follow
// any change to AxisTicks.
constexpr R same(const char* key, const R& r) { return R{key, r.low, r.high, r.outside}; }
// For numbers that stand for separate choices, where the nearest one would be an unrelated choice:
// a GraphType of 23 is marked Default, not turned into 22.
constexpr R choice(const char* key, int32_t low, int32_t high) { return R{key, low, high, R::Default}; }
// For quantities, where the closest limit is still a sensible value: for a CurveOrder of 0 that is
// 1.
constexpr R between(const char* key, int32_t low, int32_t high) { return R{key, low, high, R::Nearest}; }
// Colour numbers: -1 none, 0-15 the chart's colours, 16 the part's own, 32-127 the
// palettes' entries.
constexpr R colour(const char* key) { return choice(key, -1, 127); }
// Takes 0 and 1 alone, so -1 lies outside as much as 2 does.
constexpr R onOff(const char* key) { return choice(key, 0, 1); }
constexpr int32_t kShortMax = 32767;

namespace g = graphranges;

// Every whole-number key of the settings file; those of lists hold for each entry.
const R kRanges[] = {
    g::NumPoints, g::NumSets, choice("GraphType", 1, 22), choice("GraphStyle", 0, 7),
    // Stored draw modes: none, the caption, drawn, drawn through a bitmap.
    choice("DrawMode", 0, 3), choice("BackdropStyle", 0, 4), colour("Background"), choice("BackgroundStyle", 0, 4),
    colour("CageEdgeColor"), choice("CageFlip", 0, 2), onOff("CageStyle"), colour("CageWallColor"), colour("ColorData"),
    between("CurveOrder", 1, kShortMax), g::CurveSteps, choice("CurveType", 0, 12), choice("DataLabels", 0, 2),
    onOff("DrawStyle"), choice("EBarSource", 0, 5), choice("EBarStyle", 0, 2), g::Elevation,
    // Marks of single points: any whole number.
    between("ExtraData", INT32_MIN, INT32_MAX), choice("FontFamily", 0, 3), g::FontSize, choice("FontStyle", 0, 7),
    colour("Foreground"), choice("GridLineStyle", 0, 5), choice("GridStyle", 0, 3), onOff("Hot"),
    g::LabelEvery, choice("Labels", 0, 3), onOff("LabelStyle"), choice("LeftTitleStyle", 0, 2),
    choice("LegendPos", 0, 7), g::LegendSize, onOff("LegendStyle"), choice("LineStats", 0, 31),
    choice("MousePointer", 0, 6), choice("OverlayGraph", 0, 2), choice("OverlayGraphStyle", 0, 7),
    choice("OverlayGraphType", 0, kShortMax), between("OverlayNumSets", 1, kShortMax), colour("OverlayColor"),
    choice("OverlayPattern", 0, 31), choice("OverlaySymbol", 0, 13), onOff("OverlayPatternedLines"),
    onOff("OverlayThickLines"), choice("Palette", 0, 12), choice("PatternData", 0, 31), onOff("PatternedLines"),
    g::Perspective, choice("PrintStyle", 0, 3), choice("PropertyPages", -32768, kShortMax), onOff("RandomData"),
    choice("RightTitleStyle", 0, 2), g::Rotation, onOff("SDKMouse"), onOff("SDKPaint"), onOff("SeeThru"),
    onOff("StatusBar"), colour("SurfaceColorMax"), colour("SurfaceColorMin"), colour("SurfaceWallColor"),
    choice("SymbolData", 0, 13), g::SymbolSize, onOff("ThickLines"), g::TickEvery,
    choice("Ticks", 0, 3), choice("Toolbar", 0, 3), choice("ToolStat", -32768, kShortMax), choice("True3D", 0, 2),
    g::True3DDepth, g::True3DXGap, g::True3DZGap, onOff("XAxisMinorTicks"), choice("XAxisPos", 0, 2),
    choice("XAxisStyle", 0, 2), same("XAxisTicks", g::AxisTicks), onOff("YAxisMinorTicks"), choice("YAxisPos", 0, 2),
    choice("YAxisStyle", 0, 2), g::AxisTicks, choice("ZAxisStyle", 0, 2), same("ZAxisTicks", g::AxisTicks),
};

}  // namespace

// Compares keys exactly, upper and lower case included, and needs a non-null key. The row found is
// part of the constant table: it stays valid while the program runs and must not be freed.
const GraphRange* FindGraphRange(const char* key) {
    for (const R& r : kRanges)
        if (std::strcmp(r.key, key) == 0) return &r;
    // A key without a row gives null, so test the result before reading its limits.
    return nullptr;
}
