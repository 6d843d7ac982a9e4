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

// What `draw` puts on a white bitmap of the size, as rows of red, green and blue bytes
// (empty when the bitmap cannot be had); `draw` answers whether it drew.
template <typename Draw>
std::vector<uint8_t> DrawnRgb(int width, int height, Draw&& draw, bool* drew = nullptr) {
    std::vector<uint8_t> rgb;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return rgb;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int saved = SaveDC(dc);
    const bool done = draw(dc);
    if (drew) *drew = done;
    RestoreDC(dc, saved);
    rgb = CaptureRgb(dc, 0, 0, width, height);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return rgb;
}

// A Windows metafile played over the whole of a white bitmap of the size.
inline std::vector<uint8_t> MetafileRgb(HMETAFILE metafile, int width, int height) {
    return DrawnRgb(width, height, [&](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportExtEx(dc, width, height, nullptr);
        return PlayMetaFile(dc, metafile) != FALSE;
    });
}
