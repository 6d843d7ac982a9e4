// A report made ready for a crosstab entry of the class palette: the crosstab "xtab1"
// over the source's marked columns with its totals labelled, handed to the designer's
// crosstab wizard, and the report footer that shows it.
#pragma once
#include <windows.h>

class CGREReport;
class SourceInputList;

// Makes the crosstab; with a Design window, has its crosstab wizard run on it (owned by
// the parent). 0 when no crosstab was made.
int BuildCrossTab(CGREReport* report, const SourceInputList& sources, HWND designWindow, HWND parent);
// The report footer's only line shows the crosstab; an empty sole detail line goes.
// 1 when the footer's field got its formula; 0 without a report footer.
int PrepareCrossTabBlocks(CGREReport* report);
