// The Design window as a host drives it: creation over a report file, the design
// surface with its blocks and ruler, the user's clicks and keys, engine notices and
// commands; the engine model read back after each action.
#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "plxinst.h"

using namespace dsntest;

namespace {

// Rows as BlockOf and CaptionOf take them. A row names a block only together with a slot: row 9
// with the header slot is the report header, and with the footer slot the report footer.
constexpr int kDetail = 0, kReport = 9, kPage = 10;

// Googletest builds a new fixture for each test, so every test has its own host frame. A test
// destroys its design window itself, while the frame that is its parent still stands.
class DesignWindow : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to create
    // windows without the library.
    void SetUp() override { ASSERT_NE(Library(), nullptr); }
    // A Design window over the sample report with its design surface built.
    HWND OpenSample(int height = 560) {
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        HWND design = CreateDesign(frame.hwnd(), &record, 760, height);
        // This check does not stop the test: after a failed creation the null handle is still
        // returned to the caller.
        EXPECT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
        return design;
    }
    HostFrame frame;
};

// The hook's signature has no room for a context pointer, so its answer and its call count are
// globals. They outlive a test, so whoever installs the hook sets both first.
int g_hookAnswer = 1;
int g_hookCalls = 0;
BOOL CALLBACK LoadHook(HWND, HWND, uint32_t report) {
    ++g_hookCalls;
    return g_hookAnswer;
}

TEST_F(DesignWindow, ShowsTheReportsBlocksUnderTheRulerOnTheCanvas) {
    HWND design = OpenSample();
    HWND engine = EngineOf(design);
    ASSERT_NE(SendMessageA(design, WM_DSN_GETREPORT, 0, 0), 0);
    // One caption per block of the engine's model, named after it.
    for (uint32_t block : ObjectsOf(engine, GRE_KIND_BLOCK)) {
        // The engine answers through ob.pointer into this local. That works because SendMessage
        // returns only after the message has been handled, while info is still in scope.
        GreBlockInfo info = {};
        GreObjectBlock ob = {};
        ob.object = block;
        ob.pointer = &info;
        SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        HWND caption = CaptionOf(design, info.row, info.slot);
        ASSERT_NE(caption, nullptr) << "row " << info.row << " slot " << info.slot;
        EXPECT_FALSE(TextOf(caption).empty());
    }
    // Captions are stacked top to bottom in display order: report header first.
    RECT reportHeader, detail;
    GetWindowRect(CaptionOf(design, kReport, GRE_SLOT_HEADER), &reportHeader);
    GetWindowRect(CaptionOf(design, kDetail, GRE_SLOT_DETAIL), &detail);
    EXPECT_LT(reportHeader.top, detail.top);
    EXPECT_GE(detail.right - detail.left, 240);
    HWND ruler = GetDlgItem(design, 321);
    ASSERT_NE(ruler, nullptr);
    RECT rulerRect;
    GetWindowRect(ruler, &rulerRect);
    // Both rectangles are in screen coordinates, so they compare directly: the ruler ends at or
    // above the first caption.
    EXPECT_LE(rulerRect.bottom, reportHeader.top);

    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(Capture(design, DESIGNER_PICTURE, &rgb, &width, &height));
    // The ruler's white printable band and black ticks are on the picture, under the ribbon.
    POINT rulerTop = {rulerRect.left, rulerRect.top};
    // The picture is indexed from the design window's client corner, while GetWindowRect gave
    // screen coordinates. Without the conversion the row would shift with the frame's place on the
    // screen.
    ScreenToClient(design, &rulerTop);
    const int row = rulerTop.y + 5;
    // Fatal on purpose: the loop below indexes rgb by this row and would read past its end if the
    // row lay under the picture.
    ASSERT_LT(row, height);
    int white = 0, black = 0;
    for (int x = 0; x < width; ++x) {
        // Three bytes a pixel, rows without padding. In a picture 700 wide, x 2 of row 100 starts
        // at byte (100 * 700 + 2) * 3 = 210006.
        const uint8_t* p = &rgb[(static_cast<size_t>(row) * width + x) * 3];
        white += p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
        // The OR of the three channels is zero only when each of them is, so this counts pure
        // black and no dark grey.
        black += (p[0] | p[1] | p[2]) == 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 3);
    DestroyWindow(design);
}

TEST_F(DesignWindow, CreationMatrix) {
    struct Case {
        bool engineGiven, file, newFlag;
        int hook;  // -1 none, else its answer
        bool nullRecord;
        bool window, report;
        int hookCalls;
    };
    // Each row gives the input, then what is expected: window, report, hook calls. In the third, a
    // file is named and the hook answers 0: it is called once, and creation returns null. With
    // neither a file nor New, the window comes up without a report and the hook is not called.
    const Case cases[] = {
        {false, true, false, -1, false, true, true, 0},
        {false, true, false, 1, false, true, true, 1},
        {false, true, false, 0, false, false, false, 1},
        {false, false, true, -1, false, true, true, 0},
        {false, false, true, 1, false, true, true, 1},
        {false, false, true, 0, false, false, false, 1},
        {false, false, false, 1, false, true, false, 0},
        {true, false, true, 1, false, true, false, 0},  // an engine given: New does not run
        {false, false, false, -1, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.engineGiven << c.file << c.newFlag << c.hook << c.nullRecord);
        HWND ownEngine = nullptr;
        DesignCreateRecord record = Record(c.file ? VELMORA_SAMPLE_REPORT : nullptr, c.newFlag ? uint32_t{DSN_CREATE_NEW} : 0u);
        if (c.engineGiven) {
            ownEngine = CreateWindowExA(0, "Velmora:Report:Engine", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
            // Window handles have 32 significant bits even in a 64-bit process, so the record's
            // field can carry one without loss.
            record.engine = HandleToULong(ownEngine);
            record.flags |= DSN_CREATE_KEEP_ENGINE;
        }
        g_hookCalls = 0;
        // With -1 the hook is not installed, so this value is not returned to anyone; the expected
        // count of 0 then holds trivially.
        g_hookAnswer = c.hook;
        if (c.hook >= 0) record.loadHook = LoadHook;
        HWND design = CreateDesign(frame.hwnd(), c.nullRecord ? nullptr : &record);
        EXPECT_EQ(design != nullptr, c.window);
        EXPECT_EQ(g_hookCalls, c.hookCalls);
        if (design) {
            EXPECT_EQ(SendMessageA(design, WM_DSN_GETREPORT, 0, 0) != 0, c.report);
            if (!c.nullRecord) {
                // The record is also an output: after creation it names the engine in use, whether
                // the caller gave one or the window made its own.
                EXPECT_EQ(record.engine, HandleToULong(EngineOf(design)));
            }
            if (c.report) {
                EXPECT_EQ(SendMessageA(EngineOf(design), WM_GRE_GET_MODIFIED, 0, 0), 0);
            }
            DestroyWindow(design);
        }
        if (ownEngine) {
            // The design window is already destroyed here, so this proves that the keep flag left
            // the caller's engine alive. The caller then has to destroy it.
            EXPECT_TRUE(IsWindow(ownEngine));
            DestroyWindow(ownEngine);
        }
    }
}

TEST_F(DesignWindow, UserSelectsCollapsesScrollsAndCyclesTools) {
    // Half the usual height, since the scrolling step near the end needs a canvas too short for
    // the report.
    HWND design = OpenSample(280);
    HWND engine = EngineOf(design);
    const uint32_t detail = BlockOf(engine, kDetail, GRE_SLOT_DETAIL);
    HWND caption = CaptionOf(design, kDetail, GRE_SLOT_DETAIL);
    ASSERT_TRUE(detail && caption);
    // Taken as the width of the button at the caption's left end: a click at half of it collapses
    // or expands the block, one 20 pixels past it selects.
    const int button = GetSystemMetrics(SM_CXHSCROLL);

    Click(caption, button + 20, 3);
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, detail), 1);
    EXPECT_EQ(HIWORD(SendMessageA(caption, CAP_GET_SELECTED, 0, 0)), 1);

    // With Ctrl the same click selects the fields in place of the block, so the block itself drops
    // out of the selection.
    Click(caption, button + 20, 3, MK_CONTROL);
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, detail), 0);
    const auto fields = ObjectsOf(engine, GRE_KIND_FIELD);
    int selectedFields = 0;
    for (uint32_t f : fields) selectedFields += SendMessageA(design, WM_DSN_SELECTIONHAS, 0, f) != 0;
    EXPECT_GT(selectedFields, 0);

    // The line count is read before the collapse, to compare with what the collapsed caption says.
    GreBlockInfo info = {};
    GreObjectBlock ob = {};
    ob.object = detail;
    ob.pointer = &info;
    SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    Click(caption, button / 2, 3);
    EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_EXPANDED, 0, detail), 0);
    RedrawWindow(caption, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    char count[32];
    // For a single line the format has no conversion, and printf ignores the spare argument. A
    // count of 3 gives "3 Lines ".
    snprintf(count, sizeof count, info.lineCount == 1 ? "1 Line " : "%u Lines ", info.lineCount);
    EXPECT_NE(TextOf(caption).find(count), std::string::npos) << TextOf(caption);
    Click(caption, button / 2, 3);
    EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_EXPANDED, 0, detail), 1);

    // Delete with the detail's fields selected deletes them in the engine; the notices
    // empty the selection.
    Click(caption, button + 20, 3, MK_CONTROL);
    SendMessageA(design, WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    for (uint32_t f : fields) {
        // The list was taken before the deletion and may hold fields of other blocks, which
        // survive. Kind 0 marks an object that is gone, and just those must have left the
        // selection.
        if (!KindOf(engine, f)) {
            EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, f), 0);
        }
    }
    EXPECT_LT(ObjectsOf(engine, GRE_KIND_FIELD).size(), fields.size());
    UINT checked = 0;
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_CLEAR, reinterpret_cast<LPARAM>(&checked)), 0);

    HWND canvas = GetDlgItem(design, 1003);
    RECT before;
    GetWindowRect(CaptionOf(design, kReport, GRE_SLOT_HEADER), &before);
    // The selection is empty by now, and Down scrolls the canvas: the content moves up, so the
    // header's top gets smaller.
    SendMessageA(design, WM_KEYDOWN, VK_DOWN, 0);
    Pump();
    RECT after;
    GetWindowRect(CaptionOf(design, kReport, GRE_SLOT_HEADER), &after);
    EXPECT_LT(after.top, before.top);
    EXPECT_GT(GetScrollPos(canvas, SB_VERT), 0);

    // The right button cycles the tools: from the field tool the box tool comes next.
    Click(canvas, 400, 400, 0, WM_RBUTTONDOWN);
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_BOXTOOL, reinterpret_cast<LPARAM>(&checked)), 1);
    EXPECT_EQ(checked, 1u);
    DestroyWindow(design);
}

TEST_F(DesignWindow, SnapsReportUnitsToTheGrid) {
    HWND design = OpenSample();
    HWND engine = EngineOf(design);
    struct Case {
        uint32_t grid;  // (step << 16) | on
        int32_t x, snapped;
    };
    // With the grid on, step 2 gives points 125 units apart: 62 is nearer to 0, 63 to 125, and 188
    // (1.504 steps) goes to 250. Negative positions mirror this, -63 going to -125. Step 4 doubles
    // the spacing, so 100 falls back to 0. With the low bit clear, 63 stays as it is.
    const Case cases[] = {{0x20000, 63, 63},   {0x00001, 31, 0},     {0x00001, 62, 62},   {0x20001, 62, 0},   {0x20001, 63, 125},
                          {0x20001, 188, 250}, {0x20001, -63, -125}, {0x20001, -62, 0}, {0x40001, 100, 0}};
    for (const Case& c : cases) {
        SendMessageA(engine, WM_GRE_SET_GRID, 0, c.grid);
        Pump();
        // The position travels through unsigned and possibly wider message types. The cast back to
        // 32 bits restores the sign, so that -125 compares as -125.
        EXPECT_EQ(static_cast<int32_t>(SendMessageA(design, WM_DSN_SNAPX, static_cast<WPARAM>(c.x), 0)), c.snapped)
            << std::hex << c.grid << std::dec << " x " << c.x;
    }
    DestroyWindow(design);
}

TEST_F(DesignWindow, FaultsStayMended) {
    // A destroyed engine window leaves no WM_QUIT in the host's queue and disables the
    // designer's commands.
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT, DSN_CREATE_KEEP_ENGINE);
    HWND design = CreateDesign(frame.hwnd(), &record);
    ASSERT_NE(design, nullptr);
    DestroyWindow(EngineOf(design));
    MSG msg;
    // Looks without removing. A WM_QUIT left here would end the host's own message loop, although
    // just a report was closed.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(SendMessageA(design, WM_DSN_GETREPORT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_SAVE, 0), 0);
    // New stays available because it does not need the engine that is gone.
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_NEW, 0), 1);
    DestroyWindow(design);

    // Menu id 0 names no command: a host without a menu item for a command never runs
    // another one through it.
    design = OpenSample();
    const uint32_t detail = BlockOf(EngineOf(design), kDetail, GRE_SLOT_DETAIL);
    // The selection is the witness: a command run by mistake that deletes or deselects the block
    // would show in the check below.
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, detail);
    SendMessageA(design, WM_COMMAND, 0, 0);
    Pump();
    EXPECT_EQ(SendMessageA(design, WM_DSN_SELECTIONHAS, 0, detail), 1);
    // The events come to the parent as WM_COMMAND with the window's id.
    frame.commands.clear();
    // The list was emptied just before, so the front entry comes from this message and not from
    // the window's creation. The low word is the window's id, 77, and the high word the event.
    SendMessageA(design, WM_DSN_QUERYSAVE, 0, 0);
    ASSERT_FALSE(frame.commands.empty());
    EXPECT_EQ(frame.commands.front(), MAKEWPARAM(77, DSNEV_CLOSING));
    DestroyWindow(design);
}

TEST_F(DesignWindow, ReportTallerThanTwentyInchesScrollsToItsLastBlock) {
    HWND design = OpenSample();
    HWND engine = EngineOf(design);
    const uint32_t detail = BlockOf(engine, kDetail, GRE_SLOT_DETAIL);
    // Forty lines of an inch and more stand in the detail.
    for (int i = 0; i < 40; ++i) {
        GreLineCreateRecord line = {};
        line.block = detail;
        SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line));
    }
    GreObjectSize extent = {};
    GreObjectBlock ob = {};
    ob.object = detail;
    ob.pointer = &extent;
    SendMessageA(engine, WM_GRE_GET_OBJECT_EXTENT, 0, reinterpret_cast<LPARAM>(&ob));
    Pump();
    HWND canvas = GetDlgItem(design, 1003);
    SendMessageA(canvas, WM_VSCROLL, SB_BOTTOM, 0);
    Pump();
    HWND last = CaptionOf(design, kReport, GRE_SLOT_FOOTER);
    // A report without a report footer ends with the page footer instead.
    if (!last) last = CaptionOf(design, kPage, GRE_SLOT_FOOTER);
    ASSERT_NE(last, nullptr);
    RECT client, lastRect;
    GetClientRect(canvas, &client);
    GetWindowRect(last, &lastRect);
    // The two points are the rectangle's corners, taken from screen to canvas coordinates. The
    // checks below then ask that the whole caption, not just its top edge, is in view.
    MapWindowPoints(nullptr, canvas, reinterpret_cast<POINT*>(&lastRect), 2);
    EXPECT_GE(lastRect.top, 0);
    EXPECT_LE(lastRect.bottom, client.bottom);
    DestroyWindow(design);
}

}  // namespace
