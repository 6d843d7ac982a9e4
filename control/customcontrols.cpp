/*
 * Finds the custom-control entry points in quorvel.dll by ordinal at run time and calls them to
 * start and stop the controls.
 */
#include "customcontrols.h"

#include "quorvel.h"

namespace {

template <typename Proc>
Proc quorvelOrdinal(WORD ordinal) {
    // GetModuleHandleA neither loads the DLL nor adds a reference, so it must already be in the
    // process.
    HMODULE quorvel = GetModuleHandleA("quorvel.dll");
    return quorvel ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(quorvel, MAKEINTRESOURCEA(ordinal))))
                   : nullptr;
}

}  // namespace

BOOL StartCustomControls() {
    using Register = BOOL(WINAPI*)(DWORD);
    using Start = BOOL(WINAPI*)();
    // Both entry points are looked up before either is called, so a missing one leaves nothing
    // registered.
    const auto registerClasses = quorvelOrdinal<Register>(33);
    const auto start = quorvelOrdinal<Start>(20);
    // The engine's dialogs are made of these controls: without them the library cannot serve.
    if (!registerClasses || !start || !registerClasses(CTL_CLASSES_ALL)) return FALSE;
    start();
    return TRUE;
}

void StopCustomControls() {
    using Terminate = BOOL(WINAPI*)();
    if (const auto terminate = quorvelOrdinal<Terminate>(29)) terminate();
}
