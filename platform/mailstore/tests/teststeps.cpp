// The test build's steps and counts (the library that hosts load has neither).
//
// VELMORA_MAILSTORE_STEP=<base>[|<start>]: at each step whose name begins with <start>
// (every step without one) the step's name is written into the file mapping
// "<base>-name" (when a test made one), the event "<base>-paused" is set and the step
// waits, 30 s at most, for "<base>-go": the test then looks at the store, works beside
// the program, or kills it there. Without the events nothing waits.
// VELMORA_MAILSTORE_FAIL=<start>: every step whose name begins with it fails.
#include <windows.h>

#include <cstring>
#include <string>

#include "buffers.h"
#include "storecounts.h"
#include "storesteps.h"

namespace mailstore {

namespace {

bool Begins(const char* name, const std::string& start) { return std::strncmp(name, start.c_str(), start.size()) == 0; }

std::string Variable(const char* name) {
    char value[512];
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

}  // namespace

bool Step(const char* name) {
    const std::string fail = Variable("VELMORA_MAILSTORE_FAIL");
    if (!fail.empty() && Begins(name, fail)) return false;
    const std::string step = Variable("VELMORA_MAILSTORE_STEP");
    if (step.empty()) return true;
    const size_t bar = step.find('|');
    const std::string base = step.substr(0, bar);
    if (bar != std::string::npos && !Begins(name, step.substr(bar + 1))) return true;
    if (const HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, (base + "-name").c_str())) {
        if (char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 256))) {
            lstrcpynA(view, name, 256);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    const HANDLE paused = OpenEventA(EVENT_MODIFY_STATE, FALSE, (base + "-paused").c_str());
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, (base + "-go").c_str());
    if (paused && go) {
        SetEvent(paused);
        WaitForSingleObject(go, 30000);
    }
    if (paused) CloseHandle(paused);
    if (go) CloseHandle(go);
    return true;
}

}  // namespace mailstore

extern "C" {

// Buffers handed out and not yet given back to MAPIFreeBuffer.
LONG WINAPI MailStoreOpenBuffers() { return mailstore::OpenBuffers(); }
// Calls of the twelve entries since the library was loaded.
LONG WINAPI MailStoreCalls() { return mailstore::CallsMade(); }
// Sessions logged on and not yet logged off.
LONG WINAPI MailStoreSessions() { return mailstore::SessionsOpen(); }
// Listings of a folder made since the library was loaded.
LONG WINAPI MailStoreListings() { return mailstore::ListingsMade(); }

}  // extern "C"
