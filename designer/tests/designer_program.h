// The report designer for a user (report_designer.exe) run as its own program over a
// report file, found by its own process: other programs of the same Wine session (another
// test's designer) are never taken for it. Every wait is for a condition, with a bound.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace dsntest {

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string FileBytesOf(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

class DesignerProgram {
public:
    // The program's menu ids are its designer commands from 1000 on.
    static constexpr UINT kMenuBase = 1000;

    explicit DesignerProgram(const std::string& report) {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string folder = self;
        folder.erase(folder.find_last_of('\\') + 1);
        std::string command = "\"" + folder + "report_designer.exe\" \"" + report + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                            &process))
            return;
        WaitForInputIdle(process.hProcess, 30000);
        frame = WaitFor([this] { return OwnWindow("VelmoraReportDesignerFrame", nullptr); }, 15000);
    }
    ~DesignerProgram() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 10000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    DesignerProgram(const DesignerProgram&) = delete;
    DesignerProgram& operator=(const DesignerProgram&) = delete;

    // A menu command of the program, as its menu gives it; answered once the program
    // handled it.
    void command(UINT designerCommand) const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(frame, WM_COMMAND, kMenuBase + designerCommand, 0, SMTO_NORMAL, 20000, &ignored);
    }

    // A shown top-level window of this program's process: of the class, or with the
    // title, given (null: any).
    HWND OwnWindow(const char* className, const char* title) const {
        Search search = {process.dwProcessId, className, title, nullptr};
        EnumWindows(Matches, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The program's box of that title once shown, brought in front of the user so that
    // keys reach it; null when it did not come within the bound or `gone` turned true.
    template <typename Gone>
    HWND BoxInFront(const char* title, Gone&& gone, DWORD boundMs = 10000) const {
        const HWND box = WaitFor([&]() -> HWND { return gone() ? HWND(-1) : OwnWindow(nullptr, title); }, boundMs);
        if (!box || box == HWND(-1)) return nullptr;
        SetForegroundWindow(box);
        WaitFor([box]() -> HWND { return GetForegroundWindow() == box && IsWindowEnabled(box) ? box : nullptr; },
                boundMs);
        return box;
    }

    PROCESS_INFORMATION process{};
    HWND frame = nullptr;

private:
    struct Search {
        DWORD process;
        const char *className, *title;
        HWND found;
    };
    static BOOL CALLBACK Matches(HWND window, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->process || !IsWindowVisible(window)) return TRUE;
        char text[256] = {};
        if (s->className && (!GetClassNameA(window, text, sizeof text) || lstrcmpA(text, s->className))) return TRUE;
        if (s->title && (!GetWindowTextA(window, text, sizeof text) || lstrcmpA(text, s->title))) return TRUE;
        s->found = window;
        return FALSE;
    }

    // The condition's window once it holds, polled until the bound; null after it.
    template <typename Condition>
    static HWND WaitFor(Condition&& condition, DWORD boundMs) {
        const DWORD start = GetTickCount();
        for (;;) {
            if (const HWND found = condition()) return found;
            if (GetTickCount() - start >= boundMs) return nullptr;
            Sleep(20);
        }
    }
};

}  // namespace dsntest
