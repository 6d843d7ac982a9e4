/*
 * Sizes the grid of a chart's legend from the font's text height and one item width, set by the
 * widest name. A vertical legend fills the height before adding columns; otherwise the width
 * decides the columns. Names too wide are replaced in the caller's own list, which the returned
 * width then fits.
 */
#include <algorithm>

#include "surround.h"
#include "textfit.h"

namespace gsw {

namespace {

// A side legend takes at most this share of the area's width.
constexpr double kSideShare = 0.4;

double widestOf(Painter& p, const FontSpec& font, const std::vector<std::string>& texts) {
    double w = 0;
    for (const auto& t : texts) w = std::max(w, p.TextWidth(font, t));
    return w;
}

}  // namespace

LegendGrid LayOutLegend(Painter& p, const FontSpec& font, std::vector<std::string>& texts, bool vertical, const Box& area) {
    LegendGrid out;
    const double th = p.TextHeight(font);
    out.swatch = th * 0.8;
    out.itemH = th * 1.2;
    out.pad = th * 0.3;
    // An item: its swatch, the gap to its name, the name and a gap after it.
    const double textAt = out.swatch * 1.6, trail = th * 0.6;
    // At least 1, as no names would give 0 columns and a division by zero.
    const int n = std::max(1, static_cast<int>(texts.size()));
    out.itemW = textAt + widestOf(p, font, texts) + trail;
    auto shortenTo = [&](double each) {
        // This floor can leave items wider than their share.
        const double room = std::max(each - textAt - trail, p.TextWidth(font, "W..."));
        texts = FitApart(p, font, texts, room);
        out.itemW = textAt + widestOf(p, font, texts) + trail;
    };
    if (vertical) {
        const int fit = std::max(1, static_cast<int>((area.h() - 2 * out.pad) / out.itemH));
        // Five names where four fit take 2 columns of 3 rows.
        out.columns = (n + fit - 1) / fit;
        out.rows = (n + out.columns - 1) / out.columns;
        const double most = area.w() * kSideShare - 2 * out.pad;
        if (out.columns * out.itemW > most) shortenTo(most / out.columns);
    } else {
        const double most = area.w() - 2 * out.pad;
        if (out.itemW > most) shortenTo(most);
        // An item still wider than the room gives 0, raised to 1.
        out.columns = std::clamp(static_cast<int>(most / out.itemW), 1, n);
        out.rows = (n + out.columns - 1) / out.columns;
    }
    return out;
}

}  // namespace gsw
