#include "handover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "cgraph.h"
#include "chartengine.h"

namespace handover {

namespace {

// A packed block that frees itself.
struct Packed {
    void* block;
    explicit Packed(void* b) : block(b) {}
    ~Packed() { GraphFreePacked(block); }
    Packed(const Packed&) = delete;
    Packed& operator=(const Packed&) = delete;
};

// A figure that is no number (NaN, +inf, -inf), whatever it stands for (a value, an X or
// Z position, an error bar), is handed over as the engine's missing point: never an
// infinite figure, never 0.
double missingIfNoNumber(double v) { return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN(); }

// The cells of a packed block of doubles, each a number or missing.
void missingWhereNoNumber(void* block, size_t count) {
    auto* v = static_cast<double*>(block);
    for (size_t i = 0; v && i < count; ++i) v[i] = missingIfNoNumber(v[i]);
}

// Integers in a moveable global block, handed over and freed.
void sendInts(const std::vector<int32_t>& values, int (WINAPI* call)(int, const void*)) {
    if (values.empty()) return;
    CGraphIntArray block;
    block.SetSize(static_cast<uint32_t>(values.size()));
    block.CopyFrom(values.data());
    call(static_cast<int>(values.size()), block.GetData());
}

// The first rows x points cells of a table into a temporary table of that shape.
template <typename Table>
void copyTable(Table& to, const Table& from, int rows, int points) {
    to.Resize(static_cast<uint32_t>(rows), static_cast<uint32_t>(points));
    for (int r = 0; r < rows; ++r) {
        const auto* row = from.RowAt(static_cast<uint32_t>(r));
        if (!row) continue;
        const int n = std::min<int>(static_cast<int>(row->GetSize()), points);
        for (int p = 0; p < n; ++p) to.GetRow(static_cast<uint32_t>(r)).ElementAt(static_cast<uint32_t>(p)) = row->GetAt(static_cast<uint32_t>(p));
    }
}

// The same for figures (values, positions): a cell the data does not hold (a set
// shorter than the points, a set never given) is a missing point, never a 0 drawn as
// the user's.
void copyFigures(CGraphDoubleTable& to, const CGraphDoubleTable& from, int rows, int points, int firstRow = 0) {
    if (to.GetSize() < static_cast<uint32_t>(firstRow + rows)) to.Resize(static_cast<uint32_t>(firstRow + rows), static_cast<uint32_t>(points));
    for (int r = 0; r < rows; ++r) {
        const auto* row = from.RowAt(static_cast<uint32_t>(r));
        const int n = row ? std::min<int>(static_cast<int>(row->GetSize()), points) : 0;
        auto& cells = to.GetRow(static_cast<uint32_t>(firstRow + r));
        cells.SetSize(static_cast<uint32_t>(points));
        for (int p = 0; p < points; ++p)
            cells.ElementAt(static_cast<uint32_t>(p)) = p < n ? row->GetAt(static_cast<uint32_t>(p)) : std::numeric_limits<double>::quiet_NaN();
    }
}

std::vector<int32_t> firstOf(const CGraphIntArray& a, int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < std::min<int>(static_cast<int>(a.GetSize()), n); ++i) out.push_back(a.GetAt(static_cast<uint32_t>(i)));
    return out;
}

// Colours and symbols: the chart's entries, then the overlay's.
std::vector<int32_t> withOverlay(const CGraph& g, const CGraphIntArray& main, const CGraphIntArray& overlay, int count) {
    if (!g.HasOverlay()) return firstOf(main, count);
    std::vector<int32_t> out = firstOf(main, count);
    const auto extra = firstOf(overlay, g.OverlayNumSets);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

void sendTexts(const CGraphStringArray& texts, uint32_t count, const std::function<void(int, const void*)>& call) {
    if (!texts.GetSize() || !count) return;
    CGraphStringArray copy;
    copy.CopyOf(texts);
    copy.SetSize(std::min(count, texts.GetSize()));
    Packed packed(copy.Pack());
    call(static_cast<int>(copy.GetSize()), packed.block);
}

int errorBars(CGraph& g, int S, int P, const CGraphDoubleTable& plus, const CGraphDoubleTable& minus,
              int (WINAPI* call)(int, int, const void*)) {
    if (S <= 0 || P <= 0) return 0;
    const size_t bytes = sizeof(double) * 2 * static_cast<size_t>(S) * P;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* records = handle ? static_cast<double*>(GlobalLock(handle)) : nullptr;
    if (!records) {
        if (handle) GlobalFree(handle);
        return -1;
    }
    for (int s = 0; s < S; ++s)
        for (int p = 0; p < P; ++p) {
            const size_t at = (static_cast<size_t>(p) * S + s) * 2;
            const auto* pr = plus.RowAt(static_cast<uint32_t>(s));
            const auto* mr = minus.RowAt(static_cast<uint32_t>(s));
            records[at] = missingIfNoNumber(pr ? pr->GetAt(static_cast<uint32_t>(p)) : 0);
            records[at + 1] = missingIfNoNumber(mr ? mr->GetAt(static_cast<uint32_t>(p)) : 0);
        }
    call(2 * P, S, records);
    GlobalUnlock(handle);
    GlobalFree(handle);
    return 0;
}

// The log Y axis of the log line kinds has no place for a value of zero or less: such a
// value is handed over as a missing point (the user's own figures, not random ones).
bool LogValues(const CGraph& g) { return (g.GraphType == 7 || g.GraphType == 15) && !g.RandomData.value; }
bool OffLogAxis(double value) { return value <= 0; }

// The value of a main set that the values hand-over takes (0 where the set has none).
double MainValue(const CGraph& g, int set, int point) {
    const auto* row = g.GraphData.RowAt(static_cast<uint32_t>(set));
    return row ? row->GetAt(static_cast<uint32_t>(point)) : 0;
}

}  // namespace

double RandomValue() { return std::rand() % 99 + 1; }

int Values(CGraph& g, int S, int P, int N) {
    const int type = g.GraphType;
    if (type == 12) S = 1;
    const bool overlay = g.HasOverlay();
    const int sets = S + (overlay ? g.OverlayNumSets : 0);
    CGraphDoubleTable table;
    copyFigures(table, g.GraphData, S, P);
    if (overlay) copyFigures(table, g.OverlayData, g.OverlayNumSets, P, S);
    Packed packed(table.Pack());
    auto* v = static_cast<double*>(packed.block);
    auto at = [&](int s, int p) -> double& { return v[static_cast<size_t>(p) * sets + s]; };
    // The sets a box-whisker chart is padded to (seven at least) that the user's data
    // does not hold are no sample values: missing, never the zeros they are stored as.
    int zeroed = 0;
    const int held = type == 17 ? std::min<int>(g.NumSets, static_cast<int>(g.GraphData.GetSize())) : S;
    for (int s = 0; s < sets && v; ++s)
        for (int p = 0; p < P; ++p) {
            double& value = at(s, p);
            if (g.RandomData.value) {
                if (type == 5 && s > 0) value = at(s - 1, p) + RandomValue();
                else if (type == 11 && s == 1) value = at(0, p) * 0.25;
                else if (type == 11 && s == 2) value = (at(0, p) + at(1, p)) * 0.5;
                else if ((type == 18 || type == 19) && s == 1) value = at(0, p) * 1.5;
                else if ((type == 18 || type == 19) && s == 2) value = at(1, p) * 0.25;
                else if ((type == 18 || type == 19) && s == 3) value = (at(1, p) + at(2, p)) * 0.5;
                else value = RandomValue();
            } else if (s >= held && s < S) {
                value = std::numeric_limits<double>::quiet_NaN();
            } else if (!std::isfinite(value)) {
                // In every kind: never the 0 that the kinds without negatives make of a
                // negative number.
                value = missingIfNoNumber(value);
            } else if (LogValues(g)) {
                // The line kinds also read the mark of the extra data (below).
                if (OffLogAxis(value)) value = std::numeric_limits<double>::quiet_NaN();
            } else if (N == 1 && value < 0) {
                value = 0;
                ++zeroed;
            }
        }
    ChartEngine().GagSetValues(P, sets, packed.block);
    return zeroed;
}

// Positions the user did not give: made-up ones only beside made-up values (the chart
// then says "Sample values"); beside the user's own values, the point numbers, as a
// scatter's are, so that a chart draws the same picture at every paint.
int XPositionsArray(CGraph& g, int P) {
    if (g.XPosData.GetSize() || P <= 0) return 0;
    const bool sample = g.RandomData.value != 0;
    const int type = g.GraphType;
    CGraphDoubleArray x;
    x.SetSize(static_cast<uint32_t>(P));
    for (int i = 0; i < P; ++i)
        x.ElementAt(static_cast<uint32_t>(i)) = type == 12 && sample ? RandomValue() : (type == 15 || type == 16 ? 2.0 * i + 2 : i);
    ChartEngine().GagSetXPositions(P, x.GetData());
    return 0;
}

int XPositionsTable(CGraph& g, int S, int P) {
    if (!g.XPosData.GetSize()) return 0;
    const int type = g.GraphType;
    int r = 1;
    if (type == 6 || type == 7 || type == 9 || type == 12 || type == 13 || type == 15 || type == 16 || type == 21) {
        r = S;
        if (S > 1 && g.XPosData.GetSize() == 1 && type != 12) r = 1;
    }
    CGraphDoubleTable table;
    copyFigures(table, g.XPosData, r, P);
    Packed packed(table.Pack());
    missingWhereNoNumber(packed.block, static_cast<size_t>(P) * r);
    ChartEngine().GagSetXPositions(P * r, packed.block);
    return 0;
}

int ZPositionsArray(CGraph& g, int P) {
    if (g.ZPosData.GetSize() || P <= 0) return 0;
    CGraphDoubleArray z;
    z.SetSize(static_cast<uint32_t>(P));
    for (int i = 0; i < P; ++i) z.ElementAt(static_cast<uint32_t>(i)) = g.RandomData.value ? RandomValue() : i;
    ChartEngine().GagSetZPositions(P, z.GetData());
    return 0;
}

int ZPositionsTable(CGraph& g, int S, int P) {
    if (!g.ZPosData.GetSize()) return 0;
    CGraphDoubleTable table;
    copyFigures(table, g.ZPosData, S, P);
    Packed packed(table.Pack());
    missingWhereNoNumber(packed.block, static_cast<size_t>(S) * P);
    ChartEngine().GagSetZPositions(S * P, packed.block);
    return 0;
}

int ExtraData(CGraph& g, int S, int P) {
    const int type = g.GraphType;
    // The points of a log chart that its axis has no place for are marked missing, with
    // the user's own marks.
    bool offAxis = false;
    for (int s = 0; LogValues(g) && s < S && !offAxis; ++s)
        for (int p = 0; p < P && !offAxis; ++p) offAxis = OffLogAxis(MainValue(g, s, p));
    if (type == 3 || type == 4 || (!g.ExtraData.GetSize() && !offAxis)) return 0;
    int rows = S;
    const bool lineKind = type == 6 || type == 7 || type == 9 || type == 13 || type == 15 || type == 16;
    if (lineKind && S > 1 && g.ExtraData.GetSize() == 1 && !offAxis) rows = 1;
    CGraphIntTable table;
    copyTable(table, g.ExtraData, rows, P);
    if (offAxis) {
        // One shared row of marks stands for every set.
        const bool shared = S > 1 && g.ExtraData.GetSize() == 1;
        for (int s = 0; s < S; ++s)
            for (int p = 0; p < P; ++p) {
                int32_t& mark = table.GetRow(static_cast<uint32_t>(s)).ElementAt(static_cast<uint32_t>(p));
                if (shared) mark = g.ExtraData.RowAt(0)->GetAt(static_cast<uint32_t>(p));
                if (OffLogAxis(MainValue(g, s, p))) mark = GSW_EXTRA_MISSING;
            }
    }
    Packed packed(table.Pack());
    auto* v = static_cast<int32_t*>(packed.block);
    for (int i = 0; v && i < rows * P; ++i)
        if (v[i] != 0) v[i] = type == 1 || type == 2 ? 1 : (lineKind ? GSW_EXTRA_MISSING : v[i]);
    // The count is that of the block handed over: one shared row stands for every set.
    ChartEngine().GagSetExtraData(rows * P, packed.block);
    return 0;
}

int Colours(CGraph& g, int C) {
    sendInts(withOverlay(g, g.ColorData, g.OverlayColor, C), ChartEngine().GagSetColors);
    return 0;
}

int Patterns(CGraph& g, int C) {
    sendInts(firstOf(g.PatternData, C), ChartEngine().GagSetPatterns);
    return 0;
}

int MonoColoursAndPatterns(CGraph& g, int C) {
    const int n = C + (g.HasOverlay() ? g.OverlayNumSets : 0);
    const int type = g.GraphType;
    sendInts(std::vector<int32_t>(std::max(0, n), type == 2 || type == 4 || type == 14 ? 15 : 0), ChartEngine().GagSetColors);
    std::vector<int32_t> patterns = firstOf(g.PatternData, n);
    if (!g.PatternData.GetSize())
        for (int i = 0; i < n; ++i) patterns.push_back(i % 3 + 2);
    sendInts(patterns, ChartEngine().GagSetPatterns);
    return 0;
}

int LinePatterns(CGraph& g, int C, bool thick) {
    if (g.PatternData.GetSize()) return 0;
    sendInts(std::vector<int32_t>(std::max(0, C), thick ? 3 : 2), ChartEngine().GagSetPatterns);
    return 0;
}

int OverlayLinePatterns(CGraph& g, int C, bool thick) {
    std::vector<int32_t> patterns = firstOf(g.PatternData, C);
    const int type = g.GraphType;
    for (int i = static_cast<int>(patterns.size()); i < C; ++i) {
        if (g.DrawStyle == 0) patterns.push_back(i % 3 + 2);
        else if (type == 6 || type == 11 || type == 18) patterns.push_back(thick ? 3 : 2);
        else break;
    }
    for (int i = 0; i < g.OverlayNumSets; ++i)
        patterns.push_back(g.OverlayPattern.GetSize() ? g.OverlayPattern.GetAt(static_cast<uint32_t>(i)) : (thick ? 3 : 2));
    sendInts(patterns, ChartEngine().GagSetPatterns);
    return 0;
}

int Symbols(CGraph& g, int S) {
    sendInts(withOverlay(g, g.SymbolData, g.OverlaySymbol, S), ChartEngine().GagSetSymbols);
    return 0;
}

int PointLabels(CGraph& g) {
    sendTexts(g.LabelText, g.LabelText.GetSize(), [](int n, const void* b) { ChartEngine().GagSetPointLabels(n, b); });
    return 0;
}

int AxisLabelTexts(CGraph& g, int axis) {
    const CGraphStringArray* row = g.YLabelText.RowAt(static_cast<uint32_t>(axis));
    if (!row || !row->GetSize()) return 0;
    sendTexts(*row, row->GetSize(), [axis](int n, const void* b) { ChartEngine().GagSetAxisLabelText(axis, n, b); });
    return 0;
}

int ZLabelTexts(CGraph& g) {
    sendTexts(g.ZLabelText, g.ZLabelText.GetSize(), [](int n, const void* b) { ChartEngine().GagSetZLabelText(0, n, b); });
    return 0;
}

int LegendTexts(CGraph& g, int n) {
    sendTexts(g.LegendText, static_cast<uint32_t>(std::max(0, n)), [](int count, const void* b) { ChartEngine().GagSetLegendText(count, b); });
    return 0;
}

int DataLabels(CGraph& g, int S, int P) {
    const int mode = g.DataLabels == 1 ? 0 : (g.DataLabels == 2 ? 4 : -1);
    if (mode < 0) return 0;
    if (!g.DataLabelText.GetSize()) {
        ChartEngine().GagSetDataLabels(mode + 1, 0, nullptr);
        return 0;
    }
    const int type = g.GraphType;
    if (type == 11 || type == 12 || type == 17 || type == 18 || type == 19) S = 1;
    CGraphStringTable table;
    table.Resize(static_cast<uint32_t>(S), static_cast<uint32_t>(P));
    for (int s = 0; s < S; ++s) {
        const auto* row = g.DataLabelText.RowAt(static_cast<uint32_t>(s));
        for (int p = 0; row && p < std::min<int>(P, static_cast<int>(row->GetSize())); ++p)
            table.GetRow(static_cast<uint32_t>(s)).ElementAt(static_cast<uint32_t>(p)) = row->GetAt(static_cast<uint32_t>(p));
    }
    Packed packed(table.Pack());
    ChartEngine().GagSetDataLabels(mode, S * P, packed.block);
    return 0;
}

int ErrorBarValues(CGraph& g, int S, int P) {
    return errorBars(g, S, P, g.EBarGraphDataPlus, g.EBarGraphDataMinus, ChartEngine().GagSetErrorBarData);
}

int ErrorBarXPositions(CGraph& g, int S, int P) {
    return errorBars(g, S, P, g.EBarXPosDataPlus, g.EBarXPosDataMinus, ChartEngine().GagSetErrorBarXPositions);
}

}  // namespace handover
