// The report chart window's messages (repgraph.h): titles, labels, legends, the size
// and values of the data, the lists the property pages offer, selection and binding,
// the block and the picture.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zorvath.h"

namespace {

// Copies a text into a caller's buffer of REPGRAPH_TEXT_SIZE bytes; its length.
int copyOut(LPARAM buffer, const char* text) {
    // Cuts the text to REPGRAPH_TEXT_SIZE - 1 characters, so the terminator always has room. A
    // null text is copied as an empty one. The length returned is that of the copied part, not of
    // the full text.
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out) return 0;
    const size_t n = strnlen(text ? text : "", REPGRAPH_TEXT_SIZE - 1);
    std::memcpy(out, text ? text : "", n);
    out[n] = '\0';
    return static_cast<int>(n);
}

const char* textOf(LPARAM lParam) { return reinterpret_cast<const char*>(lParam); }

// Null means either no chart or an unknown selector; OnSetTitle tells the two apart by testing
// m_chart again.
CString* titleOf(CHVGraph* chart, WPARAM which) {
    if (!chart) return nullptr;
    switch (which) {
    case RG_TITLE_MAIN: return &chart->GraphTitle;
    case RG_TITLE_LEFT: return &chart->LeftTitle;
    case RG_TITLE_BOTTOM: return &chart->BottomTitle;
    default: return nullptr;
    }
}

// The cell of a flat index, or null outside the value table.
double* valueAt(CHVGraph* chart, WPARAM index) {
    if (!chart || chart->NumPoints <= 0) return nullptr;
    const auto points = static_cast<uint32_t>(chart->NumPoints);
    // Values are numbered set by set: with 5 points, index 7 is set 1, point 2.
    const auto set = static_cast<uint32_t>(index / points), point = static_cast<uint32_t>(index % points);
    // NumPoints and NumSets alone prove nothing, as OnSetSize stores them even when it leaves the
    // table empty. The table's own size decides.
    if (set >= chart->GraphData.GetSize() || point >= chart->GraphData.GetPointCount()) return nullptr;
    return &chart->GraphData.GetRow(set).ElementAt(point);
}

LRESULT setText(CHVGraph* chart, CGraphStringArray CGraph::*array, WPARAM index, LPARAM text) {
    // Texts never grow the array: it has to be sized first, which OnSetSize does when data is
    // present. A null text changes nothing and does not clear the entry.
    if (!chart || !text || index >= (chart->*array).GetSize()) return 0;
    (chart->*array).ElementAt(static_cast<uint32_t>(index)) = textOf(text);
    return 1;
}

LRESULT getText(CHVGraph* chart, CGraphStringArray CGraph::*array, WPARAM index, LPARAM buffer) {
    // The answer is 1 for success, not a length, so an empty label differs from an index out of
    // range.
    if (!chart || !buffer || index >= (chart->*array).GetSize()) return 0;
    copyOut(buffer, (chart->*array).GetAt(static_cast<uint32_t>(index)));
    return 1;
}

// The record of a fresh chart.
const uint8_t* freshRecord() {
    // Built once, on the first call, from a temporary chart that is never given a window here. The
    // vector is static, so the pointer stays valid after the call.
    static const std::vector<uint8_t> record = [] {
        std::vector<uint8_t> bytes(kChartRecordSize);
        CHVGraph fresh;
        fresh.SaveSettings(bytes.data());
        return bytes;
    }();
    return record.data();
}

// A field the pages offer: {name, data type, "", 0}.
LRESULT addField(CGGraphFieldList& list, WPARAM type, LPARAM name) {
    // The data type arrives in wParam and the name in lParam. The answer is 1 in every case, so a
    // sender learns nothing from it.
    list.Add(textOf(name), static_cast<int32_t>(type), "", 0);
    return 1;
}

template <class List>
LRESULT emptied(List& list) {
    list.RemoveAll();
    return 1;
}

}  // namespace

LRESULT CZorvathGraph::OnSetTitle(WPARAM which, LPARAM text) {
    CString* title = titleOf(m_chart, which);
    // An unknown title gives -1 and a missing chart 0. An empty title also gives 0, as the result
    // is otherwise the new length.
    if (!title) return m_chart ? -1 : 0;
    *title = textOf(text);
    return title->GetLength();
}

LRESULT CZorvathGraph::OnGetTitle(WPARAM which, LPARAM buffer) {
    const CString* title = titleOf(m_chart, which);
    return title ? copyOut(buffer, *title) : 0;
}

// Point labels and legend texts share one pair of helpers; the member pointer picks the array.
LRESULT CZorvathGraph::OnSetPointLabel(WPARAM index, LPARAM text) { return setText(m_chart, &CGraph::LabelText, index, text); }
LRESULT CZorvathGraph::OnGetLabel(WPARAM index, LPARAM buffer) { return getText(m_chart, &CGraph::LabelText, index, buffer); }
LRESULT CZorvathGraph::OnSetLegendText(WPARAM index, LPARAM text) { return setText(m_chart, &CGraph::LegendText, index, text); }
LRESULT CZorvathGraph::OnGetLegend(WPARAM index, LPARAM buffer) { return getText(m_chart, &CGraph::LegendText, index, buffer); }

LRESULT CZorvathGraph::OnSetSize(WPARAM, LPARAM size) {
    if (!m_chart) return 0;
    CHVGraph& g = *m_chart;
    // The old size is packed before anything changes, sets in the high half and points in the low.
    // The casts keep a negative count from spilling over: -1 points fills just the low 16 bits.
    const LRESULT old = (static_cast<LRESULT>(static_cast<uint16_t>(g.NumSets)) << 16) | static_cast<uint16_t>(g.NumPoints);
    const auto points = static_cast<int16_t>(LOWORD(size)), sets = static_cast<int16_t>(HIWORD(size));
    // The counts are stored as sent, even when negative; only the sizes used for the arrays are
    // raised to 0.
    g.NumPoints = points;
    g.NumSets = sets;
    const uint32_t p = points > 0 ? static_cast<uint32_t>(points) : 0, s = sets > 0 ? static_cast<uint32_t>(sets) : 0;
    // These two types name their points in the legend. The type therefore has to be set before the
    // size, since OnSetGraphType does not reshape the arrays.
    const bool pie = g.GraphType == 1 || g.GraphType == 2;
    g.GraphData.RemoveAll();
    g.LabelText.RemoveAll();
    g.LegendText.RemoveAll();
    // Without data the table and texts stay empty and just the counts remain. With 5 points and 3
    // sets there are 5 labels and 3 legend texts; a pie gets 5 legend texts and no labels, and a
    // single set otherwise gets no legend.
    if (m_dataPresent) {
        g.GraphData.Resize(s, p);
        if (!pie) g.LabelText.SetSize(p);
        if (pie) g.LegendText.SetSize(p);
        else if (s >= 2) g.LegendText.SetSize(s);
    }
    return old;
}

LRESULT CZorvathGraph::OnGetSize(WPARAM, LPARAM) {
    if (!m_chart) return 0;
    return (static_cast<LRESULT>(static_cast<uint16_t>(m_chart->NumSets)) << 16) |
           static_cast<uint16_t>(m_chart->NumPoints);
}

LRESULT CZorvathGraph::OnSetValue(WPARAM index, LPARAM value) {
    double* cell = valueAt(m_chart, index);
    // lParam is the address of a double, not the value itself, which would not fit in a message on
    // 32-bit Windows.
    if (!cell || !value) return 0;
    *cell = *reinterpret_cast<const double*>(value);
    return 1;
}

LRESULT CZorvathGraph::OnGetValue(WPARAM index, LPARAM value) {
    const double* cell = valueAt(m_chart, index);
    if (!cell || !value) return 0;
    *reinterpret_cast<double*>(value) = *cell;
    return 1;
}

LRESULT CZorvathGraph::OnAddRowField(WPARAM type, LPARAM name) { return addField(m_rowFields, type, name); }
LRESULT CZorvathGraph::OnClearRowFields(WPARAM, LPARAM) { return emptied(m_rowFields); }
LRESULT CZorvathGraph::OnAddSeriesField(WPARAM type, LPARAM name) { return addField(m_seriesFields, type, name); }
LRESULT CZorvathGraph::OnClearSeriesFields(WPARAM, LPARAM) { return emptied(m_seriesFields); }
LRESULT CZorvathGraph::OnAddValueField(WPARAM type, LPARAM name) { return addField(m_valueFields, type, name); }
LRESULT CZorvathGraph::OnClearValueFields(WPARAM, LPARAM) { return emptied(m_valueFields); }
LRESULT CZorvathGraph::OnAddStat(WPARAM type, LPARAM name) { return addField(m_stats, type, name); }
LRESULT CZorvathGraph::OnClearStats(WPARAM, LPARAM) { return emptied(m_stats); }

LRESULT CZorvathGraph::OnGetSelected(WPARAM, LPARAM) { return m_selected; }

LRESULT CZorvathGraph::OnSetSelected(WPARAM value, LPARAM) {
    const int32_t old = m_selected;
    m_selected = static_cast<int32_t>(value);
    // Bound charts show no handles, so selecting one changes nothing on screen.
    if (old != m_selected && m_chart && !m_bound) {
        RECT c;
        ::GetClientRect(m_hWnd, &c);
        const RECT top = {c.left, c.top, c.right, c.top + 6}, bottom = {c.left, c.bottom - 6, c.right, c.bottom};
        // TRUE erases the strip first, which removes handles when the selection goes. UpdateWindow
        // then paints at once without waiting for the message queue.
        InvalidateRect(m_hWnd, &top, TRUE);
        InvalidateRect(m_hWnd, &bottom, TRUE);
        ::UpdateWindow(m_hWnd);
    }
    return old;
}

LRESULT CZorvathGraph::OnGetBound(WPARAM, LPARAM) { return m_bound; }

LRESULT CZorvathGraph::OnSetBound(WPARAM value, LPARAM) {
    // The answer is 1 when the chart was not bound before, which is the reverse of the old value.
    const bool wasClear = m_bound == 0;
    m_bound = static_cast<int32_t>(value);
    // Passes the new state to the chart and recomputes its sample word, but redraws nothing; that
    // takes a WM_RG_REDRAW.
    SetBoundFlags(m_bound);
    return wasClear ? 1 : 0;
}

LRESULT CZorvathGraph::OnNothing(WPARAM, LPARAM) { return 0; }

LRESULT CZorvathGraph::OnAddSource(WPARAM, LPARAM text) {
    m_sources.Add(textOf(text));
    return 1;
}
LRESULT CZorvathGraph::OnClearSources(WPARAM, LPARAM) { return emptied(m_sources); }

LRESULT CZorvathGraph::OnSetSourceName(WPARAM, LPARAM text) {
    if (!text) return 0;
    m_definition.SetName(textOf(text));
    return 1;
}

LRESULT CZorvathGraph::OnGetSourceName(WPARAM, LPARAM buffer) {
    copyOut(buffer, m_definition.GetName());
    return 1;
}

LRESULT CZorvathGraph::OnSetNotify(WPARAM, LPARAM callback) {
    const RepGraphNotifyProc old = m_notify;
    // Stored before Notify, so the new callback is the first to hear of it. A null callback sends
    // this and later events to the parent window. The old one is returned so that a caller can put
    // it back.
    m_notify = reinterpret_cast<RepGraphNotifyProc>(callback);
    Notify(RG_NOTIFY_CALLBACK_SET);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT CZorvathGraph::OnGetSource(WPARAM fallBack, LPARAM buffer) {
    // Emptied first, so a caller that gets 0 still holds a terminated string.
    if (auto* out = reinterpret_cast<char*>(buffer)) out[0] = '\0';
    if (m_currentSource.IsEmpty()) {
        if (!fallBack || m_sources.GetSize() == 0) return 0;
        // The fallback is remembered: after one call with a nonzero wParam, later calls without it
        // return the same source, even once OnClearSources has emptied the list.
        m_currentSource = m_sources.GetAt(0);
    }
    copyOut(buffer, m_currentSource);
    return 1;
}

LRESULT CZorvathGraph::OnRenderPicture(WPARAM, LPARAM client) { return RenderPicture(client); }

LRESULT CZorvathGraph::OnRedraw(WPARAM, LPARAM) {
    if (m_chart) m_chart->Redraw();
    if (!m_bound) RebuildSample();
    return 1;
}

// Cast to 16 unsigned bits, so a negative type does not come back as a negative result.
LRESULT CZorvathGraph::OnGetGraphType(WPARAM, LPARAM) { return m_chart ? static_cast<uint16_t>(m_chart->GraphType) : 0; }

LRESULT CZorvathGraph::OnSetGraphType(WPARAM type, LPARAM) {
    if (!m_chart) return 0;
    const int16_t old = m_chart->GraphType;
    m_chart->GraphType = static_cast<int16_t>(type);
    return static_cast<uint16_t>(old);
}

// The handle passes to the sender, who has to free it. 0 means there was no chart, no definition
// to store or no memory.
LRESULT CZorvathGraph::OnSaveBlock(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(SaveBlock()); }

LRESULT CZorvathGraph::OnLoadBlock(WPARAM handle, LPARAM) {
    auto block = reinterpret_cast<HGLOBAL>(handle);
    // The block stays the sender's: it is locked and unlocked here but not freed, unlike the one
    // in OnSetSourceDefinition.
    if (!m_chart || !block) return 0;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return 0;
    const size_t size = GlobalSize(block);
    // A block too short for its record and definition is refused whole.
    const bool taken = size >= GRE_CHART_BLOCK_MIN && LoadBlock(bytes, size);
    if (taken) {
        if (!m_bound) {
            // The window may be shared by several charts: without its own data a chart
            // must never show the values of the one drawn before it.
            m_chart->DataReset(9);
            m_chart->RandomData.changed = 0;
            // A chart never given settings (its record of no version) is drawn as a
            // fresh chart, not with the settings of the chart drawn before it.
            if (!m_chart->LoadSettings(bytes)) m_chart->LoadSettings(freshRecord());
        } else {
            // A bound chart keeps its data, and here a record that LoadSettings turns down is not
            // replaced by the fresh one.
            m_chart->LoadSettings(bytes);
        }
    }
    // Reached for refused blocks too, so each successful lock is undone.
    GlobalUnlock(block);
    return taken ? 1 : 0;
}

LRESULT CZorvathGraph::OnGetMouse(WPARAM, LPARAM keys) {
    if (!keys) return 0;
    *reinterpret_cast<int16_t*>(keys) = static_cast<int16_t>(m_mouseKeys);
    // Both coordinates are cut to 16 bits and have to be read back as signed: x = -5, y = 10
    // travels as 0x000AFFFB.
    return static_cast<LRESULT>(MAKELONG(static_cast<uint16_t>(m_mouseX), static_cast<uint16_t>(m_mouseY)));
}

LRESULT CZorvathGraph::OnSetSourceDefinition(WPARAM, LPARAM handle) {
    auto block = reinterpret_cast<HGLOBAL>(handle);
    if (!block) return 1;
    if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block))) {
        // Goes into the edit definition and leaves the working one, which SaveBlock writes, as it
        // is. The result is not passed on, so the sender gets 1 either way.
        m_editDefinition.ReadBlock(bytes, GlobalSize(block));
        GlobalUnlock(block);
    }
    // This message takes over the handle and frees it even when the lock or the read failed. The
    // sender must not use it afterwards.
    GlobalFree(block);
    return 1;
}

LRESULT CZorvathGraph::OnSetHasData(WPARAM value, LPARAM) {
    const int32_t old = m_dataPresent;
    m_dataPresent = static_cast<int32_t>(value);
    UpdateSampleWord();
    // Relies on m_dataPresent being 0 already: OnSetSize then drops the old values and texts and
    // keeps only the counts, 5 points and 1 set.
    if (m_bound && m_dataPresent == 0) OnSetSize(0, MAKELONG(5, 1));
    return old;
}

// A nonzero wParam picks the number pictures, 0 the date pictures; OnAddLabel chooses in the same
// way.
LRESULT CZorvathGraph::OnClearLabels(WPARAM numbers, LPARAM) { return emptied(numbers ? m_numberPictures : m_datePictures); }

LRESULT CZorvathGraph::OnAddLabel(WPARAM numbers, LPARAM text) {
    (numbers ? m_numberPictures : m_datePictures).Add(textOf(text));
    return 1;
}

LRESULT CZorvathGraph::OnSetContext(WPARAM, LPARAM context) {
    m_context = reinterpret_cast<HEC>(context);
    return 1;
}

LRESULT CZorvathGraph::OnGetHelpId(WPARAM, LPARAM) { return m_helpId; }

LRESULT CZorvathGraph::OnGetLoadNote(WPARAM size, LPARAM buffer) {
    const std::string note = m_chart ? m_chart->LoadNote() : std::string();
    // The test for size 0 has to come before the subtraction below, which would otherwise wrap to
    // a huge number.
    if (note.empty() || !buffer || size == 0) return 0;
    // One byte is kept for the terminator: a note of 20 characters in a buffer of 10 gives 9
    // characters and the answer 9. Here the sender states the buffer size, while copyOut relies on
    // the fixed one.
    const size_t n = std::min<size_t>(note.size(), size - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), note.data(), n);
    reinterpret_cast<char*>(buffer)[n] = 0;
    return static_cast<LRESULT>(n);
}
