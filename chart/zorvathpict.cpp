// The report chart as a page picture (a temporary picture file pasted as an embedded
// object) and the sample chart that a chart without data shows: labels and legends
// made up from the chosen fields of its definition, values at random.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chartengine.h"
#include "ferrity.h"
#include "zorvath.h"

namespace {

const char* const kSampleCaption = "SAMPLE GRAPH";
const char* const kSampleNote = "No data source defined.";
// The charting engine's text placing: centred on x, y the text's top.
constexpr int kCentred = 3, kTop = 0x102;

// The row is the field's data type and the column the position that AppendSampleLabel works out,
// so its range checks must follow this table's 3 by 5 shape.
const char* const kSampleValues[3][5] = {{"1", "2", "3", "4", "5"},
                                         {"3/13/94", "3/15/94", "3/21/94", "4/2/94", "4/11/94"},
                                         {"A", "B", "C", "D", "E"}};

// A sample needs only a few levels: 2 to the power of more would make sizes the
// chart's 16-bit counts cannot hold.
constexpr uint32_t kMaxLevels = 8;
constexpr int32_t kMaxCount = 32767;

// 3 levels give 8, 12 levels give 256: the cap also keeps the shift within 32 bits.
uint32_t powerOfTwo(uint32_t exponent) { return 1u << std::min(exponent, kMaxLevels); }
uint32_t atLeastOne(uint32_t n) { return n ? n : 1; }
// Takes 64 bits so that a product of counts arrives whole before it is cut to 1..32767; a count of
// 0 becomes 1.
int16_t clampCount(uint64_t n) { return static_cast<int16_t>(std::clamp<uint64_t>(n, 1, kMaxCount)); }

// The heading of a value or statistic, else its name.
const char* displayText(const CGGraphFieldList& list, uint32_t index) {
    const CGGraphField* f = list.GetAt(index);
    if (!f) return "";
    return f->text.IsEmpty() ? f->name : f->text;
}

// The space goes only between words, so a label gathered over several levels neither starts nor
// ends with one.
void appendWord(CString& target, const char* text) {
    if (!target.IsEmpty()) target += " ";
    target += text;
}

}  // namespace

// Adds one level's text to a label: the field's name, then a sample value chosen by position.
// Neighbouring indexes within one group share a value: with a group of 2, indexes 0 to 3 give
// positions 0, 0, 1, 1. Inner levels alternate between positions 0 and 1. Calls must run from the
// outer level inwards, as each appends to what is there.
void AppendSampleLabel(CString& target, const CGGraphField& field, uint32_t index, uint32_t groupSize, uint32_t level) {
    const uint32_t g = atLeastOne(groupSize);
    // Only the first index of each group is labelled: with a group of 4, indexes 0 and 4.
    if ((field.options & kFieldSuppressRepeats) && index % g != 0) return;
    int32_t j = static_cast<int32_t>(index / g);
    if (level >= 1) j %= 2;
    // Where only two positions occur they are swapped; a single level of five counts back from the
    // end, so index 1 gives 3, the number "4".
    if (field.options & kFieldDescending) j = (level >= 1 || g != 1) ? (j == 0 ? 1 : 0) : 4 - j;
    // Works on the position left by the descending step: index 0 shows the third value, or the
    // fourth when both options are set.
    if ((field.options & kFieldUnsorted) && j >= 0 && j < 5) {
        static constexpr int32_t order[5] = {2, 1, 4, 0, 3};
        j = order[j];
    }
    appendWord(target, field.name);
    // A data type without a row in the table leaves the field's name alone.
    if (field.dataType >= 0 && field.dataType <= 2 && j >= 0 && j < 5) {
        target += " ";
        target += kSampleValues[field.dataType][j];
    }
}

// Sizes the chart from the counts of chosen fields, then fills its labels and legends to match.
// Without categories, values or statistics take the place of the points; with them, the points are
// category combinations and the sets are series, value and statistic combinations.
void BuildSampleChart(CGraph& chart, const CGGraphDefinition& d) {
    const uint32_t C = d.Categories().GetCount(), S = d.Series().GetCount(), V = d.Values().GetCount(),
                   T = d.Statistics().GetCount();
    const bool summary = d.GetSummaryData() != 0;
    chart.DataReset(1);
    chart.DataReset(4);
    chart.DataReset(5);
    // Random while the values are empty, the values once a chart is fed: a window that
    // showed a sample draws the data it is given afterwards.
    chart.RandomData.changed = 0;
    CGraphStringArray& labels = chart.LabelText;
    CGraphStringArray& legends = chart.LegendText;
    if (C == 0 && V <= 1 && T <= 1) {
        chart.NumPoints = 5;
        chart.NumSets = 1;
    } else if (C == 0 && V >= 2) {
        // Each value is a point and each statistic a set: 3 values and 2 statistics give 3 points
        // in 2 sets. Without statistics the clamp still leaves one set.
        chart.NumPoints = clampCount(V);
        chart.NumSets = clampCount(T);
        labels.SetSize(V);
        for (uint32_t i = 0; i < V; ++i) labels.ElementAt(i) = displayText(d.Values(), i);
        if (T >= 2) {
            legends.SetSize(T);
            for (uint32_t j = 0; j < T; ++j) legends.ElementAt(j) = displayText(d.Statistics(), j);
        }
    } else if (C == 0) {
        // At most one value but several statistics remain here, so the statistics become the
        // points of a single set.
        chart.NumPoints = clampCount(T);
        chart.NumSets = 1;
        labels.SetSize(T);
        for (uint32_t i = 0; i < T; ++i) labels.ElementAt(i) = displayText(d.Statistics(), i);
    } else {
        // Two values per level make every combination a point: 2 categories give 4 points, while a
        // lone category shows all five sample values.
        const uint32_t points = C == 1 ? 5 : powerOfTwo(C);
        const uint32_t B = S ? powerOfTwo(S) : 1;
        // Summary data leaves the series out. Otherwise 1 series, 2 values and 3 statistics give 2
        // * 2 * 3 = 12 sets.
        const uint64_t sets = summary ? uint64_t{T} * atLeastOne(V) : uint64_t{B} * atLeastOne(V) * atLeastOne(T);
        chart.NumPoints = clampCount(points);
        chart.NumSets = clampCount(sets);
        // The clamped count, not the raw product, bounds the legend loops below.
        const uint32_t setCount = static_cast<uint32_t>(chart.NumSets);
        const bool pie = chart.GraphType == 1 || chart.GraphType == 2;
        CGraphStringArray& categoryTexts = pie ? legends : labels;
        categoryTexts.SetSize(points);
        for (uint32_t k = 0; k < C; ++k) {
            const CGGraphField& f = *d.Categories().GetAt(k);
            // A hidden field adds no text but keeps its level, so the grouping of the others does
            // not shift.
            if (!(f.options & kFieldShow)) continue;
            // The group halves with each level: of 4 points, level 0 has groups of 2 and level 1
            // groups of 1, giving 0 0 1 1 and 0 1 0 1. A shift down to 0 is raised to 1 in
            // AppendSampleLabel.
            const uint32_t group = C == 1 ? 1 : points >> std::min(k + 1, 31u);
            for (uint32_t p = 0; p < points; ++p) AppendSampleLabel(categoryTexts.ElementAt(p), f, p, group, k);
        }
        // The number of neighbouring sets that belong to one series combination.
        const uint32_t M = atLeastOne(T) * atLeastOne(V);
        if (!pie && setCount != 1 && (!summary || T >= 2 || V >= 2)) {
            legends.SetSize(setCount);
            bool repeated = false;
            if (!summary && S > 0) {
                for (uint32_t k = 0; k < S; ++k) {
                    const CGGraphField& f = *d.Series().GetAt(k);
                    if (!(f.options & kFieldShow)) continue;
                    const uint32_t group = S == 1 ? 1 : B >> std::min(k + 1, 31u);
                    uint32_t base = 0;
                    // base grows by M - 1 per round, so base + q is q * M, the first set of
                    // combination q: with M = 6, q = 1 lands on set 6.
                    for (uint32_t q = 0; q < B && base + q < setCount; ++q) {
                        CString& label = legends.ElementAt(base + q);
                        AppendSampleLabel(label, f, q, group, k);
                        if (T >= 2 || V >= 2) {
                            if (!(f.options & kFieldSuppressRepeats)) {
                                // Copies the whole label, outer levels included, over the rest of
                                // its block; starting at 1 leaves the source alone.
                                for (uint32_t m = 1; m < M && base + q + m < setCount; ++m)
                                    legends.ElementAt(base + q + m) = label;
                                repeated = true;
                            }
                            base += M - 1;
                        }
                    }
                }
            }
            if (T >= 2 || V >= 2) {
                // Wider than u and negative, so the first set counts as a change and gets its
                // value's name.
                int64_t previous = -1;
                for (uint32_t s = 0; s < setCount; ++s) {
                    CString& label = legends.ElementAt(s);
                    if (V >= 2) {
                        // Statistics run fastest: with 2 values and 3 statistics, sets 0 to 2
                        // belong to value 0, sets 3 to 5 to value 1, and set 6 starts again at 0.
                        const uint32_t u = (s % M) / atLeastOne(T);
                        // Once series texts were repeated on each set the value's name is too;
                        // otherwise it stands only where the value changes.
                        if (repeated || u != previous) appendWord(label, displayText(d.Values(), u));
                        previous = u;
                    }
                    if (T >= 2) appendWord(label, displayText(d.Statistics(), s % T));
                }
            }
        } else if (!pie) {
            // Category texts of a pie are its legends; other charts name their sets.
            if (V <= 1) {
                // Without a statistic the size is 0 and no legend is given.
                legends.SetSize(std::min(setCount, T));
                for (uint32_t s = 0; s < legends.GetSize(); ++s) legends.ElementAt(s) = displayText(d.Statistics(), s);
            } else if (T <= 1) {
                // Reached by a summary with several values and no statistic: its one set takes the
                // first value's name.
                legends.SetSize(std::min(setCount, V));
                for (uint32_t s = 0; s < legends.GetSize(); ++s) legends.ElementAt(s) = displayText(d.Values(), s);
            } else {
                legends.SetSize(std::min(setCount, V * T));
                for (uint32_t u = 0; u < V; ++u)
                    for (uint32_t t = 0; t < T && u * T + t < legends.GetSize(); ++t) {
                        CString text;
                        if (t == 0) {
                            text = displayText(d.Values(), u);
                            text += " ";
                        }
                        text += displayText(d.Statistics(), t);
                        legends.ElementAt(u * T + t) = text;
                    }
            }
        }
    }
}

void CZorvathGraph::RebuildSample() {
    if (!m_chart) return;
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    BuildSampleChart(*m_chart, m_definition);
    // Resized to one pixel narrower and back, so that the chart draws again.
    if (m_chart->m_hWnd) {
        RECT r;
        ::GetWindowRect(m_chart->m_hWnd, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        // With these flags the 0, 0 passed as position is ignored and the stacking order and
        // activation stay as they are.
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        ::SetWindowPos(m_chart->m_hWnd, nullptr, 0, 0, width > 0 ? width - 1 : 0, height, flags);
        ::SetWindowPos(m_chart->m_hWnd, nullptr, 0, 0, width, height, flags);
    }
    SetCursor(old);
}

// Draws the chart, writes it to a file, pastes that into the client and answers the object's
// handle; 0 when there is no chart, page or temporary folder.
LRESULT CZorvathGraph::RenderPicture(LPARAM client) {
    if (!m_chart) return 0;
    CHVGraph& g = *m_chart;
    // This one choice sets the draw mode, the file's extension and its format, which must agree.
    const bool metafile = g.BackdropStyle == 0 || g.BackdropStyle == 4;
    g.SetDrawModeValue(metafile ? GRAPH_DRAW : GRAPH_DRAW_BITMAP);
    g.Redraw();
    if (g.PageHandle() < 0) return 0;
    g.ReadyPageForOutput(g.PageSelection.value);
    // The sample's texts go onto the finished page, so they must come after Redraw and before the
    // file is written.
    if (!m_dataPresent) {
        const int32_t w = g.GetAreaWidth(), h = g.GetAreaHeight();
        ChartEngine().GswSelectFont(2, 0x20, 200);
        g.DrawTextAt(w / 2, h / 2, kCentred, kTop, 0, kSampleCaption);
        g.DrawTextAt(w / 2, h / 2 + g.GetTextHeight(kCentred, 2, kSampleCaption), kCentred, kTop, 0, kSampleNote);
    }
    // The temporary folder alone: no probe file is made there, so no one's file is touched.
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    // A length beyond the buffer is the room needed, not a path that was stored.
    if (length == 0 || length >= MAX_PATH) return 0;
    char path[MAX_PATH + 32];
    // The window handle makes the name: 0x1A2B gives rgf1A2B.wmf. The 32 spare bytes hold the
    // longest such name.
    std::snprintf(path, sizeof path, "%srgf%04X%s", folder,
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_hWnd) & 0xFFFFFFFFu), metafile ? ".wmf" : ".dib");
    g.WriteRegionToFile(0, 0, 0, 0, metafile ? GSW_FORMAT_METAFILE : GSW_FORMAT_DIB, 0, path);
    const GoomObject object = GoomPasteFrom(m_hWnd, static_cast<GoomClient>(client), path);
    // Must wait until the paste has had the file; it runs whether or not an object came back.
    DeleteFileA(path);
    return static_cast<LRESULT>(object);
}
