// TEMPORARY stand-ins for the four pages of the sheet that come from their own work:
// the file goes at the merge, when the pages' own factories take their place.
#include "pendingpages.h"

#include "sheetids.h"

namespace {

// An empty page under the tab's caption string.
std::unique_ptr<CGraphPropertyPage> standIn(UINT caption) {
    return std::make_unique<CGraphPropertyPage>(IDD_STYLE_NOOP, caption);
}

}  // namespace

std::unique_ptr<CGraphPropertyPage> MakeDataPage(CGraph*, HWND) { return standIn(75); }
std::unique_ptr<CGraphPropertyPage> MakeTitlesPage(CGraph*, HWND) { return standIn(76); }
std::unique_ptr<CGraphPropertyPage> MakeOverlayPage(CGraph*, HWND) { return standIn(82); }
std::unique_ptr<CGraphPropertyPage> MakeErrorBarPage(CGraph*, HWND) { return standIn(83); }
