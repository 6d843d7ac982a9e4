/*
 * Lets control objects answer for their own drawing, measuring and colours when the parent passes
 * such a message on, and reads item texts from list and combo boxes. Subclassing comes first: the
 * window must be attached before an item height can be asked for and set. Fixed-height owner-drawn
 * lists and boxes are then measured at once.
 */
#include "clctrls.h"

#include <vector>

IMPLEMENT_DYNAMIC(CClControl, CWnd)
IMPLEMENT_DYNAMIC(CButton, CClControl)
IMPLEMENT_DYNAMIC(CEdit, CClControl)
IMPLEMENT_DYNAMIC(CStatic, CClControl)
IMPLEMENT_DYNAMIC(CScrollBar, CClControl)
IMPLEMENT_DYNAMIC(CListBox, CClControl)
IMPLEMENT_DYNAMIC(CComboBox, CClControl)

namespace {

// Asks the object for the height of a fixed list's or box's items, starting from the
// height the control has, and gives it to the control.
void remeasure(CClControl& control, UINT type, UINT getHeight, UINT setHeight) {
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = type;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(control.m_hWnd));
    measure.itemID = 0;
    // Starting from the present height means that a MeasureItem which changes nothing leaves the
    // control as it was.
    measure.itemHeight = static_cast<UINT>(control.SendMessage(getHeight));
    control.MeasureItem(&measure);
    control.SendMessage(setHeight, 0, static_cast<LPARAM>(measure.itemHeight));
}

CString textOf(const CWnd& control, UINT lengthMessage, UINT textMessage, int index) {
    // An index with no item gives a negative length (LB_ERR or CB_ERR), answered with an empty
    // text. Otherwise the buffer has one byte more for the terminator: 5 characters need 6.
    const LRESULT length = control.SendMessage(lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) return CString();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    control.SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.data());
}

}  // namespace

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
    // Whatever is neither drawing nor measuring is taken as a colour request, with the device
    // context in wParam. Without a brush, false leaves the answer to the parent and the result
    // untouched.
    HBRUSH brush = CtlColor(reinterpret_cast<HDC>(wParam), message);
    if (!brush) return false;
    *result = reinterpret_cast<LRESULT>(brush);
    return true;
}

bool CClControl::SubclassDlgItem(int id, CWnd* parent) {
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    return control && SubclassWindow(control);
}

bool CListBox::SubclassWindow(HWND window) {
    if (!CClControl::SubclassWindow(window)) return false;
    // Both style bits are masked but only the fixed one may be set, so variable-height lists,
    // whose items have heights of their own, are skipped.
    if ((GetWindowLongA(window, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == LBS_OWNERDRAWFIXED)
        Remeasure();
    return true;
}

void CListBox::Remeasure() { remeasure(*this, ODT_LISTBOX, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT); }

CString CListBox::GetText(int index) const { return textOf(*this, LB_GETTEXTLEN, LB_GETTEXT, index); }

bool CComboBox::SubclassWindow(HWND window) {
    if (!CClControl::SubclassWindow(window)) return false;
    if ((GetWindowLongA(window, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == CBS_OWNERDRAWFIXED)
        Remeasure();
    return true;
}

// The height is set for index 0, the items of the list; the selection field of a combo box has
// index -1 and keeps its height.
void CComboBox::Remeasure() { remeasure(*this, ODT_COMBOBOX, CB_GETITEMHEIGHT, CB_SETITEMHEIGHT); }

CString CComboBox::GetLBText(int index) const { return textOf(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
