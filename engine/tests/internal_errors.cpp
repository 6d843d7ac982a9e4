#include "internal_errors.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findBox(HWND w, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char caption[32] = {};
    GetWindowTextA(w, caption, sizeof caption);
    if (pid == s->process && IsWindowVisible(w) && std::string(caption) == "Velmora") {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::vector<std::string> CaptureInternalErrors(const std::function<void()>& action) {
    std::vector<std::string> texts;
    std::mutex lock;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            Search s{GetCurrentProcessId(), nullptr};
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&s));
            if (s.found) {
                char text[256] = {};
                // The message text is the box's static control 0xFFFF.
                GetDlgItemTextA(s.found, 0xFFFF, text, sizeof text);
                {
                    std::lock_guard<std::mutex> g(lock);
                    texts.emplace_back(text);
                }
                SendMessageA(s.found, WM_COMMAND, IDOK, 0);
                // Wait for it to go, so it is not read twice.
                for (int i = 0; i < 200 && IsWindow(s.found) && IsWindowVisible(s.found); ++i) Sleep(5);
            } else {
                Sleep(5);
            }
        }
    });
    action();
    done = true;
    watcher.join();
    return texts;
}
