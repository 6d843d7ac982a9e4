/*
 * Both fillers share one helper and differ only in the messages they pass. Redrawing stays off
 * during the loop, so the control repaints once at the end.
 */
#include "clfill.h"

namespace {

int fill(HWND control, const CStringList& strings, int reset, UINT resetMessage, UINT addMessage) {
    SendMessageA(control, WM_SETREDRAW, FALSE, 0);
    if (reset) SendMessageA(control, resetMessage, 0, 0);
    int added = 0;
    for (const CString& text : strings) {
        const LRESULT at = SendMessageA(control, addMessage, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(text)));
        // A refused string answers with a negative code, so three strings with one refused count
        // as 2.
        if (at >= 0) ++added;
    }
    SendMessageA(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, TRUE);
    return added;
}

}  // namespace

int FillListBox(HWND listBox, const CStringList& strings, int reset) {
    return fill(listBox, strings, reset, LB_RESETCONTENT, LB_ADDSTRING);
}

int FillComboBox(HWND comboBox, const CStringList& strings, int reset) {
    return fill(comboBox, strings, reset, CB_RESETCONTENT, CB_ADDSTRING);
}
