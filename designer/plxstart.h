// The designer's start and stop, called by the library's application object.
#pragma once
#include <windows.h>

// Makes the designer's window classes and shared drawing objects once per process
// (reason 1 only); answers whether the designer is started.
BOOL StartDesigner(HINSTANCE module, DWORD reason);
// Frees the shared objects and lets a later start make them again; 1.
BOOL EndDesigner();
// Unregisters the designer's window classes when the library is unloaded.
void StopDesignerClasses(HINSTANCE module);
// Remakes the brushes in system colours (WM_SYSCOLORCHANGE).
void RemakeSystemColorBrushes();

LRESULT CALLBACK ReportDesignWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
