#include "clwnd.h"

#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
// The module's permanent map; window objects enter it when they attach.
std::unordered_map<HWND, CWnd*>& permanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
}  // namespace

CWnd::~CWnd() { DestroyWindow(); }

bool CWnd::Attach(HWND window) {
    if (m_hWnd || !window) return false;
    auto& map = permanentMap();
    if (map.count(window)) return false;
    map.emplace(window, this);
    m_hWnd = window;
    return true;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window) {
        auto& map = permanentMap();
        const auto it = map.find(window);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return window;
}

bool CWnd::DestroyWindow() {
    HWND window = Detach();
    return window && ::IsWindow(window) && ::DestroyWindow(window);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    const auto& map = permanentMap();
    const auto it = map.find(window);
    return it == map.end() ? nullptr : it->second;
}
