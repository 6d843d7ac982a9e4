// The exports defined here are the library's own.
#define HV_API
#include "reportctlapp.h"

#include "cgrereport.h"
#include "classpalette.h"
#include "customcontrols.h"
#include "designframe.h"
#include "greportview.h"
#include "gremain.h"
#include "plxstart.h"
#include "reportctl.h"
#include "wendrix.h"
#include "modalloop.h"

BOOL ReportTextIsDbcs = FALSE;
HBRUSH ReportNullBrush = nullptr;
HINSTANCE ReportStringModule = nullptr;

namespace {

constexpr UINT ID_APP_EXIT = 0xE141, ID_CONTEXT_HELP = 0xE145;

bool g_controlsStarted = false;

CReportCtlApp theApp;

}  // namespace

BEGIN_MESSAGE_MAP(CReportCtlApp, CWinApp)
ON_COMMAND(ID_APP_EXIT, CReportCtlApp::OnAppExit)
ON_COMMAND(ID_CONTEXT_HELP, CReportCtlApp::OnContextHelp)
END_MESSAGE_MAP()

CReportCtlApp::CReportCtlApp() : CWinApp("Velmora Builder") {
    m_strProfileName = "Report";
    SetRegistryKey("Velmora");
}

BOOL CReportCtlApp::InitInstance() {
    ReportTextIsDbcs = ToolsIsDbcs();
    ReportNullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    m_paletteBitmap = LoadBitmapA(m_hInstance, MAKEINTRESOURCEA(HVID_PALETTE_BITMAP));
    if (!m_paletteBitmap) return FALSE;
    if (!StartCustomControls()) return FALSE;
    g_controlsStarted = true;
    // Every process that loaded the library can place the control by its class name.
    if (!RegisterReportCtlClass(m_hInstance)) return FALSE;
    StartReportObjects();
    // The library's pin on itself and the hosted designers' template; the start goes
    // on whatever it answers.
    LoadReportLibrary();
    // A template that cannot be made is left out: the in-place designer then does not open.
    if (CDocTemplate* design = MakeReportDesignTemplate()) AddDocTemplate(design);
    // The engine: its window class, shared numbers, devices and fonts, pens, brushes
    // and work buffer, once per process. Its failure does not fail the load: the
    // engine keeps it and refuses its windows (and with them every report) while it
    // stands.
    GreEngineStartup(m_hInstance, DLL_PROCESS_ATTACH, nullptr);
    // A designer that cannot start does not fail the library: Design windows then
    // refuse to be created.
    ReportStringModule = nullptr;
    StartDesigner(m_hInstance, DLL_PROCESS_ATTACH);
    ReportStringModule = m_hInstance;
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

void CReportCtlApp::OnContextHelp() {
    CString caption;
    caption.LoadString(1131);
    const HWND owner = GetActiveWindow();
    modalloop::Run(owner, IDOK, [&] {
        return MessageBoxA(owner, "Sorry, the help on this topic is not available yet.", caption, MB_OK);
    });
}
