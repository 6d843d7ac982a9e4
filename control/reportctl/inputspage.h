// The Data page of the control's sheet in inputs mode: every input of the report paired
// with a column of the data source (proposed by name, chosen in a list of the columns
// of the input's type), and on OK the report's inputs deleted, renamed and created to
// match the pairs.
#pragma once
#include <cstdint>
#include <vector>

#include "reportsheet.h"

constexpr int HVC_INPUT_PAIRS = 2052, HVC_INPUT_COLUMN = 2100, HVC_INPUT_TYPE = 2113;
constexpr UINT HVIDS_NO_COLUMN = 1500;      // "?"
constexpr UINT HVIDS_RENAME_PREFIX = 1501;  // "__________"

// An input of the report and the source column paired with it.
struct InputPair {
    CString input;
    int32_t type;
    CString column;
};

// The input's name less its trailing digits.
CString StripTrailingDigits(const char* name);
// Pairs each input with the column of exactly its name, else with the text for none.
void PairInputsByName(std::vector<InputPair>& pairs, const SourceInputList& sources, const char* none);
// Gives each unpaired input the first free column of its type whose name begins with
// the input's name, then holds it later on, then the same for the name less its
// trailing digits. True when any input got a column.
bool ProposeColumns(std::vector<InputPair>& pairs, const SourceInputList& sources, const char* none);

class CReportInputsPage : public CReportPropPage {
public:
    CReportInputsPage(CReportCtlProperties* properties, CGREReport* report, SourceInputList* sources);
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // The combo box: the text for none and the free columns of the type (the selected
    // line's own column too).
    void FillColumnCombo(int32_t type);
    CString ComboSelection() const;
    // "DateTime", "Number", "String", "Object", or "" for another type.
    static CString TypeName(int32_t type);
    CString ColumnOf(int line) const;
    CString SelectedColumn() const;
    CString InputOf(int line) const;
    CString SelectedInput() const;
    // A line's pair written into the list, its selection kept.
    void SetLine(int line, const char* input, const char* column);
    void SetSelectedLine(const char* column);

    // Taken when the page is left, in line order; emptied by Cancel.
    std::vector<CString> m_inputNames;
    std::vector<CString> m_columnNames;
    CString m_noColumn;
    CGREReport* m_report;
    SourceInputList* m_sources;
    // The report's inputs, one for each line.
    CPtrList m_inputs;
    CListBox m_list;
    CComboBox m_combo;
    CEdit m_type;

private:
    int32_t typeOfLine(int line) const;
    void showLine();
};

// Applies the pairs the page was left with: unpaired inputs destroyed, the others
// renamed to their columns through temporary names (so that swapped names never meet),
// and an input made for every source column that none has. 1; nothing changes without
// source inputs.
int ApplyReportInputs(CReportCtlProperties* properties, CGREReport* report, CReportInputsPage* page);
