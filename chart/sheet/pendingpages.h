// TEMPORARY: the Data Source (75), Titles (76), Overlay (82) and Error Bar (83) pages
// come from their own work; until it is merged, the builder makes them through these
// factories, whose stand-ins (pendingpages.cpp) show an empty page under the tab.
// Replaced by the pages' own headers at the merge.
#pragma once
#include <memory>

#include "propsheet.h"

class CGraph;

std::unique_ptr<CGraphPropertyPage> MakeDataPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeTitlesPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeOverlayPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeErrorBarPage(CGraph* chart, HWND owner);
