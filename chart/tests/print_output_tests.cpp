// A chart's output actions: picture files, the clipboard, printing on the default
// printer and into a caller's device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cgraph.h"
#include "chartmessages.h"
#include "defaultprinter.h"
#include "dib_capture.h"
#include "graph_fixture.h"
#include "unixshell.h"

namespace {

// Fills one set with three points, 1, 2 and 3. The data is resized to 1 by 3 first because the
// loop writes straight into row 0.
void bars(CGraph& g) {
    g.GraphType = 3;
    g.NumSets = 1;
    g.NumPoints = 3;
    g.GraphData.Resize(1, 3);
    for (uint32_t p = 0; p < 3; ++p) g.GraphData.GetRow(0).ElementAt(p) = p + 1.0;
}

// A chart with data, window and drawn page, ready for an output action. The data goes in before
// DrawGraph, and a page handle of 0 or more counts as drawn. A failed expectation here is
// recorded, but the test using the struct still runs on.
struct DrawnChart {
    DrawnChart() {
        bars(chart);
        EXPECT_TRUE(chart.Create("chart", WS_POPUP, RECT{0, 0, 320, 240}, nullptr, 0));
        chart.DrawGraph();
        EXPECT_GE(chart.PageHandle(), 0);
    }
    CGraph chart;
};

// GetTempPathA returns the folder with a trailing backslash, so the name is appended without a
// separator.
std::string TempName(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// White is 255 in every channel, so one differing byte proves that something was drawn. An empty
// buffer counts as blank.
bool NotBlank(const std::vector<uint8_t>& rgb) {
    for (uint8_t b : rgb)
        if (b != 255) return true;
    return false;
}

}  // namespace

TEST(ChartOutput, PictureFilesTakeTheExtensionOfTheStoredDrawMode) {
    DrawnChart d;
    const std::string base = TempName("velmora-chart-picture");
    // The name ends in .txt, yet the loop looks for .WMF and .BMP, so the output must replace the
    // given extension instead of keeping or extending it.
    d.chart.ImageFile = (base + ".txt").c_str();
    for (int16_t stored : {GRAPH_DRAW, GRAPH_DRAW_BITMAP}) {
        const std::string path = base + (stored == GRAPH_DRAW ? ".WMF" : ".BMP");
        // A file left by an earlier run would let the test pass without anything being written.
        DeleteFileA(path.c_str());
        d.chart.SetDrawModeValue(stored);
        d.chart.SetDrawMode(GRAPH_WRITE_FILE);
        // Writing a file is a one-time action: the stored mode picks the format and must read back
        // unchanged afterwards.
        EXPECT_EQ(d.chart.GetDrawMode(), stored);
        std::vector<uint8_t> rgb;
        if (stored == GRAPH_DRAW) {
            // A placeable metafile: its header, then the metafile GDI plays.
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
            std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
            DWORD read = 0;
            ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
            CloseHandle(file);
            // The placeable header takes 22 bytes. A shorter file would make the unsigned size -
            // 22 below wrap round to a huge length.
            ASSERT_GT(bytes.size(), 22u);
            uint32_t key;
            std::memcpy(&key, bytes.data(), 4);
            EXPECT_EQ(key, 0x9AC6CDD7u);
            // SetMetaFileBitsEx expects a plain metafile, so the placeable header is skipped in
            // both the length and the pointer.
            HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), bytes.data() + 22);
            ASSERT_NE(mf, nullptr);
            rgb = MetafileRgb(mf, 160, 120);
            DeleteMetaFile(mf);
        } else {
            auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
            ASSERT_NE(bitmap, nullptr) << path;
            rgb = DrawnRgb(160, 120, [&](HDC dc) {
                HDC source = CreateCompatibleDC(dc);
                SelectObject(source, bitmap);
                BitBlt(dc, 0, 0, 160, 120, source, 0, 0, SRCCOPY);
                // Deleting the memory context releases the bitmap selected into it. DeleteObject
                // below would fail on a bitmap still held by a context.
                DeleteDC(source);
                return true;
            });
            DeleteObject(bitmap);
        }
        EXPECT_TRUE(NotBlank(rgb)) << path;
        DeleteFileA(path.c_str());
    }
}

TEST(ChartOutput, TheClipboardTakesAMetafileOrABitmap) {
    DrawnChart d;
    const struct {
        int16_t stored;
        UINT format;
    } cases[] = {{GRAPH_DRAW, CF_METAFILEPICT}, {GRAPH_DRAW_BITMAP, CF_BITMAP}};
    for (const auto& c : cases) {
        // Emptied in each round, so a format found afterwards comes from this round's copy. It is
        // closed again before SetDrawMode, since the chart has to open the clipboard itself.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        d.chart.SetDrawModeValue(c.stored);
        d.chart.SetDrawMode(GRAPH_COPY);
        EXPECT_TRUE(IsClipboardFormatAvailable(c.format)) << c.stored;
    }
}

TEST(ChartOutput, PrintingMakesAPdfOfTheChart) {
    DrawnChart d;
    // The chart's title names the print job.
    const std::string title = UniqueJobTitle("Printedchart");
    d.chart.GraphTitle = title.c_str();
    d.chart.PrintStyle = 3;
    d.chart.SetDrawMode(GRAPH_PRINT);
    // The same title first finds the printed document and is then looked for in its text, so it
    // has to match what was set in GraphTitle.
    const PrintedPdf pdf = ReadPrintedPdf(title);
    ASSERT_EQ(pdf.pages, 1) << pdf.text;
    EXPECT_NE(pdf.text.find(title), std::string::npos) << pdf.text;
}

// A print that cannot be made says so, naming the printer; nothing is sent.
TEST(ChartOutput, APrintThatCannotBeMadeSaysSoNamingThePrinter) {
    // The prefix's default printer comes back however a case ends.
    const DefaultPrinterGuard printer;
    const struct {
        const char* what;
        // Name, driver and port, separated by commas. The expected message carries only the part
        // before the first comma.
        const char* device;  // the default printer's profile entry
        const char* said;
    } cases[] = {
        {"a default printer that is not there", "Nowhere Printer,wineps.drv,LPT9:",
         "The chart could not be printed on Nowhere Printer."},
        {"no default printer", "", "The chart could not be printed: no printer is set up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnChart d;
        WriteProfileStringA("windows", "device", c.device);
        std::vector<std::string> told;
        // The message box hook takes a plain function, so the lambda cannot capture the local
        // vector. It reaches it through this static pointer, which is set anew in each round.
        static std::vector<std::string>* sink = nullptr;
        sink = &told;
        const ChartMessageBoxFunction previous =
            SetChartMessageBox([](const char* text, const char*) { sink->push_back(text); });
        d.chart.SetDrawMode(GRAPH_PRINT);
        // Put back before the assertions: a failing ASSERT leaves the test at once, and the hook
        // would then still write to a vector that is gone.
        SetChartMessageBox(previous);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.said);
    }
}

TEST(ChartOutput, PrintingIntoADeviceContextFollowsThePrintTarget) {
    DrawnChart d;
    HDC screen = GetDC(nullptr);
    const int resX = GetDeviceCaps(screen, HORZRES), resY = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    // Targets in device pixels (the full width and height as the units).
    const struct {
        const char* what;
        // Position x and y, width, height, origin x and y, then the units across and down.
        int32_t e[8];  // e1 .. e8
        bool drawn;
        // Position less origin plus width: 30 - 20 + 100 = 110. A width of 0 is taken from the 320
        // by 240 chart, so a height of 75 gives 75 * 320 / 240 = 100, and again 110.
        int right;     // the drawn area's right edge, -1 not checked
    } cases[] = {
        {"placed", {10, 10, 100, 80, 0, 0, resX, resY}, true, 110},
        {"origin subtracted", {30, 20, 100, 80, 20, 10, resX, resY}, true, 110},
        {"width from the chart's proportions", {10, 10, 0, 75, 0, 0, resX, resY}, true, 110},
        {"no units across", {10, 10, 100, 80, 0, 0, 0, resY}, false, -1},
        {"no units down", {10, 10, 100, 80, 0, 0, resX, 0}, false, -1},
        {"position before the origin", {10, 10, 100, 80, 20, 0, resX, resY}, false, -1},
        {"negative width", {10, 10, -5, 80, 0, 0, resX, resY}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        int result = -1;
        HGDIOBJ penAfter = nullptr;
        const std::vector<uint8_t> rgb = DrawnRgb(300, 200, [&](HDC dc) {
            HGDIOBJ old = SelectObject(dc, red);
            // Slot 0 carries the device context as a 32-bit value, which is enough because Windows
            // handles have only 32 significant bits. The values e1 to e8 follow in slots 1 to 8.
            d.chart.m_printTarget.ElementAt(0) = static_cast<int32_t>(reinterpret_cast<INT_PTR>(dc));
            for (uint32_t i = 0; i < 8; ++i) d.chart.m_printTarget.ElementAt(i + 1) = c.e[i];
            result = d.chart.PrintToDC();
            // Read before the old pen is selected again, otherwise it would show this lambda's own
            // clean-up and not what PrintToDC left behind.
            penAfter = GetCurrentObject(dc, OBJ_PEN);
            SelectObject(dc, old);
            return true;
        });
        DeleteObject(red);
        // The result is 1 for the refused targets too, so only the pixels tell whether anything
        // was drawn.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(penAfter, static_cast<HGDIOBJ>(red)) << "the caller's pen is back";
        EXPECT_EQ(NotBlank(rgb), c.drawn);
        if (c.right > 0) {
            int rightmost = -1;
            // Rows are 300 pixels of three bytes without padding. The edge at 110 is exclusive, so
            // the last drawn column should be 109, give or take 2.
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    if (rgb[(y * 300 + x) * 3] != 255 || rgb[(y * 300 + x) * 3 + 2] != 255) rightmost = std::max(rightmost, x);
            EXPECT_NEAR(rightmost, c.right - 1, 2);
        }
    }
    // The context handle from the last case would otherwise stay in slot 0 after its drawing is
    // over.
    d.chart.m_printTarget.Fill(0);
}

TEST(ChartOutput, ChangesAreToldToTheParentAndDialogsStandAtTheKeptPoint) {
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    CGraph chart;
    ASSERT_TRUE(chart.Create("chart", WS_CHILD, RECT{0, 0, 200, 100}, parent, 42));
    MSG msg;
    // Drops commands already queued while the windows were made, so that the checks below see only
    // what SetModified posts.
    while (PeekMessageA(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    chart.SetModified(0);
    EXPECT_FALSE(PeekMessageA(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    chart.SetModified(1);
    ASSERT_TRUE(PeekMessageA(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // The low word is the chart's control id, 42, and the high word the notification code, 1.
    // PeekMessage finds it only because it is posted, not sent.
    EXPECT_EQ(msg.wParam, MAKEWPARAM(42, 1));
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(chart.m_hWnd));

    HWND dialog = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, nullptr, nullptr);
    HWND placed = CreateWindowA("STATIC", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
    chart.RememberPosition(placed);
    chart.CenterDialog(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    // The dialog's top left corner goes to the middle of the remembered window: 100 + 200 / 2 =
    // 200 across and 100 + 100 / 2 = 150 down.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 50) << "the size stays";
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The middle now lies 15 pixels inside the desktop's right and bottom edges. A 50 by 40 dialog
    // would stick out by 35 and 25, so it must be moved back until its edges touch.
    MoveWindow(placed, desktop.right - 20, desktop.bottom - 20, 10, 10, FALSE);
    chart.RememberPosition(placed);
    chart.CenterDialog(dialog);
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, desktop.right) << "kept on the desktop";
    EXPECT_EQ(r.bottom, desktop.bottom);
    DestroyWindow(placed);
    DestroyWindow(dialog);
    chart.DestroyWindow();
    DestroyWindow(parent);
}

namespace {

double WINAPI HeightOf129(int, int, const char*) { return 12.9; }
double WINAPI WidthOfMinusHalf() { return -0.5; }
double WINAPI HeightOfMinus17() { return -1.7; }
INT_PTR WINAPI NoPageValue(int which) { return which == 0 ? -1 : 77; }

}  // namespace

TEST(ChartOutput, OutputOperationsSelectThePageAndTruncateTowardZero) {
    RecordingEngine engine;
    engine.table.GswGetTextHeight = &HeightOf129;
    engine.table.GswGetAreaWidth = &WidthOfMinusHalf;
    engine.table.GswGetAreaHeight = &HeightOfMinus17;
    engine.table.GswReadPageValue = &NoPageValue;
    auto chart = MakeChart(engine);
    EXPECT_EQ(chart->GetTextHeight(1, 2, "x"), 12);
    EXPECT_EQ(chart->GetAreaWidth(), 0);
    EXPECT_EQ(chart->GetAreaHeight(), -1);
    EXPECT_EQ(chart->ReadPageValue(0), 0) << "-1 is no value";
    EXPECT_EQ(chart->ReadPageValue(3), 77);
    EXPECT_TRUE(chart->DrawTextAt(10, 20, 3, 0x102, 0, "SAMPLE GRAPH"));
    EXPECT_TRUE(chart->ReadyPageForOutput(0));
    EXPECT_TRUE(chart->WriteRegionToFile(0, 0, 0, 0, GSW_FORMAT_METAFILE, 0, "x.wmf"));
    // Three sizes, two page values, one text, one ready call and one file make eight. An operation
    // added above raises this count.
    EXPECT_EQ(engine.Calls("GswSelectPage").size(), 8u) << "every operation selects the page first:\n" << engine.Log();
    // The arguments are logged in decimal, so 0x102 appears as 258.
    EXPECT_EQ(engine.Calls("GswDrawText"), std::vector<std::string>{"10, 20, 3, 258, 0, \"SAMPLE GRAPH\""});
}
