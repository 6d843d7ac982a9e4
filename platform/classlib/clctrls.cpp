#include "clctrls.h"

IMPLEMENT_DYNAMIC(CClControl, CWnd)
IMPLEMENT_DYNAMIC(CButton, CClControl)
IMPLEMENT_DYNAMIC(CEdit, CClControl)
IMPLEMENT_DYNAMIC(CStatic, CClControl)
IMPLEMENT_DYNAMIC(CScrollBar, CClControl)
IMPLEMENT_DYNAMIC(CComboBox, CClControl)

bool CClControl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    }
    HBRUSH brush = CtlColor(reinterpret_cast<HDC>(wParam), message);
    if (!brush) return false;
    *result = reinterpret_cast<LRESULT>(brush);
    return true;
}

bool CComboBox::SubclassWindow(HWND window) {
    if (!CClControl::SubclassWindow(window)) return false;
    if ((GetWindowLongA(window, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == CBS_OWNERDRAWFIXED)
        Remeasure();
    return true;
}

void CComboBox::Remeasure() {
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hWnd));
    measure.itemID = 0;
    MeasureItem(&measure);
    SendMessage(CB_SETITEMHEIGHT, 0, static_cast<LPARAM>(measure.itemHeight));
}
