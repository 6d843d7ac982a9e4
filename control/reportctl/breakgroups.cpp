/*
 * Turns the sort order stored with a report's data source into break groups. ReadSelectionOrder
 * finds the source's outline item and has its text cut into column names; CreateBreakGroups then
 * makes groups in that order on the inputs of the same names. The steps are separate calls, and
 * the name list is the one thing passed between them.
 */
#include "breakgroups.h"

#include <cstring>

#include "bastrel.h"
#include "bastrelhost.h"
#include "cgregroup.h"
#include "cgrereport.h"
#include "hvctl.h"
#include "reportctl.h"

std::vector<std::string> ParseSelectionOrder(const char* text) {
    std::vector<std::string> names;
    if (!text) return names;
    for (const char* entry = text;;) {
        const char* comma = std::strchr(entry, ',');
        const std::string whole = comma ? std::string(entry, size_t(comma - entry)) : std::string(entry);
        const size_t blank = whole.find(' ');
        // "Name ASC,City DESC" gives Name and City; "Name ASC,City" gives Name alone, since the
        // second entry has no blank. The empty entry after a final comma ends the reading in the
        // same way.
        if (blank == std::string::npos) break;
        names.push_back(whole.substr(0, blank));
        if (!comma) break;
        entry = comma + 1;
    }
    return names;
}

int ReadSelectionOrder(CReportCtl* control, std::vector<std::string>& names) {
    names.clear();
    if (!control || !control->m_properties) return 0;
    // No source name is a success with an empty list, so callers can tell nothing to group by from
    // a source that cannot be reached.
    if (control->m_properties->m_source.IsEmpty()) return 1;
    const HostItem source = BastrelWindowFindItem(control->m_hWnd, control->m_properties->m_source);
    const HostOutline outline = BastrelWindowGetOutline(control->m_hWnd);
    if (!source || !outline) return 0;
    HostString order = 0;
    // A source without a selection order also ends in 1 with no names. The names are copied out of
    // the locked text, so the string can be freed below.
    if (BastrelItemGetData(outline, source, "SELORDER", &order) && order)
        names = ParseSelectionOrder(BastrelStringLock(order, nullptr));
    if (order) BastrelStringFree(order);
    return 1;
}

int CreateBreakGroups(CReportCtlProperties* properties, CGREReport* report, const std::vector<std::string>& names) {
    if (!(properties->m_flags & HVF_CREATEGROUPS) || report->GetGroup(1)) return 1;
    for (const std::string& name : names) {
        const uint32_t input = report->FindInput(name.c_str());
        // A column that the report has no input for is skipped, and the remaining names still get
        // their groups.
        if (!input) continue;
        const uint32_t group = CGREGroup(report, 0).Create(8, input);
        // Groups made for earlier names stay in the report when a later one fails.
        if (!group) return 0;
        CGREBlock(report, 0).Create(0, group);
        CGREBlock(report, 0).Create(2, group);
    }
    return 1;
}
