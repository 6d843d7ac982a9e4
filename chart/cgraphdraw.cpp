// Drawing a chart: the chart's properties turned into one chart definition on its
// engine page, in a fixed order of engine calls; the 3-D view re-applied; the graph
// type's rules that the property pages ask.
#include <algorithm>
#include <cmath>
#include <string>

#include "cgraph.h"
#include "chartengine.h"
#include "chartstyles.h"
#include "handover.h"

namespace {

// The caption colour on a background colour 0-15.
int contrast(int background) {
    // Backgrounds 0-6, 8 and 9 get colour 15; 7, 10-15 and values out of range, such as -1, get 0.
    return (background >= 0 && background <= 6) || background == 8 || background == 9 ? 15 : 0;
}

// A title as the engine takes it, at most 80 characters: a longer one is cut to 77 and
// ends in "...", so that it shows that more was there.
std::string shownTitle(const CString& text) {
    constexpr size_t kMost = 80;
    const std::string whole = static_cast<const char*>(text);
    return whole.size() <= kMost ? whole : whole.substr(0, kMost - 3) + "...";
}

// What a chart of a kind without negatives says when it drew a loss as 0.
constexpr char kNegativesNote[] = "Negative values are drawn as 0";
constexpr char kSampleNote[] = "Sample values: the chart has no data";

// Frame styles of areas: property values 1-4 to the engine's bits.
int areaStyle(int value, const int (&bits)[4]) { return value >= 1 && value <= 4 ? bits[value - 1] : 0; }

}  // namespace

bool CGraph::HasOverlay() const {
    // Type 3 counts only while GraphStyle is even: bit 1 of the style rules the overlay out.
    if (!OverlayGraph) return false;
    const int t = GraphType;
    return t == 6 || t == 8 || t == 11 || t == 18 || t == 19 || (t == 3 && !(GraphStyle & 1));
}

// True when a legend entry stands for a point instead of a set. For types 3 and 4 this must agree
// with the C that DrawGraph works out: one set in style 0 or 1 has an entry for each point, while
// two sets, or style 2, make it one for each set.
bool CGraph::LegendByPoint(int type, int style, int sets) {
    return type == 1 || type == 2 || ((type == 3 || type == 4) && style < 2 && sets == 1);
}

// Call this after the new type, style and set count are stored, with the old ones as arguments.
// The texts go only when their meaning switches: type 3 in style 0 going from 1 set to 2 drops
// them, going from 2 to 3 keeps them.
void CGraph::FitLegendTexts(int oldType, int oldStyle, int oldSets) {
    if (LegendByPoint(oldType, oldStyle, oldSets) != LegendByPoint(GraphType, GraphStyle, NumSets)) LegendText.RemoveAll();
}

int CGraph::GetDataDimension(int kind) const {
    switch (kind) {
    case 0: case 4: case 11: case 19: case 20: return 1;
    case 1: case 3: case 8: case 13: case 14: case 15: case 16: case 17: case 18: return 3;
    case 7: return 2;
    case 12: return GraphType == 21 ? 1 : 2;
    default: break;
    }
    // The remaining kinds, among them kind 12 for types other than 21 being settled above, depend
    // on the graph type; types 3 and 4 need one dimension only for a single set in style 0 or 1.
    const int t = GraphType;
    if (t == 0 || t == 1 || t == 2 || t == 12) return 1;
    if (t == 3 || t == 4) return NumSets == 1 && GraphStyle < 2 ? 1 : 2;
    return 2;
}

int CGraph::GetPointCount(int kind) const {
    const int P = NumPoints;
    switch (kind) {
    case 0: return 500;
    case 11: case 12: return std::max(P, 500);
    // One more entry than there are points when an overlay is in force.
    case 5: return HasOverlay() ? P + 1 : P;
    case 20: return 20;
    case 4: {
        if (XPosData.GetSize()) return std::max(P, 500);
        // Types 3, 4 and 5 start counting at 0, the others at 1; k carries that one extra entry
        // into both formulas below.
        const int k = GraphType == 3 || GraphType == 4 || GraphType == 5 ? 0 : 1;
        if (XAxisStyle == 2) return std::max(P, XAxisTicks + k);
        // A TickEvery of 0 or less counts as 1, which also keeps the division below from dividing
        // by zero.
        const int every = std::max<int>(1, TickEvery);
        // Rounds the points up to whole tick steps, so that the last tick has an entry too. With
        // 10 points and a tick every 4, k = 1 gives (9 + 3) / 4 * 4 + 1 = 13, and k = 0 gives 12.
        return (P - k + every - 1) / every * every + k;
    }
    default: return P;
    }
}

// Answers 0 on every path, so the result does not tell whether anything was drawn. Before
// GagBeginChart a plain return is enough; after it, each way out goes through finish(), because an
// open chart has to be ended.
int CGraph::DrawGraph() {
    // Cleared before the checks, so that a drawing refused below does not stay pending.
    m_redrawPending = 0;
    if (!m_drawingAllowed || DrawMode.value == GRAPH_DRAW_NONE) return 0;
    if (!m_sessionOpen) {
        // The session is opened by the first drawing that needs it; after a failure m_sessionOpen
        // stays 0 and the next drawing tries again.
        m_sessionOpen = OpenGraphicsServer() ? 1 : 0;
        // Without a session there is no engine to draw with.
        if (!m_sessionOpen) return 0;
    }
    const GswTable& e = ChartEngine();

    // Step 3: bars. Wanted in live mode with Toolbar bit 2, outside it with bit 1.
    const bool wanted = m_live ? (Toolbar & 2) != 0 : (Toolbar & 1) != 0;
    bool changed = false;
    if (wanted) {
        if (!StatusBar && m_statusBar) DestroyStatusBar(), changed = true;
        // The call stands to the left of ||, so that the bar is created even when changed is
        // already true; the other way round, the short-circuit would skip it.
        if (!m_pageToolBar) changed = CreatePageToolBar() || changed;
        if (StatusBar && !m_statusBar) changed = CreateStatusBar() || changed;
    } else {
        if (m_pageToolBar) DestroyPageToolBar(), changed = true;
        if (m_colorToolBar) DestroyColorToolBar(), changed = true;
        if (m_statusBar) DestroyStatusBar(), changed = true;
    }
    if (changed || m_layout) LayoutBars();

    // Step 4: the page.
    if (m_layout || m_page < 0) {
        m_layout = 0;
        // The old page is destroyed before its number is overwritten, since m_page is the handle
        // used to name it to the engine.
        if (m_page >= 0) e.GswDestroyPage(m_page);
        m_page = -1;
        double d = e.GswQueryWindowScale(m_inner, 1000.0, 4096, 5, "");
        d = e.GswAdjustWindowScale(m_inner, d);
        const int page = e.GswCreatePage(m_inner, d, 0, 0, 0, 0);
        // Any negative answer is stored as -1, so that m_page < 0 is the one test for having no
        // page, here and in the methods that work on a drawn chart.
        m_page = static_cast<int16_t>(page < 0 ? -1 : page);
        PageSelection.value = 0;
        m_pageWindow = e.GswSetPageWindow(m_page);
        m_noClip = IsTopLevelChain() ? 0 : 1;
    }
    const int mode = DrawMode.value;
    // Tested only now: a mode outside 1-3 still gets its bars and its page, but no chart.
    if (mode < 1 || mode > 3) return 0;
    if (m_page < 0) return 0;
    SelectPage();

    // Step 7: palette.
    const int palette = DrawStyle == 0 ? 2 : Palette;
    // Palettes below 3 are loaded colour by colour from the chart's own table; from 3 on the
    // engine's palettes are used, numbered 2 lower, so 3 selects engine palette 1. DrawStyle 0
    // takes table 2 whatever Palette says.
    if (palette < 3) {
        e.GswSelectPalette(0);
        for (int n = 0; n < 16; ++n) {
            const COLORREF c = chartstyles::TableColour(palette, n);
            e.GswSetPaletteEntry(n, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    } else {
        e.GswSelectPalette(palette - 2);
    }
    e.GswSetBackground(Background.GetAt(0));

    // Step 9: options, drawing and the backdrop.
    if (SeeThru) {
        // A see-through chart is drawn directly and without clipping, even in mode 3, which
        // otherwise draws into a bitmap.
        e.GswSetOption(GSW_OPTION_DIRECT);
        e.GswSetOption(GSW_OPTION_NOCLIP);
        if (m_hWnd) BringWindowToTop(m_hWnd);
        e.GswSetDrawing(0);
    } else {
        e.GswSetOption(mode == 3 ? GSW_OPTION_BITMAP : GSW_OPTION_DIRECT);
        e.GswSetOption(m_noClip ? GSW_OPTION_NOCLIP : GSW_OPTION_CLIP);
        if (DrawStyle == 1) {
            if (BackdropStyle == 0) {
                e.GswSetDrawing(1);
            } else {
                // Styles 2 and 3 set drawing 0 before the image is loaded and 1 only once it has
                // loaded. Without a file name LoadBackdropImage answers -1, and they stay at 0.
                e.GswSetDrawing(BackdropStyle == 1 || BackdropStyle == 4 ? 1 : 0);
                if (LoadBackdropImage() > 0) e.GswSetDrawing(1);
            }
        }
    }

    // Step 10: hot spots and notices, live only.
    if (m_live) {
        // Hot spots are given up above 300 values: 5 sets of 60 points still have them, 5 sets of
        // 61 do not.
        const int h = Hot.value && NumPoints * NumSets <= 300 ? 8 : 0;
        e.GswSetHotSpots(h ? 16 : 0);
        // The two wishes use separate bits, 8 for hot spots and 7 for the mouse, so both together
        // give 15. With neither, the inner window is disabled and takes no mouse input.
        const int flags = h + (SDKMouse.value ? 7 : 0);
        if (m_inner) EnableWindow(m_inner, flags != 0);
        e.GswSetNotifyWindow(m_notifyWindow ? m_notifyWindow : m_hWnd, m_notifyMessage, flags);
        e.GswSetMousePointer(MousePointer.value);
    }

    e.GagBeginChart();
    const int type = GraphType;
    // True3D counts only for these five types and is 0 for the others. ApplyView3D repeats this
    // test and the view flags below, so a change to either has to be made in both places.
    const int t3 = type == 4 || type == 13 || type == 14 || type == 20 || type == 21 ? True3D : 0;
    e.GagSet3DMode((Hot.value ? 1 : 0) + (t3 ? 2 : 0));
    // True3D 1 adds 1; CageFlip 1 adds 6 and any other value but 0 adds 4. Both at 1 give 7.
    const int viewFlags = (True3D == 1 ? 1 : 0) + (CageFlip == 1 ? 6 : (CageFlip ? 4 : 0));
    if (t3) e.GagSetView3D(viewFlags, Rotation, Elevation, Perspective);

    auto finish = [&] {
        // Step 36.
        if (m_live && SDKPaint)
            ::SendMessageA(m_paintWindow ? m_paintWindow : m_hWnd, m_paintMessage, kGraphPaintMessage,
                         MAKELPARAM(static_cast<WORD>(m_page), static_cast<WORD>(PageSelection.value)));
        if (mode == 3) e.GswSetOption(GSW_OPTION_REPAINT);
        e.GagEndChart();
        return 0;
    };

    // Step 13: the caption alone.
    if (mode == 1) {
        e.GswSetDrawing(1);
        if (GraphCaption.IsEmpty()) return finish();
        const double w = e.GswGetAreaWidth() * 0.8;
        const int family = FontFamily.GetAt(0) + 1, style = FontStyle.GetAt(0) * 16;
        double size = FontSize.GetAt(0);
        int colour = Foreground.GetAt(0);
        // Colour 16 stands for no colour chosen: one that contrasts with the background is worked
        // out instead.
        if (colour == 16) colour = contrast(Background.GetAt(0));
        const std::string text = shownTitle(GraphCaption);
        e.GswSelectFontByName(family, FontName.GetAt(0));
        e.GswSelectFont(family, style, static_cast<int>(size));
        double width = e.GswGetTextWidth(3, 2, text.c_str());
        if (width > w && width > 0) {
            // Scales the size by the measured excess, then shrinks it by a tenth up to three times
            // until the text fits 80% of the width. With w = 800, a caption 1600 wide at size 40
            // starts from 20 and tries 18, 16 and 14; after the third try it is drawn at that size
            // even if it is still too wide.
            size = size * w / width;
            for (int i = 0; i < 3; ++i) {
                size *= 0.9;
                e.GswSelectFont(family, style, static_cast<int>(size));
                width = e.GswGetTextWidth(3, 2, text.c_str());
                if (width <= w) break;
            }
        }
        e.GswDrawText(e.GswGetAreaWidth() * 0.5, (e.GswGetAreaHeight() - e.GswGetTextHeight(3, 2, text.c_str())) * 0.5, 3,
                      258, colour, text.c_str());
        return finish();
    }
    // Type 0 has no graph, but the chart begun above still has to be ended.
    if (type == 0) return finish();

    // Step 15: titles.
    const struct {
        const CString& text;
        int (WINAPI* call)(const char*);
    } titles[] = {{GraphTitle, e.GagSetMainTitle}, {BottomTitle, e.GagSetBottomTitle}, {LeftTitle, e.GagSetLeftTitle},
                  {RightTitle, e.GagSetRightTitle}};
    for (const auto& t : titles)
        if (!t.text.IsEmpty()) t.call(shownTitle(t.text).c_str());

    // Step 16: chart flags.
    int F = (Labels == 0 ? GSW_F_NO_LABELS : 0) + ((LegendStyle & 1) ? GSW_F_LEGEND_LINES : 0) +
            ((GridStyle & 1) ? GSW_F_GRID_Y : 0) + ((GridStyle & 2) ? GSW_F_GRID_X : 0) + (DrawStyle == 0 ? GSW_F_MONO : 0);
    for (int axis = 0; axis < 3; ++axis) e.GagSetGrid(axis, GridLineStyle, -1);

    // Steps 18-20.
    if (m_sample) {
        // This cuts the properties themselves, not copies, so the smaller counts last beyond this
        // drawing: 6 sets of 12 points become 4 sets of 5.
        NumSets = std::min<int16_t>(NumSets, 4);
        NumPoints = std::min<int16_t>(NumPoints, 5);
    }
    // Working values that the type rules below adjust, leaving the properties alone: S sets and P
    // points to hand over, C entries for colours, patterns and legend texts, L the statistics
    // bits, and N set to 1 for kinds that take no negatives.
    int S = NumSets, P = NumPoints, C = P, L = 0, N = 0;
    // Until RandomData has been set explicitly it follows the data: 1 when GraphData is empty,
    // otherwise 0.
    if (!RandomData.changed) RandomData.value = GraphData.GetSize() ? 0 : 1;
    const bool random = RandomData.value != 0;
    const int GS = GraphStyle;
    auto linePatternStep = [&] {
        // ThickLines wins over PatternedLines. The step hands over C patterns, so a case has to
        // set C before it calls this.
        if (ThickLines) {
            F += 0x2000;
            handover::LinePatterns(*this, C, true);
        } else if (PatternedLines) {
            F += 0x1000;
            handover::LinePatterns(*this, C, false);
        }
    };

    // Step 21: graph-type rules. Hand-overs that come first are made here.
    switch (type) {
    case 1: case 2:
        S = 1, C = P, N = 1;
        if (Labels != 1) F += 0x4000;
        if (GS & 1) F += 0x4000;
        if (GS & 2) F += 0x2000;
        if (GS & 4) F += 0x1800;
        break;
    case 3: case 4:
        // One set in style 0 or 1 gets an entry for each point, anything else one for each set, as
        // in LegendByPoint.
        C = S > 1 || GS >= 2 ? S : P;
        if (GS & 1) F += 0xA00;
        // Styles 6 and 7 contain bits 2 and 4 as well, so they are tested first; in the branches
        // below they would get N = 1 and lose their negative values.
        if (GS >= 6) {
            F += 0x400;
        } else if (GS & 2) {
            F += 0x2000, N = 1;
        } else if (GS & 4) {
            F += 0x1000, N = 1;
        }
        break;
    case 5:
        // This type has one entry fewer than sets, so sample data needs at least two sets to leave
        // one.
        if (random && S < 2) S = 2;
        C = S - 1, N = 1;
        F += 0x2000;
        if (GS & 1) F += 0x4000;
        break;
    case 6: case 7:
        C = S, L = LineStats;
        linePatternStep();
        if (GS & 1) F += 0x10;
        if (GS & 2) F += 0x800;
        if (GS & 4) F += 0x4000;
        break;
    case 8: case 14:
        C = S, N = 1;
        if (GS == 1) F += 0x4000;
        if (GS == 2) F += 0x2000;
        break;
    case 9:
        C = S;
        handover::XPositionsArray(*this, P);
        L = LineStats;
        // The curve can be asked for by style bit 1 or by statistics bit 0x10, and either one sets
        // both F and L. Style 1 with LineStats 0 ends with 0x400 in F and 0x10 in L, and that bit
        // later makes the curve settings go to the engine. Line patterns are handed over only with
        // a curve.
        if ((GS & 1) || (L & 0x10)) {
            F += 0x400;
            L |= 0x10;
            linePatternStep();
        }
        if (GS & 2) F += 0x10;
        break;
    case 10:
        C = S, N = 1;
        linePatternStep();
        if (GS & 1) F += 0x10;
        if (GS & 2) F += 0x800;
        if (GS & 4) F += 0x4000;
        break;
    case 11: case 18:
        // Type 11 uses at most 3 sets and type 18 at most 4; sample data fills exactly that many.
        // A chart with fewer sets of its own keeps its count.
        S = random ? (type == 11 ? 3 : 4) : std::min(S, type == 11 ? 3 : 4);
        C = 1, L = LineStats;
        if (ThickLines) {
            F += 0x1000;
            handover::LinePatterns(*this, 1, true);
        }
        if (GS & 1) F += 0x4000;
        if (GS & 2) F += 0x2000;
        break;
    case 12:
        S = random ? 2 : std::min(S, 2);
        C = P, N = 1;
        // Sample bubbles have sample positions and sizes, point by point; the user's own
        // bubbles without positions stand at their point numbers, sized by their values.
        handover::XPositionsArray(*this, random ? P * S : P);
        break;
    case 13: C = S; break;
    case 15: case 16:
        C = S;
        handover::XPositionsArray(*this, P);
        L = LineStats;
        linePatternStep();
        if (GS & 1) F += 0x10;
        if (GS & 2) F += 0x800;
        if (GS & 4) F += 0x4000;
        break;
    case 17:
        // A lower limit, unlike the types above: a chart with fewer than 7 sets is still handed
        // over as 7, one with more keeps its count.
        S = random ? 7 : std::max(S, 7);
        C = 1;
        if (GS & 1) F += 0x800;
        if (GS & 2) F += 0x4000, L = LineStats;
        break;
    case 19:
        S = random ? 4 : std::min(S, 4);
        C = 1, L = LineStats;
        break;
    case 20: {
        C = S;
        static constexpr int surface[6] = {0x2000, 0x4000, 0, 0x3000, 0x5000, 0x1000};
        // A style outside 0-5 adds no flag, which also keeps the index inside the table.
        if (GS >= 0 && GS <= 5) F += surface[GS];
        break;
    }
    case 21:
        C = S;
        handover::XPositionsArray(*this, P);
        handover::ZPositionsArray(*this, P);
        if (GS & 1) F += 0x200;
        break;
    default: C = S; break;  // 22
    }

    // Step 22: the data.
    const int zeroed = handover::Values(*this, S, P, N);
    // Type 5 is the only one left out of the X positions table.
    if (type != 5) handover::XPositionsTable(*this, S, P);
    if (DrawStyle == 1) {
        handover::ExtraData(*this, S, P);
        handover::Colours(*this, C);
        handover::Patterns(*this, C);
    } else {
        if (type != 4) handover::ExtraData(*this, S, P);
        // Outside DrawStyle 1, one hand-over takes the place of the separate colours and patterns.
        if (type != 13) handover::MonoColoursAndPatterns(*this, C);
    }
    handover::Symbols(*this, S);
    handover::PointLabels(*this);
    handover::AxisLabelTexts(*this, 0);
    handover::DataLabels(*this, S, P);
    // One legend entry for each of the overlay's sets (at least one: without sets of its
    // own the overlay draws the last set handed over).
    if (type != 11 && type != 17 && type != 18 && type != 19)
        handover::LegendTexts(*this, C + (HasOverlay() ? std::max<int>(1, OverlayNumSets) : 0));

    // Step 23: X axis.
    int xf = (LabelStyle == 1 ? 0x800 : 0) + (XAxisMinorTicks ? 0x400 : 0) + (XAxisPos == 1 ? 0x100 : (XAxisPos == 2 ? 0x200 : 0)) +
             (Labels == 0 || Labels == 3 ? 2 : 0) + (Ticks == 0 || Ticks == 3 ? 0x40 : 0) +
             (XAxisStyle == 1 ? 1 : (XAxisStyle == 2 ? 0x1C : 0));
    // Stepping by points is left out when the chart has X positions of its own, and for types 9
    // and 12.
    if (!XPosData.GetSize() && type != 9 && type != 12) {
        // Bit 0x80 also decides which number the call below passes. With TickEvery 5, axis style 0
        // sets it and passes 5; style 2 has bit 4 inside its 0x1C, so the bit stays off and
        // XAxisTicks is passed.
        if (TickEvery > 1 && !(xf & 4)) xf += 0x80;
        if (LabelEvery > 1) xf += 0x20;
    }
    e.GagSetXAxis(xf, (xf & 0x80) ? TickEvery : XAxisTicks, LabelEvery, XAxisMax, XAxisMin);

    // Step 24: left Y axis; the right one (entries 1) takes the same rule.
    auto yFlags = [&](int i) {
        // Entry 0 is the left axis, entry 1 the right one. Labels or Ticks at 2 set the same bits
        // here that the value 3 sets on the X axis, while 0 sets them on both.
        const int pos = YAxisPos.GetAt(static_cast<uint32_t>(i)), style = YAxisStyle.GetAt(static_cast<uint32_t>(i));
        return (YAxisMinorTicks.GetAt(static_cast<uint32_t>(i)) ? 0x400 : 0) + (pos == 1 ? 0x100 : (pos == 2 ? 0x200 : 0)) +
               (Labels == 0 || Labels == 2 ? 2 : 0) + (Ticks == 0 || Ticks == 2 ? 0x40 : 0) +
               (style == 1 ? 1 : (style == 2 ? 0x1C : 0));
    };
    e.GagSetYAxis(yFlags(0), YAxisTicks.GetAt(0), 1, YAxisMax.GetAt(0), YAxisMin.GetAt(0));

    // Step 25-27: fonts, symbol size, colours of the chart's parts.
    for (int i = 0; i < 4; ++i)
        e.GagSetFont(i, FontFamily.GetAt(static_cast<uint32_t>(i)) + 1, FontStyle.GetAt(static_cast<uint32_t>(i)) * 16,
                     FontSize.GetAt(static_cast<uint32_t>(i)));
    for (int i = 0; i < 4; ++i) e.GswSelectFontByName(i + 1, FontName.GetAt(static_cast<uint32_t>(i)));
    // The size follows the height of the drawing area: SymbolSize 100 on an area 1000 high gives
    // 25.
    e.GswSetSymbolSize(e.GswGetAreaHeight() * SymbolSize * 0.00025);
    // Entries at 16 are not passed on, so the engine's own colour stays for those parts.
    if (DrawStyle == 1)
        for (int i = 0; i < 14; ++i)
            if (Foreground.GetAt(static_cast<uint32_t>(i)) != 16) e.GagSetForeground(i + 1, Foreground.GetAt(static_cast<uint32_t>(i)));

    // Step 28: areas.
    auto coloured = [&](int i) { return DrawStyle == 1 && Background.GetAt(static_cast<uint32_t>(i)) >= 0; };
    // -1 tells the engine that an area has no colour; outside DrawStyle 1 this holds for all
    // areas, whatever Background says.
    auto colourOf = [&](int i) { return coloured(i) ? Background.GetAt(static_cast<uint32_t>(i)) : -1; };
    // The style picks one bit and a colour adds 2: BackgroundStyle 3 with background 5 gives 8 + 2
    // = 10.
    e.GagSetGraphArea(areaStyle(BackgroundStyle.GetAt(1), {1, 4, 8, 16}) + (coloured(1) ? 2 : 0), colourOf(1));
    // Listed in the order of entries 2-5 of Background and BackgroundStyle. The codes stay below
    // 0x10, at most 11, so the style bits added from 0x10 upwards never run into them.
    const int titleCodes[4] = {0, LeftTitleStyle == 1 ? 6 : (LeftTitleStyle == 2 ? 10 : 2),
                               RightTitleStyle == 1 ? 7 : (RightTitleStyle == 2 ? 11 : 3), 1};
    for (int i = 2; i <= 5; ++i)
        e.GagSetTitleArea(titleCodes[i - 2] + areaStyle(BackgroundStyle.GetAt(static_cast<uint32_t>(i)), {0x10, 0x40, 0x80, 0x100}) +
                              (coloured(i) ? 0x20 : 0),
                          colourOf(i));

    // Step 29: legend.
    if (LegendText.GetSize()) {
        static constexpr int pairs[8][2] = {{0, 2}, {2, 2}, {2, 0}, {2, 1}, {0, 1}, {1, 1}, {1, 0}, {1, 2}};
        // A position outside 0-7 falls back to the first pair, which also keeps the index inside
        // the table.
        const int pos = LegendPos >= 0 && LegendPos < 8 ? LegendPos : 0;
        e.GagSetLegend(pairs[pos][0], pairs[pos][1], LegendSize, colourOf(6),
                       areaStyle(BackgroundStyle.GetAt(6), {1, 4, 8, 16}) + (coloured(6) ? 2 : 0));
    }

    // Step 30: the 3-D parts.
    if (t3) {
        // Cage colours are passed only in DrawStyle 1; otherwise -1 goes in their place.
        e.GagSetCage(CageStyle, DrawStyle == 1 ? CageWallColor : -1, DrawStyle == 1 ? CageEdgeColor : -1);
        e.GagSetTrue3DGaps(7, True3DDepth, True3DXGap, True3DZGap);
        if (DrawStyle == 1) e.GagSetSurfaceColors(SurfaceColorMin, SurfaceColorMax, SurfaceWallColor);
        handover::ZLabelTexts(*this);
        handover::ZPositionsTable(*this, S, P);
        const int zf = (LabelStyle == 1 ? 0x800 : 0) + (Labels == 0 || Labels == 2 ? 2 : 0) + (Ticks == 0 || Ticks == 2 ? 0x40 : 0) +
                       (ZAxisStyle == 1 ? 1 : (ZAxisStyle == 2 ? 0x1C : 0));
        e.GagSetZAxis(zf, ZAxisTicks, 1, ZAxisMax, ZAxisMin);
    }

    // Step 31: error bars.
    for (int j = 0; j < 2; ++j) {
        // Source 0 means no error bars in this direction. The engine counts sources from 0, so
        // source 5 is passed as 4, after the chart's own error data has been handed over for it.
        const int source = EBarSource.GetAt(static_cast<uint32_t>(j));
        if (!source) continue;
        const int es = EBarStyle.GetAt(static_cast<uint32_t>(j));
        if (source == 5) j == 0 ? handover::ErrorBarValues(*this, S, P) : handover::ErrorBarXPositions(*this, S, P);
        e.GagSetErrorBars(j, es == 1 || es == 2 ? es : 0, 0, source - 1, EBarValue.GetAt(static_cast<uint32_t>(j)));
    }

    // To be called after the last graph call and before finish(), while the chart whose results
    // are read is still open.
    auto readResults = [&] {
        for (int i = 0; i < kGraphResults; ++i) m_results[i] = e.GagGetResult(i);
    };
    // A note above the titles, in the legend's typeface.
    auto note = [&](const char* text) {
        int colour = Foreground.GetAt(0);
        if (colour == 16) colour = contrast(Background.GetAt(0));
        e.GswSelectFontByName(3, FontName.GetAt(2));
        e.GswSelectFont(3, 16, -80);
        e.GswDrawText(0, 0, 1, 2 | GSW_TEXT_NOTE, colour, text);
    };
    // Values made up for a chart given none are never read as someone's figures.
    if (random) note(kSampleNote);
    // Step 32: the time series.
    if (type == 22) {
        // The time series takes its own engine call with the left axis's limits and leaves here,
        // so the graph code, curve fit and overlay below do not apply to it.
        e.GagSetDataSize(P, S, YAxisMax.GetAt(0), YAxisMin.GetAt(0), F);
        readResults();
        return finish();
    }

    // The kinds that take no negatives draw a loss as 0: the chart says so in a note
    // above its titles, so that a loss among gains is not read as a zero.
    if (zeroed) note(kNegativesNote);

    // Step 33: the main graph.
    int code = type;
    // Types 18 and 19 are drawn as graph 11, told apart by an extra flag in F.
    if (type == 18) code = 11, F += 0x80;
    if (type == 19) code = 11, F += 0x100;
    if (type == 20) code = 128;
    if (type == 21) code = 137;
    // The overlay is announced in the bits above the graph code: type 6 with OverlayGraph 1
    // becomes 0x106, with 2 it becomes 0x306.
    if (OverlayGraph == 1) code += 0x100;
    if (OverlayGraph == 2) code += 0x300;
    // The curve settings go first, because the graph call that follows asks for the curve through
    // bit 0x10 of L.
    if (L & 0x10) e.GagSetCurveFit(CurveType, CurveOrder, CurveSteps);
    e.GagSetGraph(code, F, L);

    // Step 34: the overlay.
    if (OverlayGraph) {
        handover::AxisLabelTexts(*this, 1);
        e.GagSetY2Axis(yFlags(1), YAxisTicks.GetAt(1), 1, YAxisMax.GetAt(1), YAxisMin.GetAt(1));
        int O = 0;
        if (OverlayThickLines) {
            O = 0x2000;
            handover::OverlayLinePatterns(*this, C, true);
        } else if (OverlayPatternedLines) {
            O = 0x1000;
            handover::OverlayLinePatterns(*this, C, false);
        }
        if (OverlayGraphStyle & 1) O += 0x10;
        if (OverlayGraphStyle & 2) O += 0x800;
        if (OverlayGraphStyle & 4) O += 0x4000;
        // Types such as 3 leave L at 0, so the overlay's lines get their statistics only here;
        // bits set for the main graph stay in L.
        L |= LineStats;
        if (L & 0x10) e.GagSetCurveFit(CurveType, CurveOrder, CurveSteps);
        // The overlay is always drawn as graph 6, whatever type lies beneath it.
        e.GagSetGraph(6, O, L);
    }
    readResults();
    return finish();
}

// Turns the chart already on the page without building it again: the engine gets the new view and
// redraws. Nothing happens without a page, a session or a type that can be shown in 3-D.
int CGraph::ApplyView3D() {
    const int type = GraphType;
    const int t3 = type == 4 || type == 13 || type == 14 || type == 20 || type == 21 ? True3D : 0;
    if (m_page >= 0 && t3 && m_sessionOpen) {
        const GswTable& e = ChartEngine();
        SelectPage();
        e.GswSetView3D((True3D == 1 ? 1 : 0) + (CageFlip == 1 ? 6 : (CageFlip ? 4 : 0)), Rotation, Elevation, Perspective);
        e.GswRedraw(2);
        if (DrawMode.value == 3) e.GswSetOption(GSW_OPTION_REPAINT);
    }
    return 0;
}

int CGraph::RefreshData() {
    if (m_page < 0 || !m_sessionOpen) return 0;
    // Each set keeps its first value only: the engine keeps the history of a live chart.
    GraphData.Resize(static_cast<uint32_t>(std::max<int16_t>(NumSets, 0)), 1);
    // The packed block belongs to this method: it must live through the engine call and is freed
    // right after it.
    void* block = GraphData.Pack();
    SelectPage();
    ChartEngine().GagRefreshData(0, NumSets, block);
    GraphFreePacked(block);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Output kept with the drawing.

namespace {

}  // namespace

// The file name with its extension replaced (the first 128 characters of the name).
std::string GraphFilePath(const CString& name, const char* extension) {
    std::string path = std::string(static_cast<const char*>(name)).substr(0, 128);
    const size_t slash = path.find_last_of("\\/:");
    // A dot counts as the start of an extension only after the last separator. With ".BMP",
    // "C:\v1.2\chart" becomes "C:\v1.2\chart.BMP" and keeps its folder, while "a.b.txt" becomes
    // "a.b.BMP".
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    path += extension;
    return path.substr(0, 260);
}


int CGraph::CopyToClipboard() {
    if (m_page < 0 || !m_sessionOpen) return 0;
    SelectPage();
    // Mode 3 draws into a bitmap and is copied as one; the other modes go out as a metafile.
    ChartEngine().GswCopyToClipboard(0, 0, 0, 0, DrawMode.value == 3 ? GSW_FORMAT_BITMAP : GSW_FORMAT_METAFILE);
    return 0;
}

int CGraph::WriteImageFile() {
    if (m_page < 0 || !m_sessionOpen) return 0;
    const bool bitmap = DrawMode.value == 3;
    // The drawing mode decides the extension, so one given in ImageFile is replaced.
    const std::string path = GraphFilePath(ImageFile, bitmap ? ".BMP" : ".WMF");
    SelectPage();
    ChartEngine().GswWriteFile(0, 0, 0, 0, bitmap ? GSW_FORMAT_DIB : GSW_FORMAT_METAFILE, 0, path.c_str());
    return 0;
}

// Answers -1 without a file name, otherwise what the engine answers; DrawGraph takes only a value
// above 0 as an image loaded.
int CGraph::LoadBackdropImage() {
    if (Backdrop.IsEmpty()) return -1;
    // Both tables are indexed by the style after it has been brought into 1-4, so entry 0 is only
    // a filler. Styles 1-3 share format 4 and style 4 has format 2.
    static constexpr int format[5] = {0, 4, 4, 4, 2}, how[5] = {0, 1, 3, 2, 2};
    const int style = BackdropStyle >= 1 && BackdropStyle <= 4 ? BackdropStyle : 4;
    const std::string path = GraphFilePath(Backdrop, BackdropStyle >= 4 ? ".WMF" : ".BMP");
    SelectPage();
    return ChartEngine().GswLoadBackdrop(0, 0, 0, 0, format[style], how[style], path.c_str());
}
