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
