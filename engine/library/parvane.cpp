// The entry point of parvane.dll: the library's application object starts it when a
// process loads it and stops it when the library is unloaded; its start also starts
// the engine.
#include <windows.h>

#include "clapp.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return CWinApp::DllMain(instance, reason, reserved);
}
