// The report's printer through the engine messages and the engine's own functions:
// binding to the default printer or a named one, refused choices that change nothing,
// the printer check, the paper, following a change of the system's default printer,
// a report file that names its printer, and the printer setup and print dialogs.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "defaultprinter.h"
#include "file_fixture.h"
#include "grelength.h"
#include "grereport.h"
#include "grergprt.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// The test session's printer: CUPS "PDF" through Wine's PostScript driver.
constexpr const char* kDevice = "PDF";
constexpr const char* kDriver = "wineps";
constexpr const char* kPort = "CUPS:PDF";

// What a printer choice may change.
struct Binding {
    uint32_t device;
    HDC dc;
    std::string deviceName, driverName, portName;
    uint16_t paperCode;
    int32_t pageWidth, pageHeight, useDefault, display;
    HGLOBAL devMode;
    bool operator==(const Binding&) const = default;
};
Binding BindingOf(const GreEngineContext* ctx) {
    return {ctx->device,     ctx->printerIC, ctx->deviceName,       ctx->driverName,    ctx->portName,
            ctx->paperCode,  ctx->pageWidth, ctx->pageHeight,       ctx->useDefaultPrinter, ctx->displayDevice,
            ctx->devMode};
}

std::vector<uint8_t> BlockBytes(HGLOBAL block) {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    if (!p) return {};
    std::vector<uint8_t> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

void ExpectOnPrinter(const GreEngineContext* ctx, const char* port = kPort) {
    EXPECT_EQ(ctx->printerSelected, 1);
    EXPECT_EQ(ctx->displayDevice, 0);
    EXPECT_STREQ(ctx->deviceName, kDevice);
    EXPECT_STREQ(ctx->driverName, kDriver);
    EXPECT_STREQ(ctx->portName, port);
}

TEST(Printers, ANewReportIsBoundToTheDefaultPrinter) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    ExpectOnPrinter(ctx);
    EXPECT_EQ(ctx->checkDone, 1);
    EXPECT_EQ(ctx->checkResult, 1);
    EXPECT_EQ(r.send(WM_GRE_CHECK_PRINTER), 1);
    uint32_t selected = 0;
    EXPECT_EQ(reinterpret_cast<HDC>(r.send(WM_GRE_GET_PRINTER_IC, 0, &selected)), ctx->printerIC);
    EXPECT_EQ(selected, 1u);
    EXPECT_EQ(GreGetDeviceClass(ctx, ctx->printerIC), GRE_DEVICE_PRINTER);
    EXPECT_EQ(GreGetDeviceClass(ctx, nullptr), -1);
    EXPECT_EQ(GetMapMode(ctx->printerIC), MM_HIENGLISH);

    // The printer's settings, portrait like the report, and a fresh copy on request.
    ASSERT_NE(ctx->devMode, nullptr);
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode));
    EXPECT_STREQ(reinterpret_cast<const char*>(mode->dmDeviceName), kDevice);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    const size_t size = mode->dmSize + mode->dmDriverExtra;
    GlobalUnlock(ctx->devMode);
    auto* copy = reinterpret_cast<uint8_t*>(r.send(WM_GRE_GET_DEVICE_MODE));
    ASSERT_NE(copy, nullptr);
    const std::vector<uint8_t> held = BlockBytes(ctx->devMode);
    ASSERT_GE(ToolsMemSize(copy), size);
    EXPECT_EQ(std::memcmp(copy, held.data(), size), 0);
    copy[0] ^= 0xFF;
    EXPECT_EQ(BlockBytes(ctx->devMode), held) << "the copy is the caller's own";
    ToolsMemFree(copy);
}

TEST(Printers, APrinterChosenByText) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    r.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 1);
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    const uint32_t before = ctx->device;
    // The driver's file name is kept without its extension; the port keeps its case.
    EXPECT_EQ(r.send(WM_GRE_SET_PRINTER, 0, "PDF\twineps.drv\tcups:pdf"), 1);
    ExpectOnPrinter(ctx, "cups:pdf");
    EXPECT_NE(ctx->device, before);
    EXPECT_EQ(ctx->checkResult, 1) << "ports compare without case";
    EXPECT_EQ(ctx->useDefaultPrinter, 0);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_DEVICE_SELECTED, 11)}));

    // An empty text: the default printer, and the report follows it from now on.
    EXPECT_EQ(r.send(WM_GRE_SET_PRINTER, 0, ""), 1);
    ExpectOnPrinter(ctx);
    EXPECT_EQ(ctx->useDefaultPrinter, 1);
}

TEST(Printers, ARefusedChoiceChangesNothing) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    const Binding before = BindingOf(ctx);
    const std::vector<uint8_t> settings = BlockBytes(ctx->devMode);
    const char* refused[] = {
        "Nowhere\twineps\tLPT9:",  // no such printer
        "PDF\twineps\tLPT9:",      // not one of its ports
        "PDF\twineps\t",           // no port
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(r.send(WM_GRE_SET_PRINTER, 0, text), 0);
        EXPECT_TRUE(BindingOf(ctx) == before);
        EXPECT_EQ(BlockBytes(ctx->devMode), settings);
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
        EXPECT_TRUE(r.take().empty());
    }
    // Nor does a printer that cannot be opened at all.
    EXPECT_EQ(GreSelectPrinter(ctx, "Nowhere", "wineps", "LPT9:"), 0);
    EXPECT_TRUE(BindingOf(ctx) == before);
}

TEST(Printers, TheCheckIsMadeOnceWithItsReason) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    struct Case {
        const char* device;
        const char* port;
        int32_t result, reason;
    } cases[] = {
        {"Nowhere", kPort, 0, GRE_CHECK_NOT_LISTED},
        {kDevice, "LPT9:", 0, GRE_CHECK_NO_PORT},
        {kDevice, "", 0, GRE_CHECK_NO_PORT},
        {kDevice, "cups:pdf", 1, 0},
        {kDevice, kPort, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " on " + c.port);
        std::strcpy(ctx->deviceName, c.device);
        std::strcpy(ctx->portName, c.port);
        ctx->checkDone = 0;
        EXPECT_EQ(r.send(WM_GRE_CHECK_PRINTER), c.result);
        EXPECT_EQ(ctx->checkReason, c.reason);
        EXPECT_STREQ(ctx->portName, c.port) << "the report's port keeps its case";
        // Kept until the next selection.
        std::strcpy(ctx->deviceName, "Somewhere else");
        EXPECT_EQ(r.send(WM_GRE_CHECK_PRINTER), c.result);
    }
    std::strcpy(ctx->deviceName, kDevice);
}

TEST(Paper, SizesInThousandthsOfAnInch) {
    struct Case {
        int32_t tenths, thousandths;
    } cases[] = {{2159, 8500}, {2794, 11000}, {2100, 8268}, {2970, 11693}, {0, 0}, {-64, -252}};
    for (const Case& c : cases) EXPECT_EQ(GrePaperToThousandths(c.tenths), c.thousandths) << c.tenths;
    // A printer's paper that is a standard one has that paper's own size, in the
    // printer's orientation, whatever the printer's rounding (this printer lists A4 from
    // whole points, 209.9 x 297 mm); any other paper its size to the thousandth.
    struct Paper {
        POINT tenths;
        SIZE size;
    } papers[] = {{{2099, 2970}, {8268, 11693}}, {{2970, 4201}, {11693, 16535}}, {{1756, 2497}, {6929, 9843}},
                  {{2794, 2159}, {11000, 8500}}, {{1485, 2099}, {5827, 8268}},   {{2286, 3048}, {9000, 12000}},
                  {{1827, 2564}, {7193, 10094}}};
    for (const Paper& p : papers) {
        const SIZE size = GrePaperFromTenths(p.tenths);
        EXPECT_EQ(size.cx, p.size.cx) << p.tenths.x << " x " << p.tenths.y;
        EXPECT_EQ(size.cy, p.size.cy) << p.tenths.x << " x " << p.tenths.y;
    }
}

TEST(Paper, MatchingAPageSizeAgainstAPaperList) {
    // A custom paper first, then letter a little long, legal and a second letter; the
    // printer's own name for A4 before A4.
    const uint16_t codes[] = {256, DMPAPER_LETTER, DMPAPER_LEGAL, 300, 301, DMPAPER_A4};
    const POINT sizes[] = {{2159, 2794}, {2159, 2797}, {2159, 3556}, {2159, 2794}, {2100, 2970}, {2100, 2970}};
    struct Case {
        const char* name;
        SIZE size;
        uint16_t preferred;
        int result;
        SIZE matched;
        uint16_t code;
    } cases[] = {
        {"within 50 of letter, the custom paper passed over", {8500, 11000}, 0, 1, {8500, 11000}, DMPAPER_LETTER},
        {"50 off on both sides", {8450, 11050}, 0, 1, {8500, 11000}, DMPAPER_LETTER},
        {"51 off", {8449, 11000}, 0, 0, {8449, 11000}, 0},
        {"legal", {8520, 13980}, 0, 1, {8500, 14000}, DMPAPER_LEGAL},
        {"the report's own code first", {8500, 11000}, 300, 1, {8500, 11000}, 300},
        {"its own code when it does not match", {8500, 14000}, 300, 1, {8500, 14000}, DMPAPER_LEGAL},
        {"no paper that size", {5000, 5000}, 0, 0, {5000, 5000}, 0},
        {"a standard paper before the printer's own code", {8270, 11690}, 0, 1, {8268, 11693}, DMPAPER_A4},
        {"the report's own code before a standard paper", {8270, 11690}, 301, 1, {8268, 11693}, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SIZE size = c.size;
        uint16_t code = c.preferred;
        EXPECT_EQ(GreMatchPaperInList(codes, sizes, std::ssize(codes), &size, &code), c.result);
        EXPECT_EQ(size.cx, c.matched.cx);
        EXPECT_EQ(size.cy, c.matched.cy);
        if (c.result) {
            EXPECT_EQ(code, c.code);
        }
    }
}

// A page that a printer without sizes of its own cannot have: the smallest of its papers
// that holds it upright (by area), the first listed of two alike, within the tolerance.
TEST(Paper, TheSmallestPaperThatHoldsAPage) {
    const uint16_t codes[] = {256, DMPAPER_LETTER, DMPAPER_A4, DMPAPER_A5, DMPAPER_A3, 301};
    const POINT sizes[] = {{2794, 3556}, {2159, 2794}, {2100, 2970}, {1480, 2100}, {2970, 4200}, {2100, 2970}};
    const struct {
        const char* name;
        SIZE page;
        int found;
        uint16_t code;
    } cases[] = {
        {"15 x 21 cm on letter, smaller than A4; not on the first paper listed", {5906, 8268}, 1, DMPAPER_LETTER},
        {"A5 itself, within the tolerance", {5870, 8300}, 1, DMPAPER_A5},
        {"8 x 10 in on letter", {8000, 10000}, 1, DMPAPER_LETTER},
        {"wider than letter and A4: A3, not the user-defined code", {11000, 11000}, 1, DMPAPER_A3},
        {"larger than every paper", {12000, 17000}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t code = 0;
        SIZE paper{};
        EXPECT_EQ(GreSmallestPaperHolding(codes, sizes, std::ssize(codes), c.page, &code, &paper), c.found);
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(!c.found || (paper.cx + GRE_PAPER_TOLERANCE >= c.page.cx && paper.cy + GRE_PAPER_TOLERANCE >= c.page.cy));
    }
}

TEST(Paper, ThePrintersPaperAndOrientation) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    SIZE paper = {};
    int landscape = -1;
    uint16_t code = 0;
    ASSERT_EQ(GreGetPrinterPaper(ctx, &paper, &landscape, &code), 1);
    EXPECT_EQ(landscape, 0);
    EXPECT_NE(code, 0);
    EXPECT_LT(paper.cx, paper.cy);
    // The printer lists the paper it is set to, with the same size.
    SIZE listed = paper;
    uint16_t listedCode = code;
    ASSERT_EQ(GreMatchPaperSize(ctx, &listed, &listedCode), 1);
    EXPECT_EQ(listedCode, code);
    EXPECT_EQ(listed.cx, paper.cx);
    EXPECT_EQ(listed.cy, paper.cy);

    // Landscape settings turn the paper.
    EXPECT_EQ(GreApplyDevMode(ctx, ctx->devMode, DMORIENT_LANDSCAPE), 1);
    SIZE across = {};
    ASSERT_EQ(GreGetPrinterPaper(ctx, &across, &landscape, &code), 1);
    EXPECT_EQ(landscape, 1);
    EXPECT_EQ(across.cx, paper.cy);
    EXPECT_EQ(across.cy, paper.cx);
    EXPECT_EQ(GreApplyDevMode(ctx, ctx->devMode, 3), 0);
    EXPECT_EQ(GreApplyDevMode(ctx, nullptr, DMORIENT_PORTRAIT), 0);

    // Without a printer: letter, portrait.
    EngineWindow bare;
    ASSERT_EQ(GreGetPrinterPaper(bare.ctx(), &paper, &landscape, &code), 0);
    EXPECT_EQ(paper.cx, 8500);
    EXPECT_EQ(paper.cy, 11000);
    EXPECT_EQ(landscape, 0);
}

// A report whose height follows the paper takes the paper's height in its orientation.
TEST(Paper, AReportThatFollowsThePaperTakesItsHeight) {
    Report r;
    GreEngineContext* ctx = r.ctx();
    SIZE paper = {};
    int landscape = 0;
    uint16_t code = 0;
    ASSERT_EQ(GreGetPrinterPaper(ctx, &paper, &landscape, &code), 1);
    r.send(WM_GRE_SET_PAPER_HEIGHT, 1);
    r.send(WM_GRE_SET_ORIENTATION, 1);
    ASSERT_EQ(r.send(WM_GRE_SET_PRINTER, 0, "PDF\twineps\tCUPS:PDF"), 1);
    EXPECT_EQ(ctx->pageHeight, paper.cx) << "landscape: the paper's short side";
    r.send(WM_GRE_SET_ORIENTATION, 0);
    ASSERT_EQ(r.send(WM_GRE_SET_PRINTER, 0, "PDF\twineps\tCUPS:PDF"), 1);
    EXPECT_EQ(ctx->pageHeight, paper.cy);
}

// Two reports: one that follows the default printer, one with a printer of its own.
struct DefaultPrinterChange : ::testing::Test {
    DefaultPrinterGuard profile;
    Report follows, own;
    void SetUp() override {
        follows.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 1);
        own.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 0);
        for (Report* r : {&follows, &own}) {
            r->send(WM_GRE_SET_MODIFIED, 0);
            r->take();
        }
    }
};

TEST_F(DefaultPrinterChange, EveryOpenReportFollowsTheBroadcast) {
    // The default printer becomes one that does not exist: the report that follows
    // it has no printer left and goes to the screen; the other keeps its own.
    EXPECT_EQ(GreWriteDefaultPrinter("Nowhere", "wineps.drv", "LPT9:"), 1);
    char written[256] = {};
    GetProfileStringA("windows", "device", "", written, sizeof written);
    EXPECT_STREQ(written, "Nowhere,wineps.drv,LPT9:");
    EXPECT_EQ(follows.ctx()->displayDevice, 1);
    EXPECT_STREQ(follows.ctx()->deviceName, "");
    ExpectOnPrinter(own.ctx());
    for (Report* r : {&follows, &own}) EXPECT_EQ(r->send(WM_GRE_GET_MODIFIED), 0) << "a device change is no edit";

    // Back again: the report on the screen takes the default printer.
    EXPECT_EQ(GreWriteDefaultPrinter(kDevice, "wineps.drv", kPort), 1);
    ExpectOnPrinter(follows.ctx());
    ExpectOnPrinter(own.ctx());
    EXPECT_EQ(follows.take(), (std::vector<Seen>{follows.seen(follows.handle, GRE_NOTE_DEVICE_SELECTED, 11),
                                                 follows.seen(follows.handle, GRE_NOTE_DEVICE_SELECTED, 11)}));
}

TEST_F(DefaultPrinterChange, OnlyTheWindowsSectionCountsAndAJobDefersIt) {
    GreEngineContext* ctx = follows.ctx();
    auto changed = [&](const char* section) {
        follows.send(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section));
    };
    WriteProfileStringA("windows", "device", "Nowhere,wineps.drv,LPT9:");
    const uint32_t device = ctx->device;
    changed("intl");
    EXPECT_EQ(ctx->device, device);
    ctx->printing = 1;
    changed("windows");
    EXPECT_EQ(ctx->device, device);
    EXPECT_EQ(ctx->printerChangePending, 1);
    ctx->printing = 0;
    // Sections compare without case.
    changed("WINDOWS");
    EXPECT_EQ(ctx->displayDevice, 1);
    // No section at all counts too.
    WriteProfileStringA("windows", "device", profile.saved);
    changed(nullptr);
    ExpectOnPrinter(ctx);
    // The report with its own printer keeps it.
    const uint32_t ownDevice = own.ctx()->device;
    own.send(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    ExpectOnPrinter(own.ctx());
    EXPECT_NE(own.ctx()->device, ownDevice) << "bound again";
    EXPECT_EQ(own.send(WM_GRE_GET_MODIFIED), 0);
}

// A report file that names the printer: opened again it is on that printer, with its
// page, and nobody is asked anything.
TEST(PrinterFile, AReportOpensOnThePrinterItNames) {
    TempFolder folder("printer_file");
    const std::string path = folder.file("named.hvl");
    const GreReportCreateRecord page = {8000, 5000, 500, 500, 500, 500};
    {
        Report r(page);
        r.send(WM_GRE_REPORT_NEW_LAYOUT);
        ASSERT_EQ(r.send(WM_GRE_SET_PRINTER, 0, "PDF\twineps.drv\tCUPS:PDF"), 1);
        ASSERT_EQ(r.ctx()->useDefaultPrinter, 0);
        ASSERT_NE(r.send(WM_GRE_REPORT_SAVE, 1, path.c_str()), 0);
    }
    EngineWindow engine;
    const auto boxes = WatchBoxes([&] { EXPECT_NE(engine.send(WM_GRE_REPORT_LOAD, 0, path.c_str()), 0); });
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    const GreEngineContext* ctx = engine.ctx();
    ExpectOnPrinter(ctx);
    EXPECT_EQ(ctx->checkResult, 1);
    EXPECT_EQ(ctx->useDefaultPrinter, 0);
    EXPECT_EQ(ctx->pageWidth, page.pageWidth) << "the saved page, not the printer's paper";
    EXPECT_EQ(ctx->pageHeight, page.pageHeight);
    EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 0);
}

// Drives the system's dialogs: each dialog box that becomes active gets the action
// from a timer, once its own message loop runs.
std::function<void(HWND)>* g_drive = nullptr;
HHOOK g_driveHook = nullptr;
std::vector<std::string> g_driven;

void CALLBACK DriveTimer(HWND dialog, UINT, UINT_PTR id, DWORD) {
    KillTimer(dialog, id);
    char caption[128] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    g_driven.push_back(caption);
    (*g_drive)(dialog);
}

LRESULT CALLBACK DriveHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        GetClassNameA(window, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") == 0) SetTimer(window, 0x5EED, 100, DriveTimer);
    }
    return CallNextHookEx(g_driveHook, code, wParam, lParam);
}

// Runs the action; every dialog it shows is handed to drive. The captions come back.
std::vector<std::string> Drive(const std::function<void()>& action, std::function<void(HWND)> drive) {
    g_driven.clear();
    g_drive = &drive;
    g_driveHook = SetWindowsHookExA(WH_CBT, DriveHook, nullptr, GetCurrentThreadId());
    action();
    UnhookWindowsHookEx(g_driveHook);
    g_drive = nullptr;
    return g_driven;
}

void Press(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// The controls of the system's print dialogs.
constexpr int kPaperSizes = 1137;  // setup: paper size combo box
constexpr int kRangePages = 1058, kRangeSelection = 1057, kFromPage = 1152, kToPage = 1153, kCopies = 1154,
              kPrintToFile = 1040;

TEST(PrinterDialogs, TheSetupDialogCancelledOrConfirmed) {
    DefaultPrinterGuard profile;
    Report r;
    GreEngineContext* ctx = r.ctx();
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    const Binding before = BindingOf(ctx);
    const std::vector<uint8_t> settings = BlockBytes(ctx->devMode);
    LRESULT result = -1;

    // Cancelled: the report keeps its settings, unmarked and untold.
    auto seen = Drive([&] { result = r.send(WM_GRE_PRINTER_SETUP_DIALOG, 0); }, [](HWND d) { Press(d, IDCANCEL); });
    ASSERT_EQ(seen, (std::vector<std::string>{"Print Setup"}));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(BindingOf(ctx) == before);
    EXPECT_EQ(BlockBytes(ctx->devMode), settings);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    EXPECT_TRUE(r.take().empty());

    // Confirmed as it was shown: the same printer and settings leave the report unmarked.
    seen = Drive([&] { result = r.send(WM_GRE_PRINTER_SETUP_DIALOG, 0); }, [](HWND d) { Press(d, IDOK); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(result, 1);
    ExpectOnPrinter(ctx);
    EXPECT_EQ(ctx->device, before.device);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_CHANGED, GRE_KIND_REPORT)}));
    char written[512] = {};
    GetProfileStringA("windows", "device", "", written, sizeof written);
    EXPECT_STREQ(written, profile.saved) << "the same printer is not written as the default";

    // Another paper chosen: the report takes the dialog's settings and is marked.
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode));
    const short paper = mode->dmPaperSize;
    GlobalUnlock(ctx->devMode);
    seen = Drive([&] { result = r.send(WM_GRE_PRINTER_SETUP_DIALOG, 0); }, [](HWND d) {
        HWND sizes = GetDlgItem(d, kPaperSizes);
        const LRESULT current = SendMessageA(sizes, CB_GETCURSEL, 0, 0);
        SendMessageA(sizes, CB_SETCURSEL, current == 0 ? 1 : 0, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(kPaperSizes, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        Press(d, IDOK);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(result, 1);
    mode = static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode));
    EXPECT_NE(mode->dmPaperSize, paper);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT) << "the report's orientation";
    GlobalUnlock(ctx->devMode);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(r.handle, GRE_NOTE_CHANGED, GRE_KIND_REPORT)}));
}

TEST(PrinterDialogs, ThePrintDialogGivesTheUsersChoices) {
    Report r;
    LRESULT result = -1;
    GrePrintDialogResult choice = {};
    bool selectionOffered = true;

    // All pages, one copy.
    auto seen = Drive([&] { result = r.send(WM_GRE_PRINT_DIALOG, 0, &choice); }, [&](HWND d) {
        selectionOffered = IsWindowEnabled(GetDlgItem(d, kRangeSelection)) != FALSE;
        Press(d, IDOK);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(selectionOffered) << "no pages yet: no current page to print";
    EXPECT_EQ(choice.allPages, 1);
    EXPECT_EQ(choice.copies, 1);
    EXPECT_EQ(choice.printToFile, 0);

    // Pages 2 to 3, three copies, into a file.
    seen = Drive([&] { result = r.send(WM_GRE_PRINT_DIALOG, 0, &choice); }, [](HWND d) {
        CheckRadioButton(d, 1056, kRangeSelection + 1, kRangePages);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(kRangePages, BN_CLICKED), 0);
        SetDlgItemTextA(d, kFromPage, "2");
        SetDlgItemTextA(d, kToPage, "3");
        SetDlgItemTextA(d, kCopies, "3");
        CheckDlgButton(d, kPrintToFile, BST_CHECKED);
        Press(d, IDOK);
    });
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(choice.allPages, 0);
    EXPECT_EQ(choice.firstPage, 2);
    EXPECT_EQ(choice.lastPage, 3);
    EXPECT_EQ(choice.copies, 3);
    EXPECT_EQ(choice.printToFile, 0x20);

    // Cancelled: nothing is written.
    GrePrintDialogResult untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    choice = untouched;
    Drive([&] { result = r.send(WM_GRE_PRINT_DIALOG, 0, &choice); }, [](HWND d) { Press(d, IDCANCEL); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::memcmp(&choice, &untouched, sizeof choice), 0);
}

}  // namespace

// A report that takes its height from the printer's paper keeps its margins on the page
// whatever paper a change of printer brings: margins that the new paper leaves no room
// are brought onto it and the user is told which; margins that fit stay as they are.
TEST(Paper, AChangeOfPrinterKeepsTheMarginsOnThePapersPage) {
    const struct {
        const char* what;
        uint16_t paperCode;
        int orientation;
        GreMargins margins;
        bool told;
    } cases[] = {
        {"A4 upright, room left", DMPAPER_A4, 0, {500, 4000, 500, 4000}, false},
        {"A4 across, top and bottom past it", DMPAPER_A4, 1, {500, 4000, 500, 4500}, true},
        {"A5 upright, top alone past it", DMPAPER_A5, 0, {500, 9000, 500, 0}, true},
        {"A5 across, both within an inch of each other", DMPAPER_A5, 1, {500, 3000, 500, 3000}, true},
        {"letter upright, room left", DMPAPER_LETTER, 0, {1000, 5000, 1000, 5000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        GreEngineContext* ctx = r.ctx();
        r.send(WM_GRE_SET_PAPER_HEIGHT, 1);
        r.send(WM_GRE_SET_ORIENTATION, c.orientation);
        ASSERT_EQ(r.send(WM_GRE_REPORT_SET_MARGINS, 0, &c.margins), 1) << "the margins fit the first page";
        r.send(WM_GRE_SET_MODIFIED, 0);
        ctx->paperCode = c.paperCode;
        std::string text;
        LRESULT selected = 0;
        const int boxes = static_cast<int>(
            Drive([&] { selected = r.send(WM_GRE_SET_PRINTER, 0, "PDF\twineps\tCUPS:PDF"); },
                  [&](HWND box) {
                      char said[512] = {};
                      GetDlgItemTextA(box, 0xFFFF, said, sizeof said);
                      text = said;
                      Press(box, IDOK);
                  })
                .size());
        EXPECT_EQ(selected, 1);
        const GreMargins now{ctx->marginLeft, ctx->marginTop, ctx->marginRight, ctx->marginBottom};
        // On the page: none below 0, and an eighth of an inch at least between each pair.
        EXPECT_GE(std::min({now.left, now.top, now.right, now.bottom}), 0);
        EXPECT_GE(ctx->pageWidth - now.left - now.right, 125) << ctx->pageWidth << ": " << now.left << " " << now.right;
        EXPECT_GE(ctx->pageHeight - now.top - now.bottom, 125) << ctx->pageHeight << ": " << now.top << " " << now.bottom;
        EXPECT_EQ(boxes, c.told ? 1 : 0) << text;
        if (c.told) {
            EXPECT_NE(text.find("were brought onto the page"), std::string::npos) << text;
            // The box names each margin that moved, from what to what, and no other.
            const struct {
                const char* name;
                int32_t before, now;
            } margins[] = {{"Left", c.margins.left, now.left},
                           {"Top", c.margins.top, now.top},
                           {"Right", c.margins.right, now.right},
                           {"Bottom", c.margins.bottom, now.bottom}};
            int moved = 0;
            for (const auto& m : margins) {
                const std::string said = std::string("\n") + m.name + " " + GreLengthText(ctx, m.before) + ", now " +
                                         GreLengthText(ctx, m.now);
                if (m.before != m.now) ++moved;
                EXPECT_EQ(text.find(std::string("\n") + m.name + " ") != std::string::npos, m.before != m.now)
                    << m.name << " named as moved only when it moved: " << text;
                if (m.before != m.now) {
                    EXPECT_NE(text.find(said), std::string::npos) << said << " in: " << text;
                }
            }
            EXPECT_GT(moved, 0);
            EXPECT_EQ(ctx->modified, 1);
            EXPECT_GT(ctx->columnWidth, 0);
        } else {
            EXPECT_EQ(now.left, c.margins.left);
            EXPECT_EQ(now.top, c.margins.top);
            EXPECT_EQ(now.right, c.margins.right);
            EXPECT_EQ(now.bottom, c.margins.bottom);
        }
    }
}
