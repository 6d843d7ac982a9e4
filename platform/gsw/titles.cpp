#include <algorithm>

#include "surround.h"
#include "textfit.h"

namespace gsw {

namespace {

// A title's font no smaller than this share of the size asked before it breaks into
// lines, and at most this many lines.
constexpr double kSmallest = 0.6;
constexpr int kMostLines = 3;

struct FittedTitle {
    FontSpec font;
    std::vector<std::string> lines;
};

// As the caption shrinks: in proportion to the room, then by a tenth up to three times;
// never below the smallest share, where the title breaks into lines instead.
FittedTitle fitTitle(Painter& p, const FontSpec& asked, const std::string& text, double room) {
    FittedTitle out{asked, {text}};
    double width = p.TextWidth(asked, text);
    if (width <= room) return out;
    double factor = std::max(kSmallest, room / width);
    out.font = Scaled(asked, factor);
    width = p.TextWidth(out.font, text);
    for (int i = 0; i < 3 && width > room && factor > kSmallest; ++i) {
        factor = std::max(kSmallest, factor * 0.9);
        out.font = Scaled(asked, factor);
        width = p.TextWidth(out.font, text);
    }
    if (width > room) out.lines = Wrapped(p, out.font, text, room, kMostLines);
    return out;
}

}  // namespace

void DrawTitles(Drawing& d, Box& area, double margin) {
    Painter& p = d.p;
    const Chart& chart = d.chart;
    const double W = d.page.width, H = d.page.height;
    auto title = [&](int which, const std::string& text, const FontSpec& asked, int target) {
        if (text.empty()) return;
        const double pad = p.TextHeight(asked) * 0.2;
        // Each title is centred on the page: its room is what the area leaves on both sides
        // of the page's middle.
        const double room = which <= 1 ? 2 * std::min(W / 2 - area.l, area.r - W / 2) - 2 * pad
                                        : 2 * std::min(H / 2 - area.t, area.b - H / 2) - 2 * pad;
        const FittedTitle fit = fitTitle(p, asked, text, std::max(room, 0.0));
        const double h = p.TextHeight(fit.font);
        double tw = 0;
        for (const auto& line : fit.lines) tw = std::max(tw, p.TextWidth(fit.font, line));
        const double across = h * static_cast<double>(fit.lines.size());
        const int style = chart.titleStyle[which];
        const COLORREF fill = p.Colour(chart.titleColour[which], RGB(255, 255, 255));
        Box b;
        int turn = 0;
        switch (which) {
        case 0: b = {W / 2 - tw / 2 - pad, area.t, W / 2 + tw / 2 + pad, area.t + across + pad}; area.t = b.b + margin / 2; break;
        case 1: b = {W / 2 - tw / 2 - pad, area.b - across - pad, W / 2 + tw / 2 + pad, area.b}; area.b = b.t - margin / 2; break;
        case 2: b = {area.l, H / 2 - tw / 2 - pad, area.l + across + pad, H / 2 + tw / 2 + pad}; area.l = b.r + margin / 2; turn = 90; break;
        default: b = {area.r - across - pad, H / 2 - tw / 2 - pad, area.r, H / 2 + tw / 2 + pad}; area.r = b.l - margin / 2; turn = 270; break;
        }
        if (chart.titleTurn[which] == 1) turn = 90;
        if (chart.titleTurn[which] == 2) turn = 270;
        if (style) FrameArea(p, b, style, fill);
        // Lines follow each other down the text: to the right of the first when it reads
        // up, to the left when it reads down.
        const double cx = (b.l + b.r) / 2, cy = (b.t + b.b) / 2;
        const double n = static_cast<double>(fit.lines.size());
        for (size_t i = 0; i < fit.lines.size(); ++i) {
            const double offset = (static_cast<double>(i) - (n - 1) / 2) * h;
            const double x = turn == 90 ? cx + offset : turn == 270 ? cx - offset : cx;
            const double y = turn ? cy : cy + offset;
            p.Text(fit.font, d.TextColour(target), x, y, 10, fit.lines[i], turn);
        }
    };
    title(0, chart.mainTitle, chart.fonts[0], 1);
    title(1, chart.bottomTitle, chart.fonts[1], 4);
    title(2, chart.leftTitle, chart.fonts[1], 2);
    title(3, chart.rightTitle, chart.fonts[1], 3);
}

}  // namespace gsw
