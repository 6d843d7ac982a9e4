// The report chart's chart: construction, its settings record, redrawing and the
// messages it passes to its owner.
#include "hvgraph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphdef.h"
#include "graphranges.h"
#include "zorvath.h"

IMPLEMENT_DYNAMIC(CHVGraph, CGraph)

BEGIN_MESSAGE_MAP(CHVGraph, CGraph)
ON_MESSAGE(WM_CREATE, CHVGraph::OnCreate)
ON_MESSAGE(WM_PAINT, CHVGraph::OnPaint)
ON_MESSAGE(WM_PARENTNOTIFY, CHVGraph::OnParentNotify)
ON_COMMAND(kChartCommandProperties, CHVGraph::OnPropertiesCommand)
ON_COMMAND(kChartCommandExpression, CHVGraph::OnExpressionCommand)
END_MESSAGE_MAP()

CHVGraph::CHVGraph(CZorvathGraph* owner) : m_owner(owner) {
    PrintStyle = 1;
    SetDrawModeValue(GRAPH_DRAW_BITMAP);
    Toolbar = 3;
    m_sample = 0;
}

LRESULT CHVGraph::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const Held<CHVGraph> hold(this);
    return CGraph::WindowProc(message, wParam, lParam);
}

bool CHVGraph::Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return CreateOfClass("Velmora:RepGraphChart", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, text, style, rect, parent, id);
}

bool CHVGraph::CreatePageToolBar() {
    CGraph::CreatePageToolBar();
    return true;
}

void CHVGraph::NotifyChanged() {
    if (!m_modified) return;
    if (m_owner && !m_ownerBound) m_owner->Notify(RG_NOTIFY_CHANGED);
    m_modified = 0;
}

int CHVGraph::Redraw() {
    Labels = (Labels == 1 || Labels == 3) ? 1 : 2;
    SetDrawMode(GetDrawMode());
    return 1;
}

// The button of the sample page: a report chart's sheet opens there.
void CHVGraph::OnPropertiesCommand() {
    if (m_owner) ShowPropertySheet(PageOfCommand(kChartCommandProperties));
}

void CHVGraph::OnExpressionCommand() {
    if (m_owner && m_owner->m_context) GEEBuildExpression(m_hWnd, m_owner->m_context, 0, 0);
}

// Messages ------------------------------------------------------------------------------

LRESULT CHVGraph::OnCreate(WPARAM wParam, LPARAM lParam) {
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    return CGraph::OnCreate(wParam, lParam);
}

LRESULT CHVGraph::OnPaint(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CGraph::OnPaint(wParam, lParam);
    if (m_owner && m_owner->m_selected && !m_owner->m_bound && m_owner->m_hWnd) {
        if (HDC dc = GetDC(m_owner->m_hWnd)) {
            m_owner->DrawSizingHandles(dc);
            ReleaseDC(m_owner->m_hWnd, dc);
        }
    }
    return result;
}

LRESULT CHVGraph::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_owner && m_owner->Mouse(m_hWnd, message, wParam, lParam)) return 0;
    return CGraph::DefWindowProc(message, wParam, lParam);
}

LRESULT CHVGraph::OnParentNotify(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WM_LBUTTONDOWN && m_owner) m_owner->Notify(RG_NOTIFY_CHILD_CLICK);
    return 0;
}

// The settings record ---------------------------------------------------------------------

namespace {

constexpr size_t kText = 80;
constexpr uint32_t kListSlots = 20;

// One walk over the record's fields serves both directions: the writer reads the
// chart, the reader puts the record back with the checks that keep a damaged record
// from making an impossible chart.
struct RecordWriter {
    uint8_t* r;
    void i32(size_t at, int32_t v) const { std::memcpy(r + at, &v, 4); }
    void f32(size_t at, double v) const {
        const float f = static_cast<float>(v);
        std::memcpy(r + at, &f, 4);
    }
    void i16(size_t at, const int16_t& v) const { i32(at, v); }
    void text(size_t at, const CString& v) const { PutSlotText(r + at, kText, v); }
    void list(size_t at, const CGraphIntArray& a) const {
        const uint32_t n = a.GetSize() < kListSlots ? a.GetSize() : kListSlots;
        i32(at, static_cast<int32_t>(n));
        for (uint32_t i = 0; i < n; ++i) i32(at + 4 + 4 * i, a.GetAt(i));
    }
    void ints(size_t at, const CGraphIntArray& a, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) i32(at + 4 * i, a.GetAt(i));
    }
    void floats(size_t at, const CGraphDoubleArray& a, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) f32(at + 4 * i, a.GetAt(i));
    }
    void flt(size_t at, const float& v) const { f32(at, v); }
    void texts(size_t at, const CGraphStringArray& a, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) text(at + kText * i, a.GetAt(i));
    }
    void first(size_t at, const CGraphIntArray& a) const { i32(at, a.GetAt(0)); }
};

struct RecordReader {
    const uint8_t* r;
    int32_t i32(size_t at) const {
        int32_t v;
        std::memcpy(&v, r + at, 4);
        return v;
    }
    double f32(size_t at) const {
        float f;
        std::memcpy(&f, r + at, 4);
        return f;
    }
    // A 16-bit property takes its slot's number, or the nearer end of its 16 bits (the
    // ranges read afterwards bring it within its property's).
    int16_t saturated(size_t at) const { return static_cast<int16_t>(std::clamp<int32_t>(i32(at), INT16_MIN, INT16_MAX)); }
    void i16(size_t at, int16_t& v) const { v = saturated(at); }
    void text(size_t at, CString& v) const { v = SlotText(r + at, kText); }
    void list(size_t at, CGraphIntArray& a) const {
        int32_t n = i32(at);
        n = n < 0 ? 0 : n > static_cast<int32_t>(kListSlots) ? static_cast<int32_t>(kListSlots) : n;
        a.SetSize(static_cast<uint32_t>(n));
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) a.ElementAt(i) = i32(at + 4 + 4 * i);
    }
    void ints(size_t at, CGraphIntArray& a, uint32_t n) const {
        a.SetSize(n);
        for (uint32_t i = 0; i < n; ++i) a.ElementAt(i) = i32(at + 4 * i);
    }
    void floats(size_t at, CGraphDoubleArray& a, uint32_t n) const {
        a.SetSize(n);
        for (uint32_t i = 0; i < n; ++i) a.ElementAt(i) = f32(at + 4 * i);
    }
    void flt(size_t at, float& v) const { v = static_cast<float>(f32(at)); }
    void texts(size_t at, CGraphStringArray& a, uint32_t n) const {
        a.SetSize(n);
        for (uint32_t i = 0; i < n; ++i) a.ElementAt(i) = SlotText(r + at + kText * i, kText);
    }
    void first(size_t at, CGraphIntArray& a) const {
        const int32_t v = i32(at);
        if (v != 0 || a.GetSize() > 0) a.ElementAt(0) = v;
    }
};

// The fields that both directions treat alike, at their offsets. The chart's own
// acting properties, the size, the type, the fonts' families and the DrawMode are
// read and written by the callers.
template <class Io, class Chart>
void walkRecord(const Io& io, Chart& g) {
    io.text(6, g.Backdrop);
    io.i16(86, g.BackdropStyle);
    io.text(94, g.BottomTitle);
    io.i16(174, g.CageFlip);
    io.text(178, g.GraphCaption);
    io.list(258, g.ColorData);
    io.i16(342, g.CurveOrder);
    io.i16(346, g.CurveSteps);
    io.i16(350, g.CurveType);
    io.i16(358, g.DrawStyle);
    io.i16(362, g.Elevation);
    io.texts(382, g.FontName, 4);
    io.ints(702, g.FontSize, 4);
    io.ints(718, g.FontStyle, 4);
    io.i16(738, g.GraphStyle);
    io.text(742, g.GraphTitle);
    io.i16(826, g.GridStyle);
    io.text(830, g.ImageFile);
    io.i16(1350, g.LabelEvery);
    io.i16(1354, g.Labels);
    io.text(1358, g.LeftTitle);
    io.i16(1438, g.LegendStyle);
    io.i16(1442, g.LineStats);
    io.i16(1458, g.Palette);
    io.list(1462, g.PatternData);
    io.i16(1546, g.PatternedLines);
    io.i16(1550, g.Perspective);
    io.i16(1554, g.PrintStyle);
    io.i16(1558, g.Rotation);
    io.list(1566, g.SymbolData);
    io.i16(1650, g.SymbolSize);
    io.i16(1654, g.ThickLines);
    io.i16(1658, g.TickEvery);
    io.i16(1662, g.Ticks);
    io.i16(1666, g.Toolbar);
    io.i16(1670, g.True3D);
    io.flt(1674, g.XAxisMax);
    io.flt(1678, g.XAxisMin);
    io.i16(1682, g.XAxisPos);
    io.i16(1686, g.XAxisStyle);
    io.i16(1690, g.XAxisTicks);
    io.ints(2054, g.Background, 7);
    io.ints(2082, g.Foreground, 14);
    io.floats(2138, g.YAxisMax, 2);
    io.floats(2146, g.YAxisMin, 2);
    io.ints(2154, g.YAxisPos, 2);
    io.ints(2162, g.YAxisStyle, 2);
    io.ints(2170, g.YAxisTicks, 2);
    // All seven entries: the bytes after the second are their room, and title-area
    // and legend frames would otherwise be lost with every save.
    io.ints(2178, g.BackgroundStyle, 7);
    io.i16(2206, g.CageEdgeColor);
    io.i16(2210, g.CageStyle);
    io.i16(2214, g.CageWallColor);
    io.i16(2218, g.DataLabels);
    io.ints(2222, g.EBarSource, 2);
    io.ints(2230, g.EBarStyle, 2);
    io.floats(2238, g.EBarValue, 2);
    io.i16(2246, g.GridLineStyle);
    io.text(2250, g.HelpFile);
    io.i16(2770, g.LabelStyle);
    io.i16(2774, g.LeftTitleStyle);
    io.i16(2778, g.LegendPos);
    io.i16(2782, g.OverlayGraph);
    io.i16(2786, g.OverlayGraphStyle);
    io.i16(2790, g.OverlayGraphType);
    io.first(2794, g.OverlayColor);
    io.first(2798, g.OverlayPattern);
    io.first(2802, g.OverlaySymbol);
    io.i16(2806, g.OverlayPatternedLines);
    io.i16(2810, g.OverlayThickLines);
    io.text(2814, g.PropertyCaption);
    io.text(2898, g.RightTitle);
    io.i16(2978, g.RightTitleStyle);
    io.i16(2982, g.SurfaceColorMax);
    io.i16(2986, g.SurfaceColorMin);
    io.i16(2990, g.SurfaceWallColor);
    io.i16(2994, g.True3DDepth);
    io.i16(2998, g.True3DXGap);
    io.i16(3002, g.True3DZGap);
    io.i16(3006, g.XAxisMinorTicks);
    io.ints(3010, g.YAxisMinorTicks, 2);
    io.flt(3018, g.ZAxisMax);
    io.flt(3022, g.ZAxisMin);
    io.i16(3026, g.ZAxisStyle);
    io.i16(3030, g.ZAxisTicks);
}

constexpr size_t kCarried1At = 0, kVersionAt = 4, kDrawModeAt = 354, kFontFamilyAt = 366, kGraphTypeAt = 822;
constexpr size_t kMousePointerAt = 1446, kNumPointsAt = 1450, kNumSetsAt = 1454, kHotAt = 1726, kCarried2At = 1730;
constexpr size_t kPageStatesAt = 1734, kPropertyPagesAt = 2894;

// The Y axis ends and the error-bar values are doubles that the record keeps as floats.
// Where one of them is not a float's value (1e300, 1e-300, 0.1), the six go whole into
// bytes no other field uses, behind a word of 1; readers before them read the floats.
constexpr size_t kExactAt = 910, kExactValuesAt = 914;
constexpr int32_t kExactMark = 1;

template <class Each>
void eachExact(Each each) {
    size_t at = kExactValuesAt;
    for (CGraphDoubleArray CGraph::*array : {&CGraph::YAxisMax, &CGraph::YAxisMin, &CGraph::EBarValue})
        for (uint32_t i = 0; i < 2; ++i, at += sizeof(double)) each(array, i, at);
}

bool heldByFloat(double v) { return std::isnan(v) || static_cast<double>(static_cast<float>(v)) == v; }

}  // namespace

void CHVGraph::SaveSettings(uint8_t* record) const {
    std::memset(record, 0, kChartRecordSize);
    const RecordWriter w{record};
    w.i32(kCarried1At, m_carried1);
    const int16_t version = kChartRecordVersion;
    std::memcpy(record + kVersionAt, &version, 2);
    w.i32(kDrawModeAt, GetDrawMode());
    w.ints(kFontFamilyAt, FontFamily, 4);
    w.i32(kGraphTypeAt, GraphType);
    w.i32(kMousePointerAt, MousePointer.value);
    w.i32(kNumPointsAt, NumPoints);
    w.i32(kNumSetsAt, NumSets);
    w.i32(kHotAt, Hot.value);
    w.i32(kCarried2At, m_carried2);
    for (int i = 0; i < kGraphPageStates; ++i) w.i32(kPageStatesAt + 4 * static_cast<size_t>(i), GetPageState(i));
    w.i32(kPropertyPagesAt, PropertyPages.value);
    walkRecord(w, *this);
    bool exact = false;
    eachExact([&](CGraphDoubleArray CGraph::*array, uint32_t i, size_t) { exact = exact || !heldByFloat((this->*array).GetAt(i)); });
    if (!exact) return;
    w.i32(kExactAt, kExactMark);
    eachExact([&](CGraphDoubleArray CGraph::*array, uint32_t i, size_t at) {
        const double v = (this->*array).GetAt(i);
        std::memcpy(record + at, &v, sizeof v);
    });
}

bool CHVGraph::LoadSettings(const uint8_t* record) {
    int16_t version;
    std::memcpy(&version, record + kVersionAt, 2);
    if (version != kChartRecordVersion) return false;
    const RecordReader r{record};
    m_carried1 = r.i32(kCarried1At);
    m_carried2 = r.i32(kCarried2At);
    walkRecord(r, *this);
    if (r.i32(kExactAt) == kExactMark)
        eachExact([&](CGraphDoubleArray CGraph::*array, uint32_t i, size_t at) {
            std::memcpy(&(this->*array).ElementAt(i), record + at, sizeof(double));
        });
    FontFamily.SetSize(4);
    for (uint32_t i = 0; i < 4; ++i) FontFamily.ElementAt(i) = r.i32(kFontFamilyAt + 4 * i);
    GraphType = r.saturated(kGraphTypeAt);
    NumPoints = r.saturated(kNumPointsAt);
    NumSets = r.saturated(kNumSetsAt);
    Hot.value = r.saturated(kHotAt);
    MousePointer.value = r.saturated(kMousePointerAt);
    // A damaged record makes no chart that cannot be drawn: each value within its range,
    // and what was read otherwise is noted for the user.
    std::vector<std::string> fitted = FitWithinRanges();
    SetHot(Hot.value);
    SetMousePointer(MousePointer.value);
    // A stored "open the sheet" is no reason to open it while loading.
    const int16_t pages = r.saturated(kPropertyPagesAt);
    if (pages != 2) SetPropertyPages(pages);
    for (int i = 0; i < kGraphPageStates; ++i)
        SetPageState(r.saturated(kPageStatesAt + 4 * static_cast<size_t>(i)), i);
    // A stored draw mode is one that draws or not, never an action (print, save, load).
    const int16_t storedMode = r.saturated(kDrawModeAt);
    const int16_t drawMode = static_cast<int16_t>(FindGraphRange("DrawMode")->Within(storedMode, GRAPH_DRAW_BITMAP));
    if (drawMode != storedMode) fitted.emplace_back("DrawMode");
    m_loadNote = fitted.empty() ? std::string() : FittedSettingsNote("the report", fitted);
    SetDrawModeValue(m_ownerBound ? int16_t{GRAPH_DRAW_CAPTION} : drawMode);
    return true;
}
