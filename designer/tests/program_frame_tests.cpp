// The designer as the report designer program carries it: its frame with the program's own
// menus (designer_menus.h), closed as the program closes (designer_close.h). A save that
// fails, by File > Save, File > Save As or the close box and Yes, says which file and why,
// and changes nothing: the report keeps its name and asks again at close, and the next
// good path saves it. Every menu's access letters are its own, so that a letter reaches
// its item (Alt+V, P the tool palette).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "designer_close.h"
#include "designer_fixture.h"
#include "designer_menus.h"
#include "gredlgids.h"
#include "real_input.h"
#include "report_items.h"
#include "unixshell.h"
#include "user_hands.h"

using namespace dsntest;

namespace {

constexpr int kDetail = 0;

LRESULT CALLBACK ProgramFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND design = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
    case WM_INITMENU:
        // As the program: the menu goes to the designer, which maps the ids to its commands.
        if (design && IsWindow(design) && reinterpret_cast<HWND>(lParam) != design)
            return SendMessageA(design, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        if (!dsnhost::ReportMayClose(design)) return 0;
        DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION: return dsnhost::ReportMayClose(design) ? TRUE : FALSE;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CALLBACK ShowTitle(HWND design, HWND, uint32_t, uintptr_t, const char* file) {
    SetWindowTextA(GetParent(design), (std::string("Designer program - ") + (file ? file : "")).c_str());
}

// The CSV file a new report is made over by the load hook, as the program makes it.
std::string g_csvForNew;

BOOL CALLBACK MakeOverCsv(HWND, HWND engine, uint32_t) {
    const std::string csv = g_csvForNew;
    g_csvForNew.clear();
    if (csv.empty()) return TRUE;
    std::string why;
    std::vector<std::string> notices;
    const auto columns = csvcols::ReadColumns(csv, ',', &why, &notices);
    if (!columns.empty()) csvcols::MakeReport(engine, csv, columns);
    return TRUE;
}

// The program's frame and menus over a Design window: a new report over a CSV file, in
// preview and unchanged as the program shows one, or a report file in design; or (with
// a CSV file and `byLoadHook`) a new report that the designer's load hook makes over the
// file at its New, as the program makes one.
class ProgramFrame {
public:
    ProgramFrame(const std::string& csv, bool byLoadHook) : ProgramFrame(std::string(), csv, byLoadHook) {}
    explicit ProgramFrame(const std::string& report = {}) : ProgramFrame(report, std::string(), false) {}

private:
    ProgramFrame(const std::string& report, const std::string& csv, bool byLoadHook) {
        Library();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ProgramFrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "DesignerProgramTestFrame";
        RegisterClassA(&wc);
        DesignCreateRecord record = Record(report.empty() ? nullptr : report.c_str(), report.empty() ? uint32_t{DSN_CREATE_NEW} : 0u);
        HMENU bar = dsnmenus::MakeMenuBar(record.commandIds);
        // As the program: the frame's title is the host's own.
        record.titleProc = ShowTitle;
        if (byLoadHook) {
            record.linkSampleData = 1;
            record.loadHook = MakeOverCsv;
            g_csvForNew = csv;
        }
        frame_ = CreateWindowExA(0, wc.lpszClassName, "Designer program", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                                 800, 620, nullptr, bar, wc.hInstance, nullptr);
        ShowWindow(frame_, SW_SHOW);
        design_ = CreateDesign(frame_, &record, 760, 540);
        SetWindowLongPtrA(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(design_));
        g_csvForNew.clear();
        SendMessageA(design_, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        if (byLoadHook) {
            SendMessageA(design_, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        } else if (report.empty()) {
            const std::string csv = TempPath("dsn-program-rows.csv");
            WriteFileText(csv, "city,amount\r\nNorth Harbour,-12.5\r\nZ,9000000000000\r\n");
            HWND engine = EngineOf(design_);
            const uint32_t city = CreateInput(engine, "city", GRE_TYPE_STRING, 0);
            CreateInput(engine, "amount", GRE_TYPE_NUMBER, city);
            GreFileDescription link = {};
            lstrcpynA(link.path, csv.c_str(), sizeof link.path);
            SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
            SendMessageA(engine, WM_GRE_REPORT_DEFAULT_LAYOUT, 1, 0);
            SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
            SendMessageA(design_, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        }
        SetForegroundWindow(frame_);
        Pump();
    }

public:
    ~ProgramFrame() {
        if (!IsWindow(frame_)) return;
        SetWindowLongPtrA(frame_, GWLP_USERDATA, 0);
        if (IsWindow(design_)) SendMessageA(EngineOf(design_), WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(frame_);
        Pump();
    }
    ProgramFrame(const ProgramFrame&) = delete;
    ProgramFrame& operator=(const ProgramFrame&) = delete;
    HWND hwnd() const { return frame_; }
    HWND design() const { return design_; }
    std::string fileName() const {
        char file[MAX_PATH] = {};
        SendMessageA(design_, WM_DSN_GETFILENAME, sizeof file, reinterpret_cast<LPARAM>(file));
        return file;
    }

private:
    HWND frame_ = nullptr;
    HWND design_ = nullptr;
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A box's text; a step that reads it and answers with Enter.
HandStep Told(const char* what, const char* caption, std::string* text, WORD answer = VK_RETURN) {
    return {what, [caption] { return ShownTitled(caption); }, [text, answer](HWND box) {
                *text = TextOf(GetDlgItem(box, 0xFFFF));
                Key(answer);
            }};
}

// The path typed into the file dialog's name box, and Enter.
HandStep Typed(const std::string& path) {
    return {"Save As", FileDialogInFront, [path](HWND) {
                SelectAllTyped();
                TypeText(Wide(path).c_str());
                Key(VK_RETURN);
            }};
}

// The file dialog's question before it replaces a file, answered Yes.
BOOL CALLBACK FindReplaceQuestion(HWND window, LPARAM found) {
    char name[16] = {};
    if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) || std::strcmp(name, "#32770")) return TRUE;
    if (TextOf(GetDlgItem(window, 0xFFFF)).find("already exists") == std::string::npos) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND ReplaceQuestion() {
    HWND found = nullptr;
    EnumWindows(FindReplaceQuestion, reinterpret_cast<LPARAM>(&found));
    return found;
}

HandStep Replace() {
    return {"the question to replace the file", ReplaceQuestion, [](HWND) { Key('Y'); }};
}

// The menu a key opened, and the item's letter.
HandStep Letter(const char* what, WORD letter) {
    return {what, ShownMenu, [letter](HWND) { Key(letter); }};
}

enum class Road { Save, SaveAs, CloseYes };

// The road taken by the user; the steps after its first window.
void Take(const ProgramFrame& frame, Road road, std::vector<HandStep> steps) {
    if (road == Road::Save) steps.insert(steps.begin(), Letter("File > Save", 'S'));
    if (road == Road::SaveAs) steps.insert(steps.begin(), Letter("File > Save As", 'A'));
    Hands hands(std::move(steps));
    if (road == Road::CloseYes) {
        const POINT box = CloseBoxOf(frame.hwnd());
        ClickScreen(box);
    } else {
        SetForegroundWindow(frame.hwnd());
        Chord(VK_MENU, 'F');
    }
    hands.Finish();
    EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
}

// The detail lines of a report file; 0 when it does not open.
uint32_t DetailLinesInFile(const std::string& path) {
    HWND reader = CreateWindowExA(0, "Velmora:Report:Engine", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const bool loaded = SendMessageA(reader, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
    const uint32_t lines = loaded ? LineCount(reader, kDetail, GRE_SLOT_DETAIL) : 0;
    DestroyWindow(reader);
    return lines;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A path that cannot be written, made so while the object lives.
struct Failure {
    const char* name;
    std::string path;
    const char* reason;
    std::function<void()> make, undo;
};

std::vector<Failure> Failures(const std::string& existing) {
    static HANDLE held = nullptr;
    const std::string folder = TempPath("dsn-failed-folder.hvl");
    return {
        {"a folder that takes no file", "Z:\\proc\\dsn-failed.hvl", "writing in its folder is not allowed", [] {}, [] {}},
        {"a path too long", TempPath((std::string(300, 'n') + ".hvl").c_str()), "the path or a name in it is too long",
         [] {}, [] {}},
        {"a file held open", existing, "another program holds it open",
         [existing] {
             held = CreateFileA(existing.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
         },
         [] {
             CloseHandle(held);
             held = nullptr;
         }},
        {"a name that is a folder", folder, "it is a folder", [folder] { CreateDirectoryA(folder.c_str(), nullptr); },
         [folder] { RemoveDirectoryA(folder.c_str()); }},
    };
}

}  // namespace

// A new report (never saved) by each road to Save As, where a path that cannot be written
// is typed: the message names the file and why, the program stays, the report is still
// "Untitled" and unchanged in mode; the close box then asks the plain question again, and
// Yes with a good path saves it and closes.
TEST(ProgramFrame, ANewReportWhoseSaveFailsAsksAgainAndSavesAtTheNextGoodPath) {
    ASSERT_NE(Library(), nullptr);
    const std::string good = TempPath("dsn-failed-then-good.hvl");
    const std::string held = TempPath("dsn-failed-held.hvl");
    for (Failure& f : Failures(held)) {
        // A folder typed in Save As is opened by the dialog: that failure comes by Save. A
        // name longer than the system takes is not typed into this platform's dialog,
        // which overruns its own buffer on it; the host's save calls give one.
        if (std::string(f.reason) == "it is a folder" || std::string(f.name) == "a path too long") continue;
        for (Road road : {Road::Save, Road::SaveAs, Road::CloseYes}) {
            SCOPED_TRACE(std::string(f.name) + ", road " + std::to_string(static_cast<int>(road)));
            DeleteFileA(good.c_str());
            WriteFileText(held, "old");
            f.make();
            ProgramFrame frame;
            HWND engine = EngineOf(frame.design());
            const LRESULT mode = SendMessageA(engine, WM_GRE_GET_REPORT_MODE, 0, 0) & 0xFFFF;
            std::string question, told;
            std::vector<HandStep> steps;
            if (road == Road::CloseYes) steps.push_back(Told("the question", "Save Report File", &question, 'Y'));
            steps.push_back(Typed(f.path));
            if (GetFileAttributesA(f.path.c_str()) != INVALID_FILE_ATTRIBUTES) steps.push_back(Replace());
            steps.push_back(Told("the failure", "Report File", &told));
            Take(frame, road, std::move(steps));
            f.undo();
            if (road == Road::CloseYes) {
                EXPECT_EQ(question, "Save current changes: Untitled");
            }
            EXPECT_TRUE(EndsWith(told, "\n\n" + f.path + ": " + f.reason + ".")) << told;
            ASSERT_TRUE(IsWindow(frame.hwnd()));
            EXPECT_EQ(frame.fileName(), "");
            EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_REPORT_MODE, 0, 0) & 0xFFFF, mode);

            Take(frame, Road::CloseYes, {Told("the question again", "Save Report File", &question, 'Y'), Typed(good)});
            EXPECT_EQ(question, "Save current changes: Untitled");
            EXPECT_FALSE(IsWindow(frame.hwnd()));
            EXPECT_GT(DetailLinesInFile(good), 0u);
        }
    }
    DeleteFileA(good.c_str());
    DeleteFileA(held.c_str());
}

// A new report that the program made over a CSV file, never saved, is asked about on every
// road that would close it, in preview and after View > Design alike: the close box,
// Alt+F4, File > Exit, File > New and File > Open, and the session's end. Cancel keeps it
// whole.
TEST(ProgramFrame, ANeverSavedReportIsAskedAboutOnEveryCloseRoadInEveryView) {
    ASSERT_NE(Library(), nullptr);
    const std::string csv = TempPath("dsn-program-never-saved.csv");
    WriteFileText(csv, "city,amount\r\nNorth Harbour,-12.5\r\nZ,90\r\n");
    enum class Way { CloseBox, AltF4, Exit, New, Open, SessionEnd };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"the close box", Way::CloseBox}, {"Alt+F4", Way::AltF4},         {"File > Exit", Way::Exit},
                {"File > New", Way::New},         {"File > Open", Way::Open}, {"the session's end", Way::SessionEnd}};
    for (const bool design : {false, true}) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.name) + (design ? ", in design" : ", in preview"));
            ProgramFrame frame(csv, true);
            HWND engine = EngineOf(frame.design());
            const auto report = SendMessageA(frame.design(), WM_DSN_GETREPORT, 0, 0);
            ASSERT_NE(report, 0);
            if (design) SendMessageA(frame.design(), WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
            std::string question;
            std::vector<HandStep> steps;
            if (w.way == Way::Exit) steps.push_back(Letter("File > Exit", 'X'));
            if (w.way == Way::New) steps.push_back(Letter("File > New", 'N'));
            if (w.way == Way::Open) steps.push_back(Letter("File > Open", 'O'));
            steps.push_back(Told("the question", "Save Report File", &question, VK_ESCAPE));
            Hands hands(std::move(steps));
            SetForegroundWindow(frame.hwnd());
            LRESULT sessionAnswer = TRUE;
            switch (w.way) {
            case Way::CloseBox: ClickScreen(CloseBoxOf(frame.hwnd())); break;
            case Way::AltF4: Chord(VK_MENU, VK_F4); break;
            case Way::SessionEnd: sessionAnswer = SendMessageA(frame.hwnd(), WM_QUERYENDSESSION, 0, 0); break;
            default: Chord(VK_MENU, 'F'); break;
            }
            hands.Finish();
            EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
            EXPECT_EQ(question, "Save current changes: Untitled");
            if (w.way == Way::SessionEnd) {
                EXPECT_FALSE(sessionAnswer) << "Cancel keeps the session";
            }
            ASSERT_TRUE(IsWindow(frame.hwnd()));
            EXPECT_EQ(SendMessageA(frame.design(), WM_DSN_GETREPORT, 0, 0), report) << "the report is kept";
            EXPECT_NE(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 0) << "and still asked about";
        }
    }
    DeleteFileA(csv.c_str());
}

// A report with a file, changed, whose File > Save fails: told with the file and why; the
// report stays changed under its name, the close box asks, and Yes saves it there once the
// file can be written.
TEST(ProgramFrame, AReportWhoseFileCannotBeReplacedStaysChangedAndSavesLater) {
    ASSERT_NE(Library(), nullptr);
    const std::string path = TempPath("dsn-failed-named.hvl");
    for (Failure& f : Failures(path)) {
        if (f.path != path && std::string(f.reason) != "it is a folder") continue;
        SCOPED_TRACE(f.name);
        RemoveDirectoryA(f.path.c_str());
        CopyFileA(VELMORA_SAMPLE_REPORT, f.path.c_str(), FALSE);
        ProgramFrame frame(f.path);
        HWND engine = EngineOf(frame.design());
        const uint32_t before = LineCount(engine, kDetail, GRE_SLOT_DETAIL);
        ASSERT_NE(AddLine(engine, BlockOf(engine, kDetail, GRE_SLOT_DETAIL), 0), 0u);
        // The file goes away under the report: a folder takes its name.
        if (std::string(f.reason) == "it is a folder") DeleteFileA(f.path.c_str());
        f.make();
        std::string told, question;
        Take(frame, Road::Save, {Told("the failure", "Report File", &told)});
        f.undo();
        EXPECT_TRUE(EndsWith(told, "\n\n" + f.path + ": " + f.reason + ".")) << told;
        ASSERT_TRUE(IsWindow(frame.hwnd()));
        EXPECT_EQ(frame.fileName(), f.path);
        EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 1);

        Take(frame, Road::CloseYes, {Told("the question", "Save Report File", &question, 'Y')});
        EXPECT_EQ(question, "Save current changes: " + f.path);
        EXPECT_FALSE(IsWindow(frame.hwnd()));
        EXPECT_EQ(DetailLinesInFile(f.path), before + 1);
        DeleteFileA(f.path.c_str());
    }
}

namespace {

// The access letter of a menu item's text, lower case; 0 for none ("&&" is a plain "&").
char LetterOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Every popup of the menu (its bar too), each item's letter against the others of its
// popup: "where: letter given twice: first, second".
void CheckLetters(HMENU menu, const std::string& where, std::vector<std::string>* twice) {
    std::vector<std::pair<char, std::string>> seen;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const char letter = LetterOf(text);
        for (const auto& [other, name] : seen)
            if (letter && other == letter) twice->push_back(where + ": '" + letter + "' in " + name + " and " + text);
        seen.emplace_back(letter, text);
        if (HMENU sub = GetSubMenu(menu, i)) CheckLetters(sub, where + " > " + text, twice);
    }
}

// The menus of a module's resources.
struct MenuWalk {
    std::string name;
    std::vector<std::string>* twice;
    int* count;
};

BOOL CALLBACK CheckResourceMenu(HMODULE module, LPCSTR, LPSTR id, LONG_PTR data) {
    auto* w = reinterpret_cast<MenuWalk*>(data);
    HMENU menu = LoadMenuA(module, id);
    if (!menu) return TRUE;
    const std::string which = IS_INTRESOURCE(id) ? std::to_string(reinterpret_cast<uintptr_t>(id)) : id;
    CheckLetters(menu, w->name + " menu " + which, w->twice);
    ++*w->count;
    DestroyMenu(menu);
    return TRUE;
}

void CheckResourceMenus(HMODULE module, const std::string& name, std::vector<std::string>* twice, int* count) {
    MenuWalk walk = {name, twice, count};
    EnumResourceNamesA(module, reinterpret_cast<LPCSTR>(RT_MENU), CheckResourceMenu, reinterpret_cast<LONG_PTR>(&walk));
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

// No two items of one popup share an access letter: in the designer program's menus, the
// library's menu resources (the in-place designer's, the designer launcher's) and the
// host view program's.
TEST(ProgramFrame, EveryMenuGivesEachLetterOnce) {
    ASSERT_NE(Library(), nullptr);
    std::vector<std::string> twice;
    DesignCreateRecord record = {};
    HMENU bar = dsnmenus::MakeMenuBar(record.commandIds);
    CheckLetters(bar, "report designer", &twice);
    DestroyMenu(bar);
    int resources = 0;
    CheckResourceMenus(Library(), "parvane.dll", &twice, &resources);
    HMODULE host = LoadLibraryExA((ProgramFolder() + "hostview_demo.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(host, nullptr);
    CheckResourceMenus(host, "hostview_demo.exe", &twice, &resources);
    FreeLibrary(host);
    EXPECT_EQ(resources, 3) << "the in-place designer's, the launcher's and the host view's menus";
    for (const std::string& t : twice) ADD_FAILURE() << t;
}

// View > Tool Palette by its letters, typed: Alt+V, P hides the palette, and again shows it.
TEST(ProgramFrame, AltVPReachesTheToolPalette) {
    ASSERT_NE(Library(), nullptr);
    const std::string path = SampleCopy("dsn-program-palette.hvl");
    ProgramFrame frame(path);
    auto shown = [&] {
        HWND palette = reinterpret_cast<HWND>(SendMessageA(frame.design(), WM_DSN_GETPALETTE, 0, 0));
        return palette && IsWindowVisible(palette);
    };
    const bool before = shown();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Hands hands({Letter("the View menu", 'P')});
        SetForegroundWindow(frame.hwnd());
        Chord(VK_MENU, 'V');
        hands.Finish();
        EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
        Pump();
        EXPECT_EQ(shown(), round == 1 ? !before : before);
    }
    DeleteFileA(path.c_str());
}

// Every print from the designer program, whose frame shows a title of its own, is named
// after its report: the PDF printer names its file after the print's document name.
TEST(ProgramFrame, APrintIsNamedAfterItsReport) {
    ASSERT_NE(Library(), nullptr);
    const std::string token = UniqueJobTitle("dsnprint");
    const std::string path = SampleCopy((token + ".hvl").c_str());
    ProgramFrame frame(path);
    const struct {
        const char* road;
        WORD letter;
        bool dialog;
    } roads[] = {{"File > Print Directly", 'D', false}, {"File > Print, OK", 'P', true}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        std::vector<HandStep> steps = {Letter(r.road, r.letter)};
        if (r.dialog) steps.push_back({"the print dialog", DialogInFront, [](HWND) { Key(VK_RETURN); }});
        Hands hands(std::move(steps));
        SetForegroundWindow(frame.hwnd());
        Chord(VK_MENU, 'F');
        hands.Finish();
        EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
        EXPECT_GT(ReadPrintedPdf(token).pages, 0) << "no PDF named after " << token;
    }
    DeleteFileA(path.c_str());
}

namespace {

// What Save Pages As showed as its folder when it came, and the pages asked for.
std::string g_exportFolder;
const char* g_exportFrom = nullptr;

void ExportPages(HWND dialog, LPARAM path) {
    char folder[MAX_PATH] = {};
    GetWindowTextA(GetDlgItem(dialog, 0x440), folder, sizeof folder);
    g_exportFolder = folder;
    if (g_exportFrom) {
        SetDlgItemTextA(dialog, IDC_SA_FROM_EDIT, g_exportFrom);
        SetDlgItemTextA(dialog, IDC_SA_TO_EDIT, g_exportFrom);
        CheckRadioButton(dialog, IDC_SA_CURRENT, IDC_SA_FROM, IDC_SA_FROM);
    }
    ChooseFile(dialog, path);
}

}  // namespace

// File > Export...: the dialog starts where Save As starts (beside the report's file); a
// full path given in its name box is where the pages go, in a folder of its own; a range
// that begins after the last page writes nothing and says so.
TEST(ProgramFrame, ExportStartsBesideTheReportWritesWhereToldAndTellsARangePastTheEnd) {
    ASSERT_NE(Library(), nullptr);
    const std::string reportFolder = TempPath("dsn-export-report"), elsewhere = TempPath("dsn-export-elsewhere");
    CreateDirectoryA(reportFolder.c_str(), nullptr);
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    const std::string path = reportFolder + "\\pages-report.hvl";
    CopyFileA(VELMORA_SAMPLE_REPORT, path.c_str(), FALSE);
    ProgramFrame frame(path);
    const std::string target = elsewhere + "\\typed pages.txt";
    const struct {
        const char* from;  // null: all pages
        bool written;
        const char* told;
    } cases[] = {{nullptr, true, nullptr}, {"2000", false, "Nothing was written: the report has no page 2000."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "all");
        DeleteFileA(target.c_str());
        g_exportFolder.clear();
        g_exportFrom = c.from;
        std::vector<SeenDialog> seen;
        SendAnswered(frame.design(), WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0,
                     {{ExportPages, reinterpret_cast<LPARAM>(target.c_str())}, {Press, IDOK}}, &seen);
        // The older dialog shows its folder in small letters.
        EXPECT_EQ(lstrcmpiA(g_exportFolder.c_str(), reportFolder.c_str()), 0) << g_exportFolder;
        EXPECT_EQ(GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES, c.written) << target;
        ASSERT_EQ(seen.size(), c.told ? 2u : 1u);
        if (c.told) {
            EXPECT_EQ(seen[1].text, c.told);
        }
    }
    g_exportFrom = nullptr;
    DeleteFileA(target.c_str());
    DeleteFileA(path.c_str());
}
