/*
 * Lets the user change item colours, patterns, symbols and line settings on a sample chart, and
 * writes them to the real chart on saving. Loading builds the sample from the chart, enables the
 * controls its type offers, and selects the first item. A click in the sample comes back as a
 * message that moves the selection; the lists and the scroll bar then edit the sample and redraw
 * it. The chart itself stays untouched until ExchangeValues is called to save, which compares both
 * and copies just when something differs.
 */
#include "markerspage.h"

#include <algorithm>

#include "graphranges.h"
#include "pagedata.h"
#include "sheetids.h"

namespace {

bool lineType(int t) { return t == 6 || t == 7 || t == 9 || t == 10 || t == 15 || t == 16; }

// Which controls a chart type offers.
struct Offer {
    // thick and patterned stand for the two line check boxes, pattern for the list of fill
    // patterns; patterned and pattern are never both offered.
    bool color, thick, patterned, pattern, symbol, size;
};

// The style matters for type 17 alone: style 0 adds symbol and size to colour and pattern. Types
// not named before the last line, such as 3, get colour and pattern.
Offer offerFor(int t, int style) {
    if (t == 0 || t == 20) return {false, false, false, false, false, false};
    if (lineType(t)) return {true, true, true, false, true, true};
    if (t == 11 || t == 18) return {true, true, false, false, false, true};
    if (t == 17) return {true, false, false, true, style == 0, style == 0};
    if (t == 19) return {true, false, false, false, false, true};
    if (t == 21 || t == 22) return {true, false, false, false, true, true};
    if (t == 13) return {true, false, false, false, false, false};
    return {true, false, false, true, false, false};  // 1-5, 8, 12, 14
}

bool equalArrays(const CGraphIntArray& a, const CGraphIntArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i) != b.GetAt(i)) return false;
    return true;
}

// Clearing first keeps a shorter source from leaving old entries at the end. The two arrays must
// be different objects, since the source is read after the clearing.
void copyArray(CGraphIntArray& to, const CGraphIntArray& from) {
    to.RemoveAll();
    for (uint32_t i = 0; i < from.GetSize(); ++i) to.SetAtGrow(i, from.GetAt(i));
}

}  // namespace

CPPMarkers::CPPMarkers(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_MARKERS, IDD_MARKERS, IDD_MARKERS) {}

CPPMarkers::~CPPMarkers() = default;

// The three CPatternCombo lists differ by their kind, which is set before the controls are
// attached. The base class comes last, so it finds every list attached.
BOOL CPPMarkers::OnInitDialog() {
    m_pattern.SetKind(CPatternCombo::kFill);
    m_width.SetKind(CPatternCombo::kLineWidth);
    m_lineStyle.SetKind(CPatternCombo::kLineStyle);
    m_color.SubclassWindow(Item(IDC_MARK_COLOR));
    m_pattern.SubclassWindow(Item(IDC_MARK_PATTERN));
    m_width.SubclassWindow(Item(IDC_MARK_WIDTH));
    m_lineStyle.SubclassWindow(Item(IDC_MARK_LINESTYLE));
    m_symbol.SubclassWindow(Item(IDC_MARK_SYMBOL));
    return CChartPage::OnInitDialog();
}

void CPPMarkers::setUpSample() {
    CGraph& g = *m_chart;
    // The sample is made once and refilled on later loads, so its window survives them.
    if (!m_sample) m_sample = std::make_unique<CGraph>();
    CGraph& s = *m_sample;
    // Keeps the chart's own type even where the sample is given another one below. The offered
    // controls follow m_type, while the array dimensions are asked of the sample.
    m_type = g.GraphType;
    int type = g.GraphType, style = g.GraphStyle;
    if (type == 22) {
        type = 6;
        style = 1;
    }
    int points = g.NumPoints, sets = g.NumSets;
    // These types get a fixed number of sets whatever the chart has, because the values below are
    // worked out from the set's position: for type 11, set 0 is the high, set 1 the low and set 2
    // lies between them.
    if (type == 11) sets = 3;
    if (type == 12) sets = 2;
    if (type == 17) sets = 7;
    if (type == 18 || type == 19) sets = 4;
    if (type == 20) {
        // Caps the sample at 10 by 10 values for this type, however large the chart's data is.
        points = std::min(points, 10);
        sets = std::min(sets, 10);
    }
    s.GraphType = static_cast<int16_t>(type);
    s.GraphStyle = static_cast<int16_t>(style);
    s.NumPoints = static_cast<int16_t>(points);
    s.NumSets = static_cast<int16_t>(sets);
    s.CurveType = g.CurveType;
    s.CurveOrder = g.CurveOrder;
    s.ThickLines = g.ThickLines;
    s.PatternedLines = g.PatternedLines;
    s.SymbolSize = g.SymbolSize;
    s.Palette = g.Palette;
    s.True3D = g.True3D;
    if (g.True3D) {
        s.CageFlip = g.CageFlip;
        s.Rotation = g.Rotation;
        s.Elevation = g.Elevation;
        s.Perspective = g.Perspective;
        s.CageWallColor = g.CageWallColor;
        s.CageEdgeColor = g.CageEdgeColor;
        s.CageStyle = g.CageStyle;
        s.True3DDepth = g.True3DDepth;
        s.True3DXGap = g.True3DXGap;
        s.True3DZGap = g.True3DZGap;
    }
    s.XAxisStyle = 0;
    for (uint32_t i = 0; i < s.YAxisStyle.GetSize(); ++i) s.YAxisStyle.ElementAt(i) = 0;
    // Sample values in the shape the type needs: rising bars for Gantt, highs above
    // lows for the high-low kinds.
    if (sets > 0) {
        // The fixed seed gives the same values at every load, so the sample does not change its
        // shape between visits.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            // The remainder is 0 to 98, so the values run from 1 to 99; the first one after the
            // seed is 84.
            return 1 + static_cast<int>((seed >> 16) % 99);
        };
        // Rows are sets and columns are points. The size must be set before the loop, which writes
        // through element references.
        s.GraphData.Resize(static_cast<uint32_t>(sets), static_cast<uint32_t>(points));
        for (int p = 0; p < points; ++p)
            for (int k = 0; k < sets; ++k) {
                const double r = next();
                auto at = [&](int row) -> double& {
                    return s.GraphData.GetRow(static_cast<uint32_t>(row)).ElementAt(static_cast<uint32_t>(p));
                };
                double v = r;
                // Each set may build on the ones before it at the same point, so sets must be the
                // inner loop and run upwards. A first value of 84 gives 84, 21 and 52.5 for type
                // 11, and 84, 126, 31.5 and 78.75 for types 18 and 19. Type 5 adds each value to
                // the previous set, so its rows rise.
                if (type == 5 && k > 0) v = at(k - 1) + r;
                else if (type == 11) v = k == 0 ? r : (k == 1 ? at(0) * 0.25 : (at(0) + at(1)) * 0.5);
                else if (type == 18 || type == 19)
                    v = k == 0 ? r : (k == 1 ? at(0) * 1.5 : (k == 2 ? at(1) * 0.25 : (at(1) + at(2)) * 0.5));
                else if (type == 12) v = 1.0;
                else if (g.GraphType == 22) v = r + 400.0 * k;
                at(k) = v;
            }
        // Both sets get the point's number as x position: 0, 1, 2 and so on, to go with the
        // constant value 1.
        if (type == 12)
            for (int p = 0; p < points; ++p)
                for (uint32_t row = 0; row < 2; ++row) s.XPosData.GetRow(row).SetAtGrow(static_cast<uint32_t>(p), p);
        s.SetRandomData(0);
    }
    copyArray(s.SymbolData, g.SymbolData);
    copyArray(s.PatternData, g.PatternData);
    copyArray(s.ColorData, g.ColorData);
}

// Needs the sample filled first, since the check marks come from its flags. The marks are set
// before the line style and width lists, which are enabled by reading them back. Types 11 and 18
// offer thick lines but no width list, because lineType leaves them out.
void CPPMarkers::enableByType() {
    HWND p = GetSafeHwnd();
    const Offer o = offerFor(m_type, m_chart->GraphStyle);
    EnableItem(p, IDC_MARK_COLOR, o.color);
    EnableItem(p, IDC_MARK_THICK, o.thick);
    EnableItem(p, IDC_MARK_PATTERNED, o.patterned);
    SetChecked(p, IDC_MARK_THICK, o.thick && m_sample->ThickLines);
    SetChecked(p, IDC_MARK_PATTERNED, o.patterned && m_sample->PatternedLines);
    EnableItem(p, IDC_MARK_LINESTYLE, o.patterned && IsChecked(p, IDC_MARK_PATTERNED));
    EnableItem(p, IDC_MARK_WIDTH, lineType(m_type) && IsChecked(p, IDC_MARK_THICK));
    EnableItem(p, IDC_MARK_PATTERN, o.pattern);
    EnableItem(p, IDC_MARK_SYMBOL, o.symbol);
    EnableItem(p, IDC_MARK_SIZE, o.size);
}

// An odd dimension means the kind is stored by point, an even one that it is stored by set. Each
// kind is asked separately, so colours and symbols may use different indexes for the same item.
uint32_t CPPMarkers::indexOf(int kind) const {
    return static_cast<uint32_t>(m_sample->GetDataDimension(kind) & 1 ? m_point : m_set);
}

// The colour kind decides whether the set's or the point's number is shown. The numbers are shown
// counting from one, while m_set and m_point count from zero.
void CPPMarkers::showItem() {
    HWND p = GetSafeHwnd();
    const bool bySet = !(m_sample->GetDataDimension(2) & 1);
    SetDlgItemInt(p, IDC_MARK_SET, static_cast<UINT>(m_set + 1), FALSE);
    SetDlgItemInt(p, IDC_MARK_POINT, static_cast<UINT>(m_point + 1), FALSE);
    ::ShowWindow(Item(IDC_MARK_SET), bySet ? SW_SHOW : SW_HIDE);
    ::ShowWindow(Item(IDC_MARK_POINT), bySet ? SW_HIDE : SW_SHOW);
    SetDlgItemTextA(p, IDC_MARK_ITEM_LABEL, bySet ? "Set" : "Point");
    auto pick = [&](CPictureCombo& combo, const CGraphIntArray& values, uint32_t index, auto toPosition) {
        // Disabled lists keep their old selection. That is why a list must be enabled before
        // showItem can bring it up to date.
        if (!IsWindowEnabled(combo.GetSafeHwnd())) return;
        // An item beyond the end of the array has no value of its own yet, so its list shows no
        // selection.
        combo.SetCurSel(index < values.GetSize() ? toPosition(values.GetAt(index)) : -1);
    };
    const CGraph& s = *m_sample;
    pick(m_color, s.ColorData, indexOf(2), [](int v) { return CColorCombo::PositionOfColor(v); });
    // The same pattern entry feeds three lists: the fill list translates it to an item, while the
    // line style and width lists take it as their position.
    pick(m_pattern, s.PatternData, indexOf(6), [](int v) { return CPatternCombo::ItemOfPattern(v); });
    pick(m_lineStyle, s.PatternData, indexOf(6), [](int v) { return v; });
    pick(m_width, s.PatternData, indexOf(6), [](int v) { return v; });
    pick(m_symbol, s.SymbolData, indexOf(7), [](int v) { return v; });
}

void CPPMarkers::select(int set, int point) {
    // For type 5 a click on set 1 gives index 0 and one on set 2 gives index 1; set 0 stays 0.
    if (m_type == 5 && set > 0) --set;
    // All sets of these types share the entry of set 0, whichever part of the item was clicked.
    if (m_type == 11 || m_type == 17 || m_type == 18 || m_type == 19) set = 0;
    m_set = set;
    m_point = point;
    showItem();
}

void CPPMarkers::redraw() {
    // There is nothing to draw on before the first load has created the sample's window.
    if (m_sample->GetSafeHwnd()) m_sample->DoDrawMode(GRAPH_DRAW_BITMAP);
}

bool CPPMarkers::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    if (message == WM_MARK_HOTSPOT) {
        // The sample packs the clicked item into one value: set in the high word, point in the low
        // word.
        select(HIWORD(lParam), LOWORD(lParam));
        return true;
    }
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == Item(IDC_MARK_SIZE)) {
        int size = m_sample->SymbolSize;
        // The steps stop where the next one would leave 10 to 500: a line step down needs at least
        // 15, a page step up at most 480. Other codes, thumb tracking among them, are taken
        // without changing the size, so a drag counts when the thumb is released.
        switch (LOWORD(wParam)) {
        case SB_LINELEFT: if (size >= 15) size -= 5; break;
        case SB_LINERIGHT: if (size < 496) size += 5; break;
        case SB_PAGELEFT: if (size >= 30) size -= 20; break;
        case SB_PAGERIGHT: if (size < 481) size += 20; break;
        case SB_THUMBPOSITION: size = static_cast<short>(HIWORD(wParam)); break;
        default: return true;
        }
        m_sample->SymbolSize = static_cast<int16_t>(size);
        SetScrollPos(Item(IDC_MARK_SIZE), SB_CTL, size, TRUE);
        if (!IsModified()) SetModified(true);
        redraw();
        return true;
    }
    return false;
}

void CPPMarkers::OnControl(int id, int code) {
    HWND p = GetSafeHwnd();
    CGraph& s = *m_sample;
    // The selection goes into the sample's arrays, which grow if the item lies beyond their end.
    // Line style and width write to the same pattern entry, which works because just one of the
    // two line modes can be on.
    if (code == CBN_SELCHANGE && IsWindowEnabled(Item(id))) {
        switch (id) {
        case IDC_MARK_COLOR: s.ColorData.SetAtGrow(indexOf(2), m_color.GetColorIndex()); break;
        case IDC_MARK_PATTERN: s.PatternData.SetAtGrow(indexOf(6), CPatternCombo::PatternOfItem(m_pattern.GetCurSel())); break;
        case IDC_MARK_LINESTYLE: s.PatternData.SetAtGrow(indexOf(6), m_lineStyle.GetCurSel()); break;
        case IDC_MARK_WIDTH: s.PatternData.SetAtGrow(indexOf(6), m_width.GetCurSel()); break;
        case IDC_MARK_SYMBOL: s.SymbolData.SetAtGrow(indexOf(7), m_symbol.GetCurSel()); break;
        default: return;
        }
        redraw();
        return;
    }
    if (code != BN_CLICKED) return;
    if (id == IDC_MARK_THICK || id == IDC_MARK_PATTERNED) {
        // Thick and patterned lines exclude each other.
        const bool thick = id == IDC_MARK_THICK;
        const bool on = IsChecked(p, id);
        const int own = thick ? IDC_MARK_WIDTH : IDC_MARK_LINESTYLE;
        const int other = thick ? IDC_MARK_PATTERNED : IDC_MARK_THICK;
        const int otherCombo = thick ? IDC_MARK_LINESTYLE : IDC_MARK_WIDTH;
        (thick ? s.ThickLines : s.PatternedLines) = on ? 1 : 0;
        EnableItem(p, own, on);
        // Switching one mode on clears the other's box, flag and list. showItem then fills the
        // list enabled just above, which it would have skipped while disabled.
        if (on) {
            SetChecked(p, other, false);
            (thick ? s.PatternedLines : s.ThickLines) = 0;
            EnableItem(p, otherCombo, false);
            showItem();
        }
        redraw();
    } else if (id == IDC_MARK_RESET_ALL) {
        s.DataReset(2);
        s.DataReset(6);
        s.DataReset(7);
        showItem();
        // Remembered so that saving resets the chart's arrays too; until then the reset touches
        // the sample alone.
        m_reset = true;
        redraw();
    }
}

bool CPPMarkers::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_reset = false;
        // The order matters: the sample supplies the flags for enableByType, and the filled and
        // enabled lists are what select needs to show the first item.
        setUpSample();
        m_color.Fill(m_chart);
        m_pattern.Fill(m_chart);
        m_width.Fill(m_chart);
        m_lineStyle.Fill(m_chart);
        m_symbol.Fill(m_chart);
        enableByType();
        SetScrollRange(Item(IDC_MARK_SIZE), SB_CTL, graphranges::SymbolSize.low, graphranges::SymbolSize.high, FALSE);
        SetScrollPos(Item(IDC_MARK_SIZE), SB_CTL, m_sample->SymbolSize, TRUE);
        CGraph& s = *m_sample;
        // The window is created on the first load only; later ones just refresh the sample's data.
        if (!s.GetSafeHwnd()) {
            RECT frame;
            ::GetWindowRect(Item(IDC_MARK_SAMPLE), &frame);
            // The frame comes in screen coordinates and the child window needs the page's; it is
            // then shrunk by a pixel on each side to sit inside the frame.
            MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&frame), 2);
            InflateRect(&frame, -1, -1);
            s.Ticks = 0;
            s.Labels = 0;
            for (uint32_t i = 0; i < s.Background.GetSize(); ++i) s.Background.ElementAt(i) = 7;
            s.Hot.value = 1;
            // Clicks in the sample reach OnMessage through this notice.
            s.SetNotifyWindow(p, WM_MARK_HOTSPOT);
            s.MousePointer.value = 4;
            s.Create("sample", WS_CHILD | WS_VISIBLE, frame, p, IDC_MARK_SAMPLE + 1000);
        }
        select(0, 0);
        redraw();
        return true;
    }
    CGraph& s = *m_sample;
    // A disabled box was unchecked by enableByType, so reading it would wipe the chart's flag.
    // Skipping it keeps the value the sample took over at load.
    if (IsWindowEnabled(Item(IDC_MARK_THICK))) s.ThickLines = IsChecked(p, IDC_MARK_THICK) ? 1 : 0;
    if (IsWindowEnabled(Item(IDC_MARK_PATTERNED))) s.PatternedLines = IsChecked(p, IDC_MARK_PATTERNED) ? 1 : 0;
    // A reset counts as a change even when the arrays happen to compare equal.
    const bool differs = g.PatternedLines != s.PatternedLines || g.SymbolSize != s.SymbolSize || g.ThickLines != s.ThickLines ||
                         m_reset || !equalArrays(g.ColorData, s.ColorData) || !equalArrays(g.PatternData, s.PatternData) ||
                         !equalArrays(g.SymbolData, s.SymbolData);
    if (!differs) return true;
    g.PatternedLines = s.PatternedLines;
    g.SymbolSize = s.SymbolSize;
    g.ThickLines = s.ThickLines;
    // The reset must precede the copying, which puts back whatever was picked after it.
    if (m_reset) {
        g.DataReset(2);
        g.DataReset(6);
        g.DataReset(7);
    }
    const std::pair<CGraphIntArray*, int16_t> groups[3] = {{&g.ColorData, 2}, {&g.PatternData, 6}, {&g.SymbolData, 7}};
    const CGraphIntArray* from[3] = {&s.ColorData, &s.PatternData, &s.SymbolData};
    for (int k = 0; k < 3; ++k) {
        // An empty working array means the item values are at their defaults, so the chart's group
        // is reset instead of copied.
        if (from[k]->GetSize() == 0) g.DataReset(groups[k].second);
        else copyArray(*groups[k].first, *from[k]);
    }
    m_reset = false;
    Stored();
    return true;
}
