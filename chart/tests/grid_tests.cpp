// The data grid over a placeholder of a window, driven as the user drives it: clicks,
// scroll bar codes and keys to the cell editor; the current cell, the first visible row
// and column, the cell texts and the position notices afterwards.
#include <gtest/gtest.h>

#include <string>

#include "datagrid.h"

namespace {

// Puts a real grid control into a host window and sends it messages directly, so that each action
// is finished when the call returns and the grid can be questioned at once. GridHost builds the
// windows, turns cells into click points and sends scroll codes and keys; the tests then read the
// grid's state. The position notices take another path: they wait in the host window's message
// queue until notices() takes them out. Clicks are worked out from the first visible row and
// column, so a test must scroll a cell into view before it clicks there.
constexpr int kPlaceholderId = 620;

// A window with a placeholder and the grid laid over it: 20 rows by 10 columns, sized so
// that 3.5 columns and 4.5 rows show (3 whole columns, 4 whole rows).
struct GridHost {
    GridHost(int rows = 20, int cols = 10) {
        window = CreateWindowExA(0, "STATIC", "grid host", WS_POPUP | WS_VISIBLE, 20, 20, 600, 400, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, window,
                                      reinterpret_cast<HMENU>(kPlaceholderId), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(placeholder, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        const RECT rect = {0, 0, 600, 400};
        control.Create("", 0x50000000, rect, placeholder, static_cast<UINT>(-1));
        // The grid reports its current cell to the host window as message 1125, the one that
        // notices() fetches.
        grid().SetNotify(window, 1125);
        grid().SetRows(rows);
        grid().SetCols(cols);
        // The multiplication comes first, so the half column survives integer division: a column
        // of 64 gives 224, not 192. The scroll bar's width is added because the bar takes its room
        // from the window.
        const int width = grid().ColWidth() * 7 / 2 + GetSystemMetrics(SM_CXVSCROLL);
        const int height = grid().RowHeight() * 9 / 2 + GetSystemMetrics(SM_CYHSCROLL);
        SetWindowPos(grid().GetSafeHwnd(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        SetForegroundWindow(window);
        // Throws away notices left from the set-up, so that a test sees only those it causes.
        notices();
    }
    // The control goes first, while its parent still exists; destroying the host window then takes
    // the placeholder with it.
    ~GridHost() {
        control.DestroyWindow();
        DestroyWindow(window);
    }
    CGrid& grid() { return control.Grid(); }
    HWND editor() { return grid().Editor().GetSafeHwnd(); }
    // The cell under the point of the cell (row, col) as it shows now.
    void click(int row, int col) {
        // Aims 2 pixels inside the cell's top left corner. With column 7 first and columns 64
        // wide, column 8 is hit at x = 66. Cells beyond the table or the window give points too,
        // which the test of outside clicks relies on.
        const int x = (col - grid().FirstCol()) * grid().ColWidth() + 2, y = (row - grid().FirstRow()) * grid().RowHeight() + 2;
        SendMessageA(grid().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // The position travels in the high word, where the thumb codes carry it; the other codes leave
    // it 0.
    void scroll(UINT message, int code, int position = 0) {
        SendMessageA(grid().GetSafeHwnd(), message, MAKEWPARAM(code, position), 0);
    }
    // A sent key message does not change the key state, so Shift is set in the thread's keyboard
    // table beforehand and cleared afterwards, or it would still be down for the next key.
    void key(UINT key, bool shift = false) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(editor(), WM_KEYDOWN, key, 1);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // The position notices waiting, as (row, col) pairs.
    std::vector<std::pair<int, int>> notices() {
        std::vector<std::pair<int, int>> seen;
        MSG msg;
        while (PeekMessageA(&msg, window, 1125, 1125, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, 1125u);
            // The casts to short bring back negative numbers: a word of 65535 becomes -1, which
            // the grid sends when it has no current cell.
            seen.emplace_back(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        }
        return seen;
    }

    HWND window = nullptr;
    HWND placeholder = nullptr;
    CGridCtl control;
};

}  // namespace

TEST(DataGrid, ScrollCodesStayWithinTheGrid) {
    GridHost host;
    ASSERT_TRUE(host.grid().GetSafeHwnd());
    struct Case {
        const char* what;
        UINT message;
        int code, position, firstBefore, firstAfter;
    };
    // 4 whole rows of 20 show (last first row 16), 3 whole columns of 10 (last first column 7);
    // a page is one less than a screen.
    const Case cases[] = {
        {"line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0, 0},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, 0, 3},
        {"page up near the top", WM_VSCROLL, SB_PAGEUP, 0, 2, 0},
        {"page down near the end", WM_VSCROLL, SB_PAGEDOWN, 0, 15, 16},
        {"thumb beyond the end", WM_VSCROLL, SB_THUMBPOSITION, 100, 0, 16},
        {"thumb", WM_VSCROLL, SB_THUMBPOSITION, 9, 0, 9},
        {"bottom", WM_VSCROLL, SB_BOTTOM, 0, 0, 16},
        {"top", WM_VSCROLL, SB_TOP, 0, 10, 0},
        {"end of scroll does nothing", WM_VSCROLL, SB_ENDSCROLL, 0, 5, 5},
        {"line left at the start", WM_HSCROLL, SB_LINELEFT, 0, 0, 0},
        {"line right", WM_HSCROLL, SB_LINERIGHT, 0, 0, 1},
        {"page right near the end", WM_HSCROLL, SB_PAGERIGHT, 0, 6, 7},
        {"page left", WM_HSCROLL, SB_PAGELEFT, 0, 5, 3},
        {"thumb beyond the end", WM_HSCROLL, SB_THUMBPOSITION, 50, 0, 7},
        {"right end is no horizontal code", WM_HSCROLL, SB_RIGHT, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one grid, so each first brings the bar to its own starting position.
        host.scroll(c.message, SB_THUMBPOSITION, c.firstBefore);
        // Page steps are 3 rows and 2 columns: from row 15 a page down would reach 18 and stops at
        // 16, and from column 6 a page right would reach 8 and stops at 7.
        host.scroll(c.message, c.code, c.position);
        const int first = c.message == WM_VSCROLL ? host.grid().FirstRow() : host.grid().FirstCol();
        EXPECT_EQ(first, c.firstAfter);
        // The scroll bar must show the same position as the grid, not just the one asked for: a
        // thumb at 100 ends at 16.
        EXPECT_EQ(GetScrollPos(host.grid().GetSafeHwnd(), c.message == WM_VSCROLL ? SB_VERT : SB_HORZ), c.firstAfter);
    }
}

TEST(DataGrid, KeysMoveBetweenCellsAndScrollAtTheEdges) {
    struct Case {
        const char* what;
        int firstRow, firstCol, row, col;
        UINT key;
        bool shift;
        int rowAfter, colAfter, firstRowAfter, firstColAfter;
    };
    // A move into a row or column that shows only in part scrolls just far enough to show it
    // whole. From (3, 9) Right goes to (4, 0): row 4 is the cut one, so the first row becomes 1,
    // and the first column returns to 0.
    const Case cases[] = {
        {"right", 0, 0, 0, 0, VK_RIGHT, false, 0, 1, 0, 0},
        {"right into the cut column scrolls one", 0, 0, 0, 2, VK_RIGHT, false, 0, 3, 0, 1},
        {"right at the end of a row: next row's start", 0, 7, 0, 9, VK_RIGHT, false, 1, 0, 0, 0},
        {"right at the end of a row low down scrolls a row", 0, 7, 3, 9, VK_RIGHT, false, 4, 0, 1, 0},
        {"right at the last cell does nothing", 16, 7, 19, 9, VK_RIGHT, false, 19, 9, 16, 7},
        {"tab moves right", 0, 0, 1, 1, VK_TAB, false, 1, 2, 0, 0},
        {"shift tab moves left", 0, 0, 1, 1, VK_TAB, true, 1, 0, 0, 0},
        {"left at the first cell does nothing", 0, 0, 0, 0, VK_LEFT, false, 0, 0, 0, 0},
        {"left in the first column goes up", 2, 0, 2, 0, VK_LEFT, false, 1, 0, 1, 0},
        {"left from the first shown column scrolls one", 0, 3, 0, 3, VK_LEFT, false, 0, 2, 0, 2},
        {"up at the top does nothing", 0, 0, 0, 1, VK_UP, false, 0, 1, 0, 0},
        {"up from the first shown row scrolls one", 5, 0, 5, 1, VK_UP, false, 4, 1, 4, 0},
        {"down at the last row does nothing", 16, 0, 19, 0, VK_DOWN, false, 19, 0, 16, 0},
        {"down to the cut row scrolls one", 0, 0, 3, 0, VK_DOWN, false, 4, 0, 1, 0},
        {"down inside the screen", 0, 0, 1, 2, VK_DOWN, false, 2, 2, 0, 0},
        {"home goes to the first column", 0, 3, 2, 5, VK_HOME, false, 2, 0, 0, 0},
        {"home in the first column goes to the top", 4, 0, 6, 0, VK_HOME, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid for each case keeps the current cell and the editor of one case out of the
        // next.
        GridHost host;
        host.scroll(WM_VSCROLL, SB_THUMBPOSITION, c.firstRow);
        host.scroll(WM_HSCROLL, SB_THUMBPOSITION, c.firstCol);
        host.click(c.row, c.col);
        // The start must hold before the key is sent, or the results below would say nothing about
        // the key.
        ASSERT_EQ(host.grid().CurrentRow(), c.row);
        ASSERT_EQ(host.grid().CurrentCol(), c.col);
        host.key(c.key, c.shift);
        EXPECT_EQ(host.grid().CurrentRow(), c.rowAfter);
        EXPECT_EQ(host.grid().CurrentCol(), c.colAfter);
        EXPECT_EQ(host.grid().FirstRow(), c.firstRowAfter);
        EXPECT_EQ(host.grid().FirstCol(), c.firstColAfter);
        EXPECT_EQ(GetFocus(), host.editor());
    }
}

TEST(DataGrid, TypedTextGrowsTheTableAndKeepsAtMost79Characters) {
    GridHost host;
    EXPECT_EQ(host.grid().Cells().GetSize(), 0u);
    host.click(2, 2);
    host.click(1, 1);  // leaving an untouched cell makes no cell
    EXPECT_EQ(host.grid().Cells().GetSize(), 0u);
    host.scroll(WM_HSCROLL, SB_THUMBPOSITION, 7);
    host.click(3, 8);
    SetWindowTextA(host.editor(), "north");
    host.key(VK_DOWN);
    EXPECT_EQ(host.grid().CellText(3, 8), "north");
    // Rows and cells count from 0, so text at (3, 8) needs at least 4 rows and 9 cells in that
    // row.
    EXPECT_GE(host.grid().Cells().GetSize(), 4u);
    EXPECT_GE(host.grid().Cells().RowAt(3)->GetSize(), 9u);

    // One character more than a cell keeps. SetWindowTextA is not held back by an edit control's
    // typing limit, so the text really arrives with 80.
    SetWindowTextA(host.editor(), std::string(80, 'x').c_str());
    host.key(VK_UP);
    EXPECT_EQ(host.grid().CellText(4, 8), std::string(79, 'x'));
    // Coming back shows the text, all of it selected.
    EXPECT_EQ(host.grid().CurrentRow(), 3);
    char text[16] = {};
    GetWindowTextA(host.editor(), text, sizeof text);
    EXPECT_STREQ(text, "north");
    DWORD start = 0, end = 0;
    SendMessageA(host.editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    // Losing the focus to another window commits too.
    SetWindowTextA(host.editor(), "south");
    SetFocus(host.window);
    EXPECT_EQ(host.grid().CellText(3, 8), "south");
}

TEST(DataGrid, ClickOutsideTheGridChangesNothing) {
    GridHost host(3, 2);
    host.click(1, 1);
    HWND editor = host.editor();
    // With no editor open, the comparisons below would match null with null and prove nothing.
    ASSERT_TRUE(editor);
    host.notices();
    // With 3 rows and 2 columns, the first point lies one row below the table, the second one
    // column to its right, and the third is beyond both.
    for (const auto& [row, col] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{5, 5}}) {
        host.click(row, col);
        EXPECT_EQ(host.editor(), editor);
        EXPECT_EQ(host.grid().CurrentRow(), 1);
        EXPECT_EQ(host.grid().CurrentCol(), 1);
    }
    EXPECT_TRUE(host.notices().empty());
}

TEST(DataGrid, EnterTogglesEditingModeWhereArrowsMoveTheCaret) {
    GridHost host;
    host.click(1, 1);
    SetWindowTextA(host.editor(), "12345");
    host.key(VK_RETURN);
    EXPECT_TRUE(host.grid().Editor().EditingMode());
    // From position 2, Left goes to 1, Home to 0 and Right to 1 again. Outside editing mode the
    // same keys would have changed the cell.
    SendMessageA(host.editor(), EM_SETSEL, 2, 2);
    host.key(VK_LEFT);
    host.key(VK_HOME);
    host.key(VK_RIGHT);
    EXPECT_EQ(host.grid().CurrentRow(), 1);
    EXPECT_EQ(host.grid().CurrentCol(), 1);
    DWORD start = 0;
    SendMessageA(host.editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 1u) << "the caret went home, then one right";
    host.key(VK_RETURN);
    EXPECT_FALSE(host.grid().Editor().EditingMode());
    // Editing mode is turned on once more to show that Up still leaves the cell, commits its text
    // and ends the mode.
    host.key(VK_RETURN);
    host.key(VK_UP);
    EXPECT_FALSE(host.grid().Editor().EditingMode());
    EXPECT_EQ(host.grid().CurrentRow(), 0);
    EXPECT_EQ(host.grid().CellText(1, 1), "12345");
    // Inside a dialog this answer makes Tab, Enter and the arrows reach the editor instead of
    // moving the focus between controls.
    EXPECT_EQ(SendMessageA(host.editor(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST(DataGrid, SizesOutsideZeroTo1000AreIgnored) {
    GridHost host;
    // Both values lie one step outside the range, and the old sizes must stay; the ends
    // themselves, 1000 and 0, are accepted below.
    for (int n : {1001, -1}) {
        host.grid().SetRows(n);
        host.grid().SetCols(n);
        EXPECT_EQ(host.grid().Rows(), 20);
        EXPECT_EQ(host.grid().Cols(), 10);
    }
    host.grid().SetRows(1000);
    host.grid().SetCols(0);
    EXPECT_EQ(host.grid().Rows(), 1000);
    EXPECT_EQ(host.grid().Cols(), 0);
}

TEST(DataGrid, TellsItsOwnerTheCurrentCell) {
    GridHost host;
    host.scroll(WM_VSCROLL, SB_THUMBPOSITION, 10);
    host.click(12, 2);
    host.key(VK_RIGHT);
    // The list is compared whole, so the scroll before the click must have sent no notice of its
    // own.
    EXPECT_EQ(host.notices(), (std::vector<std::pair<int, int>>{{12, 2}, {12, 3}}));
    // A fresh start has no current cell; the focus then opens the top left shown cell.
    host.grid().Reset();
    EXPECT_EQ(host.notices(), (std::vector<std::pair<int, int>>{{-1, -1}}));
    EXPECT_EQ(host.grid().FirstRow(), 0);
    // The focus is first taken elsewhere, so that giving it to the control is a real change; the
    // control then hands it on to the editor it opens.
    SetFocus(host.window);
    SetFocus(host.control.GetSafeHwnd());
    EXPECT_EQ(GetFocus(), host.editor());
    EXPECT_EQ(host.notices(), (std::vector<std::pair<int, int>>{{0, 0}}));
}
