// The pixels of a rectangle of a device context (the screen, a window, a memory
// context), copied through a 32-bit bitmap and given as rows of red, green and blue
// bytes, top row first.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> CaptureRgb(HDC source, int x, int y, int width, int height) {
    std::vector<uint8_t> rgb;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(source);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return rgb;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const uint8_t*>(bits);
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) rgb.insert(rgb.end(), {px[i * 4 + 2], px[i * 4 + 1], px[i * 4]});
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return rgb;
}
