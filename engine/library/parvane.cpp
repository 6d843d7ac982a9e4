// The start of parvane.dll. Until the library's application object takes it over,
// loading the library starts the engine, so that a host can create engine windows.
#include <windows.h>

#include "gremain.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        return GreEngineStartup(instance, reason, reserved) ? TRUE : FALSE;
    }
    return TRUE;
}
