// The engine message protocol swept over real engine windows: answers without a
// context, null parameter blocks, refusal during a run, the modified mark and the
// release of the engine's clipboard data, and the messages served from the context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "exvoral.h"
#include "greobj.h"
#include "wendrix.h"

namespace {

using Objects = std::vector<std::pair<uint32_t, uint32_t>>;

BOOL CALLBACK Collect(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    reinterpret_cast<Objects*>(user)->emplace_back(object, kind);
    return TRUE;
}

// Every object of the report, in walk order.
Objects Snapshot(GreEngineContext* ctx) {
    Objects all;
    GreEnumRequest request = {};
    request.delivery = GRE_ENUM_TO_FUNCTION;
    request.kindMask = GRE_KIND_ALL_MASK;
    request.user = reinterpret_cast<uintptr_t>(&all);
    request.function = Collect;
    GreEnumerateObjects(ctx, &request);
    return all;
}

// A report with something of every kind.
struct SmallReport {
    explicit SmallReport(GreEngineContext* ctx) {
        ModelBuilder m(ctx);
        report = m.report();
        m.group(GRE_GROUP_DETAIL);
        block = m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        line = m.line(block);
        field = m.field(line);
        box = m.box(block);
        picture = m.picture(block);
        graph = m.graph(block);
        group = m.group(1);
        m.block(1, GRE_SLOT_HEADER);
        input = m.input("Name");
        m.variable("Rate");
        m.total("Sum1");
        m.crosstab("Sales");
    }
    uint32_t report, block, line, field, box, picture, graph, group, input;
};

HGLOBAL ClipboardData() { return GlobalAlloc(GMEM_MOVEABLE, 16); }

// The small report in an engine window, watched by a listener, with clipboard data of
// the engine's own: what a message changed shows.
struct WatchedReport {
    NoticeLog log;  // outlives the window, which tells its listeners when destroyed
    EngineWindow engine;
    SmallReport model{engine.ctx()};
    const Objects before = Snapshot(engine.ctx());
    HGLOBAL data = ClipboardData();

    WatchedReport() {
        engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
        engine.ctx()->clipboardData = data;
    }
    // The same objects, no modified mark, the clipboard data kept, nothing told.
    void expectUnchanged() {
        EXPECT_EQ(Snapshot(engine.ctx()), before);
        EXPECT_EQ(engine.ctx()->modified, 0);
        EXPECT_EQ(engine.ctx()->clipboardData, data);
        EXPECT_TRUE(log.seen.empty());
    }
};

TEST(Protocol, WithoutAContextEveryEngineMessageAnswersZero) {
    NoticeLog log;  // outlives the window, which tells its listeners when destroyed
    EngineWindow engine;
    engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    GreEngineContext* ctx = engine.ctx();
    SetWindowLongPtrA(engine.hwnd(), 0, 0);
    char buffer[1024] = {};
    for (UINT n = 0; n <= 400; ++n) {
        EXPECT_EQ(engine.send(WM_USER + n, 1, reinterpret_cast<LPARAM>(buffer)), 0) << "WM_USER+" << n;
        EXPECT_EQ(engine.send(WM_USER + n, 0, 0), 0) << "WM_USER+" << n;
    }
    EXPECT_EQ(engine.send(WM_RENDERFORMAT, CF_TEXT), 0);
    SetWindowLongPtrA(engine.hwnd(), 0, reinterpret_cast<LONG_PTR>(ctx));
    EXPECT_EQ(ctx->modified, 0);
    EXPECT_TRUE(log.seen.empty());
}

// Every message whose long parameter is a parameter block, a buffer or a text. (The
// paper size's record may be left out: the printer then gives the size.)
constexpr UINT kBlockMessages[] = {
    WM_GRE_BLOCK_CREATE, WM_GRE_GROUP_CREATE, WM_GRE_GROUP_CREATE_WITH_BLOCKS, WM_GRE_FIELD_CREATE,
    WM_GRE_LINE_CREATE, WM_GRE_ENUM_OBJECTS, WM_GRE_BLOCK_GET_INFO, WM_GRE_GROUP_GET_INFO,
    WM_GRE_FIELD_GET_INFO, WM_GRE_LINE_GET_INFO, WM_GRE_REPORT_GET_PAGE_INFO,
    WM_GRE_GET_OBJECT_SIZE, WM_GRE_HIT_TEST_BLOCK, WM_GRE_HIT_TEST_LINE, WM_GRE_HIT_TEST_ITEM,
    WM_GRE_FIELD_SET_PICTURE, WM_GRE_FIELD_SET_FORMULA, WM_GRE_GROUP_SET_BREAK_INPUT,
    WM_GRE_REPORT_SET_MARGINS, WM_GRE_REPORT_GET_DATA_HEADER,
    WM_GRE_REPORT_SET_DATA_HEADER, WM_GRE_BLOCK_GET_CAPTION, WM_GRE_OBJECT_SET_LEFT_WIDTH,
    WM_GRE_FIELD_LINK, WM_GRE_FIELD_SET_FONT, WM_GRE_FIND_INPUT, WM_GRE_SET_DEFAULT_FONT,
    WM_GRE_SET_PRINT_TEXT_2, WM_GRE_SET_PRINT_TEXT_1, WM_GRE_SET_PAGE_RANGE, WM_GRE_REPORT_LOAD,
    WM_GRE_REPORT_SAVE, WM_GRE_PRINT_DIALOG, WM_GRE_MOVE_OBJECTS, WM_GRE_BOX_CREATE,
    WM_GRE_BOX_GET_INFO, WM_GRE_BOX_SET_INFO, WM_GRE_GET_OBJECT_KIND, WM_GRE_INPUT_SET_TYPE,
    WM_GRE_INPUT_SET_NAME, WM_GRE_BORDERS_DIALOG, WM_GRE_GET_FILE_DESC, WM_GRE_SET_FILE_DESC,
    WM_GRE_GET_INSTANCE_TEXT, WM_GRE_OBJECT_SET_TOP_HEIGHT, WM_GRE_FIELD_GET_CHAIN,
    WM_GRE_GET_DEFAULT_FONT, WM_GRE_GET_TEXT_CHAR_POSITIONS, WM_GRE_CHECK_FONT,
    WM_GRE_GET_DEFAULT_FORMAT, WM_GRE_GET_PRINTER_IC, WM_GRE_GET_PRINTER_PORT,
    WM_GRE_GET_PRINTER_DRIVER, WM_GRE_GET_PRINTER_DEVICE, WM_GRE_GET_BUILTIN_NAME,
    WM_GRE_SAVE_OUTPUT_DIALOG, WM_GRE_COPY_PAGES_DIALOG, WM_GRE_GET_PALETTE_RECT_1,
    WM_GRE_SET_PALETTE_RECT_1, WM_GRE_GET_PALETTE_RECT_2, WM_GRE_SET_PALETTE_RECT_2,
    WM_GRE_GET_BORDERS, WM_GRE_SET_BORDERS, WM_GRE_SET_PRINT_TEXT_N, WM_GRE_GET_OBJECT_EXTENT,
    WM_GRE_SET_USER_DATA, WM_GRE_FORMULA_HELP, WM_GRE_INPUT_GET_INFO, WM_GRE_INPUT_CREATE,
    WM_GRE_BORDERS_DIALOG_INSIDE, WM_GRE_FIELD_SET_SUPPRESS_BREAK, WM_GRE_FIELD_GET_PARENTS,
    WM_GRE_IS_NAME_USED, WM_GRE_HIT_TEST_BLOCK_ITEM, WM_GRE_SET_OBJECT_FORMULA,
    WM_GRE_VARIABLE_CREATE, WM_GRE_VARIABLE_SET_VALUE_TEXT, WM_GRE_VARIABLE_GET_VALUE_TEXT,
    WM_GRE_FIND_VARIABLE, WM_GRE_VARIABLE_GET_NAME, WM_GRE_VARIABLE_SET_NAME, WM_GRE_PICTURE_CREATE,
    WM_GRE_PICTURE_GET_INFO, WM_GRE_PICTURE_SET_INFO, WM_GRE_PICTURE_SET_OBJECT,
    WM_GRE_PICTURE_LINK_SYMBOL, WM_GRE_PICTURE_GET_SYMBOL, WM_GRE_BUILD_EXPRESSION,
    WM_GRE_FIND_TOTAL, WM_GRE_TOTAL_GET_NAME, WM_GRE_TOTAL_SET_FORMULA, WM_GRE_TOTAL_CREATE,
    WM_GRE_TOTAL_SET_NAME, WM_GRE_SAVE_OUTPUT, WM_GRE_REPORT_SET_TEXT, WM_GRE_REPORT_GET_TEXT,
    WM_GRE_COPY_OUTPUT, WM_GRE_FIELD_SET_TABS, WM_GRE_FIELD_GET_TABS, WM_GRE_REPORT_BUILD_LAYOUT,
    WM_GRE_FIND_CROSSTAB, WM_GRE_CROSSTAB_GET_NAME, WM_GRE_CROSSTAB_CREATE,
    WM_GRE_CROSSTAB_SET_NAME, WM_GRE_CROSSTAB_SET_STAT_SHOWN, WM_GRE_TOTAL_FUNCTION_FROM_NAME,
    WM_GRE_AGGREGATE_FROM_NAME, WM_GRE_TOTAL_FUNCTION_GET_NAME, WM_GRE_AGGREGATE_GET_NAME,
    WM_GRE_CROSSTAB_SET_FORMULA, WM_GRE_CROSSTAB_GET_FORMULA, WM_GRE_CROSSTAB_SET_SERIES_OPTION,
    WM_GRE_CROSSTAB_SET_ROW_FORMULAS, WM_GRE_CROSSTAB_GET_ROW_FORMULAS,
    WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS, WM_GRE_TABS_DIALOG,
    WM_GRE_FILL_TAB_LIST, WM_GRE_CLIPBOARD_PASTE_TABS, WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS,
    WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS, WM_GRE_CROSSTAB_SET_HEADING_1,
    WM_GRE_CROSSTAB_GET_HEADING_1, WM_GRE_CROSSTAB_SET_HEADING_0, WM_GRE_CROSSTAB_GET_HEADING_0,
    WM_GRE_ENUM_OBJECTS_TO_WINDOW, WM_GRE_FIELD_DEFAULT_TABS, WM_GRE_SET_COLOR1, WM_GRE_SET_COLOR2,
    WM_GRE_SET_TEXT_COLOR, WM_GRE_FORMULA_PICKER, WM_GRE_CROSSTAB_SET_STAT_LABEL,
    WM_GRE_CROSSTAB_GET_STAT_LABEL, WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL,
    WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL,
    WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL, WM_GRE_AGGREGATE_GET_TITLE,
    WM_GRE_CROSSTAB_SET_STAT_ORDER, WM_GRE_REPORT_LOAD_FILE, WM_GRE_BLOCK_ATTACH_LINE,
    WM_GRE_GRAPH_CREATE, WM_GRE_GRAPH_GET_INFO, WM_GRE_GRAPH_SET_INFO, WM_GRE_GRAPH_PACK_DATA,
    WM_GRE_GRAPH_SET_DATA, WM_GRE_GRAPH_SET_SERIES, WM_GRE_GRAPH_SET_LABEL, WM_GRE_GRAPH_GET_LABEL,
    WM_GRE_CROSSTAB_SET_LABEL, WM_GRE_CROSSTAB_GET_LABEL, WM_GRE_REPORT_SAVE_MEMORY,
    WM_GRE_SET_PRINTER, WM_GRE_FORMAT_VALUE, WM_GRE_MEM_REALLOC, WM_GRE_CLIPBOARD_COPY,
};

// The messages whose block may be left out (null), which a handle in its place must not
// pass for one either.
constexpr UINT kBlockOrNullMessages[] = {
    WM_GRE_REPORT_CREATE, WM_GRE_RUN_OPEN, WM_GRE_PAGE_PLAY, WM_GRE_SET_FETCH_CALLBACK, WM_GRE_PRINT,
    WM_GRE_REPORT_SET_PAGE_SIZE, WM_GRE_REPORT_GET_DATA_HEADER, WM_GRE_REPORT_SET_DATA_HEADER,
    WM_GRE_SET_PAGE_RANGE, WM_GRE_REPORT_LOAD, WM_GRE_REPORT_SAVE, WM_GRE_REPORT_SET_TEXT, WM_GRE_FILL_TAB_LIST,
    WM_GRE_SET_DEFAULT_DATE_FORMAT, WM_GRE_EDIT_COLORS, WM_GRE_SET_REPORT_FILE_NAME, WM_GRE_REPORT_LOAD_FILE,
    WM_GRE_MEM_FREE, WM_GRE_MEM_SIZE,
};

TEST(Protocol, ANullParameterBlockAnswersZeroAndChangesNothing) {
    WatchedReport w;
    for (UINT message : kBlockMessages) EXPECT_EQ(w.engine.send(message, 1, 0), 0) << "WM_USER+" << message - WM_USER;
    w.expectUnchanged();
}

// A handle sent where a block belongs (as the ribbon once sent a formula's handle to
// WM_GRE_IS_NAME_USED) is refused, not read from: no block lies in the first 64 KiB.
TEST(Protocol, AHandleInPlaceOfABlockAnswersZeroAndChangesNothing) {
    WatchedReport w;
    // A formula's handle, as the ribbon sent it.
    HEC context = GEECreateEC(0, nullptr, 0, 0);
    ASSERT_NE(context, nullptr);
    GEEERROR error = {};
    LONG type = 0;
    const HEXP formula = GEEParseString(context, "1 + 2", "", &error, &type);
    ASSERT_NE(formula, nullptr);
    const LPARAM handles[] = {static_cast<LPARAM>(w.model.field), static_cast<LPARAM>(w.model.input),
                              reinterpret_cast<LPARAM>(formula), 0xFFFF};
    // Their long parameter is a handle: they have their own row.
    const UINT takeAHandle[] = {WM_GRE_BLOCK_ATTACH_LINE, WM_GRE_GRAPH_PACK_DATA, WM_GRE_BUILD_EXPRESSION};
    std::vector<UINT> messages(std::begin(kBlockOrNullMessages), std::end(kBlockOrNullMessages));
    for (UINT message : kBlockMessages)
        if (std::find(std::begin(takeAHandle), std::end(takeAHandle), message) == std::end(takeAHandle))
            messages.push_back(message);
    for (UINT message : messages)
        for (LPARAM handle : handles)
            EXPECT_EQ(w.engine.send(message, 1, handle), 0) << "WM_USER+" << message - WM_USER << " with " << handle;
    GEEDestroyEC(context);
    w.expectUnchanged();
}

// The messages refused while a run is open.
constexpr UINT kRefusedInRun[] = {
    WM_GRE_BLOCK_CREATE, WM_GRE_GROUP_CREATE, WM_GRE_GROUP_CREATE_WITH_BLOCKS, WM_GRE_FIELD_CREATE,
    WM_GRE_LINE_CREATE, WM_GRE_REPORT_CREATE, WM_GRE_REPORT_NEW_LAYOUT, WM_GRE_OBJECT_DELETE,
    WM_GRE_FIELD_SET_ADJUST, WM_GRE_OBJECT_SET_LEFT, WM_GRE_FIELD_SET_PICTURE, WM_GRE_FIELD_SET_FORMULA,
    WM_GRE_OBJECT_SET_WIDTH, WM_GRE_GROUP_SET_BREAK_INPUT, WM_GRE_REPORT_SET_MARGINS,
    WM_GRE_REPORT_SET_PAGE_SIZE, WM_GRE_REPORT_DEFAULT_LAYOUT, WM_GRE_OBJECT_SET_LEFT_WIDTH,
    WM_GRE_LINE_SET_BLANK_SUPPRESS, WM_GRE_LINE_SET_BLANK_TO_BOTTOM, WM_GRE_FIELD_LINK, WM_GRE_FIELD_SET_FONT,
    WM_GRE_CLIPBOARD_COPY, WM_GRE_CLIPBOARD_PASTE, WM_GRE_BOX_CREATE, WM_GRE_BOX_SET_INFO,
    WM_GRE_FIELD_SET_DROP_DOWN, WM_GRE_INPUT_SET_TYPE, WM_GRE_GROUP_SET_LEVEL, WM_GRE_INPUTS_ORDER_BY_BREAKS,
    WM_GRE_FIELD_SET_SUPPRESS_REPEATING, WM_GRE_INPUT_SET_INDEX, WM_GRE_OBJECT_SET_HEIGHT, WM_GRE_OBJECT_SET_TOP,
    WM_GRE_OBJECT_SET_TOP_HEIGHT, WM_GRE_INPUT_CREATE, WM_GRE_FIELD_SET_SUPPRESS_BREAK, WM_GRE_BLOCK_FIT_BOXES,
    WM_GRE_BLOCK_LINE_FOR_BOXES, WM_GRE_PICTURE_CREATE, WM_GRE_PICTURE_SET_INFO, WM_GRE_BLOCK_FIT_PICTURES,
    WM_GRE_BLOCK_LINE_FOR_PICTURES, WM_GRE_REPORT_BUILD_LAYOUT, WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD,
    WM_GRE_CLIPBOARD_PASTE_TABS, WM_GRE_LINE_SET_ALTERNATE, WM_GRE_GRAPH_CREATE, WM_GRE_GRAPH_SET_INFO,
    WM_GRE_BLOCK_FIT_GRAPHS, WM_GRE_BLOCK_LINE_FOR_GRAPHS, WM_GRE_GRAPH_SET_SERIES, WM_GRE_GRAPH_SET_LABEL,
    WM_GRE_CROSSTAB_SET_LABEL,
};

TEST(Protocol, EditsAreRefusedWhileARunIsOpen) {
    WatchedReport w;
    w.engine.ctx()->runOpen = 1;
    // Each message once with an object handle and once with a record naming it.
    for (UINT message : kRefusedInRun) {
        for (uint32_t object : {w.model.block, w.model.box, w.model.field, w.model.line}) {
            uint32_t record[150] = {object, 0, 10, 20};
            EXPECT_EQ(w.engine.send(message, 1, static_cast<LPARAM>(object)), 0) << "WM_USER+" << message - WM_USER;
            EXPECT_EQ(w.engine.send(message, 1, record), 0) << "WM_USER+" << message - WM_USER;
        }
    }
    w.expectUnchanged();

    // Once the run is closed the same deletion goes through.
    w.engine.ctx()->runOpen = 0;
    EXPECT_EQ(w.engine.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(w.model.block)), 0);
    EXPECT_EQ(w.engine.ctx()->modified, 1);
    EXPECT_EQ(w.engine.ctx()->clipboardData, nullptr);
    // What the block held goes with it, each deletion told; the block's own comes last.
    const std::vector<Seen> deleted = {
        {UserOf(w.log), w.model.field, GRE_NOTE_DELETED, GRE_KIND_FIELD, w.model.block, w.model.line, 0},
        {UserOf(w.log), w.model.line, GRE_NOTE_DELETED, GRE_KIND_LINE, w.model.block, 0, 0},
        {UserOf(w.log), w.model.box, GRE_NOTE_DELETED, GRE_KIND_BOX, w.model.block, 0, 0},
        {UserOf(w.log), w.model.picture, GRE_NOTE_DELETED, GRE_KIND_PICTURE, w.model.block, 0, 0},
        {UserOf(w.log), w.model.graph, GRE_NOTE_DELETED, GRE_KIND_GRAPH, w.model.block, 0, 0},
        {UserOf(w.log), w.model.block, GRE_NOTE_DELETED, GRE_KIND_BLOCK, 0, 0, 0},
    };
    EXPECT_EQ(w.log.seen, deleted);
}

TEST(Protocol, SomeEditsGoOnDuringARun) {
    EngineWindow engine;
    engine.ctx()->runOpen = 1;
    EXPECT_EQ(engine.send(WM_GRE_SET_BREAK_INPUT_COUNT, 2), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_INPUT_COUNT) >> 16, 2);
    // Moving objects is allowed too; the engine frees the handle list it is given.
    auto* list = reinterpret_cast<uint32_t*>(engine.send(WM_GRE_MEM_ALLOC, 0, 8));
    ASSERT_NE(list, nullptr);
    GreObjectBlock move = {};
    move.pointer = list;
    move.fourth = GreMoveOffset(0, 0);
    EXPECT_EQ(engine.send(WM_GRE_MOVE_OBJECTS, 0, &move), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_MODIFIED, 1), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 1);
}

// A setter: its message, a value that changes the default state, and its effects.
struct Setter {
    const char* name;
    UINT message;
    WPARAM value;
    const void* record;
    bool marks;           // the first (changing) call marks the report modified
    bool releases;        // ... and lets go of the engine's clipboard data
    bool releasesAlways;  // the repeated call with the same value lets go of them too
    bool marksAlways;     // the repeated call marks too
};

const int32_t kRect[4] = {1, 2, 3, 4};
const char kDescription[GRE_FILE_DESC_SIZE] = "a description";

const Setter kSetters[] = {
    {"orientation", WM_GRE_SET_ORIENTATION, 1, nullptr, true, true, false, false},
    {"use default printer", WM_GRE_SET_USE_DEFAULT_PRINTER, 1, nullptr, true, true, true, false},
    {"paper height", WM_GRE_SET_PAPER_HEIGHT, 1, nullptr, true, true, false, false},
    {"palette shown 2", WM_GRE_SET_PALETTE_SHOWN_2, 1, nullptr, true, false, false, false},
    {"option 16", WM_GRE_SET_OPTION_16, 1, nullptr, true, true, false, false},
    {"cache pages", WM_GRE_SET_CACHE_PAGES, 1, nullptr, true, true, false, false},
    {"draft", WM_GRE_SET_DRAFT, 1, nullptr, true, true, false, false},
    {"break inputs", WM_GRE_SET_BREAK_INPUT_COUNT, 2, nullptr, true, true, false, false},
    {"file description", WM_GRE_SET_FILE_DESC, 0, kDescription, true, false, false, true},
    {"default adjust", WM_GRE_SET_DEFAULT_ADJUST, 2, nullptr, false, false, false, false},
    {"palette shown 1", WM_GRE_SET_PALETTE_SHOWN_1, 1, nullptr, false, false, false, false},
    {"palette rect 1", WM_GRE_SET_PALETTE_RECT_1, 0, kRect, false, false, false, false},
    {"palette rect 2", WM_GRE_SET_PALETTE_RECT_2, 0, kRect, false, false, false, false},
    {"palette value", WM_GRE_SET_PALETTE_VALUE, 2, nullptr, false, false, false, false},
    {"metric", WM_GRE_SET_METRIC, 1, nullptr, false, false, false, false},
    {"date format", WM_GRE_SET_DEFAULT_DATE_FORMAT, 1, "dd-MMM-yy", false, false, false, false},
    {"report mode", WM_GRE_SET_REPORT_MODE, 1, nullptr, false, false, false, false},
    {"run value", WM_GRE_SET_RUN_VALUE, 9, nullptr, false, false, false, false},
    {"file name", WM_GRE_SET_REPORT_FILE_NAME, 0, "C:\\r.hvl", false, false, false, false},
    {"owner", WM_GRE_SET_OWNER_WINDOW, 0, nullptr, false, false, false, false},
    {"option 17", WM_GRE_SET_OPTION_17, 1, nullptr, false, false, false, false},
    {"print text 1", WM_GRE_SET_PRINT_TEXT_1, 0, "Title", false, false, false, false},
    {"print text 2", WM_GRE_SET_PRINT_TEXT_2, 0, "Title", false, false, false, false},
    {"print text 3", WM_GRE_SET_PRINT_TEXT_N, 1, "Title", false, false, false, false},
};

TEST(Protocol, SettersMarkTheReportOnlyWhenTheyChangeIt) {
    for (const Setter& s : kSetters) {
        SCOPED_TRACE(s.name);
        EngineWindow engine;
        GreEngineContext* ctx = engine.ctx();
        const LPARAM lParam = reinterpret_cast<LPARAM>(s.record);
        ctx->clipboardData = ClipboardData();
        engine.send(s.message, s.value, lParam);
        EXPECT_EQ(ctx->modified, s.marks ? 1 : 0);
        EXPECT_EQ(ctx->clipboardData == nullptr, s.releases);

        engine.send(WM_GRE_SET_MODIFIED, 0);
        if (!ctx->clipboardData) ctx->clipboardData = ClipboardData();
        engine.send(s.message, s.value, lParam);
        EXPECT_EQ(ctx->modified, s.marksAlways ? 1 : 0);
        EXPECT_EQ(ctx->clipboardData == nullptr, s.releasesAlways);
    }
}

TEST(Protocol, SettersReadBackAndRefuseValuesOutOfRange) {
    EngineWindow engine;
    // Default adjustment 0-2.
    EXPECT_EQ(engine.send(WM_GRE_SET_DEFAULT_ADJUST, 2), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_DEFAULT_ADJUST, 3), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_DEFAULT_ADJUST), 2);
    // Orientation: a value above 1 changes nothing and answers the orientation in force.
    EXPECT_EQ(engine.send(WM_GRE_SET_ORIENTATION, 1), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_ORIENTATION, 2), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_ORIENTATION), 1);
    // Flags answer their old value.
    EXPECT_EQ(engine.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 7), 0);
    EXPECT_EQ(engine.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 0), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_PALETTE_VALUE, 2), 0);
    EXPECT_EQ(engine.send(WM_GRE_SET_PALETTE_VALUE, 3), 2);
    EXPECT_EQ(engine.send(WM_GRE_GET_PALETTE_VALUE), 2);
    // Option bits: each getter sees its own bit only.
    EXPECT_EQ(engine.send(WM_GRE_SET_CACHE_PAGES, 1), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_CACHE_PAGES), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_DRAFT), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_OPTION_16), 0);
    EXPECT_EQ(engine.ctx()->engineFlags, GRE_FLAG_CACHE_PAGES);
    // Option 17 reports its state in bit 16.
    EXPECT_EQ(engine.send(WM_GRE_SET_OPTION_17, 3), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_OPTION_17), 0x10000);
    EXPECT_EQ(engine.send(WM_GRE_SET_OPTION_17, 2), 0x10000);  // bit 0 only: cleared
    EXPECT_EQ(engine.send(WM_GRE_GET_OPTION_17), 0);
    // Metric 0 or 1.
    EXPECT_EQ(engine.send(WM_GRE_SET_METRIC, 2), 0);
    EXPECT_EQ(engine.send(WM_GRE_SET_METRIC, 1), 1);
    EXPECT_EQ(engine.ctx()->metric, 1);
    // Report mode in 16 bits; counts packed in one answer.
    EXPECT_EQ(engine.send(WM_GRE_SET_REPORT_MODE, 0x10001), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_REPORT_MODE), 1);
    engine.send(WM_GRE_SET_BREAK_INPUT_COUNT, 3);
    engine.ctx()->inputCount = 5;
    EXPECT_EQ(engine.send(WM_GRE_GET_INPUT_COUNT), (3 << 16) | 5);
    EXPECT_EQ(engine.send(WM_GRE_SET_BREAK_INPUT_COUNT, 3), 0);  // unchanged
    // The owner must be a window, or 0.
    EXPECT_EQ(engine.send(WM_GRE_SET_OWNER_WINDOW, 0x4321), 0);
    EXPECT_EQ(engine.send(WM_GRE_SET_OWNER_WINDOW, reinterpret_cast<WPARAM>(GetDesktopWindow())), 1);
    EXPECT_EQ(engine.ctx()->owner, GetDesktopWindow());
    EXPECT_EQ(engine.send(WM_GRE_SET_OWNER_WINDOW, 0), 1);
    EXPECT_EQ(engine.ctx()->owner, nullptr);
    // Modified: set and cleared only by its own message here.
    EXPECT_EQ(engine.send(WM_GRE_SET_MODIFIED, 5), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(engine.send(WM_GRE_SET_MODIFIED, 0), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 0);
}

TEST(Protocol, RecordsAndTextsAreCopiedInAndOut) {
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();
    int32_t rect[4] = {};
    engine.send(WM_GRE_SET_PALETTE_RECT_2, 0, kRect);
    EXPECT_EQ(engine.send(WM_GRE_GET_PALETTE_RECT_2, 0, rect), 1);
    EXPECT_EQ(std::memcmp(rect, kRect, sizeof rect), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_PALETTE_RECT_1, 0, rect), 1);
    EXPECT_EQ(rect[0] | rect[1] | rect[2] | rect[3], 0);

    std::vector<char> description(GRE_FILE_DESC_SIZE, 'x');
    engine.send(WM_GRE_SET_FILE_DESC, 0, kDescription);
    EXPECT_EQ(engine.send(WM_GRE_GET_FILE_DESC, 0, description.data()), 0);
    EXPECT_EQ(std::memcmp(description.data(), kDescription, GRE_FILE_DESC_SIZE), 0);

    // Print texts: slots 1 to 4; an empty text empties its slot.
    EXPECT_EQ(engine.send(WM_GRE_SET_PRINT_TEXT_N, 2, "Fourth"), 1);
    EXPECT_STREQ(ctx->printTexts[3], "Fourth");
    EXPECT_EQ(engine.send(WM_GRE_SET_PRINT_TEXT_N, 3, "Fifth"), 0);
    EXPECT_EQ(engine.send(WM_GRE_SET_PRINT_TEXT_2, 0, "Second"), 1);
    EXPECT_STREQ(ctx->printTexts[1], "Second");
    EXPECT_EQ(engine.send(WM_GRE_SET_PRINT_TEXT_2, 0, ""), 1);
    EXPECT_EQ(ctx->printTexts[1], nullptr);

    // The report file name is bounded by a path's room; null empties it.
    const std::string longName(1000, 'n');
    EXPECT_EQ(engine.send(WM_GRE_SET_REPORT_FILE_NAME, 0, longName.c_str()), 0);
    EXPECT_EQ(std::string(ctx->reportFileName), longName.substr(0, MAX_PATH - 1));
    engine.send(WM_GRE_SET_REPORT_FILE_NAME, 0, static_cast<const char*>(nullptr));
    EXPECT_STREQ(ctx->reportFileName, "");

    // Default date format and picture; null leaves no picture.
    engine.send(WM_GRE_SET_DEFAULT_DATE_FORMAT, 4, "dd-MMM-yy");
    EXPECT_EQ(ctx->defaultDateFormat, 4);
    EXPECT_STREQ(ctx->defaultDatePicture, "dd-MMM-yy");
    engine.send(WM_GRE_SET_DEFAULT_DATE_FORMAT, 1, static_cast<const char*>(nullptr));
    EXPECT_STREQ(ctx->defaultDatePicture, "");

    // Default formats: kind 1 is the time picture, 2 and 3 empty, others refused.
    const struct {
        WPARAM kind;
        LRESULT result;
        const char* text;
    } formats[] = {{0, 0, ""}, {1, 1, "hh:mm:ss AMPM"}, {2, 1, ""}, {3, 1, ""}, {4, 0, ""}};
    for (const auto& f : formats) {
        char buffer[GRE_DEFAULT_FORMAT_SIZE];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(engine.send(WM_GRE_GET_DEFAULT_FORMAT, f.kind, buffer), f.result) << f.kind;
        EXPECT_STREQ(buffer, f.text) << f.kind;
    }

    // Printer names and the selected flag.
    std::strcpy(ctx->deviceName, "PDF");
    std::strcpy(ctx->driverName, "winspool");
    std::strcpy(ctx->portName, "CUPS:PDF");
    char name[144] = {};
    EXPECT_EQ(engine.send(WM_GRE_GET_PRINTER_DEVICE, 0, name), 1);
    EXPECT_STREQ(name, "PDF");
    EXPECT_EQ(engine.send(WM_GRE_GET_PRINTER_DRIVER, 0, name), 1);
    EXPECT_STREQ(name, "winspool");
    EXPECT_EQ(engine.send(WM_GRE_GET_PRINTER_PORT, 0, name), 1);
    EXPECT_STREQ(name, "CUPS:PDF");
    uint32_t selected = 7;
    EXPECT_EQ(engine.send(WM_GRE_GET_PRINTER_IC, 0, &selected), 0);
    EXPECT_EQ(selected, 0u);
}

TEST(Protocol, MemoryServicesUseTheEnginesAllocator) {
    EngineWindow engine;
    EXPECT_EQ(engine.send(WM_GRE_MEM_ALLOC, 0, 0), 0);
    auto* block = reinterpret_cast<unsigned char*>(engine.send(WM_GRE_MEM_ALLOC, 0, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(engine.send(WM_GRE_MEM_SIZE, 0, block), 16);
    block[15] = 0x5A;
    GreObjectBlock resize = {};
    resize.pointer = block;
    resize.fourth = 4096;
    block = reinterpret_cast<unsigned char*>(engine.send(WM_GRE_MEM_REALLOC, 0, &resize));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[15], 0x5A);
    EXPECT_EQ(engine.send(WM_GRE_MEM_SIZE, 0, block), 4096);
    EXPECT_EQ(engine.send(WM_GRE_MEM_FREE, 0, block), 0);
    resize.pointer = nullptr;
    EXPECT_EQ(engine.send(WM_GRE_MEM_REALLOC, 0, &resize), 0);
    EXPECT_EQ(engine.send(WM_GRE_MEM_SIZE, 0, 0), 0);

    // The printer settings come back as the caller's own copy.
    EXPECT_EQ(engine.send(WM_GRE_GET_DEVICE_MODE), 0);
    HGLOBAL settings = GlobalAlloc(GMEM_MOVEABLE, 200);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(settings));
    for (int i = 0; i < 200; ++i) bytes[i] = static_cast<unsigned char>(i);
    GlobalUnlock(settings);
    engine.ctx()->devMode = settings;
    auto* copy = reinterpret_cast<unsigned char*>(engine.send(WM_GRE_GET_DEVICE_MODE));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ToolsMemSize(copy), 200u);
    EXPECT_EQ(copy[199], 199);
    ToolsMemFree(copy);
}

TEST(Protocol, ModelEditingRules) {
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();
    // No case for +6.
    EXPECT_EQ(engine.send(WM_USER + 6, 1, 1), 0);
    // Deleting handle 0 deletes nothing: it is refused, not reported as done, and
    // nothing is released or marked.
    HGLOBAL data = ClipboardData();
    ctx->clipboardData = data;
    EXPECT_NE(engine.send(WM_GRE_OBJECT_DELETE, 0, 0), 0);
    EXPECT_EQ(ctx->modified, 0);
    EXPECT_EQ(ctx->clipboardData, data);
    // A handle that names nothing comes back, unmarked.
    EXPECT_EQ(engine.send(WM_GRE_OBJECT_DELETE, 0, 0x7777), 0x7777);
    EXPECT_EQ(ctx->modified, 0);
    data = ClipboardData();
    ctx->clipboardData = data;
    // An unchanged break-input count answers 0 and keeps the clipboard data.
    EXPECT_EQ(engine.send(WM_GRE_SET_BREAK_INPUT_COUNT, 0), 0);
    EXPECT_EQ(ctx->clipboardData, data);
    EXPECT_EQ(ctx->modified, 0);
}

TEST(Protocol, ServicesOfTheToolsLibraryAndTheDrawingLayer) {
    EngineWindow engine;
    // The library's version text, cut to the caller's buffer.
    char text[80];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(engine.send(WM_GRE_GET_INSTANCE_TEXT, 0, text), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_INSTANCE_TEXT, 4, text), 1);
    EXPECT_STREQ(text, "1.0");
    EXPECT_EQ(engine.send(WM_GRE_GET_INSTANCE_TEXT, sizeof text, text), 1);
    EXPECT_STREQ(text, "1.0.0.0");
    // Shared brushes and pens by colour.
    EXPECT_EQ(engine.send(WM_GRE_LOOKUP_BRUSH, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(engine.send(WM_GRE_LOOKUP_BRUSH, 0, 0xFFFFFF), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(engine.send(WM_GRE_LOOKUP_PEN, 0, 0), 0);
    // A font cannot be made without a report device: the user is told, no font comes back.
    LOGFONTA font = {};
    font.lfHeight = 1000;
    std::strcpy(font.lfFaceName, "Arial");
    LRESULT made = 1;
    const auto boxes = WatchBoxes([&] { made = engine.send(WM_GRE_CHECK_FONT, 0, &font); });
    EXPECT_EQ(made, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_EQ(boxes[0].text, "Requested operation failed do to low memory or resources, try closing other windows.");
    // Releasing a font that is not one of the engine's answers 0.
    EXPECT_EQ(engine.send(WM_GRE_RELEASE_FONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT))), 0);
}

// Records the messages an engine window receives, then passes them on.
WNDPROC g_engineProc = nullptr;
std::vector<std::pair<UINT, WPARAM>>* g_received = nullptr;

LRESULT CALLBACK Spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_received && message >= WM_USER) g_received->emplace_back(message, wParam);
    return CallWindowProcA(g_engineProc, window, message, wParam, lParam);
}

TEST(Protocol, ClipboardRenderRequestsReachTheRenderMessages) {
    EngineWindow engine;
    std::vector<std::pair<UINT, WPARAM>> received;
    g_received = &received;
    g_engineProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(engine.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
    engine.send(WM_RENDERFORMAT, CF_TEXT);
    engine.send(WM_RENDERALLFORMATS);
    SetWindowLongPtrA(engine.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_engineProc));
    g_received = nullptr;
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(static_cast<UINT>(WM_GRE_RENDER_FORMAT), static_cast<WPARAM>(CF_TEXT)));
    EXPECT_EQ(received[1].first, static_cast<UINT>(WM_GRE_RENDER_ALL_FORMATS));
}

}  // namespace
