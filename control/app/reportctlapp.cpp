// The exports defined here are the library's own.
#define HV_API
#include "reportctlapp.h"

#include "cgrereport.h"
#include "classpalette.h"
#include "customcontrols.h"
#include "gremain.h"
#include "plxstart.h"
#include "reportctl.h"
#include "wendrix.h"

BOOL ReportTextIsDbcs = FALSE;

namespace {

constexpr char kLibraryName[] = "Parvane.DLL";
constexpr UINT ID_APP_EXIT = 0xE141;

// The library's own extra reference, taken at the start so that it stays loaded while
// the process runs; the custom controls are started once more with it.
HMODULE g_reportLibrary = nullptr;
bool g_reportLibraryControls = false;

int LoadReportLibrary() {
    if (!StartCustomControls()) return 0;
    g_reportLibraryControls = true;
    g_reportLibrary = LoadLibraryA(kLibraryName);
    return g_reportLibrary ? 1 : 0;
}

// At the process's end the platform unloads every library itself: the reference is
// not given back from inside the unloading.
void FreeReportLibrary(bool processEnding) {
    if (g_reportLibrary && !processEnding) FreeLibrary(g_reportLibrary);
    g_reportLibrary = nullptr;
    if (g_reportLibraryControls) StopCustomControls();
    g_reportLibraryControls = false;
}

bool g_controlsStarted = false;

CReportCtlApp theApp;

}  // namespace

BEGIN_MESSAGE_MAP(CReportCtlApp, CWinApp)
ON_COMMAND(ID_APP_EXIT, CReportCtlApp::OnAppExit)
END_MESSAGE_MAP()

CReportCtlApp::CReportCtlApp() : CWinApp("Velmora Builder") {
    m_strProfileName = "Report";
    SetRegistryKey("Velmora");
}

BOOL CReportCtlApp::InitInstance() {
    ReportTextIsDbcs = ToolsIsDbcs();
    m_paletteBitmap = LoadBitmapA(m_hInstance, MAKEINTRESOURCEA(HVID_PALETTE_BITMAP));
    if (!m_paletteBitmap) return FALSE;
    if (!StartCustomControls()) return FALSE;
    g_controlsStarted = true;
    // Every process that loaded the library can place the control by its class name.
    if (!RegisterReportCtlClass(m_hInstance)) return FALSE;
    StartReportObjects();
    LoadReportLibrary();
    // The engine: its window class, shared numbers, devices and fonts, pens, brushes
    // and work buffer, once per process. Its failure does not fail the load: the
    // engine keeps it and refuses its windows (and with them every report) while it
    // stands.
    GreEngineStartup(m_hInstance, DLL_PROCESS_ATTACH, nullptr);
    // A designer that cannot start does not fail the library: Design windows then
    // refuse to be created.
    StartDesigner(m_hInstance, DLL_PROCESS_ATTACH);
    return TRUE;
}

int CReportCtlApp::ExitInstance() {
    FreeReportLibrary(m_bProcessEnding);
    if (!m_bProcessEnding) StopDesignerClasses(m_hInstance);
    ClearReportObjectMap();
    if (g_controlsStarted) StopCustomControls();
    g_controlsStarted = false;
    if (m_paletteBitmap) DeleteObject(m_paletteBitmap);
    m_paletteBitmap = nullptr;
    FreeClassPaletteLists();
    UnregisterReportCtlClasses(m_hInstance);
    return CWinApp::ExitInstance();
}

extern "C" HBITMAP WINAPI SWinClassPaletteQueryBitmap(DWORD, DWORD, COLORREF* transparent) {
    if (transparent) *transparent = 255;
    return theApp.m_paletteBitmap;
}

void CReportCtlApp::OnAppExit() {
    EndDesigner();
    GreEngineShutdown(m_hInstance);
}
