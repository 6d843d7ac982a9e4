// The data-sheet editor: a modal dialog in which the user types one group of the
// chart's data (its numbers or its texts, chosen by a data kind) in the data grid. OK and
// "&Apply" write the grid's region back into the chart's container of the kind and
// redraw the chart; what lies outside the region stays as it was. Numbers are shown and
// read by the system's punctuation (ReadTypedNumber); a cell that is no number, reads two
// ways or is too large is refused with a message saying so and kept open for
// correction, and nothing is written.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "cgraph.h"
#include "cldialog.h"
#include "datagrid.h"

// A number as a grid cell shows it, in the fixed form (the cell puts the system's decimal
// character in the point's place): fixed point with up to five decimals, trailing zeros
// dropped; a value below 0.1 that five decimals would show short of its figures with six
// of them ("1e-07", "4e-06", "1.23e-05"); a value too long for 30 characters in exponent
// form.
std::string FormatGridNumber(double value);

// The rows and columns the editor shows for a data kind of the chart.
struct GridShape {
    int rows = 0;
    int cols = 0;
};
GridShape EditorShape(const CGraph& chart, int kind);

class CEditPropPage : public CDialog {
public:
    // The caption from the string, or for 0 the kind's own.
    CEditPropPage(CGraph* chart, CWnd* parent, int kind, UINT captionId);
    // Runs over the thread's other windows, disabled meanwhile.
    INT_PTR DoModal() override;
    CGrid& Grid() { return m_grid.Grid(); }
    int Kind() const { return m_kind; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void load();
    void fill();
    void store(CDataExchange* exchange);
    // The cell texts that would be written back (row by row), each as its number;
    // refuses the first that is not one, kept open in the grid for correction.
    std::vector<double> numbersOf(CDataExchange* exchange, const std::vector<std::string>& texts);
    void resetGrid();
    std::string chartText(int row, int col) const;
    // Writes a cell back: its text, or for the kinds of numbers the number it reads as.
    void writeChart(int row, int col, const std::string& text, double number);
    bool numbers() const;
    bool chartEmpty() const;

    CGraph* m_chart;
    CGridCtl m_grid;
    int m_kind;
    int m_rows = 0, m_cols = 0;
    UINT m_captionId = 0;
    UINT m_callerCaptionId;
    // The texts of the region as the chart holds them now (row by row): a cell whose
    // text still reads so is not written back, so a number keeps its every digit.
    std::vector<std::string> m_shown;
    // After "&Reset": every cell of the region is written at the next store.
    bool m_cleared = false;
};
