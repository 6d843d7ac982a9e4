/*
 * Brings one kind of chart data into an editable grid and back. load() sizes the region with
 * EditorShape, takes the cell texts through chartText into m_shown and fills the grid from them.
 * store() reads the grid, has numbersOf check the numbers, and then either resets the kind or
 * hands the changed cells to writeChart. The kind number picks the container: at most one of the
 * four lookup functions returns one, and the methods try them in turn. m_shown runs row by row,
 * with cell r, c at r * m_cols + c.
 */
#include "dataeditor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fixednumber.h"
#include "dataids.h"
#include "graphnumbers.h"
#include "modalsheet.h"
#include "pagedata.h"
#include "sheetids.h"
#include "sheetmodule.h"

namespace {

constexpr int kMaxFormatted = 30;
// The largest region shown: sets, points and texts.
constexpr int kMaxSets = 80;
constexpr int kMaxPoints = 100;
constexpr int kMaxTexts = 50;

// The chart's containers by data kind: numbers, integers, a list of texts or rows of texts.
CGraphDoubleTable* numberTable(CGraph& g, int kind) {
    switch (kind) {
    case 1: return &g.GraphData;
    case 8: return &g.XPosData;
    case 13: return &g.ZPosData;
    case 14: return &g.EBarGraphDataMinus;
    case 15: return &g.EBarGraphDataPlus;
    case 16: return &g.EBarXPosDataMinus;
    case 17: return &g.EBarXPosDataPlus;
    case 19: return &g.OverlayData;
    default: return nullptr;
    }
}

CGraphIntTable* intTable(CGraph& g, int kind) { return kind == 3 ? &g.ExtraData : nullptr; }

CGraphStringArray* textList(CGraph& g, int kind) {
    switch (kind) {
    case 4: return &g.LabelText;
    case 5: return &g.LegendText;
    case 12: return &g.ZLabelText;
    default: return nullptr;
    }
}

CGraphStringTable* textTable(CGraph& g, int kind) {
    switch (kind) {
    case 11: return &g.YLabelText;
    case 18: return &g.DataLabelText;
    default: return nullptr;
    }
}

UINT defaultCaption(int kind) {
    switch (kind) {
    case 1: return IDS_EDIT_GRAPH_DATA;
    case 3: return IDS_EDIT_EXTRA_DATA;
    case 4: return IDS_EDIT_LABEL_TEXT;
    case 5: return IDS_EDIT_LEGEND_TEXT;
    case 8: return IDS_EDIT_X_DATA;
    case 11: return IDS_EDIT_Y_LABEL_TEXT;
    case 12: return IDS_EDIT_Z_LABEL_TEXT;
    case 13: return IDS_EDIT_Z_DATA;
    case 14: case 16: return IDS_EDIT_MINUS_BARS;
    case 15: case 17: return IDS_EDIT_PLUS_BARS;
    case 18: return IDS_EDIT_DATA_LABEL_TEXT;
    case 19: return IDS_EDIT_OVERLAY_DATA;
    default: return 0;
    }
}

// Rows of a table keep at least the table's point count of cells; a table grown past
// its point count has its count raised to its longest row (no row loses a cell).
template <typename Table>
void coverPoint(Table& table, uint32_t point) {
    // Called after a cell was written at column point. With a point count of 5, a write at column
    // 7 raises it to 8, or to 10 when some row already holds 10 cells. A column inside the count
    // changes nothing.
    if (point < table.GetPointCount()) return;
    uint32_t longest = point + 1;
    for (uint32_t r = 0; r < table.GetSize(); ++r) longest = std::max(longest, table.RowAt(r)->GetSize());
    table.SetPointCount(longest);
}

// Gives whether the cell is held, and its value. A missing row or a column past the row's end
// gives false with a default value, so rows of unequal length can be read without growing them.
template <typename Table>
auto cellOf(const Table& table, int row, int col) {
    const auto* cells = table.RowAt(static_cast<uint32_t>(row));
    using Value = decltype(cells->GetAt(0));
    if (!cells || static_cast<uint32_t>(col) >= cells->GetSize()) return std::pair<bool, Value>(false, Value());
    return std::pair<bool, Value>(true, cells->GetAt(static_cast<uint32_t>(col)));
}

int clampCount(int count, int most) { return std::clamp(count, 0, most); }

}  // namespace

std::string FormatGridNumber(double value) {
    if (!std::isfinite(value)) return "0";
    std::string text = fixednumber::Trimmed(value, 5);
    // A small value that five decimals would show short of its figures (1e-07 as 0, as
    // an empty cell; 0.0000123 as 0.00001) shows six of them.
    double shown = 0;
    // The text is read back to see whether the fixed form lost anything: 0.025 comes back equal
    // and is kept, while 0.0000123 shows as 0.00001, differs and takes six figures. From 0.1 up,
    // rounding to five decimals is accepted.
    if (value != 0 && std::fabs(value) < 0.1 && !(fixednumber::Parse(text, shown) && shown == value))
        text = fixednumber::Significant(value, 6);
    // Huge values would take more digits than a cell holds: exponent form, which
    // reads back as the same value.
    if (text.size() > kMaxFormatted) return fixednumber::Shortest(value);
    return text;
}

GridShape EditorShape(const CGraph& g, int kind) {
    // Counts are clamped before use, so a negative count gives an empty region and a large chart
    // shows only its first 80 sets and 100 points.
    const int sets = clampCount(g.NumSets, kMaxSets), points = clampCount(g.NumPoints, kMaxPoints);
    const int type = g.GraphType;
    GridShape shape;
    switch (kind) {
    case 1: case 3: case 8: case 13: case 14: case 15: case 16: case 17: case 19:
        shape = {sets, points};
        if (kind == 1 && type == 12) shape.rows = 1;
        if ((kind == 3 || kind == 8) && type == 22) shape.cols = 1;
        if (kind == 8 && (type == 3 || type == 4 || type == 8 || type == 11 || type == 17 || type == 18 || type == 19))
            shape.rows = 1;
        break;
    case 4: shape = {1, clampCount(g.GetPointCount(4), kMaxTexts)}; break;
    case 5:
        // An odd dimension gives one text for each point, an even one for each set, and an overlay
        // adds one more: 4 sets, an even dimension and an overlay give 5 columns. The extra column
        // comes after the clamping, so 100 points can give 101.
        shape = {1, g.GetDataDimension(5) % 2 ? points : sets};
        if (g.HasOverlay()) ++shape.cols;
        break;
    case 11: shape = {g.OverlayGraph == 2 ? 2 : 1, clampCount(g.GetPointCount(11), kMaxTexts)}; break;
    case 12: shape = {1, g.GetDataDimension(12) % 2 ? clampCount(g.GetPointCount(12), kMaxTexts) : sets}; break;
    case 18: shape = {sets, points}; break;
    default: break;
    }
    return shape;
}

CEditPropPage::CEditPropPage(CGraph* chart, CWnd* parent, int kind, UINT captionId)
    : CDialog(IDD_DATA_EDITOR, parent), m_chart(chart), m_kind(kind), m_callerCaptionId(captionId) {}

INT_PTR CEditPropPage::DoModal() {
    CThreadWindowsDisabled disabled;
    return CDialog::DoModal();
}

BOOL CEditPropPage::OnInitDialog() {
    // The base call comes first: it leads to load(), which sets m_captionId and creates the grid,
    // both used below.
    CDialog::OnInitDialog();
    m_chart->CenterDialog(m_hWnd);
    SetWindowText(SheetString(m_captionId).c_str());
    // The user starts typing at the top left cell.
    ::SetFocus(m_grid.GetSafeHwnd());
    return FALSE;
}

void CEditPropPage::DoDataExchange(CDataExchange* exchange) {
    if (exchange->m_bSaveAndValidate)
        store(exchange);
    else
        load();
}

std::string CEditPropPage::chartText(int row, int col) const {
    CGraph& g = *m_chart;
    if (const CGraphDoubleTable* numbers = numberTable(g, m_kind)) {
        const auto [held, value] = cellOf(*numbers, row, col);
        const std::string text = held ? FormatGridNumber(value) : "";
        // A 0 is shown as an empty cell, and numbersOf reads an empty cell as 0 again. The
        // system's punctuation is put in last, after the test against the fixed form.
        return text == "0" ? "" : GraphPunctuation::System().Written(text);
    }
    if (const CGraphIntTable* ints = intTable(g, m_kind)) {
        const auto [held, value] = cellOf(*ints, row, col);
        return held && value ? std::to_string(value) : "";
    }
    if (const CGraphStringArray* list = textList(g, m_kind))
        return row == 0 ? std::string(static_cast<const char*>(list->GetAt(static_cast<uint32_t>(col)))) : "";
    if (const CGraphStringTable* texts = textTable(g, m_kind)) {
        const auto [held, value] = cellOf(*texts, row, col);
        return held ? std::string(static_cast<const char*>(value)) : "";
    }
    return {};
}

bool CEditPropPage::numbers() const { return numberTable(*m_chart, m_kind) || intTable(*m_chart, m_kind); }

void CEditPropPage::writeChart(int row, int col, const std::string& text, double number) {
    CGraph& g = *m_chart;
    const auto r = static_cast<uint32_t>(row), c = static_cast<uint32_t>(col);
    if (CGraphDoubleTable* numbers = numberTable(g, m_kind)) {
        numbers->GetRow(r).ElementAt(c) = number;
        coverPoint(*numbers, c);
    } else if (CGraphIntTable* ints = intTable(g, m_kind)) {
        // Fractions are cut toward zero, 2.9 to 2 and -2.9 to -2. The limits are applied while the
        // value is still a double, because converting one outside the int32 range is undefined.
        ints->GetRow(r).ElementAt(c) = static_cast<int32_t>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0));
        coverPoint(*ints, c);
    } else if (CGraphStringArray* list = textList(g, m_kind)) {
        if (row == 0) list->SetAtGrow(c, text.c_str());
    } else if (CGraphStringTable* texts = textTable(g, m_kind)) {
        texts->GetRow(r).SetAtGrow(c, text.c_str());
        coverPoint(*texts, c);
    }
}

bool CEditPropPage::chartEmpty() const {
    CGraph& g = *m_chart;
    if (const CGraphDoubleTable* numbers = numberTable(g, m_kind)) return numbers->GetSize() == 0;
    if (const CGraphIntTable* ints = intTable(g, m_kind)) return ints->GetSize() == 0;
    if (const CGraphStringArray* list = textList(g, m_kind)) return list->GetSize() == 0;
    if (const CGraphStringTable* texts = textTable(g, m_kind)) return texts->GetSize() == 0;
    return false;
}

void CEditPropPage::load() {
    m_captionId = m_callerCaptionId ? m_callerCaptionId : defaultCaption(m_kind);
    const GridShape shape = EditorShape(*m_chart, m_kind);
    m_rows = shape.rows;
    m_cols = shape.cols;
    m_shown.clear();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) m_shown.push_back(chartText(r, c));
    m_cleared = false;
    if (!m_grid.GetSafeHwnd()) {
        HWND placeholder = ::GetDlgItem(m_hWnd, IDC_EDITOR_GRID);
        RECT rect = {};
        ::GetClientRect(placeholder, &rect);
        m_grid.Create("", 0x50000000, rect, placeholder, static_cast<UINT>(-1));
    }
    fill();
    Grid().SetNotify(m_hWnd, WM_GRID_POSITION);
}

void CEditPropPage::fill() {
    CGrid& grid = Grid();
    grid.SetRows(m_rows);
    grid.SetCols(m_cols);
    // Only texts that are not empty are set below, so cells left from an earlier fill have to go
    // first.
    grid.Cells().RemoveAll();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            const std::string& text = m_shown[static_cast<size_t>(r * m_cols + c)];
            if (!text.empty()) grid.Cells().GetRow(static_cast<uint32_t>(r)).SetAtGrow(static_cast<uint32_t>(c), text.c_str());
        }
    grid.Invalidate();
}

std::vector<double> CEditPropPage::numbersOf(CDataExchange* exchange, const std::vector<std::string>& texts) {
    // One entry for each text, so store() can use the same index for both. Entries stay 0 for the
    // kinds of texts and for cells that will not be written.
    std::vector<double> out(texts.size(), 0.0);
    if (!numbers()) return out;
    const GraphPunctuation punctuation = GraphPunctuation::System();
    // Marks of single points are whole numbers of 32 bits.
    const double largest = intTable(*m_chart, m_kind) ? 2147483647.0 : DBL_MAX;
    for (size_t i = 0; i < texts.size(); ++i) {
        const bool written = m_cleared || texts[i] != m_shown[i];
        if (!written) continue;
        // An empty cell is 0.
        const TypedNumber read = ReadTypedNumber(texts[i], punctuation);
        const std::string refusal = read.kind == TypedNumber::Empty ? std::string() : TypedNumberRefusal(texts[i], read, punctuation, largest);
        if (refusal.empty()) {
            out[i] = read.value;
            continue;
        }
        CGrid& grid = Grid();
        // The flat index is turned back into row and column: with 4 columns, entry 6 is row 1,
        // column 2. The cell is opened first because its editor window is what m_hWndLastControl
        // has to name.
        grid.EditCell(static_cast<int>(i) / m_cols, static_cast<int>(i) % m_cols);
        exchange->m_hWndLastControl = grid.Editor().GetSafeHwnd();
        exchange->m_prompt = ChartPrompt;
        exchange->Prompt(refusal.c_str());
        exchange->Fail();
    }
    return out;
}

void CEditPropPage::store(CDataExchange* exchange) {
    if (!numbers() && !textList(*m_chart, m_kind) && !textTable(*m_chart, m_kind)) return;
    CGrid& grid = Grid();
    // Text still in the open cell editor has to reach the grid before the cells are read.
    grid.Commit();
    std::vector<std::string> texts;
    bool blank = true;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            texts.push_back(grid.CellText(r, c));
            blank = blank && texts.back().empty();
        }
    // Every cell is read before anything is written: a refusal changes nothing.
    const std::vector<double> read = numbersOf(exchange, texts);
    CGraph& g = *m_chart;
    g.SetRandomData(0);
    // A blank grid resets the kind as a whole if Reset was used or the chart held nothing. Cells
    // emptied by hand over existing data are written one by one instead, as 0 or as empty text.
    if (blank && (m_cleared || chartEmpty())) {
        g.DataReset(static_cast<int16_t>(m_kind));
    } else {
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_cols; ++c) {
                const size_t i = static_cast<size_t>(r * m_cols + c);
                // 1/3 is shown as 0.33333; left untouched, its text equals m_shown and the chart
                // keeps the full value.
                if (m_cleared || texts[i] != m_shown[i]) writeChart(r, c, texts[i], read[i]);
            }
    }
    // The stored texts become the new reference, so a second Apply writes only what was edited
    // since.
    m_shown = std::move(texts);
    m_cleared = false;
    g.SetModified(1);
    g.DoDrawMode(g.GetDrawMode());
}

void CEditPropPage::resetGrid() {
    CGrid& grid = Grid();
    grid.Reset();
    grid.Cells().RemoveAll();
    // The chart is untouched until the next store. m_shown keeps the old texts, so without this
    // flag a cell retyped as before would count as unchanged and be skipped.
    m_cleared = true;
    grid.SetRows(m_rows);
    grid.SetCols(m_cols);
    grid.Invalidate();
}

void CEditPropPage::OnOK() {
    CDialog::OnOK();
    m_chart->RememberPosition(m_hWnd);
}

void CEditPropPage::OnCancel() {
    m_chart->RememberPosition(m_hWnd);
    CDialog::OnCancel();
}

bool CEditPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EDITOR_APPLY) {
        // When a cell was refused the button keeps its text. After a successful Apply it reads
        // Close, since the stored data stays when the dialog is left.
        if (UpdateData(true)) ::SetDlgItemTextA(m_hWnd, IDCANCEL, SheetString(IDS_SHEET_CLOSE).c_str());
        return true;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EDITOR_RESET) {
        resetGrid();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

bool CEditPropPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_GRID_POSITION) return CDialog::OnMessage(message, wParam, lParam, result);
    char text[32];
    // Positions count from 0 and are shown from 1, so 0 and 0 appear as (1,1). The casts to short
    // keep a negative half negative: -1 shows as 0.
    std::snprintf(text, sizeof text, "(%d,%d)", static_cast<short>(LOWORD(lParam)) + 1, static_cast<short>(HIWORD(lParam)) + 1);
    ::SetDlgItemTextA(m_hWnd, IDC_EDITOR_POSITION, text);
    *result = 0;
    return true;
}
