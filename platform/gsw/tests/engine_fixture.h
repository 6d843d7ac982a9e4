// The engine loaded by name and bound by ordinal, as the chart binds it; a chart window
// to put pages on; and pictures of pages read back as pixels.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gswtable.h"

namespace gswtest {

const GswTable& Engine();

// A visible top-level window whose client area is width x height, with a page on it.
class ChartWindow {
public:
    ChartWindow(int width = 480, int height = 360);
    ~ChartWindow();
    ChartWindow(const ChartWindow&) = delete;
    ChartWindow& operator=(const ChartWindow&) = delete;
    HWND window() const { return window_; }
    int page() const { return page_; }
    // Selects the page and runs define between GagBeginChart and GagEndChart.
    void Draw(const std::function<void(const GswTable&)>& define);

private:
    HWND window_ = nullptr;
    int page_ = -1;
};

struct Image {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Blank() const;                       // a single colour everywhere
    int Differences(const Image& other) const;  // pixels that differ (sizes must agree)
    // Rows (top first) where column x shows the colour, within a small tolerance.
    std::vector<int> RowsOf(int x, COLORREF colour) const;
    std::vector<int> ColumnsOf(int y, COLORREF colour) const;
    bool Save(const std::string& path) const;  // PNG, for a person to look at
};

// The selected page written as a bitmap file and read back.
Image PageBitmap();
// The selected page as a placeable metafile file, played into a bitmap of its size.
Image PageMetafile();
// The window's pixels from the screen.
Image Screen(HWND window);
bool Similar(COLORREF a, COLORREF b, int tolerance = 24);

// Packed text blocks as the chart hands them over: a pointer table, then the texts.
std::vector<const char*> Texts(const std::vector<std::string>& texts);

// Where pictures for people go (the build's tests folder).
std::string PictureFolder();

}  // namespace gswtest
