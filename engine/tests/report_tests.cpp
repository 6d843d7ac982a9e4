// The report object through the engine messages: creation and its refusals, the
// first layout, page geometry under the column-width rule, the grid, the caller's
// data, the description text and the destruction of the whole model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "grereport.h"
#include "grergprt.h"
#include "report_fixture.h"

namespace {

TEST(ReportObject, CreationGivesTheDefaultsAndOneNotice) {
    NoticeLog log;  // outlives the window, which tells its listeners when destroyed
    EngineWindow engine;
    engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    const auto report = static_cast<uint32_t>(engine.send(WM_GRE_REPORT_CREATE, 0, &kLetter));
    ASSERT_NE(report, 0u);
    EXPECT_EQ(log.seen, (std::vector<Seen>{{UserOf(log), report, GRE_NOTE_CREATED, GRE_KIND_REPORT, 0, 0, 0}}));

    GrePageInfo info = {};
    GreObjectBlock ob = {};
    ob.object = report;
    ob.pointer = &info;
    ASSERT_EQ(engine.send(WM_GRE_REPORT_GET_PAGE_INFO, 0, &ob), 1);
    // The record's page and margins, on the printer's letter paper.
    EXPECT_EQ(info.pageWidth, 8500);
    EXPECT_EQ(info.pageHeight, 11000);
    EXPECT_EQ(engine.ctx()->paperCode, engine.ctx()->printerSelected ? DMPAPER_LETTER : 0);
    EXPECT_EQ(info.left, 1250);
    EXPECT_EQ(info.top, 1000);
    EXPECT_EQ(info.right, 1250);
    EXPECT_EQ(info.bottom, 1000);
    EXPECT_EQ(info.groupCount, 0u);
    EXPECT_EQ(info.inputCount, 0u);
    EXPECT_NE(info.expressions, 0u);
    EXPECT_GT(info.defaultLineHeight, 0);
    EXPECT_EQ(info.runOpen, 0);

    EXPECT_EQ(engine.send(WM_GRE_REPORT_GET_COLUMNS), ((8500 - 2500) << 16) | 1);
    EXPECT_EQ(engine.send(WM_GRE_REPORT_GET_GUTTER), 250);
    EXPECT_EQ(engine.send(WM_GRE_GET_CACHE_PAGES), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_DRAFT), 1);
    EXPECT_EQ(engine.send(WM_GRE_GET_OPTION_16), 0);
    EXPECT_NE(engine.send(WM_GRE_GET_OBJECT_CLIENT), 0);
    EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 1);
    GreObjectKindInfo kind = {};
    ob.pointer = &kind;
    EXPECT_EQ(engine.send(WM_GRE_GET_OBJECT_KIND, 0, &ob), 1);
    EXPECT_EQ(kind.kind, GRE_KIND_REPORT);
    // The default font comes from the engine's strings.
    EXPECT_STREQ(engine.ctx()->defaultFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(engine.ctx()->defaultFont.lfHeight, 1000);
}

// The session's PDF printer, whose own paper is A4, has letter, A4 and no 7 by 9 inch
// paper.
TEST(ReportObject, ANewReportKeepsItsPageOnThePrintersPaperOfThatSize) {
    struct Case {
        const char* name;
        int32_t width, height;      // asked for
        int32_t pageWidth, pageHeight;
        uint16_t code;
        int32_t landscape;
    } cases[] = {
        {"letter", 8500, 11000, 8500, 11000, DMPAPER_LETTER, 0},
        {"A4, a little off: the paper's exact size", 8290, 11650, 8268, 11693, DMPAPER_A4, 0},
        {"letter turned", 11000, 8500, 11000, 8500, DMPAPER_LETTER, 1},
        {"no paper that size: a size of its own, upright", 9000, 7000, 9000, 7000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWindow engine;
        const GreReportCreateRecord record = {c.width, c.height, 500, 500, 500, 500};
        ASSERT_NE(engine.send(WM_GRE_REPORT_CREATE, 0, &record), 0);
        const GreEngineContext* ctx = engine.ctx();
        ASSERT_TRUE(ctx->printerSelected) << "the session has a printer";
        EXPECT_EQ(ctx->pageWidth, c.pageWidth);
        EXPECT_EQ(ctx->pageHeight, c.pageHeight);
        EXPECT_EQ(ctx->paperCode, c.code);
        EXPECT_EQ(ctx->landscape, c.landscape);
        // The printer's settings carry that paper for the print.
        const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode));
        ASSERT_NE(mode, nullptr);
        if (c.code) {
            EXPECT_EQ(mode->dmPaperSize, c.code);
        }
        EXPECT_EQ(mode->dmOrientation, c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        GlobalUnlock(ctx->devMode);
    }

    // Made without a page, the report takes the printer's own paper.
    EngineWindow engine;
    ASSERT_NE(engine.send(WM_GRE_REPORT_CREATE, 0, 0), 0);
    SIZE paper = {};
    int landscape = 0;
    uint16_t code = 0;
    ASSERT_EQ(GreGetPrinterPaper(engine.ctx(), &paper, &landscape, &code), 1);
    EXPECT_EQ(engine.ctx()->pageWidth, paper.cx);
    EXPECT_EQ(engine.ctx()->pageHeight, paper.cy);
    EXPECT_EQ(engine.ctx()->paperCode, code);
}

// A creation record whose margins put the report off its page is refused: below 0, or
// leaving no room on the record's page, or, without a page, on the printer's paper; so is
// a page that holds nothing.
TEST(ReportObject, ACreationWithMarginsOffItsPageIsRefused) {
    const struct {
        const char* name;
        GreReportCreateRecord record;
        bool made;
    } cases[] = {
        {"a margin below 0", {8500, 11000, -1, 1000, 1250, 1000}, false},
        {"top and bottom past the page", {8500, 11000, 1250, 5000, 1250, 6000}, false},
        {"no page, margins wider than the printer's paper", {0, 0, 5000, 1000, 5000, 1000}, false},
        // A page given holds the narrowest column at least, whatever its margins.
        {"a page 0 wide", {0, 11000, 0, 0, 0, 0}, false},
        {"a page too small for anything", {100, 100, 0, 0, 0, 0}, false},
        {"no margins", {8500, 11000, 0, 0, 0, 0}, true},
        {"nothing at all", {0, 0, 0, 0, 0, 0}, true},
        {"no page, margins on the printer's paper", {0, 0, 1000, 1000, 1000, 1000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWindow engine;
        EXPECT_EQ(engine.send(WM_GRE_REPORT_CREATE, 0, &c.record) != 0, c.made);
        EXPECT_EQ(engine.ctx()->report != 0, c.made);
    }
}

TEST(ReportObject, ARefusedCreationChangesNothing) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    std::strcpy(ctx->defaultFont.lfFaceName, "Arial");
    ctx->defaultLineHeight = 321;
    const GreReportCreateRecord other = {5000, 5000, 0, 0, 0, 0};
    EXPECT_EQ(r.send(WM_GRE_REPORT_CREATE, 0, &other), 0);
    EXPECT_STREQ(ctx->defaultFont.lfFaceName, "Arial");
    EXPECT_EQ(ctx->defaultLineHeight, 321);
    EXPECT_EQ(r.pageInfo().pageWidth, 8500);
    EXPECT_TRUE(r.take().empty());

    // While a run is open no report is made either.
    EngineWindow running;
    running.ctx()->runOpen = 1;
    EXPECT_EQ(running.send(WM_GRE_REPORT_CREATE, 0, &kLetter), 0);
    EXPECT_EQ(running.ctx()->report, 0u);
}

TEST(ReportObject, ANewLayoutHasReportPageAndDetailBands) {
    Report r;
    ASSERT_EQ(r.send(WM_GRE_REPORT_NEW_LAYOUT), 1);
    for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL})
        EXPECT_NE(r.send(WM_GRE_GET_GROUP, 0, type), 0) << type;
    EXPECT_EQ(r.caption(r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER)), "Report Header");
    EXPECT_EQ(r.caption(r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER)), "Report Footer");
    EXPECT_EQ(r.caption(r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER)), "Page Header");
    EXPECT_EQ(r.caption(r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)), "Page Footer");
    EXPECT_EQ(r.caption(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)), "Detail Block");
    EXPECT_EQ(r.block(GRE_GROUP_DETAIL, GRE_SLOT_HEADER), 0u);
    // The groups are there: a second layout is refused.
    EXPECT_EQ(r.send(WM_GRE_REPORT_NEW_LAYOUT), 0);
}

// A geometry setter, the value it is given and what it must do.
struct GeometryCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    GreMargins margins;  // the record of the margins; width and height of a paper size
    LRESULT result;
    uint32_t detail;     // of the change notice; 0 when refused
};

const GeometryCase kGeometry[] = {
    // The page is 8500 wide with 1250 at either side.
    {"a column of exactly 125", WM_GRE_REPORT_SET_MARGINS, 0, {4000, 900, 4375, 900}, 1, GRE_PAGE_MARGINS},
    {"a column of 124", WM_GRE_REPORT_SET_MARGINS, 0, {4000, 900, 4376, 900}, 0, 0},
    {"margins wider than the page", WM_GRE_REPORT_SET_MARGINS, 0, {9000, 0, 0, 0}, 0, 0},
    {"two columns", WM_GRE_REPORT_SET_COLUMNS, 2, {}, 1, GRE_PAGE_COLUMNS},
    {"no column", WM_GRE_REPORT_SET_COLUMNS, 0, {}, 0, 0},
    {"columns too narrow", WM_GRE_REPORT_SET_COLUMNS, 40, {}, 0, 0},
    {"no gutter", WM_GRE_REPORT_SET_GUTTER, 0, {}, 1, GRE_PAGE_GUTTER},
    {"a negative gutter", WM_GRE_REPORT_SET_GUTTER, static_cast<WPARAM>(-1), {}, 0, 0},
    {"a paper of 8000 by 5000", WM_GRE_REPORT_SET_PAGE_SIZE, 256, {8000, 5000, 0, 0}, 1, GRE_PAGE_PAPER},
    {"a paper narrower than the margins", WM_GRE_REPORT_SET_PAGE_SIZE, 256, {2000, 5000, 0, 0}, 0, 0},
    // The report stays on its page: no margin below 0, and 125 at least between top and
    // bottom (11000 high with 1000 at either end).
    {"a left margin below 0", WM_GRE_REPORT_SET_MARGINS, 0, {-1000, 1000, 1250, 1000}, 0, 0},
    {"a top margin below 0", WM_GRE_REPORT_SET_MARGINS, 0, {1250, -1, 1250, 1000}, 0, 0},
    {"top below 0 and bottom past the page", WM_GRE_REPORT_SET_MARGINS, 0, {1250, -5000, 1250, 15000}, 0, 0},
    {"top and bottom leave 124", WM_GRE_REPORT_SET_MARGINS, 0, {1250, 5000, 1250, 5876}, 0, 0},
    {"top and bottom leave 125", WM_GRE_REPORT_SET_MARGINS, 0, {1250, 5000, 1250, 5875}, 1, GRE_PAGE_MARGINS},
    {"a paper lower than the margins", WM_GRE_REPORT_SET_PAGE_SIZE, 256, {8000, 2100, 0, 0}, 0, 0},
};

TEST(ReportObject, PageGeometryKeepsTheReportOnItsPageAndColumnsAtLeast125Wide) {
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.name);
        Report r;
        ASSERT_EQ(r.send(WM_GRE_REPORT_NEW_LAYOUT), 1);
        r.send(WM_GRE_SET_MODIFIED, 0);
        r.take();
        const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        const GrePageInfo before = r.pageInfo();
        const LRESULT columnsBefore = r.send(WM_GRE_REPORT_GET_COLUMNS);
        const GrePageSize size = {c.margins.left, c.margins.top};
        const LRESULT result = c.message == WM_GRE_REPORT_SET_MARGINS     ? r.send(c.message, 0, &c.margins)
                               : c.message == WM_GRE_REPORT_SET_PAGE_SIZE ? r.send(c.message, c.wParam, &size)
                                                                          : r.send(c.message, c.wParam);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), c.result);
        const GrePageInfo after = r.pageInfo();
        if (!c.result) {
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
            EXPECT_EQ(r.send(WM_GRE_REPORT_GET_COLUMNS), columnsBefore);
            EXPECT_TRUE(r.take().empty());
            continue;
        }
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, c.detail)}));
        // Every block spans the page between the margins again.
        EXPECT_EQ(r.blockInfo(detail).width, after.pageWidth - after.left - after.right);
        const LRESULT columns = r.send(WM_GRE_REPORT_GET_COLUMNS);
        const int32_t width = static_cast<int32_t>(columns >> 16);
        const int32_t count = static_cast<int32_t>(columns & 0xFFFF);
        const int32_t gutter = static_cast<int32_t>(r.send(WM_GRE_REPORT_GET_GUTTER));
        EXPECT_GE(width, GRE_MIN_COLUMN_WIDTH);
        EXPECT_EQ(width, (after.pageWidth - after.left - after.right - (count - 1) * gutter) / count);
    }
}

TEST(ReportObject, AColumnWidthBeyondItsRangeIsNone) {
    EXPECT_EQ(GreComputeColumnWidth(8500, 0, 0, 0, 0, 0, 1, -1), -1);
    EXPECT_EQ(GreComputeColumnWidth(100000, 0, 0, 0, 0, 0, 1, 0), -1);  // wider than 32767
}

TEST(ReportObject, TheGridIsKeptAndAnnounced) {
    Report r;
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(r.send(WM_GRE_SET_GRID, 0, 0x20001), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_GRID), 0x20001);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_GRID_CHANGED, GRE_KIND_REPORT, 0, 0x20001)}));
    EXPECT_EQ(r.send(WM_GRE_SET_GRID, 0, 0x40000), 1);  // a step, but off
    EXPECT_EQ(r.send(WM_GRE_GET_GRID), 0x40000);
}

TEST(ReportObject, TheCallersDataIsCopiedInAndOut) {
    Report r;
    r.send(WM_GRE_SET_MODIFIED, 0);
    char bytes[] = "abc";
    GreReportData data = {7, 3, bytes};
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &data), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    bytes[0] = 'x';  // the engine keeps its own copy

    char out[8] = "-------";
    GreReportData read = {0, 2, out};
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_DATA_HEADER, 0, &read), 1);
    EXPECT_EQ(read.type, 7);
    EXPECT_EQ(read.length, 3);
    EXPECT_EQ(std::string(out, 3), "ab-");  // no more than the caller's length
    GreReportData sizeOnly = {0, 0, nullptr};
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_DATA_HEADER, 0, &sizeOnly), 1);
    EXPECT_EQ(sizeOnly.length, 3);

    // The same bytes again are no change; during a run the data may still be set.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.ctx()->runOpen = 1;
    char same[] = "abc";
    GreReportData again = {9, 3, same};
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &again), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    r.ctx()->runOpen = 0;

    // Refused: a length without bytes, and a negative length; the data stay.
    GreReportData missing = {1, 5, nullptr};
    GreReportData negative = {1, -1, same};
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &missing), 0);
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &negative), 0);
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_DATA_HEADER, 0, &sizeOnly), 1);
    EXPECT_EQ(sizeOnly.length, 3);

    // Emptying the data is a change; the caller's first byte then reads empty.
    GreReportData none = {0, 0, nullptr};
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &none), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    GreReportData empty = {0, 4, out};
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_DATA_HEADER, 0, &empty), 1);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(out[0], '\0');
}

TEST(ReportObject, TheTextIsCutToTheBufferAndNeverOverrunsIt) {
    Report r;
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_TEXT, 0, "0123456789"), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    const struct {
        WPARAM size;
        LRESULT result;
        const char* text;
    } reads[] = {{5, 4, "0123"}, {10, 9, "012345678"}, {11, 10, "0123456789"}, {80, 10, "0123456789"}, {1, 0, ""}};
    for (const auto& c : reads) {
        char buffer[96];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(r.send(WM_GRE_REPORT_GET_TEXT, c.size, buffer), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "written beyond a buffer of " << c.size;
    }
    char untouched = '#';
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_TEXT, 0, &untouched), 0);
    EXPECT_EQ(untouched, '#');
    // A longer text grows the block; an empty one removes the text; null is refused.
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_TEXT, 0, "a much longer description"), 1);
    char buffer[64] = {};
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_TEXT, sizeof buffer, buffer), 25);
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_TEXT, 0, ""), 1);
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_TEXT, sizeof buffer, buffer), 0);
    EXPECT_EQ(r.send(WM_GRE_REPORT_SET_TEXT, 0, 0), 0);
}

TEST(ReportObject, DeletingTheReportFreesTheWholeModel) {
    Report r;
    ASSERT_EQ(r.send(WM_GRE_REPORT_NEW_LAYOUT), 1);
    const uint32_t amount = r.input("Amount", GRE_TYPE_NUMBER);
    r.group(1, amount);
    r.group(1);
    r.send(WM_GRE_REPORT_SET_TEXT, 0, "text");
    char bytes[] = "data";
    GreReportData data = {1, 4, bytes};
    r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &data);
    r.take();

    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(r.handle)), 0);
    // One notice for the report: its parts went quietly.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_DELETED, GRE_KIND_REPORT)}));
    GreEngineContext* ctx = r.ctx();
    EXPECT_EQ(ctx->report, 0u);
    EXPECT_EQ(ctx->handles.count, 0u) << "records left behind";
    EXPECT_EQ(ctx->expressions, nullptr);
    EXPECT_EQ(ctx->objectClient, 0u);
    EXPECT_EQ(ctx->groupCount, 0u);
    EXPECT_EQ(r.send(WM_GRE_GET_INPUT_COUNT) & 0xFFFF, 0);
    EXPECT_EQ(r.send(WM_GRE_GET_GROUP, 0, GRE_GROUP_DETAIL), 0);
    // The window takes a new report.
    EXPECT_NE(r.send(WM_GRE_REPORT_CREATE, 0, &kLetter), 0);
}

}  // namespace
