// The data grid of the chart's data-sheet editor: a spreadsheet of text cells. CGridCtl
// takes the place of a placeholder control of a dialog and hosts the CGrid, which paints
// the cells from its own string table, scrolls by whole rows and columns, and edits one
// cell at a time in a CCell floating over it. A cell's text reaches the table when its
// editor loses the focus; the grid posts its owner the current cell after each move.
#pragma once
#include <windows.h>

#include <string>

#include "clctrls.h"
#include "graphdata.h"

// The cell editor: asks for every key; in editing mode the arrows move the caret,
// otherwise they move between cells.
class CCell : public CEdit {
    DECLARE_DYNAMIC(CCell)
public:
    bool EditingMode() const { return m_editing != 0; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int m_editing = 0;
};

class CGrid : public CWnd {
    DECLARE_DYNAMIC(CGrid)
public:
    static constexpr int kMaxSize = 1000;
    static constexpr int kMaxText = 79;
    static constexpr UINT kDefaultNotice = 1125;

    CGrid() = default;
    bool Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 to 1000; other values are ignored. Either starts the grid afresh (Reset).
    void SetRows(int rows);
    void SetCols(int cols);
    void SetNotify(HWND target, UINT message);
    // Repaints all.
    void Invalidate();
    // Back to the top left without a current cell (an open editor's text is kept first).
    void Reset();
    // Takes the open editor's text (at most 79 characters) into the current cell.
    void Commit();
    // A move from the current cell by a key (Home, Left, Right, Up, Down).
    void MoveFrom(UINT key);
    // Starts editing the cell at a point of the client area (a click there); a point
    // outside the grid's rows and columns beeps and changes nothing.
    void EditAt(int x, int y);
    // Starts editing a cell of the grid, scrolled into view, its text selected.
    void EditCell(int row, int col);

    CGraphStringTable& Cells() { return m_cells; }
    // The text of a cell; empty when the table does not hold it.
    std::string CellText(int row, int col) const;
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int CurrentRow() const { return m_row; }
    int CurrentCol() const { return m_col; }
    int FirstRow() const { return m_firstRow; }
    int FirstCol() const { return m_firstCol; }
    int RowHeight() const { return m_rowHeight; }
    int ColWidth() const { return m_colWidth; }
    CCell& Editor() { return m_cell; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void measure();
    void sizing();
    void paint();
    void startEdit(int row, int col);
    void closeEditor();
    void notify() const;
    RECT cellRect(int row, int col) const;
    // Scrolls by whole rows (SB_VERT) or columns (SB_HORZ), kept within the grid.
    void scrollBy(int bar, int delta);
    void onScroll(int bar, int code, int position);
    HFONT parentFont() const;

    CGraphStringTable m_cells;
    CCell m_cell;
    int m_row = -1, m_col = -1;
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_colWidth = 1, m_rowHeight = 1;
    int m_rows = 1, m_cols = 5;
    int m_maxFirstRow = 0, m_firstRow = 0, m_maxFirstCol = 0, m_firstCol = 0;
    HWND m_notifyWindow = nullptr;
    UINT m_notifyMessage = kDefaultNotice;
    // While the editor goes: the focus it hands back is not passed on to it again.
    bool m_closing = false;
};

class CGridCtl : public CWnd {
    DECLARE_DYNAMIC(CGridCtl)
public:
    // Takes over the dialog's control that has the placeholder's id, then makes the
    // grid as its child with the same name, style, rectangle and id.
    bool Create(const char* name, DWORD style, const RECT& rect, HWND placeholder, UINT id);
    CGrid& Grid() { return m_grid; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CGrid m_grid;
};
