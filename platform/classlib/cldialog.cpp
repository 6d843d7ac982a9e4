/*
 * Runs dialogs built from templates and moves values between their controls and the object's
 * fields. DoModal and the Create calls pass the object as the creation parameter; dialogProc
 * attaches it to the window on WM_INITDIALOG, and RouteDialogMessage finds it again from the
 * handle for later messages. UpdateData runs DoDataExchange in either direction. A check that
 * fails calls Prompt and then Fail, whose CUserException ends the exchange and makes UpdateData
 * answer false.
 */
#include "cldialog.h"

#include <cctype>
#include <cstdio>

#include "clctrls.h"
#include "clexcept.h"
#include "modalloop.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

HWND CDataExchange::PrepareEditCtrl(int id) {
    // Remembered for the checks that follow: DDV_MinMaxInt takes no control id, so it has to run
    // right after the DDX_Text call of its own control for Fail to focus the right one.
    m_hWndLastControl = GetDlgItem(m_pDlgWnd->m_hWnd, id);
    return m_hWndLastControl;
}

void CDataExchange::Prompt(const char* text) const {
    if (m_prompt) {
        m_prompt(text);
        return;
    }
    const HWND owner = m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr;
    modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text, nullptr, MB_OK | MB_ICONEXCLAMATION); });
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        SetFocus(m_hWndLastControl);
        SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    ThrowUserException();
}

// Collects the digits as a positive 64-bit number and applies the sign afterwards. The value is
// written only on success, so a refused text leaves it as it was.
bool ClParseInt(const char* text, int& value) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    long long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        n = n * 10 + (*text - '0');
        // The limit is one above the largest int so that "-2147483648" can pass; "2147483648"
        // without the minus gets through here and is refused after the sign step. Testing at each
        // digit also keeps n from overflowing on a long row of digits.
        if (n > 2147483648LL) return false;
    }
    while (*text == ' ' || *text == '\t') ++text;
    if (*text) return false;
    if (negative) n = -n;
    if (n > 2147483647LL) return false;
    value = static_cast<int>(n);
    return true;
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        SetWindowTextA(control, text);
        return;
    }
    char text[64] = {};
    GetWindowTextA(control, text, sizeof text);
    if (!ClParseInt(text, value)) {
        exchange->Prompt("Please enter an integer.");
        exchange->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    char text[96];
    std::snprintf(text, sizeof text, "Please enter an integer between %d and %d.", minimum, maximum);
    exchange->Prompt(text);
    exchange->Fail();
}

CDialog::CDialog(UINT templateId, CWnd* parent, HINSTANCE instance)
    : m_nIDHelp(templateId), m_templateId(templateId), m_pParentWnd(parent),
      m_instance(instance ? instance : ClModuleInstance()) {}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : GetActiveWindow();
    return modalloop::Run(parent, INT_PTR{IDCANCEL}, [&] {
        return DialogBoxParamA(m_instance, MAKEINTRESOURCEA(m_templateId), parent, dialogProc,
                               reinterpret_cast<LPARAM>(this));
    });
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return false;
    if (templateId) m_templateId = m_nIDHelp = templateId;
    if (parent) m_pParentWnd = parent;
    CreateDialogParamA(m_instance, MAKEINTRESOURCEA(m_templateId), m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr,
                       dialogProc, reinterpret_cast<LPARAM>(this));
    // dialogProc attaches the handle while the window is being created, so this also tests the
    // attachment.
    return m_hWnd != nullptr;
}

bool CDialog::CreateIndirect(const void* dialogTemplate, CWnd* parent) {
    if (m_hWnd || !dialogTemplate) return false;
    if (parent) m_pParentWnd = parent;
    CreateDialogIndirectParamA(m_instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate),
                               m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, dialogProc,
                               reinterpret_cast<LPARAM>(this));
    return m_hWnd != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    // Win32 EndDialog does not destroy a modeless window, so a dialog made with Create needs OnOK
    // and OnCancel overridden to call DestroyWindow.
    if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        // Controls read before the failing one have already stored their values, so the fields are
        // a checked set only when the answer is true.
        return false;
    }
    return true;
}

void CDialog::CenterWindow() {
    RECT own = {}, around = {};
    ::GetWindowRect(m_hWnd, &own);
    HWND parent = ::GetParent(m_hWnd);
    // A minimised window's rectangle lies off the screen and would take the dialog with it, so the
    // work area serves instead.
    if (parent && IsWindowVisible(parent) && !IsIconic(parent))
        ::GetWindowRect(parent, &around);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // A parent from 100 to 900 and a dialog 300 wide give 100 + (800 - 300) / 2 = 350.
    const int x = around.left + ((around.right - around.left) - width) / 2;
    const int y = around.top + ((around.bottom - around.top) - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Handlers found here come before OnOK and OnCancel. An accelerator carries 1 in the high word
    // but no control, so it is passed on with code 0, like a menu choice.
    if (OnCmdMsg(LOWORD(wParam), lParam ? HIWORD(wParam) : 0)) return true;
    if (LOWORD(wParam) == IDOK) {
        OnOK();
        return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CWnd::WindowProc(message, wParam, lParam); }

INT_PTR CDialog::RouteDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = static_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
    if (!object) return FALSE;
    if (message == WM_NCDESTROY) {
        object->Detach();
        // The object is not used after this call, which leaves PostNcDestroy free to delete it.
        object->PostNcDestroy();
        return FALSE;
    }
    if (message == WM_COMMAND) return object->OnCommand(wParam, lParam);
    LRESULT result = 0;
    if (!CWnd::OfferToChild(dialog, message, wParam, lParam, &result) &&
        !object->OnMessage(message, wParam, lParam, &result))
        return FALSE;
    // The colour messages answer the brush itself.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return static_cast<INT_PTR>(result);
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK CDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            auto* object = reinterpret_cast<CDialog*>(lParam);
            // Attached before OnInitDialog runs, because filling the controls needs m_hWnd.
            if (!object || !object->Attach(dialog)) return FALSE;
            return object->OnInitDialog();
        }
        return RouteDialogMessage(dialog, message, wParam, lParam);
    } catch (...) {
        // An exception must not unwind through the Windows code that called this procedure, so it
        // ends here as an unhandled message.
        return FALSE;
    }
}
