/*
 * Turns drawing calls in page units into GDI calls on one device context, scaling by pixels per
 * unit and adding an origin. Pens, brushes and fonts are made when a request differs from the last
 * one, and they pass through one helper that remembers what the context held before, so that the
 * destructor can put it back. Shapes use whatever pen and brush are current, so a caller sets
 * those first. Text calls choose their own font, and measuring a text changes the current font
 * too.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

#include "chartstyles.h"
#include "numbertext.h"

namespace gsw {

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

// On a page of 1000 by 600 units, size 100 gives 0.035 * 600 = 21 units. Size -100 at 96 dpi and
// 0.5 units per pixel gives 0.15 * 96 * 0.5 = 7.2 units, whatever the page's size.
double FontHeight(const Page& page, const FontSpec& font) {
    if (font.size >= 0) return font.size / 100.0 * 0.035 * std::min(page.width, page.height);
    return -font.size / 100.0 * 0.15 * ScreenDpi() * page.scale;
}

Painter::Painter(const Page& page, HDC dc, double pixelsPerUnit, POINT origin)
    : page_(page), dc_(dc), k_(pixelsPerUnit), origin_(origin) {
    measure_ = GetObjectType(dc) == OBJ_METADC ? CreateCompatibleDC(nullptr) : dc;
    SetBkMode(dc_, TRANSPARENT);
    // Text works out the alignment itself, so the context must take each position as the top left
    // corner.
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

Painter::~Painter() {
    // The clip goes first, as restoring it changes the selected objects. The former objects are
    // then put back because GDI should not be asked to delete one that is still selected.
    Unclip();
    if (measure_ != dc_) {
        if (oldMeasureFont_) SelectObject(measure_, oldMeasureFont_);
        DeleteDC(measure_);
    }
    if (oldPen_) SelectObject(dc_, oldPen_);
    if (oldBrush_) SelectObject(dc_, oldBrush_);
    if (oldFont_) SelectObject(dc_, oldFont_);
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    if (font_) DeleteObject(font_);
}

namespace {

// A place or length in pixels that GDI can take: its coordinates hold 27 bits, and a
// figure far off the page (a value past the scale's end) is no reason for a loop over
// its pixels to run for billions of them, nor a figure that is no number for one to run
// at all.
int pixels(double u) {
    constexpr double kFarthest = 1 << 26;
    // The NaN test has to come first, because clamp lets it through; the clamp in turn keeps
    // lround within a 32-bit long.
    return std::isnan(u) ? 0 : static_cast<int>(std::lround(std::clamp(u, -kFarthest, kFarthest)));
}

}  // namespace

int Painter::X(double u) const { return origin_.x + pixels(u * k_); }
int Painter::Y(double u) const { return origin_.y + pixels(u * k_); }
int Painter::Len(double u) const { return std::max(1, pixels(u * k_)); }

COLORREF Painter::Colour(int index, COLORREF otherwise) const {
    const COLORREF c = gsw::Colour(page_, index);
    return c == CLR_INVALID ? otherwise : c;
}

// Takes ownership of made. The first object displaced is kept in original, as later ones are the
// painter's own; the old one is deleted after made has taken its place.
void Painter::replace(HGDIOBJ& current, HGDIOBJ made, HGDIOBJ& original) {
    HGDIOBJ previous = SelectObject(dc_, made);
    if (!original) original = previous;
    if (current) DeleteObject(current);
    current = made;
}

void Painter::Pen(COLORREF colour, int width, int lineStyle) {
    if (penKey_.colour == colour && penKey_.width == width && penKey_.style == lineStyle) return;
    penKey_ = {colour, width, lineStyle};
    HPEN pen = colour == CLR_INVALID ? CreatePen(PS_NULL, 0, 0)
                                     : CreatePen(chartstyles::PenStyle(lineStyle), std::max(1, width), colour);
    replace(pen_, pen, oldPen_);
}

void Painter::Brush(COLORREF colour, int pattern) {
    if (brushKey_.colour == colour && brushKey_.pattern == pattern) return;
    brushKey_ = {colour, pattern};
    HBRUSH brush;
    if (colour == CLR_INVALID) {
        LOGBRUSH hollow = {BS_HOLLOW, 0, 0};
        brush = CreateBrushIndirect(&hollow);
    } else if (pattern >= kTintedPattern && pattern < kTintedPattern + 16) {
        // Moves each component 11/20 of the way to 255: 0 becomes 140 and 200 becomes 230. Taking
        // 16 off the pattern gives back the bit patterns 16 to 31.
        auto tint = [](BYTE v) { return static_cast<BYTE>(v + (255 - v) * 11 / 20); };
        brush = chartstyles::PatternBrush(pattern - 16, colour, RGB(tint(GetRValue(colour)), tint(GetGValue(colour)), tint(GetBValue(colour))));
    } else {
        brush = chartstyles::PatternBrush(pattern, colour, RGB(255, 255, 255));
    }
    replace(brush_, brush, oldBrush_);
}

void Painter::Line(double x1, double y1, double x2, double y2) {
    MoveToEx(dc_, X(x1), Y(y1), nullptr);
    LineTo(dc_, X(x2), Y(y2));
}

void Painter::Polyline(const std::vector<POINT>& points) {
    if (points.size() >= 2) ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
}

void Painter::Polygon(const std::vector<POINT>& points) {
    if (points.size() >= 3) ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void Painter::Rect(double left, double top, double right, double bottom) {
    int l = X(std::min(left, right)), r = X(std::max(left, right));
    int t = Y(std::min(top, bottom)), b = Y(std::max(top, bottom));
    // GDI leaves out the right and bottom edges, hence the + 1 in the call, and a side without
    // length is first widened: l = r = 10 is drawn over pixels 10 and 11.
    if (r == l) ++r;
    if (b == t) ++b;
    ::Rectangle(dc_, l, t, r + 1, b + 1);
}

void Painter::Ellipse(double left, double top, double right, double bottom) {
    ::Ellipse(dc_, X(left), Y(top), X(right) + 1, Y(bottom) + 1);
}

void Painter::selectFont(const FontSpec& spec, int degrees) {
    if (fontKey_.family == spec.family && fontKey_.style == spec.style && fontKey_.size == spec.size &&
        fontKey_.degrees == degrees)
        return;
    fontKey_ = {spec.family, spec.style, spec.size, degrees};
    // A family outside 0 to 4 takes the nearest slot, so 7 uses the name in slot 4.
    const int slot = std::clamp(spec.family, 0, 4);
    const std::string& name = page_.fontNames[slot];
    const int height = std::max(1, static_cast<int>(std::lround(FontHeight(page_, spec) * k_)));
    HFONT made = CreateFontA(-height, 0, degrees * 10, degrees * 10, (spec.style & 32) ? FW_BOLD : FW_NORMAL,
                             (spec.style & 16) != 0, (spec.style & 64) != 0, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, name.c_str());
    // The measuring context has to take the new font before replace deletes the old one, which is
    // still selected there.
    if (measure_ != dc_) {
        HGDIOBJ previous = SelectObject(measure_, made);
        if (!oldMeasureFont_) oldMeasureFont_ = previous;
    }
    replace(font_, made, oldFont_);
}

void Painter::ClipTo(double left, double top, double right, double bottom) {
    // Clips do not nest: a new one ends the one before.
    Unclip();
    savedClip_ = SaveDC(dc_);
    IntersectClipRect(dc_, X(left), Y(top), X(right) + 1, Y(bottom) + 1);
}

void Painter::Unclip() {
    if (!savedClip_) return;
    RestoreDC(dc_, savedClip_);
    savedClip_ = 0;
    // The restored state brings back the objects selected at the save: select ours again.
    for (HGDIOBJ object : {pen_, brush_, font_})
        if (object) SelectObject(dc_, object);
}

void Painter::Text(const FontSpec& spec, COLORREF colour, double x, double y, int align, const std::string& text,
                   int degrees) {
    if (text.empty() || colour == CLR_INVALID) return;
    selectFont(spec, degrees);
    SetTextColor(dc_, colour);
    SIZE size = {};
    // The extent is measured along the baseline whatever the angle of the font, so the offsets can
    // be turned afterwards.
    GetTextExtentPoint32A(measure_, text.c_str(), static_cast<int>(text.size()), &size);
    // Offsets along the text's own axes, then turned into the device's.
    double dx = 0, dy = 0;
    switch (align & 3) {
    case 1: dx = -size.cx; break;
    case 2: case 3: dx = -size.cx / 2.0; break;
    default: break;
    }
    switch (align & 12) {
    case 4: dy = -size.cy; break;
    case 8: case 12: dy = -size.cy / 2.0; break;
    default: break;
    }
    const double a = degrees * 3.14159265358979 / 180;
    // y grows downward while degrees run counter-clockwise, hence the signs. Right-aligned text 40
    // pixels long at 90 degrees has dx = -40, giving ox = 0 and oy = 40: it starts 40 pixels below
    // the point and runs up to it.
    const double ox = dx * std::cos(a) + dy * std::sin(a);
    const double oy = -dx * std::sin(a) + dy * std::cos(a);
    TextOutA(dc_, X(x) + static_cast<int>(std::lround(ox)), Y(y) + static_cast<int>(std::lround(oy)), text.c_str(),
             static_cast<int>(text.size()));
}

double Painter::TextWidth(const FontSpec& spec, const std::string& text) {
    if (text.empty()) return 0;
    selectFont(spec, 0);
    SIZE size = {};
    GetTextExtentPoint32A(measure_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx / k_;
}

double Painter::TextHeight(const FontSpec& spec) {
    selectFont(spec, 0);
    TEXTMETRICA tm = {};
    GetTextMetricsA(measure_, &tm);
    return tm.tmHeight / k_;
}

std::string Painter::Fit(const FontSpec& spec, const std::string& text, double width) {
    if (TextWidth(spec, text) <= width) return text;
    // A number is never shown short of digits: "#" filling the width marks it.
    if (numbertext::IsNumberText(text)) {
        const double hash = TextWidth(spec, "#");
        // With a width of 25 and a "#" of 6, 25 / 6 is cut to 4 signs.
        return hash > 0 && hash <= width ? std::string(static_cast<size_t>(width / hash), '#') : std::string();
    }
    static const std::string kMore = "...";
    // The longest beginning that fits with the dots: widths grow with the length.
    size_t lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounds up, since with hi = lo + 1 a mid rounded down would equal lo and the loop might
        // never end.
        const size_t mid = (lo + hi + 1) / 2;
        if (TextWidth(spec, text.substr(0, mid) + kMore) <= width) lo = mid;
        else hi = mid - 1;
    }
    if (lo == 0 && TextWidth(spec, kMore) > width) return {};
    // Trailing spaces and dots go before the three dots are added: a beginning of "St. " becomes
    // "St...", not "St. ...".
    std::string out = text.substr(0, lo);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out + kMore;
}

}  // namespace gsw
