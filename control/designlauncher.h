// The designer launcher: a top-level Design window ("Halvern", menu "RepoMenu") over a
// report's engine window, which it leaves alive. The launcher holds a pin on the library
// and a start of the custom controls while its window lives.
#pragma once
#include <windows.h>

#include "classlib.h"
#include "plxdesign.h"

// The launcher's creation record over the engine window: flags 1 and 32, the two host
// words 1, sample data linked, command n on menu id n.
void FillLauncherRecord(DesignCreateRecord& record, HWND engine);

class DesignerLauncherWnd : public CWnd {
public:
    ~DesignerLauncherWnd() override { DestroyDesignerWindow(); }
    // 1 when the Design window came up.
    int CreateDesignerWindow(HWND engine);
    void SendDesignCommand(uint16_t command) { SendMessage(WM_DSN_COMMAND, command, 0); }
    LRESULT SendDesignMessage(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessage(message, wParam, lParam); }
    // The window goes, the pin and the custom controls' start are given back.
    void DestroyDesignerWindow();

    HMODULE m_library = nullptr;

private:
    bool m_controlsStarted = false;
};
