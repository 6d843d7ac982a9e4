// Every kind of chart with every class of value a double holds, as hosts and settings
// files hand them over: the largest and smallest doubles and their opposites, denormals,
// NaN, infinities, -0, one value, absent values, values of 17 digits. Each row is drawn
// in a process of its own under a time bound (a chart that ends its host ends only that
// process): the host lives, the page holds no "inf" or "nan", and the chart either draws
// the values or says why not, the row's one outcome; drawn twice it gives the same picture,
// and loaded from a settings file the same picture as from its host.
//
// CI runs the rows that failed once and a few drawn by the seed (VELMORA_FUZZ_SEED);
// VELMORA_CHART_EDGES=all runs the whole table (scripts/chart-edges), and
// VELMORA_FUZZ_CASE one row of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cgraph.h"
#include "fixednumber.h"
#include "fuzzcase.h"
#include "graph_fixture.h"
#include "pictures.h"
#include "programagain.h"
#include "wholenumbers.h"

namespace {

constexpr int kKinds = 22, kPoints = 6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The classes of value, each given at points 2 and 4 of every set among a user's figures
// (or in place of every figure, or as the shape of the data).
enum Class {
    kLargest, kLargestOpposite, kSmallestNormal, kSmallestNormalOpposite, kDenormals, kNotANumber, kInfinities,
    kMinusZero, kOneValue, kAbsent, kSeventeenDigits, kOnlyDenormals, kOnlyMissing, kClasses
};
const char* const kClassNames[kClasses] = {
    "the largest double", "the largest double's opposite", "the smallest normal double", "its opposite",
    "denormals", "NaN", "+inf and -inf", "-0", "one value", "absent values", "17 digits", "denormals only",
    "nothing but missing values"};

// The sets each kind takes: one for pies and bubbles, three for high-low-close, four with
// open values, seven for box-whisker.
int setsOf(int type) {
    switch (type) {
    case 1: case 2: case 12: return 1;
    case 18: case 19: case 20: return 4;
    case 17: return 7;
    default: return 3;
    }
}

// A user's figures, in the relations the kind asks (a Gantt's stages follow each other, a
// day's high above its close above its low), all above zero (log axes, pies).
double figure(int type, int set, int point) {
    const double high = 330 + 40 * std::sin(0.7 * point), low = high - 140;
    if (type == 5) return 20 * point + 70 * set + 10;
    if (type == 11) return set == 0 ? high : set == 1 ? low : low + 60;
    if (type == 18 || type == 19) return set == 0 ? low + 40 : set == 1 ? high : set == 2 ? low : low + 90;
    return 150 + 50 * set + 80 * std::sin(0.8 * point + set);
}

struct Data {
    int sets = 0, points = 0;
    std::vector<std::vector<double>> rows;  // set by set; a row may be short
    std::vector<std::vector<std::string>> fileFields;  // the same as a settings file writes it by hand
};

Data dataOf(int type, Class c) {
    Data d;
    d.sets = setsOf(type);
    d.points = c == kOneValue ? 1 : kPoints;
    for (int s = 0; s < d.sets; ++s) {
        std::vector<double> row;
        for (int p = 0; p < d.points; ++p) row.push_back(figure(type, s, p));
        d.rows.push_back(row);
    }
    // The class's values go into every set; a Gantt's into its last (the end of a task's
    // last stage), a high-low kind's into its close, so that the kind's relations hold.
    auto put = [&](int p, double v) {
        for (size_t s = 0; s < d.rows.size(); ++s) {
            const bool taken = type == 5 ? s + 1 == d.rows.size() : type == 11 ? s == 2 : type == 18 || type == 19 ? s == 3 : true;
            if (taken) d.rows[s][static_cast<size_t>(p)] = v;
        }
    };
    switch (c) {
    case kLargest: put(2, DBL_MAX), put(4, DBL_MAX / 3); break;
    case kLargestOpposite: put(2, -DBL_MAX), put(4, -DBL_MAX / 3); break;
    case kSmallestNormal: put(2, DBL_MIN), put(4, 3 * DBL_MIN); break;
    case kSmallestNormalOpposite: put(2, -DBL_MIN), put(4, -3 * DBL_MIN); break;
    case kDenormals: put(2, std::numeric_limits<double>::denorm_min()), put(4, 2.5e-310); break;
    case kNotANumber: put(2, kNaN); break;
    case kInfinities: put(2, kInf), put(4, -kInf); break;
    case kMinusZero: put(2, -0.0), put(4, -0.0); break;
    case kSeventeenDigits:
        for (auto& row : d.rows)
            for (double& v : row) v = std::nextafter(v + 0.1234567890123456, kInf);
        break;
    case kOnlyDenormals:
        for (auto& row : d.rows)
            for (double& v : row) v *= 1e-312;
        break;
    case kOnlyMissing:
        for (auto& row : d.rows)
            for (double& v : row) v = kNaN;
        break;
    default: break;
    }
    for (const auto& row : d.rows) {
        std::vector<std::string> fields;
        for (double v : row) fields.push_back(fixednumber::Shortest(v));
        d.fileFields.push_back(fields);
    }
    if (c == kAbsent) {
        // The last set gives half its points; the first has an empty field (in the file)
        // where its host gives a cell that holds nothing.
        d.rows.back().resize(static_cast<size_t>(d.points / 2));
        d.fileFields.back().resize(static_cast<size_t>(d.points / 2));
        d.rows.front()[2] = kNaN;
        d.fileFields.front()[2] = "";
    }
    return d;
}

// The one right outcome of a row: the values drawn, or the chart's words saying why not.
const char* const kTooLargeOrSmall = "These values are too large or too small to draw";
const char* const kNoValues = "No values to show";

// Kinds that stack their values (areas, flat and 3-D, as the chart's default style
// hands them over), whose sum of two largest doubles passes the largest double.
bool stacks(int type) { return type == 8 || type == 14; }

const char* expectedWords(int type, Class c) {
    if (c == kOnlyMissing) return kNoValues;
    if (c == kOneValue && type == 20) return "A surface needs two points or more";
    // Values all below the smallest normal double have no scale; a pie shares them out.
    if (c == kOnlyDenormals) return type == 1 || type == 2 ? nullptr : kTooLargeOrSmall;
    if (c == kLargest && stacks(type)) return kTooLargeOrSmall;
    return nullptr;
}

std::string rowName(int type, Class c) {
    return "type " + std::to_string(type) + " with " + kClassNames[c];
}

// The chart's items in colours of full strength (palette 0), so that what is drawn of
// the values shows apart from the frame, the texts and the grey walls.
const int kItemColours[7] = {9, 12, 10, 13, 11, 14, 9};

void setUp(CGraph& g, int type, const Data& d) {
    g.GraphType = static_cast<int16_t>(type);
    g.NumSets = static_cast<int16_t>(d.sets);
    g.NumPoints = static_cast<int16_t>(d.points);
    for (uint32_t i = 0; i < 7; ++i) g.ColorData.SetAtGrow(i, kItemColours[i]);
}

struct Drawn {
    gswtest::Image first, second;
    std::vector<gswtest::PageText> texts;
};

void pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

// The chart drawn in a window, then drawn again (new data handed over, as every draw
// does), with the texts of its page.
Drawn draw(CGraph& g) {
    Drawn out;
    EXPECT_TRUE(g.Create("chart", WS_POPUP | WS_VISIBLE, RECT{10, 10, 490, 370}, nullptr, 0));
    pump();
    out.first = gswtest::Screen(g.InnerWindow());
    const auto picture = reinterpret_cast<HMETAFILE>(g.ReadPageValue(GSW_PAGE_METAFILE));
    if (picture) {
        out.texts = gswtest::PlacedTexts(picture);
        DeleteMetaFile(picture);
    }
    g.DrawGraph();
    pump();
    out.second = gswtest::Screen(g.InnerWindow());
    g.DestroyWindow();
    return out;
}

// Pixels of a colour of some strength (the items'), and white ones (the bodies of rising
// candles, the box behind the chart's words), never the frame's, the texts' or the page's
// and walls' greys.
struct Ink {
    int coloured = 0, white = 0;
};
Ink inkOf(const gswtest::Image& image) {
    Ink ink;
    for (COLORREF px : image.pixels) {
        const int r = GetRValue(px), gr = GetGValue(px), b = GetBValue(px);
        ink.coloured += std::max({r, gr, b}) - std::min({r, gr, b}) > 60;
        ink.white += px == RGB(255, 255, 255);
    }
    return ink;
}

// Where the values put their marks. Each point's place comes from the labels the chart
// wrote for it (a category's name, or the X scale's numbers where positions are the point
// numbers); the mark of the point whose value reaches furthest must reach furthest of all
// in the picture, and further than the mark of the value that reaches least: a value
// drawn as 0, or at another point's place, fails.
//
// A point's reach: the largest of its sets' values (upright kinds), their sum where the
// kind stacks them, and so too downwards for values below zero; missing values (absent,
// no number, infinite; on a log Y axis zero or less) have no mark.
struct Reach {
    double up = -kInf, down = kInf;
    bool any = false;
};
// The kinds that draw negative values as 0 (and say so): pies, Gantt, areas, polar and
// bubble charts.
bool zeroesNegatives(int type) {
    for (int t : {1, 2, 5, 8, 10, 12, 14})
        if (t == type) return true;
    return false;
}

std::vector<Reach> reachesOf(int type, const Data& d) {
    std::vector<Reach> reach(static_cast<size_t>(d.points));
    for (int p = 0; p < d.points; ++p) {
        double positives = 0, negatives = 0;
        Reach& r = reach[static_cast<size_t>(p)];
        for (size_t s = 0; s < d.rows.size(); ++s) {
            const auto& row = d.rows[s];
            if (static_cast<size_t>(p) >= row.size() || !std::isfinite(row[static_cast<size_t>(p)])) continue;
            // A candle's ink is its body, from its open to its close (its wick is black),
            // and a candle without its close has none.
            if (type == 19 && (s == 1 || s == 2 || d.rows[3].size() <= static_cast<size_t>(p) ||
                               !std::isfinite(d.rows[3][static_cast<size_t>(p)]) || !std::isfinite(d.rows[0][static_cast<size_t>(p)])))
                continue;
            double v = row[static_cast<size_t>(p)];
            if (type == 7 && v <= 0) continue;
            if (zeroesNegatives(type)) v = std::max(v, 0.0);
            r.any = true;
            r.up = std::max(r.up, v), r.down = std::min(r.down, v);
            (v > 0 ? positives : negatives) += v;
        }
        if (stacks(type) && r.any) r.up = positives, r.down = negatives;
    }
    return reach;
}

bool inked(COLORREF px) {
    const int r = GetRValue(px), g = GetGValue(px), b = GetBValue(px);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60 || px == RGB(255, 255, 255);
}

// The labels that are whole numbers in one line (across: sharing their top; upright:
// sharing their right end), fitted as a line from a label's number to its place.
struct LabelLine {
    double at = 0, perUnit = 0;  // place = at + perUnit * number
    bool found = false;
};
LabelLine labelLine(const std::vector<gswtest::PageText>& texts, bool across) {
    std::vector<std::pair<int, std::vector<std::pair<double, double>>>> lines;
    for (const auto& t : texts) {
        char* end = nullptr;
        const long k = std::strtol(t.text.c_str(), &end, 10);
        if (t.text.empty() || *end) continue;
        const int key = across ? t.box.top : t.box.right;
        const double place = across ? (t.box.left + t.box.right) / 2.0 : (t.box.top + t.box.bottom) / 2.0;
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return std::abs(l.first - key) <= 3; });
        if (line == lines.end()) line = lines.insert(lines.end(), {key, {}});
        line->second.emplace_back(static_cast<double>(k), place);
    }
    LabelLine fit;
    const auto most = std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    if (most == lines.end() || most->second.size() < 2) return fit;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : most->second) n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    if (n * sxx - sx * sx == 0) return fit;
    fit.perUnit = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    fit.at = (sy - fit.perUnit * sx) / n;
    fit.found = true;
    return fit;
}

// The kinds whose values stand up from categories or from X positions that are the point
// numbers (scatter and bubbles number them from 0, the others name them from 1), and the
// Gantt chart, whose tasks lie across, named from 1 upwards.
bool upright(int type) {
    for (int t : {3, 4, 6, 7, 8, 9, 11, 12, 14, 17, 18, 19, 22})
        if (t == type) return true;
    return false;
}

void checkUprightOrAcross(int type, const Data& d, const gswtest::Image& image, const std::vector<gswtest::PageText>& texts) {
    if (d.points < 2) return;  // no order among one point's marks
    const bool across = type != 5;  // where the points' labels run
    const LabelLine line = labelLine(texts, across);
    ASSERT_TRUE(line.found) << "the points' labels";
    const std::vector<Reach> reach = reachesOf(type, d);
    const int first = type == 9 || type == 12 ? 0 : 1;
    // A quarter of a slot each side: a part of each bar of a cluster, none of the next
    // point's (nor of a 3-D cluster shifted by its depth).
    const double half = std::abs(line.perUnit) * 0.25;
    // Each point's band of the picture: the furthest ink up (across: right) and down.
    struct Mark {
        int up = INT_MAX, down = INT_MIN;
    };
    std::vector<Mark> marks(reach.size());
    for (size_t p = 0; p < reach.size(); ++p) {
        const double centre = line.at + line.perUnit * (static_cast<double>(p) + first);
        const int from = std::max(0, static_cast<int>(std::lround(centre - half)));
        const int to = std::min(across ? image.width - 1 : image.height - 1, static_cast<int>(std::lround(centre + half)));
        for (int a = from; a <= to; ++a)
            for (int b = 0; b < (across ? image.height : image.width); ++b) {
                if (!inked(across ? image.At(a, b) : image.At(b, a))) continue;
                // Upright kinds: up is the top (least y); the Gantt's tasks reach right.
                const int reachPx = across ? -b : b;
                marks[p].up = std::min(marks[p].up, -reachPx), marks[p].down = std::max(marks[p].down, -reachPx);
            }
    }
    // Compare in the direction in which the values reach furthest from zero.
    size_t hi = 0, lo = 0;
    bool any = false;
    double most = -kInf, least = kInf;
    for (size_t p = 0; p < reach.size(); ++p) {
        if (!reach[p].any) continue;
        any = true;
        if (reach[p].up > most) most = reach[p].up, hi = p;
        if (reach[p].down < least) least = reach[p].down, lo = p;
    }
    if (!any || most == least) return;
    const bool upwards = most > 0 && most >= -least;
    const size_t furthest = upwards ? hi : lo;
    const auto place = [&](size_t p) { return upwards ? marks[p].up : -marks[p].down; };  // smaller reaches further
    ASSERT_NE(marks[furthest].up, INT_MAX) << "point " << furthest + 1 << " has a mark";
    // A 3-D kind's top faces run back from their point into the next one's band: a point
    // close below its neighbour may show as high there.
    const int slack = type == 4 || type == 14 ? 12 : 1;
    // The point that reaches least that way.
    size_t nearest = furthest;
    for (size_t p = 0; p < reach.size(); ++p) {
        if (!reach[p].any) continue;
        if (upwards ? reach[p].up < reach[nearest].up : reach[p].down > reach[nearest].down) nearest = p;
        if (marks[p].up != INT_MAX) {
            EXPECT_LE(place(furthest), place(p) + slack) << "point " << furthest + 1 << "'s mark reaches furthest, past point " << p + 1;
        }
    }
    if (nearest != furthest && marks[nearest].up != INT_MAX) {
        EXPECT_GT(place(nearest), place(furthest) + 2) << "point " << nearest + 1 << " ends short of point " << furthest + 1;
    }
}

// Pies: each slice's share of the pie's colours is its value's share of the values above
// zero (the slice of point p in the colour of item p).
void checkShares(const Data& d, const gswtest::Image& image) {
    const COLORREF colours[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 255, 255), RGB(255, 0, 0), RGB(255, 0, 255), RGB(255, 255, 0), 0};
    // Shares taken over the values divided by the largest, so that neither the largest
    // doubles' sum nor denormals' shares pass the doubles' range.
    double largest = 0, total = 0;
    for (double v : d.rows[0]) largest = std::isfinite(v) ? std::max(largest, v) : largest;
    const auto part = [&](double v) { return std::isfinite(v) && v > 0 ? v / largest : 0.0; };
    for (double v : d.rows[0]) total += part(v);
    std::vector<double> pixels(d.rows[0].size());
    double all = 0;
    for (COLORREF px : image.pixels)
        for (size_t p = 0; p < pixels.size(); ++p)
            if (px == colours[kItemColours[p]]) pixels[p] += 1, all += 1;
    ASSERT_GT(all, 0) << "the pie drawn";
    for (size_t p = 0; p < pixels.size(); ++p) {
        const double share = part(d.rows[0][p]) / total;
        EXPECT_NEAR(pixels[p] / all, share, 0.05) << "point " << p + 1 << "'s slice";
    }
}

// A polar chart: the ink furthest from the middle lies on the spoke of the largest value
// (the spokes named from 1 by labels round the rim).
void checkSpokes(const Data& d, const gswtest::Image& image, const std::vector<gswtest::PageText>& texts) {
    std::vector<std::pair<double, double>> spoke(static_cast<size_t>(d.points));
    double cx = 0, cy = 0;
    int named = 0;
    for (const auto& t : texts)
        for (int p = 0; p < d.points; ++p)
            if (t.text == std::to_string(p + 1)) {
                spoke[static_cast<size_t>(p)] = {(t.box.left + t.box.right) / 2.0, (t.box.top + t.box.bottom) / 2.0};
                cx += spoke[static_cast<size_t>(p)].first, cy += spoke[static_cast<size_t>(p)].second, ++named;
            }
    ASSERT_EQ(named, d.points) << "every spoke named";
    cx /= named, cy /= named;
    size_t hi = 0;
    double most = -kInf;
    for (size_t p = 0; p < static_cast<size_t>(d.points); ++p)
        for (const auto& row : d.rows)
            if (p < row.size() && std::isfinite(row[p]) && row[p] > most) most = row[p], hi = p;
    double furthest = 0;
    int fx = 0, fy = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (inked(image.At(x, y)) && std::hypot(x - cx, y - cy) > furthest) furthest = std::hypot(x - cx, y - cy), fx = x, fy = y;
    ASSERT_GT(furthest, 0) << "the values drawn";
    const double angle = std::atan2(fy - cy, fx - cx);
    size_t nearest = 0;
    double gap = kInf;
    for (size_t p = 0; p < spoke.size(); ++p) {
        const double a = std::atan2(spoke[p].second - cy, spoke[p].first - cx);
        const double g = std::abs(std::remainder(angle - a, 2 * 3.14159265358979323846));
        if (g < gap) gap = g, nearest = p;
    }
    EXPECT_EQ(nearest, hi) << "the furthest ink lies on point " << hi + 1 << "'s spoke";
}

void checkPlaces(int type, const Data& d, const gswtest::Image& image, const std::vector<gswtest::PageText>& texts) {
    if (upright(type) || type == 5) checkUprightOrAcross(type, d, image, texts);
    else if (type == 1 || type == 2) checkShares(d, image);
    else if (type == 10) checkSpokes(d, image, texts);
}

bool holds(const std::vector<gswtest::PageText>& texts, const std::string& words) {
    return std::any_of(texts.begin(), texts.end(), [&](const gswtest::PageText& t) { return t.text == words; });
}

// One row, drawn from its host and from a settings file written by hand.
void checkRow(int type, Class c) {
    const std::string name = rowName(type, c);
    SCOPED_TRACE(name);
    ShownBoxes boxes;
    const Data d = dataOf(type, c);

    CGraph host;
    setUp(host, type, d);
    for (size_t s = 0; s < d.rows.size(); ++s)
        for (size_t p = 0; p < d.rows[s].size(); ++p)
            host.GraphData.GetRow(static_cast<uint32_t>(s)).SetAtGrow(static_cast<uint32_t>(p), d.rows[s][p]);
    const Drawn fromHost = draw(host);
    fromHost.first.Save(gswtest::PictureFolder() + "/chart-edges-" + std::to_string(type) + "-" + std::to_string(c) + ".png");

    // The same chart from a settings file that holds its values and no word of whose they
    // are (no RandomData key): they are the user's.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "velmora-edges-" + std::to_string(GetCurrentProcessId()) + ".gsp";
    DeleteFileA(path.c_str());
    std::string data, colours;
    for (size_t s = 0; s < d.fileFields.size(); ++s) {
        if (s) data += '^';
        for (size_t p = 0; p < d.fileFields[s].size(); ++p) {
            if (p) data += '~';
            data += d.fileFields[s][p];
        }
    }
    for (int i = 0; i < 7; ++i) {
        if (i) colours += '~';
        colours += std::to_string(kItemColours[i]);
    }
    WritePrivateProfileStringA("Graph", "GraphType", std::to_string(type).c_str(), path.c_str());
    WritePrivateProfileStringA("Graph", "NumSets", std::to_string(d.sets).c_str(), path.c_str());
    WritePrivateProfileStringA("Graph", "NumPoints", std::to_string(d.points).c_str(), path.c_str());
    WritePrivateProfileStringA("Graph", "ColorData", colours.c_str(), path.c_str());
    WritePrivateProfileStringA("Graph", "GraphData", data.c_str(), path.c_str());
    CGraph file;
    ASSERT_EQ(file.LoadGsp("Graph", path.c_str()), 1);
    DeleteFileA(path.c_str());
    const Drawn fromFile = draw(file);

    const bool sample = holds(fromHost.texts, "Sample values: the chart has no data") ||
                        holds(fromFile.texts, "Sample values: the chart has no data");
    EXPECT_FALSE(sample) << "the user's values are drawn, never sample values";
    for (const auto* texts : {&fromHost.texts, &fromFile.texts})
        for (const auto& t : *texts) {
            std::string lower = t.text;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lower.find("inf"), std::string::npos) << "a text of the page: " << t.text;
            EXPECT_EQ(lower.find("nan"), std::string::npos) << "a text of the page: " << t.text;
        }
    EXPECT_EQ(fromHost.first.Differences(fromHost.second), 0) << "drawn again, the same picture";
    EXPECT_EQ(fromFile.first.Differences(fromFile.second), 0) << "drawn again from the file, the same picture";
    EXPECT_EQ(fromHost.first.Differences(fromFile.first), 0) << "the file's chart is the host's";

    const char* words = expectedWords(type, c);
    const Ink ink = inkOf(fromHost.first);
    if (words) {
        EXPECT_TRUE(holds(fromHost.texts, words)) << "the chart says: " << words;
        EXPECT_EQ(ink.coloured, 0) << "nothing drawn as values";
    } else {
        EXPECT_FALSE(holds(fromHost.texts, kTooLargeOrSmall) || holds(fromHost.texts, kNoValues)) << "the values can be drawn";
        EXPECT_GT(ink.coloured + ink.white, 8) << "the values drawn";
        checkPlaces(type, d, fromHost.first, fromHost.texts);
    }
}

// The rows a run takes: the whole table, or CI's sample: the rows that failed once and a
// few more drawn by the seed (a process each costs seconds).
constexpr size_t kSampleRows = 9;
std::vector<std::pair<int, Class>> rowsToRun(const FuzzRun& run, bool all) {
    std::vector<std::pair<int, Class>> rows;
    if (all) {
        for (int type = 1; type <= kKinds; ++type)
            for (int c = 0; c < kClasses; ++c) rows.emplace_back(type, static_cast<Class>(c));
        return rows;
    }
    // The log line kinds with the largest double ended their host by a stack overflow; 3-D
    // areas stacked it past the doubles into "inf" labels; a 3-D scatter (and bubbles)
    // without positions drew made-up ones, other at every paint; a polar chart of a file
    // whose sets stop short drew the rest as zeros.
    rows = {{7, kLargest}, {15, kLargest}, {14, kLargest}, {21, kMinusZero}, {12, kSeventeenDigits}, {10, kAbsent}};
    for (int i = 0; rows.size() < kSampleRows; ++i) {
        std::mt19937 pick = run.generator(i);
        const std::pair<int, Class> row{1 + static_cast<int>(pick() % kKinds), static_cast<Class>(pick() % kClasses)};
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
    return rows;
}

// The event a row's process sets when it comes to its end, named after the table's process.
std::string doneEvent(unsigned long table) { return "VelmoraChartEdgeRowDone-" + std::to_string(table); }

bool wholeTable() {
    char value[8] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORA_CHART_EDGES", value, sizeof value);
    return n > 0 && n < sizeof value && lstrcmpiA(value, "all") == 0;
}

}  // namespace

// One row, in the process the table starts for it (skipped in a run of its own).
TEST(ChartEdgesRow, DrawsItsValuesOrSaysWhy) {
    char value[32] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORA_CHART_EDGE_ROW", value, sizeof value);
    if (n == 0 || n >= sizeof value) GTEST_SKIP() << "a row of ChartEdges.EveryKindWithEveryClassOfValue";
    const std::vector<long long> fields = WholeNumbersOf(value);
    ASSERT_EQ(fields.size(), 3u) << value;
    const int type = static_cast<int>(fields[0]);
    const auto table = static_cast<unsigned long>(fields[2]);
    checkRow(type, static_cast<Class>(fields[1]));
    // The row came to its end: its process was not ended by the chart (a process that a
    // stack overflow ends may answer 0 for its exit code).
    if (const HANDLE done = OpenEventA(EVENT_MODIFY_STATE, FALSE, doneEvent(table).c_str())) {
        SetEvent(done);
        CloseHandle(done);
    }
}

TEST(ChartEdges, EveryKindWithEveryClassOfValue) {
    const bool all = wholeTable();
    const FuzzRun run("ChartEdges", all ? kKinds * kClasses : static_cast<int>(kSampleRows), 0);
    const auto rows = rowsToRun(run, all);
    // A row that ends its process has failed; one that runs past the bound has hung.
    constexpr DWORD kBoundMs = 90000;
    for (int i = run.first; i <= run.last && i < static_cast<int>(rows.size()); ++i) {
        const auto [type, c] = rows[static_cast<size_t>(i)];
        const std::string name = rowName(type, c) + " (" + run.repeat(i) + ")";
        const std::string row = std::to_string(type) + "," + std::to_string(c) + "," + std::to_string(GetCurrentProcessId());
        const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, doneEvent(GetCurrentProcessId()).c_str());
        ResetEvent(done);
        SetEnvironmentVariableA("VELMORA_CHART_EDGE_ROW", row.c_str());
        PROCESS_INFORMATION child{};
        const bool started = StartThisProgramAgain("ChartEdgesRow.*", child);
        SetEnvironmentVariableA("VELMORA_CHART_EDGE_ROW", nullptr);
        ASSERT_TRUE(started) << name;
        const DWORD waited = WaitForSingleObject(child.hProcess, kBoundMs);
        DWORD code = 0;
        if (waited != WAIT_OBJECT_0) {
            TerminateProcess(child.hProcess, 99);
            WaitForSingleObject(child.hProcess, 10000);
            ADD_FAILURE() << name << ": the chart did not end within " << kBoundMs / 1000 << " s";
        } else if (WaitForSingleObject(done, 0) != WAIT_OBJECT_0) {
            GetExitCodeProcess(child.hProcess, &code);
            ADD_FAILURE() << name << ": the chart ended its host (exit code " << code << ")";
        } else {
            GetExitCodeProcess(child.hProcess, &code);
            EXPECT_EQ(code, 0u) << name << ": the row failed (its output above says how)";
        }
        CloseHandle(done);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
}
