// Printing a run on the PDF printer: a page range with copies, all pages, the requests
// that cannot print, the report's printer settings after a failed job, and the preview's
// page after a print.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "grectx.h"
#include "grepagefill.h"
#include "grergprint.h"
#include "grergprt.h"
#include "grepagestore.h"
#include "output_fixture.h"
#include "unixshell.h"

namespace {

constexpr uint32_t kUnattended =
    GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;

GrePrintOptions Options(int32_t first = 0, int32_t last = 0, int32_t copies = 1) {
    GrePrintOptions options{};
    options.allPages = first == 0 ? 1 : 0;
    options.firstPage = first;
    options.lastPage = last;
    options.copies = copies;
    options.flags = kUnattended;
    return options;
}

// A document name of its own, so that its PDF is found among the others.
std::string NameTheDocument(const Report& r) {
    static int n = 0;
    const std::string token = "velmoraprint" + std::to_string(GetTickCount()) + "n" + std::to_string(++n);
    r.send(WM_GRE_SET_PRINT_TEXT_2, 0, token.c_str());
    return token;
}

bool Has(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

// "Name 1" without "Name 10" and on.
bool HasName(const std::string& text, int i) {
    const std::string name = PagedList::nameOf(i);
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const char next = at + name.size() < text.size() ? text[at + name.size()] : ' ';
        if (next < '0' || next > '9') return true;
    }
    return false;
}

struct Zoom {
    int32_t n, d, active;
    bool operator==(const Zoom&) const = default;
};
Zoom ZoomOf(const Report& r) { return {r.ctx()->zoomNumerator, r.ctx()->zoomDenominator, r.ctx()->zoomActive}; }

TEST(PrintRun, ARangeWithCopiesReachesThePdfPrinterAndThePreviewKeepsItsPage) {
    PagedList r;
    ASSERT_TRUE(r.ctx()->printerSelected) << "the session has a printer";
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    const PageTexts preview = CurrentPageTexts(r);
    r.ctx()->zoomNumerator = 3;
    r.ctx()->zoomDenominator = 2;
    r.ctx()->zoomActive = 1;
    const Zoom zoom = ZoomOf(r);
    const std::string token = NameTheDocument(r);
    r.log.seen.clear();
    GrePrintOptions options = Options(2, 3, 2);
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    EXPECT_EQ(options.result, GRE_PRINTED);
    ASSERT_FALSE(r.log.seen.empty());
    EXPECT_EQ(r.log.seen.front().action, GRE_NOTE_PRINT_BEGIN);
    EXPECT_EQ(r.log.seen.back().action, GRE_NOTE_PRINT_END);
    EXPECT_EQ(ZoomOf(r), zoom);
    EXPECT_EQ(GreCurrentPageNumber(r.ctx()), 2);
    EXPECT_EQ(CurrentPageTexts(r), preview);

    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 4);
    const std::vector<std::string> pages = SplitPages(pdf.text);
    ASSERT_GE(pages.size(), 4u) << pdf.text;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool second = i < 2;  // each page's copies one after the other
        EXPECT_TRUE(Has(pages[i], "Orders"));
        EXPECT_FALSE(HasName(pages[i], 1));
        EXPECT_EQ(HasName(pages[i], r.perPage + 1), second);
        EXPECT_EQ(HasName(pages[i], r.rowCount), !second);
    }
}

TEST(PrintRun, AllPagesStopWhereTheDataEndAndKeptPagesStayCurrent) {
    PagedList r(3, true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    const PageTexts preview = CurrentPageTexts(r);
    const std::string token = NameTheDocument(r);
    GrePrintOptions options = Options();
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    EXPECT_EQ(options.result, GRE_PRINTED);
    EXPECT_EQ(GreCurrentPageNumber(r.ctx()), 2);
    EXPECT_EQ(CurrentPageTexts(r), preview);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    const std::vector<std::string> third = TextsOf(CurrentPageTexts(r));
    EXPECT_NE(std::find(third.begin(), third.end(), PagedList::nameOf(r.rowCount)), third.end());
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);

    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 3);
    const std::vector<std::string> pages = SplitPages(pdf.text);
    ASSERT_GE(pages.size(), 3u) << pdf.text;
    EXPECT_TRUE(HasName(pages[0], 1));
    EXPECT_TRUE(HasName(pages[1], r.perPage + 1));
    EXPECT_TRUE(HasName(pages[2], r.rowCount));
}

TEST(PrintRun, RequestsThatCannotPrintSayWhy) {
    PagedList r;
    const Zoom zoom = ZoomOf(r);
    struct Case {
        const char* what;
        GrePrintOptions options;
        bool runOpen;
        uint16_t result;
    } cases[] = {
        {"no run", Options(), false, GRE_PRINT_NO_RUN},
        {"no copies", Options(1, 1, 0), true, GRE_PRINT_NO_COPIES},
        {"first page 0", Options(0, 3), true, GRE_PRINT_BAD_RANGE},
        {"first after last", Options(3, 2), true, GRE_PRINT_BAD_RANGE},
    };
    cases[2].options.allPages = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runOpen && !r.ctx()->runOpen) {
            ASSERT_EQ(r.open(), 1);
        }
        EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &c.options), 0);
        EXPECT_EQ(c.options.result, c.result);
        EXPECT_EQ(ZoomOf(r), zoom);
    }
    EngineWindow bare;
    GrePrintOptions options = Options();
    EXPECT_EQ(bare.send(WM_GRE_PRINT, 0, &options), 0);
    EXPECT_EQ(options.result, GRE_PRINT_NO_REPORT);
}

// A text run of the preview's page: its first and last words, where its text starts and
// where its last character ends as the layout measured them, and its baseline; points
// from the paper's top left.
struct Span {
    std::string first, last;
    double left, end, baseline;
};

// The width of a text as the layout measures it: its characters' widths on the report's
// device added up.
int32_t LaidWidth(HDC device, HFONT font, const std::string& text) {
    const HGDIOBJ old = SelectObject(device, font);
    INT widths[256] = {};
    TEXTMETRICA metrics{};
    GetCharWidthA(device, 0, 255, widths);
    GetTextMetricsA(device, &metrics);
    SelectObject(device, old);
    int32_t width = 0;
    for (char c : text) width += widths[static_cast<unsigned char>(c)] - metrics.tmOverhang;
    return width;
}

std::vector<Span> PreviewSpans(const Report& r) {
    constexpr double kPoints = 72.0 / 1000;
    std::vector<Span> spans;
    const GrePageStores* stores = GreCurrentPageStores(r.ctx());
    for (uint32_t i = 0; i < stores->textRunCount; ++i) {
        const auto* run =
            static_cast<const GreTextRun*>(GreStoreEntry(stores->textRuns, stores->textRunCount, i, GRE_TEXT_RUN_STORE));
        const std::string text(run->text, run->length);
        const size_t shown = text.find_last_not_of(' ') + 1;
        if (shown == 0) continue;
        const int32_t width = LaidWidth(r.ctx()->printerIC, run->font, text);
        const int32_t visible = LaidWidth(r.ctx()->printerIC, run->font, text.substr(0, shown));
        int32_t left = run->x;
        if ((run->alignment & TA_CENTER) == TA_CENTER)
            left -= width / 2;
        else if (run->alignment & TA_RIGHT)
            left -= width;
        const std::string words = text.substr(0, shown);
        spans.push_back({words.substr(0, words.find(' ')), words.substr(words.rfind(' ') + 1), left * kPoints,
                         (left + visible) * kPoints, -run->y * kPoints});
    }
    return spans;
}

// The printed word of that text on the baseline nearest to x, by its start or its end.
const PrintedWord* WordAt(const std::vector<PrintedWord>& words, const std::string& text, double baseline, double x,
                          bool byEnd) {
    const PrintedWord* best = nullptr;
    for (const PrintedWord& w : words) {
        if (w.text != text || baseline < w.yMin || baseline > w.yMax) continue;
        const double at = byEnd ? w.xMax : w.xMin;
        if (!best || std::abs(at - x) < std::abs((byEnd ? best->xMax : best->xMin) - x)) best = &w;
    }
    return best;
}

TEST(PrintRun, ALetterReportPrintsOnLetterWithEveryTextWhereThePreviewHasIt) {
    // Made on the session's PDF printer, whose own paper is A4.
    CrowdedList r;
    ASSERT_TRUE(r.ctx()->printerSelected) << "the session has a printer";
    EXPECT_EQ(r.pageInfo().pageWidth, 8500);
    EXPECT_EQ(r.pageInfo().pageHeight, 11000);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const std::vector<Span> spans = PreviewSpans(r);
    ASSERT_GT(spans.size(), 20u);
    const std::string token = NameTheDocument(r);
    GrePrintOptions options = Options(1, 1);
    ASSERT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    const PrintedPdfWords pdf = ReadPrintedPdfWords(token);
    EXPECT_TRUE(Has(pdf.pageSize, "612 x 792")) << pdf.pageSize;

    // The printer's offset moves the whole page alike, and its mapping of thousandths of
    // an inch may stretch it a little across (it counts the paper in whole millimetres):
    // after that move and stretch, fitted to where the texts start, every text starts
    // and ends where the preview has it, within half a point.
    std::vector<double> laid, printed;
    std::vector<const PrintedWord*> lasts;
    for (const Span& s : spans) {
        SCOPED_TRACE(s.first + " .. " + s.last);
        const PrintedWord* first = WordAt(pdf.words, s.first, s.baseline, s.left, false);
        const PrintedWord* last = WordAt(pdf.words, s.last, s.baseline, s.end, true);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        laid.push_back(s.left);
        printed.push_back(first->xMin);
        lasts.push_back(last);
    }
    const double n = static_cast<double>(laid.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < laid.size(); ++i) {
        sx += laid[i];
        sy += printed[i];
        sxx += laid[i] * laid[i];
        sxy += laid[i] * printed[i];
    }
    const double stretch = (n * sxy - sx * sy) / (n * sxx - sx * sx), move = (sy - stretch * sx) / n;
    EXPECT_NEAR(stretch, 1.0, 0.01);
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(spans[i].first + " .. " + spans[i].last);
        EXPECT_NEAR(printed[i], move + stretch * spans[i].left, 0.5);
        EXPECT_NEAR(lasts[i]->xMax, move + stretch * spans[i].end, 0.5);
    }
}

struct PaperFields {
    DWORD fields;
    short size, length, width;
    bool operator==(const PaperFields&) const = default;
};
PaperFields PaperOf(HGLOBAL devMode) {
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode));
    const PaperFields f{mode->dmFields, mode->dmPaperSize, mode->dmPaperLength, mode->dmPaperWidth};
    GlobalUnlock(devMode);
    return f;
}
UINT LockCount(HGLOBAL block) { return GlobalFlags(block) & GMEM_LOCKCOUNT; }

TEST(PrintRun, AReportPaperOfItsOwnIsTheJobsAndTheSettingsComeBackAlsoWhenTheJobFails) {
    PagedList r;
    GrePageSize size{8000, 10000};
    ASSERT_EQ(r.send(WM_GRE_REPORT_SET_PAGE_SIZE, DMPAPER_USER, &size), 1);
    ASSERT_EQ(r.ctx()->paperCode, DMPAPER_USER);
    ASSERT_NE(r.ctx()->devMode, nullptr);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(GreCheckPrinter(r.ctx(), nullptr), 1);
    const PaperFields before = PaperOf(r.ctx()->devMode);

    // A printer that went away after it was checked: the job cannot start.
    char device[sizeof r.ctx()->deviceName];
    std::memcpy(device, r.ctx()->deviceName, sizeof device);
    lstrcpyA(r.ctx()->deviceName, "Velmora No Such Printer");
    GrePrintOptions failing = Options();
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &failing), 0);
    EXPECT_EQ(failing.result, GRE_PRINT_FAILED);
    std::memcpy(r.ctx()->deviceName, device, sizeof device);
    EXPECT_EQ(PaperOf(r.ctx()->devMode), before);
    EXPECT_EQ(LockCount(r.ctx()->devMode), 0u);
    EXPECT_EQ(r.ctx()->printing, 0);

    const std::string token = NameTheDocument(r);
    GrePrintOptions options = Options(1, 1);
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    EXPECT_EQ(options.result, GRE_PRINTED);
    EXPECT_EQ(PaperOf(r.ctx()->devMode), before);
    EXPECT_EQ(LockCount(r.ctx()->devMode), 0u);
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 1);
    // The printer's driver puts the 8 by 10 inch page on the smallest of its papers that
    // holds it, not on its default A4.
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(pdf.pageSize.c_str(), "%lf x %lf", &width, &height), 2) << pdf.pageSize;
    EXPECT_GE(width, 576);
    EXPECT_GE(height, 720);
    EXPECT_FALSE(Has(pdf.pageSize, "A4")) << pdf.pageSize;
}

}  // namespace
