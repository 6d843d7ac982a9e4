// What stands around the plot: the titles and the legend, each fitted to the room the
// graph area gives it.
#pragma once
#include "layout.h"

namespace gsw {

// An area framed by its style: 1 border, 2 filled, 4 drop shadow, 8 raised, 16 lowered.
void FrameArea(Painter& p, const Box& box, int style, COLORREF fill);

// The four titles: main at the top, bottom title below, left and right titles turned.
// A title wider than its side of the area is set smaller, then broken into lines, and
// shortened only where even that leaves it too long.
void DrawTitles(Drawing& d, Box& area, double margin);

// How a legend's entries stand: in columns and rows of items of one size. A side legend
// (vertical) is a column, in as many columns as its entries need to stand within the
// area's height, taking at most 40 % of the area's width; top and bottom ones are rows,
// as many as needed. Names are shortened (in `texts`) only where the items would not fit
// whole.
struct LegendGrid {
    int columns = 1, rows = 1;
    double itemW = 0, itemH = 0, swatch = 0, pad = 0;
};
LegendGrid LayOutLegend(Painter& p, const FontSpec& font, std::vector<std::string>& texts, bool vertical, const Box& area);

}  // namespace gsw
