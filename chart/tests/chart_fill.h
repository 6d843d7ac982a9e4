// A chart with every property that its settings record keeps set to a value of its own.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "hvgraph.h"

// Every recorded property set to a value of its own, within its property's range.
inline void FillRecorded(CHVGraph& g) {
    // Each row points straight at a member of g, so one loop can write them all. A new int16_t
    // property needs just a row here.
    const struct {
        int16_t* property;
        int16_t value;
    } shorts[] = {{&g.BackdropStyle, 2}, {&g.CageFlip, 2}, {&g.CurveOrder, 3}, {&g.CurveSteps, 60}, {&g.CurveType, 5},
                  {&g.DrawStyle, 0}, {&g.Elevation, -20}, {&g.GraphStyle, 3}, {&g.GridStyle, 3}, {&g.LabelEvery, 2},
                  {&g.Labels, 2}, {&g.LegendStyle, 1}, {&g.LineStats, 5}, {&g.Palette, 4}, {&g.PatternedLines, 1},
                  {&g.Perspective, 40}, {&g.PrintStyle, 2}, {&g.Rotation, 45}, {&g.SymbolSize, 120}, {&g.ThickLines, 0},
                  {&g.TickEvery, 3}, {&g.Ticks, 2}, {&g.Toolbar, 2}, {&g.True3D, 2}, {&g.XAxisPos, 1},
                  {&g.XAxisStyle, 1}, {&g.XAxisTicks, 4}, {&g.CageEdgeColor, 10}, {&g.CageStyle, 1},
                  {&g.CageWallColor, 9}, {&g.DataLabels, 2}, {&g.GridLineStyle, 3}, {&g.LabelStyle, 1},
                  {&g.LeftTitleStyle, 1}, {&g.LegendPos, 5}, {&g.OverlayGraph, 2}, {&g.OverlayGraphStyle, 4},
                  {&g.OverlayGraphType, 6}, {&g.OverlayPatternedLines, 1}, {&g.OverlayThickLines, 0},
                  {&g.RightTitleStyle, 2}, {&g.SurfaceColorMax, 12}, {&g.SurfaceColorMin, 3}, {&g.SurfaceWallColor, 5},
                  {&g.True3DDepth, 150}, {&g.True3DXGap, 30}, {&g.True3DZGap, 40}, {&g.XAxisMinorTicks, 1},
                  {&g.ZAxisStyle, 2}, {&g.ZAxisTicks, 5}};
    for (const auto& s : shorts) *s.property = s.value;
    // Feeds the doubles near the end and rises by one with each: the first is 0.25 * 11 = 2.75 and
    // the sixth 0.25 * 16 = 4.0. Quarters are exact in binary, so they can be compared without a
    // tolerance.
    int16_t v = 11;
    // Numbers the strings in the order of the list, from "text 0" for Backdrop to "text 8" for
    // RightTitle. Inserting a string in the middle shifts the text of those after it.
    int t = 0;
    for (CString* s : {&g.Backdrop, &g.BottomTitle, &g.GraphCaption, &g.GraphTitle, &g.ImageFile, &g.LeftTitle,
                       &g.HelpFile, &g.PropertyCaption, &g.RightTitle})
    {
        char text[16];
        std::snprintf(text, sizeof text, "text %d", t++);
        *s = text;
    }
    // The length is part of each list's test value: it runs from one element to the fourteen of
    // Foreground.
    const struct {
        CGraphIntArray* list;
        std::vector<int32_t> values;
    } lists[] = {{&g.ColorData, {33, 34, 35}}, {&g.PatternData, {5, 6, 7}}, {&g.SymbolData, {8, 9, 10}},
                 {&g.FontSize, {-120, 300, 75, -60}}, {&g.FontStyle, {1, 2, 4, 7}}, {&g.Background, {1, 2, 3, 4, 5, 6, 9}},
                 {&g.Foreground, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}, {&g.YAxisPos, {1, 2}},
                 {&g.YAxisStyle, {1, 2}}, {&g.YAxisTicks, {5, 6}}, {&g.BackgroundStyle, {1, 2, 3, 4, 1, 2, 3}},
                 {&g.EBarSource, {1, 5}}, {&g.EBarStyle, {1, 2}}, {&g.YAxisMinorTicks, {1, 1}},
                 {&g.OverlayColor, {40}}, {&g.OverlayPattern, {11}}, {&g.OverlaySymbol, {12}}};
    for (const auto& l : lists) {
        // The size is set before the elements are written, so each index in the loop exists and
        // elements beyond the new values do not remain.
        l.list->SetSize(static_cast<uint32_t>(l.values.size()));
        for (uint32_t i = 0; i < l.values.size(); ++i) l.list->ElementAt(i) = l.values[i];
    }
    // These two lists are written without SetSize and so must already hold four elements. The
    // families run down, 3 to 0, while the names run up, so a mix-up of index and value shows.
    for (uint32_t i = 0; i < 4; ++i) {
        g.FontFamily.ElementAt(i) = static_cast<int32_t>(3 - i);
        char face[16];
        std::snprintf(face, sizeof face, "Face %u", i);
        g.FontName.ElementAt(i) = face;
    }
    g.XAxisMax = 2.5f, g.XAxisMin = -1.25f, g.ZAxisMax = 8.0f, g.ZAxisMin = 0.5f;
    // Two elements each are written here without SetSize, so the arrays must already have that
    // length.
    for (CGraphDoubleArray* a : {&g.YAxisMax, &g.YAxisMin, &g.EBarValue})
        for (uint32_t i = 0; i < 2; ++i) a->ElementAt(i) = 0.25 * v++;
    g.GraphType = 9, g.NumPoints = 12, g.NumSets = 3;
    g.SetHot(1);
    g.SetMousePointer(2);
    g.SetPropertyPages(1);
    // Adding 100 keeps a page's state apart from its number: page 0 gets 100, page 1 gets 101.
    for (int i = 0; i < kGraphPageStates; ++i) g.SetPageState(static_cast<int16_t>(i + 100), i);
    g.SetDrawModeValue(2);
    // The first value needs more than 16 bits and the second is negative, so a narrowed field or a
    // lost sign would change them: cut to 16 bits, 0x1234567 becomes 0x4567.
    g.m_carried1 = 0x1234567, g.m_carried2 = -5;
}

