// Pages written as plain and rich text: to files with a page range, to the clipboard
// with delayed rendering, the request checks, failed writes, and the preview's page
// after an export.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "grebeside.h"
#include "grectx.h"
#include "grefile.h"
#include "grefilebeside.h"
#include "greoutput.h"
#include "grepagefill.h"
#include "grepagestore.h"
#include "grertf.h"
#include "gretextout.h"
#include "file_fixture.h"
#include "importhook.h"
#include "output_fixture.h"
#include "programagain.h"
#include "rtf_fixture.h"

namespace {

GreOutputRequest Request(uint16_t format, const std::string& file, int32_t first = 0, int32_t last = 0) {
    GreOutputRequest request{};
    request.allPages = first == 0 ? 1 : 0;
    request.firstPage = first;
    request.lastPage = last;
    request.format = format;
    lstrcpynA(request.fileName, file.c_str(), sizeof request.fileName);
    return request;
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

std::string WithoutFormFeeds(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\f'), text.end());
    return text;
}

// Runs of blanks as one: the columns of a plain-text page follow the fonts' measures on
// the printer, which other tests of the program may have chosen differently.
std::string OneBlank(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// The expected file of engine/tests/data, written from what came out when it is missing
// (a new expectation: look at it, then keep it).
void ExpectDataFile(const std::string& name, const std::string& written, bool blanksAsOne = false) {
    const std::string expected = DataFile(name);
    if (expected.empty()) {
        const std::string path = std::string(ENGINE_TEST_DATA) + "/" + name;
        WriteBytes(path, Bytes(written.begin(), written.end()));
        ADD_FAILURE() << "wrote the missing expectation " << path;
        return;
    }
    if (blanksAsOne)
        EXPECT_EQ(OneBlank(written), OneBlank(expected)) << name;
    else
        EXPECT_EQ(written, expected) << name;
}

// A plain-text export of the run's pages to a file: its text, "" when refused.
std::string SavedText(const Report& r, int32_t first = 0, int32_t last = 0, uint16_t format = GRE_OUTPUT_TEXT) {
    const std::string path = TempPath(format == GRE_OUTPUT_TEXT ? "velmora-export.txt" : "velmora-export.rtf");
    GreOutputRequest request = Request(format, path, first, last);
    if (r.send(WM_GRE_SAVE_OUTPUT, 0, &request) != 1 || request.result != GRE_OUTPUT_DONE) return "";
    const std::string text = FileText(path);
    DeleteFileA(path.c_str());
    return text;
}

// Reads a clipboard format through a window of its own, as another program does.
std::string ReadClipboard(UINT format) {
    HWND reader = CreateWindowA("STATIC", "reader", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    std::string text;
    if (OpenClipboard(reader)) {
        if (HANDLE data = GetClipboardData(format)) {
            if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
                text.assign(bytes, strnlen(bytes, GlobalSize(data)));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    DestroyWindow(reader);
    return text;
}

const std::string kSectionBreak = "\\par\\pard \\sect \\sectd ";

TEST(TextExport, PlainTextFilesHoldTheRangeOfPages) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    const std::string all = SavedText(r);
    ExpectDataFile("three_pages.txt", all, true);
    const std::vector<std::string> pages = SplitPages(all);
    ASSERT_EQ(pages.size(), 3u) << "all pages stop where the data end, with no page after the last";
    EXPECT_NE(pages[0].find("Orders"), std::string::npos);
    EXPECT_NE(pages[2].find(PagedList::nameOf(r.rowCount)), std::string::npos);
    struct Case {
        int32_t first, last;
        std::string expected;
    } cases[] = {
        {2, 3, pages[1] + "\f" + pages[2]},
        {2, 5, pages[1] + "\f" + pages[2]},
        {1, 1, pages[0]},
        {3, 3, pages[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(SavedText(r, c.first, c.last), c.expected);
    }
}

TEST(TextExport, RichTextFilesHoldTheRangeOfPagesAndReadBackInAReader) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    const std::string all = SavedText(r, 0, 0, GRE_OUTPUT_RTF);
    ExpectDataFile("three_pages.rtf", all);
    EXPECT_EQ(Count(all, kSectionBreak), 2) << "no break after the last page";
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), '}');
    const std::string range = SavedText(r, 2, 3, GRE_OUTPUT_RTF);
    EXPECT_EQ(Count(range, kSectionBreak), 1);
    EXPECT_EQ(range.find(PagedList::nameOf(1) + "}"), std::string::npos);
    EXPECT_NE(range.find(PagedList::nameOf(r.perPage + 1) + "}"), std::string::npos);

    const std::string path = TempPath("velmora-read.rtf");
    WriteBytes(path, Bytes(all.begin(), all.end()));
    const ReaderResult read = ReadWithUnrtf(path);
    DeleteFileA(path.c_str());
    ASSERT_TRUE(read.available) << read.text;
    EXPECT_EQ(Count(read.text, "Orders"), 3) << read.text;
    for (int i : {1, r.perPage, r.perPage + 1, r.rowCount})
        EXPECT_NE(read.text.find(PagedList::nameOf(i)), std::string::npos) << i;
}

TEST(TextExport, RequestsAreCheckedInOrder) {
    PagedList r;
    const std::string path = TempPath("velmora-refused.txt");
    struct Case {
        const char* what;
        GreOutputRequest request;
        bool runOpen;
        uint16_t result;
    } cases[] = {
        {"both formats into one file", Request(GRE_OUTPUT_BOTH, path), true, GRE_OUTPUT_BAD_FORMAT},
        {"no format", Request(0, path), true, GRE_OUTPUT_BAD_FORMAT},
        {"no file name", Request(GRE_OUTPUT_TEXT, ""), true, GRE_OUTPUT_NO_FILE_NAME},
        {"no run", Request(GRE_OUTPUT_TEXT, path), false, GRE_OUTPUT_NO_RUN},
        {"first page 0", Request(GRE_OUTPUT_RTF, path, 0, 0), true, GRE_OUTPUT_DONE},
        {"last before first", Request(GRE_OUTPUT_RTF, path, 3, 2), true, GRE_OUTPUT_BAD_RANGE},
    };
    cases[4].request.allPages = 0;
    cases[4].result = GRE_OUTPUT_BAD_RANGE;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runOpen != (r.ctx()->runOpen != 0)) {
            if (c.runOpen)
                ASSERT_EQ(r.open(), 1);
            else
                r.send(WM_GRE_RUN_CLOSE);
        }
        EXPECT_EQ(r.send(WM_GRE_SAVE_OUTPUT, 0, &c.request), 0);
        EXPECT_EQ(c.request.result, c.result);
        EXPECT_FALSE(Exists(path));
    }
    EngineWindow bare;
    GreOutputRequest request = Request(GRE_OUTPUT_TEXT, path);
    EXPECT_EQ(bare.send(WM_GRE_SAVE_OUTPUT, 0, &request), 0);
    EXPECT_EQ(request.result, GRE_OUTPUT_NO_REPORT);
    EXPECT_EQ(bare.send(WM_GRE_COPY_OUTPUT, 0, &request), 0);
    EXPECT_EQ(request.result, GRE_OUTPUT_NO_REPORT);
}

// A range that begins after the report's last page: nothing is written, a file of that
// name stays as it was, and the answer is a bad range (as a print of it answers). A
// range that begins on the last page writes that page.
TEST(TextExport, ARangeAfterTheLastPageWritesNothing) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    for (uint16_t format : {GRE_OUTPUT_TEXT, GRE_OUTPUT_RTF}) {
        SCOPED_TRACE(format == GRE_OUTPUT_TEXT ? "plain text" : "rich text");
        const std::string path = TempPath("velmora-past-the-end.txt");
        WriteBytes(path, Bytes{'k', 'e', 'e', 'p'});
        GreOutputRequest request = Request(format, path, 4, 5);
        EXPECT_EQ(r.send(WM_GRE_SAVE_OUTPUT, 0, &request), 0);
        EXPECT_EQ(request.result, GRE_OUTPUT_BAD_RANGE);
        EXPECT_EQ(FileText(path), "keep");
        request = Request(format, path, 3, 5);
        EXPECT_EQ(r.send(WM_GRE_SAVE_OUTPUT, 0, &request), 1);
        EXPECT_EQ(request.result, GRE_OUTPUT_DONE);
        EXPECT_NE(FileText(path).find(PagedList::nameOf(r.rowCount)), std::string::npos);
        DeleteFileA(path.c_str());
    }
}

TEST(TextExport, AFailedWriteReportsFailureAndLeavesNothingBehind) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    char tempFolder[MAX_PATH] = {};
    GetTempPathA(sizeof tempFolder, tempFolder);
    const std::string readOnly = TempPath("velmora-readonly.txt");
    WriteBytes(readOnly, Bytes{'k', 'e', 'e', 'p'});
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::vector<std::string> before = FilesIn(tempFolder);
    for (uint16_t format : {GRE_OUTPUT_TEXT, GRE_OUTPUT_RTF}) {
        const struct {
            std::string target;
            const char* reason;  // the last error, in a user's words
        } failures[] = {{std::string(tempFolder) + "no-such-folder\\out.txt", "its folder does not exist"},
                        {readOnly, "the file is read-only"}};
        for (const auto& f : failures) {
            SCOPED_TRACE(f.target + (format == GRE_OUTPUT_TEXT ? " as text" : " as rich text"));
            GreOutputRequest request = Request(format, f.target);
            SetLastError(NO_ERROR);
            EXPECT_EQ(r.send(WM_GRE_SAVE_OUTPUT, 0, &request), 0);
            EXPECT_EQ(GreFileFaultReason(f.target.c_str(), GetLastError()), f.reason);
            EXPECT_EQ(request.result, GRE_OUTPUT_FAILED);
            EXPECT_EQ(r.ctx()->outputMode, 0);
        }
    }
    EXPECT_EQ(FileText(readOnly), "keep");
    EXPECT_EQ(FilesIn(tempFolder), before) << "no temporary file is left";
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(readOnly.c_str());
    // The run still serves its pages.
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(TextsOf(CurrentPageTexts(r)).front(), "Orders");
}

namespace {

// The export's refused replaces, counted as they happen; the second is signalled.
struct Refusals {
    static BOOL WINAPI Move(const char* from, const char* to, DWORD flags) {
        const BOOL moved = hook->original<decltype(&MoveFileExA)>()(from, to, flags);
        const DWORD error = GetLastError();
        if (!moved && InterlockedIncrement(&count) == 2) SetEvent(second);
        SetLastError(error);
        return moved;
    }
    static inline ImportHook* hook = nullptr;
    static inline LONG count = 0;
    static inline HANDLE second = nullptr;
};

}  // namespace

// A program that reads the target (a viewer, a scanner) holds it open: the export waits
// for it a little and takes its place once it lets go; one that holds it for good leaves
// the target as it was, and the export says why: the file is in use.
TEST(TextExport, AFileAnotherProgramHoldsOpenIsWaitedForAndOtherwiseNamed) {
    const std::string target = TempPath("velmora-held.txt");
    auto hold = [&] {
        return CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    struct Export {
        std::string target;
        bool placed = false;
        DWORD error = NO_ERROR;
        static DWORD WINAPI Run(void* self) {
            auto* e = static_cast<Export*>(self);
            GreFileBeside file;
            e->placed = file.open(e->target.c_str()) && file.write("new", 3) && file.commit();
            e->error = GetLastError();
            return 0;
        }
    };
    // Let go while the export waits: the reader lets go once the export's replace has
    // been refused twice, so the export is seen to try again rather than give up, however
    // slowly the machine runs.
    Refusals::count = 0;
    Refusals::second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ImportHook moves(reinterpret_cast<const void*>(&GreReplaceTarget), "kernel32.dll", "MoveFileExA",
                     reinterpret_cast<void*>(&Refusals::Move));
    Refusals::hook = &moves;
    ASSERT_TRUE(moves.installed());
    WriteBytes(target, Bytes{'o', 'l', 'd'});
    HANDLE reader = hold();
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    Export waiting{target};
    HANDLE thread = CreateThread(nullptr, 0, Export::Run, &waiting, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HANDLE waits[] = {Refusals::second, thread};
    EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0)
        << "the export tries again while the reader holds the file";
    CloseHandle(reader);
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(Refusals::second);
    EXPECT_TRUE(waiting.placed);
    EXPECT_EQ(FileText(target), "new");

    // Held for good: through the engine's message as a host asks it.
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    WriteBytes(target, Bytes{'o', 'l', 'd'});
    reader = hold();
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    char tempFolder[MAX_PATH] = {};
    GetTempPathA(sizeof tempFolder, tempFolder);
    // The export's own temporary files (other programs may write the folder meanwhile).
    auto exportFiles = [&] {
        std::vector<std::string> files;
        for (const std::string& name : FilesIn(tempFolder))
            if (name.rfind("rtf", 0) == 0) files.push_back(name);
        return files;
    };
    const std::vector<std::string> before = exportFiles();
    GreOutputRequest request = Request(GRE_OUTPUT_TEXT, target);
    SetLastError(NO_ERROR);
    EXPECT_EQ(r.send(WM_GRE_SAVE_OUTPUT, 0, &request), 0);
    EXPECT_EQ(GreFileFaultReason(target.c_str(), GetLastError()), "another program holds it open");
    EXPECT_EQ(request.result, GRE_OUTPUT_FAILED);
    CloseHandle(reader);
    EXPECT_EQ(FileText(target), "old");
    EXPECT_EQ(exportFiles(), before) << "no temporary file is left";
    DeleteFileA(target.c_str());
}

namespace {

// An export killed at its nth write: this test program run again stops the export's nth
// write to its file (seen through the engine's import of WriteFile) until it is killed.
constexpr char kExportKillVariable[] = "VELMORA_EXPORT_KILL";  // "format;write;event;target"

struct ExportStop {
    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
        if (InterlockedIncrement(&writes) == at) {
            SetEvent(reached);
            Sleep(60000);
            ExitProcess(3);
        }
        return hook->original<decltype(&WriteFile)>()(file, bytes, count, written, overlapped);
    }
    static inline LONG writes = 0, at = 0;
    static inline HANDLE reached = nullptr;
    static inline ImportHook* hook = nullptr;
};

}  // namespace

// The exporting program: runs only when the test below starts this program again.
TEST(ExportKilledChild, ExportsUntilItsWrite) {
    char value[MAX_PATH + 64] = {};
    const DWORD n = GetEnvironmentVariableA(kExportKillVariable, value, sizeof value);
    if (!n || n >= sizeof value) GTEST_SKIP() << "runs inside TextExport.AnExportKilledAtAnyWriteLeavesTheTargetAndNothingBeside";
    std::istringstream fields(value);
    std::string format, write, event, target;
    std::getline(fields, format, ';');
    std::getline(fields, write, ';');
    std::getline(fields, event, ';');
    std::getline(fields, target);
    ExportStop::at = std::stoi(write);
    ExportStop::reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, event.c_str());
    ASSERT_NE(ExportStop::reached, nullptr);
    PagedList r(20);
    ASSERT_EQ(r.open(), 1);
    // The engine window's messages run in parvane.dll, loaded beside this program's own
    // copy of the engine: the writes of both are seen.
    ImportHook writes(GetModuleHandleA("parvane.dll"), "kernel32.dll", "WriteFile",
                      reinterpret_cast<void*>(&ExportStop::Write));
    ExportStop::hook = &writes;
    ASSERT_TRUE(writes.installed());
    GreOutputRequest request = Request(static_cast<uint16_t>(std::stoi(format)), target);
    r.send(WM_GRE_SAVE_OUTPUT, 0, &request);
    ADD_FAILURE() << "the export ran past write " << ExportStop::at << " (" << ExportStop::writes << " writes)";
}

// An export killed while it writes, at its first write or a later one, in either format:
// the target is as it was, and nothing is left beside it (the temporary file goes with
// the killed program).
TEST(TextExport, AnExportKilledAtAnyWriteLeavesTheTargetAndNothingBeside) {
    TempFolder folder("gre-export-killed");
    const std::string target = folder.file("orders.out");
    const std::string eventName = "velmora-export-killed-" + std::to_string(GetCurrentProcessId());
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(reached, nullptr);
    for (uint16_t format : {GRE_OUTPUT_TEXT, GRE_OUTPUT_RTF}) {
        for (int write : {1, 2}) {
            SCOPED_TRACE((format == GRE_OUTPUT_TEXT ? "text, killed at write " : "rich text, killed at write ") +
                         std::to_string(write));
            WriteBytes(target, Bytes{'o', 'l', 'd'});
            ResetEvent(reached);
            const std::string setting =
                std::to_string(format) + ";" + std::to_string(write) + ";" + eventName + ";" + target;
            SetEnvironmentVariableA(kExportKillVariable, setting.c_str());
            PROCESS_INFORMATION child{};
            const bool started = StartThisProgramAgain("ExportKilledChild.*", child);
            SetEnvironmentVariableA(kExportKillVariable, nullptr);
            ASSERT_TRUE(started);
            HANDLE waits[] = {reached, child.hProcess};
            EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0) << "the export reached its write";
            TerminateProcess(child.hProcess, 9);
            WaitForSingleObject(child.hProcess, 30000);
            CloseHandle(child.hProcess);
            CloseHandle(child.hThread);
            EXPECT_TRUE(FileText(target) == "old") << "the target is as it was";
            EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"orders.out"}) << "nothing is left beside it";
        }
    }
    CloseHandle(reached);
}

TEST(TextExport, EveryPageIsWrittenAndThePreviewKeepsItsPage) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "pages kept" : "pages not kept");
        PagedList r(3, keep);
        ASSERT_EQ(r.open(), 1);
        ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
        ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
        const PageTexts second = CurrentPageTexts(r);
        for (uint16_t format : {GRE_OUTPUT_TEXT, GRE_OUTPUT_RTF}) {
            const std::string text = SavedText(r, 0, 0, format);
            for (int i : {1, r.perPage + 1, r.rowCount})
                EXPECT_NE(text.find(PagedList::nameOf(i)), std::string::npos) << i;
            EXPECT_EQ(GreCurrentPageNumber(r.ctx()), 2);
            EXPECT_EQ(CurrentPageTexts(r), second);
        }
        ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
        EXPECT_EQ(TextsOf(CurrentPageTexts(r)).back(), "3");
        EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    }
}

// The export leaves the run before, on or past the preview's page: the preview shows
// the same page afterwards (its text, its number, the page count), and the run goes on
// from it, for pages kept and not kept.
TEST(TextExport, ThePreviewStaysOnItsPageWhereverTheExportLeftTheRun) {
    struct Case {
        const char* what;
        int32_t preview, first, last;  // first 0: all pages
    };
    const Case cases[] = {
        {"the export ends before the page", 3, 1, 2},
        {"the export ends on the page", 3, 2, 3},
        {"the export goes past the page", 3, 2, 5},
        {"all pages, the preview on page 1", 1, 0, 0},
        {"all pages, the preview on the last page", 5, 0, 0},
    };
    for (bool keep : {false, true}) {
        PagedList r(5, keep);
        ASSERT_EQ(r.open(), 1);
        const std::vector<PageTexts> pages = AllPages(r);
        ASSERT_EQ(pages.size(), 5u);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", pages kept" : ", pages not kept"));
            ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
            for (int32_t n = 1; n < c.preview; ++n) ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
            const LRESULT count = r.send(WM_GRE_RUN_GET_PAGE_COUNT);
            const std::string text = SavedText(r, c.first, c.last);
            ASSERT_NE(text, "");
            EXPECT_EQ(GreCurrentPageNumber(r.ctx()), c.preview);
            EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), count);
            EXPECT_EQ(CurrentPageTexts(r), pages[c.preview - 1]);
            // The page still plays from its metafile.
            HDC dc = CreateCompatibleDC(nullptr);
            EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 1);
            DeleteDC(dc);
            if (c.preview < 5) {
                ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
                EXPECT_EQ(CurrentPageTexts(r), pages[c.preview]);
            } else {
                EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
                EXPECT_EQ(CurrentPageTexts(r), pages[4]);
            }
        }
    }
}

TEST(TextExport, AReportWithoutFieldsUsesCellsOfATenthByAnEighthOfAnInch) {
    Report r({8000, 10000, 0, 0, 0, 0});
    const SIZE cell = GreTextOutputCell(r.ctx());
    EXPECT_EQ(cell.cx, 100);
    EXPECT_EQ(cell.cy, 167);
    // A run ending at the page's right edge on the last whole line.
    HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ASSERT_EQ(GreAddTextRun(r.ctx(), TA_RIGHT | TA_BASELINE, 0, font, 8000, -(58 * 167 + 100), 300, 167, "END", 3, 0,
                            0x80000000),
              1);
    std::string lines;
    ASSERT_TRUE(GreTextOutputLines(r.ctx(), cell, &lines));
    GreFreeTextRuns(r.ctx());
    DeleteObject(font);
    EXPECT_EQ(Count(lines, "\r\n"), 59);
    EXPECT_EQ(lines.substr(lines.size() - 82), std::string(77, ' ') + "END\r\n");
}

// The lines of a page, without their line ends.
std::vector<std::string> LinesOf(const std::string& page) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = page.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(page.substr(at, end - at));
    return lines;
}

TEST(TextExport, CrowdedRunsKeepEveryCharacterAndRightAlignedColumnsStayAligned) {
    CrowdedList r;
    ASSERT_EQ(r.open(), 1);
    const std::string text = SavedText(r);
    const std::vector<std::string> lines = LinesOf(text);

    // Where each number column ends on the lines that show it: the same place.
    std::vector<size_t> amountEnds, tripleEnds;
    for (const CrowdedList::Row& row : CrowdedList::kRows) {
        SCOPED_TRACE(row.name);
        const std::string flowing = "Total " + row.name + ": " + row.amount + " orders";
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(flowing) != std::string::npos; });
        ASSERT_NE(at, lines.end()) << "every character and one blank between texts:\n" << text;
        ASSERT_NE(at, lines.begin());
        const std::string& above = at[-1];
        const size_t name = above.find(row.name);
        ASSERT_EQ(name, above.find_first_not_of(' ')) << above;
        const size_t shown = above.find(row.shown, name + row.name.size());
        ASSERT_NE(shown, std::string::npos) << above;
        amountEnds.push_back(shown + row.shown.size());
        tripleEnds.push_back(above.rfind(row.tripled) + row.tripled.size());
        tripleEnds.push_back(at->rfind(row.tripled) + row.tripled.size());
    }
    EXPECT_EQ(std::count(amountEnds.begin(), amountEnds.end(), amountEnds[0]), std::ssize(amountEnds)) << text;
    EXPECT_EQ(std::count(tripleEnds.begin(), tripleEnds.end(), tripleEnds[0]), std::ssize(tripleEnds)) << text;
}

// Texts longer than their fields keep the values after them in their columns: such a
// text is cut where the next value starts, with a blank between, and a short one is
// whole.
TEST(TextExport, ATextLongerThanItsFieldIsCutWhereTheNextValueStarts) {
    OverflowingList r;
    ASSERT_EQ(r.open(), 1);
    const std::string text = SavedText(r);
    const std::vector<std::string> lines = LinesOf(text);
    std::vector<size_t> amountStarts, tripleEnds;
    for (const OverflowingList::Row& row : OverflowingList::kRows) {
        SCOPED_TRACE(row.name);
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            const size_t start = l.find_first_not_of(' ');
            return start != std::string::npos && l.compare(start, 3, row.name, 0, 3) == 0 &&
                   l.find(row.tripled) != std::string::npos;
        });
        ASSERT_NE(at, lines.end()) << text;
        const size_t name = at->find_first_not_of(' ');
        const size_t amount = at->find(" " + row.shown + " ");
        ASSERT_NE(amount, std::string::npos) << *at;
        amountStarts.push_back(amount + 1);
        tripleEnds.push_back(at->rfind(row.tripled) + row.tripled.size());
        // Whatever the name shows before the blank is the name's beginning.
        std::string shownName = at->substr(name, amount - name);
        shownName.erase(shownName.find_last_not_of(' ') + 1);
        EXPECT_EQ(row.name.rfind(shownName, 0), 0u) << *at;
    }
    ASSERT_FALSE(amountStarts.empty());
    EXPECT_EQ(std::count(amountStarts.begin(), amountStarts.end(), amountStarts[0]), std::ssize(amountStarts)) << text;
    EXPECT_EQ(std::count(tripleEnds.begin(), tripleEnds.end(), tripleEnds[0]), std::ssize(tripleEnds)) << text;
    // The short names are whole.
    for (const OverflowingList::Row& row : OverflowingList::kRows)
        if (row.name.size() < 10) {
            EXPECT_NE(text.find(row.name + " "), std::string::npos) << row.name;
        }
}

// Letters beyond ASCII in rich text: a real reader reads the page's texts as the page
// shows them, every one.
TEST(TextExport, RichTextOfAccentedTextsReadsBackAsThePageShowsThem) {
    ListReport r;
    // Latin-1 letters of the system's code page: "Chloé García", "Ñandú Müller" and on.
    r.rows({{"Chlo\xe9 Garc\xed" "a", "12"}, {"\xd1" "and\xfa M\xfcller", "7"}, {"\xd8resund \xc5ngstr\xf6m", "3"},
            {"Fa\xe7" "ade na\xefve \xdf", "1"}});
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const std::vector<std::string> page = TextsOf(CurrentPageTexts(r));
    const std::string rtf = SavedText(r, 0, 0, GRE_OUTPUT_RTF);
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(rtf.rfind(RtfOpening(), 0), 0u) << rtf.substr(0, 60);
    EXPECT_EQ(std::count_if(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0)
        << "every byte beyond ASCII written as \\'hh";

    const std::string path = TempPath("velmora-accents.rtf");
    WriteBytes(path, Bytes(rtf.begin(), rtf.end()));
    const ReaderResult read = ReadWithUnrtf(path);
    DeleteFileA(path.c_str());
    ASSERT_TRUE(read.available) << read.text;
    // The reader's text after its own heading, a paragraph a line.
    std::vector<std::string> lines;
    const size_t body = read.text.find("-----------------\n");
    ASSERT_NE(body, std::string::npos) << read.text;
    std::istringstream in(read.text.substr(body + 18));
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \r\t"), last = line.find_last_not_of(" \r\t");
        if (first != std::string::npos) lines.push_back(line.substr(first, last - first + 1));
    }
    // The writer's order of the texts is its own.
    std::vector<std::string> shown = page;
    std::sort(lines.begin(), lines.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(lines, shown);
}

TEST(TextExport, EachLineTakesTheNextRowAndGapsOfWholeLinesStayBlank) {
    // Lines half as high again as their text: measured in text heights from the top, a
    // row would be skipped every other line.
    PagedList r;
    const SIZE cell = GreTextOutputCell(r.ctx());
    r.send(WM_GRE_SET_MINIMUM_HEIGHT, cell.cy * 3 / 2, r.detailLine);
    // Two lines' room under the page header's text.
    const uint32_t header = r.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    r.send(WM_GRE_SET_MINIMUM_HEIGHT, MetricsOfLine(r, r.blockInfo(header).firstLine).height + 2 * cell.cy + 10, header);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    const PageTexts preview = CurrentPageTexts(r);
    const auto rowsOnPage = std::count_if(preview.begin(), preview.end(), [](const PageText& t) { return t.text.find("Name ") == 0; });
    const std::vector<std::string> pages = SplitPages(SavedText(r, 1, 1));
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> lines = LinesOf(pages[0]);
    const auto title = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Orders") != std::string::npos; });
    ASSERT_NE(title, lines.end());
    ASSERT_GE(lines.end() - title, 4);
    EXPECT_EQ(title[1], "");
    EXPECT_EQ(title[2], "");
    ASSERT_NE(title[3].find(PagedList::nameOf(1)), std::string::npos) << title[3];
    // Every row of the page on a line of its own, one after the other.
    int shown = 0;
    for (auto l = title + 3; l != lines.end() && l->find("Name ") != std::string::npos; ++l) {
        ++shown;
        EXPECT_NE(l->find(PagedList::nameOf(shown) + " "), std::string::npos) << *l;
    }
    EXPECT_EQ(shown, rowsOnPage);
    EXPECT_GT(shown, 10);
}

TEST(ClipboardExport, CopiedPagesAreRenderedWhenReadAndOutliveTheEngineWindow) {
    auto r = std::make_unique<PagedList>();
    ASSERT_EQ(r->open(), 1);
    const std::string pages = SavedText(*r);
    const std::vector<std::string> split = SplitPages(pages);
    ASSERT_EQ(split.size(), 3u);
    const UINT rtf = RtfClipboardFormat(r->ctx());

    GreOutputRequest request = Request(0, "", 2, 3);
    ASSERT_EQ(r->send(WM_GRE_COPY_OUTPUT, 0, &request), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
    EXPECT_EQ(ReadClipboard(CF_TEXT), split[1] + split[2]) << "pages follow each other";
    EXPECT_NE(r->ctx()->clipboardOutput, nullptr) << "kept until rich text is rendered too";
    const std::string richText = ReadClipboard(rtf);
    EXPECT_EQ(Count(richText, kSectionBreak), 1);
    EXPECT_NE(richText.find(PagedList::nameOf(r->rowCount) + "}"), std::string::npos);
    EXPECT_EQ(r->ctx()->clipboardOutput, nullptr);
    EXPECT_EQ(ReadClipboard(CF_TEXT), split[1] + split[2]) << "rendered once, then the clipboard's";

    // Copied, never read, and the engine window goes away: the data stay.
    request = Request(0, "");
    ASSERT_EQ(r->send(WM_GRE_COPY_OUTPUT, 0, &request), 1);
    r->engine.destroy();
    r.reset();
    EXPECT_EQ(ReadClipboard(CF_TEXT), WithoutFormFeeds(pages));
    EXPECT_EQ(Count(ReadClipboard(rtf), kSectionBreak), 2);
}

TEST(ClipboardExport, TextRenderedWithoutARunOpensOneForTheRendering) {
    PagedList r;
    ASSERT_EQ(r.open(), 1);
    GreOutputRequest request = Request(0, "");
    ASSERT_EQ(r.send(WM_GRE_COPY_OUTPUT, 0, &request), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    r.log.seen.clear();
    const std::string text = ReadClipboard(CF_TEXT);
    EXPECT_NE(text.find(PagedList::nameOf(r.rowCount)), std::string::npos);
    EXPECT_EQ(r.ctx()->runOpen, 0);
    std::vector<uint32_t> actions;
    for (const Seen& s : r.log.seen)
        if (s.action != GRE_NOTE_PAGE && (s.action < GRE_NOTE_BLOCK_PHASE0 || s.action == GRE_NOTE_RENDER_BEGIN ||
                                          s.action == GRE_NOTE_RENDER_END))
            actions.push_back(s.action);
    EXPECT_EQ(actions, (std::vector<uint32_t>{GRE_NOTE_RENDER_BEGIN, GRE_NOTE_RUN_OPENED, GRE_NOTE_RUN_CLOSED,
                                              GRE_NOTE_RENDER_END}));
}

TEST(ClipboardExport, TextBeyondSixtyFourKilobytesIsKeptWhole) {
    PagedList r(60);
    ASSERT_EQ(r.open(), 1);
    const std::string pages = WithoutFormFeeds(SavedText(r));
    ASSERT_GT(pages.size(), 65535u);
    GreOutputRequest request = Request(0, "");
    ASSERT_EQ(r.send(WM_GRE_COPY_OUTPUT, 0, &request), 1);
    const std::string text = ReadClipboard(CF_TEXT);
    EXPECT_EQ(text.size(), pages.size());
    EXPECT_EQ(text, pages);
}

}  // namespace
