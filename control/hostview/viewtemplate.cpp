// The creation template and help state that every host view shares, and the library's
// pin on itself that keeps hosted designers' code loaded.
#include <cstring>
#include <string>

#include "customcontrols.h"
#include "greportview.h"

namespace {

DesignCreateRecord g_template = {};
// HostedHelpFile returns a pointer into this string, so that pointer holds only until the next
// SetHostedHelpFile.
std::string g_helpFile;
HWND g_helpWindow = nullptr;

HMODULE g_libraryPin = nullptr;
// Kept apart from the pin: when pinning fails after the controls have started, FreeReportLibrary
// still knows that it must stop them.
bool g_controlsStarted = false;

constexpr UINT ID_FILE_OPEN = 0xE101, ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE = 0xE103, ID_FILE_SAVE_AS = 0xE104,
               ID_FILE_PRINT_SETUP = 0xE106, ID_FILE_PRINT = 0xE107, ID_EDIT_CLEAR = 0xE120,
               ID_EDIT_COPY = 0xE122, ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125, ID_EDIT_UNDO = 0xE12B,
               ID_APP_ABOUT = 0xE140, ID_APP_EXIT = 0xE141, ID_HELP_INDEX = 0xE142, ID_HELP_USING = 0xE143;

// The library's own file: the module that holds this code.
std::string ownFileName() {
    // The module handle matters here: a null one would name the host program, and LoadLibraryA
    // would then pin the wrong file.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(ClModuleInstance(), path, sizeof path);
    return path;
}

}  // namespace

const DesignCreateRecord& ViewCreateTemplate() { return g_template; }

// Starts from zero, so a command that neither table names keeps menu id 0. Calling it again
// discards changes made to the template.
void InitViewCreateTemplate() {
    std::memset(&g_template, 0, sizeof g_template);
    g_template.flags = DSN_CREATE_NEW | DSN_CREATE_PRINT_FLAG;
    g_template.eventProc = &CGReportWnd::DesignerEventProc;
    g_template.linkSampleData = 1;
    struct Own {
        UINT first, last;
    };
    static constexpr Own own[] = {{1, 3},   {6, 6},   {9, 15},  {17, 21}, {23, 26}, {28, 28},
                                  {33, 41}, {58, 58}, {63, 63}, {73, 73}, {75, 85}, {96, 115}};
    // Commands in these ranges use their own number as menu id: {9, 15} sets commandIds[9] to 9
    // and so on up to commandIds[15] to 15, while 7 and 8 are passed over here.
    for (const Own& range : own)
        for (UINT n = range.first; n <= range.last; ++n) g_template.commandIds[n] = static_cast<uint16_t>(n);
    struct Standard {
        UINT command, menuId;
    };
    static constexpr Standard standard[] = {
        {DSNCMD_CLEAR, ID_EDIT_CLEAR},    {DSNCMD_CLOSE, ID_FILE_CLOSE},     {DSNCMD_COPY, ID_EDIT_COPY},
        {DSNCMD_CUT, ID_EDIT_CUT},        {DSNCMD_EXIT, ID_APP_EXIT},        {DSNCMD_OPEN, ID_FILE_OPEN},
        {DSNCMD_PASTE, ID_EDIT_PASTE},    {DSNCMD_PRINT, ID_FILE_PRINT},     {DSNCMD_SAVE, ID_FILE_SAVE},
        {DSNCMD_SAVEAS, ID_FILE_SAVE_AS}, {DSNCMD_UNDO, ID_EDIT_UNDO},       {DSNCMD_ABOUT, ID_APP_ABOUT},
        {DSNCMD_PRINTSETUP, ID_FILE_PRINT_SETUP}, {DSNCMD_HELPINDEX, ID_HELP_INDEX},
        {DSNCMD_HELPUSING, ID_HELP_USING}};
    // Runs after the ranges, so a command found in both tables ends with the class library's
    // standard menu id.
    for (const Standard& s : standard) g_template.commandIds[s.command] = static_cast<uint16_t>(s.menuId);
}

void SetHostedHelpFile(const char* name, HWND window) {
    // A null name clears the help file, while a null window leaves the earlier help window in
    // place.
    g_helpFile = name ? name : "";
    if (window) g_helpWindow = window;
}

const char* HostedHelpFile() { return g_helpFile.c_str(); }

BOOL CALLBACK ViewHelpProc(UINT command, DWORD data) {
    return WinHelpA(g_helpWindow, g_helpFile.c_str(), LOWORD(command), data);
}

BOOL LoadReportLibrary() {
    if (!StartCustomControls()) return FALSE;
    g_controlsStarted = true;
    // Loading the library by its own name adds a reference to it, so a host that frees its own
    // reference does not unload code that designer windows still run.
    g_libraryPin = LoadLibraryA(ownFileName().c_str());
    if (!g_libraryPin) return FALSE;
    InitViewCreateTemplate();
    // Overwrites any earlier name, so a host with its own help file must set it after this call.
    SetHostedHelpFile("VELMORA.HLP");
    return TRUE;
}

void FreeReportLibrary(bool processEnding) {
    // Clearing the pin and the flag makes a second call harmless. When the process is ending, only
    // the FreeLibrary call is left out; the controls are still stopped.
    if (g_libraryPin && !processEnding) FreeLibrary(g_libraryPin);
    g_libraryPin = nullptr;
    if (g_controlsStarted) StopCustomControls();
    g_controlsStarted = false;
}
