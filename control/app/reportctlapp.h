// The report writer library's application object: its start when a process loads
// parvane.dll, its stop when the library is unloaded, and its exit command.
#pragma once
#include <windows.h>

#include "classlib.h"

class CReportCtlApp : public CWinApp {
public:
    CReportCtlApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The exit command: the engine's shared drawing objects and work buffer go.
    void OnAppExit();

    // The class palette's picture in the host's tool palette (resource 1116).
    HBITMAP m_paletteBitmap = nullptr;

    DECLARE_MESSAGE_MAP()
};

// Read once at the start: whether the system's text uses double-byte characters.
extern BOOL ReportTextIsDbcs;
