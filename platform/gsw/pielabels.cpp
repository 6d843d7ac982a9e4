// The slice labels of the flat and the 3-D pie, set outside the rim: spread apart up
// each side so that none overlaps another, shortened to the room beside them, each
// joined to its slice by a leader line when the style asks for lines.
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "layout.h"

namespace gsw {

bool HasExplodedSlice(const Drawing& d) {
    for (int q = 0; q < d.chart.points && q < static_cast<int>(d.chart.extra.size()); ++q)
        if (d.chart.extra[q] != 0) return true;
    return false;
}

void DrawPieLabels(Drawing& d, const PieStyle& style, std::vector<PieLabel> labels, double cx, double cy, double rx,
                   double ry) {
    Painter& p = d.p;
    const FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font), spacing = lh * 1.05, pad = lh * 0.2;
    // Label centres stay inside the graph area with half a line to spare.
    const double top = d.area.t + lh / 2, bottom = d.area.b - lh / 2;
    const int room = std::max(1, static_cast<int>((bottom - top) / spacing) + 1);
    for (const bool right : {true, false}) {
        std::vector<PieLabel> side;
        for (const auto& l : labels)
            if ((l.x >= cx) == right) side.push_back(l);
        // More labels than lines on this side: the smallest slices go without.
        if (static_cast<int>(side.size()) > room) {
            std::stable_sort(side.begin(), side.end(), [](const PieLabel& a, const PieLabel& b) { return a.share > b.share; });
            side.resize(room);
        }
        std::stable_sort(side.begin(), side.end(), [](const PieLabel& a, const PieLabel& b) { return a.y < b.y; });
        // Down the side keeping a line apart, then back up from the bottom.
        const size_t n = side.size();
        std::vector<double> at(n);
        for (size_t i = 0; i < n; ++i) at[i] = std::max(side[i].y, i ? at[i - 1] + spacing : top);
        for (size_t i = n; i-- > 0;) at[i] = std::min(at[i], i + 1 < n ? at[i + 1] - spacing : bottom);
        for (size_t i = 0; i < n; ++i) {
            const PieLabel& l = side[i];
            // A label moved up or down keeps clear of the rim (the ellipse it stood on).
            const double dy = (at[i] - cy) / std::max(1e-9, ry), clear = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
            const double x = right ? std::max(l.x, cx + clear) : std::min(l.x, cx - clear);
            if (style.lines) {
                p.Pen(d.LineColour(7, RGB(0, 0, 0)));
                p.Line(l.rimX, l.rimY, x, at[i]);
            }
            // Shortened to the room up to the page's edge (an exploded slice may take its
            // label past the graph area's margin, which is still on the page).
            const double tx = right ? x + pad : x - pad, edge = p.Units(2);
            const std::string text = p.Fit(font, l.text, right ? d.page.width - edge - tx : tx - edge);
            p.Text(font, l.colour, tx, at[i], (right ? 0 : 1) | 8, text);
        }
    }
}

}  // namespace gsw
