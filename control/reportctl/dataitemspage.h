// The Data page of the control's sheet in data-items mode: the data source's columns
// that become the report's columns, chosen and ordered; on OK the report is laid out
// from them when the choice changed.
#pragma once
#include <vector>

#include "listmover.h"
#include "reportsheet.h"

constexpr int HVC_ITEMS_SOURCE = 2052, HVC_ITEMS_CHOSEN = 2053, HVC_ITEMS_ADD = 1116, HVC_ITEMS_DELETE = 1117,
              HVC_ITEMS_UP = 1118, HVC_ITEMS_DOWN = 1119, HVC_ITEMS_ALL = 1120, HVC_ITEMS_NONE = 1121;

// The names of the inputs that the fields of the first detail line show, in order.
std::vector<CString> ReportColumns(CGREReport* report);

class CDataItemsPage : public CReportPropPage {
public:
    CDataItemsPage(CReportCtlProperties* properties, CGREReport* report, SourceInputList* sources);
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Whether OK has a new choice to lay the report out from: the page was shown and its
    // columns differ from those the report had.
    bool ChoiceChanged() const { return m_visited && m_chosen != m_shown; }

    // Taken when the page is left; emptied by Cancel.
    std::vector<CString> m_chosen;
    bool m_visited = false;
    CListMover m_mover;
    CGREReport* m_report;
    SourceInputList* m_sources;
    CListBox m_source;
    CListBox m_target;

private:
    void fillTarget();
    // The report's columns as the page found them.
    std::vector<CString> m_shown;
};
