// Text on the selected page: the four font-name slots, the current font, measuring in
// page units and texts placed on the chart being defined.
#include <windows.h>

#include <algorithm>

#include "engine.h"
#include "gsw.h"
#include "painter.h"

using namespace gsw;

namespace {

// Measures on the screen at the page's own pixel size.
template <typename F>
double measure(F&& f) {
    Page* page = SelectedPage();
    if (!page) return 0;
    HDC screen = GetDC(nullptr);
    double result;
    {
        Painter painter(*page, screen, 1.0 / page->scale, POINT{0, 0});
        result = f(painter, *page);
    }
    ReleaseDC(nullptr, screen);
    return result;
}

// GswDrawText's align: 1 left, 2 right, 3 centred on x; flags: 2 y is the top, 4 y is
// the bottom, else the middle. The painter's align word packs both.
int painterAlign(int align, int flags) {
    const int horizontal = align == 2 ? 1 : (align == 3 ? 2 : 0);
    const int vertical = (flags & 2) ? 0 : ((flags & 4) ? 4 : 8);
    return horizontal | vertical;
}

}  // namespace

extern "C" {

int WINAPI GswSelectFontByName(int family, const char* name) {
    Page* page = SelectedPage();
    if (!page || family < 1 || family > 4 || !name || !*name) return GSW_ERROR;
    page->fontNames[family] = std::string(name).substr(0, LF_FACESIZE - 1);
    return GSW_OK;
}

int WINAPI GswSelectFont(int family, int style, int size) {
    Page* page = SelectedPage();
    if (!page || family < 1 || family > 4) return GSW_ERROR;
    page->currentFont = {family, style, size};
    return GSW_OK;
}

double WINAPI GswGetTextWidth(int, int, const char* text) {
    if (!text) return 0;
    return measure([&](Painter& p, Page& page) { return p.TextWidth(page.currentFont, text); });
}

double WINAPI GswGetTextHeight(int, int, const char* text) {
    if (!text) return 0;
    return measure([&](Painter& p, Page& page) { return p.TextHeight(page.currentFont); });
}

int WINAPI GswDrawText(double x, double y, int align, int flags, int colour, const char* text) {
    Page* page = SelectedPage();
    // Outside a definition a text goes over the ended chart of a page readied for output
    // (a caption added to it), and the page is drawn again with it.
    const bool over = page && !page->open && page->hasChart && page->readied;
    if (!page || (!page->open && !over) || !text) return GSW_ERROR;
    PlacedText placed;
    placed.x = x;
    placed.y = y;
    placed.align = painterAlign(align, flags);
    placed.flags = flags;
    placed.colour = colour;
    placed.font = page->currentFont;
    placed.text = text;
    (over ? page->chart : page->building).texts.push_back(std::move(placed));
    if (over) EndChart(*page);
    return GSW_OK;
}

}  // extern "C"
