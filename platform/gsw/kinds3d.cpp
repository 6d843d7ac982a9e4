// The kinds with depth: 3-D pie, bar, tape, area, surface and scatter. Solids are made
// of flat faces in a unit box (x along the points, y up the values, z back through the
// sets), turned by the view, drawn farthest first, inside the cage's walls.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout.h"

namespace gsw {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
    double x, y, z;
};

struct Face {
    std::vector<V3> corners;
    COLORREF colour;
    int pattern;
    double depth;
    int set, point;  // hot spot, or -1
    bool edges;
    double group = 0;  // faces of one solid share the solid's depth and are drawn together
};

// Turns and projects the unit box into the plot frame.
class Projection {
public:
    Projection(const Drawing& d, double depthRatio) : d_(d) {
        const View& v = d.chart.viewSet ? d.chart.view : View{0, 30, 20, 0};
        const double rot = v.rotation * kPi / 180, elev = std::clamp(v.elevation, -60, 90) * kPi / 180;
        cr_ = std::cos(rot), sr_ = std::sin(rot), ce_ = std::cos(elev), se_ = std::sin(elev);
        persp_ = (v.flags & 1) ? std::clamp(v.perspective, 0, 100) / 100.0 * 0.8 : 0;
        depth_ = depthRatio;
        // Fit the turned box's corners into the frame.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (int i = 0; i < 8; ++i) {
            const auto [sx, sy, dd] = raw({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
            x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
            (void)dd;
        }
        const double k = std::min(d.plot.w() / std::max(1e-9, x1 - x0), d.plot.h() / std::max(1e-9, y1 - y0)) * 0.92;
        k_ = k;
        ox_ = (d.plot.l + d.plot.r) / 2 - k * (x0 + x1) / 2;
        oy_ = (d.plot.t + d.plot.b) / 2 + k * (y0 + y1) / 2;
    }
    POINT At(const V3& p) const {
        const auto [sx, sy, dd] = raw(p);
        (void)dd;
        return d_.p.At(ox_ + k_ * sx, oy_ - k_ * sy);
    }
    double Depth(const V3& p) const { return std::get<2>(raw(p)); }

private:
    std::tuple<double, double, double> raw(const V3& p) const {
        const double x = p.x - 0.5, y = p.y - 0.5, z = (p.z - 0.5) * depth_;
        const double xr = x * cr_ - z * sr_, zr = x * sr_ + z * cr_;
        const double sy = y * ce_ + zr * se_, dd = zr * ce_ - y * se_;
        const double f = 1 / (1 + persp_ * (0.5 - dd) * 0.5);
        return {xr * f, sy * f, dd};
    }
    const Drawing& d_;
    double cr_, sr_, ce_, se_, persp_, depth_, k_ = 1, ox_ = 0, oy_ = 0;
};

COLORREF shade(COLORREF c, double f) {
    return RGB(std::clamp(int(GetRValue(c) * f), 0, 255), std::clamp(int(GetGValue(c) * f), 0, 255),
               std::clamp(int(GetBValue(c) * f), 0, 255));
}

void addBox(std::vector<Face>& faces, const Projection& pr, V3 a, V3 b, COLORREF c, int pattern, int set, int point) {
    const V3 v[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                     {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    static constexpr int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}, {3, 2, 6, 7}, {0, 1, 5, 4}};
    static constexpr double light[6] = {1.0, 0.6, 0.75, 0.75, 1.15, 0.5};
    const double centre = pr.Depth({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    for (int f = 0; f < 6; ++f) {
        Face face;
        face.group = centre;
        double dd = 0;
        for (int k : quads[f]) face.corners.push_back(v[k]), dd += pr.Depth(v[k]);
        // Faces on the far side of the box are hidden by its near ones.
        if (dd / 4 > centre + 1e-12) continue;
        face.colour = shade(c, light[f]);
        face.pattern = pattern;
        face.depth = dd / 4;
        face.set = f == 0 ? set : -1;
        face.point = point;
        face.edges = true;
        faces.push_back(std::move(face));
    }
}

void drawFaces(Drawing& d, const Projection& pr, std::vector<Face>& faces) {
    for (auto& f : faces)
        if (f.group == 0) f.group = f.depth;
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        return a.group != b.group ? a.group > b.group : a.depth > b.depth;
    });
    for (const auto& f : faces) {
        std::vector<POINT> pts;
        for (const auto& c : f.corners) pts.push_back(pr.At(c));
        d.p.Pen(f.edges ? RGB(0, 0, 0) : f.colour);
        d.p.Brush(f.colour, f.pattern);
        d.p.Polygon(pts);
        if (f.set >= 0) {
            RECT r = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
            for (const auto& q : pts)
                r.left = std::min(r.left, q.x), r.right = std::max(r.right, q.x), r.top = std::min(r.top, q.y),
                r.bottom = std::max(r.bottom, q.y);
            d.Spot(r.left, r.top, r.right, r.bottom, f.set, f.point);
        }
    }
}

// The cage: floor, back wall and side wall (the view's flags 4 and 2 ask for the back
// and the side; without either only the floor), in the wall colour with edges, and
// value lines on the back wall.
double backWall(const Projection& pr) { return pr.Depth({0.5, 0.5, 1}) > pr.Depth({0.5, 0.5, 0}) ? 1 : 0; }
double sideWall(const Projection& pr) { return pr.Depth({0, 0.5, 0.5}) > pr.Depth({1, 0.5, 0.5}) ? 0 : 1; }

void drawCage(Drawing& d, const Projection& pr, const Scale& y, bool gridLines, bool across) {
    const Chart& c = d.chart;
    const int flags = c.viewSet ? c.view.flags : 6;
    const COLORREF wall = d.p.Colour(c.cageWall, RGB(230, 230, 230));
    const COLORREF edge = d.p.Colour(c.cageEdge, RGB(0, 0, 0));
    const int width = c.cageStyle == 0 ? 2 : 1;
    auto quad = [&](V3 a, V3 b, V3 cc, V3 dd, COLORREF colour) {
        d.p.Pen(edge, width);
        d.p.Brush(colour);
        d.p.Polygon({pr.At(a), pr.At(b), pr.At(cc), pr.At(dd)});
    };
    // The back wall is the one of z = 1 or z = 0, whichever lies farther.
    const double back = backWall(pr), side = sideWall(pr);
    quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, shade(wall, 0.9));
    if (flags & 4) quad({0, 0, back}, {1, 0, back}, {1, 1, back}, {0, 1, back}, wall);
    if (flags & 2) quad({side, 0, 0}, {side, 0, 1}, {side, 1, 1}, {side, 1, 0}, shade(wall, 0.95));
    // Value lines on the back wall: level, or upright where the bars lie across.
    if (!gridLines || !(flags & 4)) return;
    d.p.Pen(d.LineColour(8, RGB(150, 150, 150)), 1, c.gridLine[1]);
    for (double v : y.Ticks()) {
        const double h = y.At(v, 0, 1);
        const POINT a = across ? pr.At({h, 0, back}) : pr.At({0, h, back});
        const POINT b = across ? pr.At({h, 1, back}) : pr.At({1, h, back});
        MoveToEx(d.p.dc(), a.x, a.y, nullptr);
        LineTo(d.p.dc(), b.x, b.y);
    }
}

// The box's outline on the page (the hull of its eight corners), so that labels can be
// set outside it, clear of every solid.
class Outline {
public:
    explicit Outline(const Projection& pr) {
        std::vector<POINT> pts;
        for (int i = 0; i < 8; ++i) pts.push_back(pr.At({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)}));
        std::sort(pts.begin(), pts.end(), [](POINT a, POINT b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        // Monotone chain.
        auto cross = [](POINT o, POINT a, POINT b) {
            return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
        };
        std::vector<POINT> hull(16);
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
            hull[k++] = pts[i];
        }
        for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
            hull[k++] = pts[i];
        }
        hull.resize(k > 1 ? k - 1 : k);
        hull_ = hull;
    }
    // The outline's extent across a row (left and right) or down a column (top and
    // bottom); false when the line misses it.
    bool Across(int y, int& left, int& right) const { return span(y, true, left, right); }
    bool Down(int x, int& top, int& bottom) const { return span(x, false, top, bottom); }

private:
    bool span(int at, bool row, int& lo, int& hi) const {
        lo = INT_MAX, hi = INT_MIN;
        for (size_t i = 0; i < hull_.size(); ++i) {
            const POINT a = hull_[i], b = hull_[(i + 1) % hull_.size()];
            const double a1 = row ? a.y : a.x, b1 = row ? b.y : b.x, a2 = row ? a.x : a.y, b2 = row ? b.x : b.y;
            if ((at < std::min(a1, b1)) || (at > std::max(a1, b1))) continue;
            const double v = a1 == b1 ? std::min(a2, b2) : a2 + (at - a1) / (b1 - a1) * (b2 - a2);
            const double w = a1 == b1 ? std::max(a2, b2) : v;
            lo = std::min(lo, static_cast<int>(std::floor(v))), hi = std::max(hi, static_cast<int>(std::ceil(w)));
        }
        return lo <= hi;
    }
    std::vector<POINT> hull_;
};

// Labels of the 3-D kinds, set in pixels outside the box; a label that would touch one
// set before it is left out.
class Labeller {
public:
    Labeller(Drawing& d, const Projection& pr) : d_(d), outline_(pr), font_(d.chart.fonts[2]) {
        gap_ = std::max(3, d.p.Len(d.p.TextHeight(font_) * 0.3));
        height_ = d.p.Len(d.p.TextHeight(font_));
    }
    // Beside a point, out to the left or right of the box on its row.
    // Upright texts read upwards, standing on the point's row.
    void Beside(POINT at, bool right, const std::string& text, bool upright = false) {
        const int along = width(text), w = upright ? height_ : along, h = upright ? along : height_;
        const int top = upright ? at.y - h : at.y - h / 2;
        // Clear of the outline on every row the text covers.
        for (int y = top; y <= top + h; ++y) {
            int l, r;
            if (outline_.Across(y, l, r)) at.x = right ? std::max<int>(at.x, r) : std::min<int>(at.x, l);
        }
        const int left = right ? at.x + gap_ : at.x - gap_ - w;
        put({left, top, left + w, top + h}, text, upright);
    }
    // Below a point, under the box on its column.
    void Below(POINT at, const std::string& text) {
        const int w = width(text);
        // Clear of the outline on every column the text covers.
        for (int x = at.x - w / 2 - 1; x <= at.x - w / 2 + w + 1; ++x) {
            int t, b;
            if (outline_.Down(x, t, b)) at.y = std::max<int>(at.y, b);
        }
        put({at.x - w / 2, at.y + gap_ / 2, at.x - w / 2 + w, at.y + gap_ / 2 + height_}, text);
    }

private:
    int width(const std::string& text) { return d_.p.Len(d_.p.TextWidth(font_, text)); }
    void put(const RECT& box, const std::string& text, bool upright = false) {
        for (const RECT& other : placed_)
            if (box.left < other.right + 2 && other.left < box.right + 2 && box.top < other.bottom && other.top < box.bottom) return;
        placed_.push_back(box);
        // An upright text starts at the box's bottom left and runs up.
        d_.p.Text(font_, d_.TextColour(5), d_.p.Units(box.left - d_.p.X(0)),
                  d_.p.Units((upright ? box.bottom : box.top) - d_.p.Y(0)), 0, text, upright ? 90 : 0);
    }
    Drawing& d_;
    Outline outline_;
    FontSpec font_;
    int gap_ = 3, height_ = 10;
    std::vector<RECT> placed_;
};

// Value labels beside the box on the side away from the side wall, at the heights of
// the front edge (along the floor's front when the bars lie across), point labels under
// the front of the floor (up that side when across); all outside the box.
void drawLabels(Drawing& d, Labeller& labels, const Projection& pr, const Scale& y, int points, bool across) {
    const Chart& c = d.chart;
    if (d.flags & GSW_F_NO_LABELS) return;
    const double front = 1 - backWall(pr), edge = 1 - sideWall(pr);
    const bool right = pr.At({edge, 0.5, 0.5}).x > pr.At({1 - edge, 0.5, 0.5}).x;
    if (!(c.y.flags & GSW_AXIS_NO_LABELS)) {
        const auto ticks = y.Ticks();
        for (size_t i = 0; i < ticks.size(); ++i) {
            const double h = y.At(ticks[i], 0, 1);
            const std::string text = d.AxisLabel(0, static_cast<int>(i), y, ticks[i]);
            if (across) labels.Below(pr.At({h, 0, front}), text);
            else labels.Beside(pr.At({edge, h, front}), right, text);
        }
    }
    if ((c.x.flags & GSW_AXIS_NO_LABELS) || points <= 0) return;
    for (int q = 0; q < points; ++q) {
        const double at = (q + 0.5) / points;
        if (across) labels.Beside(pr.At({edge, 1 - at, front}), right, d.PointLabel(q));
        else labels.Below(pr.At({at, 0, front}), d.PointLabel(q));
    }
}

// The Z axis along the floor's edge under the side wall: a tick at each depth (0 front,
// 1 back) of `at`, and its label out beside the box, as the Z axis' flags ask (no
// labels, no ticks, labels upright).
void drawZAxis(Drawing& d, Labeller& labels, const Projection& pr, const std::vector<double>& at,
               const std::vector<std::string>& texts) {
    const Chart& c = d.chart;
    const double edge = sideWall(pr), out = edge > 0.5 ? 1 : -1;
    const bool ticks = !(c.z.flags & GSW_AXIS_NO_TICKS);
    const bool shown = !(d.flags & GSW_F_NO_LABELS) && !(c.z.flags & GSW_AXIS_NO_LABELS);
    const bool right = pr.At({edge, 0, 0.5}).x >= pr.At({1 - edge, 0, 0.5}).x;
    d.p.Pen(d.LineColour(7, RGB(0, 0, 0)));
    for (size_t i = 0; i < at.size(); ++i) {
        const POINT base = pr.At({edge, 0, at[i]}), tip = pr.At({edge + out * 0.03, 0, at[i]});
        if (ticks) {
            MoveToEx(d.p.dc(), base.x, base.y, nullptr);
            LineTo(d.p.dc(), tip.x, tip.y);
        }
        if (shown && i < texts.size()) labels.Beside(tip, right, texts[i], (c.z.flags & GSW_AXIS_LABELS_VERTICAL) != 0);
    }
}

// Rows of sets along Z: each row's label is its Z label text, else its legend text, else
// its number.
void drawZRows(Drawing& d, Labeller& labeller, const Projection& pr, const std::vector<double>& at) {
    std::vector<std::string> labels;
    for (size_t s = 0; s < at.size(); ++s) {
        const auto& z = d.chart.zLabels;
        const auto& legend = d.chart.legend;
        if (s < z.size() && !z[s].empty()) labels.push_back(z[s]);
        else if (s < legend.size() && !legend[s].empty()) labels.push_back(legend[s]);
        else labels.push_back(std::to_string(s + 1));
    }
    drawZAxis(d, labeller, pr, at, labels);
}

double maxValue(const Drawing& d, double& lo) {
    double hi = -1e300;
    lo = 1e300;
    for (int s = 0; s < d.sets; ++s)
        for (int q = 0; q < d.chart.points; ++q) hi = std::max(hi, d.Value(s, q)), lo = std::min(lo, d.Value(s, q));
    if (lo > hi) lo = hi = 0;
    return hi;
}

void drawPie3D(Drawing& d) {
    Painter& p = d.p;
    const int n = d.chart.points;
    double total = 0;
    for (int q = 0; q < n; ++q) total += std::max(0.0, d.Value(0, q));
    if (total <= 0) return;
    // Room for the slice labels (with their lines) beside and above and below the pie.
    const PieStyle style(d.flags);
    const FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font);
    double widest = 0;
    for (int q = 0; q < n && style.labels; ++q)
        widest = std::max(widest, p.TextWidth(font, style.Label(d, q, std::max(0.0, d.Value(0, q)) / total)));
    const double gap = style.lines ? lh * 0.9 : p.Units(6);
    const double roomX = style.labels ? widest + gap + lh * 0.3 : 0, roomY = style.labels ? gap + lh : 0;
    double rx = std::min({d.plot.w() * 0.5 - roomX, (d.plot.h() - 2 * roomY) / 1.18, d.plot.w() * 0.42});
    rx = std::max(rx, std::min(d.plot.w(), d.plot.h()) / 6);
    const double ry = rx * 0.5, thick = rx * 0.18;
    const double cx = (d.plot.l + d.plot.r) / 2, cy = (d.plot.t + d.plot.b) / 2 - thick / 2;
    // Sides first (the front half shows), then the top slices.
    struct Slice {
        double a0, a1;
        int q;
        double ox, oy;
    };
    std::vector<Slice> slices;
    double angle = 90;
    for (int q = 0; q < n; ++q) {
        const double sweep = std::max(0.0, d.Value(0, q)) / total * 360;
        const double mid = (angle - sweep / 2) * kPi / 180;
        const bool exploded = q < static_cast<int>(d.chart.extra.size()) && d.chart.extra[q] != 0;
        slices.push_back({angle - sweep, angle, q, exploded ? std::cos(mid) * rx * 0.12 : 0,
                          exploded ? -std::sin(mid) * ry * 0.12 : 0});
        angle -= sweep;
    }
    for (const auto& s : slices) {
        const COLORREF c = shade(d.ItemColour(s.q), 0.65);
        std::vector<POINT> side;
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            const double a = (s.a0 + (s.a1 - s.a0) * i / steps) * kPi / 180;
            if (std::sin(a) > 0.001) continue;  // only the front half
            side.push_back(p.At(cx + s.ox + std::cos(a) * rx, cy + s.oy - std::sin(a) * ry));
        }
        if (side.size() >= 2) {
            std::vector<POINT> poly = side;
            for (auto it = side.rbegin(); it != side.rend(); ++it) poly.push_back({it->x, it->y + p.Len(thick)});
            p.Pen(RGB(0, 0, 0));
            p.Brush(c, d.ItemPattern(s.q));
            p.Polygon(poly);
        }
    }
    for (const auto& s : slices) {
        std::vector<POINT> top = {p.At(cx + s.ox, cy + s.oy)};
        const int steps = std::max(2, static_cast<int>((s.a1 - s.a0) / 5));
        for (int i = 0; i <= steps; ++i) {
            const double a = (s.a0 + (s.a1 - s.a0) * i / steps) * kPi / 180;
            top.push_back(p.At(cx + s.ox + std::cos(a) * rx, cy + s.oy - std::sin(a) * ry));
        }
        p.Pen(RGB(0, 0, 0));
        p.Brush(d.ItemColour(s.q), d.ItemPattern(s.q));
        p.Polygon(top);
        const double mid = (s.a0 + s.a1) / 2 * kPi / 180;
        const double sx = cx + s.ox + std::cos(mid) * rx * 0.6, sy = cy + s.oy - std::sin(mid) * ry * 0.6;
        d.Spot(p.X(sx) - 6, p.Y(sy) - 6, p.X(sx) + 6, p.Y(sy) + 6, 0, s.q);
        const double v = std::max(0.0, d.Value(0, s.q));
        if (style.labels && v > 0) {
            // From the rim (the side's lower edge on the front half) out to the label.
            const double drop = std::sin(mid) < 0 ? thick : 0, c = std::cos(mid), sn = std::sin(mid);
            const double ex = cx + s.ox + c * rx, ey = cy + s.oy - sn * ry + drop;
            const double lx = cx + s.ox + c * (rx + gap), ly = cy + s.oy - sn * (ry + gap) + drop;
            if (style.lines) {
                p.Pen(d.LineColour(7, RGB(0, 0, 0)));
                p.Line(ex, ey, lx, ly);
            }
            p.Text(font, style.coloured ? d.ItemColour(s.q) : d.TextColour(5), lx + (c >= 0 ? lh * 0.2 : -lh * 0.2), ly,
                   (c >= 0 ? 0 : 1) | 8, style.Label(d, s.q, v / total));
        }
    }
}

}  // namespace

void Draw3D(Drawing& d) {
    if (d.kind == kPie3D) {
        drawPie3D(d);
        return;
    }
    const Chart& c = d.chart;
    const int P = std::max(1, c.points), S = std::max(1, d.sets);
    const bool horizontal = d.kind == kBar3D && (d.flags & GSW_F_HORIZONTAL);
    const bool clusterZ = d.kind == kBar3D && (d.flags & GSW_F_CLUSTER_Z);
    const bool stacked = d.kind == kBar3D && (d.flags & GSW_F_STYLE_B);
    const bool percentOf = d.kind == kBar3D && (d.flags & GSW_F_STYLE_A);
    const bool rows = clusterZ || d.kind == kTape || d.kind == kSurface || (d.kind == kArea3D && (d.flags & GSW_F_STYLE_C));
    // Depth of the box: rows of sets are deep; a single row of bars is as deep as a bar
    // is wide, other single rows are slabs.
    const double depthScale = std::clamp(c.depth, 10, 1000) / 100.0;
    // A 3-D scatter spreads its points through the depth as through the width.
    double depthRatio = depthScale * (d.kind == kScatter3D ? 0.8 : rows ? std::min(1.0, 0.25 + 0.25 * S) : 0.35);
    if (d.kind == kBar3D && !rows) {
        const double barWidth = (1.0 - std::clamp(c.xGap, 0, 95) / 100.0) / P / (stacked || percentOf ? 1 : S);
        depthRatio = std::max(0.04, barWidth * depthScale / 0.8);
    }
    double lo;
    double hi = maxValue(d, lo);
    if (stacked || percentOf || (d.kind == kArea3D && !rows)) {
        lo = 0, hi = 0;
        for (int q = 0; q < c.points; ++q) {
            double sum = 0;
            for (int s = 0; s < S; ++s) sum += std::max(0.0, d.Value(s, q));
            hi = std::max(hi, sum);
        }
        if (percentOf || (d.kind == kArea3D && (d.flags & GSW_F_STYLE_B))) hi = 100;
    }
    Axis axis = c.y;
    if (d.kind == kSurface || d.kind == kScatter3D) axis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
    const Scale y = MakeScale(lo, hi, axis, false);
    // The box leaves room beside and below it for the labels that stand outside it.
    if (!(d.flags & GSW_F_NO_LABELS)) {
        Painter& p = d.p;
        const FontSpec& font = c.fonts[2];
        double side = 0;
        const auto ticks = y.Ticks();
        for (size_t i = 0; i < ticks.size(); ++i)
            side = std::max(side, p.TextWidth(font, d.AxisLabel(0, static_cast<int>(i), y, ticks[i])));
        for (const auto* texts : {&c.zLabels, &c.legend})
            for (const auto& t : *texts) side = std::max(side, p.TextWidth(font, t));
        for (int q = 0; horizontal && q < c.points; ++q) side = std::max(side, p.TextWidth(font, d.PointLabel(q)));
        const double lh = p.TextHeight(font);
        side = std::min(side + lh * 0.6, d.area.w() * 0.25);
        d.plot = {d.area.l + side, d.area.t + lh * 0.5, d.area.r - side, d.area.b - lh * 1.6};
    }
    Projection pr(d, depthRatio);
    drawCage(d, pr, y, true, horizontal);

    std::vector<Face> faces;
    const double xGap = std::clamp(c.xGap, 0, 95) / 100.0, zGap = std::clamp(c.zGap, 0, 95) / 100.0;
    auto Y = [&](double v) { return std::clamp(y.At(v, 0, 1), 0.0, 1.0); };
    const double slotX = 1.0 / P;
    const double zero = Y(std::clamp(0.0, y.min, y.max));

    switch (d.kind) {
    case kBar3D: {
        const bool byPoint = S == 1;
        for (int q = 0; q < P; ++q) {
            double base = 0, sum = 0;
            for (int s = 0; s < S; ++s) sum += std::max(0.0, d.Value(s, q));
            for (int s = 0; s < S; ++s) {
                double v = d.Value(s, q);
                if (percentOf) v = sum > 0 ? std::max(0.0, v) / sum * 100 : 0;
                double x0, x1, z0, z1, y0, y1;
                if (clusterZ) {
                    x0 = q * slotX + slotX * xGap / 2, x1 = (q + 1) * slotX - slotX * xGap / 2;
                    z0 = double(s) / S + zGap / 2 / S, z1 = double(s + 1) / S - zGap / 2 / S;
                    y0 = zero, y1 = Y(v);
                } else if (stacked || percentOf) {
                    x0 = q * slotX + slotX * xGap / 2, x1 = (q + 1) * slotX - slotX * xGap / 2;
                    z0 = zGap / 2, z1 = 1 - zGap / 2;
                    y0 = Y(base), y1 = Y(base + v);
                    base += v;
                } else {
                    const double w = slotX * (1 - xGap) / S;
                    x0 = q * slotX + slotX * xGap / 2 + s * w, x1 = x0 + w;
                    z0 = zGap / 2, z1 = 1 - zGap / 2;
                    y0 = zero, y1 = Y(v);
                }
                const int item = byPoint ? q : s;
                if (horizontal) {
                    // Bars across: the value runs along x, the points up the y axis.
                    addBox(faces, pr, {std::min(y0, y1), 1 - x1, z0}, {std::max(y0, y1), 1 - x0, z1}, d.ItemColour(item),
                           d.ItemPattern(item), s, q);
                } else {
                    addBox(faces, pr, {x0, std::min(y0, y1), z0}, {x1, std::max(y0, y1), z1}, d.ItemColour(item),
                           d.ItemPattern(item), s, q);
                }
            }
        }
        break;
    }
    case kTape:
    case kArea3D: {
        std::vector<double> base(P, 0);
        for (int s = 0; s < S; ++s) {
            const double z0 = rows ? double(s) / S + zGap / 2 / S : 0.1, z1 = rows ? double(s + 1) / S - zGap / 2 / S : 0.9;
            const COLORREF colour = d.ItemColour(s);
            std::vector<double> top(P);
            for (int q = 0; q < P; ++q) top[q] = d.Value(s, q);
            if (d.kind == kArea3D && !rows) {
                for (int q = 0; q < P; ++q) {
                    double all = 0;
                    for (int k = 0; k < S; ++k) all += std::max(0.0, d.Value(k, q));
                    double v = std::max(0.0, d.Value(s, q));
                    if (d.flags & GSW_F_STYLE_B) v = all > 0 ? v / all * 100 : 0;
                    top[q] = base[q] + v;
                }
            }
            for (int q = 0; q + 1 < P; ++q) {
                // A tape breaks at a missing point.
                if (d.kind == kTape && (d.Missing(s, q) || d.Missing(s, q + 1))) continue;
                const double xa = (q + 0.5) * slotX, xb = (q + 1.5) * slotX;
                const double ya = Y(top[q]), yb = Y(top[q + 1]);
                if (d.kind == kTape) {
                    // A tape: its top along the values and a band of its own height in front.
                    const double band = 0.06;
                    Face f{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb, z1}, {xa, ya, z1}}, shade(colour, 1.1), d.ItemPattern(s), 0, s, q, true};
                    f.depth = (pr.Depth(f.corners[0]) + pr.Depth(f.corners[2])) / 2;
                    Face front{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb - band, z0}, {xa, ya - band, z0}}, shade(colour, 0.8),
                               d.ItemPattern(s), 0, s, q, true};
                    front.depth = pr.Depth({(xa + xb) / 2, (ya + yb) / 2 - band / 2, z0});
                    f.group = front.group = (f.depth + front.depth) / 2;
                    faces.push_back(f);
                    faces.push_back(front);
                } else {
                    const double ba = rows ? zero : Y(base[q]), bb = rows ? zero : Y(base[q + 1]);
                    Face front{{{xa, ba, z0}, {xb, bb, z0}, {xb, yb, z0}, {xa, ya, z0}}, colour, d.ItemPattern(s), 0, s, q, true};
                    front.depth = pr.Depth({(xa + xb) / 2, (ya + ba) / 2, z0});
                    Face topFace{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb, z1}, {xa, ya, z1}}, shade(colour, 1.2), d.ItemPattern(s), 0, -1, q, true};
                    topFace.depth = pr.Depth({(xa + xb) / 2, (ya + yb) / 2, (z0 + z1) / 2});
                    faces.push_back(front);
                    faces.push_back(topFace);
                }
            }
            if (d.kind == kArea3D && !rows) base = top;
        }
        break;
    }
    case kSurface: {
        // A grid of points by sets; bands of the surface colours from min to max.
        const int bandLo = c.surfaceMin, bandHi = std::max(c.surfaceMin, c.surfaceMax);
        const bool filled = !(d.flags & GSW_F_STYLE_C);
        const bool boundary = (d.flags & GSW_F_STYLE_B) || (d.flags & GSW_F_STYLE_C);
        for (int s = 0; s + 1 < std::max(2, S); ++s)
            for (int q = 0; q + 1 < P; ++q) {
                const int s1 = std::min(s + 1, S - 1);
                const V3 a{q / double(P - 1), Y(d.Value(s, q)), s / double(std::max(1, S - 1))};
                const V3 b{(q + 1) / double(P - 1), Y(d.Value(s, q + 1)), s / double(std::max(1, S - 1))};
                const V3 cc{(q + 1) / double(P - 1), Y(d.Value(s1, q + 1)), s1 / double(std::max(1, S - 1))};
                const V3 dd{q / double(P - 1), Y(d.Value(s1, q)), s1 / double(std::max(1, S - 1))};
                const double h = (a.y + b.y + cc.y + dd.y) / 4;
                const int band = bandLo + static_cast<int>(std::lround(h * (bandHi - bandLo)));
                Face f{{a, b, cc, dd}, filled ? d.p.Colour(band, RGB(0, 0, 255)) : RGB(255, 255, 255), 0, 0, s, q, boundary};
                f.depth = pr.Depth({(a.x + cc.x) / 2, h, (a.z + cc.z) / 2});
                faces.push_back(f);
            }
        if (d.flags & GSW_F_STYLE_A) {
            // Side wall under the front edge.
            const COLORREF wall = d.p.Colour(c.surfaceWall, RGB(128, 128, 128));
            for (int q = 0; q + 1 < P; ++q) {
                const V3 a{q / double(P - 1), 0, 0}, b{(q + 1) / double(P - 1), 0, 0};
                const V3 cc{(q + 1) / double(P - 1), Y(d.Value(0, q + 1)), 0}, dd{q / double(P - 1), Y(d.Value(0, q)), 0};
                Face f{{a, b, cc, dd}, wall, 0, pr.Depth({(a.x + b.x) / 2, 0.5, 0}) - 1e-3, -1, q, true};
                faces.push_back(f);
            }
        }
        break;
    }
    case kScatter3D: {
        // X and Z positions place the points; values give the height.
        auto range = [](const std::vector<double>& v, double& lo2, double& hi2) {
            lo2 = 1e300, hi2 = -1e300;
            for (double x : v) lo2 = std::min(lo2, x), hi2 = std::max(hi2, x);
            if (lo2 >= hi2) lo2 = 0, hi2 = std::max(1.0, hi2);
        };
        double xlo, xhi, zlo, zhi;
        range(c.xPositions, xlo, xhi);
        range(c.zPositions, zlo, zhi);
        // Z is a value axis of its own: zero origin unless variable, or the user's range.
        const Scale zs = MakeScale(zlo, zhi, c.z, false);
        const bool sticks = (d.flags & GSW_F_HORIZONTAL) != 0;
        for (int s = 0; s < S; ++s)
            for (int q = 0; q < c.points; ++q) {
                const double xv = d.XPosition(s, q);
                const int rowsZ = c.points ? static_cast<int>(c.zPositions.size()) / c.points : 0;
                // Rows of Z positions come point by point, as the X positions do.
                const size_t zi = static_cast<size_t>(q) * std::max(1, rowsZ) + (rowsZ > s ? s : 0);
                const double zv = zi < c.zPositions.size() ? c.zPositions[zi] : q;
                const V3 at{(xv - xlo) / (xhi - xlo), Y(d.Value(s, q)), std::clamp(zs.At(zv, 0, 1), 0.0, 1.0)};
                Face f{{at}, d.ItemColour(s), 0, pr.Depth(at), s, q, false};
                faces.push_back(f);
                if (sticks) {
                    Face stick{{{at.x, 0, at.z}, at}, d.ItemColour(s), 0, pr.Depth(at) + 1e-4, -1, q, true};
                    faces.push_back(stick);
                }
            }
        std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
        for (const auto& f : faces) {
            if (f.corners.size() == 2) {
                const POINT a = pr.At(f.corners[0]), b = pr.At(f.corners[1]);
                d.p.Pen(f.colour);
                MoveToEx(d.p.dc(), a.x, a.y, nullptr);
                LineTo(d.p.dc(), b.x, b.y);
            } else {
                const POINT at = pr.At(f.corners[0]);
                d.Marker(f.set, at.x, at.y);
                const int r = std::max(3, d.p.Len(d.symbol));
                d.Spot(at.x - r, at.y - r, at.x + r, at.y + r, f.set, f.point);
            }
        }
        Labeller labeller(d, pr);
        drawLabels(d, labeller, pr, y, 0, false);
        std::vector<double> zAt;
        std::vector<std::string> zTexts;
        const auto zTicks = zs.Ticks();
        for (size_t i = 0; i < zTicks.size(); ++i) {
            zAt.push_back(zs.At(zTicks[i], 0, 1));
            zTexts.push_back(d.AxisLabel(2, static_cast<int>(i), zs, zTicks[i]));
        }
        drawZAxis(d, labeller, pr, zAt, zTexts);
        return;
    }
    default: break;
    }
    drawFaces(d, pr, faces);
    Labeller labeller(d, pr);
    drawLabels(d, labeller, pr, y, d.kind == kSurface ? 0 : c.points, horizontal);
    if (rows) {
        std::vector<double> zAt;
        for (int s = 0; s < S; ++s)
            zAt.push_back(d.kind == kSurface ? s / double(std::max(1, S - 1)) : (s + 0.5) / S);
        drawZRows(d, labeller, pr, zAt);
    }
}

}  // namespace gsw
