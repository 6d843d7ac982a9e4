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
