// Fields, boxes and texts edited with the mouse and the keyboard in a real Design
// window: presses, drags and keys sent to the item and block windows, the engine's
// model read back after each gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "itemwnd.h"
#include "plxexpr.h"
#include "quorvel.h"
#include "repgraph.h"

using namespace dsntest;

namespace {

constexpr int kDetail = 0, kReport = 9;

HWND BlockWindow(HWND design, int row, int slot) { return GetDlgItem(GetDlgItem(design, 1003), slot * 11 + row); }

// Waits past the click time, so that a release ends a real drag.
void PastClickTime() {
    Sleep(GetDoubleClickTime() / 2 + 30);
}

// Presses the window at a point, moves by (dx, dy) in steps, optionally waits past
// the click time, and releases.
void Drag(HWND window, POINT from, int dx, int dy, bool wait = true, WPARAM keys = 0) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 4; ++step)
        SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + dx * step / 4, from.y + dy * step / 4));
    if (wait) PastClickTime();
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(from.x + dx, from.y + dy));
    Pump();
}

// Message boxes raised during a gesture are read and answered by a timer, which runs
// inside their modal loop.
std::string g_boxText;
int g_boxAnswer = IDOK;
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box) return;
    char text[256] = {};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0) g_boxText = text;
    }
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, g_boxAnswer, 0);
}

class ItemWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        design = CreateDesign(frame.hwnd(), &record, 760, 560);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
        engine = EngineOf(design);
        detail = BlockWindow(design, kDetail, GRE_SLOT_DETAIL);
        ASSERT_NE(detail, nullptr);
        // The grid is off, so pixels map straight to report units.
        SendMessageA(engine, WM_GRE_SET_GRID, 0, 0);
        Pump();
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
    }
    // The detail's fields left to right, with their windows.
    std::vector<std::pair<uint32_t, HWND>> DetailFields() {
        std::vector<std::pair<uint32_t, HWND>> out;
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (HWND w = FindItemWindow(detail, f)) out.emplace_back(f, w);
        return out;
    }
    int32_t Inch() const { return GetDeviceCaps(GetDC(nullptr), LOGPIXELSX); }
    // A graph drawn with the graph tool in the detail (an inch wide, from 5 inches in)
    // and its chart window.
    std::pair<uint32_t, HWND> DrawGraph() {
        SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_GRAPH, 0);
        RECT block;
        GetClientRect(detail, &block);
        Drag(detail, POINT{4 + Inch() * 5, 2}, Inch(), block.bottom - 4);
        const auto graphs = ObjectsOf(engine, GRE_KIND_GRAPH);
        if (graphs.size() != 1) return {0, nullptr};
        RedrawWindow(detail, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        return {graphs[0], FindItemWindow(detail, graphs[0])};
    }
    HEC Context() const {
        GrePageInfo page = {};
        GreObjectBlock ob = {};
        ob.object = static_cast<uint32_t>(SendMessageA(design, WM_DSN_GETREPORT, 0, 0));
        ob.pointer = &page;
        SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        return reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions));
    }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, detail = nullptr;
};

TEST_F(ItemWindows, ShowTheEnginesFieldsInTheirBlocks) {
    const auto fields = DetailFields();
    ASSERT_GE(fields.size(), 3u);
    for (const auto& [field, window] : fields) {
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(TextOf(window), FormulaText(engine, field).substr(0, 255));
        // The window stands where the field is laid out, past the 4-pixel gutter.
        RECT rc;
        GetWindowRect(window, &rc);
        MapWindowPoints(nullptr, detail, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_NEAR(rc.left, 4 + MulDiv(FieldInfo(engine, field).laidLeft, Inch(), 1000), 1);
    }
    // Deleting a field in the engine takes its window away and only that one.
    const uint32_t gone = fields[0].first;
    SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, gone);
    Pump();
    EXPECT_EQ(FindItemWindow(detail, gone), nullptr);
    EXPECT_EQ(DetailFields().size(), fields.size() - 1);
}

TEST_F(ItemWindows, DragsMoveTheSelectionInTheEngine) {
    auto fields = DetailFields();
    ASSERT_GE(fields.size(), 2u);
    // Link the second field after the first, so that it moves along as a chain.
    const uint32_t first = fields[0].first, second = fields[1].first;
    GreObjectBlock link = {};
    link.object = first;
    link.value = second;
    SendMessageA(engine, WM_GRE_FIELD_LINK, 0, reinterpret_cast<LPARAM>(&link));
    Pump();
    const int32_t left1 = FieldInfo(engine, first).laidLeft, left2 = FieldInfo(engine, second).laidLeft;
    HWND window = FindItemWindow(detail, first);
    RECT rc;
    GetClientRect(window, &rc);
    const POINT middle = {rc.right / 2, rc.bottom / 2};

    // One inch right: the field and its chain are 1000 thousandths further right.
    Drag(window, middle, Inch(), 0);
    EXPECT_EQ(FieldInfo(engine, first).laidLeft, left1 + 1000);
    EXPECT_EQ(FieldInfo(engine, second).laidLeft, left2 + 1000);

    // A quick press and release moves nothing, even after a drag.
    window = FindItemWindow(detail, first);
    Drag(window, middle, Inch(), 0, false);
    EXPECT_EQ(FieldInfo(engine, first).laidLeft, left1 + 1000);

    // Shift on a selected field only deselects it.
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, first);
    ASSERT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, first), 1);
    Drag(window, middle, Inch(), 0, true, MK_SHIFT);
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, first), 0);
    EXPECT_EQ(FieldInfo(engine, first).laidLeft, left1 + 1000);

    // Far left, up and down: the move stops at the gutter and the block's edges.
    window = FindItemWindow(detail, first);
    Drag(window, middle, -20 * Inch(), -3 * Inch());
    EXPECT_EQ(FieldInfo(engine, first).laidLeft, 0);
    EXPECT_EQ(GetParent(FindItemWindow(detail, first)), detail);
    window = FindItemWindow(detail, first);
    GetWindowRect(window, &rc);
    MapWindowPoints(nullptr, detail, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_GE(rc.left, 4);
    RECT block;
    GetClientRect(detail, &block);
    EXPECT_LE(rc.bottom, block.bottom);
}

TEST_F(ItemWindows, RightEdgeDragSetsTheWidth) {
    const auto fields = DetailFields();
    ASSERT_FALSE(fields.empty());
    const auto [field, window] = fields.back();
    const GreFieldInfo before = FieldInfo(engine, field);
    RECT rc;
    GetClientRect(window, &rc);
    Drag(window, POINT{rc.right - 1, rc.bottom / 2}, Inch() / 2, 0);
    const GreFieldInfo after = FieldInfo(engine, field);
    EXPECT_NEAR(static_cast<int32_t>(after.width), before.laidRight - before.laidLeft + 500, 12);
    EXPECT_EQ(after.laidLeft, before.laidLeft);
}

TEST_F(ItemWindows, MovingSetTakesSelectedBoxesAndFields) {
    // The limits of a move are taken from the block's selected windows, boxes as well
    // as fields.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_BOX, 0);
    RECT block;
    GetClientRect(detail, &block);
    const auto before = ObjectsOf(engine, GRE_KIND_BOX);
    Drag(detail, POINT{4 + Inch() * 6, 2}, Inch() / 2, block.bottom - 4);
    const auto boxes = ObjectsOf(engine, GRE_KIND_BOX);
    ASSERT_EQ(boxes.size(), before.size() + 1);
    HWND box = FindItemWindow(detail, boxes.back());
    ASSERT_NE(box, nullptr);
    const auto [field, window] = DetailFields().front();
    auto edges = [&](HWND w) {
        RECT rc;
        GetWindowRect(w, &rc);
        MapWindowPoints(nullptr, detail, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    auto limits = [&] {
        std::vector<int32_t> record = {32767, 32767, 0, 32767};
        SendMessageA(detail, BLK_MOVING_SET, MOVING_SET_LIMITS, reinterpret_cast<LPARAM>(record.data()));
        return record;
    };
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, static_cast<LPARAM>(boxes.back()));
    const RECT b = edges(box), f = edges(window);
    EXPECT_EQ(limits(), (std::vector<int32_t>{b.left - 4, b.top, b.right - 4, block.bottom - b.bottom}));
    // A field chosen ends the box's selection: the limits are the field's alone.
    SendMessageA(design, WM_DSN_SELECTOBJECT, MK_CONTROL, static_cast<LPARAM>(field));
    ASSERT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, static_cast<LPARAM>(field)), 1);
    EXPECT_EQ(limits(), (std::vector<int32_t>{f.left - 4, f.top, f.right - 4, block.bottom - f.bottom}));
}

TEST_F(ItemWindows, ToolsDrawBoxesOnlyWhereAllowed) {
    // A box drawn with its tool is stored where it was drawn; a dot makes none.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_BOX, 0);
    RECT block;
    GetClientRect(detail, &block);
    const size_t boxes = ObjectsOf(engine, GRE_KIND_BOX).size();
    const POINT at = {4 + Inch() * 6, 2};
    Drag(detail, at, Inch() / 2, block.bottom - 4);
    auto now = ObjectsOf(engine, GRE_KIND_BOX);
    ASSERT_EQ(now.size(), boxes + 1);
    GreItemInfo info = {};
    GreObjectBlock ob = {};
    ob.object = now.back();
    ob.pointer = &info;
    SendMessageA(engine, WM_GRE_BOX_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    EXPECT_EQ(info.left, 6000);
    EXPECT_EQ(info.width, 500);
    EXPECT_NEAR(info.top, MulDiv(2, 1000, Inch()), 11);
    Drag(detail, POINT{at.x + 10, 3}, 1, 1);
    EXPECT_EQ(ObjectsOf(engine, GRE_KIND_BOX).size(), boxes + 1);

    // The graph tool on a header block says so and makes nothing.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_GRAPH, 0);
    HWND header = BlockWindow(design, kReport, GRE_SLOT_HEADER);
    ASSERT_NE(header, nullptr);
    g_boxText.clear();
    SetTimer(nullptr, 0, 100, AnswerBox);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4 + Inch() * 6, 2));
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(4 + Inch() * 6 + 40, 12));
    Pump();
    EXPECT_EQ(g_boxText, "Sorry, Graphs are not allowed on header blocks.");
    EXPECT_TRUE(ObjectsOf(engine, GRE_KIND_GRAPH).empty());
}

TEST_F(ItemWindows, AGraphDrawnWithItsToolIsShownByAReportChartWindow) {
    const auto [graph, chart] = DrawGraph();
    const std::vector<uint32_t> graphs = {graph};
    ASSERT_NE(chart, nullptr);
    char cls[40] = {};
    GetClassNameA(chart, cls, sizeof cls);
    EXPECT_STREQ(cls, GRE_CHART_CLASS);
    EXPECT_TRUE(IsWindowVisible(chart));
    // Selected as the new object, unmarked when the selection goes.
    EXPECT_EQ(SendMessageA(chart, WM_RG_GET_SELECTED, 0, 0), 1);
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
    EXPECT_EQ(SendMessageA(chart, WM_RG_GET_SELECTED, 0, 0), 0);
    // The designer's callback fills the chart's sources with the report first.
    const auto proc = reinterpret_cast<RepGraphNotifyProc>(SendMessageA(chart, WM_RG_SET_NOTIFY, 0, 0));
    ASSERT_NE(proc, nullptr);
    SendMessageA(chart, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(proc));
    EXPECT_EQ(proc(chart, RG_NOTIFY_SHEET_OPENING), 1);
    char source[REPGRAPH_TEXT_SIZE] = {};
    EXPECT_EQ(SendMessageA(chart, WM_RG_GET_SOURCE, 1, reinterpret_cast<LPARAM>(source)), 1);
    EXPECT_STREQ(source, "[Report]");
    // Deleting the graph takes its window away.
    SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, graphs[0]);
    Pump();
    EXPECT_EQ(FindItemWindow(detail, graphs[0]), nullptr);
}

// The chart window's side of the graph callback: the chart's lists as the designer
// fills them, its current source, mouse and help topic set by the test.
struct ChartCall {
    UINT message;
    WPARAM list;
    std::string text;
};
struct ChartStandIn {
    WNDPROC proc = nullptr;
    std::string source = "[Report]";
    POINT mouse = {};
    int16_t keys = 0;
    DWORD helpTopic = 0;
    LPARAM definition = -1;  // the last source definition handed over
    std::vector<ChartCall> calls;
    std::vector<std::string> Texts(UINT message, WPARAM list = 0) const {
        std::vector<std::string> out;
        for (const ChartCall& c : calls)
            if (c.message == message && c.list == list) out.push_back(c.text);
        return out;
    }
} g_chart;

LRESULT CALLBACK ChartStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_RG_GET_SOURCE:
        lstrcpynA(reinterpret_cast<char*>(lParam), g_chart.source.c_str(), REPGRAPH_TEXT_SIZE);
        return 1;
    case WM_RG_GET_MOUSE:
        *reinterpret_cast<int16_t*>(lParam) = g_chart.keys;
        return MAKELONG(g_chart.mouse.x, g_chart.mouse.y);
    case WM_RG_GET_HELP_ID: return g_chart.helpTopic;
    case WM_RG_SET_SOURCE_DEFINITION: g_chart.definition = lParam; break;
    case WM_RG_ADD_ROW_FIELD:
    case WM_RG_ADD_SERIES_FIELD:
    case WM_RG_ADD_VALUE_FIELD:
    case WM_RG_ADD_STAT:
    case WM_RG_ADD_LABEL:
        g_chart.calls.push_back({message, message == WM_RG_ADD_LABEL ? wParam : 0, reinterpret_cast<const char*>(lParam)});
        if (message == WM_RG_ADD_VALUE_FIELD) g_chart.calls.push_back({message, 1, std::to_string(wParam)});
        break;
    case WM_RG_CLEAR_ROW_FIELDS:
    case WM_RG_CLEAR_SERIES_FIELDS:
    case WM_RG_CLEAR_VALUE_FIELDS:
    case WM_RG_CLEAR_STATS:
        g_chart.calls.clear();
        break;
    default: break;
    }
    return CallWindowProcA(g_chart.proc, window, message, wParam, lParam);
}

std::vector<std::pair<UINT, DWORD>> g_helpCalls;
BOOL CALLBACK RecordHelp(UINT command, DWORD data) {
    g_helpCalls.emplace_back(command, data);
    return TRUE;
}

TEST_F(ItemWindows, TheGraphCallbackAnswersTheChartFromTheReport) {
    const auto [graph, chart] = DrawGraph();
    ASSERT_NE(chart, nullptr);
    const auto proc = reinterpret_cast<RepGraphNotifyProc>(SendMessageA(chart, WM_RG_SET_NOTIFY, 0, 0));
    ASSERT_NE(proc, nullptr);
    g_chart = ChartStandIn{};
    g_chart.proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(chart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChartStandInProc)));
    // Formulas of the test's own: a number, and a text longer than the chart keeps.
    HEC context = Context();
    GEEERROR error = {};
    LONG info = 0;
    const std::string longText = "'" + std::string(90, 'x') + "'";
    HEXP number = GEEParseString(context, "Amount * 3", "", &error, &info);
    HEXP text = GEEParseString(context, longText.c_str(), "", &error, &info);
    ASSERT_TRUE(number && text);
    const auto handle = [](HEXP e) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e)); };
    // A crosstab over them: rows by the text, columns and values by the number, Sum shown.
    const auto crosstab = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_CROSSTAB_CREATE, 1,
                                                             reinterpret_cast<LPARAM>("Sales")));
    ASSERT_NE(crosstab, 0u);
    uint32_t rows[GRE_AXIS_LEVELS + 1] = {handle(text)}, columns[GRE_AXIS_LEVELS + 1] = {handle(number)};
    GreObjectBlock ob = {};
    ob.object = crosstab;
    ob.pointer = rows;
    SendMessageA(engine, WM_GRE_CROSSTAB_SET_ROW_FORMULAS, 0, reinterpret_cast<LPARAM>(&ob));
    ob.pointer = columns;
    SendMessageA(engine, WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, 0, reinterpret_cast<LPARAM>(&ob));
    ob.pointer = nullptr;
    ob.value = handle(number);
    SendMessageA(engine, WM_GRE_CROSSTAB_SET_SERIES_OPTION, 0, reinterpret_cast<LPARAM>(&ob));
    constexpr uint32_t kSum = 10;
    for (uint32_t s = 1; s < GRE_STAT_COUNT; ++s) {
        GreObjectValues shown = {crosstab, s, s == kSum ? 1u : 0u};
        SendMessageA(engine, WM_GRE_CROSSTAB_SET_STAT_SHOWN, 0, reinterpret_cast<LPARAM>(&shown));
    }
    char sumTitle[64] = {};
    SendMessageA(engine, WM_GRE_AGGREGATE_GET_TITLE, kSum, reinterpret_cast<LPARAM>(sumTitle));
    const std::string cut = longText.substr(0, REPGRAPH_TEXT_SIZE - 1);
    const auto has = [](const std::vector<std::string>& list, const std::string& t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };

    // The report as the source: its formulas, the numbers among them as values, every statistic.
    EXPECT_EQ(proc(chart, RG_NOTIFY_SOURCE_CHOSEN), 1);
    EXPECT_EQ(g_chart.definition, 0);
    EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_ROWS), 1);
    auto listed = g_chart.Texts(WM_RG_ADD_ROW_FIELD);
    EXPECT_TRUE(has(listed, "Amount * 3"));
    EXPECT_TRUE(has(listed, cut));
    for (const std::string& t : listed) EXPECT_LE(t.size(), REPGRAPH_TEXT_SIZE - 1);
    EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_VALUES), 1);
    listed = g_chart.Texts(WM_RG_ADD_VALUE_FIELD);
    EXPECT_TRUE(has(listed, "Amount * 3"));
    EXPECT_FALSE(has(listed, cut));
    for (const std::string& type : g_chart.Texts(WM_RG_ADD_VALUE_FIELD, 1)) EXPECT_EQ(type, "0");
    EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_STATS), 1);
    EXPECT_EQ(g_chart.Texts(WM_RG_ADD_STAT).size(), 12u);

    // A crosstab, by its raw name or its listed form: its own formulas and statistics.
    for (const char* name : {"Sales", "Sales (Crosstab)"}) {
        SCOPED_TRACE(name);
        g_chart.source = name;
        g_chart.definition = -1;
        EXPECT_EQ(proc(chart, RG_NOTIFY_SOURCE_CHOSEN), 1);
        EXPECT_NE(g_chart.definition, 0);
        EXPECT_NE(g_chart.definition, -1);
        EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_ROWS), 1);
        EXPECT_EQ(g_chart.Texts(WM_RG_ADD_ROW_FIELD), std::vector<std::string>{cut});
        EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_SERIES), 1);
        EXPECT_EQ(g_chart.Texts(WM_RG_ADD_SERIES_FIELD), std::vector<std::string>{"Amount * 3"});
        EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_VALUES), 1);
        EXPECT_EQ(g_chart.Texts(WM_RG_ADD_VALUE_FIELD), std::vector<std::string>{"Amount * 3"});
        EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_STATS), 1);
        EXPECT_EQ(g_chart.Texts(WM_RG_ADD_STAT), std::vector<std::string>{sumTitle});
    }
    // A crosstab no longer there answers 0 to the source and its lists.
    g_chart.source = "Gone (Crosstab)";
    for (uint16_t code : {RG_NOTIFY_SOURCE_CHOSEN, RG_NOTIFY_FILL_ROWS, RG_NOTIFY_FILL_SERIES, RG_NOTIFY_FILL_VALUES,
                          RG_NOTIFY_FILL_STATS})
        EXPECT_EQ(proc(chart, code), 0) << code;

    // Label pictures: numbers to list 1, dates to list 0, each list emptied first.
    g_chart.calls.clear();
    EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_NUMBER_PICTURES), 1);
    EXPECT_EQ(proc(chart, RG_NOTIFY_FILL_DATE_PICTURES), 1);
    EXPECT_FALSE(g_chart.Texts(WM_RG_ADD_LABEL, 1).empty());
    EXPECT_FALSE(g_chart.Texts(WM_RG_ADD_LABEL, 0).empty());
    EXPECT_NE(g_chart.Texts(WM_RG_ADD_LABEL, 1), g_chart.Texts(WM_RG_ADD_LABEL, 0));

    // Help: the chart's topic goes to the host's help procedure; no topic, no call.
    g_helpCalls.clear();
    SendMessageA(design, WM_DSN_SETHELPPROC, 0, reinterpret_cast<LPARAM>(RecordHelp));
    EXPECT_EQ(proc(chart, RG_NOTIFY_HELP), 0);
    g_chart.helpTopic = 4711;
    EXPECT_EQ(proc(chart, RG_NOTIFY_HELP), 1);
    EXPECT_EQ(g_helpCalls, (std::vector<std::pair<UINT, DWORD>>{{1, 4711}}));
    SendMessageA(design, WM_DSN_SETHELPPROC, 0, 0);
    SetWindowLongPtrA(chart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_chart.proc));
}

// A graph reports its mouse through the callback: a drag in its middle moves it, a drag
// of its right edge sizes it; the engine holds the result.
TEST_F(ItemWindows, GraphsMoveAndSizeByTheMouse) {
    const auto [graph, chart] = DrawGraph();
    ASSERT_NE(chart, nullptr);
    const auto proc = reinterpret_cast<RepGraphNotifyProc>(SendMessageA(chart, WM_RG_SET_NOTIFY, 0, 0));
    ASSERT_NE(proc, nullptr);
    SendMessageA(chart, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(proc));
    g_chart = ChartStandIn{};
    g_chart.proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(chart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChartStandInProc)));
    const auto infoOf = [&] {
        GreGraphInfoOut info = {};
        GreObjectBlock ob = {};
        ob.object = graph;
        ob.pointer = &info;
        SendMessageA(engine, WM_GRE_GRAPH_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        return info;
    };
    const auto dragChart = [&](POINT from, int dx) {
        g_chart.mouse = from;
        g_chart.keys = MK_LBUTTON;
        proc(chart, RG_NOTIFY_LEFT_DOWN);
        for (int step = 1; step <= 4; ++step) {
            g_chart.mouse = POINT{from.x + dx * step / 4, from.y};
            proc(chart, RG_NOTIFY_MOUSE_MOVE);
        }
        PastClickTime();
        g_chart.keys = 0;
        proc(chart, RG_NOTIFY_LEFT_UP);
        Pump();
    };
    const GreGraphInfoOut before = infoOf();
    RECT rc;
    GetClientRect(chart, &rc);
    // The chart's window is remade after each change: its procedure is asked again.
    dragChart(POINT{rc.right / 2, rc.bottom / 2}, -Inch());
    const GreGraphInfoOut moved = infoOf();
    EXPECT_NEAR(moved.left, before.left - 1000, 20);
    EXPECT_EQ(moved.width, before.width);
    HWND remade = FindItemWindow(detail, graph);
    ASSERT_NE(remade, nullptr);
    g_chart.proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(remade, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChartStandInProc)));
    const auto remadeProc = reinterpret_cast<RepGraphNotifyProc>(SendMessageA(remade, WM_RG_SET_NOTIFY, 0, 0));
    SendMessageA(remade, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(remadeProc));
    GetClientRect(remade, &rc);
    const auto& chartProc = remadeProc;
    g_chart.mouse = POINT{rc.right - 1, rc.bottom / 2};
    g_chart.keys = MK_LBUTTON;
    chartProc(remade, RG_NOTIFY_LEFT_DOWN);
    g_chart.mouse.x += Inch() / 2;
    chartProc(remade, RG_NOTIFY_MOUSE_MOVE);
    PastClickTime();
    g_chart.keys = 0;
    chartProc(remade, RG_NOTIFY_LEFT_UP);
    Pump();
    const GreGraphInfoOut sized = infoOf();
    EXPECT_EQ(sized.left, moved.left);
    EXPECT_NEAR(sized.width, moved.width + 500, 20);
    if (IsWindow(remade)) SetWindowLongPtrA(remade, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_chart.proc));
}

TEST_F(ItemWindows, FieldsAreTypedInPlace) {
    // The field tool in a line places a field and opens the editor over it.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_FIELD, 0);
    const size_t count = ObjectsOf(engine, GRE_KIND_FIELD).size();
    SendMessageA(detail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4 + Inch() * 5 + Inch() / 2, 3));
    SendMessageA(detail, WM_LBUTTONUP, 0, MAKELPARAM(4 + Inch() * 5 + Inch() / 2, 3));
    Pump();
    const auto fields = ObjectsOf(engine, GRE_KIND_FIELD);
    ASSERT_EQ(fields.size(), count + 1);
    HWND editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
    ASSERT_NE(editor, nullptr);
    uint32_t created = 0;
    for (uint32_t f : fields)
        if (f && GetDlgCtrlID(editor) == 9 && !IsWindowVisible(FindItemWindow(detail, f))) created = f;
    ASSERT_NE(created, 0u);

    // "Amount * 2" and Enter: the field's formula.
    SetWindowTextA(editor, "Amount * 2");
    SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
    SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(FormulaText(engine, created), "Amount * 2");
    EXPECT_TRUE(IsWindowVisible(FindItemWindow(detail, created)));

    // Right button on the field edits it again; Escape keeps a modified text too.
    HWND item = FindItemWindow(detail, created);
    SendMessageA(item, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(TextOf(editor), "Amount * 2");
    SetWindowTextA(editor, "Amount * 3");
    SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
    SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(FormulaText(engine, created), "Amount * 3");

    // An unmodified edit sends nothing: no notice reaches a listener.
    static int notices = 0;
    struct Listener {
        static void CALLBACK Proc(uintptr_t, HWND, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
            ++notices;
        }
    };
    SendMessageA(engine, WM_GRE_ADD_LISTENER, 1, reinterpret_cast<LPARAM>(&Listener::Proc));
    SendMessageA(FindItemWindow(detail, created), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
    ASSERT_NE(editor, nullptr);
    notices = 0;
    SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(notices, 0);
    SendMessageA(engine, WM_GRE_REMOVE_LISTENER, 1, 0);

    // A syntax error keeps the editor open with the faulty span selected.
    SendMessageA(FindItemWindow(detail, created), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
    ASSERT_NE(editor, nullptr);
    SetWindowTextA(editor, "Amount * * 2");
    SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
    SetTimer(nullptr, 0, 100, AnswerBox);
    SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    ASSERT_TRUE(IsWindow(editor));
    DWORD start = 0, end = 0;
    SendMessageA(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_GT(end, start);
    EXPECT_EQ(FormulaText(engine, created), "Amount * 3");
    SetWindowTextA(editor, "");
    SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
    SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(FieldInfo(engine, created).formula, 0u);
}

TEST_F(ItemWindows, BackgroundTextsKeepEveryQuote) {
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_TEXT, 0);
    const std::string texts[] = {"It's", "a'b'c'd'e'f'g'", std::string(20, '\'')};
    int x = 4 + Inch() * 6;
    for (const std::string& text : texts) {
        const auto before = ObjectsOf(engine, GRE_KIND_FIELD);
        SendMessageA(detail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 3));
        SendMessageA(detail, WM_LBUTTONUP, 0, MAKELPARAM(x, 3));
        Pump();
        HWND editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
        ASSERT_NE(editor, nullptr) << text;
        SetWindowTextA(editor, text.c_str());
        SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
        SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
        uint32_t created = 0;
        for (uint32_t f : ObjectsOf(engine, GRE_KIND_FIELD))
            if (std::find(before.begin(), before.end(), f) == before.end()) created = f;
        ASSERT_NE(created, 0u) << text;
        // Stored as a string formula that means the typed text, shown back as typed.
        const std::string stored = QuoteBackgroundText(text);
        EXPECT_EQ(FormulaText(engine, created), stored) << text;
        EXPECT_EQ(UnquoteBackgroundText(stored), text);
        SendMessageA(FindItemWindow(detail, created), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
        editor = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETEDITOR, 0, 0));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(TextOf(editor), text);
        SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 0);
        Pump();
        x -= Inch() / 4;
    }
}

TEST(ItemGeometry, HitZones) {
    struct Case {
        int x, y, w, h, z;
        uint16_t kind;
        int code;
    } cases[] = {
        {0, 5, 1, 10, 4, GRE_KIND_FIELD, HIT_MOVE},     // 1 pixel: no zones, only moved
        {0, 5, 2, 10, 4, GRE_KIND_FIELD, HIT_MOVE},     // 2 pixels: no left zone
        {1, 5, 2, 10, 4, GRE_KIND_FIELD, HIT_RIGHT},    // its right pixel sizes
        {3, 5, 9, 10, 4, GRE_KIND_FIELD, HIT_LEFT},     // 3z > w: thirds
        {4, 5, 9, 10, 4, GRE_KIND_FIELD, HIT_MOVE},
        {6, 5, 9, 10, 4, GRE_KIND_FIELD, HIT_RIGHT},
        {4, 5, 100, 10, 4, GRE_KIND_FIELD, HIT_LEFT},
        {50, 1, 100, 30, 4, GRE_KIND_FIELD, HIT_MOVE},  // fields have no top zone
        {50, 1, 100, 30, 4, GRE_KIND_BOX, HIT_TOP},
        {50, 29, 100, 30, 4, GRE_KIND_PICTURE, HIT_BOTTOM},
        {1, 1, 20, 100, 4, GRE_KIND_BOX, HIT_TOP},      // tall box, top-left: vertical wins
        {1, 1, 100, 20, 4, GRE_KIND_BOX, HIT_LEFT},     // wide box, top-left: horizontal
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemHitTest(c.x, c.y, c.w, c.h, c.z, c.z, c.kind), c.code)
            << c.x << "," << c.y << " in " << c.w << "x" << c.h << " kind " << c.kind;
}

TEST(ItemGeometry, SnapsAndLimits) {
    const int32_t snaps[][2] = {{1998, 2000}, {1999, 2000}, {2001, 2000}, {2002, 2000}, {2003, 2003},
                                {98, 100},    {-99, -99},   {-98, -98},   {0, 0}};
    for (const auto& s : snaps) EXPECT_EQ(SnapToTenthInch(s[0]), s[1]) << s[0];

    const ItemExtent e = {1000, 200, 3000, 400, false, false};
    struct Case {
        int edge;
        int32_t dx, dy, minWidth;
        ItemSize size;
    } cases[] = {
        {HIT_LEFT, -5000, 0, 50, {0, 200, 3000, 200}},       // not left of the block
        {HIT_LEFT, 5000, 0, 50, {2950, 200, 50, 200}},       // keeps the minimum width
        {HIT_RIGHT, 9000, 0, 50, {1000, 200, 7000, 200}},    // not past the block (8000)
        {HIT_RIGHT, -9000, 0, 50, {1000, 200, 50, 200}},
        {HIT_RIGHT, 499, 0, 50, {1000, 200, 2500, 200}},     // 2499 lands on the tenth
        {HIT_TOP, 0, -900, 1, {1000, 0, 2000, 400}},
        {HIT_BOTTOM, 0, 9000, 1, {1000, 200, 2000, 800}},    // the block is 1000 high
        {HIT_BOTTOM, 0, -900, 1, {1000, 200, 2000, 1}},
    };
    for (const Case& c : cases) {
        const ItemSize s = ComputeItemSize(c.edge, e, c.dx, c.dy, c.minWidth, 1, 8000, 1000);
        EXPECT_EQ(s.left, c.size.left) << c.edge << " " << c.dx << " " << c.dy;
        EXPECT_EQ(s.top, c.size.top) << c.edge << " " << c.dx << " " << c.dy;
        EXPECT_EQ(s.width, c.size.width) << c.edge << " " << c.dx << " " << c.dy;
        EXPECT_EQ(s.height, c.size.height) << c.edge << " " << c.dx << " " << c.dy;
    }
    EXPECT_EQ(ComputeMovedLeft(1000, -3000, 8000, 500), 0);
    EXPECT_EQ(ComputeMovedLeft(1000, 9000, 8000, 500), 7500);
    EXPECT_EQ(ComputeMovedLeft(1000, 999, 8000, 500), 2000);
}

TEST(ItemGeometry, CreationRecordsAreByteExact) {
    GreFieldCreateRecord field;
    BuildFieldSpec(DSN_TOOL_TEXT, 0x11223344, 1500, &field);
    const auto* f = reinterpret_cast<const uint8_t*>(&field);
    static_assert(sizeof field == 114);
    EXPECT_EQ(memcmp(f, "\x44\x33\x22\x11", 4), 0);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(f + 8), 1500);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(f + 12), -1);
    EXPECT_EQ(f[16], 255);
    EXPECT_EQ(f[17], 255);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(f + 86), -1);
    EXPECT_EQ(f[90], 1);
    BuildFieldSpec(DSN_TOOL_CROSSTAB, 1, 0, &field);
    EXPECT_EQ(f[90], 4);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(f + 86), 0);

    for (uint16_t kind : {GRE_KIND_BOX, GRE_KIND_PICTURE}) {
        GreItemCreateRecord item;
        BuildItemSpec(kind, 7, 100, 200, 300, 400, &item);
        const auto* b = reinterpret_cast<const uint8_t*>(&item);
        const int32_t words[] = {7, 100, 200, 300, 400};
        EXPECT_EQ(memcmp(b, words, sizeof words), 0);
        EXPECT_EQ(b[20], 1);
        EXPECT_EQ(b[21], 0);
        EXPECT_EQ(b[22], 1);
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(b + 26), 0u);
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(b + 30), 0x00FFFFFFu);
        EXPECT_EQ(b[38], kind == GRE_KIND_BOX ? 12 : 1);
        EXPECT_EQ(b[39], 0);
        EXPECT_EQ(*reinterpret_cast<const int32_t*>(b + 40), 100);
        EXPECT_EQ(*reinterpret_cast<const int32_t*>(b + 44), 100);
        for (size_t i = 48; i < sizeof item; ++i) EXPECT_EQ(b[i], 0) << i;
    }
    GreGraphInfo graph;
    static_assert(sizeof graph == 38);
    BuildGraphSpec(7, 100, 200, 300, 400, &graph);
    const auto* g = reinterpret_cast<const uint8_t*>(&graph);
    EXPECT_EQ(*reinterpret_cast<const uint16_t*>(g + 20), 1);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(g + 22), 1u);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(g + 26), 0u);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(g + 30), 0x00FFFFFFu);
}

GreItemInfo ItemInfo(HWND engine, uint32_t object, UINT message = WM_GRE_BOX_GET_INFO) {
    GreItemInfo info = {};
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = &info;
    SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob));
    return info;
}

RECT RectIn(HWND child, HWND parent) {
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST_F(ItemWindows, BoxesAndPicturesHaveWindowsThatMoveAndSize) {
    // A box and a picture drawn over the detail's fields get picture-control windows
    // where they are stored, behind the fields, selected as the selection says.
    RECT block;
    GetClientRect(detail, &block);
    const auto fields = DetailFields();
    ASSERT_FALSE(fields.empty());
    const RECT field = RectIn(fields[0].second, detail);
    uint32_t made[2] = {};
    const uint16_t tools[2] = {DSN_TOOL_BOX, DSN_TOOL_PICTURE};
    const uint16_t kinds[2] = {GRE_KIND_BOX, GRE_KIND_PICTURE};
    for (int i = 0; i < 2; ++i) {
        SendMessageA(design, WM_DSN_SELECTTOOL, tools[i], 0);
        const auto before = ObjectsOf(engine, kinds[i]);
        Drag(detail, POINT{field.left + i * Inch(), 1}, Inch() / 2, block.bottom - 3);
        const auto after = ObjectsOf(engine, kinds[i]);
        ASSERT_EQ(after.size(), before.size() + 1);
        made[i] = after.back();
        HWND window = FindItemWindow(detail, made[i]);
        ASSERT_NE(window, nullptr) << i;
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(window, 8)), made[i]);
        EXPECT_EQ(SendMessageA(window, CTL_PICTURE_GET_SELECTED, 0, 0), 1);
        const GreItemInfo info =
            ItemInfo(engine, made[i], i ? WM_GRE_PICTURE_GET_INFO : WM_GRE_BOX_GET_INFO);
        const RECT rc = RectIn(window, detail);
        EXPECT_EQ(rc.left, 4 + MulDiv(info.left, Inch(), 1000));
        EXPECT_NEAR(rc.right - rc.left, Inch() / 2, 1);
        // Fields stay in front: every field window comes before it in the z-order.
        for (HWND w = window; w; w = GetWindow(w, GW_HWNDNEXT)) EXPECT_FALSE(IsFieldItemWindow(w));
    }
    // Selecting the picture deselects the box in its window.
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, made[1]);
    EXPECT_EQ(SendMessageA(FindItemWindow(detail, made[0]), CTL_PICTURE_GET_SELECTED, 0, 0), 0);
    EXPECT_EQ(SendMessageA(FindItemWindow(detail, made[1]), CTL_PICTURE_GET_SELECTED, 0, 0), 1);

    // The box dragged by its middle 1 inch right moves 1000 in the engine; its window
    // is made again there, still behind the fields.
    SendMessageA(design, WM_DSN_SELECTTOOL, DSN_TOOL_SELECTOR, 0);
    const GreItemInfo box = ItemInfo(engine, made[0]);
    HWND window = FindItemWindow(detail, made[0]);
    RECT rc;
    GetClientRect(window, &rc);
    Drag(window, POINT{rc.right / 2, rc.bottom / 2}, Inch(), 0);
    EXPECT_EQ(ItemInfo(engine, made[0]).left, box.left + 1000);
    window = FindItemWindow(detail, made[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RectIn(window, detail).left, 4 + MulDiv(box.left + 1000, Inch(), 1000));
    for (HWND w = window; w; w = GetWindow(w, GW_HWNDNEXT)) EXPECT_FALSE(IsFieldItemWindow(w));

    // Its bottom edge dragged up shortens it; a quick press and release moves nothing.
    GetClientRect(window, &rc);
    const int32_t height = ItemInfo(engine, made[0]).height;
    Drag(window, POINT{rc.right / 2, rc.bottom - 1}, 0, -rc.bottom / 2);
    EXPECT_LT(ItemInfo(engine, made[0]).height, height);
    window = FindItemWindow(detail, made[0]);
    GetClientRect(window, &rc);
    Drag(window, POINT{rc.right / 2, rc.bottom / 2}, Inch(), 0, false);
    EXPECT_EQ(ItemInfo(engine, made[0]).left, box.left + 1000);

    // A deleted picture takes its window along.
    SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, made[1]);
    Pump();
    EXPECT_EQ(FindItemWindow(detail, made[1]), nullptr);
}

// A double-click on a box or a picture opens its Format dialog; the control's
// out-of-memory notice is told to the user, system-modal.
TEST_F(ItemWindows, BoxAndPictureWindowsAnswerDoubleClicksAndOutOfMemory) {
    RECT block;
    GetClientRect(detail, &block);
    const uint16_t tools[2] = {DSN_TOOL_BOX, DSN_TOOL_PICTURE};
    const uint16_t kinds[2] = {GRE_KIND_BOX, GRE_KIND_PICTURE};
    std::string captions[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SendMessageA(design, WM_DSN_SELECTTOOL, tools[i], 0);
        Drag(detail, POINT{4 + Inch() * (5 + i), 1}, Inch() / 2, block.bottom - 3);
        const auto made = ObjectsOf(engine, kinds[i]);
        ASSERT_FALSE(made.empty());
        HWND window = FindItemWindow(detail, made.back());
        ASSERT_NE(window, nullptr);
        std::vector<SeenDialog> seen;
        SendAnswered(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4), {}, &seen);
        ASSERT_EQ(seen.size(), 1u);
        captions[i] = seen[0].caption;
        // The control's callback, as the designer hands it over at creation.
        CtlPictureCreate create;
        FillPictureCreate(ItemInfo(engine, made.back(), i ? WM_GRE_PICTURE_GET_INFO : WM_GRE_BOX_GET_INFO), kinds[i],
                          &create);
        ASSERT_NE(create.notify, nullptr);
        // The box is system-modal: its text is read once it is up.
        g_boxText.clear();
        g_boxAnswer = IDOK;
        SetTimer(nullptr, 0, 100, AnswerBox);
        create.notify(window, CTL_NOTE_NO_MEMORY, 0, 0);
        Pump();
        EXPECT_EQ(g_boxText, "Requested operation could not be completed due to inability to allocate memory or "
                             "other system resources");
    }
    // The two dialogs are the box's and the picture's own.
    EXPECT_NE(captions[0], captions[1]);
    EXPECT_NE(captions[0].find("Box"), std::string::npos) << captions[0];
    EXPECT_NE(captions[1].find("Picture"), std::string::npos) << captions[1];
}

TEST(ItemGeometry, PicturesArePlacedByTheirFitMode) {
    const RECT frame = {10, 20, 110, 70};  // 100 x 50
    struct Case {
        int32_t width, height;
        uint32_t flags;
        int32_t sx, sy;
        RECT expected;
    } cases[] = {
        {40, 40, 1, 100, 100, {10, 20, 110, 70}},    // stretch: the frame
        {200, 50, 3, 100, 100, {10, 32, 110, 57}},   // fit, wider: full width, centred vertically
        {20, 40, 3, 100, 100, {47, 20, 72, 70}},     // fit, taller: full height, centred
        {33, 11, 3, 100, 100, {10, 28, 110, 61}},    // fit, an odd gap's half rounds down
        {40, 20, 12, 50, 300, {50, 20, 70, 80}},     // scaled: 20 x 60, centred across, taller starts at top
        {40, 10, 12, 300, 100, {10, 40, 130, 50}},   // scaled wider than the frame starts at its left
        {41, 11, 12, 100, 100, {39, 39, 80, 50}},    // scaled, odd halves
        {0, 40, 3, 100, 100, {10, 20, 110, 70}},     // empty bounds: stretched
        {40, 0, 12, 100, 100, {10, 20, 110, 70}},
    };
    for (const Case& c : cases) {
        const RECT r = PlacePicture(frame, c.width, c.height, c.flags, c.sx, c.sy);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.width << "x" << c.height << " flags " << c.flags << ": " << r.left << "," << r.top << ","
            << r.right << "," << r.bottom;
    }
    EXPECT_EQ(HundredthsMmToThousandths(2540), 1000);
    EXPECT_EQ(HundredthsMmToThousandths(0), 0);
    EXPECT_EQ(HundredthsMmToThousandths(-2540), -1000);
}

}  // namespace
