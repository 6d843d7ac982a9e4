// A window as it stands on the screen, written as a PNG picture.
#pragma once
#include <windows.h>

#include <string>

#include "png_writer.h"

inline bool CaptureWindow(HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    if (!bitmap || !dc) {
        ReleaseDC(nullptr, screen);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    ReleaseDC(nullptr, screen);
    const bool written = png::WriteBgra(path, width, height, bits);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return written;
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
