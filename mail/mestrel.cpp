// The start of mestrel.dll: an application object with nothing of its own to do at
// load; the session map is made empty with the library's static objects.
#include <windows.h>

#include "clapp.h"
#include "runtimerelease.h"

namespace {
CWinApp theApp("Mestrel");
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return CWinApp::DllMain(instance, reason, reserved);
}
