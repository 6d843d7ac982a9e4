// The report designer for a user: a frame with File, Edit, View, Insert, Format and
// Report menus whose items are the designer's commands (mapped through the creation
// record's command-id table; the tool palette sends the Insert menu's ids), carrying a
// Design window until the user closes it.
//
// Usage: report_designer [REPORT.hvl | DATA.csv]
//        report_designer --play DATA.csv FOLDER
//   REPORT.hvl  the report opened in the mode it was saved in (design or preview)
//   DATA.csv    a new report over the file: its inputs take the title line's names and
//               the types of the first rows, it is linked to the file, laid out by the
//               default layout and shown in preview
//   (none)      a new, empty report; File > New from CSV File... does the same as DATA.csv
//   --play      a user played by the program itself with real mouse and key input (see
//               designer_play.h): DATA.csv opened from the File menu, a break group and
//               a total added, previewed, pictured, saved into FOLDER on closing (the
//               close box and Alt+F4), opened again as a command line gives it, and the
//               saved report read back and run over the file
//
// Closing the frame (close box, Alt+F4, File > Exit), and the end of the session, offer
// to save a changed report; Yes saves it (Save As for a report without a file) and the
// program ends only once it is saved. Save As starts beside the report's file or the CSV file it was made from.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "designer_close.h"
#include "designer_menus.h"
#include "designer_play.h"
#include "output_folder.h"
#include "plxdesign.h"

namespace {

using dsnmenus::kMenuBase;
using dsnmenus::kNewFromCsv;

constexpr char kFrameClass[] = "VelmoraReportDesignerFrame";

HWND g_frame = nullptr;
HWND g_design = nullptr;
std::string g_pendingCsv;  // the file the next new report is made over
char g_separator = ',';

// A new report over the pending CSV file: its inputs, the link and the default layout.
// What the user should know of the file goes to the Design window, which shows it in
// one box with what the preview's run tells of the rows.
BOOL CALLBACK BuildFromCsv(HWND design, HWND engine, uint32_t) {
    if (g_pendingCsv.empty()) return TRUE;
    const std::string path = g_pendingCsv;
    g_pendingCsv.clear();
    std::string why;
    std::vector<std::string> notices;
    const std::vector<csvcols::Column> columns = csvcols::ReadColumns(path, g_separator, &why, &notices);
    if (columns.empty()) {
        const std::string text = path + ": no report is made from it, as " + why + ".";
        MessageBoxA(g_frame, text.c_str(), "New from CSV File", MB_ICONEXCLAMATION);
        return TRUE;
    }
    csvcols::MakeReport(engine, path, columns);
    if (!notices.empty()) {
        std::string text = path + ":";
        for (const std::string& notice : notices) text += "\n\n" + notice;
        SendMessageA(design, WM_DSN_SETDATANOTE, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return TRUE;
}

// A report opens in the mode it was saved in, so that a report saved in preview and
// closed unchanged is not offered for saving; a report over a CSV file opens in preview.
UINT OpeningCommand(HWND design, bool csv) {
    if (csv) return DSNCMD_PREVIEW;
    HWND engine = reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETENGINE, 0, 0));
    const bool savedInPreview = SendMessageA(design, WM_DSN_GETREPORT, 0, 0) && engine &&
                                (SendMessageA(engine, WM_GRE_GET_REPORT_MODE, 0, 0) & 0xFFFF) == 1;
    return savedInPreview ? DSNCMD_PREVIEW : DSNCMD_CLOSEPREVIEW;
}

// To the frame: show the report just opened in the mode it was saved in.
constexpr UINT kShowAsSaved = WM_APP + 0x52;

// After each report made or opened. One opened by File > Open goes to the mode it was
// saved in once the designer has done opening it (at the start, the program puts it
// there itself).
BOOL CALLBACK ReportLoaded(HWND design, HWND engine, uint32_t report) {
    char file[MAX_PATH] = {};
    SendMessageA(design, WM_DSN_GETFILENAME, sizeof file, reinterpret_cast<LPARAM>(file));
    if (g_design && file[0] && g_frame) PostMessageA(g_frame, kShowAsSaved, 0, 0);
    return BuildFromCsv(design, engine, report);
}

LRESULT CALLBACK HearDesigner(HWND, UINT code) {
    if (code == DSNEV_DESTROYED && g_frame) PostMessageA(g_frame, WM_CLOSE, 0, 0);
    return 0;
}

void CALLBACK ShowTitle(HWND, HWND, uint32_t, uintptr_t, const char* fileName) {
    const std::string title = std::string("Velmora Report Designer - ") + (fileName && fileName[0] ? fileName : "Untitled");
    if (g_frame) SetWindowTextA(g_frame, title.c_str());
}

// The CSV file a user picks; empty when cancelled.
std::string AskForCsv(HWND owner) {
    char path[MAX_PATH] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "CSV Files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = play::kCsvDialogTitle;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    return GetOpenFileNameA(&ofn) ? path : "";
}

void NewFromCsv(const std::string& path) {
    g_pendingCsv = path;
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_NEW, 0);
    g_pendingCsv.clear();
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (g_design) MoveWindow(g_design, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kNewFromCsv && lParam == 0) {
            const std::string path = AskForCsv(window);
            if (!path.empty() && g_design) NewFromCsv(path);
            return 0;
        }
        [[fallthrough]];
    case WM_INITMENU:
        // The menu goes to the designer, which maps the ids to its commands.
        if (g_design && reinterpret_cast<HWND>(lParam) != g_design) return SendMessageA(g_design, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // The close box, Alt+F4 and the designer's own end: a changed report is saved
        // first when the user wants it (Save As for one without a file); Cancel in the
        // question or in Save As keeps the program open.
        if (!dsnhost::ReportMayClose(g_design)) return 0;
        DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        // The session's end would lose what a close would: the same question, and Cancel
        // (there or in Save As) keeps the session. Only top-level windows are asked, so
        // the Design window's own answer is never asked for.
        return dsnhost::ReportMayClose(g_design) ? TRUE : FALSE;
    case WM_DESTROY:
        g_frame = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        if (message == kShowAsSaved) {
            if (g_design) SendMessageA(g_design, WM_DSN_COMMAND, OpeningCommand(g_design, false), 0);
            return 0;
        }
        if (message == play::kRepaint) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return 1;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && lstrcmpiA(text.c_str() + text.size() - n, end) == 0;
}

// The file given on the command line as the system writes it: whole, with backslashes
// (it names the report in the title and is where Save As starts). Empty when it is no file.
std::string GivenFile(const std::string& given) {
    const DWORD attributes = GetFileAttributesA(given.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        std::printf("%s: no such file\n", given.c_str());
        return "";
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        std::printf("%s: is a folder; give a report (.hvl) or a CSV file\n", given.c_str());
        return "";
    }
    char whole[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(given.c_str(), sizeof whole, whole, nullptr);
    return length && length < sizeof whole ? whole : given;
}

// The frame with its menus and the Design window over the file given (none: a new
// report), shown; false when the Design window could not be made.
bool OpenFrame(const std::string& given) {
    DesignCreateRecord record = {};
    HMENU bar = dsnmenus::MakeMenuBar(record.commandIds);
    const HINSTANCE module = GetModuleHandleA(nullptr);
    g_frame = CreateWindowExA(0, kFrameClass, "Velmora Report Designer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, 1000, 740, nullptr, bar, module, nullptr);
    record.flags = DSN_CREATE_NEW;
    record.linkSampleData = 1;
    record.loadHook = ReportLoaded;
    record.eventProc = HearDesigner;
    record.titleProc = ShowTitle;
    const bool csv = !given.empty() && !EndsWith(given, ".hvl");
    if (csv) g_pendingCsv = given;
    else if (!given.empty()) lstrcpynA(record.fileName, given.c_str(), sizeof record.fileName);
    RECT client;
    GetClientRect(g_frame, &client);
    g_design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               client.right, client.bottom, g_frame, reinterpret_cast<HMENU>(1), module, &record);
    g_pendingCsv.clear();
    if (!g_design) {
        std::printf("the Design window could not be made\n");
        return false;
    }
    // A Design window shows its design surface or its preview once told which.
    SendMessageA(g_design, WM_DSN_COMMAND, OpeningCommand(g_design, csv), 0);
    ShowWindow(g_frame, SW_SHOW);
    UpdateWindow(g_frame);
    return true;
}

// Until the frame is closed.
void RunFrame() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    g_design = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string given, playCsv, playFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--play") == 0 && i + 2 < argc) {
            playCsv = argv[++i];
            playFolder = argv[++i];
        } else {
            given = argv[i];
        }
    }
    if (!LoadLibraryA("parvane.dll")) {
        std::printf("parvane.dll did not load\n");
        return 1;
    }
    g_separator = csvcols::ListSeparator();
    if (!playFolder.empty() && !demo::OutputFolder(playFolder)) return 1;
    if (!given.empty() && (given = GivenFile(given)).empty()) return 2;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    RegisterClassA(&wc);
    if (!OpenFrame(given)) return 1;

    play::Player player(g_frame, kMenuBase, kNewFromCsv, playCsv, playFolder);
    if (!playFolder.empty() && !player.start()) return 1;
    RunFrame();
    if (playFolder.empty()) return 0;
    // The played user comes back to the saved report as scripts/design opens it.
    const std::string saved = GivenFile(player.savedAsGiven());
    if (!player.reopened(!saved.empty() && OpenFrame(saved) ? g_frame : nullptr)) return 1;
    RunFrame();
    return player.finish();
}
