// A window as it stands on the screen, written as a PNG picture.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "dib_capture.h"
#include "png_writer.h"

inline bool CaptureWindow(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    const std::vector<uint8_t> rgb = CaptureRgb(screen, r.left, r.top, width, height);
    ReleaseDC(nullptr, screen);
    return !rgb.empty() && png::Write(path, width, height, rgb);
}

// Two windows as they stand on the screen (a host and its dialog), in one picture of
// the rectangle that holds both.
inline bool CaptureWindows(HWND first, HWND second, const std::string& path) {
    RECT a, b, both;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    UnionRect(&both, &a, &b);
    HDC screen = GetDC(nullptr);
    const std::vector<uint8_t> rgb = CaptureRgb(screen, both.left, both.top, both.right - both.left, both.bottom - both.top);
    ReleaseDC(nullptr, screen);
    return !rgb.empty() && png::Write(path, both.right - both.left, both.bottom - both.top, rgb);
}

struct ThreadWindowSearch {
    const char* titleStart;
    HWND found;
};

inline BOOL CALLBACK MatchThreadWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ThreadWindowSearch*>(data);
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    if (!IsWindowVisible(window) || std::string(title).rfind(search->titleStart, 0) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// The visible window of this thread whose title begins with the given text, or none:
// a modal dialog or sheet that the code under way has put up.
inline HWND FindThreadWindow(const char* titleStart) {
    ThreadWindowSearch search = {titleStart, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Lets the thread's windows paint: a few rounds of the waiting messages.
inline void PumpMessages() {
    MSG msg;
    for (int round = 0; round < 10; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(30);
    }
}

// A message-only window of a class of its own, for the timers that drive a modal
// dialog's loop from inside.
inline HWND MakeMessageWindow(const char* className, WNDPROC procedure) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowA(className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}
