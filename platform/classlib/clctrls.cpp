#include "clctrls.h"

#include <vector>

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)

bool ClReflectOwnerDraw(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = nullptr;
    if (message == WM_DRAWITEM)
        control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_MEASUREITEM)
        control = ::GetDlgItem(dialog, int(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
    else
        return false;
    auto* drawn = dynamic_cast<ClOwnerDraw*>(CWnd::FromHandlePermanent(control));
    if (!drawn) return false;
    if (message == WM_DRAWITEM)
        drawn->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    else
        drawn->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    (void)wParam;
    return true;
}

namespace {
bool subclassItem(CWnd& object, ClOwnerDraw& drawn, int id, CWnd* parent, DWORD fixedStyle, UINT setHeight) {
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    if (!control || !object.SubclassWindow(control)) return false;
    if (GetWindowLongA(control, GWL_STYLE) & fixedStyle) {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = setHeight == LB_SETITEMHEIGHT ? ODT_LISTBOX : ODT_COMBOBOX;
        measure.CtlID = UINT(id);
        measure.itemHeight = UINT(::SendMessageA(control, setHeight == LB_SETITEMHEIGHT ? LB_GETITEMHEIGHT
                                                                                        : CB_GETITEMHEIGHT, 0, 0));
        drawn.MeasureItem(&measure);
        ::SendMessageA(control, setHeight, 0, LPARAM(measure.itemHeight));
    }
    return true;
}

CString textOf(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = ::SendMessageA(control, lengthMessage, WPARAM(index), 0);
    if (length < 0) return CString();
    std::vector<char> text(size_t(length) + 1, '\0');
    ::SendMessageA(control, textMessage, WPARAM(index), LPARAM(text.data()));
    return CString(text.data());
}
}  // namespace

bool CListBox::SubclassDlgItem(int id, CWnd* parent) {
    return subclassItem(*this, *this, id, parent, LBS_OWNERDRAWFIXED, LB_SETITEMHEIGHT);
}

CString CListBox::GetText(int index) const { return textOf(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index); }

bool CComboBox::SubclassDlgItem(int id, CWnd* parent) {
    return subclassItem(*this, *this, id, parent, CBS_OWNERDRAWFIXED, CB_SETITEMHEIGHT);
}

CString CComboBox::GetLBText(int index) const { return textOf(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
