// Faults of code under test caught as failures: while an action runs guarded, an access
// violation or another hardware fault ends it, and the test reports the fault's code
// instead of the test program ending. A fault may leave the code's state broken: a test
// stops after the first one.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace faultguard {

inline void* g_resume[5];
inline volatile bool g_guarding = false;
inline volatile DWORD g_fault = 0;
inline void* volatile g_address = nullptr;

inline bool isFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION: case EXCEPTION_INT_DIVIDE_BY_ZERO: case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW: case EXCEPTION_IN_PAGE_ERROR: case 0xC0000374:  // heap corruption
        return true;
    default:
        return false;
    }
}

inline LONG CALLBACK onException(EXCEPTION_POINTERS* info) {
    if (!g_guarding || !isFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    g_guarding = false;
    g_fault = info->ExceptionRecord->ExceptionCode;
    g_address = info->ExceptionRecord->ExceptionAddress;
    __builtin_longjmp(g_resume, 1);
}

}  // namespace faultguard

// The handler, installed while this lives.
class FaultGuard {
public:
    FaultGuard() : handler_(AddVectoredExceptionHandler(1, faultguard::onException)) {}
    ~FaultGuard() { RemoveVectoredExceptionHandler(handler_); }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

private:
    PVOID handler_;
};

// Runs the action under a live FaultGuard; the fault's code when it faulted, else 0.
__attribute__((noinline)) inline DWORD Guarded(void (*action)(void*), void* user) {
    faultguard::g_fault = 0;
    if (__builtin_setjmp(faultguard::g_resume) == 0) {
        faultguard::g_guarding = true;
        action(user);
        faultguard::g_guarding = false;
    }
    return faultguard::g_fault;
}

// Where the last fault happened: the module's file name and the offset in it.
inline std::string FaultPlace() {
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(faultguard::g_address), &module))
        GetModuleFileNameA(module, name, sizeof name);
    char text[MAX_PATH + 32];
    std::snprintf(text, sizeof text, "%s+0x%llx", name,
                  static_cast<unsigned long long>(static_cast<char*>(faultguard::g_address) -
                                                  reinterpret_cast<char*>(module)));
    return text;
}

// The same for any callable.
template <typename F>
DWORD GuardedCall(F& f) {
    return Guarded([](void* user) { (*static_cast<F*>(user))(); }, &f);
}
