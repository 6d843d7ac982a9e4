/*
 * Shows and stores the chart's numbers of points and sets, its data labels and their colour, and
 * opens a data editor for the button clicked. ExchangeValues copies the chart into members and
 * controls, and on saving writes back only when something differs. In between, typed and spun
 * counts go through takePoints and takeSets, which test them against the chart type's limits and
 * put the kept count back into the edit. The type read on loading decides which buttons are
 * enabled, what they are called and which captions their editors get.
 */
#include "datapage.h"

#include <algorithm>

#include "cldialog.h"
#include "dataids.h"
#include "graphranges.h"
#include "pagedata.h"
#include "sheetmodule.h"

namespace {


// The editor buttons with the data kind each opens.
struct EditorButton {
    int id;
    int kind;
};
// A kind is also the index of the button's caption in m_captions; the largest here, 18, fits its
// 21 entries.
constexpr EditorButton kButtons[9] = {{IDC_DATA_VALUES, 1},  {IDC_DATA_X, 8},        {IDC_DATA_Z, 13},
                                      {IDC_DATA_EXTRA, 3},   {IDC_DATA_Y_LABELS, 11}, {IDC_DATA_LABELS, 4},
                                      {IDC_DATA_Z_LABELS, 12}, {IDC_DATA_LEGEND, 5},  {IDC_DATA_LABEL_TEXT, 18}};

bool oneOf(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

}  // namespace

CPPData::CPPData(CGraph* chart, HWND owner) : CEditorOpeningPage(chart, owner, IDD_DATA, IDD_DATA, IDD_DATA) {}

int CPPData::ValueLimit(int type) { return graphranges::MaxValues(type); }

// Fixed types ignore the number given, the others raise it to their minimum: type 5 turns 1 into 2
// but keeps 4, and type 17 turns 3 into 7.
int CPPData::ForcedSets(int type, int sets) {
    switch (type) {
    case 1: case 2: return 1;
    case 5: case 20: return std::max(sets, 2);
    case 12: return 2;
    case 11: return 3;
    case 18: case 19: return 4;
    case 17: return std::max(sets, 7);
    default: return sets;
    }
}

CPPData::ButtonTexts CPPData::TextsOf(int buttonId, int type, int style) {
    // Type 3 with an odd style swaps the axis names: the X label button then reads as Y label and
    // the Y label button as X label. Type 5 swaps the two label names whatever its style.
    const bool horizontalBar = type == 3 && (style & 1);
    switch (buttonId) {
    case IDC_DATA_VALUES:
        if (type == 10) return {IDS_BTN_RADIAL, IDS_CAP_RADIAL};
        if (type == 12) return {IDS_BTN_BUBBLE, IDS_CAP_BUBBLE};
        return {IDS_BTN_DATA_VALUES, IDS_CAP_DATA_VALUES};
    case IDC_DATA_X:
        if (horizontalBar) return {IDS_BTN_Y_POSITION, IDS_CAP_Y_POSITION};
        if (type == 10) return {IDS_BTN_ANGULAR, IDS_CAP_ANGULAR};
        if (type == 12) return {IDS_BTN_XY_POSITION, IDS_CAP_XY_POSITION};
        return {IDS_BTN_X_POSITION, IDS_CAP_X_POSITION};
    case IDC_DATA_Z: return {IDS_BTN_Z_POSITION, IDS_CAP_Z_POSITION};
    case IDC_DATA_EXTRA:
        if (type == 1 || type == 2) return {IDS_BTN_EXPLODED, IDS_CAP_EXPLODED};
        if (type == 22) return {IDS_BTN_STATISTICAL, IDS_CAP_STATISTICAL};
        return {IDS_BTN_MISSING_DATA, IDS_CAP_MISSING_DATA};
    case IDC_DATA_Y_LABELS:
        if (horizontalBar || type == 5) return {IDS_BTN_X_LABEL, IDS_CAP_X_LABEL};
        return {IDS_BTN_Y_LABEL, IDS_CAP_Y_LABEL};
    case IDC_DATA_LABELS:
        if (type == 1 || type == 2) return {IDS_BTN_LABEL, IDS_CAP_LABEL};
        if (horizontalBar || type == 5) return {IDS_BTN_Y_LABEL, IDS_CAP_Y_LABEL};
        return {IDS_BTN_X_LABEL, IDS_CAP_X_LABEL};
    case IDC_DATA_Z_LABELS: return {IDS_BTN_Z_LABEL, IDS_CAP_Z_LABEL};
    case IDC_DATA_LEGEND: return {IDS_BTN_LEGEND, IDS_CAP_LEGEND};
    default: return {0, 0};
    }
}

bool CPPData::ButtonEnabled(int buttonId, int type) {
    switch (buttonId) {
    case IDC_DATA_VALUES: return type != 22;
    case IDC_DATA_X: return !oneOf(type, {1, 2, 5, 14, 20, 22});
    case IDC_DATA_Z: return type == 21;
    case IDC_DATA_EXTRA: return !oneOf(type, {3, 4, 5, 8, 11, 12, 14, 17, 18, 19, 20, 21});
    case IDC_DATA_Y_LABELS: return !oneOf(type, {1, 2, 10});
    case IDC_DATA_LABELS: return type != 10;
    case IDC_DATA_Z_LABELS: return oneOf(type, {4, 13, 14, 20, 21});
    case IDC_DATA_LEGEND: return !oneOf(type, {11, 17, 18, 19, 20});
    // This includes the data label text button. Its final state comes from labelRule, which must
    // therefore run after setButtons.
    default: return true;
    }
}

BOOL CPPData::OnInitDialog() {
    // The colour combo has to be attached before ExchangeValues loads the page, since that fills
    // it and selects its colour.
    m_labelColor.SubclassWindow(Item(IDC_DATA_LABELS_COLOR));
    return CEditorOpeningPage::OnInitDialog();
}

void CPPData::setButtons() {
    HWND p = GetSafeHwnd();
    // Captions of an earlier chart type must not remain. A kind without a caption keeps 0.
    std::fill(std::begin(m_captions), std::end(m_captions), 0u);
    for (const EditorButton& b : kButtons) {
        EnableItem(p, b.id, ButtonEnabled(b.id, m_type));
        const ButtonTexts texts = TextsOf(b.id, m_type, m_chart->GraphStyle);
        if (!texts.text) continue;  // the data label button keeps its own text
        SetDlgItemTextA(p, b.id, SheetString(texts.text).c_str());
        m_captions[b.kind] = texts.caption;
    }
}

void CPPData::labelRule() {
    HWND p = GetSafeHwnd();
    const bool possible = !oneOf(m_type, {1, 2, 4, 13, 14, 20, 21, 22});
    EnableItem(p, IDC_DATA_LABELS_ON, possible);
    // A type without data labels disables the boxes but does not untick them, so the chart's
    // setting survives a save. The colour is open only for uniform labels, not when the groups box
    // is ticked.
    const bool on = possible && IsChecked(p, IDC_DATA_LABELS_ON);
    for (int id : {IDC_DATA_LABEL_TEXT, IDC_DATA_LABELS_GROUPS, IDC_DATA_LABELS_UNIFORM}) EnableItem(p, id, on);
    EnableItem(p, IDC_DATA_LABELS_COLOR, on && !IsChecked(p, IDC_DATA_LABELS_GROUPS));
}

int CPPData::typed(int id) const {
    char text[32] = {};
    GetDlgItemTextA(GetSafeHwnd(), id, text, sizeof text);
    int value = -1;
    return ClParseInt(text, value) ? value : -1;
}

void CPPData::showCount(int id, int count) {
    // A text that reads so already stays: setting it would count as the user's change.
    if (typed(id) != count) ExchangeInt(GetSafeHwnd(), id, count, false);
}

void CPPData::takePoints(int points) {
    // The product is formed in 64 bits so that a large typed number cannot overflow before the
    // comparison. With 4 sets, 50 points count as 200 values. A refused number leaves m_points as
    // it was.
    if (graphranges::NumPoints.Holds(points) && static_cast<long long>(points) * m_sets <= ValueLimit(m_type)) m_points = points;
    showCount(IDC_DATA_POINTS, m_points);
}

void CPPData::takeSets(int sets) {
    // The forced number comes first, so the limits are tested on what would be stored: for type 5
    // an empty edit reads as -1 and becomes 2.
    sets = ForcedSets(m_type, sets);
    if (graphranges::NumSets.Holds(sets) && static_cast<long long>(m_points) * sets <= ValueLimit(m_type)) m_sets = sets;
    showCount(IDC_DATA_SETS, m_sets);
}

void CPPData::OnControl(int id, int code) {
    // Counts are taken when the edit loses the focus, not at each key, so a half-typed number is
    // not refused.
    if (code == EN_KILLFOCUS && id == IDC_DATA_POINTS) takePoints(typed(id));
    if (code == EN_KILLFOCUS && id == IDC_DATA_SETS) takeSets(typed(id));
    if (code != BN_CLICKED) return;
    if (id == IDC_DATA_LABELS_ON || id == IDC_DATA_LABELS_GROUPS || id == IDC_DATA_LABELS_UNIFORM) labelRule();
    for (const EditorButton& b : kButtons)
        if (b.id == id) OpenDataEditor(id, b.kind, m_captions[b.kind]);
}

bool CPPData::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto bar = reinterpret_cast<HWND>(lParam);
    // The handle in lParam is null when a window's own scroll bar sends the message, not a
    // control.
    if (message != WM_VSCROLL || !bar || (bar != Item(IDC_DATA_POINTS_SPIN) && bar != Item(IDC_DATA_SETS_SPIN)))
        return CEditorOpeningPage::OnMessage(message, wParam, lParam, result);
    const int code = LOWORD(wParam);
    if (code == SB_LINEUP || code == SB_LINEDOWN) {
        const int step = code == SB_LINEUP ? 1 : -1;
        // From what the edit holds, or the count kept when it holds no number.
        if (bar == Item(IDC_DATA_POINTS_SPIN)) {
            const int points = typed(IDC_DATA_POINTS);
            takePoints((points >= 0 ? points : m_points) + step);
        } else {
            const int sets = typed(IDC_DATA_SETS);
            takeSets((sets >= 0 ? sets : m_sets) + step);
        }
        if (!IsModified()) SetModified(true);
    }
    *result = 0;
    return true;
}

bool CPPData::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    HWND p = GetSafeHwnd();
    if (!save) {
        m_type = g.GraphType;
        m_points = g.NumPoints;
        m_sets = g.NumSets;
        m_dataLabels = g.DataLabels;
        m_labelColorValue = g.Foreground.GetAt(13);
        setButtons();
        ExchangeInt(p, IDC_DATA_POINTS, m_points, false);
        ExchangeInt(p, IDC_DATA_SETS, m_sets, false);
        for (int id : {IDC_DATA_POINTS_SPIN, IDC_DATA_SETS_SPIN}) {
            SetScrollRange(Item(id), SB_CTL, 0, graphranges::kMaxValues, FALSE);
            SetScrollPos(Item(id), SB_CTL, 0, TRUE);
        }
        SetChecked(p, IDC_DATA_LABELS_ON, m_dataLabels != 0);
        SetChecked(p, IDC_DATA_LABELS_GROUPS, m_dataLabels == 2);
        // Uniform is ticked even while labels are off, so switching them on without another choice
        // stores 1; 0 means off and 2 groups.
        SetChecked(p, IDC_DATA_LABELS_UNIFORM, m_dataLabels != 2);
        m_labelColor.Fill(m_chart);
        m_labelColor.SetColorIndex(m_labelColorValue);
        labelRule();
        return true;
    }
    // Read again here, because the page can be stored while an edit still has the focus. Points
    // are tested against the sets kept so far, then sets against the new points. ForcedSets
    // applies too: a type 1 chart loaded with 3 sets is stored with 1 if the ranges allow it.
    takePoints(typed(IDC_DATA_POINTS));
    takeSets(typed(IDC_DATA_SETS));
    m_dataLabels = !IsChecked(p, IDC_DATA_LABELS_ON) ? 0 : IsChecked(p, IDC_DATA_LABELS_GROUPS) ? 2 : 1;
    // A negative index means no choice in the combo; the colour loaded before stays.
    if (m_labelColor.GetColorIndex() >= 0) m_labelColorValue = m_labelColor.GetColorIndex();
    const bool differs = g.NumPoints != m_points || g.NumSets != m_sets || g.DataLabels != m_dataLabels ||
                         g.Foreground.GetAt(13) != m_labelColorValue;
    if (!differs) return true;
    // The earlier count is kept because NumSets is overwritten before FitLegendTexts needs it.
    const int sets = g.NumSets;
    g.NumPoints = static_cast<int16_t>(m_points);
    g.NumSets = static_cast<int16_t>(m_sets);
    g.DataLabels = static_cast<int16_t>(m_dataLabels);
    g.Foreground.ElementAt(13) = m_labelColorValue;
    g.FitLegendTexts(g.GraphType, g.GraphStyle, sets);
    Stored();
    return true;
}
