// Starting the application under design in a process of its own.
#include <cstring>
#include <string>
#include <vector>

#include "kit.h"
#include "bastreltest.h"

namespace {

// Starts a command line as a child process without waiting for it, and keeps what was asked for
// under one mutex. A start is noted before the process is made, so a failed attempt counts too,
// and BastrelTestLastStart reads back the count and the latest command.
struct Launches {
    std::mutex lock;
    LONG state = 0;
    LONG asked = 0;
    std::string last;
};

Launches& launches() {
    static Launches l;
    return l;
}

}  // namespace

extern "C" BOOL WINAPI BastrelSetLaunchState(LONG launching) {
    Launches& l = launches();
    std::lock_guard guard(l.lock);
    l.state = launching;
    return TRUE;
}

extern "C" BOOL WINAPI BastrelProgramStart(LPCSTR command, LONG, LONG show, LONG* result) {
    if (result) *result = 0;
    if (!command || !*command) return FALSE;
    {
        Launches& l = launches();
        std::lock_guard guard(l.lock);
        ++l.asked;
        l.last = command;
    }
    // CreateProcessA takes the command line through a non-const pointer, so it gets a copy of its
    // own, terminator included.
    std::vector<char> line(command, command + std::strlen(command) + 1);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show ? SW_SHOWNORMAL : SW_HIDE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return FALSE;
    if (result) *result = static_cast<LONG>(process.dwProcessId);
    // Closing the handles doesn't end the process; the caller is left with its id.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

extern "C" LONG WINAPI BastrelTestLastStart(HostString* command) {
    Launches& l = launches();
    std::lock_guard guard(l.lock);
    if (command) bastrel::fillString(command, l.last);
    return l.asked;
}
