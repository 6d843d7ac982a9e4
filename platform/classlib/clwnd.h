// A light window object: it is attached to a window made elsewhere, kept in the
// module's permanent map from window handles to window objects, and destroys a
// window that it still holds when it goes.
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
    // Lets the window go without destroying it; its handle.
    HWND Detach();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    bool IsLive() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // Detaches and destroys the window; false when there was none or it would not go.
    bool DestroyWindow();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // The window object attached to the handle, or null.
    static CWnd* FromHandlePermanent(HWND window);

    // Windows of our own: a class registered once per process with the class library's
    // window procedure, which attaches the object being created before the window's
    // first message, sends every message through the object's message maps (the
    // platform's default handling where no map has it) and, after the last message,
    // detaches the object and calls PostNcDestroy.
    static bool RegisterClassOnce(const char* className, UINT classStyle, HCURSOR cursor, HBRUSH background = nullptr);
    // Creates the window of a class registered above; false when it cannot be made.
    bool CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
                  UINT id);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // After the window's last message, once the object let it go.
    virtual void PostNcDestroy() {}

public:

    HWND m_hWnd = nullptr;
};
