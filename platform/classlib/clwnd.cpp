/*
 * Ties window handles to CWnd objects and carries messages from Windows to the object that holds
 * the handle. CreateEx arms a hook on its own thread, the hook subclasses the new window before
 * its first message, and from then on ClWndProc finds the object in the permanent map and calls
 * its WindowProc. From there a message goes to a child control's object, the message map or the
 * default procedure. WM_NCDESTROY ends the tie: the object is detached before PostNcDestroy runs.
 * A handle without an object can get a temporary one, which stays out of the permanent map.
 */
#include "clwnd.h"

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

#include "clexcept.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The module's permanent map; window objects enter it when they attach.
std::unordered_map<HWND, CWnd*>& permanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

struct TempMap {
    std::unordered_map<HWND, CWnd*> objects;
    int locks = 0;
};
TempMap& tempMap() {
    static TempMap map;
    return map;
}

// The message being handled, for Default().
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// ClWndProc saves and restores this around each message, so a nested send leaves the outer
// handler's values in place for Default().
thread_local CurrentMessage t_current = {};
thread_local uint32_t t_entries = 0;

// The object whose window is being made on this thread, and the hook that attaches it.
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_createHook = nullptr;

}  // namespace

HINSTANCE ClModuleInstance() {
    static HINSTANCE instance = [] {
        HMODULE module = nullptr;
        // Looking up by the address of this function gives the module the code is linked into,
        // which for a library is not the executable. The unchanged reference count keeps the
        // lookup from holding that module loaded.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&ClModuleInstance), &module);
        return static_cast<HINSTANCE>(module);
    }();
    return instance;
}

LRESULT CALLBACK ClCreateHook(int code, WPARAM wParam, LPARAM lParam) {
    // Windows calls this before the new window gets any message, which is why the object sees even
    // the earliest ones. With t_creating null, the window belongs to some other creation on the
    // thread and is left alone.
    if (code == HCBT_CREATEWND && t_creating) {
        CWnd* object = t_creating;
        t_creating = nullptr;  // the first window made; its children come later
        HWND window = reinterpret_cast<HWND>(wParam);
        object->SubclassWindow(window);
    }
    return CallNextHookEx(t_createHook, code, wParam, lParam);
}

uint32_t ClEntryCount() { return t_entries; }
void ClNoteEntry() { ++t_entries; }

LRESULT CALLBACK ClWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object) return DefWindowProcA(window, message, wParam, lParam);
    ++t_entries;
    // A handler may send further messages, which enter here again and overwrite t_current, so the
    // outer message is kept by value on the stack.
    const CurrentMessage saved = t_current;
    t_current = {message, wParam, lParam};
    LRESULT result = 0;
    try {
        result = object->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A failed creation makes no window; any other message answers 0.
        result = message == WM_CREATE ? -1 : 0;
    }
    t_current = saved;
    // The handler may have detached or even deleted the object, so the map decides and the pointer
    // is only compared. Detaching comes first: if PostNcDestroy deletes the object, its destructor
    // then finds no window to destroy.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        object->Detach();
        try {
            object->PostNcDestroy();
        } catch (...) {
        }
    }
    return result;
}

CWnd::~CWnd() {
    // A temporary object only borrows its handle, so its end must not destroy the window.
    if (m_temporary) return;
    // The derived parts are gone by now, so this runs CWnd's own DestroyWindow, and the messages
    // it causes reach CWnd's own handlers, not overrides.
    DestroyWindow();
}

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
        // Must come before m_hWnd is cleared, because UnsubclassWindow needs the handle to give
        // the procedure back.
        if (m_pfnSuper) UnsubclassWindow();
        auto& map = permanentMap();
        const auto it = map.find(window);
        // The handle may be entered for another object, as when this one is temporary, and that
        // entry has to stay.
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return window;
}

bool CWnd::SubclassWindow(HWND window) {
    // The map entry is made before the procedure is swapped, so ClWndProc finds the object from
    // the first message it receives.
    if (!Attach(window)) return false;
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // A window whose class already uses ClWndProc keeps m_pfnSuper null. Storing ClWndProc there
    // would make DefWindowProc call back into it without end.
    if (old != ClWndProc) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClWndProc));
        m_pfnSuper = old;
    }
    return true;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd && m_pfnSuper) {
        // Given back only while ours is still the window's procedure.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == ClWndProc)
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    return m_hWnd;
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
    if (m_hWnd) return false;
    CREATESTRUCTA create = {};
    create.dwExStyle = exStyle;
    create.lpszClass = className;
    create.lpszName = title;
    create.style = static_cast<LONG>(style);
    create.x = rect.left;
    create.y = rect.top;
    // The rectangle holds edges while Windows wants sizes: left 10 and right 110 give a width of
    // 100.
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.hwndParent = parent ? parent->m_hWnd : nullptr;
    // For a child window Windows reads the menu slot as the control id; for other windows it is a
    // menu handle.
    create.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    create.hInstance = ClModuleInstance();
    create.lpCreateParams = param;
    // PreCreateWindow may change each of these fields, so the window is made from the structure
    // and not from the parameters.
    if (!PreCreateWindow(create)) return false;

    // A handler of the window being made may create another window, so the state of an outer
    // creation is kept here and put back below.
    CWnd* const outer = t_creating;
    HHOOK const outerHook = t_createHook;
    t_creating = this;
    t_createHook = SetWindowsHookExA(WH_CBT, ClCreateHook, nullptr, GetCurrentThreadId());
    HWND window = CreateWindowExA(create.dwExStyle, create.lpszClass, create.lpszName, create.style, create.x,
                                  create.y, create.cx, create.cy, create.hwndParent, create.hMenu, create.hInstance,
                                  create.lpCreateParams);
    if (t_createHook) UnhookWindowsHookEx(t_createHook);
    // This also drops the object when creation failed before the hook ran; otherwise the next
    // window made on the thread would be attached to it.
    t_creating = outer;
    t_createHook = outerHook;
    if (!window) {
        // A refused creation has sent WM_NCDESTROY already, which detached the object.
        if (m_hWnd) Detach();
        return false;
    }
    // A window may exist and yet not be held, if the hook could not attach it or a handler
    // detached it; that counts as failure too.
    return m_hWnd == window;
}

bool CWnd::DestroyWindow() {
    if (!m_hWnd) return false;
    // The object may be deleted while its window goes, so the handle is kept in a local for the
    // check afterwards.
    HWND window = m_hWnd;
    if (!::IsWindow(window)) {
        Detach();
        return false;
    }
    // The window's last messages still reach the object; WM_NCDESTROY detaches it, and
    // an object that owns itself is gone after it: only the map is asked.
    const bool done = ::DestroyWindow(window) != 0;
    // Still in the map when the window would not go, or when it was only attached: its messages
    // then bypass ClWndProc, and nothing has detached the object.
    if (FromHandlePermanent(window) == this) Detach();
    return done;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd && ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    // The control's object comes before this window's own map; result counts only when one of the
    // two took the message.
    if (OfferToChild(m_hWnd, message, wParam, lParam, &result)) return result;
    if (OnMessage(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

bool CWnd::OfferToChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND control = nullptr;
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU) control = item->hwndItem;
    } else if (message == WM_MEASUREITEM) {
        // The control is known by its id only; a menu's item has none.
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU) control = ::GetDlgItem(parent, static_cast<int>(item->CtlID));
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        control = reinterpret_cast<HWND>(lParam);
    }
    // WM_CTLCOLORDLG carries the dialog's own handle, which must not be offered back to the same
    // window as if it were a child.
    if (!control || control == parent) return false;
    CWnd* object = FromHandlePermanent(control);
    return object && object->OnChildNotify(message, wParam, lParam, result);
}

// An accelerator has 1 in the high word and a menu item 0. With lParam null both are passed on
// with code 0, so they reach the same handler.
bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A control's notification carries its code; menus and accelerators are commands.
    return OnCmdMsg(LOWORD(wParam), lParam ? HIWORD(wParam) : 0);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is required here, since the stored value may be a handle that only it can
    // resolve and not a callable address.
    if (m_pfnSuper) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the parameters as ClWndProc received them, so a handler's changes to its own copies
// have no effect here.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

// The result may be a temporary object, so it must not be kept past the next DeleteTempMap.
CWnd* CWnd::GetParent() const { return m_hWnd ? FromHandle(::GetParent(m_hWnd)) : nullptr; }

CWnd* CWnd::GetOwner() const { return m_pOwner ? m_pOwner : GetParent(); }

// A RECT has the layout of two POINTs, so both corners are mapped in one call.
void CWnd::ClientToScreen(RECT* rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

CWnd* CWnd::FromHandlePermanent(HWND window) {
    const auto& map = permanentMap();
    const auto it = map.find(window);
    return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!window) return nullptr;
    // The permanent map is asked first, so an object attached later wins over a temporary one made
    // earlier for the same handle.
    if (CWnd* object = FromHandlePermanent(window)) return object;
    auto& temps = tempMap().objects;
    const auto it = temps.find(window);
    if (it != temps.end()) return it->second;
    auto* object = new CWnd;
    // Set directly and not through Attach, which would enter the object in the permanent map.
    object->m_hWnd = window;
    object->m_temporary = true;
    temps.emplace(window, object);
    return object;
}

void CWnd::DeleteTempMap() {
    TempMap& map = tempMap();
    if (map.locks > 0) return;
    // The objects are moved out first, so the map is already empty while they are being deleted.
    auto objects = std::move(map.objects);
    map.objects.clear();
    for (auto& [window, object] : objects) {
        object->m_hWnd = nullptr;
        delete object;
    }
}

int CWnd::TempMapCount() { return static_cast<int>(tempMap().objects.size()); }

CTempMapLock::CTempMapLock() { ++tempMap().locks; }

CTempMapLock::~CTempMapLock() {
    // Locks nest: with two alive, the first to go leaves a count of 1 and deletes nothing.
    if (--tempMap().locks == 0) CWnd::DeleteTempMap();
}

namespace {
struct RegisteredClasses {
    std::map<std::string, ATOM> byName;
};
RegisteredClasses& registeredClasses() {
    static RegisteredClasses classes;
    return classes;
}
}  // namespace

const char* ClRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    // The name spells out the module and all the values, so equal requests meet in one class and
    // different ones cannot collide.
    std::snprintf(name, sizeof name, "Cl:%p:%x:%p:%p:%p", static_cast<void*>(ClModuleInstance()), style,
                  static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    auto& classes = registeredClasses().byName;
    const auto it = classes.find(name);
    // Map nodes do not move, so the returned name stays valid while other classes are added, until
    // ClUnregisterWndClass erases its entry.
    if (it != classes.end()) return it->first.c_str();
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = ClWndProc;
    wc.hInstance = ClModuleInstance();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    ATOM atom = RegisterClassA(&wc);
    if (!atom) {
        // Another copy of the layer in this process (or an earlier run) made it already.
        WNDCLASSA existing = {};
        if (!GetClassInfoA(ClModuleInstance(), name, &existing)) return nullptr;
    }
    return classes.emplace(name, atom).first->first.c_str();
}

bool ClUnregisterWndClass(const char* name) {
    if (!name) return false;
    auto& classes = registeredClasses().byName;
    const auto it = classes.find(name);
    if (it == classes.end()) return false;
    const bool gone = UnregisterClassA(it->first.c_str(), ClModuleInstance()) != 0;
    // Windows refuses while a window of the class exists, and the entry then stays. Erasing it
    // also ends the name string that ClRegisterWndClass handed out.
    if (gone) classes.erase(it);
    return gone;
}

bool CWnd::RegisterClassOnce(const char* className, UINT classStyle, HCURSOR cursor, HBRUSH background) {
    WNDCLASSA existing;
    // An existing class is accepted by its procedure alone; its style, cursor and background are
    // not compared with those asked for.
    if (GetClassInfoA(ClModuleInstance(), className, &existing)) return existing.lpfnWndProc == &ClWndProc;
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = &ClWndProc;
    wc.hInstance = ClModuleInstance();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassA(&wc) != 0;
}
