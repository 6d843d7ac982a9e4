// The start of parvane.dll. Until the library's application object takes it over,
// loading the library starts the custom controls (the engine's dialogs are made of
// them) and the engine, so that a host can create engine windows and open dialogs.
#include <windows.h>

#include "gremain.h"
#include "quorvel.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        if (!CtlRegisterClasses(CTL_CLASSES_ALL)) return FALSE;
        CtlStart();
        return GreEngineStartup(instance, reason, reserved) ? TRUE : FALSE;
    }
    if (reason == DLL_PROCESS_DETACH && !reserved) CtlTerminate();
    return TRUE;
}
