/*
 * Keeps the pairs as text while the page is open: a line of the list box holds an input, a tab and
 * its column, and the handlers read and rewrite those lines. OnInitDialog fills them from exact
 * name matches and then from proposals, and a choice in the combo box replaces the selected line.
 * OnKillActive copies the lines into two parallel vectors, and ApplyReportInputs works from those
 * copies, not from the controls, so the page must be left before its choices can count. Line i of
 * the list and entry i of m_inputs must stand for the same input throughout.
 */
#include "inputspage.h"

#include <cstring>

#include "cgreinput.h"
#include "cgrereport.h"

namespace {

// The list stores 32-bit input handles in pointer-sized slots. They are numbers, not addresses, so
// they are converted back here and must not be dereferenced.
uint32_t handleOf(const CPtrList& list, int index) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list.GetAt(size_t(index))));
}

bool columnInUse(const std::vector<InputPair>& pairs, const char* column) {
    for (const InputPair& pair : pairs)
        if (std::strcmp(pair.column, column) == 0) return true;
    return false;
}

// The line's text: the input, a tab, the column.
CString lineText(const char* input, const char* column) {
    CString text(input);
    text += "\t";
    text += column;
    return text;
}

// The part of a line before (or after) its tab.
CString linePart(const CString& line, bool column) {
    // The first tab divides the line: "City\tTown" has its tab at offset 4, which gives "City" and
    // "Town". A line without a tab counts as an input with an empty column.
    const char* text = line;
    const char* tab = std::strchr(text, '\t');
    if (!tab) return column ? CString() : line;
    return column ? CString(tab + 1) : CString(text, int(tab - text));
}

}  // namespace

CString StripTrailingDigits(const char* name) {
    // "Item12" shrinks from length 6 to 4 and gives "Item"; "2024" shrinks to nothing and gives an
    // empty text, which callers must expect.
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9') --length;
    return CString(name, int(length));
}

void PairInputsByName(std::vector<InputPair>& pairs, const SourceInputList& sources, const char* none) {
    // Only the name is compared here, not the data type, so an input can end up paired with a
    // column of another type. ProposeColumns does check the type.
    for (InputPair& pair : pairs) pair.column = sources.Find(pair.input) ? pair.input : CString(none);
}

bool ProposeColumns(std::vector<InputPair>& pairs, const SourceInputList& sources, const char* none) {
    bool proposed = false;
    // Passes 0 and 1 use the full name, 2 and 3 the shortened one; the even passes match at the
    // beginning, the odd ones inside. The passes are the outer loop so that a better kind of match
    // for any input takes a column before a weaker match for another can. "City2" looks for "City"
    // only from pass 2 on.
    for (int pass = 0; pass < 4; ++pass) {
        const bool inside = pass % 2 == 1, shortened = pass >= 2;
        for (InputPair& pair : pairs) {
            if (std::strcmp(pair.column, none) != 0) continue;
            const CString name = shortened ? StripTrailingDigits(pair.input) : pair.input;
            // The shortened passes are for names that end in digits; a name made of
            // digits alone would match every column.
            if (shortened && (name.GetLength() == pair.input.GetLength() || name.IsEmpty())) continue;
            int position = 0;
            while (const SourceInputRecord* source = inside ? sources.FindNextInside(position, name)
                                                            : sources.FindNextBeginning(position, name)) {
                // A candidate of the wrong type or already taken only moves the search on from
                // position. Columns given earlier in this same call count as taken, so when two
                // inputs suit one column, the earlier pair in the vector gets it within a pass.
                if (source->GetDataType() != pair.type || columnInUse(pairs, source->GetColumnName())) continue;
                pair.column = source->GetColumnName();
                proposed = true;
                break;
            }
        }
    }
    return proposed;
}

CReportInputsPage::CReportInputsPage(CReportCtlProperties* properties, CGREReport* report, SourceInputList* sources)
    : CReportPropPage(HVDLG_DATASOURCE, 1147, properties), m_noColumn(ClLoadString(HVIDS_NO_COLUMN)),
      m_report(report), m_sources(sources) {
    // The text for none must not be empty: OnCommand ignores an empty combo selection, and
    // ApplyReportInputs passes over pairs with an empty column, so an input could no longer be
    // unpaired.
    if (m_noColumn.IsEmpty()) m_noColumn = "?";
}

CString CReportInputsPage::TypeName(int32_t type) {
    switch (type) {
    case GRE_TYPE_DATE: return ClLoadString(1400);
    case GRE_TYPE_NUMBER: return ClLoadString(1401);
    case GRE_TYPE_STRING: return ClLoadString(1403);
    case GRE_TYPE_OBJECT: return ClLoadString(1402);
    default: return CString();
    }
}

CString CReportInputsPage::InputOf(int line) const { return linePart(m_list.GetText(line), false); }
CString CReportInputsPage::ColumnOf(int line) const { return linePart(m_list.GetText(line), true); }
CString CReportInputsPage::SelectedInput() const {
    const int line = m_list.GetCurSel();
    return line >= 0 ? InputOf(line) : CString();
}
CString CReportInputsPage::SelectedColumn() const {
    const int line = m_list.GetCurSel();
    return line >= 0 ? ColumnOf(line) : CString();
}

CString CReportInputsPage::ComboSelection() const {
    const int at = m_combo.GetCurSel();
    return at >= 0 ? m_combo.GetLBText(at) : CString();
}

int32_t CReportInputsPage::typeOfLine(int line) const {
    const uint32_t input = handleOf(m_inputs, line);
    return input ? CGREInput(m_report, input).GetDataType() : 0;
}

void CReportInputsPage::SetLine(int line, const char* input, const char* column) {
    // The text of a list box line can't be changed in place, so the line is deleted and inserted
    // again at the same index. Deleting the selected line loses the selection, which is why it is
    // noted first.
    const bool selected = m_list.GetCurSel() == line;
    m_list.DeleteString(line);
    m_list.InsertString(line, lineText(input, column));
    if (selected) m_list.SetCurSel(line);
}

void CReportInputsPage::SetSelectedLine(const char* column) {
    const int line = m_list.GetCurSel();
    if (line >= 0) SetLine(line, InputOf(line), column);
}

void CReportInputsPage::FillColumnCombo(int32_t type) {
    m_combo.ResetContent();
    m_combo.AddString(m_noColumn);
    const int lines = m_list.GetCount();
    for (int i = 0; i < m_sources->GetCount(); ++i) {
        const SourceInputRecord* source = m_sources->GetAt(i);
        if (source->GetDataType() != type) continue;
        bool used = false;
        // Every line is searched, the selected one included, so a column paired anywhere is left
        // out of the choices.
        for (int line = 0; line < lines && !used; ++line) used = ColumnOf(line) == source->GetColumnName();
        if (!used) m_combo.AddString(source->GetColumnName());
    }
    const CString own = SelectedColumn();
    // The selected line's own column was left out above as used, or because its type differs after
    // a match by name alone. Without this the combo box could not show the current pairing.
    if (!own.IsEmpty() && m_combo.FindStringExact(-1, own) < 0) m_combo.AddString(own);
    m_combo.SetCurSel(m_combo.FindStringExact(-1, own));
}

void CReportInputsPage::showLine() {
    const int line = m_list.GetCurSel();
    const int32_t type = line >= 0 ? typeOfLine(line) : 0;
    m_type.SetWindowText(line >= 0 ? TypeName(type) : CString());
    if (line >= 0)
        FillColumnCombo(type);
    else
        m_combo.ResetContent();
}

BOOL CReportInputsPage::OnInitDialog() {
    // Filling the controls must not by itself count as a change, so the state on entry is noted
    // here and put back below unless a column was proposed.
    const bool modified = IsModified();
    m_list.Attach(::GetDlgItem(m_hWnd, HVC_INPUT_PAIRS));
    m_combo.Attach(::GetDlgItem(m_hWnd, HVC_INPUT_COLUMN));
    m_type.Attach(::GetDlgItem(m_hWnd, HVC_INPUT_TYPE));
    CReportPropPage::OnInitDialog();

    // One tab stop at half the list's width, in dialog units (quarters of the base unit;
    // multiplied first so that a base unit that is no multiple of four loses nothing).
    RECT client{};
    ::GetClientRect(m_list.m_hWnd, &client);
    const int baseUnit = LOWORD(GetDialogBaseUnits());
    // With 300 pixels of client width, a 17 pixel scroll bar and a base unit of 8, this is 281 * 4
    // / 8 / 2 = 70 dialog units, or 140 pixels. The check on baseUnit avoids a division by zero.
    int stop = (client.right - GetSystemMetrics(SM_CXVSCROLL) - 2) * 4 / (baseUnit > 0 ? baseUnit : 1) / 2;
    m_list.SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));

    m_inputs.RemoveAll();
    m_report->GetInputs(m_inputs);
    std::vector<InputPair> pairs;
    // The pairs are built in the order of m_inputs and the lines added in the same order, because
    // typeOfLine finds an input's handle by its line number.
    for (int i = 0; i < m_inputs.GetCount(); ++i) {
        CString name;
        CGREInput input(m_report, handleOf(m_inputs, i));
        input.GetName(name);
        pairs.push_back({name, input.GetDataType(), CString()});
    }
    PairInputsByName(pairs, *m_sources, m_noColumn);
    for (const InputPair& pair : pairs) m_list.AddString(lineText(pair.input, pair.column));
    if (ProposeColumns(pairs, *m_sources, m_noColumn)) {
        // Proposals are made after the list is filled, so only the lines whose column has changed
        // are rewritten. They count as a modification even though the user has touched nothing.
        for (int i = 0; i < int(pairs.size()); ++i)
            if (ColumnOf(i) != pairs[size_t(i)].column) SetLine(i, pairs[size_t(i)].input, pairs[size_t(i)].column);
        SetModified(true);
    } else {
        SetModified(modified);
    }
    m_list.SetCurSel(0);
    showLine();
    return TRUE;
}

BOOL CReportInputsPage::OnKillActive() {
    // The page can be left several times, so the copies start empty each time; otherwise old lines
    // would pile up in front of the new ones.
    m_inputNames.clear();
    m_columnNames.clear();
    for (int line = 0; line < m_list.GetCount(); ++line) {
        m_inputNames.push_back(InputOf(line));
        m_columnNames.push_back(ColumnOf(line));
    }
    return TRUE;
}

void CReportInputsPage::OnCancel() {
    // With both vectors empty, ApplyReportInputs has no pair to destroy or rename an input for.
    m_inputNames.clear();
    m_columnNames.clear();
}

bool CReportInputsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == HVC_INPUT_PAIRS && code == LBN_SELCHANGE) {
        showLine();
        return true;
    }
    if (id == HVC_INPUT_COLUMN && code == CBN_SELCHANGE) {
        const CString column = ComboSelection();
        // Choosing the column the line already has is no change. The combo box needs no refill
        // after a real one, since it already leaves out the columns of the other lines.
        if (m_list.GetCurSel() >= 0 && !column.IsEmpty() && column != SelectedColumn()) {
            SetSelectedLine(column);
            SetModified(true);
        }
        return true;
    }
    return CReportPropPage::OnCommand(wParam, lParam);
}

void CReportInputsPage::PostNcDestroy() {
    // The controls went with the page's window.
    m_list.Detach();
    m_combo.Detach();
    m_type.Detach();
}

int ApplyReportInputs(CReportCtlProperties* properties, CGREReport* report, CReportInputsPage* page) {
    const SourceInputList& sources = properties->m_sourceInputs;
    if (!report || sources.GetCount() == 0) return 1;
    // Without the page (not in the sheet) there are no pairs, only columns to give inputs.
    std::vector<CString> noNames, noColumns;
    std::vector<CString>& names = page ? page->m_inputNames : noNames;
    std::vector<CString>& columns = page ? page->m_columnNames : noColumns;
    const CString none = page ? page->m_noColumn : CString();
    // The two vectors are read side by side, so the shorter one sets the limit.
    const size_t count = names.size() < columns.size() ? names.size() : columns.size();
    CPtrList inputs;
    report->GetInputs(inputs);

    // Inputs without a column go.
    for (size_t i = 0; i < count; ++i) {
        if (columns[i] != none) continue;
        const uint32_t found = FindInputByName(report, inputs, names[i]);
        if (found) {
            CGREInput(report, found).Destroy();
            // The handle also leaves the local list, so that the searches by name below don't come
            // upon a destroyed input.
            inputs.RemoveAt(inputs.Find(reinterpret_cast<void*>(static_cast<uintptr_t>(found))));
        }
        // An emptied pair is finished with, and the renaming loop passes over it. The vectors are
        // the page's own, so this change outlasts the call.
        names[i] = CString();
        columns[i] = CString();
    }
    // Every input to rename first takes a name that no pair has, then its column's, so
    // that two inputs that trade names never hold the same one.
    const CString prefix = ClLoadString(HVIDS_RENAME_PREFIX);
    // Zero marks a pair with nothing to rename in the second step: its name already fits, its
    // input was not found, or the temporary name was refused.
    std::vector<uint32_t> parked(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (names[i].IsEmpty() || columns[i].IsEmpty() || names[i] == columns[i]) continue;
        const uint32_t found = FindInputByName(report, inputs, names[i]);
        char temporary[64];
        // The index keeps the temporary names apart. If City is to become Town and Town City, they
        // first become the prefix with 0 and with 1, and both real names are then free.
        wsprintfA(temporary, "%s%u", static_cast<const char*>(prefix), unsigned(i));
        if (found && CGREInput(report, found).SetName(temporary)) parked[i] = found;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!parked[i]) continue;
        CGREInput input(report, parked[i]);
        // A column name that the report refuses (not a name its formulas can use) leaves
        // the input its own name rather than the temporary one.
        if (input.SetName(columns[i]))
            names[i] = columns[i];
        else
            input.SetName(names[i]);
    }
    // Every source column gets an input.
    for (int i = 0; i < sources.GetCount(); ++i) {
        const SourceInputRecord* source = sources.GetAt(i);
        // This search must come after the renaming: an input that has just taken the column's name
        // is found, and no second one is made.
        if (FindInputByName(report, inputs, source->GetColumnName())) continue;
        CGREInput input(report, 0u);
        if (input.Create(source->GetColumnName(), static_cast<uint16_t>(source->GetDataType()), 0))
            inputs.AddTail(reinterpret_cast<void*>(static_cast<uintptr_t>(input.GetHandle())));
    }
    return 1;
}
