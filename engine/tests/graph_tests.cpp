// Graphs through the engine messages: creation, place and size, series, the chart
// window that the engine keeps for them, binding to crosstabs, and the packed graph
// data block, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "gregdi.h"
#include "gregraph.h"
#include "greheld.h"
#include "repgraph.h"
#include "report_fixture.h"

namespace {

// A packed graph data block as a test writes it.
struct Packed {
    // In the block an entry takes 164 bytes: formula at 0 (80 bytes), type at 80 (2), text at 82
    // (80), level at 162 (2). The members stand in another order, formula, text, level, type, and
    // the brace initialisers in the tests follow the members.
    struct Entry {
        std::string formula;
        std::string text;
        uint16_t level = 0;
        uint16_t type = 0;
    };
    // The name and the two options start with the values that a graph without data packs, as the
    // test of the empty graph expects.
    std::string name = "[Report]";
    int32_t option1 = 0, option2 = 1;
    std::vector<Entry> rows, columns, series, stats;
    std::string mainTitle, bottomTitle, leftTitle;
    std::vector<uint8_t> settings = std::vector<uint8_t>(GRE_CHART_SETTINGS_SIZE, 0);

    // Builds the block from front to back: settings, with the three titles written over their
    // places inside them, the name at 3054, two options and four counts as 32-bit values from 3134
    // to 3157, then the entries from 3158. Two bytes follow the last entry, so a block with three
    // entries is 3160 + 3 * 164 = 3652 bytes long.
    std::vector<uint8_t> bytes() const {
        const size_t count = rows.size() + columns.size() + series.size() + stats.size();
        std::vector<uint8_t> b(GRE_GRAPH_DATA_BASE + GRE_GRAPH_DATA_ENTRY * count, 0);
        std::memcpy(b.data(), settings.data(), settings.size());
        // Copies the characters without a terminator and without a length check. A text of exactly
        // 80 characters fills its field, which one test uses; a longer one would run into the next
        // field.
        auto put = [&](size_t at, const std::string& s) { std::memcpy(b.data() + at, s.data(), s.size()); };
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
        // The settings may carry a byte pattern, so the title fields are zeroed first; otherwise
        // the pattern would follow a short title directly and read as part of it.
        for (size_t title : {GRE_CHART_MAIN_TITLE_AT, GRE_CHART_BOTTOM_TITLE_AT, GRE_CHART_LEFT_TITLE_AT})
            std::memset(b.data() + title, 0, GRE_FORMULA_TEXT_SIZE);
        put(GRE_CHART_MAIN_TITLE_AT, mainTitle);
        put(GRE_CHART_BOTTOM_TITLE_AT, bottomTitle);
        put(GRE_CHART_LEFT_TITLE_AT, leftTitle);
        std::memset(b.data() + 3054, 0, 80);
        put(3054, name);
        put32(3134, static_cast<uint32_t>(option1));
        put32(3138, static_cast<uint32_t>(option2));
        put32(3142, static_cast<uint32_t>(rows.size()));
        put32(3146, static_cast<uint32_t>(columns.size()));
        put32(3150, static_cast<uint32_t>(series.size()));
        put32(3154, static_cast<uint32_t>(stats.size()));
        size_t at = 3158;
        // The lists must be written in the order of their counts above, because an entry does not
        // say which list it belongs to.
        for (const auto* list : {&rows, &columns, &series, &stats}) {
            for (const Entry& e : *list) {
                put(at, e.formula);
                std::memcpy(b.data() + at + 80, &e.type, 2);
                put(at + 82, e.text);
                std::memcpy(b.data() + at + 162, &e.level, 2);
                at += GRE_GRAPH_DATA_ENTRY;
            }
        }
        return b;
    }
};

// A movable block has to be locked to get its address. The caller owns the handle that comes back.
HGLOBAL Global(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Copies the contents and frees the block, so the handle must not be used afterwards. A null
// handle gives an empty vector, which fails the size checks of the tests instead of crashing here.
std::vector<uint8_t> Take(HGLOBAL block) {
    std::vector<uint8_t> out;
    if (!block) return out;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    out.assign(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return out;
}

// Copied bytewise because the offsets are not aligned: 3142, for one, is not a multiple of 4.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// The length is bounded by the field, since a full field has no terminator and the search would
// otherwise run on into the next one.
std::string Text(const std::vector<uint8_t>& b, size_t at, size_t size) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), strnlen(reinterpret_cast<const char*>(b.data() + at), size));
}

// Members are built in the order they stand: the report needs the chart class registered, the
// inputs need the report, and the block needs its group. Moving a member changes that order.
struct GraphTest : ::testing::Test {
    ChartStandIn chart;  // registered before the engine makes its chart window
    Report r;
    uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    uint32_t region = r.input("Region");
    uint32_t city = r.input("City");
    uint32_t group = r.group(GRE_GROUP_DETAIL);
    uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);

    // The message hands over a global memory handle, which Take frees after copying.
    std::vector<uint8_t> pack(uint32_t graph) {
        return Take(reinterpret_cast<HGLOBAL>(r.send(WM_GRE_GRAPH_PACK_DATA, 0, static_cast<LPARAM>(graph))));
    }
    // The handle stays with the caller whether the engine takes or refuses the data, so it is
    // freed here in both cases.
    LRESULT unpack(uint32_t graph, const std::vector<uint8_t>& bytes) {
        HGLOBAL data = Global(bytes);
        const LRESULT result = r.sendBlock(WM_GRE_GRAPH_SET_DATA, graph, reinterpret_cast<uintptr_t>(data));
        GlobalFree(data);
        return result;
    }
    // The id of the crosstab the graph is bound to, or 0 when there is none.
    uint32_t boundTo(uint32_t graph) { return static_cast<uint32_t>(r.send(WM_GRE_GRAPH_GET_VALUE, 0, static_cast<LPARAM>(graph))); }
    // Puts 0xBEEF into the field the engine must not write and checks that it survives, so every
    // test that asks for the info also checks the extent of the record.
    GreGraphInfoOut info(uint32_t graph) {
        GreGraphInfoOut out = {};
        out.untouched = 0xBEEF;
        EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_GET_INFO, graph, reinterpret_cast<uintptr_t>(&out)), 1);
        EXPECT_EQ(out.untouched, 0xBEEF);
        return out;
    }
    // A graph of the report's own data: Amount summed by Region.
    Packed bySum() {
        // Three entries: one row formula at level 1, one series labelled "Amounts" and one
        // statistic titled "Total". The statistic leaves level and type at 0. Tests change single
        // parts of this block to get their variants.
        Packed p;
        p.rows = {{"Region", "", 1, GEE_TYPE_STRING}};
        p.series = {{"Amount", "Amounts", 0, GEE_TYPE_NUMBER}};
        p.stats = {{"Sum", "Total"}};
        return p;
    }
};

TEST_F(GraphTest, AGraphIsMadeInABlockWithItsPlaceAndBorder) {
    GreGraphInfo where = {};
    where.block = group;  // not a block
    EXPECT_EQ(r.send(WM_GRE_GRAPH_CREATE, 1, &where), 0);
    where.block = block;
    where.left = 250;
    where.top = 125;
    where.width = 4000;
    where.height = 3000;
    where.borderStyle = 2;
    where.borderOption = 0x01020304;
    // Twelve different values, 1 to 12, so that a shifted or shortened copy would show in the
    // comparison.
    for (uint8_t i = 0; i < 12; ++i) where.borderSetting[i] = static_cast<uint8_t>(i + 1);
    // Drops the notices gathered so far; the next take then holds what the creation alone sent.
    r.take();
    const auto first = static_cast<uint32_t>(r.send(WM_GRE_GRAPH_CREATE, 0, &where));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(first, GRE_NOTE_CREATED, GRE_KIND_GRAPH, block)}));
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    const uint32_t second = r.graph(block);
    // The newest graph heads its block's list.
    EXPECT_EQ(r.send(WM_GRE_BLOCK_FIRST_GRAPH, 0, static_cast<LPARAM>(block)), static_cast<LRESULT>(second));
    // The list is linked through next from the newest to the oldest: second leads to first, and
    // first ends it with 0.
    EXPECT_EQ(info(second).next, first);
    const GreGraphInfoOut got = info(first);
    EXPECT_EQ(got.block, block);
    EXPECT_EQ(got.next, 0u);
    EXPECT_EQ(got.left, 250);
    EXPECT_EQ(got.top, 125);
    EXPECT_EQ(got.width, 4000);
    EXPECT_EQ(got.height, 3000);
    EXPECT_EQ(got.borderStyle, 2);
    EXPECT_EQ(got.borderOption, 0x01020304u);
    EXPECT_EQ(std::memcmp(got.borderSetting, where.borderSetting, 12), 0);
    // A series count of 0 gives one series; nothing is bound yet.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES_COUNT, 0, static_cast<LPARAM>(first)), 1);
    // A block's id is not a graph's, and the answer is -1, where a graph has at least 1.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES_COUNT, 0, static_cast<LPARAM>(block)), -1);
    EXPECT_EQ(boundTo(first), 0u);

    // Setting the info needs a block in the record; the graph stays in its own.
    where.left = 10;
    where.block = group;
    // The group's id is refused although the block in the record is not used to move the graph.
    // The left of 10 is not taken over either until the valid call below.
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_INFO, first, reinterpret_cast<uintptr_t>(&where)), 0);
    const uint32_t header = r.group(GRE_GROUP_REPORT);
    where.block = r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    ASSERT_NE(header, 0u);
    r.take();
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_INFO, first, reinterpret_cast<uintptr_t>(&where)), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(first, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, block)}));
    EXPECT_EQ(info(first).left, 10);
    // The record named the block in the report header, yet the graph is still in the detail block.
    EXPECT_EQ(info(first).block, block);

    // Graphs are model edits: none while a run is open.
    r.ctx()->runOpen = 1;
    EXPECT_EQ(r.graph(block), 0u);
    r.ctx()->runOpen = 0;
}

TEST_F(GraphTest, TheChartWindowLivesFromTheFirstGraphToTheLast) {
    ASSERT_TRUE(chart.registered());
    EXPECT_EQ(r.ctx()->chartWindow, nullptr);
    const uint32_t a = r.graph(block);
    HWND window = r.ctx()->chartWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), r.engine.hwnd());
    EXPECT_EQ(GetDlgCtrlID(window), GRE_CHART_WINDOW_ID);
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // WS_VISIBLE is in the mask but not in the expected value, so the comparison also proves that
    // the window is not shown.
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | GRE_CHART_STYLE_HIDDEN | WS_VISIBLE),
              static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | GRE_CHART_STYLE_HIDDEN));
    const uint32_t b = r.graph(block);
    // The second graph shares the window of the first; deleting the first must therefore leave it
    // in place.
    EXPECT_EQ(r.ctx()->chartWindow, window);
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(a)), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(b)), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(r.ctx()->chartWindow, nullptr);
    // Graphs deleted with their block take the window too.
    r.graph(block);
    // Read again because the earlier window was destroyed with the last graph, and this graph made
    // a new one.
    window = r.ctx()->chartWindow;
    r.take();
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(block)), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(r.ctx()->graphCount, 0u);
}

TEST(GraphWithoutChart, GraphsWorkWithoutTheChartWindowClass) {
    // Set aside before the report exists, so that the engine finds no class when the first graph
    // asks for its window.
    LibraryChartClassAside noClass;
    Report r;
    r.group(GRE_GROUP_DETAIL);
    const uint32_t block = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t graph = r.graph(block);
    ASSERT_NE(graph, 0u);
    EXPECT_EQ(r.ctx()->chartWindow, nullptr);
    // Filling answers 0 without a window, while creating, packing and deleting the graph do not
    // depend on one.
    EXPECT_EQ(GreGraphFillControl(r.ctx(), graph), 0u);
    const auto packed = reinterpret_cast<HGLOBAL>(r.send(WM_GRE_GRAPH_PACK_DATA, 0, static_cast<LPARAM>(graph)));
    EXPECT_NE(packed, nullptr);
    GlobalFree(packed);
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(graph)), 0);
}

TEST_F(GraphTest, PlaceAndSizeThroughTheObjectMessages) {
    // The cases below build on each other: each row's expected place and size include what the
    // rows before it set, so their order matters.
    const uint32_t graph = r.graph(block, 100, 50, 3000, 2000);
    r.take();
    const struct {
        UINT message;
        WPARAM wParam;
        int32_t values[2];
        int32_t left, top, width, height;
    } cases[] = {
        {WM_GRE_OBJECT_SET_LEFT, 400, {}, 400, 50, 3000, 2000},
        {WM_GRE_OBJECT_SET_WIDTH, 1500, {}, 400, 50, 1500, 2000},
        {WM_GRE_OBJECT_SET_TOP, 75, {}, 400, 75, 1500, 2000},
        {WM_GRE_OBJECT_SET_HEIGHT, 900, {}, 400, 75, 1500, 900},
        {WM_GRE_OBJECT_SET_LEFT_WIDTH, 0, {10, 20}, 10, 75, 20, 900},
        {WM_GRE_OBJECT_SET_TOP_HEIGHT, 0, {30, 40}, 10, 30, 20, 40},
        {WM_GRE_OBJECT_SET_TOP_HEIGHT, 0, {30, 40}, 10, 30, 20, 40},  // unchanged: still announced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message - WM_USER);
        // A row with a value in its pair is sent as two values; a row with an empty pair sends its
        // single number in wParam. A pair of two zeros would thus take the wrong path.
        const LRESULT result = c.values[0] || c.values[1]
                                   ? r.sendValues(c.message, graph, static_cast<uint32_t>(c.values[0]),
                                                  static_cast<uint32_t>(c.values[1]))
                                   : r.send(c.message, c.wParam, static_cast<LPARAM>(graph));
        EXPECT_EQ(result, 1);
        const GreGraphInfoOut got = info(graph);
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.top, c.top);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(graph, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, block)}));
    }
    // The room on the right of it, and a move that would put it before the block's edge.
    EXPECT_EQ(r.send(WM_GRE_GET_OBJECT_ROOM, 0, static_cast<LPARAM>(graph)),
              r.blockInfo(block).width - info(graph).left);
    auto* list = reinterpret_cast<uint32_t*>(r.send(WM_GRE_MEM_ALLOC, 0, 8));
    list[0] = graph;
    GreObjectBlock move = {};
    move.pointer = list;
    // The left of 10 moved by -5000 would be negative and stops at 0, while the top moves freely
    // from 30 to 45.
    move.fourth = GreMoveOffset(-5000, 15);
    EXPECT_EQ(r.send(WM_GRE_MOVE_OBJECTS, 0, &move), 1);
    EXPECT_EQ(info(graph).left, 0);
    EXPECT_EQ(info(graph).top, 45);
}

TEST_F(GraphTest, SeriesFormulasAndLabels) {
    const uint32_t graph = r.graph(block);
    const uint32_t f = r.formula("Amount");
    // Counts of 0 and 65536 lie just outside the range that a 16-bit count of at least one can
    // hold.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_SET_SERIES_COUNT, 0, static_cast<LPARAM>(graph)), 0);
    EXPECT_EQ(r.send(WM_GRE_GRAPH_SET_SERIES_COUNT, 65536, static_cast<LPARAM>(graph)), 0);
    // Clears the mark left by making the graph, so that the mark read afterwards comes from the
    // new count.
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(r.send(WM_GRE_GRAPH_SET_SERIES_COUNT, 3, static_cast<LPARAM>(graph)), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES_COUNT, 0, static_cast<LPARAM>(graph)), 3);
    // Series are numbered from 0: with a count of 3, index 2 is the last and index 3 is refused.
    EXPECT_EQ(r.sendValues(WM_GRE_GRAPH_SET_SERIES, graph, 2, f), 1);
    EXPECT_EQ(r.sendValues(WM_GRE_GRAPH_SET_SERIES, graph, 3, f), 0);
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES, 2, static_cast<LPARAM>(graph)), static_cast<LRESULT>(f));
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES, 3, static_cast<LPARAM>(graph)), 0);
    struct {
        int32_t index;
        char text[80];
    } label = {2, "Amounts"};
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_LABEL, graph, reinterpret_cast<uintptr_t>(&label)), 1);
    label.index = -1;
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_LABEL, graph, reinterpret_cast<uintptr_t>(&label)), 0);
    label.index = 0;
    // Sixty-five characters are refused even though the record has room for 80.
    std::memset(label.text, 'x', 65);
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_LABEL, graph, reinterpret_cast<uintptr_t>(&label)), 0);
    // Emptied so that the text read back can come from the engine alone. It also shows that the
    // two refused calls did not disturb the label of series 2.
    std::memset(&label, 0, sizeof label);
    label.index = 2;
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_GET_LABEL, graph, reinterpret_cast<uintptr_t>(&label)), 1);
    EXPECT_STREQ(label.text, "Amounts");
    // Shrinking keeps the first entries.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_SET_SERIES_COUNT, 1, static_cast<LPARAM>(graph)), 1);
    // With one series left, index 2 is out of range and answers 0.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES, 2, static_cast<LPARAM>(graph)), 0);
}

TEST_F(GraphTest, AnEmptyGraphPacksIntoTheSmallestBlock) {
    const uint32_t graph = r.graph(block);
    const auto b = pack(graph);
    ASSERT_EQ(b.size(), GRE_GRAPH_DATA_BASE);
    EXPECT_EQ(Text(b, 3054, 80), "[Report]");
    EXPECT_EQ(U32(b, 3134), 0u);
    EXPECT_EQ(U32(b, 3138), 1u);
    for (size_t at : {3142u, 3146u, 3150u, 3154u}) EXPECT_EQ(U32(b, at), 0u) << at;
    for (size_t at : {GRE_CHART_BOTTOM_TITLE_AT, GRE_CHART_MAIN_TITLE_AT, GRE_CHART_LEFT_TITLE_AT})
        EXPECT_EQ(Text(b, at, 79), "") << at;
}

TEST_F(GraphTest, PackedDataKeepsEveryFieldInPlaceAndComesBackTheSame) {
    // Titles are given by the text of a formula, so both formulas must exist before the block is
    // unpacked. The second has a name and is therefore referred to as ChartTitle().
    r.formula("PageNumber()");
    r.formula("'Sales by ' & Region", "ChartTitle");
    Packed p;
    p.option1 = 7;
    p.option2 = -2;
    p.mainTitle = "ChartTitle()";
    p.bottomTitle = "PageNumber()";
    p.leftTitle = "";
    p.rows = {{"Region", "R-heading", 3, GEE_TYPE_STRING}, {"City", "", 1, GEE_TYPE_STRING}};
    p.columns = {{"Amount", "#,##0", 2, GEE_TYPE_NUMBER}};
    p.series = {{"Amount", "Amounts", 0, GEE_TYPE_NUMBER}};
    p.stats = {{"Sum", "Total"}, {"Row Count %", ""}, {"Count", "N"}};
    // A pattern in which neighbouring bytes differ and which repeats after 256 bytes, so a setting
    // that moved or was lost shows up.
    for (size_t i = 0; i < p.settings.size(); ++i) p.settings[i] = static_cast<uint8_t>(i * 7);
    const uint32_t graph = r.graph(block, 0, 0, 2000, 1000, 2);
    ASSERT_EQ(unpack(graph, p.bytes()), 1);
    // Two series were asked for, one came: the series table follows the block.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES_COUNT, 0, static_cast<LPARAM>(graph)), 1);

    // Set the border through the info: the pack writes it into the settings.
    GreGraphInfo where = {block, 0, 0, 2000, 1000, 1, 0xA1B2C3D4, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}};
    r.sendBlock(WM_GRE_GRAPH_SET_INFO, graph, reinterpret_cast<uintptr_t>(&where));
    const auto b = pack(graph);
    // Seven entries: two rows, one column, one series and three statistics.
    ASSERT_EQ(b.size(), GRE_GRAPH_DATA_BASE + GRE_GRAPH_DATA_ENTRY * 7);
    auto expected = p;
    expected.leftTitle = "";
    // The expected block starts from what was unpacked and then takes the border of the info: 2
    // bytes of style at 3036, 4 of option at 3038 and 12 of settings at 3042, which end at 3054,
    // where the name begins.
    auto want = expected.bytes();
    const uint16_t style = 1;
    std::memcpy(want.data() + 3036, &style, 2);
    std::memcpy(want.data() + 3038, &where.borderOption, 4);
    std::memcpy(want.data() + 3042, where.borderSetting, 12);
    // The statistic entries carry the titles of the strings; "Row Count %" is one.
    EXPECT_EQ(Text(b, 3158 + 4 * 164, 80), "Sum");
    EXPECT_EQ(Text(b, 3158 + 5 * 164, 80), "Row Count %");
    // Stops at the first difference, since one shifted field would otherwise report thousands of
    // bytes.
    for (size_t i = 0; i < want.size(); ++i)
        if (b[i] != want[i]) {
            ADD_FAILURE() << "byte " << i << ": " << int(b[i]) << " instead of " << int(want[i]);
            break;
        }
    EXPECT_EQ(U32(b, 3142), 2u);
    EXPECT_EQ(U32(b, 3146), 1u);
    EXPECT_EQ(U32(b, 3150), 1u);
    EXPECT_EQ(U32(b, 3154), 3u);

    // Unpacked into a fresh graph and packed again: the same bytes.
    const uint32_t copy = r.graph(block);
    // The pack writes the border from the graph's info over the settings, so the copy needs the
    // same info before its bytes can match.
    r.sendBlock(WM_GRE_GRAPH_SET_INFO, copy, reinterpret_cast<uintptr_t>(&where));
    ASSERT_EQ(unpack(copy, b), 1);
    EXPECT_EQ(pack(copy), b);
}

TEST_F(GraphTest, DamagedBlocksAreRefusedAndTheGraphStaysAsItWas) {
    const uint32_t graph = r.graph(block);
    ASSERT_EQ(unpack(graph, bySum().bytes()), 1);
    // The state before the damaged blocks, compared as packed bytes and as the bound crosstab once
    // they have been refused.
    const auto before = pack(graph);
    const uint32_t bound = boundTo(graph);
    auto truncated = bySum().bytes();
    truncated.resize(truncated.size() - 2 - 164);  // one entry short
    auto huge = bySum().bytes();
    // The largest 32-bit count. Multiplied by 164 it wraps to -164 in 32 bits, so the product
    // alone would not look too large for the block.
    const uint32_t many = 0xFFFFFFFFu;
    std::memcpy(huge.data() + 3154, &many, 4);
    auto tooManySeries = Packed().bytes();
    const uint32_t series = 70000;
    std::memcpy(tooManySeries.data() + 3150, &series, 4);
    // The block really has room for 70000 entries, about 11.5 million bytes, so its length gives
    // no reason to refuse it; the count itself is past the 65535 that a graph takes.
    tooManySeries.resize(tooManySeries.size() + 164 * 70000, 0);
    const std::vector<uint8_t> cases[] = {
        std::vector<uint8_t>(100, 0),
        std::vector<uint8_t>(3157, 0),
        truncated,
        huge,
        tooManySeries,
    };
    // The mark and the notices are cleared so that the checks below can prove that refused blocks
    // leave neither behind.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    for (const auto& bytes : cases) EXPECT_EQ(unpack(graph, bytes), 0) << bytes.size();
    EXPECT_EQ(r.sendBlock(WM_GRE_GRAPH_SET_DATA, graph, 0), 0);
    EXPECT_EQ(pack(graph), before);
    EXPECT_EQ(boundTo(graph), bound);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    EXPECT_TRUE(r.take().empty());
    // A sound block waits while a run is open; taken, it marks the report.
    r.ctx()->runOpen = 1;
    // The same bytes are refused and then taken, which shows that the open run is the reason and
    // not the block.
    EXPECT_EQ(unpack(graph, bySum().bytes()), 0);
    r.ctx()->runOpen = 0;
    EXPECT_EQ(unpack(graph, bySum().bytes()), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
}

TEST_F(GraphTest, TextsWithoutTerminatorsAndAnEmptySeriesListAreHeldToTheirFields) {
    const uint32_t graph = r.graph(block, 0, 0, 100, 100, 3);
    Packed p;
    // All 80 bytes are filled, so reading must stop at the field's end. The packed name comes back
    // with 64 characters.
    p.name = std::string(80, 'N');
    p.rows = {{std::string(80, 'F'), std::string(80, 'H'), 0}};
    p.stats = {{std::string(80, 'S'), std::string(80, 'L')}};
    ASSERT_EQ(unpack(graph, p.bytes()), 1);
    // No series in the block: the graph keeps one.
    EXPECT_EQ(r.send(WM_GRE_GRAPH_GET_SERIES_COUNT, 0, static_cast<LPARAM>(graph)), 1);
    const auto b = pack(graph);
    EXPECT_EQ(Text(b, 3054, 80), std::string(64, 'N'));
    // The formula matched no expression and the statistic no title: neither is kept.
    EXPECT_EQ(U32(b, 3142), 0u);
    EXPECT_EQ(U32(b, 3154), 0u);
}

TEST_F(GraphTest, AGraphOfTheReportsDataKeepsAHiddenCrosstabOfItsFormulas) {
    const uint32_t graph = r.graph(block);
    // Without statistics nothing is bound.
    Packed none = bySum();
    // The row and series formulas stay, so it is the lack of a statistic that leaves the graph
    // unbound.
    none.stats.clear();
    ASSERT_EQ(unpack(graph, none.bytes()), 1);
    EXPECT_EQ(boundTo(graph), 0u);

    // Set by hand to stand for a prepared run; a new crosstab must clear it, as the run then lacks
    // its data.
    r.ctx()->engineFlags |= GRE_FLAG_PREPARED;
    ASSERT_EQ(unpack(graph, bySum().bytes()), 1);
    const uint32_t hidden = boundTo(graph);
    ASSERT_NE(hidden, 0u);
    EXPECT_EQ(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_IS_HIDDEN, 0, static_cast<LPARAM>(hidden)), 1);
    // Statistic 10 is the one the block calls "Sum". It is shown, and it is first in the
    // crosstab's order.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_STAT_SHOWN, 10, static_cast<LPARAM>(hidden)), 1);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_STAT_ORDER, 0, static_cast<LPARAM>(hidden)), 10);
    // The 1 is the level that the block gave for its row formula.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, 0, static_cast<LPARAM>(hidden)), 1);
    uint32_t rows[GRE_AXIS_LEVELS] = {};
    EXPECT_EQ(r.sendBlock(WM_GRE_CROSSTAB_GET_ROW_FORMULAS, hidden, reinterpret_cast<uintptr_t>(rows)), 1);
    EXPECT_NE(r.send(WM_GRE_CROSSTAB_GET_SERIES_OPTION, 0, static_cast<LPARAM>(hidden)), 0);
    // The graph still names the report's data.
    EXPECT_EQ(Text(pack(graph), 3054, 80), "[Report]");

    // Bound again unchanged: the same crosstab, and the run need not be prepared again.
    r.ctx()->engineFlags |= GRE_FLAG_PREPARED;
    ASSERT_EQ(unpack(graph, bySum().bytes()), 1);
    EXPECT_EQ(boundTo(graph), hidden);
    EXPECT_NE(r.ctx()->engineFlags & GRE_FLAG_PREPARED, 0u);
    // Another row formula: a new crosstab, and the old one is gone.
    Packed byCity = bySum();
    byCity.rows[0].formula = "City";
    ASSERT_EQ(unpack(graph, byCity.bytes()), 1);
    const uint32_t next = boundTo(graph);
    EXPECT_NE(next, 0u);
    EXPECT_NE(next, hidden);
    // The old id no longer names a crosstab, and its series count is -1.
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_SERIES_COUNT, 0, static_cast<LPARAM>(hidden)), -1);
    // The graph's crosstab goes with the graph.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(graph)), 0);
    EXPECT_EQ(r.send(WM_GRE_CROSSTAB_GET_SERIES_COUNT, 0, static_cast<LPARAM>(next)), -1);
}

TEST_F(GraphTest, AGraphBoundToANamedCrosstabFollowsIt) {
    const uint32_t sales = r.crosstab("Sales");
    // Statistics 10 and 4 are the ones the block lists below as "Sum" and "Count".
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, 10, 1);
    r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, 4, 1);
    const uint32_t graph = r.graph(block);
    Packed p = bySum();
    p.name = "Sales (Crosstab)";  // the name ends at its first blank
    p.stats = {{"Sum", ""}, {"Count", ""}};
    ASSERT_EQ(unpack(graph, p.bytes()), 1);
    ASSERT_EQ(boundTo(graph), sales);
    r.take();

    // Hiding a statistic takes it off the graph's list; the graph is told.
    EXPECT_EQ(r.sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, 10, 0), 1);
    // The order is fixed: first the crosstab's own notice, then that of the graph bound to it.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(sales, GRE_NOTE_CHANGED, GRE_KIND_CROSSTAB),
                                          r.seen(graph, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, block)}));
    auto b = pack(graph);
    ASSERT_EQ(U32(b, 3154), 1u);
    // The last entry starts 164 bytes before the two closing bytes. "Sum" stood in front of
    // "Count" and is gone, so the list has closed up.
    EXPECT_EQ(Text(b, b.size() - 2 - 164, 80), "Count");
    // The crosstab's formulas and its new name come over to the graph.
    const uint32_t f = r.formula("Region");
    uint32_t rows[GRE_AXIS_LEVELS] = {f};
    r.sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows));
    // The temporary string lives to the end of this statement, which is long enough because the
    // message is sent and not posted.
    r.sendBlock(WM_GRE_CROSSTAB_SET_NAME, sales, reinterpret_cast<uintptr_t>(std::string(64, 'Q').c_str()));
    b = pack(graph);
    EXPECT_EQ(Text(b, 3054, 80), std::string(64, 'Q'));
    EXPECT_EQ(U32(b, 3142), 1u);
    EXPECT_EQ(Text(b, 3158, 80), "Region");
    // Bound again by its 64-character name, it finds the crosstab still.
    ASSERT_EQ(unpack(graph, b), 1);
    EXPECT_EQ(boundTo(graph), sales);
    // A deleted crosstab leaves the graph unbound.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(sales)), 0);
    EXPECT_EQ(boundTo(graph), 0u);
}

TEST_F(GraphTest, FillingTheChartWindowFeedsItThePackedGraph) {
    const uint32_t graph = r.graph(block, 0, 0, 2000, 1000);
    ASSERT_EQ(unpack(graph, bySum().bytes()), 1);
    // Discards the calls received so far, so that the next take holds those of the fill alone.
    chart.take();
    const auto packed = pack(graph);
    // The result is the chart's answer to the render message, passed on unchanged.
    EXPECT_EQ(GreGraphFillControl(r.ctx(), graph), static_cast<uint32_t>(chart.renderAnswer));
    const auto calls = chart.take();
    // The order matters: the chart must have its block and know whether there is data before it
    // renders the picture.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].message, WM_RG_LOAD_BLOCK);
    EXPECT_EQ(calls[0].bytes, packed);
    // No run results: the chart is told it has no data source.
    EXPECT_EQ(calls[1].message, WM_RG_SET_HAS_DATA);
    EXPECT_EQ(calls[1].wParam, 0u);
    EXPECT_EQ(calls[2].message, WM_RG_RENDER_PICTURE);
    EXPECT_EQ(calls[2].wParam, reinterpret_cast<WPARAM>(r.engine.hwnd()));
    EXPECT_EQ(static_cast<uint32_t>(calls[2].lParam), r.ctx()->objectClient);
    // The window has the graph's size in screen pixels.
    RECT rect = {};
    GetWindowRect(r.ctx()->chartWindow, &rect);
    EXPECT_EQ(rect.right - rect.left, GreGetScreenPixels(2000, 0));
    EXPECT_EQ(rect.bottom - rect.top, GreGetScreenPixels(1000, 1));

    // While printing, the chart takes the settings word meant for print.
    auto settings = bySum();
    // Two values that cannot be confused, to tell which of the two words the chart was given.
    const uint32_t screen = 0x11111111, print = 0x22222222;
    std::memcpy(settings.settings.data() + GRE_CHART_SCREEN_WORD_AT, &screen, 4);
    std::memcpy(settings.settings.data() + GRE_CHART_PRINT_WORD_AT, &print, 4);
    ASSERT_EQ(unpack(graph, settings.bytes()), 1);
    r.ctx()->printing = 1;
    GreGraphFillControl(r.ctx(), graph);
    r.ctx()->printing = 0;
    auto printed = chart.take();
    ASSERT_FALSE(printed.empty());
    // The print word arrives in the place of the screen word, so the chart reads it where it looks
    // for its usual setting.
    EXPECT_EQ(U32(printed[0].bytes, GRE_CHART_SCREEN_WORD_AT), print);
    GreGraphFillControl(r.ctx(), graph);
    // With printing off again the screen word is back, so the exchange did not alter the graph's
    // stored settings.
    EXPECT_EQ(U32(chart.take()[0].bytes, GRE_CHART_SCREEN_WORD_AT), screen);

    // A chart that does not take the block renders nothing.
    chart.loadAnswer = 0;
    EXPECT_EQ(GreGraphFillControl(r.ctx(), graph), 0u);
    const auto refused = chart.take();
    // One call alone: after the refused block neither the data flag nor the render message is
    // sent.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].message, WM_RG_LOAD_BLOCK);
}

TEST_F(GraphTest, FormulasOfGraphsLeaveWithTheirItems) {
    const uint32_t graph = r.graph(block);
    Packed p = bySum();
    // Region is used twice, as the first row and as the main title, so its deletion has to clear
    // both places.
    p.rows = {{"Region", "a", 1}, {"City", "b", 2}};
    p.mainTitle = "Region";
    ASSERT_EQ(unpack(graph, p.bytes()), 1);
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(region)), 0);
    const auto b = pack(graph);
    ASSERT_EQ(U32(b, 3142), 1u);
    EXPECT_EQ(Text(b, 3158, 80), "City");
    // City moves up to the first entry and brings its own heading along; formula and heading must
    // be removed as a pair.
    EXPECT_EQ(Text(b, 3158 + 82, 65), "b");
    EXPECT_EQ(Text(b, GRE_CHART_MAIN_TITLE_AT, 79), "");
}

}  // namespace

// A chart record that the chart reads within its ranges (a damaged report) is told once
// in a run, after the page is made, in the chart's own words; a sound one says nothing.
TEST_F(GraphTest, ADamagedChartRecordIsToldOnceAfterThePage) {
    const uint32_t graph = r.graph(block, 0, 0, 2000, 1000);
    ASSERT_EQ(unpack(graph, bySum().bytes()), 1);
    const std::string note =
        "Some of the chart's settings in the report were not values the chart can take, and were read within their "
        "ranges: GraphType, NumSets.";
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        chart.loadNote = damaged ? note : "";
        // Both passes use one report, so what was already told is forgotten first; each pass then
        // starts like a new run.
        GreForgetShownMessages(r.ctx());
        // Held boxes are shown in the order they were held: a last one held after the
        // pages marks the end of what the pages told, and is waited for (within 10 s).
        const char* last = "The pages are made.";
        std::vector<Box> boxes = WatchBoxes([&] {
            {
                // Two pages of the run draw the chart.
                GreHoldMessages hold(r.ctx());
                GreGraphFillControl(r.ctx(), graph);
                // The second fill meets the same note again, and one box is expected for both.
                GreGraphFillControl(r.ctx(), graph);
                GreMessageBox(nullptr, last, "Test", MB_OK);
            }
            const DWORD end = GetTickCount() + 10000;
            MSG msg;
            // Messages are dispatched while waiting so that the held boxes can come up on this
            // thread.
            while (GreHeldMessagesWaiting(r.ctx())) {
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
                // The signed difference stays right when the tick count wraps around to 0 during
                // the wait.
                if (static_cast<LONG>(GetTickCount() - end) > 0) break;
                Sleep(5);
            }
        });
        ASSERT_FALSE(boxes.empty()) << "no box shown within 10 s";
        EXPECT_EQ(boxes.back().text, last) << "the held boxes shown, to the last";
        // The marker is taken off, which leaves what the chart told: one box for the damaged
        // record and none for the sound one.
        boxes.pop_back();
        ASSERT_EQ(boxes.size(), damaged ? 1u : 0u);
        if (damaged) {
            EXPECT_EQ(boxes[0].text, note);
        }
    }
}
