// The report chart's field pages: categories, series, values and statistics, each
// choosing and ordering the fields of one list of the edit definition.
#include <string>

#include "chartmessages.h"
#include "graphdef.h"
#include "pagedata.h"
#include "reportids.h"
#include "reportpages.h"
#include "sheetmodule.h"
#include "wendrix.h"
#include "zorvath.h"

namespace {

// Lets the user pick, order and format the fields of one list of the edit definition per page. The
// common base keeps three things in step: the check marks of the offered list, the chosen list box
// and the definition's own list, with m_field pointing at the selected entry. A plain change of
// selection runs CheckOptions, which stores the option text in the old field, then
// SelectFieldByName, RefreshOptions and UpdateButtons, in that order. The derived pages supply the
// two lists and their own option controls through virtual methods. Edits go straight into the edit
// definition; saving the page copies it to the working one.
constexpr int kTextLimit = 79;

// A bitmap button sized to its normal face.
void sizeToFace(CBitmapButton& button) {
    BITMAP face = {};
    // Without a loaded bitmap the button keeps its template size, so callers must load the faces
    // and attach the window first.
    if (!button.m_bitmap.GetSafeHandle() || !GetObjectA(button.m_bitmap.GetSafeHandle(), sizeof face, &face)) return;
    ::SetWindowPos(button.GetSafeHwnd(), nullptr, 0, 0, face.bmWidth, face.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string comboText(HWND combo) {
    // The zeroed buffer gives an empty string when the combo has no text, and longer text is cut
    // to fit with its terminator.
    char text[CGGraphDefinition::kTextSize] = {};
    ::GetWindowTextA(combo, text, sizeof text);
    return text;
}

bool pictureAccepted(int32_t dataType, const char* text) {
    // Type 0 is tested as a number picture and type 1 as a date picture; other types have no test
    // and pass.
    if (dataType == 0) {
        ToolsPictureRequest request = {};
        ToolsPictureInit(&request);
        request.picture1 = text;
        return ToolsIsNumberPicture(&request) != FALSE;
    }
    if (dataType == 1) return ToolsIsDatePicture(text) != FALSE;
    return true;
}

}  // namespace

// Base --------------------------------------------------------------------------------------

CGGraphSubPropDlg::CGGraphSubPropDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId, Ids ids)
    : CGGraphDataDlg(window, templateId, captionId, helpId), m_ids(ids) {}

bool CGGraphSubPropDlg::ReportRows() const { return m_window && IsReportSource(m_window->m_editDefinition.GetName()); }

BOOL CGGraphSubPropDlg::OnInitDialog() {
    // The page's window is made anew at each activation, and the source page may have emptied the
    // lists in between, so a field pointer from last time must not be kept. A null field also
    // makes the first CheckOptions pass without storing the still unfilled controls.
    ClearCurrentField();
    m_current = -1;
    if (!m_window) return CChartPage::OnInitDialog();
    // The faces are loaded before sizeToFace, which takes the button's size from the normal one.
    m_up.LoadBitmaps("rguparrow", "rguparrs", "rguparrf", "rguparrd");
    m_down.LoadBitmaps("rgdwarrow", "rgdwarrs", "rgdwarrf", "rgdwarrd");
    m_up.SubclassWindow(Item(m_ids.up));
    m_down.SubclassWindow(Item(m_ids.down));
    sizeToFace(m_up);
    sizeToFace(m_down);
    m_offered.SubclassWindow(Item(m_ids.offered));
    m_chosen.SubclassWindow(Item(m_ids.chosen));
    ::InvalidateRect(m_offered.GetSafeHwnd(), nullptr, TRUE);
    // The offered names go in before CheckAgainst, which works with both list boxes.
    const CGGraphFieldList& offered = Offered();
    for (uint32_t i = 0; i < offered.GetCount(); ++i) m_offered.AddString(offered.GetAt(i)->name);
    Chosen().CheckAgainst(m_offered.GetSafeHwnd(), m_chosen.GetSafeHwnd());
    SubclassOwn();
    CChartPage::OnInitDialog();
    // The marks are derived from the chosen list by name: with Region, City and Year offered and
    // City chosen, only index 1 is checked. offeredChanged relies on this agreement.
    for (int i = 0; i < m_offered.GetCount(); ++i)
        if (m_chosen.FindStringExact(-1, m_offered.GetText(i)) >= 0) m_offered.SetCheck(i, 1);
    // With no selection yet, both lists start at their first entry. If the chosen list is empty
    // the selection fails, and chosenChanged() then sets m_current to -1 and m_field to null.
    if (m_chosen.GetCurSel() < 0) {
        m_offered.SetCurSel(0);
        m_chosen.SetCurSel(0);
        m_current = 0;
    }
    // Called directly, because a selection set by code sends no LBN_SELCHANGE.
    chosenChanged();
    return TRUE;
}

bool CGGraphSubPropDlg::ExchangeValues(bool save) {
    // Nothing is done when loading, as OnInitDialog has its own path to fill the controls. When
    // saving, a refused option returns false before the working definition is touched.
    if (!save || !m_window) return true;
    if (!CheckOptions()) return false;
    ApplyDefinition();
    return true;
}

void CGGraphSubPropDlg::OnControl(int id, int code) {
    if (!m_window) return;
    if (id == m_ids.offered && code == LBN_SELCHANGE) offeredChanged();
    else if (id == m_ids.chosen && code == LBN_SELCHANGE) chosenChanged();
    else if (id == m_ids.chosen && code == LBN_DBLCLK) chosenDoubleClick();
    else if (id == m_ids.up && code == BN_CLICKED) MoveUp();
    else if (id == m_ids.down && code == BN_CLICKED) MoveDown();
    else OnOwnControl(id, code);
}

void CGGraphSubPropDlg::removeChosen(int index) {
    m_chosen.DeleteString(index);
    const int count = m_chosen.GetCount();
    // The entry that moves into the gap is selected, or the new last one. Removing index 1 of 3
    // selects 1, removing index 2 of 3 selects 1, and removing the only entry selects nothing
    // (-1).
    m_chosen.SetCurSel(count == 0 ? -1 : index < count ? index : count - 1);
}

void CGGraphSubPropDlg::offeredChanged() {
    const int selected = m_offered.GetCurSel();
    if (selected < 0) return;
    const CString name = m_offered.GetText(selected);
    const bool checked = m_offered.GetCheck(selected) != 0;
    const int chosen = m_chosen.FindStringExact(-1, name);
    // The check mark is compared with the chosen list: unchecked but chosen means remove, checked
    // but not chosen means add. When they agree only the highlight moved, and the method returns.
    if (!checked && chosen >= 0) {
        // m_field may point at the entry about to go, so it is cleared before the list changes and
        // looked up again below.
        ClearCurrentField();
        Chosen().Remove(name);
        removeChosen(chosen);
    } else if (checked && chosen < 0) {
        // Adding moves the selection to the new field, so the current field's options must be
        // accepted first. On a refusal the new check mark is taken back, which keeps the two lists
        // in agreement.
        if (CheckOptions()) {
            ClearCurrentField();
            AddField(name);
            m_chosen.SetCurSel(m_chosen.AddString(name));
        } else {
            m_offered.SetCheck(selected, 0);
            ::InvalidateRect(m_offered.GetSafeHwnd(), nullptr, TRUE);
        }
    } else {
        return;
    }
    const int now = m_chosen.GetCurSel();
    m_current = now;
    SelectFieldByName(now >= 0 ? static_cast<const char*>(m_chosen.GetText(now)) : nullptr);
    RefreshOptions();
    UpdateButtons();
}

void CGGraphSubPropDlg::chosenChanged() {
    // Set while chosenDoubleClick changes the lists, so that a selection notice arriving meanwhile
    // does nothing.
    if (m_busy) return;
    // The list box already shows the new selection here, but m_field and m_current still stand for
    // the old one. If entry 2 is clicked while entry 0 has a bad picture, the selection goes back
    // to 0 and the text stays for correction.
    if (!CheckOptions()) {
        m_chosen.SetCurSel(m_current);
        return;
    }
    const int selected = m_chosen.GetCurSel();
    SelectFieldByName(selected >= 0 ? static_cast<const char*>(m_chosen.GetText(selected)) : nullptr);
    m_current = selected;
    RefreshOptions();
    UpdateButtons();
}

void CGGraphSubPropDlg::chosenDoubleClick() {
    const int selected = m_chosen.GetCurSel();
    if (selected < 0) return;
    m_busy = 1;
    const CString name = m_chosen.GetText(selected);
    const int offered = m_offered.FindStringExact(-1, name);
    // A chosen field that the source does not offer has no check mark to clear; it is removed from
    // the definition all the same.
    if (offered >= 0) {
        m_offered.SetCurSel(offered);
        m_offered.SetCheck(offered, 0);
        ::InvalidateRect(m_offered.GetSafeHwnd(), nullptr, TRUE);
    }
    // CheckOptions is not called, since the option text on show belongs to the field being
    // removed.
    ClearCurrentField();
    Chosen().Remove(name);
    removeChosen(selected);
    const int now = m_chosen.GetCurSel();
    m_current = now;
    SelectFieldByName(now >= 0 ? static_cast<const char*>(m_chosen.GetText(now)) : nullptr);
    RefreshOptions();
    UpdateButtons();
    m_busy = 0;
}

// The pointer leads into the definition's list, so it has to be fetched again after an entry is
// added or removed. A null or unknown name leaves no current field.
void CGGraphSubPropDlg::SelectFieldByName(const char* name) { m_field = name ? Chosen().Find(name) : nullptr; }

void CGGraphSubPropDlg::MoveUp() {
    const int selected = m_chosen.GetCurSel();
    // Covers both no selection (-1) and the first entry (0), which cannot go higher.
    if (selected < 1) return;
    const CString name = m_chosen.GetText(selected);
    // The definition and the list box are moved separately and must end in the same order. With A,
    // B, C and C selected, C is deleted and put back at 1, giving A, C, B with 1 selected.
    Chosen().MoveUp(name);
    m_chosen.DeleteString(selected);
    m_chosen.InsertString(selected - 1, name);
    m_chosen.SetCurSel(selected - 1);
    chosenChanged();
}

void CGGraphSubPropDlg::MoveDown() {
    const int selected = m_chosen.GetCurSel();
    if (selected < 0 || selected + 1 >= m_chosen.GetCount()) return;
    const CString name = m_chosen.GetText(selected);
    Chosen().MoveDown(name);
    m_chosen.DeleteString(selected);
    // The index counts after the deletion: moving A down in A, B, C leaves B, C, and inserting at
    // 1 gives B, A, C. Moving the last but one entry inserts at the end.
    m_chosen.InsertString(selected + 1, name);
    m_chosen.SetCurSel(selected + 1);
    chosenChanged();
}

// Crosstab sources keep their own order: only the report's rows are ordered here.
void CGGraphSubPropDlg::UpdateButtons() {
    const int selected = m_chosen.GetCurSel();
    // Of three entries of the report's rows, the first can only go down, the middle one both ways
    // and the last only up. For a crosstab the offered list is disabled too, while the chosen list
    // is left as it is, so a field can still be selected for its options.
    const bool rows = ReportRows();
    ::EnableWindow(m_up.GetSafeHwnd(), rows && selected >= 1);
    ::EnableWindow(m_down.GetSafeHwnd(), rows && selected >= 0 && selected + 1 < m_chosen.GetCount());
    ::EnableWindow(m_offered.GetSafeHwnd(), rows);
}

// Categories and series -------------------------------------------------------------------

CGGraphLevelDlg::CGGraphLevelDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId, Ids ids,
                                 LevelIds own)
    : CGGraphSubPropDlg(window, templateId, captionId, helpId, ids), m_own(own) {}

void CGGraphLevelDlg::SubclassOwn() {
    static const char* const kFaces[3][6] = {
        {"rgsortasc", "rgsortas", "rgsortaf", "rgsortasf", "rgsortad", "rgsortads"},
        {"rgsortdesc", "rgsortds", "rgsortdf", "rgsortdsf", "rgsortdd", "rgsortdds"},
        {"rgsortnone", "rgsortns", "rgsortnf", "rgsortnsf", "rgsortnd", "rgsortnds"}};
    // The order ascending, descending, unsorted is shared by the faces, these ids, m_sort and the
    // index in showSort, so a change in one must be made in all.
    const int ids[3] = {m_own.ascending, m_own.descending, m_own.unsorted};
    for (int i = 0; i < 3; ++i) {
        m_sort[i].SubclassWindow(Item(ids[i]));
        const auto& f = kFaces[i];
        m_sort[i].SetNames(f[0], f[1], f[2], f[3], f[4], f[5]);
        sizeToFace(m_sort[i]);
    }
    ::SendMessageA(Item(m_own.format), CB_LIMITTEXT, kTextLimit, 0);
}

void CGGraphLevelDlg::showSort(uint16_t options) {
    // Ascending has no flag of its own: it is shown when neither of the others is set. Descending
    // wins if both are.
    const int pressed = (options & kFieldDescending) ? 1 : (options & kFieldUnsorted) ? 2 : 0;
    for (int i = 0; i < 3; ++i) m_sort[i].SetCheck(i == pressed ? 1 : 0);
}

void CGGraphLevelDlg::RefreshOptions() {
    HWND format = Item(m_own.format);
    ::SendMessageA(format, CB_RESETCONTENT, 0, 0);
    // The sort buttons and check boxes keep their last state here; UpdateButtons disables them
    // when there is no field.
    if (!m_field) {
        ::SetWindowTextA(format, "");
        return;
    }
    const CGraphStringArray* pictures = m_field->dataType == 0   ? &m_window->m_numberPictures
                                        : m_field->dataType == 1 ? &m_window->m_datePictures
                                                                 : nullptr;
    if (pictures)
        for (uint32_t i = 0; i < pictures->GetSize(); ++i)
            ::SendMessageA(format, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(pictures->GetAt(i))));
    const char* picture = m_field->text;
    // A picture missing from the standard ones is added so that it can be selected, while an empty
    // one leaves the index at -1, which clears the selection. The search ignores case, so the text
    // is set afterwards to show the field's own spelling.
    int index = static_cast<int>(::SendMessageA(format, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(picture)));
    if (index < 0 && *picture) index = static_cast<int>(::SendMessageA(format, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(picture)));
    ::SendMessageA(format, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SetWindowTextA(format, picture);
    showSort(m_field->options);
    SetChecked(GetSafeHwnd(), m_own.show, (m_field->options & kFieldShow) != 0);
    SetChecked(GetSafeHwnd(), m_own.suppress, (m_field->options & kFieldSuppressRepeats) != 0);
}

bool CGGraphLevelDlg::CheckOptions() {
    if (!m_field) return true;
    const std::string text = comboText(Item(m_own.format));
    // An empty text is accepted as no picture. Only types 0 and 1 can be refused, so the second
    // message always means a date.
    if (!text.empty() && !pictureAccepted(m_field->dataType, text.c_str())) {
        const UINT message = m_field->dataType == 0 ? IDS_RG_BAD_NUMBER_PICTURE : IDS_RG_BAD_DATE_PICTURE;
        ChartMessageBox(SheetString(message).c_str(), Caption().c_str());
        ::SetFocus(Item(m_own.format));
        return false;
    }
    // Stored only once accepted, so a refusal leaves the field's earlier picture in place.
    m_field->text = text.c_str();
    return true;
}

void CGGraphLevelDlg::UpdateButtons() {
    // Reads m_field, so the caller must have selected the field first. Sorting is open only for
    // the report's rows, and the format only for the types whose pictures can be tested.
    CGGraphSubPropDlg::UpdateButtons();
    const bool field = m_field != nullptr;
    EnableItem(GetSafeHwnd(), m_own.format, field && (m_field->dataType == 0 || m_field->dataType == 1));
    EnableItem(GetSafeHwnd(), m_own.show, field);
    EnableItem(GetSafeHwnd(), m_own.suppress, field);
    for (auto& button : m_sort) button.Enable(field && ReportRows());
}

void CGGraphLevelDlg::OnOwnControl(int id, int code) {
    if (!m_field || code != BN_CLICKED) return;
    // A reference into the definition's entry: clicks take effect at once, unlike the format text,
    // which waits for CheckOptions.
    uint16_t& options = m_field->options;
    // The sort choices exclude each other, so each branch clears the flags of the others. Show and
    // suppress are independent bits and leave before the sort buttons are redrawn.
    if (id == m_own.ascending) options &= static_cast<uint16_t>(~(kFieldDescending | kFieldUnsorted));
    else if (id == m_own.descending) options = static_cast<uint16_t>((options | kFieldDescending) & ~kFieldUnsorted);
    else if (id == m_own.unsorted) options = static_cast<uint16_t>((options | kFieldUnsorted) & ~kFieldDescending);
    else if (id == m_own.show || id == m_own.suppress) {
        const uint16_t bit = id == m_own.show ? kFieldShow : kFieldSuppressRepeats;
        options = static_cast<uint16_t>(IsChecked(GetSafeHwnd(), id) ? options | bit : options & ~bit);
        return;
    } else {
        return;
    }
    showSort(options);
}

namespace {
void addLevelField(CGGraphFieldList& chosen, const CGGraphFieldList& offered, const char* name) {
    // The data type is taken from the offered field, because the picture test and the format list
    // depend on it later. A name that is not offered or already chosen is ignored.
    const CGGraphField* field = offered.Find(name);
    if (field && !chosen.Find(name)) chosen.Add(name, field->dataType, "", kFieldNewOptions);
}
}  // namespace

// Both id groups are filled by position, so their order must follow the members of Ids and
// LevelIds.
CGGraphPropRowsDlg::CGGraphPropRowsDlg(CZorvathGraph* window)
    : CGGraphLevelDlg(window, IDD_RG_ROWS, IDS_RG_CAP_ROWS, IDH_RG_ROWS,
                      {IDC_RG_ROWS_OFFERED, IDC_RG_ROWS_CHOSEN, IDC_RG_ROWS_UP, IDC_RG_ROWS_DOWN},
                      {IDC_RG_ROWS_ASCENDING, IDC_RG_ROWS_DESCENDING, IDC_RG_ROWS_UNSORTED, IDC_RG_ROWS_SHOW,
                       IDC_RG_ROWS_SUPPRESS, IDC_RG_ROWS_FORMAT}) {}
// These accessors use m_window untested. The base's OnInitDialog, OnControl and ExchangeValues
// return before reaching them when there is no window, and a new caller must do the same.
const CGGraphFieldList& CGGraphPropRowsDlg::Offered() const { return m_window->m_rowFields; }
CGGraphFieldList& CGGraphPropRowsDlg::Chosen() const { return m_window->m_editDefinition.Categories(); }
void CGGraphPropRowsDlg::AddField(const char* name) { addLevelField(Chosen(), Offered(), name); }

CGGraphPropSeriesDlg::CGGraphPropSeriesDlg(CZorvathGraph* window)
    : CGGraphLevelDlg(window, IDD_RG_SERIES, IDS_RG_CAP_SERIES, IDH_RG_SERIES,
                      {IDC_RG_SERIES_OFFERED, IDC_RG_SERIES_CHOSEN, IDC_RG_SERIES_UP, IDC_RG_SERIES_DOWN},
                      {IDC_RG_SERIES_ASCENDING, IDC_RG_SERIES_DESCENDING, IDC_RG_SERIES_UNSORTED, IDC_RG_SERIES_SHOW,
                       IDC_RG_SERIES_SUPPRESS, IDC_RG_SERIES_FORMAT}) {}
const CGGraphFieldList& CGGraphPropSeriesDlg::Offered() const { return m_window->m_seriesFields; }
CGGraphFieldList& CGGraphPropSeriesDlg::Chosen() const { return m_window->m_editDefinition.Series(); }
void CGGraphPropSeriesDlg::AddField(const char* name) { addLevelField(Chosen(), Offered(), name); }

// Values ----------------------------------------------------------------------------------

CGGraphPropValuesDlg::CGGraphPropValuesDlg(CZorvathGraph* window)
    : CGGraphSubPropDlg(window, IDD_RG_VALUES, IDS_RG_CAP_VALUES, IDH_RG_VALUES,
                        {IDC_RG_VALUES_OFFERED, IDC_RG_VALUES_CHOSEN, IDC_RG_VALUES_UP, IDC_RG_VALUES_DOWN}) {}
const CGGraphFieldList& CGGraphPropValuesDlg::Offered() const { return m_window->m_valueFields; }
CGGraphFieldList& CGGraphPropValuesDlg::Chosen() const { return m_window->m_editDefinition.Values(); }
void CGGraphPropValuesDlg::AddField(const char* name) {
    // Unlike the level pages, the definition itself adds the entry, from the name alone;
    // duplicates are kept out here.
    if (Offered().Find(name) && !Chosen().Find(name)) m_window->m_editDefinition.AddValue(name);
}
void CGGraphPropValuesDlg::SubclassOwn() { ::SendMessageA(Item(IDC_RG_VALUES_HEADING), EM_LIMITTEXT, kTextLimit, 0); }
void CGGraphPropValuesDlg::RefreshOptions() {
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_RG_VALUES_HEADING, m_field ? static_cast<const char*>(m_field->text) : "");
}
bool CGGraphPropValuesDlg::CheckOptions() {
    // The heading is free text and is stored without a test, so this page never holds back a
    // change of selection.
    if (m_field) m_field->text = ItemText(GetSafeHwnd(), IDC_RG_VALUES_HEADING).c_str();
    return true;
}

// Statistics ------------------------------------------------------------------------------

CGGraphPropStatsDlg::CGGraphPropStatsDlg(CZorvathGraph* window)
    : CGGraphSubPropDlg(window, IDD_RG_STATS, IDS_RG_CAP_STATS, IDH_RG_STATS,
                        {IDC_RG_STATS_OFFERED, IDC_RG_STATS_CHOSEN, IDC_RG_STATS_UP, IDC_RG_STATS_DOWN}) {}
const CGGraphFieldList& CGGraphPropStatsDlg::Offered() const { return m_window->m_stats; }
CGGraphFieldList& CGGraphPropStatsDlg::Chosen() const { return m_window->m_editDefinition.Statistics(); }
void CGGraphPropStatsDlg::AddField(const char* name) {
    if (Offered().Find(name) && !Chosen().Find(name)) m_window->m_editDefinition.AddStatistic(name);
}
void CGGraphPropStatsDlg::SubclassOwn() { ::SendMessageA(Item(IDC_RG_STATS_HEADING), EM_LIMITTEXT, kTextLimit, 0); }
void CGGraphPropStatsDlg::RefreshOptions() {
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_RG_STATS_HEADING, m_field ? static_cast<const char*>(m_field->text) : "");
    // The default-headings flag belongs to the definition, not to one statistic, so it is shown
    // even when no field is selected.
    SetChecked(GetSafeHwnd(), IDC_RG_STATS_DEFAULT, m_window->m_editDefinition.GetDefaultHeadings() != 0);
}
bool CGGraphPropStatsDlg::CheckOptions() {
    // A disabled heading box still holds the text that RefreshOptions put there, so it can be
    // stored back in the same way.
    if (m_field) m_field->text = ItemText(GetSafeHwnd(), IDC_RG_STATS_HEADING).c_str();
    return true;
}
// Statistics are ordered whatever the source.
void CGGraphPropStatsDlg::UpdateButtons() {
    // The base version is not called, because it would disable ordering and the offered list for a
    // crosstab.
    const int selected = m_chosen.GetCurSel();
    ::EnableWindow(m_up.GetSafeHwnd(), selected >= 1);
    ::EnableWindow(m_down.GetSafeHwnd(), selected >= 0 && selected + 1 < m_chosen.GetCount());
    ::EnableWindow(m_offered.GetSafeHwnd(), TRUE);
    ::EnableWindow(m_chosen.GetSafeHwnd(), TRUE);
    EnableItem(GetSafeHwnd(), IDC_RG_STATS_DEFAULT, true);
    // A heading can be typed only with a statistic selected and the default headings off.
    EnableItem(GetSafeHwnd(), IDC_RG_STATS_HEADING,
               selected >= 0 && m_window->m_editDefinition.GetDefaultHeadings() == 0);
}
void CGGraphPropStatsDlg::OnOwnControl(int id, int code) {
    if (id != IDC_RG_STATS_DEFAULT || code != BN_CLICKED) return;
    // The flag is set first because UpdateButtons reads it to open or close the heading box.
    // RefreshOptions then reads the field's heading again, so that the box agrees with the
    // definition.
    m_window->m_editDefinition.SetDefaultHeadings(IsChecked(GetSafeHwnd(), IDC_RG_STATS_DEFAULT) ? 1 : 0, true);
    UpdateButtons();
    RefreshOptions();
}
