#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "spoolturn.h"
#include "unixshell.h"
#include "wendrix.h"

namespace {

std::string uniqueToken() { return UniqueJobTitle("wdxjob"); }

// The caller's side of a job: the pages it draws and what it saw.
struct TestJob {
    std::vector<std::string> pages;  // text drawn on each page
    int current = 0;
    int calls = 0;
    int numberCalls = 0;
    std::vector<RECT> bands;
    bool sawDialog = false;
    std::string dialogPage;
    // Actions inside the page procedure.
    bool cancelOnFirst = false;
    bool abortOnFirst = false;
    const char* appText = nullptr;
};

BOOL WINAPI pageProc(HDC dc, const RECT* band, const RECT* clip, void* data, BOOL banding, BOOL textBand,
                     BOOL graphicsBand) {
    auto* job = static_cast<TestJob*>(data);
    ++job->calls;
    job->bands.push_back(*band);
    SetMapMode(dc, MM_HIENGLISH);
    HFONT font = CreateFontA(-300, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const std::string& text = job->pages[job->current];
    const size_t cut = text.find('|');
    if (cut == std::string::npos) {
        TextOutA(dc, 1000, -1000, text.c_str(), static_cast<int>(text.size()));
    } else {  // two texts far apart, for pages wider than the paper
        TextOutA(dc, 1000, -1000, text.c_str(), static_cast<int>(cut));
        TextOutA(dc, 9500, -1000, text.c_str() + cut + 1, static_cast<int>(text.size() - cut - 1));
    }
    SelectObject(dc, old);
    DeleteObject(font);
    if (job->calls == 1 && job->appText) {
        HWND dialog = FindWindowA("#32770", job->appText);
        job->sawDialog = dialog && IsWindowVisible(dialog);
        char t[64] = {};
        if (dialog) GetDlgItemTextA(dialog, 103, t, sizeof t);
        job->dialogPage = t;
        if (dialog && job->cancelOnFirst) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    if (job->calls == 1 && job->abortOnFirst) ToolsPrintAbort(dc);
    return TRUE;
}

BOOL WINAPI nextPageProc(void* data) {
    auto* job = static_cast<TestJob*>(data);
    if (job->current + 1 >= static_cast<int>(job->pages.size())) return FALSE;
    ++job->current;
    return TRUE;
}

int32_t WINAPI pageNumberProc(void* data) {
    auto* job = static_cast<TestJob*>(data);
    ++job->numberCalls;
    return job->current + 1;
}

ToolsPrintRecord recordFor(TestJob& job, const std::string& name) {
    ToolsPrintRecord r{};
    r.copies = 1;
    r.pageWidth = 8000;
    r.pageHeight = 10000;
    r.drawText = r.drawGraphics = r.tile = r.useAbortProc = 1;
    r.userData = &job;
    r.job = &job;
    static std::string docName;
    docName = name;
    r.appText = job.appText;
    r.docText = docName.c_str();
    r.infoText = "";
    r.pageNumberProc = pageNumberProc;
    r.abortProc = ToolsPrintJobProc;
    r.pageProc = pageProc;
    r.nextPageProc = nextPageProc;
    lstrcpyA(r.device, "PDF");
    lstrcpyA(r.driver, "wineps");
    lstrcpyA(r.port, "CUPS:PDF");
    return r;
}

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(PrintJob, TwoPagesMakeATwoPagePdfOfTheTextDrawn) {
    TestJob job;
    job.pages = {"First page of the job", "Second page of the job"};
    job.appText = "Wendrix print test";
    const std::string token = uniqueToken();
    ToolsPrintRecord r = recordFor(job, token);
    ASSERT_TRUE(ToolsPrintJob(nullptr, &r));
    EXPECT_EQ(r.status, TOOLS_JOB_DONE);
    EXPECT_EQ(r.pagesPrinted, 2);
    EXPECT_EQ(r.sheetsPrinted, 2);
    EXPECT_EQ(job.calls, 2);
    EXPECT_EQ(job.numberCalls, 2);
    EXPECT_TRUE(job.sawDialog);
    EXPECT_EQ(job.dialogPage, "Page 1");
    EXPECT_STREQ(r.documentName, token.c_str());
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 2);
    const size_t first = pdf.text.find("First page of the job");
    const size_t second = pdf.text.find("Second page of the job");
    EXPECT_NE(first, std::string::npos) << pdf.text;
    EXPECT_NE(second, std::string::npos) << pdf.text;
    EXPECT_LT(first, second);
}

TEST(PrintJob, CopiesAndPagesWiderThanThePaper) {
    TestJob job;
    job.pages = {"Left half|Right half"};
    const std::string token = uniqueToken();
    ToolsPrintRecord r = recordFor(job, token);
    r.copies = 2;
    r.pageWidth = 12000;  // wider than the printable width of any paper of the printer
    r.pageHeight = 5000;
    r.flags = TOOLS_PRINT_QUIET;
    ASSERT_TRUE(ToolsPrintJob(nullptr, &r));
    EXPECT_EQ(r.status, TOOLS_JOB_DONE);
    EXPECT_EQ(r.tilesAcross, 2);
    EXPECT_EQ(r.tilesDown, 1);
    EXPECT_EQ(r.sheetsPrinted, 4);
    EXPECT_EQ(r.pagesPrinted, 1);
    ASSERT_EQ(job.bands.size(), 4u);
    EXPECT_EQ(job.bands[0].left, 0);
    EXPECT_EQ(job.bands[1].left, job.bands[0].right);  // the second sheet shows the page's right part
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 4);
    EXPECT_EQ(count(pdf.text, "Left half"), 2) << pdf.text;
    EXPECT_EQ(count(pdf.text, "Right half"), 2) << pdf.text;
}

// A page the size of the paper, on every paper that a report names, upright and across:
// each page of the job is one sheet holding that page's text. The printer gives its
// papers in whole points and whole pixels, a little smaller than the paper's own size
// (A4 is 2479 pixels wide at 300 dpi where the page is 8.268 inches); a page that fits
// the paper so still takes one sheet, not one and a blank one.
TEST(PrintJob, APageTheSizeOfThePaperPrintsOnOneSheetOnEveryPaper) {
    const struct {
        const char* name;
        int32_t width, height;  // thousandths of an inch, upright
    } papers[] = {{"Letter", 8500, 11000}, {"Legal", 8500, 14000}, {"A3", 11693, 16535}, {"A4", 8268, 11693},
                  {"A5", 5827, 8268},      {"B5", 6929, 9843},     {"Tabloid", 11000, 17000}};
    // The printer's code of a paper, from its list of sizes (tenths of a millimetre),
    // within half a millimetre; the printer names some papers by codes of its own (B5 ISO).
    const auto printersCode = [](int32_t width, int32_t height) -> int32_t {
        HGLOBAL codes = nullptr, sizes = nullptr;
        const int32_t n = ToolsGetPaperSizes("PDF", "wineps", "CUPS:PDF", nullptr, &codes, &sizes);
        const auto* codeList = n > 0 ? static_cast<const uint16_t*>(GlobalLock(codes)) : nullptr;
        const auto* sizeList = n > 0 ? static_cast<const POINT*>(GlobalLock(sizes)) : nullptr;
        int32_t found = 0;
        for (int32_t i = 0; codeList && sizeList && i < n && !found; ++i)
            if (std::abs(sizeList[i].x - width * 254 / 1000) <= 5 && std::abs(sizeList[i].y - height * 254 / 1000) <= 5)
                found = codeList[i];
        if (codeList) GlobalUnlock(codes);
        if (sizeList) GlobalUnlock(sizes);
        if (codes) GlobalFree(codes);
        if (sizes) GlobalFree(sizes);
        return found;
    };
    struct Printed {
        std::string what, token;
        std::vector<std::string> pages;
    };
    std::vector<Printed> printed;
    for (const auto& paper : papers)
        for (const bool across : {false, true}) {
            Printed p;
            p.what = std::string(paper.name) + (across ? " across" : " upright");
            SCOPED_TRACE(p.what);
            ASSERT_NE(printersCode(paper.width, paper.height), 0) << "the printer has the paper";
            p.token = uniqueToken();
            p.pages = {p.what + " first page", p.what + " second page"};
            TestJob job;
            job.pages = p.pages;
            ToolsPrintRecord r = recordFor(job, p.token);
            r.flags = TOOLS_PRINT_QUIET;
            r.pageWidth = across ? paper.height : paper.width;
            r.pageHeight = across ? paper.width : paper.height;
            const HGLOBAL block = ToolsGetDevMode("PDF", "wineps", "CUPS:PDF", printersCode(paper.width, paper.height));
            ASSERT_NE(block, nullptr);
            auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
            ASSERT_NE(mode, nullptr);
            mode->dmFields |= DM_ORIENTATION;
            mode->dmOrientation = across ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            r.devMode = mode;
            const BOOL ran = ToolsPrintJob(nullptr, &r);
            GlobalUnlock(block);
            GlobalFree(block);
            ASSERT_TRUE(ran);
            EXPECT_EQ(r.status, TOOLS_JOB_DONE);
            EXPECT_EQ(r.tilesAcross, 1);
            EXPECT_EQ(r.tilesDown, 1);
            EXPECT_EQ(r.sheetsPrinted, 2);
            printed.push_back(p);
        }
    for (const Printed& p : printed) {
        SCOPED_TRACE(p.what);
        const PrintedPdf pdf = ReadPrintedPdf(p.token);
        EXPECT_EQ(pdf.pages, 2);
        size_t first = pdf.text.find(p.pages[0]), second = pdf.text.find(p.pages[1]);
        ASSERT_NE(first, std::string::npos) << pdf.text;
        ASSERT_NE(second, std::string::npos) << pdf.text;
        // The second page's text on the PDF's second page: one form feed between them.
        EXPECT_EQ(count(pdf.text.substr(first, second - first), "\f"), 1) << pdf.text;
    }
}

TEST(PrintJob, CancelInThePrintingDialogStopsTheJob) {
    TestJob job;
    job.pages = {"one", "two", "three"};
    job.appText = "Wendrix cancel test";
    job.cancelOnFirst = true;
    const std::string token = uniqueToken();
    ToolsPrintRecord r = recordFor(job, token);
    ASSERT_TRUE(ToolsPrintJob(nullptr, &r));
    EXPECT_TRUE(job.sawDialog);
    EXPECT_EQ(r.status, TOOLS_JOB_CANCELLED);
    EXPECT_EQ(job.calls, 1);
    EXPECT_FALSE(FindWindowA("#32770", job.appText));  // the dialog is gone
    EXPECT_EQ(PdfsArriving(token), 0);  // nothing of a cancelled job prints
}

TEST(PrintJob, AbortFromThePageProcedure) {
    TestJob job;
    job.pages = {"one", "two"};
    job.abortOnFirst = true;
    ToolsPrintRecord r = recordFor(job, uniqueToken());
    r.flags = TOOLS_PRINT_QUIET;
    ASSERT_TRUE(ToolsPrintJob(nullptr, &r));
    EXPECT_EQ(r.status, TOOLS_JOB_ABORTED);
    EXPECT_EQ(job.calls, 1);
    EXPECT_EQ(r.sheetsPrinted, 0);
    EXPECT_FALSE(ToolsPrintAbort(nullptr));  // no job runs now
}

// The text of the printing dialog's page line once it is up (empty when it never came).
std::string PageLineOfDialog(const char* caption) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (HWND dialog = FindWindowA("#32770", caption)) {
            char text[64] = {};
            GetDlgItemTextA(dialog, 103, text, sizeof text);
            if (text[0]) return text;
        }
        Sleep(10);
    }
    return "";
}

// Another job holds the turn to spool (here a thread of this program, through the turn's
// shared record) past the patience of a job refused by the spooler, until the job is seen
// waiting: the job waits while the holder lives and moves on, its dialog saying so, and
// prints once the holder lets go or dies; Cancel ends the wait with nothing printed. A
// holder that stands still past the turn's bound loses the turn to the job, and its next
// step says so. A quiet job, which shows nothing, waits as long as the holder moves on,
// three bounds here, and prints once it lets go: the bound counts the holder's standing
// still, never the waiter's whole wait.
TEST(PrintJob, AJobWaitsForItsTurnWhileTheHolderLivesAndSaysSo) {
    enum class Holder { LetsGo, Dies, IsCancelled, StandsStill, MovesOnPastAQuietJob };
    const struct {
        const char* what;
        Holder holder;
    } cases[] = {{"the holder lets go", Holder::LetsGo},
                 {"the holder dies", Holder::Dies},
                 {"the waiting job is cancelled", Holder::IsCancelled},
                 {"the holder stands still past the bound", Holder::StandsStill},
                 {"a quiet job waits while the holder moves on", Holder::MovesOnPastAQuietJob}};
    SetEnvironmentVariableA("VELMORA_PRINT_PATIENCE_MS", "20");
    SetEnvironmentVariableA("VELMORA_PRINT_TURN_MS", "1500");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool quiet = c.holder == Holder::MovesOnPastAQuietJob;
        TestJob job;
        job.pages = {"Printed in its turn"};
        job.appText = "Wendrix turn test";
        const std::string token = uniqueToken();
        ToolsPrintRecord r = recordFor(job, token);
        if (quiet) r.flags = TOOLS_PRINT_QUIET;
        const HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        const HANDLE jobEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::string shown;
        bool seenWaiting = false, holderStillHeld = true;
        std::thread holder([&] {
            // A holder that dies ends without letting go: its turn is never given back.
            auto* turn = new SpoolTurn;
            turn->take([] { return true; });
            SetEvent(taken);
            for (int i = 0; i < 500 && !seenWaiting; ++i) {
                seenWaiting = SpoolTurn::Waiting() > 0;
                if (!seenWaiting) Sleep(10);
            }
            if (!quiet) shown = PageLineOfDialog(job.appText);
            if (c.holder == Holder::IsCancelled) PostMessageA(FindWindowA("#32770", job.appText), WM_COMMAND, IDCANCEL, 0);
            if (c.holder == Holder::StandsStill) {
                // Until the job has ended (30 s at most).
                for (int i = 0; i < 600 && WaitForSingleObject(jobEnded, 50) == WAIT_TIMEOUT; ++i) {
                }
                holderStillHeld = turn->step();
            }
            if (c.holder == Holder::MovesOnPastAQuietJob) {
                // A sheet every 50 ms for three bounds, unless the job ended meanwhile.
                for (int i = 0; i < 90 && WaitForSingleObject(jobEnded, 50) == WAIT_TIMEOUT; ++i)
                    holderStillHeld = turn->step() && holderStillHeld;
            }
            if (c.holder != Holder::Dies) delete turn;
        });
        ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
        const BOOL ran = ToolsPrintJob(nullptr, &r);
        SetEvent(jobEnded);
        holder.join();
        CloseHandle(taken);
        CloseHandle(jobEnded);
        EXPECT_TRUE(seenWaiting) << "the job waited for the turn";
        EXPECT_TRUE(ran);
        if (quiet) EXPECT_TRUE(holderStillHeld) << "a holder that moves on keeps its turn";
        else EXPECT_EQ(shown, "Waiting for another program's print to end");
        if (c.holder == Holder::IsCancelled) {
            EXPECT_EQ(r.status, TOOLS_JOB_CANCELLED);
            EXPECT_EQ(job.calls, 0);
            EXPECT_EQ(PdfsArriving(token), 0);
            continue;
        }
        if (c.holder == Holder::StandsStill) {
            EXPECT_FALSE(holderStillHeld) << "the holder that stood still lost its turn";
        }
        EXPECT_EQ(r.status, TOOLS_JOB_DONE);
        const PrintedPdf pdf = ReadPrintedPdf(token);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_NE(pdf.text.find("Printed in its turn"), std::string::npos) << pdf.text;
    }
    SetEnvironmentVariableA("VELMORA_PRINT_PATIENCE_MS", nullptr);
    SetEnvironmentVariableA("VELMORA_PRINT_TURN_MS", nullptr);
}

TEST(PrintJob, NoPrinterNoJob) {
    TestJob job;
    job.pages = {"one"};
    ToolsPrintRecord r = recordFor(job, uniqueToken());
    lstrcpyA(r.device, "No Such Printer");
    EXPECT_FALSE(ToolsPrintJob(nullptr, &r));
    EXPECT_EQ(r.status, TOOLS_JOB_NO_DC);
    EXPECT_EQ(job.calls, 0);
    EXPECT_FALSE(ToolsPrintJob(nullptr, nullptr));
    r = recordFor(job, uniqueToken());
    r.pageProc = nullptr;
    EXPECT_FALSE(ToolsPrintJob(nullptr, &r));
}

}  // namespace
