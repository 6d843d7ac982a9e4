/*
 * Moves values between dialog controls and variables, the direction given by the exchange's
 * m_bSaveAndValidate flag. Each step prepares its control first, then reads or writes it with
 * window messages. A refused text shows a message and ends the exchange, so the steps after it do
 * not run. Number texts pass through one fixed format in both directions, so what is shown can be
 * read back.
 */
#include "clddx.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "clexcept.h"
#include "fixednumber.h"

namespace {

bool isRadio(HWND control) { return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }

// An index of -1 works both ways: the control answers it when nothing is selected, and setting it
// clears the selection.
void exchangeIndex(CDataExchange* exchange, int id, int& index, UINT get, UINT set) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageA(control, get, 0, 0));
    else
        SendMessageA(control, set, static_cast<WPARAM>(index), 0);
}

// The control's text, whole.
CString textOf(HWND control) {
    CString text;
    const int length = GetWindowTextLengthA(control);
    GetWindowTextA(control, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

}  // namespace

// The fixed form of stored text, whatever the host's C locale.
std::string ClNumberText(double value) { return fixednumber::Shortest(value); }
std::string ClNumberText(float value) { return fixednumber::Shortest(value); }

// The message has to come before Fail, which does not return. Callers rely on that and have no
// return of their own after a refusal.
void ClRefuseNumber(CDataExchange* exchange) {
    exchange->Prompt("Please enter a number.");
    exchange->Fail();
}

bool ClParseDouble(const char* text, double& value) { return text && fixednumber::Parse(text, value); }

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Walks the sibling windows from the first button on and counts only radio buttons. In a group of
// radio, label, radio, checking the last one gives index 1, not 2. When loading, a value that
// matches no index, such as -1, unchecks them all.
void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = control; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The first control normally carries WS_GROUP itself, so it is exempt; otherwise the walk
        // would end before it began.
        if (c != control && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
        if (!isRadio(c)) continue;
        if (exchange->m_bSaveAndValidate) {
            if (SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            SendMessageA(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) { exchangeIndex(exchange, id, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) { exchangeIndex(exchange, id, index, CB_GETCURSEL, CB_SETCURSEL); }

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = textOf(control);
    else
        SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* exchange, int id, double& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) return (void)SetWindowTextA(control, ClNumberText(value).c_str());
    if (!ClParseDouble(textOf(control), value)) ClRefuseNumber(exchange);
}

void DDX_Text(CDataExchange* exchange, int id, float& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) return (void)SetWindowTextA(control, ClNumberText(value).c_str());
    double read = 0;
    // The number is read as a double so that one too large for a float can be seen: 1e39 parses
    // but is refused, and the variable keeps its old value.
    if (!ClParseDouble(textOf(control), read) || std::fabs(read) > FLT_MAX) ClRefuseNumber(exchange);
    value = static_cast<float>(read);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // Runs on loading and saving alike, so an object that already has its window is left alone and
    // is not subclassed twice.
    if (control.GetSafeHwnd()) return;
    HWND window = exchange->PrepareCtrl(id);
    if (!window || !control.SubclassWindow(window)) ThrowUserException();
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
    // The limit goes to the control exchanged last, so this call belongs directly after the
    // DDX_Text of the same value.
    HWND control = exchange->m_hWndLastControl;
    if (!exchange->m_bSaveAndValidate) {
        if (control) SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
        return;
    }
    // Still needed after the limit set on loading, since EM_LIMITTEXT restrains typing but not
    // text set by the program. With a count of 10, 10 characters pass and 11 are refused.
    if (value.GetLength() <= count) return;
    char text[64];
    std::snprintf(text, sizeof text, "Enter no more than %d characters.", count);
    exchange->Prompt(text);
    exchange->Fail();
}
