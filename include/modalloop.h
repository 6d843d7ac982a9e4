// One rule for every modal loop of the product (a dialog, a message box, a common
// dialog, a property sheet, a print's progress): what a host does while such a loop is up
// leaves the host's windows as they were.
//
// - A quit message ends the loop early. The platform's loops then answer as if OK were
//   pressed (a message box IDOK, the print, file and colour dialogs TRUE) and leave the
//   window they disabled disabled. A loop ended so answers cancelled, the quit waits
//   again, with its exit code, for the host's own loop, and the host's window is enabled
//   again.
// - Another modal window over the same host window (the host's own message box, a sheet
//   opened inside the loop) enables the host when it ends, while this loop is still up:
//   the host is disabled again, and stays so until the outermost loop ends.
//
// A loop is run inside a `modalloop::Loop` over the window it is shown over, or through
// `Run`. Each library keeps its own loops; loops nest on a thread. A window that keeps the
// host waiting without a loop of its own (a designer over the host's form) takes a
// `modalloop::HostHold`: the host stays disabled while the hold lasts, whatever modal
// windows over it come and go.
#pragma once
#include <windows.h>

namespace modalloop {

class Loop;

namespace detail {

inline thread_local Loop* t_innermost = nullptr;
inline thread_local bool t_recheckPosted = false;
// The hosts that holds keep disabled, once per hold.
inline thread_local HWND t_heldHosts[16] = {};
inline thread_local int t_heldCount = 0;
// The thread's hooks, while any loop or hold lasts.
inline thread_local int t_hookUsers = 0;
inline thread_local HHOOK t_messagesHook = nullptr;
inline thread_local HHOOK t_callsHook = nullptr;

inline bool HeldByAHold(HWND window) {
    for (int i = 0; i < t_heldCount; ++i)
        if (t_heldHosts[i] == window) return true;
    return false;
}

// Posted to the thread when a held host was enabled: it is disabled again from the loop
// that still runs (the window that enabled it has ended by then).
inline UINT RecheckMessage() {
    static const UINT message = RegisterWindowMessageA("Velmora modal loop: host disabled again");
    return message;
}

inline bool QuitWaiting(int* code = nullptr) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return false;
    if (code) *code = static_cast<int>(message.wParam);
    return true;
}

}  // namespace detail

class Loop {
public:
    // `owner`: the window the loop is shown over (any window of the host: its top-level
    // window is the one held), or null for none.
    explicit Loop(HWND owner) : m_outer(detail::t_innermost) {
        if (owner && IsWindow(owner)) {
            m_host = GetAncestor(owner, GA_ROOT);
            // A window of another thread is enabled by that thread's loops.
            if (GetWindowThreadProcessId(m_host, nullptr) != GetCurrentThreadId()) m_host = nullptr;
        }
        m_hostWasEnabled = m_host && IsWindowEnabled(m_host);
        hook();
        detail::t_innermost = this;
    }

    ~Loop() {
        int code = 0;
        const bool quit = EndedByQuit(&code);
        detail::t_innermost = m_outer;
        unhook();
        if (m_host && IsWindow(m_host)) {
            // As it was before the loop, or disabled while an outer loop still holds it.
            const bool enable = m_hostWasEnabled && !heldBy(m_outer, m_host);
            if ((IsWindowEnabled(m_host) != 0) != enable) EnableWindow(m_host, enable ? TRUE : FALSE);
        }
        if (quit && !detail::QuitWaiting()) PostQuitMessage(m_quitCode);
    }

    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // After the loop returned: whether a quit message ended it (its answer is then no
    // answer of the user's), with the quit's exit code. A quit that came while the loop
    // was being answered, and that the loop never took, leaves the answer the user's: it
    // still waits for the host's own loop.
    bool EndedByQuit(int* code = nullptr) const {
        if (code) *code = m_quitCode;
        return m_quit;
    }

private:
    friend class HostHold;

    // The thread's hooks: taken by the first loop or hold, given back by the last.
    static void hook() {
        if (detail::t_hookUsers++ != 0) return;
        const DWORD thread = GetCurrentThreadId();
        detail::t_messagesHook = SetWindowsHookExA(WH_GETMESSAGE, &Loop::onMessage, nullptr, thread);
        detail::t_callsHook = SetWindowsHookExA(WH_CALLWNDPROCRET, &Loop::onCallReturned, nullptr, thread);
    }
    static void unhook() {
        if (--detail::t_hookUsers != 0) return;
        if (detail::t_messagesHook) UnhookWindowsHookEx(detail::t_messagesHook);
        if (detail::t_callsHook) UnhookWindowsHookEx(detail::t_callsHook);
        detail::t_messagesHook = detail::t_callsHook = nullptr;
        detail::t_recheckPosted = false;
    }

    static bool heldBy(const Loop* loop, HWND window) {
        if (detail::HeldByAHold(window)) return true;
        for (; loop; loop = loop->m_outer)
            if (loop->m_host == window) return true;
        return false;
    }

    struct Over {
        HWND host;
        HWND found;
    };
    static BOOL CALLBACK findOver(HWND window, LPARAM data) {
        auto* over = reinterpret_cast<Over*>(data);
        if (window == over->host || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
            if (owner == over->host) {
                over->found = window;
                return FALSE;
            }
        return TRUE;
    }
    // The first shown, enabled window over the host, in the order of the screen: the
    // loop's window that a user goes on in.
    static HWND windowOver(HWND host) {
        Over over{host, nullptr};
        EnumThreadWindows(GetCurrentThreadId(), &Loop::findOver, reinterpret_cast<LPARAM>(&over));
        return over.found;
    }

    static void disableHost(HWND host) {
        if (!host || !IsWindow(host) || !IsWindowEnabled(host)) return;
        EnableWindow(host, FALSE);
        if (GetActiveWindow() == host)
            if (const HWND over = windowOver(host)) SetActiveWindow(over);
    }
    static void disableHeldHosts() {
        for (Loop* loop = detail::t_innermost; loop; loop = loop->m_outer) disableHost(loop->m_host);
        for (int i = 0; i < detail::t_heldCount; ++i) disableHost(detail::t_heldHosts[i]);
    }

    static LRESULT CALLBACK onMessage(int code, WPARAM removal, LPARAM data) {
        const auto* message = reinterpret_cast<const MSG*>(data);
        if (code == HC_ACTION && removal == PM_REMOVE && message) {
            if (message->message == WM_QUIT) {
                for (Loop* loop = detail::t_innermost; loop; loop = loop->m_outer) {
                    loop->m_quit = true;
                    loop->m_quitCode = static_cast<int>(message->wParam);
                }
            } else if (message->message == detail::RecheckMessage() && !message->hwnd) {
                detail::t_recheckPosted = false;
                disableHeldHosts();
            }
        }
        // The next hook in the chain: the first argument is not used.
        return CallNextHookEx(nullptr, code, removal, data);
    }

    static LRESULT CALLBACK onCallReturned(int code, WPARAM fromThread, LPARAM data) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(data);
        if (code == HC_ACTION && call && call->message == WM_ENABLE && call->wParam &&
            heldBy(detail::t_innermost, call->hwnd) && !detail::t_recheckPosted) {
            detail::t_recheckPosted = true;
            PostThreadMessageA(GetCurrentThreadId(), detail::RecheckMessage(), 0, 0);
        }
        return CallNextHookEx(nullptr, code, fromThread, data);
    }

    Loop* m_outer;
    HWND m_host = nullptr;
    bool m_hostWasEnabled = false;
    bool m_quit = false;
    int m_quitCode = 0;
};

// Keeps a host's top-level window disabled while it lives (the window of another thread,
// or none, is not held): a modal window over the host that ends meanwhile and enables it
// has it disabled again. The host is enabled again when the last hold and loop on it end.
class HostHold {
public:
    explicit HostHold(HWND window) {
        if (!window || !IsWindow(window)) return;
        const HWND host = GetAncestor(window, GA_ROOT);
        if (GetWindowThreadProcessId(host, nullptr) != GetCurrentThreadId()) return;
        if (detail::t_heldCount >= static_cast<int>(sizeof detail::t_heldHosts / sizeof detail::t_heldHosts[0])) return;
        Loop::hook();
        detail::t_heldHosts[detail::t_heldCount++] = m_host = host;
        if (IsWindowEnabled(host)) EnableWindow(host, FALSE);
    }
    ~HostHold() {
        if (!m_host) return;
        for (int i = 0; i < detail::t_heldCount; ++i)
            if (detail::t_heldHosts[i] == m_host) {
                detail::t_heldHosts[i] = detail::t_heldHosts[--detail::t_heldCount];
                break;
            }
        Loop::unhook();
        if (IsWindow(m_host) && !Loop::heldBy(detail::t_innermost, m_host)) EnableWindow(m_host, TRUE);
    }
    HostHold(const HostHold&) = delete;
    HostHold& operator=(const HostHold&) = delete;
    // The window held, or null.
    HWND Host() const { return m_host; }

private:
    HWND m_host = nullptr;
};

// Dispatches what waits, for code that waits in a loop of its own (a print's turn, a
// progress): false when a quit came, which is posted again for the host's own loop.
inline bool PumpWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

// Runs the loop over the owner: its answer, or `cancelled` when a quit ended it.
template <typename Result, typename Call>
Result Run(HWND owner, Result cancelled, Call&& run) {
    Loop loop(owner);
    const Result answer = run();
    return loop.EndedByQuit() ? cancelled : answer;
}

// What a message box of this style answers when a quit ends it: what leaves things as
// they were (Cancel; No for a question without Cancel; Abort for Abort, Retry, Ignore).
inline int CancelledAnswer(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDCANCEL;
    }
}

}  // namespace modalloop
