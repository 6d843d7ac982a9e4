#include "clwnd.h"

#include "clexcept.h"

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

namespace {
// The object whose window is being made on this thread, attached at its first message.
thread_local CWnd* t_creating = nullptr;
}  // namespace

bool CWnd::RegisterClassOnce(const char* className, UINT classStyle, HCURSOR cursor, HBRUSH background) {
    WNDCLASSA existing;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoA(instance, className, &existing)) return existing.lpfnWndProc == &CWnd::WindowProc;
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = &CWnd::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassA(&wc) != 0;
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
                    UINT id) {
    if (m_hWnd) return false;
    CWnd* outer = t_creating;
    t_creating = this;
    HWND window = CreateWindowExA(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent,
                                  (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    t_creating = outer;
    if (!window) {
        Detach();
        return false;
    }
    return m_hWnd == window;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(window);
    if (!wnd && t_creating && !t_creating->m_hWnd) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->Attach(window);
    }
    if (!wnd) return ::DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    const bool handled = CallCatching(false, [&] { return wnd->OnMessage(message, wParam, lParam, &result); });
    if (!handled) result = wnd->DefWindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}
