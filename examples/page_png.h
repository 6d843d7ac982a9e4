// The current page of a report's run played into a white bitmap at the screen's
// resolution and written as a PNG picture.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "dib_capture.h"
#include "orders_report.h"
#include "png_writer.h"

namespace orders {

inline bool SavePagePng(const Report& report, const std::string& path) {
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    const int width = MulDiv(8500, dpiX, 1000), height = MulDiv(11000, dpiY, 1000);
    ReleaseDC(nullptr, screen);
    bool played = false;
    const std::vector<uint8_t> rgb = DrawnRgb(width, height, [&](HDC dc) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        GrePagePlayOptions outline = {1, 0};
        return report.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &outline) != 0;
    }, &played);
    return played && png::Write(path, width, height, rgb);
}

}  // namespace orders
