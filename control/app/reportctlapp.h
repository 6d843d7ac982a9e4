// The report writer library's application object: its start when a process loads
// parvane.dll, its stop when the library is unloaded, its exit and context-help
// commands.
#pragma once
#include <windows.h>

#include "classlib.h"

class CReportCtlApp : public CWinApp {
public:
    CReportCtlApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The exit command: the designer's and the engine's shared drawing objects go.
    void OnAppExit();
    // The context-help command: there is no help on topics.
    void OnContextHelp();

    // The class palette's picture in the host's tool palette (resource 1116).
    HBITMAP m_paletteBitmap = nullptr;

    DECLARE_MESSAGE_MAP()
};

// Read once at the start: whether the system's text uses double-byte characters.
extern BOOL ReportTextIsDbcs;
// The stock null brush, taken at the start.
extern HBRUSH ReportNullBrush;
// The module that strings are loaded from: none while the engine starts, then the library.
extern HINSTANCE ReportStringModule;
