/*
 * Lets the user change a chart's style, with one page for each family of chart types. The base
 * class runs the cycle: it copies type and style from the chart, has the derived page show them
 * with Load() and grey out controls with Enable(), and on saving calls Save() to read the controls
 * back into the members. Only if those differ from the chart are they written. Pages that handle
 * more than type and style add it through ExtraDiffers() and StoreExtra(). Each Load() and Save()
 * pair must use the same coding of the style number.
 */
#include "stylepages.h"

#include "pagedata.h"
#include "sheetids.h"

// ---------------------------------------------------------------- shared cycle

CPPStyle::CPPStyle(CGraph* chart, HWND owner, UINT templateId)
    : CChartPage(chart, owner, templateId, IDS_STYLE_TAB, IDS_STYLE_TAB) {}

BOOL CPPStyle::OnInitDialog() {
    CChartPage::OnInitDialog();
    m_chart->SetModified(0);  // cleared; only a raised flag tells the owner
    SetModified(true);
    return TRUE;
}

void CPPStyle::OnOK() {
    CChartPage::OnOK();
    CancelToClose();
}

bool CPPStyle::Checked(int id) const { return IsChecked(GetSafeHwnd(), id); }
void CPPStyle::Check(int id, bool on) const { SetChecked(GetSafeHwnd(), id, on); }

void CPPStyle::OnControl(int id, int code) {
    (void)id;
    // Any click may change which controls apply, so the greying is worked out again each time.
    if (code == BN_CLICKED) Enable();
}

// Loading copies the chart into the members; saving goes the other way, and only when something
// differs, so an untouched page neither refits the legends nor reports a change.
bool CPPStyle::ExchangeValues(bool save) {
    if (!save) {
        m_type = m_chart->GraphType;
        m_style = m_chart->GraphStyle;
        Load();
        Enable();
        return true;
    }
    Save();
    const bool differs = m_chart->GraphType != m_type || m_chart->GraphStyle != m_style || ExtraDiffers();
    if (!differs) return true;
    // The old type and style are kept because FitLegendTexts() is handed them after the chart
    // already has the new ones. StoreExtra() must follow that call: the high-low-close page
    // changes NumSets there, and the call passes the old count.
    const int type = m_chart->GraphType, style = m_chart->GraphStyle;
    m_chart->GraphType = static_cast<int16_t>(m_type);
    m_chart->GraphStyle = static_cast<int16_t>(m_style);
    m_chart->FitLegendTexts(type, style, m_chart->NumSets);
    StoreExtra();
    Stored();
    return true;
}

// ---------------------------------------------------------------- pie

CPPStylePie::CPPStylePie(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_PIE) {}

// Bit 1 works in reverse: set means no lines. Style 0 therefore checks only the lines box, and
// style 5 checks only percent.
void CPPStylePie::Load() {
    m_labels = m_chart->Labels;
    Check(IDC_PIE_OFF, m_labels == 0);
    Check(IDC_PIE_LINES, !(m_style & 1));
    Check(IDC_PIE_SLICES, m_style & 2);
    Check(IDC_PIE_PERCENT, m_style & 4);
}

// The three boxes are read even while greyed, so switching the labels off does not lose their
// settings.
void CPPStylePie::Save() {
    m_labels = Checked(IDC_PIE_OFF) ? 0 : 1;
    m_style = (Checked(IDC_PIE_LINES) ? 0 : 1) | (Checked(IDC_PIE_SLICES) ? 2 : 0) | (Checked(IDC_PIE_PERCENT) ? 4 : 0);
}

void CPPStylePie::Enable() {
    const bool on = !Checked(IDC_PIE_OFF);
    for (int id : {IDC_PIE_LINES, IDC_PIE_SLICES, IDC_PIE_PERCENT}) EnableItem(GetSafeHwnd(), id, on);
}

bool CPPStylePie::ExtraDiffers() const { return m_chart->Labels != m_labels; }
void CPPStylePie::StoreExtra() { m_chart->Labels = static_cast<int16_t>(m_labels); }

// ---------------------------------------------------------------- bits of symbols, sticks, lines

CPPStylePolar::CPPStylePolar(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_POLAR) {}

void CPPStylePolar::Load() {
    Check(IDC_POLAR_SYMBOLS, m_style & 1);
    Check(IDC_POLAR_STICKS, m_style & 2);
    Check(IDC_POLAR_LINES, m_style & 4);
}

void CPPStylePolar::Save() {
    m_style = (Checked(IDC_POLAR_SYMBOLS) ? 1 : 0) | (Checked(IDC_POLAR_STICKS) ? 2 : 0) | (Checked(IDC_POLAR_LINES) ? 4 : 0);
}

CPPStyleNoop::CPPStyleNoop(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_NOOP) {}

CPPStyleScatter2D::CPPStyleScatter2D(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_SCATTER2D) {}
void CPPStyleScatter2D::Load() { Check(IDC_SCATTER_SYMBOLS, m_style & 2); }
void CPPStyleScatter2D::Save() { m_style = Checked(IDC_SCATTER_SYMBOLS) ? 2 : 0; }

CPPStyleLine2D::CPPStyleLine2D(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_LINE2D) {}

void CPPStyleLine2D::Load() {
    Check(IDC_LINE_SYMBOLS, m_style & 1);
    Check(IDC_LINE_STICKS, m_style & 2);
    Check(IDC_LINE_LINES, m_style & 4);
    // The logarithmic axes are part of the chart type, not of the style: 6 has none, 7 has y, 16
    // has x and 15 has both. Save() picks the type from the same two boxes.
    Check(IDC_LINE_LOGY, m_type == 7 || m_type == 15);
    Check(IDC_LINE_LOGX, m_type == 16 || m_type == 15);
}

void CPPStyleLine2D::Save() {
    m_style = (Checked(IDC_LINE_SYMBOLS) ? 1 : 0) | (Checked(IDC_LINE_STICKS) ? 2 : 0) | (Checked(IDC_LINE_LINES) ? 4 : 0);
    const bool y = Checked(IDC_LINE_LOGY), x = Checked(IDC_LINE_LOGX);
    m_type = y && x ? 15 : (y ? 7 : (x ? 16 : 6));
}

// ---------------------------------------------------------------- bars and areas

CPPStyleBar2D::CPPStyleBar2D(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_BAR2D) {}

// The low bit is the direction and the rest the kind: 0 simple, 2 stacked, 4 percent. Style 3 is
// horizontal and stacked, 1 + 2.
void CPPStyleBar2D::Load() {
    Check(IDC_BAR_HORIZONTAL, m_style & 1);
    Check(IDC_BAR_VERTICAL, !(m_style & 1));
    Check(IDC_BAR_SIMPLE, m_style <= 1);
    Check(IDC_BAR_STACKED, m_style == 2 || m_style == 3);
    Check(IDC_BAR_PERCENT, m_style == 4 || m_style == 5);
}

void CPPStyleBar2D::Save() {
    // Simple needs no test of its own: it is what remains when neither stacked nor percent is
    // checked.
    m_style = (Checked(IDC_BAR_HORIZONTAL) ? 1 : 0) + (Checked(IDC_BAR_STACKED) ? 2 : (Checked(IDC_BAR_PERCENT) ? 4 : 0));
}

CPPStyleBar3D::CPPStyleBar3D(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_BAR3D) {}

void CPPStyleBar3D::Load() {
    Check(IDC_BAR3D_HORIZONTAL, m_style & 1);
    Check(IDC_BAR3D_VERTICAL, !(m_style & 1));
    // Half the style, rounded down, is the kind, so 5 gives 2, percent, with the low bit making it
    // horizontal. The four ids must be consecutive in the order simple, stacked, percent,
    // clustered to match Save().
    for (int i = 0; i < 4; ++i) Check(IDC_BAR3D_SIMPLE + i, m_style / 2 == i);
}

void CPPStyleBar3D::Save() {
    m_style = (Checked(IDC_BAR3D_HORIZONTAL) ? 1 : 0) +
              (Checked(IDC_BAR3D_STACKED) ? 2 : (Checked(IDC_BAR3D_PERCENT) ? 4 : (Checked(IDC_BAR3D_CLUSTERED) ? 6 : 0)));
}

CPPStyleArea::CPPStyleArea(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_AREA) {}

void CPPStyleArea::Load() {
    // The ids must run stacked, absolute, percent to agree with the values 0, 1 and 2 in Save().
    for (int i = 0; i < 3; ++i) Check(IDC_AREA_STACKED + i, m_style == i);
}

void CPPStyleArea::Save() { m_style = Checked(IDC_AREA_ABSOLUTE) ? 1 : (Checked(IDC_AREA_PERCENT) ? 2 : 0); }

CPPStyleGantt::CPPStyleGantt(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_GANTT) {}
void CPPStyleGantt::Load() { Check(IDC_GANTT_SPACED, m_style & 1); }
void CPPStyleGantt::Save() { m_style = Checked(IDC_GANTT_SPACED) ? 1 : 0; }

CPPStyleScatter3D::CPPStyleScatter3D(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_SCATTER3D) {}
void CPPStyleScatter3D::Load() { Check(IDC_SCATTER3D_STICKS, m_style & 1); }
void CPPStyleScatter3D::Save() { m_style = Checked(IDC_SCATTER3D_STICKS) ? 1 : 0; }

// ---------------------------------------------------------------- high-low-close

CPPStyleHLC::CPPStyleHLC(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_HLC) {}

void CPPStyleHLC::Load() {
    m_numSets = m_chart->NumSets;
    Check(IDC_HLC_OPEN, m_type == 18);
    // By bits: a style of 3 shows both boxes and is kept by the next save.
    Check(IDC_HLC_NO_OPENCLOSE, m_style & 1);
    Check(IDC_HLC_NO_HIGHLOW, m_style & 2);
}

// The open box decides both type and set count: 18 with four sets, or 11 with three. The two must
// change together, which is why the count is stored as an extra value.
void CPPStyleHLC::Save() {
    const bool open = Checked(IDC_HLC_OPEN);
    m_type = open ? 18 : 11;
    m_numSets = open ? 4 : 3;
    m_style = (Checked(IDC_HLC_NO_OPENCLOSE) ? 1 : 0) + (Checked(IDC_HLC_NO_HIGHLOW) ? 2 : 0);
}

bool CPPStyleHLC::ExtraDiffers() const { return m_chart->NumSets != m_numSets; }
void CPPStyleHLC::StoreExtra() { m_chart->NumSets = static_cast<int16_t>(m_numSets); }

// ---------------------------------------------------------------- box-whisker

CPPStyleBoxWhisker::CPPStyleBoxWhisker(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_BOXWHISKER) {}

// Bit 2 means parametric. Otherwise bit 1 hides the samples, so 0 is raw with samples and 1 raw
// without. The samples box has no meaning for parametric data: it is left alone here, ignored by
// Save() and greyed by Enable().
void CPPStyleBoxWhisker::Load() {
    const bool parametric = (m_style & 2) != 0;
    Check(IDC_BOX_PARAMETRIC, parametric);
    Check(IDC_BOX_RAW, !parametric);
    if (!parametric) Check(IDC_BOX_SAMPLES, !(m_style & 1));
}

void CPPStyleBoxWhisker::Save() {
    if (Checked(IDC_BOX_PARAMETRIC)) m_style = 2;
    else m_style = Checked(IDC_BOX_SAMPLES) ? 0 : 1;
}

void CPPStyleBoxWhisker::Enable() { EnableItem(GetSafeHwnd(), IDC_BOX_SAMPLES, Checked(IDC_BOX_RAW)); }

// ---------------------------------------------------------------- surface

CPPStyleSurface::CPPStyleSurface(CGraph* chart, HWND owner) : CPPStyle(chart, owner, IDD_STYLE_SURFACE) {}

// The combos are attached before the base class starts the page, because Load() fills them and
// selects their colours.
BOOL CPPStyleSurface::OnInitDialog() {
    m_wallCombo.SubclassWindow(Item(IDC_SURFACE_WALL_COLOR));
    m_minCombo.SubclassWindow(Item(IDC_SURFACE_MIN));
    m_maxCombo.SubclassWindow(Item(IDC_SURFACE_MAX));
    return CPPStyle::OnInitDialog();
}

void CPPStyleSurface::Load() {
    m_palette = m_chart->Palette;
    m_wallColor = m_chart->SurfaceWallColor;
    m_colorMin = m_chart->SurfaceColorMin;
    m_colorMax = m_chart->SurfaceColorMax;
    // Each list is filled before a colour is selected in it.
    for (CColorCombo* combo : {&m_wallCombo, &m_minCombo, &m_maxCombo}) combo->Fill(m_chart);
    m_wallCombo.SetColorIndex(m_wallColor);
    m_minCombo.SetColorIndex(m_colorMin);
    m_maxCombo.SetColorIndex(m_colorMax);
    // The wall adds 3 to a base of 0 to 2, where 0 is filled with boundary, 1 boundary only and 2
    // filled only. Style 5 has the wall and, as 5 - 3 = 2, is filled without boundary.
    int v = m_style;
    const bool wall = v > 2;
    if (wall) v -= 3;
    Check(IDC_SURFACE_WALL_ON, wall);
    Check(IDC_SURFACE_FILLED, v == 0 || v == 2);
    Check(IDC_SURFACE_BOUNDARY, v == 0 || v == 1);
}

void CPPStyleSurface::Save() {
    int v = 0;
    if (!Checked(IDC_SURFACE_FILLED)) v = 1;
    // This test comes last and wins when neither box is checked, so that case is stored as 2,
    // filled only.
    if (!Checked(IDC_SURFACE_BOUNDARY)) v = 2;
    if (Checked(IDC_SURFACE_WALL_ON)) v += 3;
    m_style = v;
    m_wallColor = m_wallCombo.GetColorIndex();
    m_colorMin = m_minCombo.GetColorIndex();
    m_colorMax = m_maxCombo.GetColorIndex();
    // Keeps the colour range in order: a minimum of 9 with a maximum of 4 is stored as 9 and 9.
    if (m_colorMax < m_colorMin) m_colorMax = m_colorMin;
}

void CPPStyleSurface::Enable() { EnableItem(GetSafeHwnd(), IDC_SURFACE_WALL_COLOR, Checked(IDC_SURFACE_WALL_ON)); }

bool CPPStyleSurface::ExtraDiffers() const {
    return m_chart->SurfaceWallColor != m_wallColor || m_chart->SurfaceColorMin != m_colorMin ||
           m_chart->SurfaceColorMax != m_colorMax;
}

void CPPStyleSurface::StoreExtra() {
    m_chart->SurfaceWallColor = static_cast<int16_t>(m_wallColor);
    m_chart->SurfaceColorMin = static_cast<int16_t>(m_colorMin);
    m_chart->SurfaceColorMax = static_cast<int16_t>(m_colorMax);
}
