/*
 * Compares two screen copies of a window: one after only the pending painting, one after a forced
 * repaint of everything. Take the first before the second, since the full repaint wipes out any
 * stale pixels.
 */
#include "screen_picture.h"

#include <cstring>

#include "designer_fixture.h"
#include "dib_capture.h"
#include "png_writer.h"

namespace dsntest {

Shot Grab(HWND window) {
    Shot s;
    RECT r;
    GetWindowRect(window, &r);
    s.width = r.right - r.left;
    s.height = r.bottom - r.top;
    // The screen's own DC takes GetWindowRect's coordinates as they are, and also copies whatever
    // covers the window.
    HDC screen = GetDC(nullptr);
    s.rgb = CaptureRgb(screen, r.left, r.top, s.width, s.height);
    ReleaseDC(nullptr, screen);
    return s;
}

Shot AsShown(HWND window) {
    Pump();
    // Without RDW_INVALIDATE only areas already marked for painting are redrawn, so stale pixels
    // survive into the picture.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return Grab(window);
}

Shot Repainted(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    return Grab(window);
}

::testing::AssertionResult SamePicture(const Shot& shown, const Shot& repainted, const std::string& name) {
    if (shown.rgb.empty() || shown.width != repainted.width || shown.height != repainted.height)
        return ::testing::AssertionFailure() << "no picture of " << name;
    int first = -1, last = -1, pixels = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // Three bytes a pixel, rows unpadded: at width 100, x 2, y 1 starts at 306.
            const size_t i = 3 * (static_cast<size_t>(y) * shown.width + x);
            if (std::memcmp(&shown.rgb[i], &repainted.rgb[i], 3) == 0) continue;
            ++pixels;
            if (first < 0) first = y;
            last = y;
        }
    if (!pixels) return ::testing::AssertionSuccess();
    std::string folder = DESIGNER_PICTURE;
    // Keeps the path through its last separator; with none, npos + 1 wraps to 0 and the folder is
    // empty.
    folder.resize(folder.find_last_of("/\\") + 1);
    png::Write(folder + name + "-shown.png", shown.width, shown.height, shown.rgb);
    png::Write(folder + name + "-repainted.png", repainted.width, repainted.height, repainted.rgb);
    return ::testing::AssertionFailure() << name << ": " << pixels << " pixels differ from a full repaint, rows "
                                         << first << " to " << last;
}

}  // namespace dsntest
