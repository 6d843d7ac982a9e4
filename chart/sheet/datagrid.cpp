/*
 * Paints and scrolls a grid of text cells and edits them through one edit window that floats over
 * the current cell. Clicks, focus and the editor's keys lead to startEdit, which closes the open
 * editor, so that its text reaches the table under the old row and column, then opens one over the
 * new cell and posts a notice. Painting, hit testing and editor placement count from the first
 * shown row and column, which sizing and scrollBy keep within limits. Cell sizes are measured at
 * creation, before the first sizing.
 */
#include "datagrid.h"

#include <algorithm>

#include "clgdi.h"

IMPLEMENT_DYNAMIC(CCell, CEdit)
IMPLEMENT_DYNAMIC(CGrid, CWnd)
IMPLEMENT_DYNAMIC(CGridCtl, CWnd)

namespace {

constexpr DWORD kCellStyle = 0x50800080;  // child, visible, border, automatic horizontal scroll
constexpr UINT kCellId = 1;

// Dotted lines: a 50 % grey checker, rows 0x55 and 0xAA.
HBRUSH checkerBrush() {
    // CreateBitmap takes scan lines padded to a word, so the 8 pixels of a row fill one WORD.
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern; the brush itself is the caller's to delete, as
    // paint does.
    DeleteObject(pattern);
    return brush;
}

CGrid* gridOf(HWND cell) { return dynamic_cast<CGrid*>(CWnd::FromHandlePermanent(::GetParent(cell))); }

}  // namespace

// ---------------------------------------------------------------- cell editor

bool CCell::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Without this answer the dialog would use Tab, Enter and the arrows for its own navigation.
    if (message == WM_GETDLGCODE) {
        *result = DLGC_WANTALLKEYS;
        return true;
    }
    if (message == WM_CHAR && (wParam == '\t' || wParam == '\r')) {
        *result = 0;  // the key itself has acted
        return true;
    }
    if (message != WM_KEYDOWN) return CEdit::OnMessage(message, wParam, lParam, result);
    CGrid* grid = gridOf(m_hWnd);
    if (!grid) return false;
    const UINT key = static_cast<UINT>(wParam);
    *result = 0;
    switch (key) {
    case VK_TAB:
        // Set before the move, because MoveFrom can destroy this window and make another for the
        // same CCell; nothing after the call may rely on the old one.
        m_editing = 0;
        grid->MoveFrom(GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT);
        return true;
    case VK_RETURN:
        m_editing = !m_editing;
        return true;
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
        // False leaves the key to the edit control, which moves the caret.
        if (m_editing) return false;
        grid->MoveFrom(key);
        return true;
    case VK_UP:
    case VK_DOWN:
        m_editing = 0;
        grid->MoveFrom(key);
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- grid

bool CGrid::Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    static const char* const className =
        ClRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, MAKEINTRESOURCEA(32515)));  // IDC_CROSS
    return className && CWnd::Create(className, name, style, rect, parent, id);
}

void CGrid::SetRows(int rows) {
    // Zero is accepted and leaves no cell to edit. A smaller grid removes nothing from the table.
    if (rows < 0 || rows > kMaxSize) return;
    m_rows = rows;
    Reset();
}

void CGrid::SetCols(int cols) {
    if (cols < 0 || cols > kMaxSize) return;
    m_cols = cols;
    Reset();
}

void CGrid::SetNotify(HWND target, UINT message) {
    m_notifyWindow = target;
    m_notifyMessage = message;
}

void CGrid::Invalidate() {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The editor closes while m_row and m_col still name its cell, since Commit stores under them;
// then they become -1 and the owner is told.
void CGrid::Reset() {
    m_firstRow = m_firstCol = 0;
    if (m_cell.GetSafeHwnd()) {
        closeEditor();
        m_row = m_col = -1;
        notify();
    }
    if (!m_hWnd) return;
    sizing();
    Invalidate();
}

std::string CGrid::CellText(int row, int col) const {
    if (row < 0 || col < 0) return {};
    const CGraphStringArray* cells = m_cells.RowAt(static_cast<uint32_t>(row));
    if (!cells || static_cast<uint32_t>(col) >= cells->GetSize()) return {};
    return static_cast<const char*>(cells->GetAt(static_cast<uint32_t>(col)));
}

void CGrid::Commit() {
    if (!m_cell.GetSafeHwnd() || m_row < 0 || m_col < 0) return;
    char text[kMaxText + 1] = {};
    ::GetWindowTextA(m_cell.GetSafeHwnd(), text, sizeof text);
    const auto row = static_cast<uint32_t>(m_row), col = static_cast<uint32_t>(m_col);
    const CGraphStringArray* cells = m_cells.RowAt(row);
    // An empty text over a cell the table does not have yet leaves the table as it is:
    // only what is typed makes it grow.
    if (!text[0] && (!cells || col >= cells->GetSize())) return;
    // An empty text gets here only for a cell the table holds, so clearing a cell is stored too.
    m_cells.GetRow(row).SetAtGrow(col, text);
}

HFONT CGrid::parentFont() const {
    return reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
}

// With a text height of 16 and no external leading a row is 24 high; an average character width of
// 8 makes a column 96 wide. The minimum of 1 matters because sizing, painting and hit testing
// divide by both.
void CGrid::measure() {
    CClientDC dc(this);
    HGDIOBJ old = SelectObject(dc, parentFont() ? static_cast<HGDIOBJ>(parentFont()) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    m_rowHeight = std::max(1, static_cast<int>((metrics.tmHeight + metrics.tmExternalLeading) * 3 / 2));
    m_colWidth = std::max(1, static_cast<int>(12 * metrics.tmAveCharWidth));
}

void CGrid::sizing() {
    RECT client = {};
    GetClientRect(&client);
    m_clientWidth = client.right;
    m_clientHeight = client.bottom;
    // With 100 rows of 24 and a client height of 250, 10 whole rows show, so the first row can be
    // 90 at most. A taller window lowers the limit and pulls m_firstRow back. The scroll calls
    // below read the members, not copies, so after a nested call the outer one goes on with the
    // newer values.
    m_maxFirstRow = std::max(0, m_rows - m_clientHeight / m_rowHeight);
    m_firstRow = std::min(m_firstRow, m_maxFirstRow);
    m_maxFirstCol = std::max(0, m_cols - m_clientWidth / m_colWidth);
    m_firstCol = std::min(m_firstCol, m_maxFirstCol);
    // Showing or hiding a bar sizes the window again, which comes back here.
    ::SetScrollRange(m_hWnd, SB_VERT, 0, m_maxFirstRow, FALSE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_firstRow, TRUE);
    ::SetScrollRange(m_hWnd, SB_HORZ, 0, m_maxFirstCol, FALSE);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_firstCol, TRUE);
}

RECT CGrid::cellRect(int row, int col) const {
    const int x = (col - m_firstCol) * m_colWidth, y = (row - m_firstRow) * m_rowHeight;
    // One pixel more than the step, so neighbours share a border: at a width of 96 the first
    // column covers pixels 0 to 96 and the second starts at 96.
    return {x, y, x + m_colWidth + 1, y + m_rowHeight + 1};
}

void CGrid::paint() {
    CPaintDC dc(this);
    const RECT update = dc.m_ps.rcPaint;
    FillRect(dc, &update, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    HWND parent = ::GetParent(m_hWnd);
    // The parent is asked as for an edit control and may set the text colour on the way. The brush
    // stays with its owner and is not deleted here.
    auto cellBrush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), reinterpret_cast<LPARAM>(m_hWnd)));
    if (!cellBrush) cellBrush = GetSysColorBrush(COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(dc, parentFont() ? static_cast<HGDIOBJ>(parentFont()) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    HBRUSH lines = checkerBrush();
    // One row more than the division gives; the IntersectRect test drops what the update misses.
    // With rows of 24, an update from 50 to 100 visits offsets 2 to 5, and 5, which starts at 120,
    // is skipped.
    const int lastRow = std::min<int>(m_rows - 1, m_firstRow + update.bottom / m_rowHeight + 1);
    const int lastCol = std::min<int>(m_cols - 1, m_firstCol + update.right / m_colWidth + 1);
    for (int r = m_firstRow + static_cast<int>(update.top) / m_rowHeight; r <= lastRow; ++r) {
        for (int c = m_firstCol + static_cast<int>(update.left) / m_colWidth; c <= lastCol; ++c) {
            RECT cell = cellRect(r, c);
            RECT common;
            if (!IntersectRect(&common, &cell, &update)) continue;
            FillRect(dc, &cell, cellBrush);
            FrameRect(dc, &cell, lines);
            const std::string text = CellText(r, c);
            if (text.empty()) continue;
            RECT inner = {cell.left + 3, cell.top + 2, cell.right - 3, cell.bottom - 2};
            DrawTextA(dc, text.c_str(), -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    DeleteObject(lines);
    SelectObject(dc, oldFont);
}

// Posted, not sent, so the owner acts after the move is complete. The row is the low word and the
// column the high one: row 2, column 3 gives 0x00030002, and no current cell gives 0xFFFF in both.
void CGrid::notify() const {
    HWND target = m_notifyWindow ? m_notifyWindow : ::GetParent(m_hWnd);
    if (target)
        ::PostMessageA(target, m_notifyMessage, kDefaultNotice,
                       static_cast<LPARAM>(MAKELONG(static_cast<WORD>(m_row), static_cast<WORD>(m_col))));
}

// The order matters: the text is read while the window exists, a focused editor hands the focus to
// the grid before it goes, and m_closing keeps WM_SETFOCUS from giving it straight back. m_row and
// m_col are left for the caller to change.
void CGrid::closeEditor() {
    if (!m_cell.GetSafeHwnd()) return;
    Commit();
    const bool focused = ::GetFocus() == m_cell.GetSafeHwnd();
    m_closing = true;
    if (focused) ::SetFocus(m_hWnd);
    m_cell.DestroyWindow();
    m_closing = false;
}

void CGrid::EditAt(int x, int y) {
    // Division rounds toward zero, so with rows of 24 a y of -5 would give offset 0 and hit a real
    // cell.
    if (x < 0 || y < 0) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    startEdit(m_firstRow + y / m_rowHeight, m_firstCol + x / m_colWidth);
}

void CGrid::EditCell(int row, int col) {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) return;
    // The whole cell in view: its row and column neither before the first shown nor past
    // the last whole one.
    const int rowsShown = std::max(1, m_clientHeight / m_rowHeight), colsShown = std::max(1, m_clientWidth / m_colWidth);
    // With a limit of 90 and 10 rows shown, row 95 scrolls to 90 and still comes into view.
    if (row < m_firstRow || row >= m_firstRow + rowsShown) scrollBy(SB_VERT, std::min(row, m_maxFirstRow) - m_firstRow);
    if (col < m_firstCol || col >= m_firstCol + colsShown) scrollBy(SB_HORZ, std::min(col, m_maxFirstCol) - m_firstCol);
    startEdit(row, col);
}

void CGrid::startEdit(int row, int col) {
    // Tested before the open editor closes, so a refused cell leaves the current edit untouched.
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    closeEditor();
    const RECT rect = cellRect(row, col);
    // The current cell changes only once the new editor exists, and after closeEditor, whose
    // Commit needs the old one.
    if (!m_cell.CreateEx(0, "EDIT", "", kCellStyle, rect, this, kCellId)) return;
    m_row = row;
    m_col = col;
    m_cell.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(parentFont()), FALSE);
    const CGraphStringArray* cells = m_cells.RowAt(static_cast<uint32_t>(row));
    if (cells && static_cast<uint32_t>(col) < cells->GetSize()) {
        m_cell.SetWindowText(cells->GetAt(static_cast<uint32_t>(col)));
        m_cell.SetSel(0, -1);
        m_cell.SendMessage(EM_SCROLLCARET);
    }
    ::SetFocus(m_cell.GetSafeHwnd());
    notify();
}

void CGrid::scrollBy(int bar, int delta) {
    const bool rows = bar == SB_VERT;
    int& first = rows ? m_firstRow : m_firstCol;
    const int to = std::clamp(first + delta, 0, rows ? m_maxFirstRow : m_maxFirstCol);
    const int change = to - first;
    if (!change) return;
    // The new first row must stand before anything paints. ScrollWindow without a rectangle moves
    // child windows too, so an open editor travels with its cell; two rows of 24 forward move the
    // content by -48. UpdateWindow then fills the uncovered strip at once.
    first = to;
    ::ScrollWindow(m_hWnd, rows ? 0 : -change * m_colWidth, rows ? -change * m_rowHeight : 0, nullptr, nullptr);
    ::SetScrollPos(m_hWnd, bar, first, TRUE);
    UpdateWindow();
}

void CGrid::onScroll(int bar, int code, int position) {
    if (bar == SB_VERT) {
        // One row less than the whole rows shown, so that one stays in sight: 10 shown make a page
        // of 9.
        const int page = std::max(1, m_clientHeight / m_rowHeight - 1);
        switch (code) {
        case SB_LINEUP: scrollBy(SB_VERT, -1); break;
        case SB_LINEDOWN: scrollBy(SB_VERT, 1); break;
        case SB_PAGEUP: scrollBy(SB_VERT, -page); break;
        case SB_PAGEDOWN: scrollBy(SB_VERT, page); break;
        case SB_THUMBPOSITION: scrollBy(SB_VERT, position - m_firstRow); break;
        case SB_TOP: scrollBy(SB_VERT, -m_firstRow); break;
        case SB_BOTTOM: scrollBy(SB_VERT, m_maxFirstRow - m_firstRow); break;
        default: break;
        }
        return;
    }
    const int page = std::max(1, m_clientWidth / m_colWidth - 1);
    switch (code) {
    case SB_LINELEFT: scrollBy(SB_HORZ, -1); break;
    case SB_LINERIGHT: scrollBy(SB_HORZ, 1); break;
    case SB_PAGELEFT: scrollBy(SB_HORZ, -page); break;
    case SB_PAGERIGHT: scrollBy(SB_HORZ, page); break;
    case SB_THUMBPOSITION: scrollBy(SB_HORZ, position - m_firstCol); break;
    default: break;
    }
}

void CGrid::MoveFrom(UINT key) {
    if (m_row < 0 || m_col < 0) return;
    int r = m_row, c = m_col;
    const int x = (c - m_firstCol) * m_colWidth, y = (r - m_firstRow) * m_rowHeight;
    switch (key) {
    case VK_HOME:
        // Home goes to column 0 and, from there, to row 0: row 7, column 3 leads to 7, 0 and then
        // to 0, 0.
        if (c != 0) {
            c = 0;
            scrollBy(SB_HORZ, -m_firstCol);
        } else {
            r = 0;
            scrollBy(SB_VERT, -m_firstRow);
        }
        break;
    case VK_LEFT:
        if (r == 0 && c == 0) return;
        if (c > 0) {
            if (c == m_firstCol) scrollBy(SB_HORZ, -1);
            --c;
        } else {
            if (r == m_firstRow) scrollBy(SB_VERT, -1);
            --r;
        }
        break;
    case VK_UP:
        if (r == 0) return;
        if (r == m_firstRow) scrollBy(SB_VERT, -1);
        --r;
        break;
    case VK_RIGHT:
        // After the last column the move goes on at column 0 of the next row; at the last cell it
        // does nothing.
        if (c >= m_cols - 1) {
            if (r >= m_rows - 1) return;
            c = 0;
            ++r;
            scrollBy(SB_HORZ, -m_firstCol);
            if (y + 2 * m_rowHeight > m_clientHeight) scrollBy(SB_VERT, 1);
        } else {
            ++c;
            // The next cell ends two widths after x. With columns of 96 and a client width of 400,
            // a cell at 192 needs 384 and stays put, one at 288 needs 480 and scrolls by one.
            if (x + 2 * m_colWidth > m_clientWidth) scrollBy(SB_HORZ, 1);
        }
        break;
    case VK_DOWN:
        if (r >= m_rows - 1) return;
        ++r;
        if (y + 2 * m_rowHeight > m_clientHeight) scrollBy(SB_VERT, 1);
        break;
    default: return;
    }
    startEdit(r, c);
}

bool CGrid::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCellId && HIWORD(wParam) == EN_KILLFOCUS && reinterpret_cast<HWND>(lParam) == m_cell.GetSafeHwnd()) {
        Commit();
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}

bool CGrid::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_CREATE:
        measure();
        return false;
    case WM_SIZE:
        sizing();
        return true;
    case WM_PAINT:
        paint();
        return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
        onScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return true;
    case WM_LBUTTONDOWN:
        // The casts through short keep the sign, so EditAt can recognise points left of or above
        // the client area.
        EditAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return true;
    case WM_SETFOCUS:
        // While closeEditor runs, the focus must stay on the grid. Otherwise an open editor gets
        // it, and with none the first shown cell is opened.
        if (m_closing) return true;
        if (m_cell.GetSafeHwnd())
            ::SetFocus(m_cell.GetSafeHwnd());
        else
            startEdit(m_firstRow, m_firstCol);
        return true;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) != m_cell.GetSafeHwnd()) Commit();
        return true;
    default: return CWnd::OnMessage(message, wParam, lParam, result);
    }
}

// ---------------------------------------------------------------- control

bool CGridCtl::Create(const char* name, DWORD style, const RECT& rect, HWND placeholder, UINT id) {
    // The grid is made after the control is subclassed, as its child: rect counts from the
    // control's client area, and the grid's font request and default notices go to the control.
    HWND parent = ::GetParent(placeholder);
    HWND control = ::GetDlgItem(parent, ::GetDlgCtrlID(placeholder));
    if (!control || !SubclassWindow(control)) return false;
    return m_grid.Create(name, style, rect, this, id);
}

bool CGridCtl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SETFOCUS) {
        // The focus travels on from here: the grid's WM_SETFOCUS passes it to the cell editor.
        if (HWND grid = ::GetWindow(m_hWnd, GW_CHILD)) ::SetFocus(grid);
        *result = 0;
        return true;
    }
    return CWnd::OnMessage(message, wParam, lParam, result);
}
