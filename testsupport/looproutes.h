// The ways a host takes a window away while one of the window's modal loops runs, for
// the loop tables of the test programs: the owner's close box clicked with the mouse,
// WM_CLOSE posted, DestroyWindow from a timer, a quit message, and the session's end.
// A route is taken from inside the loop (from the step that a dialog of the loop runs),
// and has had its effect when TakeLoopRoute answers.
#pragma once
#include <windows.h>

#include <vector>

enum class LoopRoute { OwnersCloseBox, PostedClose, DestroyFromTimer, Quit, SessionEnd };

inline constexpr LoopRoute kLoopRoutes[] = {LoopRoute::OwnersCloseBox, LoopRoute::PostedClose,
                                            LoopRoute::DestroyFromTimer, LoopRoute::Quit, LoopRoute::SessionEnd};

inline const char* LoopRouteName(LoopRoute route) {
    switch (route) {
        case LoopRoute::OwnersCloseBox: return "the owner's close box";
        case LoopRoute::PostedClose: return "WM_CLOSE posted";
        case LoopRoute::DestroyFromTimer: return "DestroyWindow from a timer";
        case LoopRoute::Quit: return "a quit message";
        default: return "the session's end";
    }
}

// The windows of a host that a route acts on: the owner at the top (its close box, and
// what the session's end takes away), the window that WM_CLOSE goes to and that the
// timer destroys.
struct LoopHostWindows {
    HWND owner;
    HWND window;
};

// A host's window with a caption and its close box (owned by `owner` when given), shown.
inline HWND LoopHostWindow(const char* title, HWND owner, int x, int y, int width, int height) {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = "LoopRoutesHost";
        return RegisterClassA(&wc);
    }();
    return CreateWindowExA(0, MAKEINTATOM(kClass), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, owner,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The close box of a window's caption in screen points, found along the caption's middle
// by the window's own hit test; {-1, -1} when it has none.
inline POINT LoopCloseBoxOf(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const int y = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = frame.right - 1; x > frame.left; --x)
        if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return {x - 4, y};
    return {-1, -1};
}

// The thread's messages handled for a short, bounded time, as a dialog's loop handles
// them when one is given. A quit stays waiting for the loop that is to end on it.
inline void LoopHandleMessages(HWND dialog, int rounds = 8) {
    for (int round = 0; round < rounds; ++round) {
        MSG message;
        for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
}

// A left click at a point of the screen through the system's input queue.
inline void LoopClickAtScreen(POINT point, HWND dialog) {
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1, height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(point.x, 65535, width);
        input.mi.dy = MulDiv(point.y, 65535, height);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
    LoopHandleMessages(dialog);
}

namespace looproutes_detail {
inline HWND& timerTarget() {
    static HWND target = nullptr;
    return target;
}
inline void CALLBACK destroyOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (IsWindow(timerTarget())) DestroyWindow(timerTarget());
}
inline BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}
}  // namespace looproutes_detail

// The route taken from inside a loop whose dialog (or window) is `dialog` (null when the
// loop has none to hand): it answers once the route has had its effect, or after a
// bounded wait. The session's end asks each top-level window of the thread; when none
// refuses, the host's windows go as the session ends (the owner destroyed). False when
// the route could not be taken (no close box to click, a message or timer the system
// refused, a window the timer was to destroy still there): the test fails the route
// rather than passing a row that took none.
inline bool TakeLoopRoute(LoopRoute route, const LoopHostWindows& host, HWND dialog) {
    bool taken = true;
    switch (route) {
        case LoopRoute::OwnersCloseBox: {
            const POINT box = LoopCloseBoxOf(host.owner);
            taken = box.x >= 0;
            if (taken) {
                SetForegroundWindow(host.owner);
                LoopClickAtScreen(box, dialog);
            }
            break;
        }
        case LoopRoute::PostedClose: taken = PostMessageA(host.window, WM_CLOSE, 0, 0) != 0; break;
        case LoopRoute::DestroyFromTimer:
            looproutes_detail::timerTarget() = host.window;
            taken = SetTimer(nullptr, 0, 20, looproutes_detail::destroyOnTimer) != 0;
            break;
        case LoopRoute::Quit: PostQuitMessage(0); return true;
        case LoopRoute::SessionEnd: {
            std::vector<HWND> windows;
            EnumThreadWindows(GetCurrentThreadId(), looproutes_detail::collect, reinterpret_cast<LPARAM>(&windows));
            bool ends = true;
            for (HWND window : windows)
                if (ends && IsWindow(window) && !SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF))
                    ends = false;
            for (HWND window : windows)
                if (IsWindow(window)) SendMessageA(window, WM_ENDSESSION, ends, ENDSESSION_LOGOFF);
            if (ends && IsWindow(host.owner)) DestroyWindow(host.owner);
            break;
        }
    }
    for (int round = 0; round < 20 && IsWindow(host.window); ++round) LoopHandleMessages(dialog, 2);
    LoopHandleMessages(IsWindow(dialog) ? dialog : nullptr);
    // Nothing refuses a DestroyWindow: a window still there means the timer never fired.
    if (route == LoopRoute::DestroyFromTimer && IsWindow(host.window)) taken = false;
    return taken;
}

// The quits that a route left waiting, taken away; whether there was one.
inline bool LoopTakeQuit() {
    bool any = false;
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) any = true;
    return any;
}
