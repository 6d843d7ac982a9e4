// The chart telling its owner of a change, and its help.
#include <cstring>
#include <vector>

#include "cgraph.h"

void CGraph::SetModified(int16_t flag) {
    m_modified = flag;
    if (flag) NotifyParent(1);
}

void CGraph::NotifyParent(int code) {
    if (!m_hWnd) return;
    HWND told = ::GetWindow(m_hWnd, GW_OWNER);
    if (!told) told = ::GetParent(m_hWnd);
    if (!told) return;
    ::PostMessageA(told, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGraph::ShowHelp(const char* keyword) {
    const char* file = m_live ? static_cast<const char*>(HelpFile) : "GRAPHPPD.HLP";
    if (!file || !*file) file = m_designHelp;
    if (!keyword || !*keyword) {
        ::WinHelpA(m_hWnd, file, HELP_CONTENTS, 0);
        return;
    }
    // The multi-key record: its size, the key table's letter and the keyword.
    const size_t length = std::strlen(keyword);
    std::vector<char> record(length + 6, 0);
    const DWORD size = static_cast<DWORD>(length + 6);
    std::memcpy(record.data(), &size, sizeof size);
    record[4] = 'P';
    std::memcpy(record.data() + 5, keyword, length);
    ::WinHelpA(m_hWnd, file, HELP_MULTIKEY, reinterpret_cast<ULONG_PTR>(record.data()));
}
