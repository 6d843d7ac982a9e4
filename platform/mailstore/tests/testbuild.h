// The messaging library's test build (bin/testing/mapi32.dll, beside the test programs'
// folder): the store with the steps at which a test stops, kills or fails a program,
// and the counts of what it holds. A test program loads it by its path before anything
// loads "mapi32.dll" by name, so that the mail library binds this one.
#pragma once
#include <windows.h>

#include <string>

// Buffers handed out and not yet given back to MAPIFreeBuffer.
typedef LONG(WINAPI* MailStoreOpenBuffersProc)(void);
// Calls of the twelve entries since the library was loaded.
typedef LONG(WINAPI* MailStoreCallsProc)(void);
// Sessions logged on and not yet logged off.
typedef LONG(WINAPI* MailStoreSessionsProc)(void);
// Listings of a folder made since the library was loaded.
typedef LONG(WINAPI* MailStoreListingsProc)(void);

// The folder of the running program, without a trailing separator.
inline std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n < sizeof path ? n : 0);
    return folder.substr(0, folder.find_last_of('\\'));
}

inline HMODULE LoadTestBuild() { return LoadLibraryA((ProgramFolder() + "\\testing\\mapi32.dll").c_str()); }

// Steps of the test build a test waits at (VELMORA_MAILSTORE_STEP): the events and the
// name of the step a program stands at, made under a base name of this program's own.
class StepWatch {
public:
    explicit StepWatch(const std::string& base)
        : base_(base),
          paused_(CreateEventA(nullptr, FALSE, FALSE, (base + "-paused").c_str())),
          go_(CreateEventA(nullptr, FALSE, FALSE, (base + "-go").c_str())),
          mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256, (base + "-name").c_str())),
          view_(mapping_ ? static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 256)) : nullptr) {}
    ~StepWatch() {
        if (view_) UnmapViewOfFile(view_);
        for (HANDLE h : {paused_, go_, mapping_})
            if (h) CloseHandle(h);
    }
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;
    bool ready() const { return paused_ && go_ && view_; }
    // The value of VELMORA_MAILSTORE_STEP that stops at the steps whose name begins so.
    std::string Variable(const std::string& start) const { return base_ + "|" + start; }
    // Waits until the program stands at a step (false when it ended first, or after a
    // while): the step's name is then Name().
    bool Paused(HANDLE program, DWORD ms = 120000) const {
        const HANDLE both[2] = {paused_, program};
        return WaitForMultipleObjects(program ? 2 : 1, both, FALSE, ms) == WAIT_OBJECT_0;
    }
    std::string Name() const { return view_ ? std::string(view_) : std::string(); }
    void Go() const { SetEvent(go_); }

private:
    std::string base_;
    HANDLE paused_, go_, mapping_;
    const char* view_;
};
