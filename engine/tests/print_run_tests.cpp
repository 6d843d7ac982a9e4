// Printing a run on the PDF printer: a page range with copies, collated or not as the
// print dialog says, all pages, the requests that cannot print and their reasons, the
// report's printer settings after a failed job, the preview's page after a print, and
// programs that print at the same time.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grectx.h"
#include "grepagefill.h"
#include "grergprint.h"
#include "grergprt.h"
#include "grepagestore.h"
#include "dialog_fixture.h"
#include "output_fixture.h"
#include "printerqueue.h"
#include "programagain.h"
#include "real_input.h"
#include "unixshell.h"

namespace {

// A document name of its own, so that its PDF is found among the others.
std::string NameTheDocument(const Report& r) {
    const std::string token = UniqueJobTitle("velmoraprint");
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
    GrePrintOptions options = PrintOptions(2, 3, 2);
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
    GrePrintOptions options = PrintOptions();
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
        {"no run", PrintOptions(), false, GRE_PRINT_NO_RUN},
        {"no copies", PrintOptions(1, 1, 0), true, GRE_PRINT_NO_COPIES},
        {"first page 0", PrintOptions(0, 3), true, GRE_PRINT_BAD_RANGE},
        {"first after last", PrintOptions(3, 2), true, GRE_PRINT_BAD_RANGE},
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
    GrePrintOptions options = PrintOptions();
    EXPECT_EQ(bare.send(WM_GRE_PRINT, 0, &options), 0);
    EXPECT_EQ(options.result, GRE_PRINT_NO_REPORT);
}

// Prints that cannot be done: each says why, and nothing arrives of it. The report's
// printer is gone after its check (the job never starts); the range begins after the
// report's last page.
TEST(PrintRun, AJobThatCannotPrintSaysWhyAndPrintsNothing) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(GreCheckPrinter(r.ctx(), nullptr), 1);
    char device[sizeof r.ctx()->deviceName];
    std::memcpy(device, r.ctx()->deviceName, sizeof device);
    struct Case {
        const char* what;
        GrePrintOptions options;
        const char* printer;  // a printer of another name, or null
        uint16_t result;
    } cases[] = {
        {"no printer", PrintOptions(), "Velmora No Such Printer", GRE_PRINT_NO_PRINTER_DC},
        {"pages after the last", PrintOptions(4, 5), nullptr, GRE_PRINT_BAD_RANGE},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string token = NameTheDocument(r);
        if (c.printer) lstrcpyA(r.ctx()->deviceName, c.printer);
        EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &c.options), 0);
        EXPECT_EQ(c.options.result, c.result);
        std::memcpy(r.ctx()->deviceName, device, sizeof device);
        EXPECT_EQ(PdfsArriving(token), 0);
    }
}

// A print that fails tells the user why in its box, after the system's own text: the
// printer or the file it went to, and the reason; the host's result is the one it gets
// without the box. Only the user's own cancel is no failure to tell.
TEST(PrintRun, AFailedPrintSaysInItsBoxWhatItWentToAndWhy) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    char device[sizeof r.ctx()->deviceName];
    std::memcpy(device, r.ctx()->deviceName, sizeof device);
    const std::string missingFolder = TempPath("velmora-no-such-folder") + "\\out.prn";
    const std::string folder = TempPath("velmora-print-folder");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    struct Case {
        const char* what;
        GrePrintOptions options;
        const char* printer;  // a printer of another name, or null
        const char* file;     // printed into this file, or null
        uint16_t result;
        std::vector<std::string> told;  // what the box says after its first line
    } cases[] = {
        {"no printer of that name", PrintOptions(), "Velmora No Such Printer", nullptr, GRE_PRINT_NO_PRINTER_DC,
         {"Velmora No Such Printer: ", "could not be opened"}},
        {"first after last", PrintOptions(3, 2), nullptr, nullptr, GRE_PRINT_BAD_RANGE,
         {std::string(device) + ": ", "pages 3 to 2 are no range of pages"}},
        {"pages after the last", PrintOptions(4, 5), nullptr, nullptr, GRE_PRINT_BAD_RANGE,
         {std::string(device) + ": ", "the report ends before page 4"}},
        {"a file in a folder that is not there", PrintOptions(), nullptr, missingFolder.c_str(), 0,
         {missingFolder + ": ", "its folder does not exist"}},
        {"a file that is a folder", PrintOptions(), nullptr, folder.c_str(), 0, {folder + ": ", "it is a folder"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.printer) lstrcpyA(r.ctx()->deviceName, c.printer);
        r.send(WM_GRE_SET_PRINT_TEXT_N, 2, c.file ? c.file : "");
        // Unattended first: the host's result without a box.
        GrePrintOptions quiet = c.options;
        quiet.printToFile = c.file ? 1 : 0;
        EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &quiet), 0);
        if (c.result) {
            EXPECT_EQ(quiet.result, c.result);
        }
        GrePrintOptions told = quiet;
        told.flags &= ~GRE_PRINT_NO_FAILURE_BOX;
        std::string text;
        LRESULT printed = -1;
        const int boxes = RunDialogs([&] { printed = r.send(WM_GRE_PRINT, 0, &told); },
                                     {[&](HWND box) {
                                         text = BoxText(box);
                                         Press(box, IDOK);
                                     }});
        std::memcpy(r.ctx()->deviceName, device, sizeof device);
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(printed, 0);
        EXPECT_EQ(told.result, quiet.result);
        EXPECT_EQ(text.rfind("Print Report Failed", 0), 0u) << text;
        for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    r.send(WM_GRE_SET_PRINT_TEXT_N, 2, "");
    RemoveDirectoryA(folder.c_str());
}

// A printer its user paused takes the document whole into its queue, where it waits:
// the print says so, in its result and, unless the host keeps boxes away, in a box that
// names the printer; nothing comes out meanwhile, and once the printer is resumed each
// document comes out whole.
TEST(PrintRun, APausedPrinterTakesTheJobAndThePrintSaysItWaits) {
    const TestPrinters own = TheTestPrinters();
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: scripts/print-queues add BUILD makes them";
    PagedList r;
    ASSERT_EQ(r.send(WM_GRE_SET_PRINTER, 0, (own.a4 + "\twineps.drv\tCUPS:" + own.a4).c_str()), 1);
    ASSERT_EQ(r.open(), 1);
    PausedPrinter paused(own.a4);
    ASSERT_TRUE(paused.paused());
    std::vector<std::string> tokens;
    for (const bool boxed : {false, true}) {
        SCOPED_TRACE(boxed ? "told in a box" : "no box");
        tokens.push_back(NameTheDocument(r));
        GrePrintOptions options = PrintOptions();
        if (boxed) options.flags &= ~GRE_PRINT_NO_FAILURE_BOX;
        std::string text;
        LRESULT printed = -1;
        const int boxes = RunDialogs([&] { printed = r.send(WM_GRE_PRINT, 0, &options); },
                                     {[&](HWND box) {
                                         text = BoxText(box);
                                         Press(box, IDOK);
                                     }});
        EXPECT_EQ(printed, 1) << "the job was handed over whole";
        EXPECT_EQ(options.result, GRE_PRINT_WAITS);
        EXPECT_EQ(boxes, boxed ? 1 : 0);
        if (boxed) {
            EXPECT_EQ(text.rfind("The Report Waits in the Printer's Queue", 0), 0u) << text;
            EXPECT_TRUE(Has(text, own.a4 + ": the printer is paused")) << text;
        }
    }
    EXPECT_EQ(PdfsArriving(tokens.front()), 0) << "nothing comes out of a paused printer";
    paused.resume();
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        EXPECT_EQ(ReadPrintedPdf(token).pages, 3) << "the waiting document came out whole";
    }
}

HWND g_goingWindow = nullptr;
void CALLBACK DestroyGoingWindow(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (IsWindow(g_goingWindow)) DestroyWindow(g_goingWindow);
}

// A host that takes the report's window away in the middle of a print (a timer of its
// own fires while the print lets the host's windows work, on the third page): the print
// stops, answers cancelled, and is cancelled at the spooler, so that no part of it comes
// out; quiet, and with its printing dialog.
TEST(PrintRun, APrintWhoseWindowGoesMidwayIsCancelledAtTheSpooler) {
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "with its printing dialog");
        PagedList r(8);
        ASSERT_EQ(r.open(), 1);
        const std::string token = NameTheDocument(r);
        bool printing = false, armed = false;
        int details = 0;
        r.log.react = [&](const Seen& s) {
            if (s.action == GRE_NOTE_PRINT_BEGIN) printing = true;
            if (!printing || armed || s.action != GRE_NOTE_BLOCK_PHASE0 + static_cast<uint32_t>(GRE_OUT_DETAIL)) return;
            if (++details == 2 * r.perPage + 1) {
                g_goingWindow = r.engine.hwnd();
                SetTimer(nullptr, 0, 1, DestroyGoingWindow);
                armed = true;
            }
        };
        const HWND window = r.engine.hwnd();
        GrePrintOptions options = PrintOptions();
        if (!quiet) options.flags &= ~GRE_PRINT_QUIET;
        r.send(WM_GRE_PRINT, 0, &options);
        EXPECT_TRUE(armed);
        EXPECT_FALSE(IsWindow(window)) << "the host took the window away";
        EXPECT_EQ(options.result, GRE_PRINT_CANCELLED);
        EXPECT_EQ(PdfsArriving(token), 0) << "a stopped print leaves no part of it";
    }
}

// The print dialog's choices given with the mouse and the keys, printed: collated copies
// come out page after page, each copy whole; copies not collated, each page's copies
// together.
TEST(PrintRun, CollatedCopiesFromThePrintDialogComeOutACopyAtATime) {
    constexpr int kRangePages = 1058, kFromPage = 1152, kToPage = 1153, kCopies = 1154, kCollate = 1041;
    const struct {
        bool collate;
        std::vector<int> pages;  // the printed pages, in the order they came out
    } cases[] = {{true, {2, 3, 2, 3}}, {false, {2, 2, 3, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collate ? "collated" : "not collated");
        PagedList r;
        ASSERT_EQ(r.open(), 1);
        // A number typed over what the box holds: a click into it, End, backspaces.
        const auto retype = [](HWND dialog, int box, const char* text) {
            ClickControl(dialog, box);
            INPUT end[2] = {};
            end[0].type = end[1].type = INPUT_KEYBOARD;
            end[0].ki.wVk = end[1].ki.wVk = VK_END;
            end[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, end, sizeof end[0]);
            TypeKeys(std::string(8, '\b') + text);
        };
        bool collateOffered = false, collateShown = false;
        GrePrintDialogResult choice{};
        const int shown = RunDialogs([&] { r.send(WM_GRE_PRINT_DIALOG, 0, &choice); },
                                     {[&](HWND d) {
                                         ClickControl(d, kRangePages);
                                         retype(d, kFromPage, "2");
                                         retype(d, kToPage, "3");
                                         retype(d, kCopies, "2");
                                         collateOffered = IsWindowEnabled(GetDlgItem(d, kCollate)) != FALSE;
                                         if (IsDlgButtonChecked(d, kCollate) != (c.collate ? BST_CHECKED : BST_UNCHECKED))
                                             ClickControl(d, kCollate);
                                         collateShown = IsDlgButtonChecked(d, kCollate) == BST_CHECKED;
                                         ClickControl(d, IDOK);
                                     }});
        ASSERT_EQ(shown, 1);
        EXPECT_TRUE(collateOffered);
        EXPECT_EQ(collateShown, c.collate);
        ASSERT_EQ(choice.allPages, 0);
        ASSERT_EQ(choice.firstPage, 2);
        ASSERT_EQ(choice.lastPage, 3);
        ASSERT_EQ(choice.copies, 2);
        EXPECT_EQ(choice.collate, c.collate ? 1 : 0);

        // As a host prints what the dialog answered.
        GrePrintOptions options = PrintOptions(choice.firstPage, choice.lastPage, choice.copies);
        options.printToFile = static_cast<uint32_t>(choice.printToFile);
        if (choice.collate) options.flags |= GRE_PRINT_COLLATE;
        const std::string token = NameTheDocument(r);
        EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
        EXPECT_EQ(options.result, GRE_PRINTED);
        const PrintedPdf pdf = ReadPrintedPdf(token);
        const std::vector<std::string> printed = SplitPages(pdf.text);
        std::vector<int> order;
        for (int i = 0; i < pdf.pages && i < static_cast<int>(printed.size()); ++i)
            order.push_back(HasName(printed[i], r.rowCount) ? 3 : HasName(printed[i], r.perPage + 1) ? 2 : 0);
        EXPECT_EQ(order, c.pages) << pdf.text;
    }
}

// Every page of a PagedList of that many pages in the PDF, each holding its own rows and
// no row of another page.
void ExpectEveryPage(const PrintedPdf& pdf, int pageCount) {
    const PagedList expected(pageCount);
    EXPECT_EQ(pdf.pages, pageCount);
    const std::vector<std::string> printed = SplitPages(pdf.text);
    int wrong = 0;
    for (int page = 0; page < pageCount && page < static_cast<int>(printed.size()); ++page) {
        const int first = page * expected.perPage + 1;
        const int last = std::min(expected.rowCount, first + expected.perPage - 1);
        bool whole = HasName(printed[page], first) && HasName(printed[page], last) &&
                     !HasName(printed[page], first - 1) && !HasName(printed[page], last + 1);
        if (!whole && ++wrong <= 3) ADD_FAILURE() << "page " << page + 1 << " of " << pageCount << ":\n" << printed[page];
    }
    EXPECT_EQ(wrong, 0) << "pages without their own rows";
}

// Programs printing at once in one Wine prefix, each its first print, quiet: every one
// gets its pages, each page of its PDF holding that page's rows. (The spooler names the
// first job of every process alike, so they take turns.) They are this program again,
// each told to print by a test of its own below, all let go at once: with a patience of
// a millisecond, each waits for its turn far longer than that, as long as another job
// prints; and when one of them dies in the middle of its print (exit(0) on its third
// page), the others still print whole. Long prints with the turn's bound shortened: the
// last ones wait many bounds behind the others, which move on all the while, and still
// print (the bound counts a holder's standing still, never the waiter's whole wait).
// VELMORA_PRINT_LOAD=full (scripts/print-load) prints eight programs of 968 pages each,
// with the bound shortened and as on a user's machine.
TEST(PrintRun, ProgramsPrintingAtOnceAllGetTheirPages) {
    struct Case {
        const char* what;
        int programs;
        bool firstDies;
        const char* patience;  // VELMORA_PRINT_PATIENCE_MS of the programs
        int pages = 3;
        const char* bound = nullptr;  // VELMORA_PRINT_TURN_MS of the programs
    };
    std::vector<Case> cases = {
        {"four at once, each waiting past its patience", 4, false, "1"},
        // As on a user's machine: no patience is set, and reading it finds no variable.
        {"four at once, no patience set", 4, false, nullptr},
        {"one dies while it prints", 3, true, nullptr},
        {"three long prints at once, the turn's bound 1.5 s", 3, false, nullptr, 100, "1500"},
    };
    char load[8] = {};
    if (GetEnvironmentVariableA("VELMORA_PRINT_LOAD", load, sizeof load) && std::string(load) == "full") {
        cases.push_back({"eight prints of 968 pages at once, the turn's bound 3 s", 8, false, nullptr, 968, "3000"});
        cases.push_back({"eight prints of 968 pages at once, as on a user's machine", 8, false, nullptr, 968});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = UniqueJobTitle("velmoratogether");
        const HANDLE ready = CreateSemaphoreA(nullptr, 0, c.programs, (base + "ready").c_str());
        const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, (base + "go").c_str());
        // Set once the program that dies has ended; at once when none does.
        const HANDLE midway = CreateEventA(nullptr, TRUE, !c.firstDies, (base + "midway").c_str());
        ASSERT_TRUE(ready && go && midway);
        std::vector<std::string> tokens;
        std::vector<PROCESS_INFORMATION> programs;
        SetEnvironmentVariableA("VELMORA_PRINT_TOGETHER", base.c_str());
        SetEnvironmentVariableA("VELMORA_PRINT_PATIENCE_MS", c.patience);
        SetEnvironmentVariableA("VELMORA_PRINT_TURN_MS", c.bound);
        SetEnvironmentVariableA("VELMORA_PRINT_PAGES", std::to_string(c.pages).c_str());
        for (int i = 0; i < c.programs; ++i) {
            tokens.push_back(base + "job" + std::to_string(i));
            SetEnvironmentVariableA("VELMORA_PRINT_CHILD", tokens.back().c_str());
            SetEnvironmentVariableA("VELMORA_PRINT_DIES", c.firstDies && i == 0 ? "1" : nullptr);
            PROCESS_INFORMATION process;
            if (StartThisProgramAgain("PrintRunChild.*", process)) programs.push_back(process);
        }
        for (const char* name : {"VELMORA_PRINT_CHILD", "VELMORA_PRINT_TOGETHER", "VELMORA_PRINT_PATIENCE_MS",
                                 "VELMORA_PRINT_DIES", "VELMORA_PRINT_TURN_MS", "VELMORA_PRINT_PAGES"})
            SetEnvironmentVariableA(name, nullptr);
        ASSERT_EQ(programs.size(), static_cast<size_t>(c.programs));
        for (int i = 0; i < c.programs; ++i)
            ASSERT_EQ(WaitForSingleObject(ready, 120000), WAIT_OBJECT_0) << "program " << i << " ready to print";
        SetEvent(go);
        // The others print once the one that dies has ended in the middle of its print.
        if (c.firstDies) {
            EXPECT_EQ(WaitForSingleObject(programs[0].hProcess, 300000), WAIT_OBJECT_0) << "the program died";
            SetEvent(midway);
        }
        for (size_t i = 0; i < programs.size(); ++i) {
            SCOPED_TRACE(tokens[i]);
            const DWORD ended = WaitForSingleObject(programs[i].hProcess, 300000);
            EXPECT_EQ(ended, WAIT_OBJECT_0) << "the program's print ended";
            if (ended != WAIT_OBJECT_0) TerminateProcess(programs[i].hProcess, 2);
            DWORD code = 1;
            GetExitCodeProcess(programs[i].hProcess, &code);
            CloseHandle(programs[i].hProcess);
            CloseHandle(programs[i].hThread);
            if (c.firstDies && i == 0) continue;  // it ended in the middle, as it was told
            EXPECT_EQ(code, 0u) << "its print answered printed";
            if (code == 0) ExpectEveryPage(ReadPrintedPdf(tokens[i], 90000 + 300 * c.pages), c.pages);
        }
        CloseHandle(ready);
        CloseHandle(go);
        CloseHandle(midway);
    }
}

TEST(PrintRunChild, PrintsWhenLetGo) {
    char token[128] = {}, base[128] = {};
    if (!GetEnvironmentVariableA("VELMORA_PRINT_CHILD", token, sizeof token) ||
        !GetEnvironmentVariableA("VELMORA_PRINT_TOGETHER", base, sizeof base))
        GTEST_SKIP() << "runs inside PrintRun.ProgramsPrintingAtOnceAllGetTheirPages";
    char dies[4] = {}, pages[8] = {};
    const bool willDie = GetEnvironmentVariableA("VELMORA_PRINT_DIES", dies, sizeof dies) > 0;
    GetEnvironmentVariableA("VELMORA_PRINT_PAGES", pages, sizeof pages);
    PagedList r(willDie ? 20 : std::max(1, std::atoi(pages)));
    ASSERT_EQ(r.open(), 1);
    r.send(WM_GRE_SET_PRINT_TEXT_2, 0, token);
    const HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (std::string(base) + "ready").c_str());
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, (std::string(base) + "go").c_str());
    const HANDLE midway = OpenEventA(SYNCHRONIZE, FALSE, (std::string(base) + "midway").c_str());
    ASSERT_TRUE(ready && go && midway);
    if (willDie) {
        // On its third page, its document spooling, it ends as a program may: in the
        // middle.
        bool printing = false;
        int details = 0;
        r.log.react = [&](const Seen& s) {
            if (s.action == GRE_NOTE_PRINT_BEGIN) printing = true;
            if (!printing || s.action != GRE_NOTE_BLOCK_PHASE0 + static_cast<uint32_t>(GRE_OUT_DETAIL)) return;
            if (++details == 2 * r.perPage + 1) std::exit(0);
        };
    }
    ReleaseSemaphore(ready, 1, nullptr);
    ASSERT_EQ(WaitForSingleObject(go, 120000), WAIT_OBJECT_0) << "the others ready";
    if (!willDie) {
        ASSERT_EQ(WaitForSingleObject(midway, 300000), WAIT_OBJECT_0) << "the dying program ended";
    }
    GrePrintOptions options = PrintOptions();
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    EXPECT_EQ(options.result, GRE_PRINTED);
    CloseHandle(ready);
    CloseHandle(go);
    CloseHandle(midway);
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
    GrePrintOptions options = PrintOptions(1, 1);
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
    GrePrintOptions failing = PrintOptions();
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &failing), 0);
    EXPECT_EQ(failing.result, GRE_PRINT_NO_PRINTER_DC);
    std::memcpy(r.ctx()->deviceName, device, sizeof device);
    EXPECT_EQ(PaperOf(r.ctx()->devMode), before);
    EXPECT_EQ(LockCount(r.ctx()->devMode), 0u);
    EXPECT_EQ(r.ctx()->printing, 0);

    const std::string token = NameTheDocument(r);
    GrePrintOptions options = PrintOptions(1, 1);
    EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
    EXPECT_EQ(options.result, GRE_PRINTED);
    EXPECT_EQ(PaperOf(r.ctx()->devMode), before);
    EXPECT_EQ(LockCount(r.ctx()->devMode), 0u);
    const PrintedPdf pdf = ReadPrintedPdf(token);
    EXPECT_EQ(pdf.pages, 1);
    // The PDF printer takes sizes of its own: the 8 by 10 inch page prints on paper of
    // its size, neither on its default A4 nor on the first paper it lists (11 by 14).
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(pdf.pageSize.c_str(), "%lf x %lf", &width, &height), 2) << pdf.pageSize;
    EXPECT_NEAR(width, 576, 1) << pdf.pageSize;
    EXPECT_NEAR(height, 720, 1) << pdf.pageSize;
}

// The tile question reads the paper that the job gets: on an A4 printer under German
// settings and a Letter one under U.S. settings, a page of its own size larger than the
// printer's paper prints on paper of its own size, and nobody is asked to tile it against
// a paper that the job never gets (the printer's own, or the first one its driver lists).
TEST(PrintRun, TheTileQuestionReadsThePaperTheJobGets) {
    const TestPrinters own = TheTestPrinters();
    ASSERT_TRUE(own.made()) << "no printers of the tests' own: scripts/print-queues add BUILD makes them";
    const struct {
        std::string queue;
        const RegionalSettings& settings;
        SIZE paper;  // the printer's own paper, upright
    } printers[] = {
        {own.a4, kRegionalSettings[0], {8268, 11693}},
        {own.letter, kRegionalSettings[3], {8500, 11000}},
    };
    for (const auto& printer : printers) {
        SCOPED_TRACE(printer.queue + ", " + printer.settings.country + " settings");
        const RegionalSettingsInUse regional(printer.settings);
        const bool metric = printer.settings.measure[0] == '0';
        PagedList r;
        ASSERT_EQ(r.send(WM_GRE_SET_PRINTER, 0, (printer.queue + "\twineps.drv\tCUPS:" + printer.queue).c_str()), 1);
        ASSERT_EQ(r.send(WM_GRE_SET_METRIC, metric ? 1 : 0), 1);
        // 30 x 40 cm: larger than A4 and Letter, a paper the PDF printer's driver makes.
        GrePageSize size{11811, 15748};
        ASSERT_EQ(r.send(WM_GRE_REPORT_SET_PAGE_SIZE, DMPAPER_USER, &size), 1);
        ASSERT_EQ(r.open(), 1);
        const std::string token = NameTheDocument(r);
        GrePrintOptions options = PrintOptions(1, 1);
        options.flags &= ~GRE_PRINT_NO_PAPER_QUESTION;
        LRESULT printed = -1;
        const std::vector<Box> boxes = WatchBoxes([&] { printed = r.send(WM_GRE_PRINT, 0, &options); }, IDYES);
        EXPECT_EQ(printed, 1);
        EXPECT_EQ(options.result, GRE_PRINTED);
        for (const Box& box : boxes) ADD_FAILURE() << "asked of a page on paper of its size:\n" << box.text;
        const PrintedPdf pdf = ReadPrintedPdf(token);
        ASSERT_EQ(pdf.shown.size(), 1u) << pdf.pageSize;
        EXPECT_NEAR(pdf.shown[0].width, size.width * 72.0 / 1000, 1.5) << pdf.pageSize;
        EXPECT_NEAR(pdf.shown[0].height, size.height * 72.0 / 1000, 1.5) << pdf.pageSize;
    }
}

}  // namespace

// Every paper that Format Report names and pages of their own sizes (in centimetres and
// in inches), upright and across, printed on the PDF printer: each page of the preview
// is one page of the PDF, holding that page's rows (a page that fits the paper never
// spills onto a second sheet, whatever the printer's rounding), on paper of the report's
// page (the PDF printer takes sizes of its own).
TEST(PrintRun, EveryPaperPrintsPageForPageInBothOrientations) {
    size_t count = 0;
    const GreStandardPaper* standard = GreStandardPapers(&count);
    std::vector<GreStandardPaper> papers(standard, standard + count);
    papers.push_back({0, 5906, 8268});  // 15 x 21 cm
    papers.push_back({0, 7000, 9000});  // 7 x 9 in
    struct Printed {
        std::string what, token;
        int32_t width, height;               // the report's page
        std::vector<std::vector<int>> rows;  // the rows named on each preview page
    };
    std::vector<Printed> printed;
    for (const GreStandardPaper& paper : papers)
        for (const int landscape : {0, 1}) {
            Printed p;
            p.what = std::to_string(paper.width) + " x " + std::to_string(paper.height) +
                     (landscape ? ", across" : ", upright");
            SCOPED_TRACE(p.what);
            PagedList r(4);  // two pages at least on the longest paper
            r.send(WM_GRE_SET_ORIENTATION, landscape);
            const GrePageSize size = landscape ? GrePageSize{paper.height, paper.width}
                                               : GrePageSize{paper.width, paper.height};
            ASSERT_EQ(r.send(WM_GRE_REPORT_SET_PAGE_SIZE, paper.code, &size), 1);
            ASSERT_EQ(r.ctx()->pageWidth, size.width);
            p.width = size.width;
            p.height = size.height;
            ASSERT_EQ(r.open(), 1);
            for (const PageTexts& page : AllPages(r)) {
                std::vector<int> rows;
                for (const std::string& text : TextsOf(page))
                    if (text.rfind("Name ", 0) == 0) rows.push_back(std::atoi(text.c_str() + 5));
                p.rows.push_back(rows);
            }
            ASSERT_GE(p.rows.size(), 2u);
            ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
            p.token = NameTheDocument(r);
            GrePrintOptions options = PrintOptions();
            options.flags = kUnattended;
            EXPECT_EQ(r.send(WM_GRE_PRINT, 0, &options), 1);
            EXPECT_EQ(options.result, GRE_PRINTED);
            printed.push_back(p);
        }
    for (const Printed& p : printed) {
        SCOPED_TRACE(p.what);
        const PrintedPdf pdf = ReadPrintedPdf(p.token);
        EXPECT_EQ(pdf.pages, static_cast<int>(p.rows.size())) << "pages in the PDF as in the preview";
        for (const PrintedPdf::Shown& shown : pdf.shown) {
            EXPECT_NEAR(shown.width, p.width * 72.0 / 1000, 1.5) << pdf.pageSize;
            EXPECT_NEAR(shown.height, p.height * 72.0 / 1000, 1.5) << pdf.pageSize;
        }
        EXPECT_EQ(pdf.shown.size(), p.rows.size());
        const std::vector<std::string> pages = SplitPages(pdf.text);
        for (size_t i = 0; i < p.rows.size() && i < pages.size(); ++i) {
            EXPECT_FALSE(p.rows[i].empty());
            for (const int row : p.rows[i])
                EXPECT_TRUE(HasName(pages[i], row)) << "row " << row << " on page " << i + 1 << ":\n" << pages[i];
        }
    }
}
