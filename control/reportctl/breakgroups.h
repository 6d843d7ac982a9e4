// Break groups made for a report from its data source's selection order ("SELORDER" of
// the source's outline item: "Name ASC,City DESC"), when the report has none.
#pragma once
#include <string>
#include <vector>

class CGREReport;
class CReportCtl;
class CReportCtlProperties;

// The column of each entry: the text before its first blank. Reading ends at an entry
// without a blank, and after an entry that no comma follows.
std::vector<std::string> ParseSelectionOrder(const char* text);
// The selection order of the control's data source (empty without a source name); 0
// without properties or when the source cannot be reached.
int ReadSelectionOrder(CReportCtl* control, std::vector<std::string>& names);
// With "create new break groups" set and no group of type 1: a group (header and footer)
// on each named input; 0 when a group cannot be made.
int CreateBreakGroups(CReportCtlProperties* properties, CGREReport* report, const std::vector<std::string>& names);
