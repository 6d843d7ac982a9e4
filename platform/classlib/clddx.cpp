#include "clddx.h"

#include <vector>

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowTextA(control, value);
        return;
    }
    std::vector<char> text(size_t(GetWindowTextLengthA(control)) + 1, '\0');
    GetWindowTextA(control, text.data(), int(text.size()));
    value = text.data();
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HWND control = GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    exchange->m_hWndLastControl = control;
    if (exchange->m_bSaveAndValidate)
        value = int(SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        SendMessageA(control, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND first = GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    exchange->m_hWndLastControl = first;
    if (exchange->m_bSaveAndValidate) value = -1;
    // The group runs from the first button to the next control that starts a group.
    int index = 0;
    for (HWND button = first; button; ++index) {
        const LRESULT code = SendMessageA(button, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_RADIOBUTTON) {
            if (exchange->m_bSaveAndValidate) {
                if (SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
            } else {
                SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
        }
        button = GetWindow(button, GW_HWNDNEXT);
        if (button && (GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
    }
}

namespace {
void exchangeIndex(CDataExchange* exchange, int id, int& index, UINT get, UINT set) {
    HWND control = GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    exchange->m_hWndLastControl = control;
    if (exchange->m_bSaveAndValidate)
        index = int(SendMessageA(control, get, 0, 0));
    else
        SendMessageA(control, set, WPARAM(index), 0);
}
}  // namespace

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
    exchangeIndex(exchange, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    exchangeIndex(exchange, id, index, CB_GETCURSEL, CB_SETCURSEL);
}
