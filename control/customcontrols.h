// The custom-controls library's start and stop, bound by ordinal from quorvel.dll.
#pragma once
#include <windows.h>

// CtlRegisterClasses (ordinal 33) with every class, then CtlStart (ordinal 20): FALSE
// when the library lacks them or the classes cannot be registered.
BOOL StartCustomControls();
// CtlTerminate (ordinal 29): one stop for each start.
void StopCustomControls();
