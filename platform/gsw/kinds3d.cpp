// The kinds with depth: 3-D pie, bar, tape, area, surface and scatter. Solids are made
// of flat faces in a unit box (x along the points, y up the values, z back through the
// sets), turned by the view, drawn farthest first, inside the cage's walls.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout.h"
#include "textfit.h"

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

// Pixels from a to b on the page. A solid whose front is narrower than kOutlinedSolid
// either way has no black edges: on dense data, as on flat bars, the black would be all
// that shows of it.
double span(POINT a, POINT b) { return std::hypot(double(b.x - a.x), double(b.y - a.y)); }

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
        const double kx = d.plot.w() / std::max(1e-9, x1 - x0) * 0.92, ky = d.plot.h() / std::max(1e-9, y1 - y0) * 0.92;
        k_ = std::min(kx, ky);
        // A frame wider than the box stretches it across (up to four times), so
        // that a chart fills a wide window rather than its middle third.
        kx_ = std::min(kx, k_ * kWidest);
        ox_ = (d.plot.l + d.plot.r) / 2 - kx_ * (x0 + x1) / 2;
        oy_ = (d.plot.t + d.plot.b) / 2 + k_ * (y0 + y1) / 2;
    }
    POINT At(const V3& p) const {
        const auto [sx, sy, dd] = raw(p);
        (void)dd;
        return d_.p.At(ox_ + kx_ * sx, oy_ - k_ * sy);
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
    static constexpr double kWidest = 4;
    const Drawing& d_;
    double cr_, sr_, ce_, se_, persp_, depth_, k_ = 1, kx_ = 1, ox_ = 0, oy_ = 0;
};

// A surface's bands: the palette's run from its first to its last surface colour, at
// most 16 of them (spread evenly over a longer run), so that its legend shows every
// colour the surface is drawn in.
struct SurfaceColours {
    static constexpr int kMost = 16;
    explicit SurfaceColours(const Chart& c)
        : first(c.surfaceMin), last(std::max(c.surfaceMax, c.surfaceMin)), count(std::min(last - first + 1, kMost)) {}
    int first, last, count;
    // The band of a height (0 at the scale's bottom, 1 at its top): the nearest.
    int Of(double h) const { return std::clamp(static_cast<int>(std::lround(h * (count - 1))), 0, count - 1); }
    // The palette index of a band.
    int Index(int band) const {
        return first + (count > 1 ? static_cast<int>(std::lround(static_cast<double>(band) * (last - first) / (count - 1))) : 0);
    }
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
    const bool edged = std::min(span(pr.At(v[0]), pr.At(v[1])), span(pr.At(v[0]), pr.At(v[3]))) >= kOutlinedSolid;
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
        face.edges = edged;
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

// Labels of the 3-D kinds, set in pixels outside the box and inside the graph area
// (a text longer than its room there is shortened); a label that would touch one set
// before it is left out.
class Labeller {
public:
    Labeller(Drawing& d, const Projection& pr) : d_(d), outline_(pr), font_(d.chart.fonts[2]) {
        gap_ = std::max(3, d.p.Len(d.p.TextHeight(font_) * 0.3));
        height_ = d.p.Len(d.p.TextHeight(font_));
        area_ = {d.p.X(d.area.l), d.p.Y(d.area.t), d.p.X(d.area.r), d.p.Y(d.area.b)};
    }
    int Height() const { return height_; }
    int Gap() const { return gap_; }
    int Width(const std::string& text) { return d_.p.Len(d_.p.TextWidth(font_, text)); }
    // Beside a point, out to the left or right of the box on its row.
    // Upright texts read upwards, standing on the point's row.
    void Beside(POINT at, bool right, std::string text, bool upright = false) {
        const int along = Width(text), h = upright ? along : height_;
        const int top = upright ? at.y - h : at.y - h / 2;
        at.x = besideX(at, right, top, h);
        if (!upright) {
            const int room = right ? area_.right - at.x - gap_ : at.x - gap_ - area_.left;
            if (along > room) text = fit(text, room);
        }
        const int w = upright ? height_ : Width(text);
        const int left = right ? at.x + gap_ : at.x - gap_ - w;
        put({left, top, left + w, top + h}, text, upright);
    }
    // Below a point, under the box on its column: `row` lines further down (staggered
    // names), or turned to read upwards, hanging from the box.
    // The lowest the outline reaches over columns x0 to x1 (INT_MIN: nowhere).
    int Under(int x0, int x1) const {
        int lowest = INT_MIN;
        for (int x = x0; x <= x1; ++x) {
            int t, b;
            if (outline_.Down(x, t, b)) lowest = std::max(lowest, b);
        }
        return lowest;
    }
    void Below(POINT at, std::string text, int row = 0, bool upright = false, int floor = INT_MIN) {
        int w = Width(text);
        const int top = belowTop(at, upright ? height_ : w, row, floor);
        if (upright) {
            if (w > area_.bottom - top) text = fit(text, area_.bottom - top), w = Width(text);
            put({at.x - height_ / 2, top, at.x - height_ / 2 + height_, top + w}, text, true);
            return;
        }
        if (w > area_.right - area_.left) text = fit(text, area_.right - area_.left), w = Width(text);
        // Kept inside the area: moved in from its edge.
        const int left = std::clamp<int>(at.x - w / 2, area_.left, std::max<int>(area_.left, area_.right - w));
        put({left, top, left + w, top + height_}, text, false, true);
    }

    // The room (pixels) a level text beside a point has, out to the area's edge; and an
    // upright text below one (a level one has the area's width).
    int RoomBeside(POINT at, bool right) const {
        const int x = besideX(at, right, at.y - height_ / 2, height_);
        return right ? area_.right - x - gap_ : x - gap_ - area_.left;
    }
    int RoomBelow(POINT at, int row, bool upright, int floor) const {
        return upright ? area_.bottom - belowTop(at, height_, row, floor) : area_.right - area_.left;
    }
    // Texts fitted to their rooms (pixels) and told apart where they would be shortened
    // alike.
    std::vector<std::string> Apart(const std::vector<std::string>& texts, const std::vector<int>& rooms) {
        std::vector<double> units;
        for (int r : rooms) units.push_back(d_.p.Units(std::max(0, r)));
        return FitApart(d_.p, font_, texts, units);
    }

private:
    // Where a text beside a point starts, clear of the outline on every row it covers.
    int besideX(POINT at, bool right, int top, int h) const {
        for (int y = top; y <= top + h; ++y) {
            int l, r;
            if (outline_.Across(y, l, r)) at.x = right ? std::max<int>(at.x, r) : std::min<int>(at.x, l);
        }
        return at.x;
    }
    // Where a text below a point starts, clear of the outline on every column it covers.
    int belowTop(POINT at, int across, int row, int floor) const {
        at.y = std::max<int>(at.y, floor);
        for (int x = at.x - across / 2 - 1; x <= at.x - across / 2 + across + 1; ++x) {
            int t, b;
            if (outline_.Down(x, t, b)) at.y = std::max<int>(at.y, b);
        }
        return at.y + gap_ / 2 + row * height_;
    }
    std::string fit(const std::string& text, int pixels) {
        return d_.p.Fit(font_, text, d_.p.Units(std::max(0, pixels)));
    }
    // Sets a text in its box unless it would touch one set before; a level name under
    // the box (`down`) moves down past such a label instead, while the area has room.
    void put(RECT box, const std::string& text, bool upright = false, bool down = false) {
        if (text.empty()) return;
        for (bool moved = true; moved;) {
            moved = false;
            for (const RECT& other : placed_)
                if (box.left < other.right + 2 && other.left < box.right + 2 && box.top < other.bottom && other.top < box.bottom) {
                    if (!down || other.bottom + box.bottom - box.top > area_.bottom) return;
                    OffsetRect(&box, 0, other.bottom - box.top);
                    moved = true;
                }
        }
        placed_.push_back(box);
        // An upright text starts at the box's bottom left and runs up.
        d_.p.Text(font_, d_.TextColour(5), d_.p.Units(box.left - d_.p.X(0)),
                  d_.p.Units((upright ? box.bottom : box.top) - d_.p.Y(0)), 0, text, upright ? 90 : 0);
    }
    Drawing& d_;
    Outline outline_;
    FontSpec font_;
    int gap_ = 3, height_ = 10;
    RECT area_ = {};
    std::vector<RECT> placed_;
};

// Names along the floor's front: each with its place across the box (0 left, 1 right).
struct Along {
    double at;
    std::string text;
};

std::vector<Along> pointNames(const Drawing& d, int points) {
    std::vector<Along> out;
    for (int q = 0; q < points; ++q) out.push_back({(q + 0.5) / points, d.PointLabel(q)});
    return out;
}

// How names along the floor's front go: in a row where they fit, else staggered in two
// or three rows, else turned upright; every n-th only where even upright ones would touch.
struct NameLayout {
    int rows = 1;
    bool upright = false;
    int every = 1;
};

NameLayout nameLayout(Drawing& d, const Projection& pr, const std::vector<Along>& names, double front) {
    NameLayout out;
    if (names.size() < 2) return out;
    const FontSpec& font = d.chart.fonts[2];
    double spacing = 1e300;
    for (size_t i = 1; i < names.size(); ++i)
        spacing = std::min<double>(spacing, std::abs(pr.At({names[i].at, 0, front}).x - pr.At({names[i - 1].at, 0, front}).x));
    int widest = 0;
    for (const auto& n : names) widest = std::max(widest, d.p.Len(d.p.TextWidth(font, n.text)));
    const int height = d.p.Len(d.p.TextHeight(font)), gap = std::max(3, height / 3);
    for (out.rows = 1; out.rows <= 3; ++out.rows)
        if (widest + gap <= out.rows * spacing) return out;
    out.rows = 1;
    out.upright = true;
    out.every = std::max(1, static_cast<int>(std::ceil((height + gap) / std::max(1.0, spacing))));
    return out;
}

// Value labels beside the box on the side away from the side wall, level with the back
// wall's value lines where they start (the wall's edge on that side), each with a tick
// there; along the floor's back edge under the wall's upright lines when the bars lie
// across. Names under the front of the floor (up that side when across), in a row,
// staggered or upright as they fit; a value scale's ticks there when the names are its
// numbers. All outside the box.
void drawLabels(Drawing& d, Labeller& labels, const Projection& pr, const Scale& y, const std::vector<Along>& names,
                bool across, bool scaleTicks = false) {
    const Chart& c = d.chart;
    const double back = backWall(pr), front = 1 - back, edge = 1 - sideWall(pr);
    const double out = edge > 0.5 ? 0.03 : -0.03;
    const bool right = pr.At({edge, 0.5, 0.5}).x > pr.At({1 - edge, 0.5, 0.5}).x;
    const bool noLabels = (d.flags & GSW_F_NO_LABELS) != 0;
    d.p.Pen(d.LineColour(7, RGB(0, 0, 0)));
    auto tick = [&](V3 a, V3 b) {
        const POINT pa = pr.At(a), pb = pr.At(b);
        MoveToEx(d.p.dc(), pa.x, pa.y, nullptr);
        LineTo(d.p.dc(), pb.x, pb.y);
    };
    const auto ticks = y.Ticks();
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double h = y.At(ticks[i], 0, 1);
        const V3 start = across ? V3{h, 0, back} : V3{edge, h, back};
        const V3 tip = across ? V3{h, -0.03, back} : V3{edge + out, h, back};
        if (!(c.y.flags & GSW_AXIS_NO_TICKS)) tick(start, tip);
        if (noLabels || (c.y.flags & GSW_AXIS_NO_LABELS)) continue;
        const std::string text = d.AxisLabel(0, static_cast<int>(i), y, ticks[i]);
        if (across) labels.Below(pr.At(tip), text);
        else labels.Beside(pr.At(tip), right, text);
    }
    if (scaleTicks && !(c.x.flags & GSW_AXIS_NO_TICKS))
        for (const auto& n : names) tick({n.at, 0, front}, {n.at, 0, front + (back > 0.5 ? -0.03 : 0.03)});
    if (noLabels || (c.x.flags & GSW_AXIS_NO_LABELS) || names.empty()) return;
    if (across) {
        // Up the side: every n-th where the names would touch.
        const double spacing = std::abs(pr.At({edge, 1, front}).y - pr.At({edge, 0, front}).y) / names.size();
        const int every = std::max(1, static_cast<int>(std::ceil((labels.Height() + 2) / std::max(1.0, spacing))));
        std::vector<std::string> shown;
        std::vector<int> rooms;
        for (size_t q = 0; q < names.size(); q += every) {
            shown.push_back(names[q].text);
            rooms.push_back(labels.RoomBeside(pr.At({edge, 1 - names[q].at, front}), right));
        }
        shown = labels.Apart(shown, rooms);
        for (size_t q = 0, i = 0; q < names.size(); q += every, ++i)
            labels.Beside(pr.At({edge, 1 - names[q].at, front}), right, shown[i]);
        return;
    }
    const NameLayout layout = nameLayout(d, pr, names, front);
    const double toward = scaleTicks ? (back > 0.5 ? -0.03 : 0.03) : 0;
    // Level names share one line (and its staggered lines) under the whole front edge, so
    // that a slanted edge does not set neighbours of different lines onto each other.
    int floor = INT_MIN;
    for (size_t q = 0; !layout.upright && q < names.size(); ++q) {
        const int x = pr.At({names[q].at, 0, front + toward}).x, w = labels.Width(names[q].text);
        floor = std::max(floor, labels.Under(x - w / 2 - 1, x + w / 2 + 1));
    }
    std::vector<std::string> shown;
    std::vector<int> rooms;
    for (size_t q = 0; q < names.size(); q += layout.every) {
        shown.push_back(names[q].text);
        rooms.push_back(labels.RoomBelow(pr.At({names[q].at, 0, front + toward}), static_cast<int>(q) % layout.rows,
                                         layout.upright, floor));
    }
    shown = labels.Apart(shown, rooms);
    for (size_t q = 0, i = 0; q < names.size(); q += layout.every, ++i)
        labels.Below(pr.At({names[q].at, 0, front + toward}), shown[i], static_cast<int>(q) % layout.rows, layout.upright,
                     floor);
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
    const bool upright = (c.z.flags & GSW_AXIS_LABELS_VERTICAL) != 0;
    // Every n-th label where level ones would touch, rather than whichever come first.
    double spacing = 1e300;
    for (size_t i = 1; i < at.size(); ++i)
        spacing = std::min<double>(spacing, std::abs(pr.At({edge, 0, at[i]}).y - pr.At({edge, 0, at[i - 1]}).y));
    const size_t every =
        upright || at.size() < 2 ? 1 : std::max(1, static_cast<int>(std::ceil((labels.Height() + 1) / std::max(1.0, spacing))));
    // Level labels longer than their room are shortened, told apart where they share
    // their beginning.
    std::vector<std::string> fitted = texts;
    if (!upright) {
        std::vector<int> rooms;
        for (size_t i = 0; i < texts.size(); ++i)
            rooms.push_back(i < at.size() ? labels.RoomBeside(pr.At({edge + out * 0.03, 0, at[i]}), right) : 0);
        fitted = labels.Apart(texts, rooms);
    }
    d.p.Pen(d.LineColour(7, RGB(0, 0, 0)));
    for (size_t i = 0; i < at.size(); ++i) {
        const POINT base = pr.At({edge, 0, at[i]}), tip = pr.At({edge + out * 0.03, 0, at[i]});
        if (ticks) {
            MoveToEx(d.p.dc(), base.x, base.y, nullptr);
            LineTo(d.p.dc(), tip.x, tip.y);
        }
        if (shown && i < fitted.size() && i % every == 0) labels.Beside(tip, right, fitted[i], upright);
    }
}

// Rows of sets along Z: each row's label is its Z label text, else its legend text
// where the legend names every row (names for some rows and numbers for the others
// would read as one list), else its number.
void drawZRows(Drawing& d, Labeller& labeller, const Projection& pr, const std::vector<double>& at) {
    std::vector<std::string> labels;
    const auto& z = d.chart.zLabels;
    const auto& legend = d.chart.legend;
    bool named = legend.size() >= at.size();
    for (size_t s = 0; named && s < at.size(); ++s) named = !legend[s].empty();
    for (size_t s = 0; s < at.size(); ++s) {
        if (s < z.size() && !z[s].empty()) labels.push_back(z[s]);
        else if (named) labels.push_back(legend[s]);
        else labels.push_back(std::to_string(s + 1));
    }
    drawZAxis(d, labeller, pr, at, labels);
}

// A 3-D scatter's X scale: over its X positions with a variable origin; a single
// position gets room on both sides, so that its point stands inside the box.
Scale scatterX(const Chart& c) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double x : c.xPositions)
        if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
    if (lo > hi) lo = 0, hi = 1;
    if (hi - lo <= 1e-9 * std::max(1.0, std::fabs(hi))) {
        const double pad = lo != 0 ? std::fabs(lo) * 0.1 : 1;
        lo -= pad, hi += pad;
    }
    Axis axis = c.x;
    axis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
    return MakeScale(lo, hi, axis, false);
}

std::vector<Along> scaleNames(const Scale& x) {
    std::vector<Along> out;
    for (double v : x.Ticks()) out.push_back({x.At(v, 0, 1), x.Label(v)});
    return out;
}

// The room under the box for the names along its front, as they will go (page units):
// a line, or the staggered lines, or the length of upright names, at most a quarter of
// the area's height (longer ones are shortened to it).
double roomBelow(Drawing& d, double depthRatio, const std::vector<Along>& names) {
    const double lh = d.p.TextHeight(d.chart.fonts[2]);
    const Projection probe(d, depthRatio);
    const NameLayout layout = nameLayout(d, probe, names, 1 - backWall(probe));
    if (!layout.upright) return lh * (layout.rows + 0.6);
    double widest = 0;
    for (const auto& n : names) widest = std::max(widest, d.p.TextWidth(d.chart.fonts[2], n.text));
    return std::min(widest + lh * 0.6, d.area.h() / 4);
}

double maxValue(const Drawing& d, double& lo) {
    double hi = -HUGE_VAL;
    lo = HUGE_VAL;
    for (int s = 0; s < d.sets; ++s)
        for (int q = 0; q < d.chart.points; ++q)
            if (!d.Absent(s, q)) hi = std::max(hi, d.Value(s, q)), lo = std::min(lo, d.Value(s, q));
    if (lo > hi) lo = hi = 0;
    return hi;
}

}  // namespace

void SurfaceBands(Drawing& d, std::vector<std::string>& texts, std::vector<COLORREF>& colours) {
    texts.clear();
    colours.clear();
    // The surface's own scale, as it is drawn.
    double lo;
    const double hi = maxValue(d, lo);
    Axis axis = d.chart.y;
    axis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
    const Scale y = MakeScale(lo, hi, axis, false);
    // Every band the surface is drawn in, each with the heights that round to it.
    const SurfaceColours bands(d.chart);
    auto height = [&](double k) { return bands.count > 1 ? std::clamp(k / (bands.count - 1), 0.0, 1.0) : (k < 0 ? 0.0 : 1.0); };
    // Values to three figures of the scale's span: bands rarely end on round numbers.
    const double span = y.max - y.min, grain = span > 0 ? std::pow(10.0, std::floor(std::log10(span)) - 2) : 1;
    auto value = [&](double h) { return std::round((y.min + h * span) / grain) * grain; };
    for (int band = bands.count - 1; band >= 0; --band) {
        texts.push_back(NumberText(value(height(band - 0.5))) + " - " + NumberText(value(height(band + 0.5))));
        colours.push_back(d.p.Colour(bands.Index(band), RGB(0, 0, 255)));
    }
}

namespace {

void drawPie3D(Drawing& d) {
    Painter& p = d.p;
    const int n = d.chart.points;
    const Shares total(PieAmounts(d));
    if (!total.any()) return;
    // Room for the slice labels (with their lines) beside and above and below the pie.
    const PieStyle style(d.flags);
    const FontSpec font = d.chart.fonts[2];
    const double lh = p.TextHeight(font);
    double widest = 0;
    for (int q = 0; q < n && style.labels; ++q)
        widest = std::max(widest, p.TextWidth(font, style.Label(d, q, total.Of(std::max(0.0, d.Amount(0, q))))));
    widest = std::min(widest, d.plot.w() * 0.22);  // long names are shortened rather than shrinking the pie
    const double gap = style.lines ? lh * 0.9 : p.Units(6);
    const double roomX = style.labels ? widest + gap + lh * 0.3 : 0, roomY = style.labels ? gap + lh : 0;
    // An exploded slice stands out by an eighth of the radius: its label needs that room too.
    const double out = HasExplodedSlice(d) ? 1.12 : 1;
    double rx = std::min({(d.plot.w() * 0.5 - roomX) / out, (d.plot.h() - 2 * roomY) / 1.18 / out, d.plot.w() * 0.42});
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
        const double sweep = total.Of(std::max(0.0, d.Amount(0, q))) * 360;
        const double mid = (angle - sweep / 2) * kPi / 180;
        const bool exploded = q < static_cast<int>(d.chart.extra.size()) && d.chart.extra[q] != 0;
        slices.push_back({angle - sweep, angle, q, exploded ? std::cos(mid) * rx * 0.12 : 0,
                          exploded ? -std::sin(mid) * ry * 0.12 : 0});
        angle -= sweep;
    }
    // Every slice is drawn, however thin: slices a pixel wide or less tile the pie between
    // them, each colour covering its share.
    for (const auto& s : slices) {
        const COLORREF c = shade(d.ItemColour(s.q), 0.65);
        // The side shows on the front half alone: angles from -180 to 0 (the slices run
        // from 90 down to -270).
        const double from = std::max(s.a0, -180.0), to = std::min(s.a1, 0.0);
        if (to <= from) continue;
        const PieSlice look(d, s.a1 - s.a0, rx);
        std::vector<POINT> side;
        const auto arc = PieWedge(p, cx + s.ox, cy + s.oy, rx, ry, from, to);
        side.assign(arc.begin() + 1, arc.end());
        std::vector<POINT> poly = side;
        for (auto it = side.rbegin(); it != side.rend(); ++it) poly.push_back({it->x, it->y + p.Len(thick)});
        p.Pen(look.edge);
        p.Brush(c, d.ItemPattern(s.q));
        p.Polygon(poly);
    }
    std::vector<PieLabel> placed;
    for (const auto& s : slices) {
        const PieSlice look(d, s.a1 - s.a0, rx);
        p.Pen(look.edge);
        p.Brush(d.ItemColour(s.q), d.ItemPattern(s.q));
        if (look.whole) p.Ellipse(cx + s.ox - rx, cy + s.oy - ry, cx + s.ox + rx, cy + s.oy + ry);
        else if (s.a1 > s.a0) p.Polygon(PieWedge(p, cx + s.ox, cy + s.oy, rx, ry, s.a0, s.a1));
        const double mid = (s.a0 + s.a1) / 2 * kPi / 180;
        const double sx = cx + s.ox + std::cos(mid) * rx * 0.6, sy = cy + s.oy - std::sin(mid) * ry * 0.6;
        d.Spot(p.X(sx) - 6, p.Y(sy) - 6, p.X(sx) + 6, p.Y(sy) + 6, 0, s.q);
        const double v = std::max(0.0, d.Amount(0, s.q));
        if (style.labels && v > 0) {
            // From the rim (the side's lower edge on the front half) out to the label.
            const double drop = std::sin(mid) < 0 ? thick : 0, c = std::cos(mid), sn = std::sin(mid);
            const double ex = cx + s.ox + c * rx, ey = cy + s.oy - sn * ry + drop;
            const double lx = cx + s.ox + c * (rx + gap), ly = cy + s.oy - sn * (ry + gap) + drop;
            placed.push_back({ex, ey, lx, ly, d.PointLabel(s.q), style.Figure(total.Of(v)),
                              style.coloured ? d.ItemColour(s.q) : d.TextColour(5), total.Of(v)});
        }
    }
    DrawPieLabels(d, style, std::move(placed), cx, cy + thick / 2, rx + gap, ry + gap + thick / 2);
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
            for (int s = 0; s < S; ++s) sum += std::max(0.0, d.Amount(s, q));
            hi = std::max(hi, sum);
        }
        if (percentOf || (d.kind == kArea3D && (d.flags & GSW_F_STYLE_B))) hi = 100;
    }
    Axis axis = c.y;
    if (d.kind == kSurface || d.kind == kScatter3D) axis.flags |= GSW_AXIS_VARIABLE_ORIGIN;
    const Scale y = MakeScale(lo, hi, axis, false);
    // A 3-D scatter's X positions have a value scale, named along the floor's front as
    // other kinds name their points.
    Scale xs;
    if (d.kind == kScatter3D) xs = scatterX(c);
    const std::vector<Along> names =
        d.kind == kScatter3D ? scaleNames(xs) : pointNames(d, d.kind == kSurface ? 0 : c.points);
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
        if (!horizontal) d.plot.b = d.area.b - roomBelow(d, depthRatio, names);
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
            double base = 0;
            std::vector<double> amounts;
            for (int s = 0; s < S; ++s) amounts.push_back(std::max(0.0, d.Amount(s, q)));
            const Shares share(amounts);
            for (int s = 0; s < S; ++s) {
                // A missing point has no bar (and adds nothing to a stack).
                if (d.Absent(s, q)) continue;
                double v = d.Value(s, q);
                if (percentOf) v = share.Of(std::max(0.0, v)) * 100;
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
            for (int q = 0; q < P; ++q) top[q] = d.Amount(s, q);
            if (d.kind == kArea3D && !rows) {
                for (int q = 0; q < P; ++q) {
                    // Shares taken over the values divided by the largest, so that values
                    // whose sum passes the largest double share as they do.
                    std::vector<double> amounts;
                    for (int k = 0; k < S; ++k) amounts.push_back(std::max(0.0, d.Amount(k, q)));
                    double v = std::max(0.0, d.Amount(s, q));
                    if (d.flags & GSW_F_STYLE_B) v = Shares(amounts).Of(v) * 100;
                    top[q] = base[q] + v;
                }
            }
            // A tape or an area breaks at a missing point (an area's point without a value;
            // a tape's also where its extra data marks it).
            auto missing = [&](int q) { return d.kind == kTape ? d.Missing(s, q) : d.Absent(s, q); };
            for (int q = 0; q + 1 < P; ++q) {
                if (missing(q) || missing(q + 1)) continue;
                const double xa = (q + 0.5) * slotX, xb = (q + 1.5) * slotX;
                const double ya = Y(top[q]), yb = Y(top[q + 1]);
                const bool edged = span(pr.At({xa, 0, z0}), pr.At({xb, 0, z0})) >= kOutlinedSolid;
                if (d.kind == kTape) {
                    // A tape: its top along the values and a band of its own height in front.
                    const double band = 0.06;
                    Face f{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb, z1}, {xa, ya, z1}}, shade(colour, 1.1), d.ItemPattern(s), 0, s, q, edged};
                    f.depth = (pr.Depth(f.corners[0]) + pr.Depth(f.corners[2])) / 2;
                    Face front{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb - band, z0}, {xa, ya - band, z0}}, shade(colour, 0.8),
                               d.ItemPattern(s), 0, s, q, edged};
                    front.depth = pr.Depth({(xa + xb) / 2, (ya + yb) / 2 - band / 2, z0});
                    f.group = front.group = (f.depth + front.depth) / 2;
                    faces.push_back(f);
                    faces.push_back(front);
                } else {
                    const double ba = rows ? zero : Y(base[q]), bb = rows ? zero : Y(base[q + 1]);
                    Face front{{{xa, ba, z0}, {xb, bb, z0}, {xb, yb, z0}, {xa, ya, z0}}, colour, d.ItemPattern(s), 0, s, q, edged};
                    front.depth = pr.Depth({(xa + xb) / 2, (ya + ba) / 2, z0});
                    Face topFace{{{xa, ya, z0}, {xb, yb, z0}, {xb, yb, z1}, {xa, ya, z1}}, shade(colour, 1.2), d.ItemPattern(s), 0, -1, q, edged};
                    topFace.depth = pr.Depth({(xa + xb) / 2, (ya + yb) / 2, (z0 + z1) / 2});
                    faces.push_back(front);
                    faces.push_back(topFace);
                }
            }
            {
                // The ends of each of the area's runs close it, so that its front and top
                // read as one solid rather than loose wedges with the inside showing; a
                // point alone (a chart of one point, or missing points on both sides) is
                // such an end, so that it does not vanish: of a tape, its band.
                for (int q = 0; q < P; ++q) {
                    const bool before = q > 0 && !missing(q - 1), after = q + 1 < P && !missing(q + 1);
                    if (missing(q) || (before && after) || (d.kind == kTape && (before || after))) continue;
                    const double x = (q + 0.5) * slotX, t = Y(top[q]);
                    const double b = d.kind == kTape ? t - 0.06 : rows ? zero : Y(base[q]);
                    Face end{{{x, b, z0}, {x, t, z0}, {x, t, z1}, {x, b, z1}}, shade(colour, 0.75), d.ItemPattern(s), 0, -1, q, true};
                    end.depth = pr.Depth({x, (b + t) / 2, (z0 + z1) / 2});
                    faces.push_back(end);
                }
            }
            if (d.kind == kArea3D && !rows) base = top;
        }
        break;
    }
    case kSurface: {
        // A grid of points by sets; bands of the surface colours from min to max.
        const SurfaceColours bands(c);
        const bool filled = !(d.flags & GSW_F_STYLE_C);
        const bool boundary = (d.flags & GSW_F_STYLE_B) || (d.flags & GSW_F_STYLE_C);
        for (int s = 0; s + 1 < std::max(2, S); ++s)
            for (int q = 0; q + 1 < P; ++q) {
                const int s1 = std::min(s + 1, S - 1);
                // A cell with a corner missing is left open.
                if (d.Absent(s, q) || d.Absent(s, q + 1) || d.Absent(s1, q) || d.Absent(s1, q + 1)) continue;
                const V3 a{q / double(P - 1), Y(d.Value(s, q)), s / double(std::max(1, S - 1))};
                const V3 b{(q + 1) / double(P - 1), Y(d.Value(s, q + 1)), s / double(std::max(1, S - 1))};
                const V3 cc{(q + 1) / double(P - 1), Y(d.Value(s1, q + 1)), s1 / double(std::max(1, S - 1))};
                const V3 dd{q / double(P - 1), Y(d.Value(s1, q)), s1 / double(std::max(1, S - 1))};
                const double h = (a.y + b.y + cc.y + dd.y) / 4;
                const int band = bands.Index(bands.Of(h));
                Face f{{a, b, cc, dd}, filled ? d.p.Colour(band, RGB(0, 0, 255)) : RGB(255, 255, 255), 0, 0, s, q, boundary};
                f.depth = pr.Depth({(a.x + cc.x) / 2, h, (a.z + cc.z) / 2});
                faces.push_back(f);
            }
        if (d.flags & GSW_F_STYLE_A) {
            // Side wall under the front edge.
            const COLORREF wall = d.p.Colour(c.surfaceWall, RGB(128, 128, 128));
            for (int q = 0; q + 1 < P; ++q) {
                if (d.Absent(0, q) || d.Absent(0, q + 1)) continue;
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
            lo2 = HUGE_VAL, hi2 = -HUGE_VAL;
            for (double x : v)
                if (std::isfinite(x)) lo2 = std::min(lo2, x), hi2 = std::max(hi2, x);
            // None: a scale of its own; one alone is widened round it by the scale.
            if (lo2 > hi2) lo2 = 0, hi2 = 1;
        };
        double zlo, zhi;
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
                // A point without a value or a position is missing.
                if (d.Absent(s, q) || !std::isfinite(xv) || !std::isfinite(zv)) continue;
                const V3 at{std::clamp(xs.At(xv, 0, 1), 0.0, 1.0), Y(d.Value(s, q)), std::clamp(zs.At(zv, 0, 1), 0.0, 1.0)};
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
        drawLabels(d, labeller, pr, y, names, false, true);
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
    drawLabels(d, labeller, pr, y, names, horizontal);
    if (rows) {
        std::vector<double> zAt;
        for (int s = 0; s < S; ++s)
            zAt.push_back(d.kind == kSurface ? s / double(std::max(1, S - 1)) : (s + 0.5) / S);
        drawZRows(d, labeller, pr, zAt);
    }
}

}  // namespace gsw
