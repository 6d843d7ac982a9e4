/*
 * Edits a chart's axis settings on one dialog page, where a single set of controls serves the X,
 * primary Y, overlay Y and Z axes in turn. A load copies the chart's properties into members, many
 * of them arrays indexed by axis, derives flags from the chart type and shows the primary Y axis.
 * Choosing another axis first reads the controls back into the entries of the old one, and a
 * refused number keeps the old axis on show. The chart itself is written only by a save, and only
 * when something differs. enable() reads the state of some buttons, so it has to run after they
 * are set.
 */
#include "axispage.h"

#include <cfloat>

#include "pagedata.h"
#include "sheetids.h"

namespace {

// Labels and tick marks: 0 none, 1 on X and Y, 2 X only, 3 Y axes only.
int withX(int value, bool on) {
    // The Y half of the value is kept while the X half is switched: 1 with X off becomes 3, and 3
    // with X on becomes 1 again.
    const bool y = value == 1 || value == 3;
    return on ? (y ? 1 : 2) : (y ? 3 : 0);
}

int withY(int value, bool on) {
    // The mirror of withX, keeping the X half: 1 with Y off becomes 2, and 0 with Y on becomes 3.
    const bool x = value == 1 || value == 2;
    return on ? (x ? 1 : 3) : (x ? 2 : 0);
}

// The radios are in the order X, Y primary, Y overlay, Z; the axes X, Y primary, Z,
// Y overlay (each maps to the other).
constexpr int kButtonOfAxis[4] = {0, 1, 3, 2};

}  // namespace

CPPAxis::CPPAxis(CGraph* chart, HWND owner) : CChartPage(chart, owner, IDD_AXIS, IDD_AXIS, IDD_AXIS) {}

BOOL CPPAxis::OnInitDialog() {
    // ExchangeValues fills and reads the combos through these members, so they are attached to
    // their controls before the base class goes on with the initialisation.
    m_axisColorCombo.SubclassWindow(Item(IDC_AXIS_COLOR));
    m_gridColorCombo.SubclassWindow(Item(IDC_AXIS_GRID_COLOR));
    m_gridStyleCombo.SubclassWindow(Item(IDC_AXIS_GRID_STYLE));
    return CChartPage::OnInitDialog();
}

// "&Left " ends in a space, as in the page's template: disabled, its "t" stays whole.
void CPPAxis::setPositionTexts(const char* first, const char* second) {
    SetDlgItemTextA(GetSafeHwnd(), IDC_AXIS_POS_1, first);
    SetDlgItemTextA(GetSafeHwnd(), IDC_AXIS_POS_2, second);
}

// Works out every control's state afresh from m_axis, the chart-type flags and the two buttons it
// reads (user range, show ticks), so it can be called again after any change to them.
void CPPAxis::enable() {
    HWND p = GetSafeHwnd();
    const bool plain = !m_polar && !m_pie;
    const int a = m_axis;
    EnableItem(p, IDC_AXIS_X, !m_pie);
    EnableItem(p, IDC_AXIS_Y, !m_pie);
    EnableItem(p, IDC_AXIS_Y2, m_secondY && plain);
    EnableItem(p, IDC_AXIS_Z, m_threeD);
    EnableItem(p, IDC_AXIS_COLOR, !m_pie && !m_threeD);
    // With an overlay axis in use the primary Y axis has a fixed side (chooseAxis sets 1 for it
    // and 2 for the overlay), so its position is no longer open to choice.
    const bool positions = m_positionsEnabled && (a == kX || (a == kY && !m_secondY));
    for (int id : {IDC_AXIS_POS_VARIABLE, IDC_AXIS_POS_1, IDC_AXIS_POS_2}) EnableItem(p, id, positions);
    for (int id : {IDC_AXIS_ZERO, IDC_AXIS_VARIABLE, IDC_AXIS_USER}) EnableItem(p, id, plain);
    const bool user = IsChecked(p, IDC_AXIS_USER);
    // On the Z axis a range can be typed for type 21 only; the other types leave these boxes
    // disabled even when the user button is on.
    const bool range = plain && user && (a != kZ || m_type == 21);
    for (int id : {IDC_AXIS_MAX, IDC_AXIS_MIN, IDC_AXIS_TICKS, IDC_AXIS_MAX_LABEL, IDC_AXIS_MIN_LABEL, IDC_AXIS_TICKS_LABEL})
        EnableItem(p, id, range);
    // With a range of the user's own the ticks come from it, not from "Every".
    for (int id : {IDC_AXIS_TICK_EVERY, IDC_AXIS_TICK_EVERY_LABEL}) EnableItem(p, id, plain && a == kX && !user);
    EnableItem(p, IDC_AXIS_LABELS_SHOW, !m_pie);
    EnableItem(p, IDC_AXIS_LABELS_VERTICAL, plain && (a == kX || a == kZ));
    for (int id : {IDC_AXIS_LABEL_EVERY, IDC_AXIS_LABEL_EVERY_LABEL}) EnableItem(p, id, plain && a == kX);
    EnableItem(p, IDC_AXIS_TICKS_SHOW, plain && (a == kX || a == kY));
    // Depends on the state of the show-ticks box, which is why OnControl calls enable() when that
    // box is clicked.
    EnableItem(p, IDC_AXIS_TICKS_MINOR, plain && a != kZ && IsChecked(p, IDC_AXIS_TICKS_SHOW));
    EnableItem(p, IDC_AXIS_GRID_SHOW, !m_pie && (a == kX || a == kY));
    for (int id : {IDC_AXIS_GRID_STYLE, IDC_AXIS_GRID_STYLE_LABEL, IDC_AXIS_GRID_COLOR, IDC_AXIS_GRID_COLOR_LABEL})
        EnableItem(p, id, plain);
}

// Shows the entries of m_axis in the shared controls. The caller sets m_axis first; enable() comes
// last because it reads buttons set here.
void CPPAxis::loadAxis() {
    HWND p = GetSafeHwnd();
    const int a = m_axis;
    ExchangeRadio(p, IDC_AXIS_POS_VARIABLE, m_pos[a], false);
    ExchangeRadio(p, IDC_AXIS_ZERO, m_scale[a], false);
    ExchangeDouble(p, IDC_AXIS_MAX, m_max[a], false);
    ExchangeDouble(p, IDC_AXIS_MIN, m_min[a], false);
    ExchangeInt(p, IDC_AXIS_TICKS, m_axisTicks[a], false);
    // Shown in the "Every" boxes of axes that have no interval of their own; saveAxis reads those
    // boxes for X only, so this 1 is never stored.
    int one = 1;
    // Tick marks.
    if (a == kX) {
        SetChecked(p, IDC_AXIS_TICKS_SHOW, m_ticks == 1 || m_ticks == 2);
        ExchangeInt(p, IDC_AXIS_TICK_EVERY, m_tickEvery, false);
    } else if (a == kY || a == kY2) {
        SetChecked(p, IDC_AXIS_TICKS_SHOW, m_ticks == 1 || m_ticks == 3);
        ExchangeInt(p, IDC_AXIS_TICK_EVERY, one, false);
    } else {
        ExchangeInt(p, IDC_AXIS_TICK_EVERY, one, false);
    }
    SetChecked(p, IDC_AXIS_TICKS_MINOR, m_minor[a] != 0);
    // Labels.
    if (m_polar && m_labels) m_labels = 1;
    if (a == kX) {
        SetChecked(p, IDC_AXIS_LABELS_SHOW, m_labels == 1 || m_labels == 2);
        if (!m_polar) {
            SetChecked(p, IDC_AXIS_LABELS_VERTICAL, m_labelStyle != 0);
            ExchangeInt(p, IDC_AXIS_LABEL_EVERY, m_labelEvery, false);
        }
    } else if (a == kZ) {
        SetChecked(p, IDC_AXIS_LABELS_VERTICAL, m_labelStyle != 0);
        ExchangeInt(p, IDC_AXIS_LABEL_EVERY, one, false);
    } else {
        SetChecked(p, IDC_AXIS_LABELS_SHOW, m_labels == 1 || m_labels == 3);
        ExchangeInt(p, IDC_AXIS_LABEL_EVERY, one, false);
    }
    // Grid.
    if (a == kX) SetChecked(p, IDC_AXIS_GRID_SHOW, (m_gridStyle & 2) != 0);
    else if (a == kY) SetChecked(p, IDC_AXIS_GRID_SHOW, (m_gridStyle & 1) != 0);
    enable();
}

// Reads the controls into the entries of m_axis; false when a number is refused. Members read
// before the refusal keep their new values, but the chart is untouched, as only ExchangeValues
// writes to it.
bool CPPAxis::saveAxis() {
    HWND p = GetSafeHwnd();
    const int a = m_axis;
    // Bit 2 is the X grid and bit 1 the Y grid, each changed without the other: style 3 with the X
    // grid switched off becomes 1.
    if (a == kX) m_gridStyle = IsChecked(p, IDC_AXIS_GRID_SHOW) ? (m_gridStyle | 2) : (m_gridStyle & ~2);
    if (a == kY) m_gridStyle = IsChecked(p, IDC_AXIS_GRID_SHOW) ? (m_gridStyle | 1) : (m_gridStyle & ~1);
    m_minor[a] = IsChecked(p, IDC_AXIS_TICKS_MINOR) ? 1 : 0;
    const bool ticks = IsChecked(p, IDC_AXIS_TICKS_SHOW), labels = IsChecked(p, IDC_AXIS_LABELS_SHOW);
    if (a == kX) {
        // Past the 16 bits of the property a count is refused; one below 2 is every point.
        int every = 1;
        if (!ExchangeIntUpTo(p, IDC_AXIS_TICK_EVERY, every, true, graphranges::TickEvery)) return false;
        m_ticks = withX(m_ticks, ticks);
        m_tickEvery = every > 1 ? every : 1;
        if (!ExchangeIntUpTo(p, IDC_AXIS_LABEL_EVERY, every, true, graphranges::LabelEvery)) return false;
        m_labels = withX(m_labels, labels);
        m_labelStyle = IsChecked(p, IDC_AXIS_LABELS_VERTICAL) ? 1 : 0;
        m_labelEvery = every > 1 ? every : 1;
    } else if (a == kY || a == kY2) {
        // Both Y axes share one flag in each value, so switching ticks or labels off on the
        // overlay axis switches them off on the primary one too.
        m_ticks = withY(m_ticks, ticks);
        m_labels = withY(m_labels, labels);
    } else {
        m_labelStyle = IsChecked(p, IDC_AXIS_LABELS_VERTICAL) ? 1 : 0;
    }
    // A polar chart has labels on both axes or on neither, so the box of the axis on show decides
    // for both. Switching off on X turns 1 into 3 by withX, and then into 0 here; switching on
    // turns 0 into 2, and then into 1.
    if (m_polar) m_labels = m_labels == 1 || (a == kX && m_labels == 2) || (a == kY && m_labels == 3) ? 1 : 0;
    int pos = m_pos[a], scale = m_scale[a];
    ExchangeRadio(p, IDC_AXIS_POS_VARIABLE, pos, true);
    ExchangeRadio(p, IDC_AXIS_ZERO, scale, true);
    // A negative index is no choice, and the axis keeps the one it had.
    if (pos >= 0) m_pos[a] = pos;
    if (scale >= 0) m_scale[a] = scale;
    // The X and Z axis ends are floats in the chart, the Y axes' doubles.
    const double largest = a == kX || a == kZ ? FLT_MAX : DBL_MAX;
    return ExchangeDouble(p, IDC_AXIS_MIN, m_min[a], true, largest) && ExchangeDouble(p, IDC_AXIS_MAX, m_max[a], true, largest) &&
           ExchangeIntIn(p, IDC_AXIS_TICKS, m_axisTicks[a], true, graphranges::AxisTicks);
}

// Moves the page to another axis. The old axis is saved while m_axis still names it, since
// saveAxis stores under that index.
void CPPAxis::chooseAxis(int axis) {
    if (axis == m_axis) return;
    if (!saveAxis()) {
        // The click has already moved the radio, so it is put back on the axis that stays on show.
        int button = kButtonOfAxis[m_axis];
        ExchangeRadio(GetSafeHwnd(), IDC_AXIS_X, button, false);
        return;
    }
    // From here loadAxis and enable work on the new axis; positions and their captions are settled
    // before loadAxis shows them.
    m_axis = axis;
    switch (axis) {
    case kX:
        // Position 0 is the variable one, 1 and 2 are the two captioned buttons; a 3D chart fixes
        // X at the second.
        if (m_threeD) m_pos[kX] = 2;
        if (m_horizontal) setPositionTexts("&Left ", "&Right");
        else setPositionTexts("&Top", "&Bottom");
        break;
    case kY:
        if (m_secondY || m_threeD) m_pos[kY] = 1;
        if (m_horizontal) setPositionTexts("&Top", "&Bottom");
        else setPositionTexts("&Left ", "&Right");
        break;
    case kY2:
        m_pos[kY2] = 2;
        setPositionTexts("&Left ", "&Right");
        break;
    default:
        m_pos[kZ] = 2;
        setPositionTexts("n/a", "&Right");
        break;
    }
    loadAxis();
}

// The table is its own inverse, so it turns a button into an axis here and an axis into a button
// elsewhere: button 2 gives axis 3, the overlay Y. This relies on the four radio ids being
// consecutive and in that order.
void CPPAxis::OnControl(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id >= IDC_AXIS_X && id <= IDC_AXIS_Z) chooseAxis(kButtonOfAxis[id - IDC_AXIS_X]);
    else if ((id >= IDC_AXIS_ZERO && id <= IDC_AXIS_USER) || id == IDC_AXIS_TICKS_SHOW) enable();
}

// Loads the page from the chart, or with save set stores it back; false when saveAxis refuses a
// number, before anything reaches the chart.
bool CPPAxis::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_type = g.GraphType;
        m_overlay = g.OverlayGraph;
        m_gridStyle = g.GridStyle;
        m_gridLineStyle = g.GridLineStyle;
        m_gridColor = g.Foreground.GetAt(7);
        m_labelEvery = g.LabelEvery;
        m_labels = g.Labels;
        m_labelStyle = g.LabelStyle;
        m_tickEvery = g.TickEvery;
        m_ticks = g.Ticks;
        m_axisColor = g.Foreground.GetAt(6);
        m_max[kX] = g.XAxisMax;
        m_min[kX] = g.XAxisMin;
        m_pos[kX] = g.XAxisPos;
        m_scale[kX] = g.XAxisStyle;
        m_axisTicks[kX] = g.XAxisTicks;
        m_minor[kX] = g.XAxisMinorTicks;
        // Entry 0 of the chart's Y arrays is the primary axis and entry 1 the overlay, while the
        // page's own index for the overlay comes after Z.
        for (int e = 0; e < 2; ++e) {
            const int a = e ? kY2 : kY;
            m_max[a] = g.YAxisMax.GetAt(static_cast<uint32_t>(e));
            m_min[a] = g.YAxisMin.GetAt(static_cast<uint32_t>(e));
            m_pos[a] = g.YAxisPos.GetAt(static_cast<uint32_t>(e));
            m_scale[a] = g.YAxisStyle.GetAt(static_cast<uint32_t>(e));
            m_axisTicks[a] = g.YAxisTicks.GetAt(static_cast<uint32_t>(e));
            m_minor[a] = g.YAxisMinorTicks.GetAt(static_cast<uint32_t>(e));
        }
        m_max[kZ] = g.ZAxisMax;
        m_min[kZ] = g.ZAxisMin;
        m_scale[kZ] = g.ZAxisStyle;
        m_axisTicks[kZ] = g.ZAxisTicks;
        m_pos[kZ] = 0;  // the Z axis has no position or minor ticks of its own
        m_minor[kZ] = 0;
        const int t = m_type;
        m_pie = t == 1 || t == 2;
        m_polar = t == 10;
        m_threeD = t == 4 || t == 13 || t == 14 || t == 20 || t == 21;
        // Types 3 and 4 are horizontal only when the lowest bit of GraphStyle is set, type 5
        // whatever its style.
        m_horizontal = t == 5 || ((t == 3 || t == 4) && (g.GraphStyle & 1));
        m_secondY = m_overlay == 2 && !m_pie && !m_threeD && !m_polar;
        m_positionsEnabled = !m_threeD && !m_polar && !m_pie;
        if (m_polar) {
            SetDlgItemTextA(p, IDC_AXIS_X, "&Angular ");  // the space keeps a disabled "r" whole
            SetDlgItemTextA(p, IDC_AXIS_Y, "&Radial");
        } else if (m_horizontal) {
            // Only the captions change places: the button now reading "X" still edits the kY
            // entries, and so the chart's YAxis properties.
            SetDlgItemTextA(p, IDC_AXIS_X, "&Y Primary");
            SetDlgItemTextA(p, IDC_AXIS_Y, "&X");
            setPositionTexts("&Top", "&Bottom");
        } else {
            SetDlgItemTextA(p, IDC_AXIS_X, "&X");
            SetDlgItemTextA(p, IDC_AXIS_Y, "&Y Primary");
            setPositionTexts("&Left ", "&Right");
        }
        // The first axis is set up here without chooseAxis, so the position captions above have to
        // match its kY case.
        m_axis = kY;
        int button = kButtonOfAxis[kY];
        ExchangeRadio(p, IDC_AXIS_X, button, false);
        loadAxis();
        m_axisColorCombo.Fill(m_chart);
        m_axisColorCombo.SetColorIndex(m_axisColor);
        m_gridStyleCombo.SetKind(CPatternCombo::kLineStyle);
        m_gridStyleCombo.Fill(m_chart);
        m_gridStyleCombo.SetCurSel(m_gridLineStyle);
        m_gridColorCombo.Fill(m_chart);
        m_gridColorCombo.SetColorIndex(m_gridColor);
        enable();
        return true;
    }
    // Only the axis on show needs reading, since chooseAxis saved the others when they were left.
    if (!saveAxis()) return false;
    // A colour that the list does not hold (nothing selected) stays as it was.
    if (m_axisColorCombo.GetColorIndex() >= 0) m_axisColor = m_axisColorCombo.GetColorIndex();
    if (m_gridColorCombo.GetColorIndex() >= 0) m_gridColor = m_gridColorCombo.GetColorIndex();
    if (m_gridStyleCombo.GetCurSel() >= 0) m_gridLineStyle = m_gridStyleCombo.GetCurSel();
    bool differs = g.GridStyle != m_gridStyle || g.GridLineStyle != m_gridLineStyle || g.Foreground.GetAt(7) != m_gridColor ||
                   g.LabelEvery != m_labelEvery || g.Labels != m_labels || g.LabelStyle != m_labelStyle ||
                   g.TickEvery != m_tickEvery || g.Ticks != m_ticks || g.Foreground.GetAt(6) != m_axisColor;
    // Compared as floats because the chart holds floats: 0.1 read as a double never equals the
    // stored 0.1f, and an unchanged page would count as changed.
    differs = differs || g.XAxisMax != static_cast<float>(m_max[kX]) || g.XAxisMin != static_cast<float>(m_min[kX]) ||
              g.XAxisPos != m_pos[kX] || g.XAxisStyle != m_scale[kX] || g.XAxisTicks != m_axisTicks[kX] ||
              g.XAxisMinorTicks != m_minor[kX];
    for (int e = 0; e < 2 && !differs; ++e) {
        const int a = e ? kY2 : kY;
        const auto i = static_cast<uint32_t>(e);
        differs = g.YAxisMax.GetAt(i) != m_max[a] || g.YAxisMin.GetAt(i) != m_min[a] || g.YAxisPos.GetAt(i) != m_pos[a] ||
                  g.YAxisStyle.GetAt(i) != m_scale[a] || g.YAxisTicks.GetAt(i) != m_axisTicks[a] ||
                  g.YAxisMinorTicks.GetAt(i) != m_minor[a];
    }
    differs = differs || g.ZAxisMax != static_cast<float>(m_max[kZ]) || g.ZAxisMin != static_cast<float>(m_min[kZ]) ||
              g.ZAxisStyle != m_scale[kZ] || g.ZAxisTicks != m_axisTicks[kZ];
    // An unchanged page succeeds without writing to the chart or calling Stored().
    if (!differs) return true;
    // The plain properties are 16 bits wide and the page works in int; the array elements below
    // take the int as it is.
    auto s16 = [](int v) { return static_cast<int16_t>(v); };
    g.GridStyle = s16(m_gridStyle);
    g.GridLineStyle = s16(m_gridLineStyle);
    g.Foreground.ElementAt(7) = m_gridColor;
    g.LabelEvery = s16(m_labelEvery);
    g.Labels = s16(m_labels);
    g.LabelStyle = s16(m_labelStyle);
    g.TickEvery = s16(m_tickEvery);
    g.Ticks = s16(m_ticks);
    g.Foreground.ElementAt(6) = m_axisColor;
    g.XAxisMax = static_cast<float>(m_max[kX]);
    g.XAxisMin = static_cast<float>(m_min[kX]);
    g.XAxisPos = s16(m_pos[kX]);
    g.XAxisStyle = s16(m_scale[kX]);
    g.XAxisTicks = s16(m_axisTicks[kX]);
    g.XAxisMinorTicks = s16(m_minor[kX]);
    for (int e = 0; e < 2; ++e) {
        const int a = e ? kY2 : kY;
        const auto i = static_cast<uint32_t>(e);
        g.YAxisMax.ElementAt(i) = m_max[a];
        g.YAxisMin.ElementAt(i) = m_min[a];
        g.YAxisPos.ElementAt(i) = m_pos[a];
        g.YAxisStyle.ElementAt(i) = m_scale[a];
        g.YAxisTicks.ElementAt(i) = m_axisTicks[a];
        g.YAxisMinorTicks.ElementAt(i) = m_minor[a];
    }
    g.ZAxisMax = static_cast<float>(m_max[kZ]);
    g.ZAxisMin = static_cast<float>(m_min[kZ]);
    g.ZAxisStyle = s16(m_scale[kZ]);
    g.ZAxisTicks = s16(m_axisTicks[kZ]);
    Stored();
    return true;
}
