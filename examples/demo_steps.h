// The steps of a sample host program, each named, and what keeps a demo from hanging.
//
// A demo is a script of steps over windows that the libraries put up, often modal ones
// whose loops run inside a library call. Each step says what it does (Step); a watchdog
// thread ends the program with that name when one step takes too long. A modal window
// gets its step from its own message loop once it is shown: a hook sees each new
// top-level window of the thread activated and posts one message for it, so each step
// runs once, in order, whatever the machine's speed (a timer would fire again while a
// step pumps messages, and act twice on one page). What a step needs of a window (a
// page shown, a button enabled) is waited for, with a bound.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "window_capture.h"

namespace demo {

// ---- the step under way and its time limit

struct Watch {
    CRITICAL_SECTION lock;
    std::string step = "starting";
    DWORD limitMs = 120000;
    HANDLE began = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = nullptr;
    Watch() { InitializeCriticalSection(&lock); }
};

inline Watch& TheWatch() {
    static Watch watch;
    return watch;
}

inline std::string StepName() {
    Watch& w = TheWatch();
    EnterCriticalSection(&w.lock);
    std::string name = w.step;
    LeaveCriticalSection(&w.lock);
    return name;
}

// The program ends here, saying which step stalled and on what. Written straight to the
// output handle: the watchdog's thread must not wait for the C library's lock, which the
// stalled thread may hold.
[[noreturn]] inline void Stalled(const std::string& what) {
    const std::string line = "demo stalled at step \"" + StepName() + "\": " + what + "\n";
    std::fflush(stdout);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), 3);
    ExitProcess(3);
}

inline DWORD WINAPI WatchSteps(void*) {
    Watch& w = TheWatch();
    for (;;) {
        EnterCriticalSection(&w.lock);
        const DWORD limit = w.limitMs;
        LeaveCriticalSection(&w.lock);
        if (WaitForSingleObject(w.began, limit) == WAIT_TIMEOUT)
            Stalled("it did not end within " + std::to_string(limit / 1000) + " s");
    }
}

// A step begins: it has the given time to end (that is, for the next step to begin).
inline void Step(const std::string& name, DWORD seconds = 120) {
    Watch& w = TheWatch();
    EnterCriticalSection(&w.lock);
    w.step = name;
    w.limitMs = seconds * 1000;
    LeaveCriticalSection(&w.lock);
    if (!w.thread) w.thread = CreateThread(nullptr, 0, WatchSteps, nullptr, 0, nullptr);
    SetEvent(w.began);
}

// ---- bounded waits

// One round of the thread's waiting messages (a bounded number of them).
inline void PumpOnce() {
    MSG msg;
    for (int n = 0; n < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The thread's messages handled until the state is there; the program stops, naming the
// step and the state, when it does not come within the bound.
template <typename Ready>
void WaitFor(const char* what, Ready&& ready, DWORD milliseconds = 20000) {
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > milliseconds)
            Stalled(std::string(what) + " did not come within " + std::to_string(milliseconds / 1000) + " s");
        PumpOnce();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// A control of a dialog enabled: waited for, then answered.
inline bool WaitEnabled(HWND dialog, int id, const char* what) {
    WaitFor(what, [&] { return !IsWindow(dialog) || IsWindowEnabled(GetDlgItem(dialog, id)); });
    return IsWindow(dialog) != FALSE;
}

// ---- modal windows driven by their steps

struct WindowStep {
    std::string name;   // what the step does: named by the watchdog when it stalls
    std::string title;  // the start of its window's title (empty: any new window)
    std::function<void(HWND window)> act;
    bool sameWindow = false;  // it acts on the window of the step before, after that step
};

struct Script {
    std::deque<WindowStep> steps;
    std::vector<HWND> created, ran;
    HWND runner = nullptr, last = nullptr;
    HHOOK hook = nullptr;
    int done = 0, unexpected = 0;
};

inline Script*& CurrentScript() {
    static Script* script = nullptr;
    return script;
}

constexpr UINT kRunWindowStep = WM_APP + 0x3A1;

inline std::string TitleOf(HWND window) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

inline void AwaitNext(Script& s) {
    if (!s.steps.empty()) Step(s.steps.front().name + " (its window to come)");
}

// The next step, on the window it was posted for.
inline void RunWindowStep(Script& s, HWND window) {
    if (!IsWindow(window)) return;
    const std::string title = TitleOf(window);
    if (s.steps.empty() || (s.steps.front().sameWindow ? window != s.last
                                                        : title.rfind(s.steps.front().title, 0) != 0)) {
        if (!IsWindowVisible(window)) return;
        // No step is for it (a message box that says something went wrong): it is told
        // and closed, so that the demo ends and fails.
        std::printf("an unexpected window \"%s\" was closed\n", title.c_str());
        ++s.unexpected;
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    WindowStep step = std::move(s.steps.front());
    s.steps.pop_front();
    Step(step.name);
    s.last = window;
    // The modal loop shows its window once it first goes idle; a user sees it first.
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (step.sameWindow) PumpOnce();  // what the step before posted, handled first
    step.act(window);
    ++s.done;
    AwaitNext(s);
    // The next step on the same window runs after what this one posted to it.
    if (!s.steps.empty() && s.steps.front().sameWindow && IsWindow(window))
        PostMessageA(s.runner, kRunWindowStep, reinterpret_cast<WPARAM>(window), 0);
}

inline LRESULT CALLBACK WindowStepRunner(HWND runner, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunWindowStep && CurrentScript()) {
        RunWindowStep(*CurrentScript(), reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return DefWindowProcA(runner, message, wParam, lParam);
}

// New top-level windows of the thread, each posted once when first activated.
inline LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
    Script* s = CurrentScript();
    HWND window = reinterpret_cast<HWND>(wParam);
    if (s && code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        if (!(create->lpcs->style & WS_CHILD)) s->created.push_back(window);
    } else if (s && code == HCBT_ACTIVATE) {
        if (std::find(s->created.begin(), s->created.end(), window) != s->created.end() &&
            std::find(s->ran.begin(), s->ran.end(), window) == s->ran.end()) {
            s->ran.push_back(window);
            PostMessageA(s->runner, kRunWindowStep, wParam, 0);
        }
    } else if (s && code == HCBT_DESTROYWND) {
        s->created.erase(std::remove(s->created.begin(), s->created.end(), window), s->created.end());
        s->ran.erase(std::remove(s->ran.begin(), s->ran.end(), window), s->ran.end());
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the call; the windows it opens take the steps in order, each from its own loop
// once shown. Whether every step ran and no other window came.
inline bool RunWindowSteps(const std::function<void()>& call, std::vector<WindowStep> steps) {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowStepRunner;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VelmoraDemoStepRunner";
        return RegisterClassA(&wc);
    }();
    Script script;
    script.steps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    script.runner = CreateWindowA(MAKEINTATOM(kClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    Script* outer = CurrentScript();
    CurrentScript() = &script;
    script.hook = SetWindowsHookExA(WH_CBT, WatchWindows, nullptr, GetCurrentThreadId());
    AwaitNext(script);
    call();
    UnhookWindowsHookEx(script.hook);
    CurrentScript() = outer;
    DestroyWindow(script.runner);
    for (const WindowStep& left : script.steps) std::printf("the window of the step \"%s\" never came\n", left.name.c_str());
    return script.steps.empty() && script.unexpected == 0;
}

// A button clicked as the mouse does it (nothing when it is disabled).
inline void Click(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && IsWindowEnabled(button)) SendMessageA(button, BM_CLICK, 0, 0);
}

// The dialog that the call opens, captured into the file once it stands painted on the
// screen, then cancelled (so nothing changes). Whether it was pictured; said either way.
inline bool PictureDialog(const char* what, const std::function<void()>& call, const std::string& path) {
    bool pictured = false;
    RunWindowSteps(call, {{what, "", [&](HWND dialog) {
                               SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                               RedrawWindow(dialog, nullptr, nullptr,
                                            RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                               PumpMessages();
                               pictured = CaptureWindow(dialog, path);
                               PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                           }}});
    std::printf("%s: %s\n", what, pictured ? path.c_str() : "not captured");
    return pictured;
}

}  // namespace demo
