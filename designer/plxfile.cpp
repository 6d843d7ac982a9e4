// A designer's report: New, Open, Close, Save and Save As.
#include <shlobj.h>

#include <cstring>
#include <string>

#include "plxpalette.h"
#include "clfiledlg.h"
#include "grefile.h"
#include "modalloop.h"
#include "newreport.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "wendrix.h"

namespace {

constexpr int kSaveTemplate = 502;

// The Save As dialog is centred over its owner when it opens.
UINT_PTR CALLBACK CentreHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) ToolsInitDialog(GetParent(dialog) ? GetParent(dialog) : dialog);
    return 0;
}

std::string Filter(const DesignerInstance* inst) {
    char filter[256] = "Report Files (*.hvl)|*.hvl|All Files (*.*)|*.*||";
    LoadStringA(inst->module, IDS_DSN_FILTER, filter, sizeof filter);
    return filter;
}

std::string DialogTitle(const DesignerInstance* inst) {
    char title[128] = "Report";
    LoadStringA(inst->module, IDS_DSN_FILE_TITLE, title, sizeof title);
    return title;
}

void AfterLoad(DesignerInstance* inst) {
    // A new field waiting for the ribbon belonged to the report that went.
    inst->unfilledField = 0;
    LoadPaletteSettings(inst);
    RebuildBlockWindows(inst, true, true);
    LayoutRuler(inst);
    // The ribbon and the palette work only while a report is open.
    RefreshRibbon(inst);
    EnablePalette(inst);
    RepaintCanvas(inst);
}

// The folder of a file's path, with backslashes; empty for a name without a folder.
std::string FolderOf(std::string folder) {
    for (char& c : folder)
        if (c == '/') c = '\\';
    const size_t slash = folder.rfind('\\');
    if (slash == std::string::npos) return {};
    // A drive's root keeps its backslash.
    folder.resize(slash == 2 && folder[1] == ':' ? slash + 1 : slash);
    return folder;
}

// The folder of the current report's file; empty without a file.
std::string ReportFolder(const DesignerInstance* inst) { return FolderOf(inst->fileName); }

}  // namespace

DsnFileStamp FileStampOf(const char* path) {
    DsnFileStamp stamp = {};
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!path || !*path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return stamp;
    stamp.known = true;
    stamp.written = data.ftLastWriteTime;
    stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

namespace {

// Whether a save to `path` may go on: a report file that another program wrote since it
// was opened or saved here (another designer on the same report) would lose that
// program's change without a word, so the user is asked first (No: nothing is saved).
bool MayWriteOver(DesignerInstance* inst, const std::string& path) {
    if (!inst->fileStamp.known || lstrcmpiA(path.c_str(), inst->fileName) != 0) return true;
    const DsnFileStamp now = FileStampOf(path.c_str());
    // Gone meanwhile, or a folder in its place: no report of another program's is lost,
    // and the save says what stands in its way.
    if (!now.known) return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (now.size == inst->fileStamp.size && CompareFileTime(&now.written, &inst->fileStamp.written) == 0) return true;
    char format[256] = {}, caption[64] = "Save Report File";
    LoadStringA(inst->module, IDS_DSN_CHANGED_ELSEWHERE, format, sizeof format);
    LoadStringA(inst->module, IDS_DSN_SAVE_CAPTION, caption, sizeof caption);
    std::string question = format;
    if (const size_t at = question.find("%s"); at != std::string::npos) question.replace(at, 2, path);
    const LoopHold<DesignerInstance> loop(inst);
    const int answer = modalloop::Run(inst->design, IDNO, [&] {
        return MessageBoxA(inst->design, question.c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    });
    return !loop.WindowGone() && answer == IDYES;
}

}  // namespace

// Where Save As starts: beside the report's file; for a report without one, beside the
// data file it is linked to (a report just made over a CSV file); else in the user's
// documents, never wherever the program happens to run.
std::string SaveAsFolder(const DesignerInstance* inst) {
    std::string folder = ReportFolder(inst);
    if (folder.empty()) folder = FolderOf(LinkedDataPath(inst));
    if (!folder.empty()) return folder;
    char documents[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) return documents;
    return {};
}

// Closes the report; the designer then shows "No Report".
int CloseReport(DesignerInstance* inst) {
    if (!inst->engine) return 0;
    if (!QuerySaveChanges(inst, false)) return 0;
    if (inst->previewing) LeavePreview(inst);
    ClearSelection(inst);
    RegisterEngineNotify(inst, false);
    ForgetLinkedData(inst);
    SendEngine(inst, WM_GRE_SET_FETCH_CALLBACK, 1, 0);
    SendEngine(inst, WM_GRE_SET_FETCH_CALLBACK, 2, 0);
    if (inst->report) SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, inst->report);
    inst->report = 0;
    SetReportName(inst, "", "");
    RegisterEngineNotify(inst, true);
    AfterLoad(inst);
    return 1;
}

// Loads a file into the engine. A file the engine refuses is reported and leaves "No
// Report". Answers 1 loaded, 0 refused.
int OpenReport(DesignerInstance* inst, const char* path) {
    ClearSelection(inst);
    if (inst->report) SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, inst->report);
    inst->report = 0;
    const auto report = static_cast<uint32_t>(SendEngine(inst, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(path)));
    if (!report) {
        SetReportName(inst, "", "");
        // A file that opens and is refused has been named by the engine, with why: one
        // fault, one message.
        if (!GreReportFileOpens(path)) {
            const std::string why = GreFileReadFaultText(path, GetLastError());
            MessageBoxString(inst, inst->design, IDS_DSN_NOT_LOADED, IDS_DSN_OPEN_FAILED, MB_ICONEXCLAMATION,
                             why.c_str());
        }
        AfterLoad(inst);
        return 0;
    }
    inst->report = report;
    const char* slash = strrchr(path, '\\');
    SetReportName(inst, path, slash ? slash + 1 : path);
    if (inst->linkEnabled) OpenLinkedDataFile(inst);
    AfterLoad(inst);
    return 1;
}

LRESULT OpenReportDialog(DesignerInstance* inst) {
    if (!QuerySaveChanges(inst, false)) return 0;
    const std::string filter = Filter(inst), title = DialogTitle(inst);
    CFileDialog dialog(TRUE, "hvl", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), inst->design);
    dialog.m_ofn.lpstrTitle = title.c_str();
    // The next report is looked for beside the current one.
    const std::string folder = ReportFolder(inst);
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    const LoopHold<DesignerInstance> loop(inst);
    if (dialog.DoModal() != IDOK || loop.WindowGone()) return 0;
    if (inst->previewing) LeavePreview(inst);
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const CString path = dialog.GetPathName();
    const int loaded = OpenReport(inst, path);
    SetCursor(old);
    // No load hook for a file the engine refused: there is no report to show it.
    if (loaded && !CallLoadHook(inst)) {
        DestroyWindow(inst->design);
        return 0;
    }
    return loaded;
}

// New; false when the load hook refused the report (the Design window is then gone,
// or about to be refused at its creation).
bool NewReport(DesignerInstance* inst) {
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (!QuerySaveChanges(inst, false)) {
        SetCursor(old);
        return true;
    }
    if (inst->previewing) {
        RegisterEngineNotify(inst, false);
        LeavePreview(inst);
    }
    ClearSelection(inst);
    UnlinkDataFile(inst);
    RegisterEngineNotify(inst, false);
    if (inst->report) SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, inst->report);
    // The user's paper and measure, not the page of the report that was here before.
    GreReportCreateRecord page = GreNewReportRecord();
    inst->report = static_cast<uint32_t>(SendEngine(inst, WM_GRE_REPORT_CREATE, 0, reinterpret_cast<LPARAM>(&page)));
    SendEngine(inst, WM_GRE_REPORT_NEW_LAYOUT);
    SetReportName(inst, "", "");
    SendEngine(inst, WM_GRE_SET_GRID, 0, 0x20001);
    SetCursor(old);
    // The empty report is no change of the user's; what the load hook puts in it (a host
    // that builds the report over its data) is, and is asked about at every close until
    // it is saved, in design as in preview.
    SendEngine(inst, WM_GRE_SET_MODIFIED, 0);
    if (!CallLoadHook(inst)) {
        // Refused: stop at once. Outside the window's creation the window goes now; at
        // its creation the caller refuses the window.
        if (!inst->creating) DestroyWindow(inst->design);
        return false;
    }
    const LRESULT built = SendEngine(inst, WM_GRE_GET_MODIFIED);
    SendEngine(inst, WM_GRE_SET_PALETTE_SHOWN_2, 1);
    SendEngine(inst, WM_GRE_SET_MODIFIED, built ? 1 : 0);
    if (inst->linkEnabled) OpenLinkedDataFile(inst);
    RegisterEngineNotify(inst, true);
    AfterLoad(inst);
    return true;
}

LRESULT SaveReportTo(DesignerInstance* inst, const char* path, const char* title) {
    if (!inst->report || !path || !path[0]) return 0;
    // Copies: the name may be the report's own, which a successful save sets again.
    const std::string file = path, shown = title ? title : path;
    if (!MayWriteOver(inst, file)) return 0;
    PostHostEvent(inst, DSNEV_SAVING);
    if (inst->saveHook) inst->saveHook(inst->design, inst->engine, inst->report);
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const LRESULT saved = SendEngine(inst, WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(file.c_str()));
    SetCursor(old);
    // The report takes the name only once the file holds it: a save that failed leaves
    // the name as it was, so that a report without a file is asked for one again.
    if (!saved) return 0;
    SetReportName(inst, file.c_str(), shown.c_str());
    return 1;
}

LRESULT SaveReport(DesignerInstance* inst, bool askName) {
    if (!inst->report) return 0;
    if (!askName && inst->fileName[0]) return SaveReportTo(inst, inst->fileName, inst->title);
    const std::string filter = Filter(inst), title = DialogTitle(inst);
    CFileDialog dialog(FALSE, "hvl", inst->fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                       inst->design);
    dialog.m_ofn.lpstrTitle = title.c_str();
    const std::string folder = SaveAsFolder(inst);
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    dialog.m_ofn.hInstance = inst->module;
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCEA(kSaveTemplate);
    dialog.m_ofn.lpfnHook = CentreHook;
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    const LoopHold<DesignerInstance> loop(inst);
    if (dialog.DoModal() != IDOK || loop.WindowGone()) return 0;
    return SaveReportTo(inst, dialog.GetPathName(), dialog.GetFileName());
}
