// The window object. A window made through the object (CreateEx) has the object
// attached before its first message; a window made elsewhere can be attached (its
// messages stay with its own procedure) or subclassed (its messages then go through
// the object's message map, and what the map does not take goes to the procedure it
// had). Window objects live in the module's permanent map; FromHandle makes temporary
// objects for other windows, deleted when the last temporary-object lock goes. No
// exception leaves a window procedure of the layer.
#pragma once
#include <windows.h>

#include "clcmdtarget.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    // Takes the window; false when this object already holds one, the handle is null or
    // another window object holds it.
    bool Attach(HWND window);
    // Lets the window go without destroying it (a subclassed window gets its own
    // procedure back); its handle.
    HWND Detach();
    // Attaches and routes the window's messages through this object.
    virtual bool SubclassWindow(HWND window);
    HWND UnsubclassWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    bool IsLive() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // Makes the window with this object attached before its first message; the class
    // may be any registered class. False when the window was not made.
    virtual bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, void* param = nullptr);
    bool Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* param = nullptr) {
        return CreateEx(0, className, title, style, rect, parent, id, param);
    }
    // The creation structure before the window is made; false stops the creation.
    virtual bool PreCreateWindow(CREATESTRUCTA& create) { return true; }

    // Detaches and destroys the window; false when there was none or it would not go.
    virtual bool DestroyWindow();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // A message for the object: its map first (WM_COMMAND through OnCommand), then the
    // default procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // The procedure the window had before it was subclassed, else DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default procedure for the message being handled now.
    LRESULT Default();
    // A parent's WM_DRAWITEM, WM_MEASUREITEM or WM_CTLCOLOR* about this control, offered
    // to the control's object before the parent's own handling; true when taken.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) { return false; }
    // Offers such a message of the parent to the object of the control it is about;
    // false for other messages and for controls without an object.
    static bool OfferToChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message of the thread's loop before it is translated and dispatched; TRUE when
    // the object took it (a window with its own loop offers messages here).
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // After the window's last message (WM_NCDESTROY), once the object is detached;
    // objects that own themselves delete themselves here.
    virtual void PostNcDestroy() {}

    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    bool ShowWindow(int show) const { return ::ShowWindow(m_hWnd, show) != 0; }
    void Invalidate(bool erase = true) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() const { ::UpdateWindow(m_hWnd); }
    bool SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) const {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags) != 0;
    }
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    CWnd* GetDlgItem(int id) const;

    // A class of the given name for windows of the layer (their procedure is
    // ClWndProc), registered once per process in the layer's module; true when the name
    // is such a class.
    static bool RegisterClassOnce(const char* className, UINT classStyle, HCURSOR cursor, HBRUSH background = nullptr);

    // The window object attached to the handle, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // The attached object, else a temporary one (null for a null handle).
    static CWnd* FromHandle(HWND window);
    // Deletes the temporary objects unless a lock holds them.
    static void DeleteTempMap();
    static int TempMapCount();

    HWND m_hWnd = nullptr;

protected:
    WNDPROC m_pfnSuper = nullptr;
    CWnd* m_pOwner = nullptr;

    friend LRESULT CALLBACK ClWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK ClCreateHook(int, WPARAM, LPARAM);

private:
    bool m_temporary = false;
};

// The window procedure of windows with objects; classes registered by the layer use it.
LRESULT CALLBACK ClWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Counts the entries into this thread's window objects from outside: every message
// that the layer's procedure receives, and each entry that a library notes for its
// exported calls. While the count stands, no caller's code has run in between.
uint32_t ClEntryCount();
void ClNoteEntry();

// Holds the temporary objects while it lives; the last lock to go deletes them.
class CTempMapLock {
public:
    CTempMapLock();
    ~CTempMapLock();
    CTempMapLock(const CTempMapLock&) = delete;
    CTempMapLock& operator=(const CTempMapLock&) = delete;
};

// A class for windows of the layer, registered once per process for each set of
// values (name generated from them and kept for the process); null on failure.
const char* ClRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                               HICON icon = nullptr);
// Unregisters a class that ClRegisterWndClass made, so that the name is made again next
// time; false when the name was not one of them or the class stays.
bool ClUnregisterWndClass(const char* name);
// The module this layer is linked into (the instance that owns its classes and
// resources).
HINSTANCE ClModuleInstance();
