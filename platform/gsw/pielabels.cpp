// The slice labels of the flat and the 3-D pie, set outside the rim: spread apart up
// each side so that none overlaps another, shortened to the room beside them, each
// joined to its slice by a leader line when the style asks for lines.
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "layout.h"
#include "textfit.h"

namespace gsw {

bool HasExplodedSlice(const Drawing& d) {
    for (int q = 0; q < d.chart.points && q < static_cast<int>(d.chart.extra.size()); ++q)
        if (d.chart.extra[q] != 0) return true;
    return false;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// A label's leader line, kept off the pie: out from the rim to the ellipse the labels
// stand on, round that ellipse to the label's bearing, then out to the label. A straight
// line to a label moved up or down its side would cut across the slices between.
std::vector<POINT> leader(const Painter& p, const PieLabel& l, double x, double y, double cx, double cy, double rx,
                          double ry) {
    auto bearing = [&](double px, double py) { return std::atan2((cy - py) / ry, (px - cx) / rx); };
    const double from = bearing(l.x, l.y);
    double turn = bearing(x, y) - from;
    if (turn > kPi) turn -= 2 * kPi;
    if (turn < -kPi) turn += 2 * kPi;
    std::vector<POINT> out = {p.At(l.rimX, l.rimY), p.At(l.x, l.y)};
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / (kPi / 18)));
    for (int i = 1; i <= steps; ++i) {
        const double a = from + turn * i / steps;
        out.push_back(p.At(cx + std::cos(a) * rx, cy - std::sin(a) * ry));
    }
    out.push_back(p.At(x, y));
    return out;
}

}  // namespace

void DrawPieLabels(Drawing& d, const PieStyle& style, std::vector<PieLabel> labels, double cx, double cy, double rx,
                   double ry) {
    Painter& p = d.p;
    const FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font), spacing = lh * 1.05, pad = lh * 0.2;
    // Label centres stay inside the graph area with half a line to spare.
    const double top = d.area.t + lh / 2, bottom = d.area.b - lh / 2;
    const int room = std::max(1, static_cast<int>((bottom - top) / spacing) + 1);
    // Each label where it goes, on both sides, before any is shortened: names shortened
    // alike are then told apart across the whole pie.
    struct Placed {
        PieLabel label;
        bool right;
        double x, y, room;
    };
    std::vector<Placed> placed;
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
            // A label moved up or down keeps clear of the rim (the ellipse it stood on).
            const double dy = (at[i] - cy) / std::max(1e-9, ry), clear = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
            const double x = right ? std::max(side[i].x, cx + clear) : std::min(side[i].x, cx - clear);
            // The room up to the page's edge (an exploded slice may take its label past
            // the graph area's margin, which is still on the page).
            const double tx = right ? x + pad : x - pad, edge = p.Units(2);
            placed.push_back({side[i], right, x, at[i], right ? d.page.width - edge - tx : tx - edge});
        }
    }
    // A label longer than its room is shortened in its name: the figure stays whole.
    std::vector<std::string> names;
    std::vector<double> rooms;
    for (const auto& l : placed) {
        names.push_back(l.label.name);
        rooms.push_back(l.room - p.TextWidth(font, l.label.figure));
    }
    names = FitApart(p, font, names, rooms);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& l = placed[i];
        if (style.lines) {
            p.Pen(d.LineColour(7, RGB(0, 0, 0)));
            p.Polyline(leader(p, l.label, l.x, l.y, cx, cy, rx, ry));
        }
        p.Text(font, l.label.colour, l.right ? l.x + pad : l.x - pad, l.y, (l.right ? 0 : 1) | 8, names[i] + l.label.figure);
    }
}

}  // namespace gsw
