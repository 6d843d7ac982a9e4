/*
 * Builds the concrete page classes and hands them back as CGraphPropertyPage pointers, so that the
 * code that makes the sheet depends on the base class alone and needs none of the page headers.
 */
#include "datapagesfactory.h"

#include "datapage.h"
#include "errorbarpage.h"
#include "overlaypage.h"
#include "titlespage.h"

std::unique_ptr<CGraphPropertyPage> MakeDataPage(CGraph* chart, HWND owner) { return std::make_unique<CPPData>(chart, owner); }

std::unique_ptr<CGraphPropertyPage> MakeTitlesPage(CGraph* chart, HWND owner) {
    return std::make_unique<CPPTitles>(chart, owner);
}

std::unique_ptr<CGraphPropertyPage> MakeOverlayPage(CGraph* chart, HWND owner) {
    return std::make_unique<CPPOverlay>(chart, owner);
}

std::unique_ptr<CGraphPropertyPage> MakeErrorBarPage(CGraph* chart, HWND owner) {
    return std::make_unique<CPPErrorBar>(chart, owner);
}
