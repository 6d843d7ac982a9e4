#include "modalsheet.h"

namespace {

BOOL CALLBACK disableOne(HWND window, LPARAM list) {
    if (IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

}  // namespace

CThreadWindowsDisabled::CThreadWindowsDisabled() {
    EnumThreadWindows(GetCurrentThreadId(), disableOne, reinterpret_cast<LPARAM>(&m_windows));
}

CThreadWindowsDisabled::~CThreadWindowsDisabled() {
    // A window that went while the dialog was up is not touched: its handle may be
    // another window's by now.
    for (HWND window : m_windows)
        if (IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            EnableWindow(window, TRUE);
}

INT_PTR CModalPropSheet::DoModal() {
    CThreadWindowsDisabled disabled;
    return CGraphPropertySheet::DoModal();
}

bool CModalPropSheet::OnCreated() {
    PageChanged();
    m_created = 1;
    return true;
}

int CModalFileDialog::DoModal() {
    CThreadWindowsDisabled disabled;
    return CFileDialog::DoModal();
}
