/*
 * Registers and starts the control classes of quorvel.dll when the process already has it loaded,
 * and terminates them at the end. Functions are looked up by ordinal on each call, so no pointer
 * is kept.
 */
#include "customcontrols.h"

namespace {

constexpr DWORD kAllClasses = 0x3FFFFF;

template <typename Proc>
Proc quorvelOrdinal(WORD ordinal) {
    HMODULE quorvel = GetModuleHandleA("quorvel.dll");
    return quorvel ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(quorvel, MAKEINTRESOURCEA(ordinal))))
                   : nullptr;
}

}  // namespace

BOOL StartCustomControls() {
    using Register = BOOL(WINAPI*)(DWORD);
    using Start = BOOL(WINAPI*)();
    const auto registerClasses = quorvelOrdinal<Register>(33);
    // Without the library or its ordinal 33 the start still succeeds; only a refused registration
    // fails it.
    if (!registerClasses) return TRUE;
    if (!registerClasses(kAllClasses)) return FALSE;
    if (const auto start = quorvelOrdinal<Start>(20)) start();
    return TRUE;
}

void StopCustomControls() {
    using Terminate = BOOL(WINAPI*)();
    if (!quorvelOrdinal<BOOL(WINAPI*)(DWORD)>(33)) return;
    if (const auto terminate = quorvelOrdinal<Terminate>(29)) terminate();
}
