// The report chart's data pages: their common base and the data-source page.
#include <string>

#include "chartmessages.h"
#include "graphdef.h"
#include "pagedata.h"
#include "reportids.h"
#include "reportpages.h"
#include "sheetids.h"
#include "sheetmodule.h"
#include "zorvath.h"

// Names the chart's data source and edits it on the data-source page, and gives the data pages
// their shared help and store steps. A source goes by its display text in the list and by its own
// name in the definition, and the name functions here turn one into the other. Choosing a source
// empties the edit definition's lists, renames it, sends the chart window its notices and
// refreshes the page. Saving ends in ApplyDefinition, which copies the whole edit definition, with
// what other pages changed in it, over the working one.
std::string SourceDisplayName(const char* name) {
    if (IsReportSource(name)) return SheetString(IDS_RG_REPORT_SOURCE);
    return std::string(name) + SheetString(IDS_RG_CROSSTAB_SUFFIX);
}

// The definition keeps a crosstab's own name, by which the engine binds the chart; the
// suffix is only the list's.
std::string SourceRawName(const std::string& display) {
    const std::string suffix = SheetString(IDS_RG_CROSSTAB_SUFFIX);
    // With the suffix " (Crosstab)", "Sales (Crosstab)" has 16 characters, loses the last 11 and
    // gives "Sales". A text no longer than the suffix comes back whole, so the result is not cut
    // down to nothing.
    if (display.size() > suffix.size() && display.compare(display.size() - suffix.size(), suffix.size(), suffix) == 0)
        return display.substr(0, display.size() - suffix.size());
    return display;
}

// Null and empty both mean the report's rows, and so does the list's own text, because
// SourceRawName passes that text through into the definition unchanged. The null test must come
// before the string comparison.
bool IsReportSource(const char* name) { return !name || !*name || SheetString(IDS_RG_REPORT_SOURCE) == name; }

// Base ------------------------------------------------------------------------------------

CGGraphDataDlg::CGGraphDataDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId)
    : CChartPage(window ? window->m_chart : nullptr, window ? window->GetSafeHwnd() : nullptr, templateId, captionId,
                 helpId),
      m_window(window), m_helpId(helpId) {}

bool CGGraphDataDlg::OnPageCommand(int id, int code, HWND control) {
    // The sheet's Help command arrives without a control, the page's own button with one; an id
    // paired the other way goes on to the base.
    if ((id == ID_SHEET_HELP && !control) || (id == IDC_RG_HELP && control)) {
        Help();
        return true;
    }
    return CChartPage::OnPageCommand(id, code, control);
}

void CGGraphDataDlg::Help() {
    if (!m_window) return;
    // The id is stored before the notice goes out, so that it is in place when the notice is
    // answered.
    m_window->m_helpId = static_cast<int32_t>(m_helpId);
    m_window->Notify(RG_NOTIFY_HELP);
}

void CGGraphDataDlg::ApplyDefinition() {
    // Equal definitions return early, so leaving a page without changes does not mark the chart
    // modified.
    if (!m_window || m_window->m_definition == m_window->m_editDefinition) return;
    m_window->m_definition = m_window->m_editDefinition;
    if (m_chart) m_chart->SetModified(1);
}

// Data source -----------------------------------------------------------------------------

CGGraphPropDlg::CGGraphPropDlg(CZorvathGraph* window)
    : CGGraphDataDlg(window, IDD_RG_SOURCE, IDS_RG_CAP_SOURCE, IDH_RG_SOURCE) {}

BOOL CGGraphPropDlg::OnInitDialog() {
    HWND list = Item(IDC_RG_SOURCES);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The list is filled before refresh(), which looks the current source up in it.
    if (m_window)
        for (uint32_t i = 0; i < m_window->m_sources.GetSize(); ++i)
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(m_window->m_sources.GetAt(i))));
    // Initialised before the first refresh, so that the page opens with its source
    // selected.
    m_initialised = 1;
    refresh();
    return CChartPage::OnInitDialog();
}

void CGGraphPropDlg::refresh() {
    if (!m_window) return;
    CGGraphDefinition& edit = m_window->m_editDefinition;
    const std::string name = SourceDisplayName(edit.GetName());
    m_crosstab = IsReportSource(edit.GetName()) ? 0 : 1;
    if (m_initialised) {
        HWND list = Item(IDC_RG_SOURCES);
        auto find = [&](const std::string& text) {
            return static_cast<int>(::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
        };
        int index = find(name);
        // A source the list lacks shows another entry, which a click then takes: the
        // entry shown is not the chosen one.
        const bool found = index >= 0;
        if (index < 0 && m_crosstab) index = find(SheetString(IDS_RG_REPORT_SOURCE));
        if (index < 0) index = 0;
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        m_lastSelected = found ? index : -1;
    }
    SetChecked(GetSafeHwnd(), IDC_RG_SUMMARY, edit.GetSummaryData() != 0);
    // A definition with all four lists empty, as after a change of source that filled none of
    // them, starts with the sum statistic.
    if (!edit.Categories().GetCount() && !edit.Series().GetCount() && !edit.Values().GetCount() &&
        !edit.Statistics().GetCount())
        edit.AddStatistic(SheetString(IDS_RG_SUM).c_str());
}

bool CGGraphPropDlg::ExchangeValues(bool save) {
    if (!m_window) return true;
    if (!save) {
        SetChecked(GetSafeHwnd(), IDC_RG_SUMMARY, m_window->m_editDefinition.GetSummaryData() != 0);
        return true;
    }
    // A source the list lacks is never stored: the page stays until one is chosen.
    HWND list = Item(IDC_RG_SOURCES);
    const std::string name = SourceDisplayName(m_window->m_editDefinition.GetName());
    // An empty list skips this test. A refusal returns before anything is stored, so the working
    // definition stays as it was.
    if (::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0 &&
        ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) < 0) {
        ChartMessageBox(SheetString(IDS_RG_SOURCE_MISSING).c_str(), Caption().c_str());
        ::SetFocus(list);
        return false;
    }
    m_window->m_editDefinition.SetSummaryData(IsChecked(GetSafeHwnd(), IDC_RG_SUMMARY) ? 1 : 0);
    ApplyDefinition();
    return true;
}

void CGGraphPropDlg::OnControl(int id, int code) {
    if (!m_window) return;
    if (id == IDC_RG_SOURCES && code == LBN_SELCHANGE) sourceChosen();
    if (id == IDC_RG_SUMMARY && code == BN_CLICKED)
        m_window->m_editDefinition.SetSummaryData(IsChecked(GetSafeHwnd(), IDC_RG_SUMMARY) ? 1 : 0);
}

void CGGraphPropDlg::sourceChosen() {
    HWND list = Item(IDC_RG_SOURCES);
    const int index = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    // Taking the same entry again must not get through, since the steps below would throw away the
    // fields already chosen.
    if (index >= 0 && m_initialised && index != m_lastSelected) {
        CListBox entries;
        entries.Attach(list);
        const std::string name = SourceRawName(static_cast<const char*>(entries.GetText(index)));
        // The local wrapper lets go of the handle before it is destroyed, because the list box
        // belongs to the page.
        entries.Detach();
        m_window->m_currentSource = name.c_str();
        CGGraphDefinition& edit = m_window->m_editDefinition;
        // The old source's fields are dropped first, and the new name is set before the notices go
        // out, the source notice ahead of the fill notices. refresh() comes last so that it shows
        // the definition as they left it.
        edit.EmptyLists();
        edit.SetName(name.c_str());
        for (uint16_t code : {RG_NOTIFY_SOURCE_CHOSEN, RG_NOTIFY_FILL_ROWS, RG_NOTIFY_FILL_SERIES, RG_NOTIFY_FILL_VALUES,
                              RG_NOTIFY_FILL_STATS})
            m_window->Notify(code);
        refresh();
    }
    m_lastSelected = index;
}
