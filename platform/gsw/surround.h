// What stands around the plot: the titles and the legend, each taking its room from
// the graph area as it is placed.
#pragma once
#include "layout.h"

namespace gsw {

// An area framed by its style: 1 border, 2 filled, 4 drop shadow, 8 raised, 16 lowered.
void FrameArea(Painter& p, const Box& box, int style, COLORREF fill);

// The four titles: main at the top, bottom title below, left and right titles turned.
// A title wider than its side of the area is set smaller, then broken into lines, and
// shortened only where even that leaves it too long.
void DrawTitles(Drawing& d, Box& area, double margin);

// The legend: a column at either side (in as many columns as its entries need to stand
// within the area's height), a row at the top or bottom (in as many rows as needed);
// names are shortened only where the columns would take more than their share.
void DrawLegend(Drawing& d, Box& area, double margin);

}  // namespace gsw
