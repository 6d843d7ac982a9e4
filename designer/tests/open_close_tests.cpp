// File > Close leaves no report: the ribbon and the tool palette are disabled until one
// is opened. File > Open starts in the current report's folder; Save As beside the report,
// its linked data or in the documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "designer_fixture.h"
#include "plxribbon.h"

#include <commdlg.h>
#include <shlobj.h>

using namespace dsntest;

namespace {

// Child id looked up in the palette window; its enabled state stands for the palette's tools in
// the test below.
constexpr int kPaletteTools = 1300;

// The handle is asked for anew at each use; on a null answer the test sends DSNCMD_PALETTE and
// asks again.
HWND Palette(HWND design) { return reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETPALETTE, 0, 0)); }

// The ribbon's fields and buttons (the labels between them aside), ruler included.
std::vector<int> RibbonControls() {
    std::vector<int> ids = {RIB_POS, RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT, RIB_EDITOR, RIB_RULER,
                            RIB_RULERZERO};
    // Counts on the ids from RIB_LEFT to RIB_STRIKE being consecutive: an id added between them
    // joins the check by itself, one added outside must go in the list above.
    for (int id = RIB_LEFT; id <= RIB_STRIKE; ++id) ids.push_back(id);
    return ids;
}

// Walks one Design window through three states: sample open, closed, opened again. The controls
// are checked in each, so a control that was disabled from the start, or that stays disabled after
// Open, fails too.
TEST(NoReport, RibbonAndPaletteWaitForAnOpenReport) {
    ASSERT_NE(Library(), nullptr);
    HostFrame frame;
    HWND design = SampleInDesign(frame.hwnd(), 1000, 560);
    ASSERT_NE(design, nullptr);
    if (!Palette(design)) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    Pump();
    ASSERT_NE(Palette(design), nullptr);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(design, RIB_FONT)));

    // The answer list is empty because the sample is unchanged and its closing is expected to ask
    // nothing.
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_CLOSE, 0, {});
    char name[MAX_PATH] = {};
    // The buffer's size goes in wParam and the buffer in lParam; an empty name is taken as the
    // sign that no report is open.
    SendMessageA(design, WM_DSN_GETFILENAME, sizeof name, reinterpret_cast<LPARAM>(name));
    ASSERT_STREQ(name, "");
    for (int id : RibbonControls()) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(design, id))) << id;
    // The palette may or may not have outlasted the close, so it is looked up again and shown if
    // absent.
    HWND palette = Palette(design);
    if (!palette) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(palette, kPaletteTools)));

    std::string path = VELMORA_SAMPLE_REPORT;
    // The sample's path may be written with forward slashes, while the file dialog is given a
    // Windows path.
    std::replace(path.begin(), path.end(), '/', '\\');
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_OPEN, 0, {{ChooseFile, reinterpret_cast<LPARAM>(path.c_str())}});
    SendMessageA(design, WM_DSN_GETFILENAME, sizeof name, reinterpret_cast<LPARAM>(name));
    ASSERT_STRNE(name, "");
    // Nothing selected: the default font's controls and the ruler's.
    for (int id : {RIB_FONT, RIB_SIZE, RIB_LEFT, RIB_BOLD, RIB_RULERZERO})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(design, id))) << id;
    if (!Palette(design)) SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    palette = Palette(design);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(palette, kPaletteTools)));
    DestroyWindow(design);
    Pump();
}

// Makes two spellings of a folder comparable: "C:/Temp/" becomes "c:\temp".
std::string Folded(std::string path) {
    // The cast to unsigned char matters for bytes above 127, since tolower is undefined for
    // negative values other than EOF.
    for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// The Open dialog's folder, read once the dialog has settled (it browses to its first
// folder after it comes up); the dialog is then cancelled.
HWND g_openDialog = nullptr;
// A timer procedure gets no pointer of the caller's, so the target travels in a global. The string
// belongs to the test and must live until the dialog has ended.
std::string* g_folder = nullptr;
void CALLBACK ReadFolderLater(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until killed, and must not fire again on a dialog already cancelled.
    KillTimer(nullptr, timer);
    char folder[MAX_PATH] = {};
    SendMessageA(g_openDialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    *g_folder = folder;
    // Cancelling comes last: it ends the dialog's loop, and the test reads the string once its
    // command returns.
    Press(g_openDialog, IDCANCEL);
}
// Only sets the timer and returns, so that the dialog's own message loop can go on browsing and
// then dispatch the timer.
void ReadFolder(HWND dialog, LPARAM out) {
    g_openDialog = dialog;
    g_folder = reinterpret_cast<std::string*>(out);
    // With no window the system picks the timer's id, which the callback receives and kills.
    SetTimer(nullptr, 0, 200, ReadFolderLater);
}

TEST(OpenDialog, StartsInTheCurrentReportsFolder) {
    ASSERT_NE(Library(), nullptr);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "Velmora orders, a folder of its own";
    const std::string report = folder + "\\orders (copy).hvl";
    CreateDirectoryA(folder.c_str(), nullptr);
    // FALSE lets the copy replace one left by an earlier run; a folder left behind is likewise
    // accepted above.
    ASSERT_TRUE(CopyFileA(VELMORA_SAMPLE_REPORT, report.c_str(), FALSE));
    {
        HostFrame frame;
        DesignCreateRecord record = Record(report.c_str());
        HWND design = CreateDesign(frame.hwnd(), &record);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
        std::string shown;
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_OPEN, 0, {{ReadFolder, reinterpret_cast<LPARAM>(&shown)}});
        EXPECT_EQ(Folded(shown), Folded(folder));
        DestroyWindow(design);
        Pump();
    }
    // The file goes first, as RemoveDirectoryA removes only an empty folder.
    DeleteFileA(report.c_str());
    RemoveDirectoryA(folder.c_str());
}

// Save As starts beside the report's file; a report without one, beside the data file
// it is linked to (one made from a CSV file); else in the user's documents, never where
// the program happens to run.
TEST(SaveAsDialog, StartsBesideTheReportOrItsDataElseInTheDocuments) {
    ASSERT_NE(Library(), nullptr);
    char temp[MAX_PATH] = {}, documents[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    const std::string reports = std::string(temp) + "Velmora reports, saved here";
    const std::string data = std::string(temp) + "Velmora data, its own folder";
    CreateDirectoryA(reports.c_str(), nullptr);
    CreateDirectoryA(data.c_str(), nullptr);
    const std::string report = reports + "\\orders.hvl";
    ASSERT_TRUE(CopyFileA(VELMORA_SAMPLE_REPORT, report.c_str(), FALSE));
    // An empty file means a new report, an empty linked means no data link. The second row thus
    // creates with DSN_CREATE_NEW, links orders.csv and expects the data folder.
    const struct {
        const char* name;
        std::string file, linked, expected;
    } cases[] = {
        {"a report with a file", report, "", reports},
        {"a new report linked to a CSV file", "", data + "\\orders.csv", data},
        {"a new report", "", "", documents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostFrame frame;
        DesignCreateRecord record = Record(c.file.empty() ? nullptr : c.file.c_str(), c.file.empty() ? DSN_CREATE_NEW : 0u);
        HWND design = CreateDesign(frame.hwnd(), &record);
        ASSERT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        if (!c.linked.empty()) {
            GreFileDescription link = {};
            // Only the path is filled in; orders.csv itself is never created, since just its
            // folder counts here.
            lstrcpynA(link.path, c.linked.c_str(), sizeof link.path);
            SendMessageA(EngineOf(design), WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
        }
        Pump();
        std::string shown;
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_SAVEAS, 0, {{ReadFolder, reinterpret_cast<LPARAM>(&shown)}});
        EXPECT_EQ(Folded(shown), Folded(c.expected));
        // Leaves the report marked unchanged before its window goes, whatever the link did to the
        // flag.
        SendMessageA(EngineOf(design), WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(design);
        Pump();
    }
    DeleteFileA(report.c_str());
    RemoveDirectoryA(reports.c_str());
    RemoveDirectoryA(data.c_str());
}

}  // namespace
