// The host view: a view of the class library that carries one report designer in its
// client area. Menu commands of the host become designer commands and menu states the
// designer's answers; the tool palette follows the view's activation; a derived view
// may hear a selection of the designer's events through its event hook.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"
#include "greportwnd.h"

class CGREReport;
class CGReportView;

// Hears the designer's events as codes 1 to 24; the callee removes its arguments.
using ReportViewEventHook = void(CALLBACK*)(CGReportView* view, uint16_t code);

// View flags (GetViewFlags): the designer's preview bar.
enum : uint32_t {
    GRV_BAR_NO_BUTTONS = 1,
    GRV_NO_PRINTER = 2,
    GRV_NO_CLOSE = 4,
};

// The child id of the Design window in its view.
constexpr UINT GRV_DESIGN_ID = 99;

class CGReportView : public CView {
    DECLARE_DYNCREATE(CGReportView)
public:
    // The report to design: the base gives none (the designer makes its own).
    virtual void GetReportObject(CGREReport** report) { *report = nullptr; }
    // The preview bar's options; the caller clears the word first.
    virtual void GetViewFlags(uint32_t* flags) {}

    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    void OnDraw(HDC) override {}

    // The view's own maps, then the designer's commands, then the document.
    bool OnCmdMsg(UINT id, UINT code = 0) override;
    bool OnUpdateCmdUI(CCmdUI* ui) override;

    BOOL CreateReportWindow();
    // The creation record of this view's designer: the template with the view's flags,
    // its window as host value, and the engine window of the report it designs (kept
    // alive); report receives that report object or null.
    void MakeCreateRecord(DesignCreateRecord& record, CGREReport*& report);
    void SetHelpFile(const char* name);

    CGReportWnd* m_reportWnd = nullptr;
    CGREReport* m_reportObject = nullptr;
    ReportViewEventHook m_eventHook = nullptr;

protected:
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The designer command that a menu id of a host view runs, 0 for none.
UINT DesignerCommandOfMenuId(UINT menuId);
// The view's event hook code of a designer event, 0 for none.
uint16_t DesignerHookCode(UINT event);

// The process-wide creation record of host views, filled by LoadReportLibrary.
const DesignCreateRecord& ViewCreateTemplate();
void InitViewCreateTemplate();
// The help file and window that hosted designers hand WinHelp.
// The help file name; a window given becomes the help window of every view.
void SetHostedHelpFile(const char* name, HWND window = nullptr);
const char* HostedHelpFile();
BOOL CALLBACK ViewHelpProc(UINT command, DWORD data);

// Registers and starts the custom controls, pins the library by its own file name and
// fills the creation template; 0 when a step failed (the template then stays zero).
BOOL LoadReportLibrary();
// Lets the pin go (not while the process ends, when the platform unloads every library
// itself) and stops the custom controls.
void FreeReportLibrary(bool processEnding = false);
