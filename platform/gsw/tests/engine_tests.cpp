// The engine's contract: the session and its version, refused calls, results of the
// data, hot spots, the 3-D view, live data, the clipboard and the printer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine_fixture.h"
#include "spoolturn.h"
#include "unixshell.h"

using namespace gswtest;

namespace {

const double kFour[4] = {1, 2, 3, 4};

void simpleBars(const GswTable& e, int points = 4, const double* values = kFour) {
    e.GagSetValues(points, 1, values);
    e.GagSetGraph(3, 0, 0);
}

}  // namespace

TEST(GswSession, VersionWordsAgreeAndAreAtLeastFour) {
    const GswTable& e = Engine();
    ASSERT_NE(e.GswGetVersion, nullptr);
    const int library = e.GswGetVersion(0);
    EXPECT_EQ(library, e.GswGetVersion(1));
    EXPECT_GE(library & 0xFF, 4);
    EXPECT_EQ(e.GswGetVersion(7), -1);
}

// Every refused call answers an error and leaves the page's picture as it was.
TEST(GswSession, BadCallsAreRefusedAndDrawNothing) {
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    const Image before = PageBitmap();
    ASSERT_FALSE(before.Blank());

    const double values[2] = {1, 2};
    const char* texts[1] = {"x"};
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    e.GswSelectPage(chart.page(), 0);
    const std::vector<Case> outside = {
        {"GagSetGraph outside a chart", [&] { return e.GagSetGraph(3, 0, 0); }},
        {"GagSetValues outside a chart", [&] { return e.GagSetValues(2, 1, values); }},
        {"GagEndChart without a begin", [&] { return e.GagEndChart(); }},
        {"GswDrawText outside a chart", [&] { return e.GswDrawText(1, 1, 3, 2, 0, "x"); }},
    };
    for (const auto& c : outside) EXPECT_EQ(c.call(), GSW_ERROR) << c.what;

    ASSERT_EQ(e.GagBeginChart(), GSW_OK);
    const std::vector<Case> inside = {
        {"a second begin", [&] { return e.GagBeginChart(); }},
        {"negative points", [&] { return e.GagSetValues(-1, 1, values); }},
        {"negative sets", [&] { return e.GagSetValues(2, -3, values); }},
        {"missing value block", [&] { return e.GagSetValues(2, 1, nullptr); }},
        {"absurd points x sets", [&] { return e.GagSetValues(100000, 100000, values); }},
        {"negative colour count", [&] { return e.GagSetColors(-2, values); }},
        {"missing legend block", [&] { return e.GagSetLegendText(1, nullptr); }},
        {"unknown graph code", [&] { return e.GagSetGraph(99, 0, 0); }},
        {"unknown curve fit", [&] { return e.GagSetCurveFit(13, 2, 50); }},
        {"legend at the centre", [&] { return e.GagSetLegend(0, 0, 100, -1, 0); }},
        {"axis label text of axis 2", [&] { return e.GagSetAxisLabelText(2, 1, texts); }},
        {"error bars of axis 3", [&] { return e.GagSetErrorBars(3, 0, 0, 0, 1.0); }},
        {"error data with no block", [&] { return e.GagSetErrorBarData(4, 2, nullptr); }},
        {"font of target 4", [&] { return e.GagSetFont(4, 1, 0, 100); }},
    };
    for (const auto& c : inside) EXPECT_EQ(c.call(), GSW_ERROR) << c.what;
    // The refused calls left nothing behind: ending the chart now draws an empty chart,
    // so it is ended on another page and this one keeps its bars.
    e.GswSelectPage(12345, 0);
    EXPECT_EQ(e.GagEndChart(), GSW_ERROR) << "no page selected";
    EXPECT_EQ(e.GswSetBackground(3), GSW_ERROR) << "no page selected";
    EXPECT_EQ(e.GswWriteFile(0, 0, 0, 0, GSW_FORMAT_DIB, 0, "x.bmp"), GSW_ERROR) << "no page selected";
    EXPECT_EQ(e.GswDestroyPage(12345), GSW_ERROR) << "bad handle";
    EXPECT_EQ(e.GswCreatePage(nullptr, 1.0, 0, 0, 0, 0), GSW_ERROR) << "no window";
    e.GswSelectPage(chart.page(), 0);
    EXPECT_EQ(PageBitmap().Differences(before), 0);
    // The definition still open on the page is abandoned with the page.
}

// A page readied for output takes texts over its ended chart (a sample's caption); a
// page that was not readied refuses them, and a new definition ends the readiness.
TEST(GswSession, TextsGoOverTheEndedChartOfAPageReadiedForOutput) {
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    const Image before = PageBitmap();
    e.GswSelectPage(chart.page(), 0);
    const double x = e.GswGetAreaWidth() / 2, y = e.GswGetAreaHeight() / 2;
    EXPECT_EQ(e.GswDrawText(x, y, 3, 0x102, 0, "SAMPLE"), GSW_ERROR) << "not readied";
    EXPECT_EQ(PageBitmap().Differences(before), 0);
    ASSERT_EQ(e.GswPreparePage(chart.page(), 0), GSW_OK);
    EXPECT_EQ(e.GswDrawText(x, y, 3, 0x102, 0, "SAMPLE"), GSW_OK);
    EXPECT_GT(PageBitmap().Differences(before), 0);
    ASSERT_EQ(e.GagBeginChart(), GSW_OK);
    ASSERT_EQ(e.GagEndChart(), GSW_OK);
    EXPECT_EQ(e.GswDrawText(x, y, 3, 0x102, 0, "SAMPLE"), GSW_ERROR) << "a new chart is not readied";
}

// A text put over an ended chart, and one defined with the chart, stand in front of
// the graph: the blue caption shows across a red bar that fills the middle.
TEST(GswSession, PlacedTextsStandInFrontOfTheGraph) {
    const double one[1] = {10};
    const int red[1] = {12};
    const std::string caption = "WWWWWWWW";
    auto bar = [&](const GswTable& e) {
        e.GagSetValues(1, 1, one);
        e.GagSetColors(1, red);
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 2, 1, 10.0, 0.0);
        e.GagSetGraph(3, GSW_F_NO_LABELS, 0);
    };
    auto blueAcrossRed = [&](const Image& bars, const Image& captioned) {
        int n = 0;
        for (int y = 0; y < bars.height; ++y)
            for (int x = 0; x < bars.width; ++x)
                n += Similar(bars.At(x, y), RGB(255, 0, 0), 8) && Similar(captioned.At(x, y), RGB(0, 0, 255), 40);
        return n;
    };
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw(bar);
    const Image bars = PageBitmap();
    const double x = e.GswGetAreaWidth() / 2, y = e.GswGetAreaHeight() / 2;
    e.GswSelectFont(2, 32, 200);
    ASSERT_EQ(e.GswPreparePage(chart.page(), 0), GSW_OK);
    ASSERT_EQ(e.GswDrawText(x, y, 3, 0x102, 9, caption.c_str()), GSW_OK);
    EXPECT_GT(blueAcrossRed(bars, PageBitmap()), 50) << "added over the ended chart";
    chart.Draw([&](const GswTable& e) {
        bar(e);
        e.GswDrawText(x, y, 3, 0x102, 9, caption.c_str());
    });
    EXPECT_GT(blueAcrossRed(bars, PageBitmap()), 50) << "defined with the chart";
}

// GagGetResult against figures worked by hand for the values 2, 4, 4, 4, 5, 5, 7, 9 (one set).
TEST(GswResults, StatisticsOfTheValues) {
    ChartWindow chart;
    const GswTable& e = Engine();
    const double v[8] = {2, 4, 4, 4, 5, 5, 7, 9};
    e.GswSelectPage(chart.page(), 0);
    e.GagBeginChart();
    e.GagSetValues(8, 1, v);
    e.GagSetGraph(6, 0, 0);
    struct { int which; double expected; } cases[] = {
        {0, 8}, {1, 40}, {2, 5}, {3, 2}, {4, 9}, {5, 7}, {6, 32.0 / 7}, {7, std::sqrt(32.0 / 7)},
        {8, std::sqrt(32.0 / 7) / std::sqrt(8.0)}, {9, 4.5}, {14, 2}, {15, 9}, {16, 232}, {17, 4}, {18, 5.5},
        {19, 1}, {20, 8},
        // Slope and intercept of the values against 0..7: sum (x - 3.5)(y - 5) = 34, sum (x - 3.5)^2 = 42.
        {10, 34.0 / 42}, {11, 5 - 34.0 / 42 * 3.5},
    };
    for (const auto& c : cases) EXPECT_NEAR(e.GagGetResult(c.which), c.expected, 1e-9) << "result " << c.which;
    EXPECT_NEAR(e.GagGetResult(13), std::pow(e.GagGetResult(12), 2), 1e-12);
    e.GagEndChart();
    EXPECT_EQ(e.GagGetResult(2), 0) << "outside a chart";
}

// A click on a bar's centre posts the notice with its set and point.
TEST(GswHotSpots, ClickOnABarGivesItsSetAndPoint) {
    ChartWindow chart;
    const GswTable& e = Engine();
    HWND listener = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const double v[6] = {1, 4, 2, 3, 3, 2};  // 3 points x 2 sets, point-major
    e.GswSelectPage(chart.page(), 0);
    e.GswSetHotSpots(16);
    e.GswSetNotifyWindow(listener, WM_APP + 7, 8);
    chart.Draw([&](const GswTable& e) {
        e.GagSetValues(3, 2, v);
        e.GagSetGraph(3, 0, 0);
    });
    const Image image = PageBitmap();
    // The second set's bar at point 1 (value 3) is the set's default colour 12 (red).
    int found = -1;
    for (int x = image.width / 2; x < image.width && found < 0; ++x)
        if (Similar(image.At(x, image.height * 3 / 4), RGB(255, 0, 0), 8)) found = x;
    ASSERT_GE(found, 0);
    SendMessageA(chart.window(), WM_LBUTTONDOWN, 0, MAKELPARAM(found + 3, image.height * 3 / 4));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, listener, WM_APP + 7, WM_APP + 7, PM_REMOVE));
    EXPECT_EQ(HIWORD(msg.lParam), 1) << "set";
    EXPECT_EQ(LOWORD(msg.lParam), 1) << "point";
    DestroyWindow(listener);
}

// Turning a defined 3-D chart with GswSetView3D draws what defining it with that view draws.
TEST(GswView, TurnedChartEqualsOneDefinedWithTheView) {
    ChartWindow a, b;
    const GswTable& e = Engine();
    const double v[6] = {3, 5, 2, 6, 4, 1};
    auto define = [&](int rotation) {
        return [&, rotation](const GswTable& e) {
            e.GagSet3DMode(2);
            e.GagSetView3D(1 | 6, rotation, 25, 40);
            e.GagSetValues(3, 2, v);
            e.GagSetGraph(4, 0x400, 0);
        };
    };
    a.Draw(define(30));
    b.Draw(define(-50));
    e.GswSelectPage(a.page(), 0);
    const Image before = PageBitmap();
    ASSERT_EQ(e.GswSetView3D(1 | 6, -50, 25, 40), GSW_OK);
    ASSERT_EQ(e.GswRedraw(2), GSW_OK);
    const Image turned = PageBitmap();
    e.GswSelectPage(b.page(), 0);
    const Image defined = PageBitmap();
    EXPECT_GT(turned.Differences(before), 1000);
    EXPECT_EQ(turned.Differences(defined), 0);
}

// Live data: each refresh takes one value per set as the newest point.
TEST(GswLive, RefreshAddsTheNewestPoint) {
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw([](const GswTable& e) {
        e.GagSetDataSize(5, 1, 10.0, 0.0, 0);
        e.GagSetGraph(6, 0, 0);
    });
    e.GswSelectPage(chart.page(), 0);
    const Image empty = PageBitmap();
    for (double v : {2.0, 4.0, 8.0}) ASSERT_EQ(e.GagRefreshData(0, 1, &v), GSW_OK);
    const Image after = PageBitmap();
    EXPECT_GT(after.Differences(empty), 50);
    const double bad = 1;
    EXPECT_EQ(e.GagRefreshData(0, 2, &bad), GSW_ERROR) << "more sets than the chart has";
}

TEST(GswOutput, ClipboardFormatsAndPageMetafile) {
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    e.GswSelectPage(chart.page(), 0);
    ASSERT_EQ(e.GswCopyToClipboard(0, 0, 0, 0, GSW_FORMAT_BITMAP), GSW_OK);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    CloseClipboard();
    ASSERT_EQ(e.GswCopyToClipboard(0, 0, 0, 0, GSW_FORMAT_METAFILE), GSW_OK);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    CloseClipboard();
    EXPECT_EQ(e.GswCopyToClipboard(0, 0, 0, 0, 3), GSW_ERROR);

    const INT_PTR mf = e.GswReadPageValue(GSW_PAGE_METAFILE);
    ASSERT_NE(mf, -1);
    EXPECT_GT(GetMetaFileBitsEx(reinterpret_cast<HMETAFILE>(mf), 0, nullptr), 100u);
    DeleteMetaFile(reinterpret_cast<HMETAFILE>(mf));
    EXPECT_EQ(e.GswReadPageValue(1), -1);
}

TEST(GswOutput, MetafileFileMatchesTheBitmap) {
    ChartWindow chart;
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    Engine().GswSelectPage(chart.page(), 0);
    const Image bitmap = PageBitmap(), metafile = PageMetafile();
    ASSERT_EQ(bitmap.width, metafile.width);
    ASSERT_EQ(bitmap.height, metafile.height);
    // Text may be placed a pixel apart; the bars and axes agree.
    EXPECT_LT(bitmap.Differences(metafile), bitmap.width * bitmap.height / 50);
}

// The page window is painted from the retained chart.
TEST(GswOutput, WindowShowsTheChart) {
    ChartWindow chart;
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    Engine().GswSelectPage(chart.page(), 0);
    const Image screen = Screen(chart.window()), bitmap = PageBitmap();
    ASSERT_EQ(screen.width, bitmap.width);
    EXPECT_LT(screen.Differences(bitmap), bitmap.width * bitmap.height / 100);
}

TEST(GswOutput, BackdropBitmapShowsUnderTheChart) {
    ChartWindow chart;
    const GswTable& e = Engine();
    // A 2 x 2 green bitmap, stretched over the page.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "gsw-backdrop.bmp";
    {
        const uint8_t file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                                0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(file, 1, sizeof file, f);
        std::fclose(f);
    }
    e.GswSelectPage(chart.page(), 0);
    EXPECT_EQ(e.GswLoadBackdrop(0, 0, 0, 0, GSW_FORMAT_DIB, GSW_BACKDROP_STRETCHED, "Z:\\no\\such.bmp"), 0);
    ASSERT_EQ(e.GswLoadBackdrop(0, 0, 0, 0, GSW_FORMAT_DIB, GSW_BACKDROP_STRETCHED, path.c_str()), 1);
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    const Image image = PageBitmap();
    EXPECT_TRUE(Similar(image.At(2, 2), RGB(0, 255, 0), 4));
    DeleteFileA(path.c_str());
}

// A page printed on the default printer (the PDF printer of the test session), read back
// from the PDF: the chart's texts are there, in the chart's places and proportions.
TEST(GswOutput, PrintsOnTheDefaultPrinter) {
    ChartWindow chart;
    const GswTable& e = Engine();
    const std::vector<std::string> ticks = {"Nil", "Low", "Mid", "High", "Peak"}, quarters = {"Q1", "Q2", "Q3", "Q4"};
    const auto tickTexts = Texts(ticks), quarterTexts = Texts(quarters);
    chart.Draw([&](const GswTable& e) {
        e.GagSetMainTitle("Tonnage");
        e.GagSetValues(4, 1, kFour);
        e.GagSetPointLabels(4, quarterTexts.data());
        e.GagSetAxisLabelText(0, 5, tickTexts.data());
        e.GagSetYAxis(GSW_AXIS_USER_SCALE, 4, 1, 4.0, 0.0);
        e.GagSetGraph(3, 0, 0);
    });
    e.GswSelectPage(chart.page(), 0);
    const std::string token = UniqueJobTitle("gswprint");
    if (e.GswStartPrint("", token.c_str(), 0) != GSW_OK) GTEST_SKIP() << "no printer here";
    const double W = e.GswGetPrintWidth(1), H = e.GswGetPrintHeight(1);
    const double w = e.GswGetChartWidth(0, 1), h = e.GswGetChartHeight(0, 1);
    EXPECT_GT(W, 1000);
    EXPECT_GT(w, 480);  // the printer resolves finer than the screen
    EXPECT_NEAR(w / h, 480.0 / 360.0, 0.01);
    EXPECT_EQ(e.GswSetPrintArea(10, 10, H - 10, W - 10, 1, 3), GSW_OK);
    EXPECT_EQ(e.GswPrintPage(0, 1, GSW_PRINT_FRAMED), GSW_OK);
    EXPECT_EQ(e.GswEndPrint(), GSW_OK);
    EXPECT_EQ(e.GswEndPrint(), GSW_ERROR);

    const PrintedPdfWords pdf = ReadPrintedPdfWords(token);
    ASSERT_FALSE(pdf.pageSize.empty()) << "the PDF came";
    auto word = [&](const std::string& text) -> const PrintedWord* {
        for (const auto& w : pdf.words)
            if (w.text == text) return &w;
        return nullptr;
    };
    for (const auto& t : {"Tonnage", "Nil", "Low", "Mid", "High", "Peak", "Q1", "Q4"}) ASSERT_NE(word(t), nullptr) << t;
    // The chart fills the page's width in proportion: the title centred over the bars,
    // the tick texts rising evenly at the left, the point labels along the bottom.
    const double pageWidth = std::atof(pdf.pageSize.c_str());
    EXPECT_NEAR((word("Tonnage")->xMin + word("Tonnage")->xMax) / 2, pageWidth / 2, pageWidth * 0.03);
    const double step = word("Nil")->yMin - word("Low")->yMin;
    EXPECT_GT(step, 20);
    EXPECT_NEAR(word("Low")->yMin - word("Mid")->yMin, step, 2);
    EXPECT_NEAR(word("Nil")->yMin - word("Peak")->yMin, 4 * step, 4);
    EXPECT_LT(word("Peak")->xMax, word("Q1")->xMin);
    EXPECT_GT(word("Q1")->yMin, word("Nil")->yMin);
    EXPECT_LT(word("Q1")->xMin, word("Q4")->xMin);
}

// A chart printed while another job has the turn to spool (here a thread of this program
// holding the turn until the chart's print is seen waiting for it): the print starts its
// document only once the turn passes, as a report's print does; then it prints whole.
TEST(GswOutput, APrintWaitsForItsTurnToSpool) {
    ChartWindow chart;
    const GswTable& e = Engine();
    chart.Draw([](const GswTable& e) { simpleBars(e); });
    e.GswSelectPage(chart.page(), 0);
    const HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> released{false}, seenWaiting{false};
    std::thread holder([&] {
        SpoolTurn turn;
        turn.take([] { return true; });
        SetEvent(taken);
        for (int i = 0; i < 3000 && !seenWaiting; ++i) {
            seenWaiting = SpoolTurn::Waiting() > 0;
            if (!seenWaiting) Sleep(10);
        }
        released = true;
    });
    ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
    const std::string token = UniqueJobTitle("gswturn");
    const int started = e.GswStartPrint("", token.c_str(), 0);
    const bool afterTheTurn = released;
    holder.join();
    CloseHandle(taken);
    ASSERT_EQ(started, GSW_OK);
    EXPECT_TRUE(seenWaiting) << "the print waited for the turn";
    EXPECT_TRUE(afterTheTurn) << "the document started while another job had the turn";
    EXPECT_EQ(e.GswPrintPage(0, 1, GSW_PRINT_FRAMED), GSW_OK);
    EXPECT_EQ(e.GswEndPrint(), GSW_OK);
    EXPECT_EQ(ReadPrintedPdf(token).pages, 1);
}
