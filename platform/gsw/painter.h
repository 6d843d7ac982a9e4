// Drawing in page units: a device context with the factor and origin that take page
// units to its pixels, and the pens, brushes and fonts of the page's colours, patterns
// and font slots. Every object it makes is released when the painter goes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "engine.h"

namespace gsw {

// A font's height in page units: sizes that are not negative scale with the chart
// (100 is 3.5 % of the page's shorter side); negative ones are fixed (100 is 0.15 inch).
double FontHeight(const Page& page, const FontSpec& font);

// The fills the engine gives items of its own accord past the first round of default
// colours: the bit patterns 16-31, moved up by 16, drawn in the ink on a light tint of it
// rather than on white, so that the fill keeps its colour and tells the item apart.
constexpr int kTintedPattern = 32;

class Painter {
public:
    Painter(const Page& page, HDC dc, double pixelsPerUnit, POINT origin);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    HDC dc() const { return dc_; }
    const Page& page() const { return page_; }
    int X(double u) const;
    int Y(double u) const;
    int Len(double u) const;  // a length, at least 1 pixel
    double Units(int pixels) const { return pixels / k_; }

    COLORREF Colour(int index, COLORREF otherwise) const;
    // Pen of a colour (CLR_INVALID: none), width in pixels and line style 0-5.
    void Pen(COLORREF colour, int width = 1, int lineStyle = 0);
    // Brush of a colour (CLR_INVALID: hollow) and fill pattern (0 solid; from
    // kTintedPattern, a bit pattern on a tint of the colour).
    void Brush(COLORREF colour, int pattern = 0);

    void Line(double x1, double y1, double x2, double y2);
    void Polyline(const std::vector<POINT>& points);
    void Polygon(const std::vector<POINT>& points);
    void Rect(double left, double top, double right, double bottom);
    void Ellipse(double left, double top, double right, double bottom);
    POINT At(double x, double y) const { return {X(x), Y(y)}; }

    // Text in a font spec, turned by degrees (counter-clockwise); align: bits 0-1
    // horizontal (0 left, 1 right, 2 or 3 centre), bits 2-3 vertical (0 top, 4 bottom,
    // 8 or 12 middle) around (x, y).
    void Text(const FontSpec& font, COLORREF colour, double x, double y, int align, const std::string& text,
              int degrees = 0);
    // Width and height of a text in page units.
    double TextWidth(const FontSpec& font, const std::string& text);
    double TextHeight(const FontSpec& font);
    // The text as it fits a width (page units): whole when it fits, else its beginning
    // with "..." after it, or for a number "#" filling the width; empty when not even
    // that fits.
    std::string Fit(const FontSpec& font, const std::string& text, double width);

    // Drawing kept inside a rectangle (page units) until Unclip.
    void ClipTo(double left, double top, double right, double bottom);
    void Unclip();

private:
    void selectFont(const FontSpec& spec, int degrees);
    void replace(HGDIOBJ& current, HGDIOBJ made, HGDIOBJ& original);

    // The font, pen and brush now selected, so that a repeat of the same is not made
    // again (most texts of a chart share one font, most lines one pen).
    struct FontKey {
        int family = -1, style = 0, size = 0, degrees = 0;
    } fontKey_;
    struct PenKey {
        COLORREF colour = CLR_INVALID - 1;
        int width = 0, style = -1;
    } penKey_;
    struct BrushKey {
        COLORREF colour = CLR_INVALID - 1;
        int pattern = -1;
    } brushKey_;
    const Page& page_;
    HDC dc_;
    // Where texts are measured: the drawing context itself, or a screen context while
    // drawing into a metafile (which cannot measure).
    HDC measure_ = nullptr;
    HGDIOBJ oldMeasureFont_ = nullptr;
    int savedClip_ = 0;
    double k_;
    POINT origin_;
    HGDIOBJ pen_ = nullptr, brush_ = nullptr, font_ = nullptr;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

}  // namespace gsw
