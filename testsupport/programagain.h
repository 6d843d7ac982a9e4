// Tests of programs working at once: this test program started again, running only the
// tests of the filter, as another program beside it. What its part is it learns from the
// environment it inherits (set before the start).
#pragma once
#include <windows.h>

#include <string>

// The process and its first thread (the caller closes both); false when it could not
// be started.
inline bool StartThisProgramAgain(const char* filter, PROCESS_INFORMATION& process) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return false;
    std::string command = std::string("\"") + path + "\" --gtest_filter=" + filter;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    process = PROCESS_INFORMATION{};
    return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != 0;
}

// This test program run again with one variable of its environment set for it (its
// part), waited for until it ends; its exit code, 2 when it ran past `longestMs` (it is
// ended then) and -1 when it could not be started.
inline DWORD RunThisProgramAgain(const char* filter, const char* variable, const char* value, DWORD longestMs) {
    SetEnvironmentVariableA(variable, value);
    PROCESS_INFORMATION process;
    const bool started = StartThisProgramAgain(filter, process);
    SetEnvironmentVariableA(variable, nullptr);
    if (!started) return static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, longestMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 2);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}
