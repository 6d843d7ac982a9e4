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
