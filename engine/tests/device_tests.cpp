// Fonts of a report on its device: every field's font realized on the printer and on
// the screen (compared with what GDI measures there), the screen fonts of a run's zoom
// and their failure, the default font and its line height, and the device contexts
// whose selected objects the engine puts back.
#include <gtest/gtest.h>

#include <cstring>

#include "drawing_layer.h"
#include "engine_fixture.h"
#include "gredcslot.h"
#include "grefonts.h"
#include "grergprt.h"
#include "item_fixture.h"
#include "spm.h"

namespace {

int32_t LineHeightOf(const LOGFONTA& font, HDC dc) {
    const Metrics m = MetricsOf(font, dc);
    return m.ascent + m.descent + m.leading;
}

// A report built into an engine window's context and bound to devices of this test
// program's device and font manager (the library's own is out of reach of the
// engine's functions called here): two fields of one line, in the default font and
// in a large Arial.
struct FieldFonts : DrawingLayer {
    // Before the engine window: the window tells it of its end, so it goes after it.
    NoticeLog log;
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();
    ModelBuilder m{ctx};
    uint32_t report = 0, name = 0, amount = 0;
    LOGFONTA times = Font("Times New Roman", 1000), large = Font("Arial", 1400, FW_BOLD);

    void SetUp() override {
        DrawingLayer::SetUp();
        report = m.report();
        m.group(GRE_GROUP_DETAIL);
        const uint32_t line = m.line(m.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
        name = m.field(line);
        amount = m.field(line);
        field(name)->font = SpmAddFont(&times);
        field(amount)->font = SpmAddFont(&large);
        engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    }
    void TearDown() override {
        GreFieldsReleaseScaledFonts(ctx);
        GreFieldsReleaseFonts(ctx);
        for (uint32_t f : {name, amount}) {
            SpmReleaseFont(field(f)->font);
            field(f)->font = 0;
        }
        GreReleaseReportDevice(ctx);
        DrawingLayer::TearDown();
    }
    GreFieldRec* field(uint32_t handle) const { return GreRecordAs<GreFieldRec>(ctx, handle, GRE_KIND_FIELD); }
    void expectRealized(const char* where) const {
        SCOPED_TRACE(where);
        for (uint32_t f : {name, amount}) {
            const GreFieldRec* rec = field(f);
            ASSERT_NE(rec->realized, 0u);
            EXPECT_EQ(rec->fontHandle, SpmGetFontHandle(rec->realized));
            EXPECT_EQ(rec->lineHeight, LineHeightOf(f == name ? times : large, ctx->printerIC));
        }
        EXPECT_EQ(ctx->defaultLineHeight, LineHeightOf(times, ctx->printerIC));
    }
};

TEST_F(FieldFonts, EveryFieldIsRealizedOnTheReportsDevice) {
    ASSERT_EQ(GreSelectPrinter(ctx, "", "", ""), 1) << "the test session has a default printer";
    EXPECT_EQ(ctx->printerSelected, 1);
    EXPECT_EQ(GreGetDeviceClass(ctx, ctx->printerIC), GRE_DEVICE_PRINTER);
    expectRealized("on the printer");
    const int32_t printed = field(name)->lineHeight;
    EXPECT_EQ(ctx->modified, 1);
    EXPECT_EQ(log.seen, (std::vector<Seen>{{UserOf(log), report, GRE_NOTE_DEVICE_SELECTED, 11, 0, 0, 0}}));
    log.seen.clear();
    ctx->modified = 0;

    ASSERT_EQ(GreSelectDisplayDevice(ctx), 1);
    EXPECT_EQ(ctx->displayDevice, 1);
    EXPECT_EQ(ctx->printerSelected, 0);
    EXPECT_STREQ(ctx->deviceName, "");
    EXPECT_EQ(GreGetDeviceClass(ctx, ctx->printerIC), GRE_DEVICE_DISPLAY);
    EXPECT_EQ(GreCheckPrinter(ctx, nullptr), 0) << "the screen never passes the printer check";
    expectRealized("on the screen");
    // The printer's 300 dots and the screen's 96 round the same font differently.
    EXPECT_NE(field(name)->lineHeight, printed);
    EXPECT_EQ(ctx->modified, 1);
    EXPECT_EQ(log.seen, (std::vector<Seen>{{UserOf(log), report, GRE_NOTE_DEVICE_SELECTED, 11, 0, 0, 0}}));

    ASSERT_EQ(GreFieldsReleaseFonts(ctx), 1);
    for (uint32_t f : {name, amount}) {
        EXPECT_EQ(field(f)->realized, 0u);
        EXPECT_EQ(field(f)->fontHandle, nullptr);
        EXPECT_EQ(field(f)->lineHeight, 0);
    }
    // A font that cannot be realized leaves the field without one; the walk goes on.
    const uint32_t font = field(name)->font;
    field(name)->font = 0x7FFF;
    ASSERT_EQ(GreFieldsRealizeFonts(ctx), 1);
    field(name)->font = font;
    EXPECT_EQ(field(name)->realized, 0u);
    EXPECT_EQ(field(name)->lineHeight, 0);
    EXPECT_NE(field(amount)->realized, 0u);
}

TEST_F(FieldFonts, ScreenFontsForTheZoomAndTheirFailure) {
    ASSERT_EQ(GreSelectDisplayDevice(ctx), 1);
    ctx->zoomNumerator = 2;
    ctx->zoomDenominator = 1;
    ASSERT_EQ(GreFieldsRealizeScaledFonts(ctx), 1);
    for (uint32_t f : {name, amount}) {
        ASSERT_NE(field(f)->scaled, 0u);
        EXPECT_EQ(field(f)->scaledHandle, SpmGetScaledFontHandle(field(f)->scaled));
    }
    ASSERT_EQ(GreFieldsReleaseScaledFonts(ctx), 1);
    for (uint32_t f : {name, amount}) {
        EXPECT_EQ(field(f)->scaled, 0u);
        EXPECT_EQ(field(f)->scaledHandle, nullptr);
    }

    // The second field's font cannot be made: the walk stops with one message, and the
    // first field's font, made before it, is not kept.
    const uint32_t font = field(amount)->font;
    field(amount)->font = 0x7FFF;
    int result = 1;
    const auto boxes = WatchBoxes([&] { result = GreFieldsRealizeScaledFonts(ctx); });
    field(amount)->font = font;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Report");
    EXPECT_EQ(boxes[0].text, "Requested operation failed do to low memory or resources, try closing other windows.");
    for (uint32_t f : {name, amount}) {
        EXPECT_EQ(field(f)->scaled, 0u);
        EXPECT_EQ(field(f)->scaledHandle, nullptr);
    }
    // One reference made now is the only one: the failed walk left none behind.
    const uint32_t scaled = SpmRealizeScaledFont(ctx->device, field(name)->font, 2, 1);
    ASSERT_NE(scaled, 0u);
    const HFONT handle = SpmGetScaledFontHandle(scaled);
    EXPECT_EQ(SpmReleaseScaledFont(scaled), 1);
    EXPECT_EQ(SpmFindScaledFont(handle), 0u);
}

// A printer bound while a run is open whose screen fonts cannot be made: the choice
// fails, told once, and the report stays on the device it had, its fields' fonts made
// there again.
TEST_F(FieldFonts, APrinterWithoutItsFontsLeavesTheReportWhereItWas) {
    ASSERT_EQ(GreSelectDisplayDevice(ctx), 1);
    const uint32_t device = ctx->device;
    const HDC dc = ctx->printerIC;
    const HGLOBAL settings = ctx->devMode;
    const int32_t width = ctx->pageWidth, height = ctx->pageHeight;
    const int32_t screenHeight = field(name)->lineHeight;
    ctx->modified = 0;
    log.seen.clear();

    const uint32_t font = field(amount)->font;
    field(amount)->font = 0x7FFF;  // no font of the manager: its screen font cannot be made
    ctx->runOpen = 1;
    int result = 1;
    const auto boxes = WatchBoxes([&] { result = GreSelectPrinter(ctx, "", "", ""); });
    ctx->runOpen = 0;
    field(amount)->font = font;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ctx->device, device);
    EXPECT_EQ(ctx->printerIC, dc);
    EXPECT_EQ(GreGetDeviceClass(ctx, ctx->printerIC), GRE_DEVICE_DISPLAY);
    EXPECT_EQ(ctx->displayDevice, 1);
    EXPECT_EQ(ctx->printerSelected, 0);
    EXPECT_STREQ(ctx->deviceName, "");
    EXPECT_EQ(ctx->devMode, settings);
    EXPECT_EQ(ctx->pageWidth, width);
    EXPECT_EQ(ctx->pageHeight, height);
    EXPECT_EQ(GreCheckPrinter(ctx, nullptr), 0);
    EXPECT_EQ(field(name)->lineHeight, screenHeight) << "its font is the screen's again";
    EXPECT_EQ(field(name)->fontHandle, SpmGetFontHandle(field(name)->realized));
    EXPECT_EQ(ctx->modified, 0);
    EXPECT_TRUE(log.seen.empty());

    // With its fonts the same printer is taken.
    ASSERT_EQ(GreSelectPrinter(ctx, "", "", ""), 1);
    EXPECT_EQ(ctx->printerSelected, 1);
    expectRealized("on the printer");
}

TEST_F(FieldFonts, TheDefaultFontAndItsLineHeight) {
    // Without a device there is no font to measure.
    ASSERT_EQ(GreSetDefaultFont(ctx), 1);
    EXPECT_STREQ(ctx->defaultFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(ctx->defaultFont.lfHeight, 1000);
    ASSERT_EQ(GreUpdateDefaultLineHeight(ctx), 1);
    EXPECT_EQ(ctx->defaultLineHeight, 164);

    ASSERT_EQ(GreSelectPrinter(ctx, "", "", ""), 1);
    GreSetDefaultFont(ctx);
    EXPECT_EQ(ctx->defaultFont.lfPitchAndFamily, 0);
    ASSERT_EQ(GreUpdateDefaultLineHeight(ctx), 1);
    EXPECT_NE(ctx->defaultFont.lfPitchAndFamily, 0) << "completed from the device's fonts";
    EXPECT_EQ(ctx->defaultLineHeight, LineHeightOf(times, ctx->printerIC));

    // A face that no font list knows keeps the family and character set it has; the
    // height comes from the font the device gives for it.
    std::strcpy(ctx->defaultFont.lfFaceName, "No Such Face");
    ctx->defaultFont.lfPitchAndFamily = 0x22;
    ctx->defaultFont.lfCharSet = 0x33;
    ASSERT_EQ(GreUpdateDefaultLineHeight(ctx), 1);
    EXPECT_EQ(ctx->defaultFont.lfPitchAndFamily, 0x22);
    EXPECT_EQ(ctx->defaultFont.lfCharSet, 0x33);
    EXPECT_GT(ctx->defaultLineHeight, 0);
    EXPECT_EQ(ctx->defaultLineHeight, LineHeightOf(ctx->defaultFont, ctx->printerIC));
}

// The library's own report: the default font set by message, measured on its printer.
TEST(DefaultFont, TheMessageSetsTheFontAndItsLineHeight) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    ASSERT_EQ(ctx->printerSelected, 1);
    LOGFONTA arial = Font("Arial", 1200);
    EXPECT_EQ(r.send(WM_GRE_SET_DEFAULT_FONT, 0, &arial), 1);
    EXPECT_STREQ(ctx->defaultFont.lfFaceName, "Arial");
    EXPECT_NE(ctx->defaultFont.lfPitchAndFamily, 0);
    EXPECT_EQ(ctx->defaultLineHeight, LineHeightOf(arial, ctx->printerIC));
    EXPECT_EQ(r.pageInfo().defaultLineHeight, ctx->defaultLineHeight);
}

// Memory contexts with their own pen and font, and the stock ones they start with.
struct TrackedDCs : ::testing::Test {
    EngineWindow engine;
    GreEngineContext* ctx = engine.ctx();
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ~TrackedDCs() override {
        EXPECT_TRUE(DeleteObject(red));
        EXPECT_TRUE(DeleteObject(blue));
        EXPECT_TRUE(DeleteObject(font));
    }
    static HDC Memory() { return CreateCompatibleDC(nullptr); }
};

TEST_F(TrackedDCs, AnObjectAlreadySelectedIsNotSelectedAgain) {
    HDC dc = Memory();
    const HGDIOBJ original = GetCurrentObject(dc, OBJ_PEN);
    EXPECT_EQ(GreDCSelectObject(ctx, dc, red), original);
    // Behind the engine's back: a second selection of red would put it in again.
    SelectObject(dc, blue);
    EXPECT_EQ(GreDCSelectObject(ctx, dc, red), red);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);
    SelectObject(dc, red);
    GreReleaseDeviceDC(ctx, dc);
    EXPECT_EQ(GetObjectType(dc), 0u) << "deleted";
}

TEST_F(TrackedDCs, ForgettingAContextPutsBackEveryKindOfObject) {
    HDC dc = Memory();
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), face = GetCurrentObject(dc, OBJ_FONT);
    GreDCSelectObject(ctx, dc, red);
    GreDCSelectObject(ctx, dc, blue);
    GreDCSelectObject(ctx, dc, font);
    GreForgetDC(ctx, dc);
    // The context lives on without the engine's pen and font, which can be deleted.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), face);
    for (const GreTrackedDC& slot : ctx->trackedDCs) EXPECT_EQ(slot.dc, nullptr);
    DeleteDC(dc);
}

TEST_F(TrackedDCs, AFourthContextIsNotTracked) {
    HDC dcs[4] = {Memory(), Memory(), Memory(), Memory()};
    for (HDC dc : dcs) GreDCSelectObject(ctx, dc, red);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ctx->trackedDCs[i].dc, dcs[i]);
    // The fourth keeps what it was given: nothing is known to put back.
    GreForgetDC(ctx, dcs[3]);
    EXPECT_EQ(GetCurrentObject(dcs[3], OBJ_PEN), red);
    SelectObject(dcs[3], GetStockObject(BLACK_PEN));
    for (HDC dc : dcs) GreReleaseDeviceDC(ctx, dc);
}

TEST_F(TrackedDCs, ClosingAMetafileContextGivesTheMetafile) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    EXPECT_EQ(GreDCSelectObject(ctx, dc, red), pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 10);
    HANDLE metafile = GreCloseMetaFileDC(ctx, dc);
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(GetObjectType(metafile), static_cast<DWORD>(OBJ_ENHMETAFILE));
    DeleteEnhMetaFile(static_cast<HENHMETAFILE>(metafile));
    EXPECT_EQ(ctx->trackedDCs[0].dc, nullptr);
}

}  // namespace
