// Measured pictures of pages: where bars end, slices turn, points lie, decades fall and
// legends stand; the colour tables, patterns, line styles and symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chartstyles.h"
#include "engine_fixture.h"

using namespace gswtest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// The first and last row at column x that show the colour, or -1.
std::pair<int, int> span(const Image& image, int x, COLORREF colour) {
    const auto rows = image.RowsOf(x, colour);
    return rows.empty() ? std::make_pair(-1, -1) : std::make_pair(rows.front(), rows.back());
}

// Centres of the horizontal runs of a colour along row y.
std::vector<int> runCentres(const Image& image, int y, COLORREF colour) {
    std::vector<int> out;
    int start = -1;
    for (int x = 0; x <= image.width; ++x) {
        const bool in = x < image.width && Similar(image.At(x, y), colour);
        if (in && start < 0) start = x;
        if (!in && start >= 0) {
            out.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return out;
}

}  // namespace

// Values 1-4 on a user axis from 0 to 4: each bar's top at its quarter of the plot height.
TEST(GswPictures, BarTopsStandAtTheirValues) {
    ChartWindow chart;
    const double v[4] = {1, 2, 3, 4};
    const int red[4] = {12, 12, 12, 12};
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(4, 1, v);
        e.GagSetColors(4, red);
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(3, 0, 0);
    });
    const Image image = PageBitmap();
    image.Save(PictureFolder() + "/gsw-bars.png");
    const int y = image.height - 1;
    (void)y;
    // The bars' centres along a row just above the base.
    int base = -1;
    for (int row = image.height - 1; row > 0 && base < 0; --row)
        if (runCentres(image, row, kRed).size() == 4) base = row;
    ASSERT_GT(base, 0);
    const auto centres = runCentres(image, base, kRed);
    std::vector<int> tops;
    for (int x : centres) tops.push_back(span(image, x, kRed).first);
    const double full = base - tops[3] + 1;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(base - tops[i] + 1, full * (i + 1) / 4, 2) << "bar " << i;
}

// Stacked bars: each point's column is as high as its sum; the sets lie on each other.
TEST(GswPictures, StackedBarsAddUp) {
    ChartWindow chart;
    const double v[4] = {1, 3, 2, 2};  // points 0 and 1 of sets 0 and 1: (1, 3) and (2, 2)
    const int colours[2] = {9, 12};
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(2, 2, v);
        e.GagSetColors(2, colours);
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(3, GSW_F_STYLE_B, 0);
    });
    const Image image = PageBitmap();
    std::vector<int> blues;
    for (int row = image.height - 1; row > 0 && blues.size() != 2; --row) blues = runCentres(image, row, RGB(0, 0, 255));
    ASSERT_EQ(blues.size(), 2u);
    const auto b0 = span(image, blues[0], RGB(0, 0, 255)), r0 = span(image, blues[0], kRed);
    const auto b1 = span(image, blues[1], RGB(0, 0, 255)), r1 = span(image, blues[1], kRed);
    // Both columns sum to 4, the whole axis: a unit is a quarter of a column.
    EXPECT_NEAR(r0.first, r1.first, 1) << "both columns end at the top";
    const double unit0 = (b0.second - r0.first) / 4.0, unit1 = (b1.second - r1.first) / 4.0;
    EXPECT_LT(r0.second, b0.first) << "set 1 sits on set 0";
    EXPECT_NEAR(b0.first - r0.first, 3 * unit0, 2) << "point 0: 1 + 3";
    EXPECT_NEAR(b1.first - r1.first, 2 * unit1, 2) << "point 1: 2 + 2";
}

// Pie slices of 1, 1, 2: a quarter, a quarter and a half, the first from twelve o'clock clockwise.
TEST(GswPictures, PieSliceAngles) {
    ChartWindow chart(400, 400);
    const double v[3] = {1, 1, 2};
    const int colours[3] = {12, 10, 9};
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(3, 1, v);
        e.GagSetColors(3, colours);
        e.GagSetGraph(1, GSW_F_NO_LABELS, 0);
    });
    const Image image = PageBitmap();
    image.Save(PictureFolder() + "/gsw-pie.png");
    // Find the centre as the middle of the red and green extent.
    auto colourAt = [&](double degrees, double radius, int cx, int cy) {
        const double a = degrees * 3.14159265358979 / 180;
        return image.At(cx + static_cast<int>(std::cos(a) * radius), cy - static_cast<int>(std::sin(a) * radius));
    };
    // The pie's extent: every pixel of the three colours.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.At(x, y);
            if (Similar(c, kRed) || Similar(c, RGB(0, 255, 0)) || Similar(c, RGB(0, 0, 255)))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(bottom, top);
    EXPECT_NEAR(right - left, bottom - top, 2) << "round";
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double r = (bottom - top) / 2.0 * 0.7;
    EXPECT_TRUE(Similar(colourAt(45, r, cx, cy), kRed)) << "first slice: twelve to three";
    EXPECT_TRUE(Similar(colourAt(-45, r, cx, cy), RGB(0, 255, 0))) << "second: three to six";
    EXPECT_TRUE(Similar(colourAt(135, r, cx, cy), RGB(0, 0, 255))) << "third: six round to twelve";
    EXPECT_TRUE(Similar(colourAt(225, r, cx, cy), RGB(0, 0, 255)));
    EXPECT_TRUE(Similar(colourAt(85, r, cx, cy), kRed));
    EXPECT_TRUE(Similar(colourAt(95, r, cx, cy), RGB(0, 0, 255)));
}

// Line points 0, 2, 4 on a 0-4 axis: the line rises evenly from the base to the top.
TEST(GswPictures, LinePointsLieOnTheirValues) {
    ChartWindow chart;
    const double v[3] = {0, 2, 4};
    const int red[1] = {12};
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(3, 1, v);
        e.GagSetColors(1, red);
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(6, GSW_F_STYLE_C, 0);
    });
    const Image image = PageBitmap();
    std::vector<std::pair<int, int>> points;  // (x, y) of the red line, column by column
    for (int x = 0; x < image.width; ++x) {
        const auto s = span(image, x, kRed);
        if (s.first >= 0) points.emplace_back(x, (s.first + s.second) / 2);
    }
    ASSERT_GT(points.size(), 50u);
    // A straight line: the middle column's row is the mean of the ends' rows.
    const auto first = points.front(), last = points.back(), mid = points[points.size() / 2];
    EXPECT_LT(last.second, first.second) << "rises to the right";
    EXPECT_NEAR(mid.second, (first.second + last.second) / 2.0, 3);
}

// A log line of 1, 10, 100, 1000: the points stand at even steps.
TEST(GswPictures, LogDecadesAreEvenlySpaced) {
    ChartWindow chart;
    const double v[4] = {1, 10, 100, 1000};
    const int red[1] = {12};
    const int symbol[1] = {7};  // filled squares mark the points
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(4, 1, v);
        e.GagSetColors(1, red);
        e.GagSetSymbols(1, symbol);
        e.GagSetGraph(7, GSW_F_SYMBOLS, 0);
    });
    const Image image = PageBitmap();
    image.Save(PictureFolder() + "/gsw-log.png");
    std::vector<int> rows;
    for (int x = 0; x < image.width; ++x) {
        const auto s = span(image, x, kRed);
        if (s.first >= 0 && (rows.empty() || x > rows.back())) rows.push_back(x);
    }
    // Rows of the four symbols: scan columns of runs.
    std::vector<int> centres;
    int start = -1;
    for (int x = 0; x <= image.width; ++x) {
        const bool in = x < image.width && span(image, x, kRed).first >= 0;
        if (in && start < 0) start = x;
        if (!in && start >= 0) {
            const int c = (start + x - 1) / 2;
            const auto s = span(image, c, kRed);
            centres.push_back((s.first + s.second) / 2);
            start = -1;
        }
    }
    ASSERT_EQ(centres.size(), 4u);
    const double step = (centres[0] - centres[3]) / 3.0;
    EXPECT_GT(step, 20);
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(centres[0] - centres[i], step * i, 2) << "decade " << i;
}

// The eight legend positions put the legend where the position names.
TEST(GswPictures, LegendPositions) {
    ChartWindow chart;
    const double v[2] = {3, 4};
    const int colours[2] = {12, 10};
    const std::vector<std::string> names = {"North", "South"};
    const auto texts = Texts(names);
    struct Case { int vertical, horizontal; double fx, fy; } cases[] = {
        {0, 2, 0.9, 0.5}, {2, 2, 0.9, 0.9}, {2, 0, 0.5, 0.9}, {2, 1, 0.1, 0.9},
        {0, 1, 0.1, 0.5}, {1, 1, 0.1, 0.1}, {1, 0, 0.5, 0.1}, {1, 2, 0.9, 0.1},
    };
    for (const auto& c : cases) {
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(1, 2, v);
            e.GagSetColors(2, colours);
            e.GagSetLegendText(2, texts.data());
            e.GagSetLegend(c.vertical, c.horizontal, 100, -1, 1);
            e.GagSetGraph(3, GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        // The legend's swatches: the green of set 1 appears in the bar and the legend; find
        // the green pixels farthest from the bar (which is in the middle).
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Similar(image.At(x, y), RGB(0, 255, 0))) {
                    const double dx = x / double(image.width) - c.fx, dy = y / double(image.height) - c.fy;
                    if (dx * dx + dy * dy < 0.04) sx += x, sy += y, ++n;
                }
        EXPECT_GT(n, 10) << "legend at (" << c.vertical << ", " << c.horizontal << ")";
    }
}

// Palettes 1-10 are the 128-entry tables of the chart's Palette 3-12; palette 0 the set entries.
TEST(GswPictures, PaletteColoursFillBars) {
    ChartWindow chart;
    const double v[3] = {4, 4, 4};
    const int colours[3] = {33, 70, 120};
    for (int palette = 0; palette <= 10; ++palette) {
        Engine().GswSelectPage(chart.page(), 0);
        Engine().GswSelectPalette(palette);
        if (palette == 0) Engine().GswSetPaletteEntry(5, 10, 20, 30);
        const int used[3] = {palette == 0 ? 5 : colours[0], colours[1], colours[2]};
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(3, 1, v);
            e.GagSetColors(3, used);
            e.GagSetGraph(3, GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        const auto table = chartstyles::Palette128(palette + 2);
        for (int i = 0; i < 3; ++i) {
            const COLORREF want = palette == 0 ? (i == 0 ? RGB(10, 20, 30) : chartstyles::TableColour(0, used[i])) : table[used[i]];
            bool seen = false;
            for (int x = 0; x < image.width && !seen; ++x) seen = Similar(image.At(x, image.height * 2 / 3), want, 2);
            EXPECT_TRUE(seen) << "palette " << palette << " colour " << used[i];
        }
    }
    Engine().GswSelectPalette(0);
    for (int i = 0; i < 16; ++i) {
        const COLORREF c = chartstyles::TableColour(0, i);
        Engine().GswSetPaletteEntry(i, GetRValue(c), GetGValue(c), GetBValue(c));
    }
}

// Patterns fill a bar pixel for pixel as the shared table draws them.
TEST(GswPictures, PatternsMatchTheTable) {
    ChartWindow chart;
    const double v[1] = {4};
    for (int pattern : {16, 17, 21, 26, 31}) {
        const int colour[1] = {0};
        const int patterns[1] = {pattern};
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(1, 1, v);
            e.GagSetColors(1, colour);
            e.GagSetPatterns(1, patterns);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
            e.GagSetGraph(3, GSW_F_NO_LABELS | GSW_F_MONO, 0);
        });
        const Image image = PageBitmap();
        // An 8 x 8 block inside the bar repeats the pattern's rows (shifted by the brush origin).
        const int x0 = image.width / 2 - 8, y0 = image.height / 2;
        const uint8_t* rows = chartstyles::PatternRows(pattern);
        bool matched = false;
        for (int dy = 0; dy < 8 && !matched; ++dy)
            for (int dx = 0; dx < 8 && !matched; ++dx) {
                bool all = true;
                for (int r = 0; r < 8 && all; ++r)
                    for (int k = 0; k < 8 && all; ++k) {
                        const bool ink = rows[(r + dy) % 8] & (1 << ((k + dx) % 8));
                        all = Similar(image.At(x0 + k, y0 + r), ink ? RGB(0, 0, 0) : RGB(255, 255, 255), 4);
                    }
                matched = all;
            }
        EXPECT_TRUE(matched) << "pattern " << pattern;
    }
}

// Symbols: a filled and an open symbol drawn by the engine match the shared drawing.
TEST(GswPictures, SymbolsMatchTheTable) {
    ChartWindow chart;
    for (int symbol : {0, 3, 7, 12, 13}) {
        const double v[1] = {2};
        const int s[1] = {symbol};
        const int black[1] = {0};
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(1, 1, v);
            e.GagSetColors(1, black);
            e.GagSetSymbols(1, s);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
            e.GswSetSymbolSize(80.0);
            e.GagSetGraph(6, GSW_F_SYMBOLS | GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        // The symbol's bounding box of black pixels away from the axes.
        int l = image.width, t = image.height, r = -1, b = -1;
        for (int y = image.height / 4; y < image.height * 3 / 4; ++y)
            for (int x = image.width / 4; x < image.width * 3 / 4; ++x)
                if (Similar(image.At(x, y), RGB(0, 0, 0), 40)) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        ASSERT_GE(r, l) << "symbol " << symbol;
        const int cx = (l + r) / 2, cy = (t + b) / 2, radius = (r - l) / 2;
        // Draw the same symbol with the shared drawing and compare.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, image.width, image.height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, image.width, image.height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        chartstyles::DrawSymbol(dc, symbol, cx, cy, radius);
        int mismatches = 0, ink = 0;
        for (int y = t - 2; y <= b + 2; ++y)
            for (int x = l - 2; x <= r + 2; ++x) {
                const bool a = Similar(image.At(x, y), RGB(0, 0, 0), 40);
                const bool want = GetPixel(dc, x, y) == RGB(0, 0, 0);
                mismatches += a != want;
                ink += want;
            }
        SelectObject(dc, old);
        DeleteObject(pen);
        DeleteObject(brush);
        DeleteObject(bitmap);
        DeleteDC(dc);
        EXPECT_LE(mismatches, ink / 10 + 2) << "symbol " << symbol;
    }
}

// Patterned lines take the line style of their pattern entry and thick lines its width,
// pixel for pixel as the shared table's pens draw the same line.
TEST(GswPictures, LineStylesAndWidthsMatchTheTable) {
    ChartWindow chart;
    const double v[2] = {2, 2};  // a level line across the middle of a 0-4 axis
    const int black[1] = {0};
    struct Case {
        int flags, pattern, style, width;
    } cases[] = {
        {GSW_F_STYLE_A, 0, 0, 1}, {GSW_F_STYLE_A, 1, 1, 1}, {GSW_F_STYLE_A, 2, 2, 1}, {GSW_F_STYLE_A, 3, 3, 1},
        {GSW_F_STYLE_A, 4, 4, 1}, {GSW_F_STYLE_A, 5, 5, 1},
        {GSW_F_STYLE_B, 1, 0, 1}, {GSW_F_STYLE_B, 2, 0, 2}, {GSW_F_STYLE_B, 3, 0, 3}, {GSW_F_STYLE_B, 4, 0, 4},
    };
    for (const auto& c : cases) {
        const int pattern[1] = {c.pattern};
        chart.Draw([&](const GswTable& e) {
            e.GagSetValues(2, 1, v);
            e.GagSetColors(1, black);
            e.GagSetPatterns(1, pattern);
            e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
            e.GagSetGraph(6, c.flags | GSW_F_NO_LABELS, 0);
        });
        const Image image = PageBitmap();
        // The plot frame's black sides, at the middle row; the points stand at the
        // centres of its two halves.
        const int mid = image.height / 2;
        std::vector<int> frame;
        for (int x = 0; x < image.width; ++x)
            if (image.RowsOf(x, RGB(0, 0, 0)).size() > static_cast<size_t>(image.height / 2)) frame.push_back(x);
        ASSERT_GE(frame.size(), 2u);
        const int left = frame.front(), right = frame.back();
        const int x0 = left + (right - left) / 4, x1 = left + (right - left) * 3 / 4;
        // The line's rows at its middle column: as many as its width; none for style 5.
        int top = -1, bottom = -1;
        for (int y = mid - 20; y <= mid + 20; ++y)
            for (int x = (x0 + x1) / 2 - 8; x <= (x0 + x1) / 2 + 8; ++x)
                if (Similar(image.At(x, y), RGB(0, 0, 0), 40)) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        // The same line drawn with the table's pen, from point to point.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, image.width, image.height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, image.width, image.height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HPEN pen = CreatePen(chartstyles::PenStyle(c.style), c.width, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The engine's line: where its row shows black, or the middle row when none does.
        const int row = top >= 0 ? (top + bottom) / 2 : mid;
        // The engine's ends: the first and last black pixel of the row inside the frame.
        int from = -1, to = -1;
        for (int x = left + 2; x < right - 1; ++x)
            if (Similar(image.At(x, row), RGB(0, 0, 0), 40)) {
                if (from < 0) from = x;
                to = x;
            }
        if (c.style == 5) {
            EXPECT_EQ(top, -1) << "style 5 draws no line";
        } else {
            ASSERT_GE(from, 0) << "pattern " << c.pattern;
            EXPECT_EQ(bottom - top + 1, c.width) << "flags " << c.flags << " pattern " << c.pattern << ": thickness";
            MoveToEx(dc, from, row, nullptr);
            LineTo(dc, to + 1, row);
            int mismatches = 0;
            for (int x = from; x <= to; ++x)
                mismatches += Similar(image.At(x, row), RGB(0, 0, 0), 40) != (GetPixel(dc, x, row) == RGB(0, 0, 0));
            EXPECT_LE(mismatches, 2) << "flags " << c.flags << " pattern " << c.pattern << ": dashes";
            // The dashes' run lengths are the table pen's: compare with a solid line's count.
            if (c.style != 0) {
                const auto rowStart = image.pixels.begin() + static_cast<size_t>(row) * image.width;
                EXPECT_LT(std::count_if(rowStart + from, rowStart + to + 1, [](COLORREF p) { return Similar(p, RGB(0, 0, 0), 40); }),
                          to - from + 1)
                    << "pattern " << c.pattern << " is broken";
            }
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, old);
        DeleteObject(pen);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// A curve fit of order 2 through y = x squared passes through the points.
TEST(GswPictures, QuadraticFitPassesThroughTheParabola) {
    ChartWindow chart;
    const double x[5] = {0, 1, 2, 3, 4};
    const double y[5] = {0, 1, 4, 9, 16};
    const int colours[1] = {9};
    chart.Draw([&](const GswTable& e) {
        e.GagSetXPositions(5, x);
        e.GagSetValues(5, 1, y);
        e.GagSetColors(1, colours);
        e.GagSetForeground(13, 12);  // the fitted curve in red
        e.GagSetCurveFit(0, 2, 100);
        e.GagSetGraph(9, 0, GSW_L_CURVEFIT);
    });
    const Image image = PageBitmap();
    image.Save(PictureFolder() + "/gsw-fit.png");
    // Every blue point has red curve pixels within 3 pixels of its centre.
    std::vector<std::pair<int, int>> blue;
    for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx)
            if (Similar(image.At(xx, yy), RGB(0, 0, 255), 10)) blue.emplace_back(xx, yy);
    ASSERT_FALSE(blue.empty());
    // Group the blue pixels into points by proximity.
    std::vector<std::pair<double, double>> centres;
    std::vector<int> counts;
    for (const auto& [bx, by] : blue) {
        size_t i = 0;
        for (; i < centres.size(); ++i)
            if (std::abs(centres[i].first / counts[i] - bx) < 12 && std::abs(centres[i].second / counts[i] - by) < 12) break;
        if (i == centres.size()) centres.emplace_back(0, 0), counts.push_back(0);
        centres[i].first += bx, centres[i].second += by, ++counts[i];
    }
    EXPECT_EQ(centres.size(), 5u);
    for (size_t i = 0; i < centres.size(); ++i) {
        const int cx = static_cast<int>(centres[i].first / counts[i]), cy = static_cast<int>(centres[i].second / counts[i]);
        bool close = false;
        for (int dy = -4; dy <= 4 && !close; ++dy)
            for (int dx = -4; dx <= 4 && !close; ++dx)
                if (cx + dx >= 0 && cx + dx < image.width && cy + dy >= 0 && cy + dy < image.height)
                    close = Similar(image.At(cx + dx, cy + dy), RGB(255, 0, 0), 30);
        EXPECT_TRUE(close) << "point " << i << " at " << cx << "," << cy;
    }
}
