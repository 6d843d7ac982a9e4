// A chart with every property that its settings record keeps set to a value of its own.
#pragma once
#include <cstdio>
#include <string>

#include "hvgraph.h"

// Every recorded property set to a value of its own.
inline void FillRecorded(CHVGraph& g) {
    int16_t v = 11;
    for (int16_t* p : {&g.BackdropStyle, &g.CageFlip, &g.CurveOrder, &g.CurveSteps, &g.CurveType, &g.DrawStyle,
                       &g.Elevation, &g.GraphStyle, &g.GridStyle, &g.LabelEvery, &g.Labels, &g.LegendStyle,
                       &g.LineStats, &g.Palette, &g.PatternedLines, &g.Perspective, &g.PrintStyle, &g.Rotation,
                       &g.SymbolSize, &g.ThickLines, &g.TickEvery, &g.Ticks, &g.Toolbar, &g.True3D, &g.XAxisPos,
                       &g.XAxisStyle, &g.XAxisTicks, &g.CageEdgeColor, &g.CageStyle, &g.CageWallColor, &g.DataLabels,
                       &g.GridLineStyle, &g.LabelStyle, &g.LeftTitleStyle, &g.LegendPos, &g.OverlayGraph,
                       &g.OverlayGraphStyle, &g.OverlayGraphType, &g.OverlayPatternedLines, &g.OverlayThickLines,
                       &g.RightTitleStyle, &g.SurfaceColorMax, &g.SurfaceColorMin, &g.SurfaceWallColor,
                       &g.True3DDepth, &g.True3DXGap, &g.True3DZGap, &g.XAxisMinorTicks, &g.ZAxisStyle, &g.ZAxisTicks})
        *p = v++;
    g.CageEdgeColor = -7;
    int t = 0;
    for (CString* s : {&g.Backdrop, &g.BottomTitle, &g.GraphCaption, &g.GraphTitle, &g.ImageFile, &g.LeftTitle,
                       &g.HelpFile, &g.PropertyCaption, &g.RightTitle})
    {
        char text[16];
        std::snprintf(text, sizeof text, "text %d", t++);
        *s = text;
    }
    for (CGraphIntArray* a : {&g.ColorData, &g.PatternData, &g.SymbolData}) {
        a->SetSize(3);
        for (uint32_t i = 0; i < 3; ++i) a->ElementAt(i) = v++;
    }
    for (CGraphIntArray* a : {&g.FontSize, &g.FontStyle, &g.Background, &g.Foreground, &g.YAxisPos, &g.YAxisStyle,
                              &g.YAxisTicks, &g.BackgroundStyle, &g.EBarSource, &g.EBarStyle, &g.YAxisMinorTicks})
        for (uint32_t i = 0; i < a->GetSize(); ++i) a->ElementAt(i) = v++;
    for (uint32_t i = 0; i < 4; ++i) {
        g.FontFamily.ElementAt(i) = static_cast<int32_t>(3 - i);
        char face[16];
        std::snprintf(face, sizeof face, "Face %u", i);
        g.FontName.ElementAt(i) = face;
    }
    for (CGraphIntArray* a : {&g.OverlayColor, &g.OverlayPattern, &g.OverlaySymbol}) a->SetAtGrow(0, v++);
    g.XAxisMax = 2.5f, g.XAxisMin = -1.25f, g.ZAxisMax = 8.0f, g.ZAxisMin = 0.5f;
    for (CGraphDoubleArray* a : {&g.YAxisMax, &g.YAxisMin, &g.EBarValue})
        for (uint32_t i = 0; i < 2; ++i) a->ElementAt(i) = 0.25 * v++;
    g.GraphType = 9, g.NumPoints = 12, g.NumSets = 3;
    g.SetHot(1);
    g.SetMousePointer(2);
    g.SetPropertyPages(1);
    for (int i = 0; i < kGraphPageStates; ++i) g.SetPageState(static_cast<int16_t>(i + 100), i);
    g.SetDrawModeValue(2);
    g.m_carried1 = 0x1234567, g.m_carried2 = -5;
}

