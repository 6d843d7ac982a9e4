/*
 * Runs the settings page for a chart's three-dimensional view and keeps a small sample chart that
 * shows the result. Loading through ExchangeValues copies the chart's properties into members,
 * builds the sample and sets the controls. From then on clicks and scroll messages change the
 * members and the sample, while the chart itself stays untouched. Saving reads the controls back,
 * writes the members to the chart if something differs, and then calls Stored. The scroll bars are
 * driven by one table whose order is shared by the arrays of member pointers used beside it.
 */
#include "page3d.h"

#include <algorithm>

#include "graphranges.h"
#include "pagedata.h"
#include "sheetids.h"

namespace {

// Describes one scroll bar so that onScroll can treat them all alike. The range is held by
// reference, so the object it names has to outlive the table.
struct BarRule {
    int id;
    int line, page;      // the step of line and page down/right (up/left is the opposite)
    bool reversed;       // the value grows to the left (rotation) or upward (elevation)
    const GraphRange& range;  // limits kept by the steps
    bool track;          // the thumb's track moves the value too
};

// Row order matters: setScrollPositions and onScroll pair row i with entry i of their own arrays,
// rotation first and the Z gap last. A row added or moved here must be added or moved in both,
// together with their fixed count of 6.
const BarRule kBars[] = {
    {IDC_3D_ROTATION, 1, 10, true, graphranges::Rotation, true},
    {IDC_3D_ELEVATION, 1, 10, true, graphranges::Elevation, true},
    {IDC_3D_PERSPECTIVE_BAR, 1, 10, false, graphranges::Perspective, true},
    {IDC_3D_DEPTH, 5, 20, false, graphranges::True3DDepth, false},
    {IDC_3D_XGAP, 1, 10, false, graphranges::True3DXGap, false},
    {IDC_3D_ZGAP, 1, 10, false, graphranges::True3DZGap, false},
};

// The scroll position of a value, and back: rotation runs mirrored, elevation from 30.
int positionOf(int id, int value) {
    if (id == IDC_3D_ROTATION) return -value;
    // Elevation 10 sits at position 20, and elevation 30 at position 0. onScroll turns a thumb
    // position back with the same subtraction, so the 30 has to change in both places.
    if (id == IDC_3D_ELEVATION) return 30 - value;
    return value;
}

}  // namespace

CPP3D::CPP3D(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_3D, IDD_3D, IDD_3D) {}

CPP3D::~CPP3D() = default;

bool CPP3D::IsThreeDType(int type) { return type == 4 || type == 13 || type == 14 || type == 20 || type == 21; }

// Starts from at most 5 points and 5 sets, then, for a type drawn with depth, rescales one of the
// two so that the sample keeps the chart's proportions.
void CPP3D::SampleSize(int type, int style, int true3D, int points, int sets, int& samplePoints, int& sampleSets) {
    samplePoints = std::min(points, 5);
    sampleSets = std::min(sets, 5);
    const bool depth = type == 13 || type == 20 || (type == 4 && style >= 6) || (type == 14 && style == 1);
    // Zero points or sets leave here with the capped counts, before either is used as a divisor.
    if (!true3D || !depth || points <= 0 || sets <= 0) return;
    auto round = [](double v) { return static_cast<int>(v + 0.5); };
    // The larger capped count stays and the other is recomputed, never below 1. A chart of 20
    // points by 4 sets is capped to 5 by 4, then becomes 5 by 1. Equal counts take the second
    // branch, so points can exceed 5: 12 by 6 is capped to 5 by 5 and ends as 10 by 5.
    if (samplePoints > sampleSets) sampleSets = std::max(1, round(samplePoints * static_cast<double>(sets) / points));
    else samplePoints = std::max(1, round(sampleSets * static_cast<double>(points) / sets));
}

BOOL CPP3D::OnInitDialog() {
    // Both combos are attached before the base class initialises the page, because loading the
    // values fills them and selects in them.
    m_wallCombo.SubclassWindow(Item(IDC_3D_WALL_COLOR));
    m_edgeCombo.SubclassWindow(Item(IDC_3D_EDGE_COLOR));
    return CChartPage::OnInitDialog();
}

void CPP3D::createSample() {
    // ExchangeValues may load more than once, so an existing sample window is kept.
    if (m_sample && m_sample->GetSafeHwnd()) return;
    RECT frame;
    ::GetWindowRect(Item(IDC_3D_SAMPLE), &frame);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates. The count of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&frame), 2);
    InflateRect(&frame, -1, -1);
    m_sample = std::make_unique<CGraph>();
    m_sample->Create("sample", WS_CHILD | WS_VISIBLE, frame, GetSafeHwnd(), IDC_3D_SAMPLE + 1000);
}

void CPP3D::redrawSample(int16_t mode) {
    if (m_sample && m_sample->GetSafeHwnd()) m_sample->DoDrawMode(mode);
}

// Copies the mode, depth, gaps and cage settings, but not rotation, elevation or perspective,
// which onScroll passes on itself. The sample must already exist.
void CPP3D::updateSampleView() {
    CGraph& s = *m_sample;
    s.True3D = static_cast<int16_t>(m_true3D);
    s.True3DDepth = static_cast<int16_t>(m_depth);
    s.CageFlip = static_cast<int16_t>(m_cageFlip);
    s.True3DXGap = static_cast<int16_t>(m_xGap);
    s.True3DZGap = static_cast<int16_t>(m_zGap);
    s.CageWallColor = static_cast<int16_t>(m_wallColor);
    s.CageEdgeColor = static_cast<int16_t>(m_edgeColor);
    s.CageStyle = static_cast<int16_t>(m_cageStyle);
}

void CPP3D::setScrollPositions() {
    const int* values[6] = {&m_rotation, &m_elevation, &m_perspective, &m_depth, &m_xGap, &m_zGap};
    for (int i = 0; i < 6; ++i) {
        const BarRule& b = kBars[i];
        // Mirrored bars swap their ends, so the lower position may come from the higher value. An
        // elevation range of 0 to 60, for example, would give positions 30 and -30, which min and
        // max put in order.
        const int a = positionOf(b.id, b.range.low), z = positionOf(b.id, b.range.high);
        SetScrollRange(Item(b.id), SB_CTL, std::min(a, z), std::max(a, z), FALSE);
        SetScrollPos(Item(b.id), SB_CTL, positionOf(b.id, *values[i]), TRUE);
    }
}

// Enables the controls that suit the current mode and chart type, and brings the sample up to date
// when its mode differs. Both the load and a click on a mode button end up here.
void CPP3D::true3DRule() {
    HWND p = GetSafeHwnd();
    const int type = m_chart->GraphType;
    // For these two types the off mode leaves the controls and the sample as they stand.
    if (m_true3D == 0 && (type == 20 || type == 21)) return;
    const int cage[] = {IDC_3D_FLIP_OFF, IDC_3D_FLIP_BOTH, IDC_3D_FLIP_BACK, IDC_3D_THICK, IDC_3D_WALL_COLOR};
    bool controls = false;
    if (m_true3D == 0) {
        for (const BarRule& b : kBars) EnableItem(p, b.id, false);
        // Switching the mode off also clears the flip in the member and on its buttons, so a later
        // save writes 0 to the chart.
        m_cageFlip = 0;
        ExchangeRadio(p, IDC_3D_FLIP_OFF, m_cageFlip, false);
        for (int id : cage) EnableItem(p, id, false);
    } else {
        controls = IsThreeDType(type);
        EnableItem(p, IDC_3D_ROTATION, controls);
        EnableItem(p, IDC_3D_ELEVATION, controls);
        EnableItem(p, IDC_3D_DEPTH, controls);
        // Perspective needs mode 1; the other non-zero modes leave its bar disabled.
        EnableItem(p, IDC_3D_PERSPECTIVE_BAR, controls && m_true3D == 1);
        EnableItem(p, IDC_3D_XGAP, controls && type == 4);
        EnableItem(p, IDC_3D_ZGAP, controls && (type == 4 || type == 13 || type == 14));
        for (int id : cage) EnableItem(p, id, controls);
    }
    // The edge colour counts only for a thick cage, and with the mode off controls is still false,
    // which disables it too.
    EnableItem(p, IDC_3D_EDGE_COLOR, controls && IsChecked(p, IDC_3D_THICK));
    // Comparing modes first avoids a second drawing after a load that has already given the sample
    // the same mode.
    if (m_sample && m_sample->True3D != m_true3D) {
        updateSampleView();
        redrawSample(GRAPH_DRAW_BITMAP);
    }
}

// Turns one scroll message into a new member value, puts the thumb where that value belongs, and
// then redraws the sample in the way the bar calls for.
void CPP3D::onScroll(HWND bar, int code, int position) {
    const int id = GetDlgCtrlID(bar);
    int* values[6] = {&m_rotation, &m_elevation, &m_perspective, &m_depth, &m_xGap, &m_zGap};
    int index = -1;
    for (int i = 0; i < 6; ++i)
        if (kBars[i].id == id) index = i;
    if (index < 0) return;
    const BarRule& b = kBars[index];
    int& value = *values[index];
    // Starting from the current value means that codes which move nothing, such as SB_ENDSCROLL,
    // leave it unchanged. A step that would overshoot is dropped whole, not shortened to the
    // limit.
    int next = value;
    // On a reversed bar the sign turns the step round. Line down on rotation 40 gives 39, and the
    // position goes from -40 to -39, so the thumb still moves the way the user pressed.
    const int sign = b.reversed ? -1 : 1;
    switch (code) {
    case SB_LINEUP: next = value - sign * b.line; break;
    case SB_LINEDOWN: next = value + sign * b.line; break;
    case SB_PAGEUP: next = value - sign * b.page; break;
    case SB_PAGEDOWN: next = value + sign * b.page; break;
    case SB_THUMBPOSITION: next = id == IDC_3D_ROTATION ? -position : (id == IDC_3D_ELEVATION ? 30 - position : position); break;
    case SB_THUMBTRACK:
        // Depth and gap bars ignore the drag itself and take their value when the thumb is
        // released, through SB_THUMBPOSITION.
        if (b.track) next = id == IDC_3D_ROTATION ? -position : (id == IDC_3D_ELEVATION ? 30 - position : position);
        break;
    default: break;
    }
    // A step past the limits is not taken.
    if (b.range.Holds(next)) value = next;
    SetScrollPos(bar, SB_CTL, positionOf(id, value), TRUE);
    if (!m_sample) return;
    CGraph& s = *m_sample;
    s.Rotation = static_cast<int16_t>(m_rotation);
    s.Elevation = static_cast<int16_t>(m_elevation);
    s.Perspective = static_cast<int16_t>(m_perspective);
    s.True3DDepth = static_cast<int16_t>(m_depth);
    s.True3DXGap = static_cast<int16_t>(m_xGap);
    s.True3DZGap = static_cast<int16_t>(m_zGap);
    // With the mode off the sample still receives the values but is not redrawn.
    if (!s.True3D) return;
    // Bars that follow the drag redraw with GRAPH_VIEW_3D at each movement. The others ask for
    // GRAPH_DRAW_BITMAP, and not while the thumb is being dragged, when their value has not
    // changed.
    if (b.track) {
        if (code != SB_ENDSCROLL) {
            s.CageFlip = static_cast<int16_t>(m_cageFlip);
            redrawSample(GRAPH_VIEW_3D);
        }
    } else if (code != SB_ENDSCROLL && code != SB_THUMBTRACK) {
        redrawSample(GRAPH_DRAW_BITMAP);
    }
}

bool CPP3D::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
    // The position is read as signed because mirrored bars use negative ones: -30 would otherwise
    // arrive as 65506.
    onScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    // Each scroll message marks the page modified, even if the value stayed put; the comparison in
    // ExchangeValues later decides whether anything is stored.
    if (!IsModified()) SetModified(true);
    *result = 0;
    return true;
}

void CPP3D::OnControl(int id, int code) {
    HWND p = GetSafeHwnd();
    if (code == BN_CLICKED && id >= IDC_3D_OFF && id <= IDC_3D_ISOMETRIC) {
        // The mode is the button's offset from the first one, so the ids of the group must stay
        // consecutive and in mode order. The flip buttons work the same way.
        m_true3D = id - IDC_3D_OFF;
        true3DRule();
    } else if (code == BN_CLICKED && id >= IDC_3D_FLIP_OFF && id <= IDC_3D_FLIP_BACK) {
        m_cageFlip = id - IDC_3D_FLIP_OFF;
        m_sample->CageFlip = static_cast<int16_t>(m_cageFlip);
        redrawSample(GRAPH_DRAW_BITMAP);
    } else if (code == BN_CLICKED && id == IDC_3D_THICK) {
        // The style is inverted against the check box: 0 means thick, 1 means not thick.
        m_cageStyle = IsChecked(p, IDC_3D_THICK) ? 0 : 1;
        EnableItem(p, IDC_3D_EDGE_COLOR, IsChecked(p, IDC_3D_THICK));
        updateSampleView();
        redrawSample(GRAPH_DRAW_BITMAP);
    } else if (code == CBN_SELCHANGE && (id == IDC_3D_WALL_COLOR || id == IDC_3D_EDGE_COLOR)) {
        m_wallColor = m_wallCombo.GetColorOrNone(m_wallColor);
        m_edgeColor = m_edgeCombo.GetColorOrNone(m_edgeColor);
        updateSampleView();
        redrawSample(GRAPH_DRAW_BITMAP);
    }
}

// Loads the page from the chart, or saves it back when save is true. It returns true on both
// paths, since no control here holds text that could be refused.
bool CPP3D::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_numPoints = g.NumPoints;
        m_numSets = g.NumSets;
        m_true3D = g.True3D;
        m_rotation = g.Rotation;
        m_elevation = g.Elevation;
        m_perspective = g.Perspective;
        m_cageFlip = g.CageFlip;
        m_depth = g.True3DDepth;
        m_xGap = g.True3DXGap;
        m_zGap = g.True3DZGap;
        m_wallColor = g.CageWallColor;
        m_edgeColor = g.CageEdgeColor;
        m_cageStyle = g.CageStyle;
        // The sample has to exist before the copying below, and the members have to be filled
        // before the scroll bars and rules read them.
        createSample();
        CGraph& s = *m_sample;
        const bool threeD = IsThreeDType(g.GraphType);
        if (threeD) s.True3D = static_cast<int16_t>(m_true3D);
        for (int id = IDC_3D_OFF; id <= IDC_3D_ISOMETRIC; ++id) EnableItem(p, id, threeD);
        ExchangeRadio(p, IDC_3D_OFF, m_true3D, false);
        ExchangeRadio(p, IDC_3D_FLIP_OFF, m_cageFlip, false);
        SetChecked(p, IDC_3D_THICK, m_cageStyle == 0);
        int points = 0, sets = 0;
        // Uses the counts and mode just loaded. The sample's size is worked out only here, so a
        // later change of mode on the page keeps it.
        SampleSize(g.GraphType, g.GraphStyle, m_true3D, m_numPoints, m_numSets, points, sets);
        s.NumPoints = static_cast<int16_t>(points);
        s.NumSets = static_cast<int16_t>(sets);
        s.CageFlip = static_cast<int16_t>(m_cageFlip);
        s.Rotation = static_cast<int16_t>(m_rotation);
        s.Elevation = static_cast<int16_t>(m_elevation);
        s.Perspective = static_cast<int16_t>(m_perspective);
        s.True3DDepth = static_cast<int16_t>(m_depth);
        s.True3DXGap = static_cast<int16_t>(m_xGap);
        s.True3DZGap = static_cast<int16_t>(m_zGap);
        s.CageWallColor = static_cast<int16_t>(m_wallColor);
        s.CageEdgeColor = static_cast<int16_t>(m_edgeColor);
        s.CageStyle = static_cast<int16_t>(m_cageStyle);
        s.GraphType = g.GraphType;
        s.GraphStyle = g.GraphStyle;
        s.GridStyle = g.GridStyle;
        s.Palette = g.Palette;
        s.SurfaceColorMin = g.SurfaceColorMin;
        s.SurfaceColorMax = g.SurfaceColorMax;
        s.SurfaceWallColor = g.SurfaceWallColor;
        s.Labels = 0;
        s.Toolbar = 0;
        for (uint32_t i = 0; i < s.Background.GetSize(); ++i) s.Background.ElementAt(i) = 7;
        // Only the entries the sample can show are copied, and an array shorter than that
        // contributes what it has.
        for (uint32_t i = 0; i < static_cast<uint32_t>(points); ++i) {
            if (i < g.ColorData.GetSize()) s.ColorData.SetAtGrow(i, g.ColorData.GetAt(i));
            if (i < g.SymbolData.GetSize()) s.SymbolData.SetAtGrow(i, g.SymbolData.GetAt(i));
            if (i < g.PatternData.GetSize()) s.PatternData.SetAtGrow(i, g.PatternData.GetAt(i));
        }
        s.DoDrawMode(GRAPH_DRAW_BITMAP);
        setScrollPositions();
        true3DRule();
        // Fill empties the list and builds it for the chart's palette, so the selection has to be
        // set afterwards.
        m_wallCombo.Fill(m_chart);
        m_edgeCombo.Fill(m_chart);
        m_wallCombo.SetColorIndex(m_wallColor);
        m_edgeCombo.SetColorIndex(m_edgeColor);
        return true;
    }
    ExchangeRadio(p, IDC_3D_OFF, m_true3D, true);
    ExchangeRadio(p, IDC_3D_FLIP_OFF, m_cageFlip, true);
    // ExchangeRadio gives -1 when no button of the group is checked, and that is stored as 0.
    m_true3D = std::max(0, m_true3D);
    m_cageFlip = std::max(0, m_cageFlip);
    m_cageStyle = IsChecked(p, IDC_3D_THICK) ? 0 : 1;
    m_wallColor = m_wallCombo.GetColorOrNone(m_wallColor);
    m_edgeColor = m_edgeCombo.GetColorOrNone(m_edgeColor);
    const bool differs = g.True3D != m_true3D || g.CageFlip != m_cageFlip || g.Rotation != m_rotation ||
                         g.Elevation != m_elevation || g.Perspective != m_perspective || g.True3DDepth != m_depth ||
                         g.True3DXGap != m_xGap || g.True3DZGap != m_zGap || g.CageWallColor != m_wallColor ||
                         g.CageEdgeColor != m_edgeColor || g.CageStyle != m_cageStyle;
    // An unchanged page leaves the chart alone and skips Stored.
    if (!differs) return true;
    g.True3D = static_cast<int16_t>(m_true3D);
    g.CageFlip = static_cast<int16_t>(m_cageFlip);
    // With the mode off, the chart keeps the viewing angles and perspective it had, even if the
    // members differ.
    if (m_true3D) {
        g.Rotation = static_cast<int16_t>(m_rotation);
        g.Elevation = static_cast<int16_t>(m_elevation);
        g.Perspective = static_cast<int16_t>(m_perspective);
    }
    g.True3DDepth = static_cast<int16_t>(m_depth);
    g.True3DXGap = static_cast<int16_t>(m_xGap);
    g.True3DZGap = static_cast<int16_t>(m_zGap);
    g.CageWallColor = static_cast<int16_t>(m_wallColor);
    g.CageEdgeColor = static_cast<int16_t>(m_edgeColor);
    g.CageStyle = static_cast<int16_t>(m_cageStyle);
    Stored();
    return true;
}
