#include <algorithm>
#include <cmath>

#include "surround.h"
#include "textfit.h"

namespace gsw {

namespace {

// A side legend takes at most this share of the area's width.
constexpr double kSideShare = 0.4;

struct LegendLayout {
    std::vector<std::string> texts;  // as shown: shortened where the room asks
    int columns = 1, rows = 1;
    bool byColumn = true;  // entries run down each column first (side legends)
    double itemW = 0, itemH = 0, swatch = 0, textAt = 0, pad = 0;
};

double widestOf(Painter& p, const FontSpec& font, const std::vector<std::string>& texts) {
    double w = 0;
    for (const auto& t : texts) w = std::max(w, p.TextWidth(font, t));
    return w;
}

// Columns and rows of the entries within the area, names shortened to what each item
// may take when the items would not fit whole.
LegendLayout layOut(Painter& p, const FontSpec& font, const std::vector<std::string>& names, bool vertical,
                    const Box& area) {
    LegendLayout out;
    out.texts = names;
    const double th = p.TextHeight(font);
    out.swatch = th * 0.8;
    out.itemH = th * 1.2;
    out.pad = th * 0.3;
    out.textAt = out.swatch * 1.6;
    const double trail = th * 0.6;
    const int n = std::max(1, static_cast<int>(names.size()));
    double itemW = out.textAt + widestOf(p, font, names) + trail;
    auto shortenTo = [&](double each) {
        const double room = std::max(each - out.textAt - trail, p.TextWidth(font, "W..."));
        for (auto& t : out.texts) t = Shortened(p, font, t, room);
        itemW = out.textAt + widestOf(p, font, out.texts) + trail;
    };
    if (vertical) {
        const int fit = std::max(1, static_cast<int>((area.h() - 2 * out.pad) / out.itemH));
        out.columns = (n + fit - 1) / fit;
        out.rows = (n + out.columns - 1) / out.columns;
        const double most = area.w() * kSideShare - 2 * out.pad;
        if (out.columns * itemW > most) shortenTo(most / out.columns);
    } else {
        out.byColumn = false;
        const double most = area.w() - 2 * out.pad;
        if (itemW > most) shortenTo(most);
        out.columns = std::clamp(static_cast<int>(most / itemW), 1, n);
        out.rows = (n + out.columns - 1) / out.columns;
    }
    out.itemW = itemW;
    return out;
}

}  // namespace

void DrawLegend(Drawing& d, Box& area, double margin) {
    const Chart& chart = d.chart;
    if (!chart.legendSet || chart.legend.empty()) return;
    Painter& p = d.p;
    FontSpec font = chart.fonts[3];
    font.size = font.size * std::clamp(chart.legendSize, 10, 200) / 100;
    // Side legends (the middle of either side) are columns, top and bottom ones rows.
    const bool vertical = chart.legendV == 0;
    const LegendLayout lg = layOut(p, font, chart.legend, vertical, area);
    const int n = static_cast<int>(lg.texts.size());
    const double pad = lg.pad;
    const double bw = lg.columns * lg.itemW + 2 * pad, bh = lg.rows * lg.itemH + 2 * pad;
    double x0, y0;
    switch (chart.legendH) {
    case 1: x0 = area.l; break;
    case 2: x0 = area.r - bw; break;
    default: x0 = (area.l + area.r - bw) / 2; break;
    }
    switch (chart.legendV) {
    case 1: y0 = area.t; break;
    case 2: y0 = area.b - bh; break;
    default: y0 = (area.t + area.b - bh) / 2; break;
    }
    const Box box{x0, y0, x0 + bw, y0 + bh};
    if (vertical) {
        if (chart.legendH == 1) area.l = box.r + margin;
        else area.r = box.l - margin;
    } else if (chart.legendV == 1) {
        area.t = box.b + margin;
    } else {
        area.b = box.t - margin;
    }
    FrameArea(p, box, chart.legendStyle ? chart.legendStyle : 1, p.Colour(chart.legendColour, RGB(255, 255, 255)));
    // Kinds drawn with lines show lines in their legend; others show swatches unless the
    // chart asks for lines.
    const bool lineKind = d.kind == kLine || d.kind == kLogLine || d.kind == kScatter || d.kind == kPolar ||
                          d.kind == kLogLogLine || d.kind == kLogXLine || d.kind == kTimeSeries;
    const bool lines = lineKind || (d.flags & GSW_F_LEGEND_LINES) != 0;
    for (int i = 0; i < n; ++i) {
        const int row = lg.byColumn ? i % lg.rows : i / lg.columns;
        const int col = lg.byColumn ? i / lg.rows : i % lg.columns;
        const double x = box.l + pad + col * lg.itemW, y = box.t + pad + row * lg.itemH;
        const double cy = y + lg.itemH / 2;
        const COLORREF c = d.ItemColour(i);
        if (lines) {
            p.Pen(c, 2);
            p.Line(x, cy, x + lg.swatch * 1.2, cy);
            if ((d.flags & GSW_F_SYMBOLS) || d.kind == kScatter || !lineKind) {
                const double old = d.symbol;
                d.symbol = lg.swatch / 3;
                d.Marker(i, p.X(x + lg.swatch * 0.6), p.Y(cy));
                d.symbol = old;
            }
        } else {
            p.Pen(RGB(0, 0, 0));
            p.Brush(c, d.ItemPattern(i));
            p.Rect(x, cy - lg.swatch / 2, x + lg.swatch * 1.2, cy + lg.swatch / 2);
        }
        p.Text(font, d.TextColour(6), x + lg.textAt, cy, 8, lg.texts[i]);
    }
}

}  // namespace gsw
