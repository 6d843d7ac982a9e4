// The ToolBar page of the control's sheet: which of the 13 tool bar commands show,
// chosen in a list that draws each command's button image beside its name.
#pragma once
#include <cstdint>

#include "reportsheet.h"

constexpr int HVC_TOOLBAR_LIST = 2104;
// The page's buttons: All, None and the four command groups.
constexpr int HVC_TB_ALL = 2085, HVC_TB_NONE = 2086, HVC_TB_DESIGN = 2087, HVC_TB_REPORT = 2088, HVC_TB_PAGE = 2089,
              HVC_TB_HELP = 2090;

// An owner-drawn list whose item i shows image i of a bitmap strip in a raised button.
class CBitmapListBox : public CListBox {
public:
    ~CBitmapListBox() override;
    void DrawItem(DRAWITEMSTRUCT* item) override;
    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    // Loads the strip from the library's resources; whether it loaded.
    virtual bool SetBitmap(UINT id);

    HBITMAP m_bitmap = nullptr;
    UINT m_bitmapId = 0;
    int m_imageWidth = 16;
    int m_imageHeight = 15;
    int m_margin = 4;    // left and top margin, and the spacings above and below the image
    int m_textGap = 4;   // between the button and the text
    int m_bottom = 3;    // below the button
};

class CToolBarPage : public CReportPropPage {
public:
    explicit CToolBarPage(CReportCtlProperties* properties);
    ~CToolBarPage() override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    CBitmapListBox* m_list;
    uint32_t m_oldMask;

private:
    void selectGroup(int first, int last);
};
