// The engine loaded by name and bound by ordinal, as the chart binds it; a chart window
// to put pages on; and pictures of pages read back as pixels.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gswtable.h"
#include "pictures.h"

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
    // The same, given at most `seconds` to end the chart: false (the drawing abandoned)
    // when it takes longer.
    bool DrawWithin(double seconds, const std::function<void(const GswTable&)>& define);

private:
    HWND window_ = nullptr;
    int page_ = -1;
};

// Runs the work on a thread of its own while this one handles the window's messages (the
// engine paints its windows as it draws), for at most `seconds`: false when the work has
// not ended by then, and is stopped.
bool RunWithin(double seconds, const std::function<void()>& work);

// The selected page written as a bitmap file and read back.
Image PageBitmap();
// The selected page as a placeable metafile file, played into a bitmap of its size.
Image PageMetafile();

// The texts of the selected page, read from its metafile (PlacedTexts).
// Whether two boxes share any pixel.
bool Overlap(const RECT& a, const RECT& b);
std::vector<PageText> PageTexts();
// Expects no two of the texts to share a pixel and each to lie whole on the page; the
// name says which case failed.
void ExpectApartAndOnThePage(const std::vector<PageText>& texts, const Image& page, const std::string& name);
// stem1, stem2 ... stemN: names of a user's data, as many as a case needs.
std::vector<std::string> NumberedNames(int n, const std::string& stem);
// Whether a text shown reads as the name: whole, or shortened with "..." keeping pieces
// of it in order (its beginning, its end from where it parts from others, a middle
// piece where it parts inside a long word), and shorter than the name.
bool ReadsAs(const std::string& shown, const std::string& name);
// The first text of the page that reads exactly so, or null.
const PageText* FindText(const std::vector<PageText>& texts, const std::string& text);

// Packed text blocks as the chart hands them over: a pointer table, then the texts.
std::vector<const char*> Texts(const std::vector<std::string>& texts);
// Not of names that go before the pointers to them are used.
std::vector<const char*> Texts(std::vector<std::string>&& texts) = delete;


}  // namespace gswtest
