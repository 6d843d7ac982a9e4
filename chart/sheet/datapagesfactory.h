// The chart sheet's data pages, made for a chart and the window that gets the focus
// back after their dialogs: Data Source, Titles, Overlay and Error Bar. Whoever builds
// the sheet owns them.
#pragma once
#include <windows.h>

#include <memory>

#include "propsheet.h"

class CGraph;

std::unique_ptr<CGraphPropertyPage> MakeDataPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeTitlesPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeOverlayPage(CGraph* chart, HWND owner);
std::unique_ptr<CGraphPropertyPage> MakeErrorBarPage(CGraph* chart, HWND owner);
