// A chart page with buttons that open the data-sheet editor on a group of the chart's
// data (the Data Source, Overlay and Error Bar pages).
#pragma once
#include "chartpage.h"

class CEditorOpeningPage : public CChartPage {
protected:
    using CChartPage::CChartPage;
    // From a button of the page: the chart remembers the button's centre (the editor
    // opens there), the page stores what its controls hold, the sheet's Cancel becomes
    // "Close", and the editor runs on the data kind with the caption (0: the kind's own).
    // The focus goes back to the owner window afterwards when it can take it.
    void OpenDataEditor(int buttonId, int kind, UINT captionId = 0);
};
