// The report chart window against real windows: creation records, the message
// protocol, notifications, its block, the sample chart and the page picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dib_capture.h"
#include "window_capture.h"
#include "ferrity.h"
#include "greproto.h"
#include "zorvath.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A parent that keeps the WM_COMMAND it is sent.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;
// What the parent answers to WM_COMMAND. Notify has to hand this value back to its caller, so a
// test sets a number it can recognise.
LRESULT g_commandAnswer = 0;
// Commands are kept in a global because a window procedure has no other tie to the test. The list
// outlives a test, so one that counts commands clears it first.
LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) {
        g_commands.emplace_back(wp, lp);
        return g_commandAnswer;
    }
    return DefWindowProcA(w, m, wp, lp);
}

std::vector<uint16_t> g_notified;
// The answer is 70 plus the code, which shows both that the callback was asked and which code it
// got: code 2 comes back as 72.
int32_t CALLBACK Notified(HWND, uint16_t code) {
    g_notified.push_back(code);
    return 70 + code;
}

// Registers both window classes. The checks in the constructor are reported against whichever test
// creates the first window.
struct Classes {
    Classes() {
        EXPECT_NE(RegisterRepGraphClass(), 0);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "RepGraphTestParent";
        RegisterClassA(&wc);
    }
};

}  // namespace

// The local static runs the registration once per process, however many windows are made;
// registering the same class name again would fail. It stands outside the unnamed namespace, so
// other test files can link to it.
void EnsureRepGraphClassForTests() { static Classes classes; }

namespace {

// A report chart block: a record of the chart, frame fields, a definition.
Bytes MakeBlock(const CHVGraph& chart, const CGGraphDefinition& d, int16_t frame = 0, COLORREF brush = 0,
                bool brushDefined = false) {
    // Filled with zeros, so bytes that no writer touches have a known value when blocks are
    // compared whole.
    Bytes b(kChartRecordSize + d.GetBlockSize(), 0);
    chart.SaveSettings(b.data());
    // The frame fields go in after the chart's record, so they stand whatever SaveSettings puts
    // there. They are copied as bytes, which needs no alignment of the offsets.
    std::memcpy(b.data() + GRE_CHART_BORDER_STYLE_AT, &frame, 2);
    const int32_t defined = brushDefined ? 1 : 0;
    std::memcpy(b.data() + GRE_CHART_BORDER_OPTION_AT, &defined, 4);
    // The brush is kept as three 32-bit words: style, colour and hatch. A LOGBRUSH would not do,
    // since its hatch member is as wide as a pointer and the layout would change between 32-bit
    // and 64-bit builds.
    const int32_t desc[3] = {BS_SOLID, static_cast<int32_t>(brush), 0};
    std::memcpy(b.data() + GRE_CHART_BORDER_SETTING_AT, desc, sizeof desc);
    d.WriteBlock(b.data() + GRE_CHART_DEFINITION_AT);
    return b;
}

// The caller owns the handle and frees it, except where it is given to a message that takes the
// block over.
HGLOBAL Global(const Bytes& b) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.size());
    std::memcpy(GlobalLock(h), b.data(), b.size());
    GlobalUnlock(h);
    return h;
}

// Copies as many bytes as GlobalSize reports. The handle remains the caller's to free.
Bytes BytesOf(HGLOBAL h) {
    Bytes b(GlobalSize(h));
    std::memcpy(b.data(), GlobalLock(h), b.size());
    GlobalUnlock(h);
    return b;
}

// Owns a report chart window of 320 by 240 and, unless told otherwise, a parent that records its
// commands. Tests reach the C++ object and its chart through the handle.
class Window {
public:
    explicit Window(DWORD style = WS_VISIBLE, const RepGraphCreate* create = nullptr, bool parented = true) {
        EnsureRepGraphClassForTests();
        if (parented)
            parent_ = CreateWindowA("RepGraphTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        // A creation record travels as the create parameter, and the style bit tells the window
        // that there is one to read. The child id 77 comes back in the low word of each
        // WM_COMMAND; a window without a parent is a popup and has no id.
        hwnd = CreateWindowExA(0, GRE_CHART_CLASS, "", (parented ? WS_CHILD : WS_POPUP) | WS_CLIPSIBLINGS | style |
                                   (create ? REPGRAPH_STYLE_CREATE_RECORD : 0),
                               10, 10, 320, 240, parent_, parented ? reinterpret_cast<HMENU>(INT_PTR{77}) : nullptr,
                               GetModuleHandleA(nullptr), const_cast<RepGraphCreate*>(create));
    }
    ~Window() {
        // The chart window goes before its parent, since destroying the parent would take the
        // child along and leave hwnd stale. A test that destroys the window itself sets hwnd to
        // null, so that it is not destroyed twice.
        if (hwnd) DestroyWindow(hwnd);
        if (parent_) DestroyWindow(parent_);
    }
    LRESULT send(UINT m, WPARAM w = 0, LPARAM l = 0) const { return SendMessageA(hwnd, m, w, l); }
    LRESULT send(UINT m, WPARAM w, const void* l) const { return send(m, w, reinterpret_cast<LPARAM>(l)); }
    // The cast checks nothing, so hwnd must still be a live report chart window. After
    // DestroyWindow this must not be called.
    CZorvathGraph* object() const { return static_cast<CZorvathGraph*>(CWnd::FromHandlePermanent(hwnd)); }
    CHVGraph& chart() const { return *object()->m_chart; }
    HWND hwnd = nullptr;

private:
    HWND parent_ = nullptr;
};

std::string Get(const Window& w, UINT message, WPARAM index, LRESULT* result = nullptr) {
    char buffer[REPGRAPH_TEXT_SIZE + 8];
    // The buffer is eight bytes longer than the text size and filled with a marker, so a write
    // past the 80 allowed bytes shows up as a changed marker at index 80.
    std::memset(buffer, 'z', sizeof buffer);
    const LRESULT r = w.send(message, index, buffer);
    if (result) *result = r;
    EXPECT_EQ(buffer[REPGRAPH_TEXT_SIZE], 'z') << "at most 80 bytes are written";
    return r || message == WM_RG_GET_SOURCE ? std::string(buffer) : std::string("<none>");
}

// One category, one value and one statistic. Tests that compute a block's size or damage its
// counts rely on there being exactly three entries.
CGGraphDefinition CityDefinition() {
    CGGraphDefinition d;
    d.SetName("[Report]");
    d.AddCategory("City()", 2);
    d.AddValue("Amount()");
    d.AddStatistic("Sum");
    return d;
}

}  // namespace

TEST(ReportChartWindow, CreationRecordsBindAndLoadTheirBlock) {
    CHVGraph settings;
    settings.GraphType = 3;
    settings.GraphTitle = "Sales";
    const Bytes block = MakeBlock(settings, CityDefinition(), 2, RGB(0, 0, 255), true);
    HGLOBAL handle = Global(block);
    Bytes shortBlock = block;
    // One byte under the smallest accepted size, so that the length check is tested right at its
    // limit.
    shortBlock.resize(GRE_CHART_BLOCK_MIN - 1);
    HGLOBAL shortHandle = Global(shortBlock);
    RepGraphBlockRef present{1, handle}, absent{0, handle}, none{1, nullptr}, tooShort{1, shortHandle};
    const struct {
        const char* what;
        RepGraphCreate record;
        bool useRecord;
        int32_t bound;
        int16_t frame;
        const char* source;
        int16_t type;
    } cases[] = {
        {"no record", {}, false, 0, 0, "", 4},
        {"unbound with a block", {0, 0, &present}, true, 0, 2, "[Report]", 3},
        {"bound with a block", {0, RG_CREATE_BOUND, &present}, true, 1, 2, "[Report]", 3},
        {"a block reference that says absent", {0, RG_CREATE_BOUND, &absent}, true, 1, 0, "", 4},
        {"a null block", {0, 0, &none}, true, 0, 0, "", 4},
        {"no reference", {0, RG_CREATE_BOUND, nullptr}, true, 1, 0, "", 4},
        {"a block too short", {0, 0, &tooShort}, true, 0, 0, "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w(WS_VISIBLE, c.useRecord ? &c.record : nullptr);
        ASSERT_NE(w.hwnd, nullptr);
        EXPECT_EQ(w.send(WM_RG_GET_BOUND), c.bound);
        EXPECT_EQ(w.object()->m_frameStyle, c.frame);
        EXPECT_EQ(Get(w, WM_RG_GET_SOURCE_NAME, 0), c.source);
        EXPECT_EQ(w.send(WM_RG_GET_GRAPH_TYPE), c.type);
        EXPECT_EQ(w.chart().m_ownerBound, c.bound);
        EXPECT_EQ(w.chart().m_sample, c.bound ? 0 : 1) << "only an unbound chart without data is a sample";
        HWND child = GetDlgItem(w.hwnd, REPGRAPH_CHART_ID);
        ASSERT_EQ(child, w.chart().m_hWnd);
        RECT r;
        GetWindowRect(child, &r);
        // GetWindowRect gives screen coordinates. Both corners are mapped to the client area of
        // the report chart window before they are compared.
        MapWindowPoints(nullptr, w.hwnd, reinterpret_cast<POINT*>(&r), 2);
        // The chart child lies inside the frame and under a band of 6 pixels. With a frame of 2 it
        // starts at 2, 8 and measures 316 by 230: 320 less 4, and 240 less 4 and 6.
        const int f = c.frame;
        EXPECT_EQ(r.left, f);
        EXPECT_EQ(r.top, f + 6);
        EXPECT_EQ(r.right - r.left, 320 - 2 * f);
        EXPECT_EQ(r.bottom - r.top, 240 - 2 * f - 6);
    }
    // The same handle served several windows in turn, so creating a window from a record must
    // leave the block to its owner.
    GlobalFree(handle);
    GlobalFree(shortHandle);
}

TEST(ReportChartWindow, MessagesAnswerAndAct) {
    Window w;
    CHVGraph& g = w.chart();
    // Titles.
    EXPECT_EQ(w.send(WM_RG_SET_TITLE, RG_TITLE_LEFT, "Amount"), 6);
    EXPECT_EQ(w.send(WM_RG_SET_TITLE, 3, "x"), -1);
    EXPECT_EQ(Get(w, WM_RG_GET_TITLE, RG_TITLE_LEFT), "Amount");
    EXPECT_EQ(std::string(g.LeftTitle), "Amount");
    LRESULT r = 0;
    EXPECT_EQ(Get(w, WM_RG_GET_TITLE, 7, &r), "<none>");
    EXPECT_EQ(r, 0);
    const std::string longTitle(200, 't');
    w.send(WM_RG_SET_TITLE, RG_TITLE_MAIN, longTitle.c_str());
    // Of the 200 characters 79 come back, which with the closing zero fill the 80 bytes. The
    // result counts the characters without the zero.
    EXPECT_EQ(Get(w, WM_RG_GET_TITLE, RG_TITLE_MAIN, &r), std::string(79, 't'));
    EXPECT_EQ(r, 79);

    // Sizes, values, labels, legends: nothing is sized without data.
    w.send(WM_RG_SET_SIZE, 0, MAKELONG(4, 2));
    // The size is remembered even without data, but no arrays are made for it. That is why the
    // same size is sent again once the data flag is on.
    EXPECT_EQ(w.send(WM_RG_GET_SIZE), MAKELONG(4, 2));
    EXPECT_EQ(g.GraphData.GetSize(), 0u);
    const double v = 7.5;
    EXPECT_EQ(w.send(WM_RG_SET_VALUE, 1, &v), 0);
    EXPECT_EQ(w.send(WM_RG_SET_HAS_DATA, 1), 0);
    EXPECT_EQ(w.chart().m_sample, 0);
    EXPECT_EQ(w.send(WM_RG_SET_SIZE, 0, MAKELONG(4, 2)), MAKELONG(4, 2));
    EXPECT_EQ(g.GraphData.GetSize(), 2u);
    EXPECT_EQ(g.LabelText.GetSize(), 4u);
    EXPECT_EQ(g.LegendText.GetSize(), 2u);
    // Values are numbered set by set. With 4 points, index 5 is set 1, point 1, as 5 / 4 is 1 with
    // 1 left over. Two sets end at index 7, so 8 is refused.
    EXPECT_EQ(w.send(WM_RG_SET_VALUE, 5, &v), 1);
    EXPECT_EQ(g.GraphData.GetRow(1).GetAt(1), 7.5);
    double back = 0;
    EXPECT_EQ(w.send(WM_RG_GET_VALUE, 5, &back), 1);
    EXPECT_EQ(back, 7.5);
    EXPECT_EQ(w.send(WM_RG_SET_VALUE, 8, &v), 0) << "set 2 of 2";
    EXPECT_EQ(w.send(WM_RG_SET_VALUE, 0, LPARAM{0}), 0);
    EXPECT_EQ(w.send(WM_RG_SET_POINT_LABEL, 3, "Dallas"), 1);
    EXPECT_EQ(w.send(WM_RG_SET_POINT_LABEL, 4, "beyond"), 0);
    EXPECT_EQ(g.LabelText.GetSize(), 4u) << "the labels do not grow";
    EXPECT_EQ(Get(w, WM_RG_GET_LABEL, 3), "Dallas");
    EXPECT_EQ(w.send(WM_RG_SET_LEGEND_TEXT, 1, "2025"), 1);
    EXPECT_EQ(Get(w, WM_RG_GET_LEGEND, 1), "2025");
    EXPECT_EQ(w.send(WM_RG_SET_LEGEND_TEXT, 2, "x"), 0);
    EXPECT_EQ(w.send(WM_RG_SET_LEGEND_TEXT, 0, LPARAM{0}), 0);
    // One set of a bar chart has no legends; a pie takes one per point and no labels.
    w.send(WM_RG_SET_SIZE, 0, MAKELONG(3, 1));
    EXPECT_EQ(g.LegendText.GetSize(), 0u);
    EXPECT_EQ(w.send(WM_RG_SET_GRAPH_TYPE, 1), 4);
    w.send(WM_RG_SET_SIZE, 0, MAKELONG(3, 1));
    EXPECT_EQ(g.LegendText.GetSize(), 3u);
    EXPECT_EQ(g.LabelText.GetSize(), 0u);
    EXPECT_EQ(w.send(WM_RG_GET_GRAPH_TYPE), 1);
    w.send(WM_RG_SET_SIZE, 0, MAKELONG(0, 1));
    // With 0 points an index cannot be split into set and point, so writing and reading both
    // answer 0.
    EXPECT_EQ(w.send(WM_RG_SET_VALUE, 0, &v), 0) << "no points";
    EXPECT_EQ(w.send(WM_RG_GET_VALUE, 0, &back), 0);

    // Selection, binding.
    EXPECT_EQ(w.send(WM_RG_SET_SELECTED, 1), 0);
    EXPECT_EQ(w.send(WM_RG_GET_SELECTED), 1);
    // This message answers whether the state changed: 1 the first time, 0 when it was bound
    // already. The messages for selection and for data answer the earlier state instead.
    EXPECT_EQ(w.send(WM_RG_SET_BOUND, 1), 1);
    EXPECT_EQ(w.send(WM_RG_SET_BOUND, 1), 0);
    EXPECT_EQ(g.m_ownerBound, 1);
    EXPECT_EQ(w.send(WM_RG_SET_HAS_DATA, 0), 1);
    EXPECT_EQ(w.send(WM_RG_GET_SIZE), MAKELONG(5, 1)) << "a bound chart without data has 5 points, 1 set";
    EXPECT_EQ(w.send(WM_USER + 118), 0);

    // Lists for the pages, sources.
    EXPECT_EQ(w.send(WM_RG_ADD_ROW_FIELD, 2, "City()"), 1);
    EXPECT_EQ(w.send(WM_RG_ADD_SERIES_FIELD, 1, "Date()"), 1);
    EXPECT_EQ(w.send(WM_RG_ADD_VALUE_FIELD, 0, "Amount()"), 1);
    EXPECT_EQ(w.send(WM_RG_ADD_STAT, 0, "Sum"), 1);
    EXPECT_EQ(w.send(WM_RG_ADD_LABEL, 1, "#,##0"), 1);
    EXPECT_EQ(w.send(WM_RG_ADD_LABEL, 0, "m/d/yy"), 1);
    CZorvathGraph& z = *w.object();
    EXPECT_EQ(z.m_rowFields.GetAt(0)->dataType, 2);
    EXPECT_EQ(z.m_seriesFields.GetCount() + z.m_valueFields.GetCount() + z.m_stats.GetCount(), 3u);
    EXPECT_EQ(std::string(z.m_numberPictures.GetAt(0)), "#,##0");
    for (UINT clear : {WM_RG_CLEAR_ROW_FIELDS, WM_RG_CLEAR_SERIES_FIELDS, WM_RG_CLEAR_VALUE_FIELDS, WM_RG_CLEAR_STATS})
        EXPECT_EQ(w.send(clear), 1);
    // The parameter picks the list of pictures: 1 for numbers, 0 for dates. Clearing one must
    // leave the other, so the date picture is still there below.
    EXPECT_EQ(w.send(WM_RG_CLEAR_LABELS, 1), 1);
    EXPECT_EQ(z.m_rowFields.GetCount() + z.m_stats.GetCount() + z.m_numberPictures.GetSize(), 0u);
    EXPECT_EQ(z.m_datePictures.GetSize(), 1u);
    EXPECT_EQ(Get(w, WM_RG_GET_SOURCE, 0, &r), "");
    EXPECT_EQ(r, 0) << "no current source, no fall-back";
    EXPECT_EQ(Get(w, WM_RG_GET_SOURCE, 1, &r), "");
    EXPECT_EQ(r, 0) << "an empty list gives none";
    w.send(WM_RG_ADD_SOURCE, 0, "[Report]");
    w.send(WM_RG_ADD_SOURCE, 0, "Sales by city");
    // With 1 the window may fall back on the first entry of its list, which gives "[Report]" and
    // not the second source. The call with 0 that follows then finds that entry too, although 0
    // gave nothing before.
    EXPECT_EQ(Get(w, WM_RG_GET_SOURCE, 1, &r), "[Report]");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Get(w, WM_RG_GET_SOURCE, 0, &r), "[Report]");
    EXPECT_EQ(w.send(WM_RG_CLEAR_SOURCES), 1);
    EXPECT_EQ(w.send(WM_RG_SET_SOURCE_NAME, 0, "Sales by city"), 1);
    EXPECT_EQ(w.send(WM_RG_SET_SOURCE_NAME, 0, LPARAM{0}), 0);
    EXPECT_EQ(Get(w, WM_RG_GET_SOURCE_NAME, 0), "Sales by city");

    // The definition the pages edit arrives in a block that the window frees.
    const CGGraphDefinition d = CityDefinition();
    Bytes defBlock(d.GetBlockSize());
    d.WriteBlock(defBlock.data());
    // The handle passes to the window, so the test must not free it. A null handle is accepted as
    // well, as the second call shows.
    EXPECT_EQ(w.send(WM_RG_SET_SOURCE_DEFINITION, 0, reinterpret_cast<LPARAM>(Global(defBlock))), 1);
    EXPECT_EQ(z.m_editDefinition, d);
    EXPECT_EQ(w.send(WM_RG_SET_SOURCE_DEFINITION, 0, LPARAM{0}), 1);

    // Mouse, context, help.
    SendMessageA(w.hwnd, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(12, 34));
    int16_t keys = 0;
    // The point is the result and the key flags go through the pointer. Without a pointer the
    // message answers 0, not the point.
    EXPECT_EQ(w.send(WM_RG_GET_MOUSE, 0, &keys), MAKELONG(12, 34));
    EXPECT_EQ(keys, MK_SHIFT);
    EXPECT_EQ(w.send(WM_RG_GET_MOUSE, 0, LPARAM{0}), 0);
    EXPECT_EQ(w.send(WM_RG_SET_CONTEXT, 0, LPARAM{0x5150}), 1);
    EXPECT_EQ(reinterpret_cast<LPARAM>(z.m_context), 0x5150);
    EXPECT_EQ(w.send(WM_RG_GET_HELP_ID), 0);
    EXPECT_EQ(w.send(WM_RG_REDRAW), 1);
}

TEST(ReportChartWindow, SelectionDrawsSizingHandlesOnlyOnAnUnboundWindow) {
    Window w;
    // The window must have painted once before the first reading, or the corner would not yet show
    // its normal colour.
    PumpMessages();
    const auto corner = [&] {
        HDC dc = GetDC(w.hwnd);
        // 6 by 6 pixels of three bytes make 108. Any other size means the capture failed, and the
        // value returned then has its high byte set, which no RGB colour has.
        const std::vector<uint8_t> rgb = CaptureRgb(dc, 0, 0, 6, 6);
        ReleaseDC(w.hwnd, dc);
        return rgb.size() == 108 ? RGB(rgb[0], rgb[1], rgb[2]) : COLORREF{0xFFFFFFFF};
    };
    const COLORREF face = corner();
    EXPECT_NE(face, RGB(0, 0, 0));
    EXPECT_EQ(w.send(WM_RG_SET_SELECTED, 1), 0);
    // No messages are pumped between selecting and reading, so the handles must be drawn by the
    // message itself and not by a later paint.
    EXPECT_EQ(corner(), RGB(0, 0, 0)) << "the top-left handle's frame, drawn at once";
    EXPECT_EQ(w.send(WM_RG_SET_SELECTED, 0), 1);
    EXPECT_EQ(corner(), face) << "the band is erased again";
    w.send(WM_RG_SET_BOUND, 1);
    w.send(WM_RG_SET_SELECTED, 1);
    // Here the queue is pumped first, so that a handle drawn by a late paint would be seen too.
    PumpMessages();
    EXPECT_EQ(corner(), face) << "a bound window shows no handles";
}

TEST(ReportChartWindow, NotificationsGoToTheCallbackOrTheParent) {
    Window w;
    g_commands.clear();
    g_commandAnswer = 5;
    EXPECT_EQ(w.object()->Notify(RG_NOTIFY_HELP), 5);
    ASSERT_EQ(g_commands.size(), 1u);
    // A notification is sent like a control's: the code in the high word, the child id 77 in the
    // low word and the window's handle as the second parameter.
    EXPECT_EQ(g_commands[0].first, (WPARAM{RG_NOTIFY_HELP} << 16) | 77);
    EXPECT_EQ(g_commands[0].second, reinterpret_cast<LPARAM>(w.hwnd));
    SendMessageA(w.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    SendMessageA(w.chart().m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    ASSERT_EQ(g_commands.size(), 3u);
    EXPECT_EQ(HIWORD(g_commands[1].first), RG_NOTIFY_LEFT_DOWN);
    EXPECT_EQ(HIWORD(g_commands[2].first), RG_NOTIFY_RIGHT_UP) << "the chart child's mouse too";
    EXPECT_EQ(w.object()->m_mouseX, 5);
    // The chart child got the point 5, 6 in its own client area. Without a frame it starts at 0, 6
    // in the window, so the stored point is 5, 12.
    EXPECT_EQ(w.object()->m_mouseY, 6 + 6) << "in the window's client, under the 6-pixel band";
    // The press of the left button was sent without a release, so a mouse capture it started would
    // otherwise last into later tests.
    ReleaseCapture();

    g_notified.clear();
    EXPECT_EQ(w.send(WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(&Notified)), 0);
    // Setting the callback is itself notified, through the new callback. A callback must therefore
    // be ready to run before the message returns.
    EXPECT_EQ(g_notified, std::vector<uint16_t>{RG_NOTIFY_CALLBACK_SET});
    EXPECT_EQ(w.object()->Notify(RG_NOTIFY_FILL_ROWS), 72);
    EXPECT_EQ(w.object()->m_lastNotification, RG_NOTIFY_FILL_ROWS);
    EXPECT_EQ(g_commands.size(), 3u) << "not the parent while a callback is set";
    // Destroyed by hand so that the last notification can be read while the test still runs;
    // clearing hwnd then keeps the destructor from using the dead handle.
    DestroyWindow(w.hwnd);
    w.hwnd = nullptr;
    EXPECT_EQ(g_notified.back(), RG_NOTIFY_DESTROYING);

    // Without callback and parent: 0, and a change still rebuilds the sample.
    Window alone(WS_VISIBLE, nullptr, false);
    alone.send(WM_RG_SET_SOURCE_NAME, 0, "x");
    CGGraphDefinition d = CityDefinition();
    d.Categories().RemoveAll();
    d.AddValue("Count()");
    // The definition is put in place directly, which rebuilds nothing. Notify does that for the
    // change code, even with nobody to tell: without categories each of the two values, Amount()
    // and Count(), becomes a point.
    alone.object()->m_definition = d;
    EXPECT_EQ(alone.object()->Notify(RG_NOTIFY_CHANGED), 0);
    EXPECT_EQ(alone.chart().NumPoints, 2) << "two values, rebuilt as a sample";
}

namespace {

// Real mouse input: the left button pressed and let go `clicks` times at a point of the
// screen.
void ClickAt(POINT screen, int clicks) {
    SetCursorPos(screen.x, screen.y);
    // Absolute mouse input counts from 0 to 65535 across the primary screen. Dividing by the size
    // less one puts the last pixel at the end of the range: on a screen 1920 wide, x = 1919 gives
    // 65535. The point must lie on that screen.
    const int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
    std::vector<INPUT> inputs;
    for (int i = 0; i < clicks; ++i)
        for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT in = {};
            in.type = INPUT_MOUSE;
            in.mi.dx = screen.x * 65535 / w;
            in.mi.dy = screen.y * 65535 / h;
            in.mi.dwFlags = flag | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
            inputs.push_back(in);
        }
    // The events go in with one call, so other input cannot come between them and the two clicks
    // are close enough for a double click.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

// A double click of the mouse on the chart tells the creator (code 21, on which the
// designer opens the chart's properties), with the point in the report chart window's
// own client coordinates, though the chart child had the mouse.
TEST(ReportChartWindow, ADoubleClickOnTheChartIsToldWithTheWindowsPoint) {
    Window w;
    SetForegroundWindow(GetParent(w.hwnd));
    PumpMessages();
    g_notified.clear();
    w.send(WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(&Notified));
    POINT at = {200, 150};
    POINT screen = at;
    ClientToScreen(w.hwnd, &screen);
    // Checked before the click, so that a window of another program lying over the chart shows up
    // as the cause when the click goes astray.
    HWND hit = WindowFromPoint(screen);
    EXPECT_TRUE(hit == w.chart().m_hWnd || IsChild(w.chart().m_hWnd, hit)) << "the chart child has the point";
    ClickAt(screen, 2);
    auto told = [&](uint16_t code) { return std::find(g_notified.begin(), g_notified.end(), code) != g_notified.end(); };
    // Real input arrives in its own time, so the loop pumps for about a second at most, 100 rounds
    // of 10 ms. It also waits until the double click is no longer the last code, so that the
    // button's final release is handled before the window goes.
    for (int i = 0; i < 100 && !(told(RG_NOTIFY_DOUBLE_CLICK) && told(RG_NOTIFY_LEFT_UP) && g_notified.back() != RG_NOTIFY_DOUBLE_CLICK); ++i) {
        PumpMessages();
        Sleep(10);
    }
    EXPECT_TRUE(told(RG_NOTIFY_LEFT_DOWN));
    EXPECT_TRUE(told(RG_NOTIFY_DOUBLE_CLICK)) << "the chart child's class takes double clicks";
    EXPECT_EQ(w.object()->m_mouseX, at.x);
    EXPECT_EQ(w.object()->m_mouseY, at.y);
    int16_t keys = -1;
    EXPECT_EQ(w.send(WM_RG_GET_MOUSE, 0, &keys), MAKELONG(at.x, at.y));
}

TEST(ReportChartWindow, BlocksGoOutAndComeBackAndBadOnesAreRefused) {
    CHVGraph settings;
    // A type and a background style other than the defaults, so a load that skipped the chart's
    // record would be seen in the comparison of the saved block.
    settings.GraphType = 6;
    settings.BackgroundStyle.ElementAt(5) = 2;
    const Bytes block = MakeBlock(settings, CityDefinition(), 1, RGB(255, 0, 0), true);

    Window w;
    HGLOBAL in = Global(block);
    ASSERT_EQ(w.send(WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(in)), 1);
    EXPECT_EQ(GlobalSize(in), block.size()) << "the caller keeps the block";
    GlobalFree(in);
    EXPECT_EQ(w.object()->m_frameStyle, 1);
    EXPECT_EQ(w.object()->m_frameBrushDesc.lbColor, RGB(255, 0, 0));
    EXPECT_NE(w.object()->m_frameBrush, nullptr);
    // The window returns a new handle that belongs to the caller, who copies the bytes and frees
    // it.
    auto out = reinterpret_cast<HGLOBAL>(w.send(WM_RG_SAVE_BLOCK));
    ASSERT_NE(out, nullptr);
    Bytes saved = BytesOf(out);
    GlobalFree(out);
    Bytes expected = block;
    // The chart's own writer leaves the frame fields to the engine.
    ASSERT_EQ(expected.size(), block.size());
    // Everything from the frame style up to the definition is expected as zeros in the saved
    // block, although the window loaded a frame of 1 and a red brush.
    std::memset(expected.data() + GRE_CHART_BORDER_STYLE_AT, 0, GRE_CHART_DEFINITION_AT - GRE_CHART_BORDER_STYLE_AT);
    EXPECT_EQ(saved, expected);

    // The engine's packed block is the same layout: its header names the fields.
    const auto* header = reinterpret_cast<const GreGraphDataHeader*>(block.data());
    EXPECT_STREQ(header->crosstabName, "[Report]");
    EXPECT_EQ(header->rowCount + header->columnCount + header->seriesCount + header->statCount, 3u);
    // The size follows from the header: a fixed base and one entry of fixed size for each of the
    // three fields of CityDefinition.
    EXPECT_EQ(block.size(), GRE_GRAPH_DATA_BASE + 3 * GRE_GRAPH_DATA_ENTRY);

    // Refused whole: short blocks, counts past the end, null and freed handles.
    Bytes pastEnd = block;
    // The block has room for three entries, so a count of 4 would lead the reader past its end.
    const int32_t many = 4;
    std::memcpy(pastEnd.data() + GRE_CHART_DEFINITION_AT + 100, &many, 4);
    Bytes shortOne = block;
    shortOne.resize(GRE_CHART_BLOCK_MIN - 1);
    Window other;
    // The name is a marker. It and the default type 4 must both survive the refused loads, which
    // shows that a bad block is turned down before any part of it is applied.
    other.send(WM_RG_SET_SOURCE_NAME, 0, "mine");
    for (const Bytes* bad : {&pastEnd, &shortOne}) {
        HGLOBAL h = Global(*bad);
        EXPECT_EQ(other.send(WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(h)), 0);
        GlobalFree(h);
    }
    EXPECT_EQ(other.send(WM_RG_LOAD_BLOCK, 0), 0);
    EXPECT_EQ(Get(other, WM_RG_GET_SOURCE_NAME, 0), "mine");
    EXPECT_EQ(other.send(WM_RG_GET_GRAPH_TYPE), 4);
}

// A stored frame brush is made only from plain values: a pattern's hatch word from a
// block would be a handle or an address of the program that wrote it. Refused ones
// leave the frame black.
TEST(ReportChartWindow, StoredFrameBrushesAreCheckedBeforeUse) {
    struct Case {
        const char* name;
        int32_t style, colour, hatch;
        COLORREF frame;
    } cases[] = {
        {"solid", BS_SOLID, RGB(255, 0, 0), 0, RGB(255, 0, 0)},
        {"hatched", BS_HATCHED, RGB(0, 0, 255), HS_CROSS, CLR_INVALID},
        {"hatch out of range", BS_HATCHED, RGB(0, 0, 255), 9, RGB(0, 0, 0)},
        {"pattern bitmap handle", BS_PATTERN, 0, 0x1234, RGB(0, 0, 0)},
        {"pattern at an address", BS_DIBPATTERNPT, 0, 0x10, RGB(0, 0, 0)},
        {"unknown style", 77, RGB(255, 0, 0), 0, RGB(0, 0, 0)},
    };
    CHVGraph settings;
    for (const Case& c : cases) {
        Bytes block = MakeBlock(settings, CityDefinition(), 1, 0, true);
        // MakeBlock writes a solid brush, so the three words are replaced here with those of the
        // case. A refused brush does not refuse the block: the load still answers 1.
        const int32_t desc[3] = {c.style, c.colour, c.hatch};
        std::memcpy(block.data() + GRE_CHART_BORDER_SETTING_AT, desc, sizeof desc);
        Window w;
        HGLOBAL h = Global(block);
        ASSERT_EQ(w.send(WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(h)), 1) << c.name;
        GlobalFree(h);
        // Black as the expected colour doubles as the sign that no brush is made. CLR_INVALID
        // stands for a brush whose pixels are not compared, since a hatch may show its line or its
        // gap at the point read.
        EXPECT_EQ(w.object()->m_frameBrush != nullptr, c.frame != RGB(0, 0, 0)) << c.name;
        if (c.frame == CLR_INVALID) continue;
        RedrawWindow(w.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(w.hwnd);
        // The frame is 1 pixel wide, so column 0 is the frame itself. Row 100 is well away from
        // the corners and the top band.
        const std::vector<uint8_t> rgb = CaptureRgb(dc, 0, 100, 1, 1);
        ReleaseDC(w.hwnd, dc);
        ASSERT_EQ(rgb.size(), 3u);
        EXPECT_EQ(RGB(rgb[0], rgb[1], rgb[2]), c.frame) << c.name << ": the frame's left edge";
    }
}

TEST(ReportChartWindow, AChartWithoutDataNeverShowsThePreviousChartsValues) {
    // The engine's one window draws one chart after another.
    Window w(0);
    w.send(WM_RG_SET_HAS_DATA, 1);
    w.send(WM_RG_SET_SIZE, 0, MAKELONG(3, 1));
    const double big = 1000;
    // Three values for the three points, all far from the defaults, and a label below: leftovers
    // the next chart must not show.
    for (WPARAM i = 0; i < 3; ++i) w.send(WM_RG_SET_VALUE, i, &big);
    w.send(WM_RG_SET_POINT_LABEL, 0, "Dallas");
    w.chart().Redraw();
    EXPECT_EQ(w.chart().RandomData.value, 0) << "own values are drawn, not random ones";

    CHVGraph next;
    const Bytes block = MakeBlock(next, CGGraphDefinition());
    HGLOBAL h = Global(block);
    ASSERT_EQ(w.send(WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(h)), 1);
    GlobalFree(h);
    // Sent after the load, as for a chart that has settings but no data. This message is what must
    // empty the arrays and give random data back to its automatic rule; the redraw that follows
    // then turns it on.
    w.send(WM_RG_SET_HAS_DATA, 0);
    EXPECT_EQ(w.chart().GraphData.GetSize(), 0u);
    EXPECT_EQ(w.chart().LabelText.GetSize(), 0u);
    EXPECT_EQ(w.chart().RandomData.changed, 0) << "random data follows its automatic rule again";
    w.chart().Redraw();
    EXPECT_EQ(w.chart().RandomData.value, 1);

    // A chart that was never given settings (a record of no version) is drawn as a
    // fresh chart, not with the settings of the one before it.
    w.send(WM_RG_SET_TITLE, RG_TITLE_MAIN, "Sales in Coastal");
    w.send(WM_RG_SET_GRAPH_TYPE, 1);
    Bytes unset = block;
    // Zeroes everything in front of the definition and leaves the definition itself whole, so the
    // block is still accepted.
    std::memset(unset.data(), 0, GRE_CHART_DEFINITION_AT);
    h = Global(unset);
    ASSERT_EQ(w.send(WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(h)), 1);
    GlobalFree(h);
    EXPECT_EQ(std::string(w.chart().GraphTitle), "");
    // Type 1 was set just before the load, so 4 shows that the defaults came back and not that the
    // type was left alone.
    EXPECT_EQ(w.send(WM_RG_GET_GRAPH_TYPE), 4);
}
