// A window as the screen shows it, against the picture that a full repaint gives: what a
// user sees after an edit, a move or a resize, where a window left stale pixels behind.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dsntest {

struct Shot {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    COLORREF at(int x, int y) const {
        const size_t i = 3 * (static_cast<size_t>(y) * width + x);
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// The window's rectangle as the screen shows it now.
Shot Grab(HWND window);
// What the screen shows once everything waiting to be painted is painted.
Shot AsShown(HWND window);
// The same window painted afresh, every child with it.
Shot Repainted(HWND window);
// Equal pictures; else the rows that differ, both pictures kept for a look beside the
// designer's own picture in the build folder.
::testing::AssertionResult SamePicture(const Shot& shown, const Shot& repainted, const std::string& name);

}  // namespace dsntest
