/*
 * Gives real input from a helper thread while the thread that made the Hands object dispatches
 * messages or sits in a modal loop. The constructor starts the helper, which takes the steps in
 * order: poll for the window, let it settle, act on it. The first window that stays away ends the
 * run and its step is named in missed_. Finish waits for the helper, so it belongs before a read
 * of missed_.
 */
#include "user_hands.h"

#include <cstring>

#include "designer_fixture.h"
#include "real_input.h"

namespace dsntest {

namespace {

constexpr DWORD kStepBound = 15000;

struct Titled {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data) {
    auto* t = reinterpret_cast<Titled*>(data);
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    // Only the start of the title has to match, so "Save" also finds "Save Report File". The first
    // match ends the enumeration.
    if (IsWindowVisible(window) && std::strncmp(text, t->title, std::strlen(t->title)) == 0) {
        t->found = window;
        return FALSE;
    }
    return TRUE;
}

// A missed step lets go of what holds the test's thread: its dialogs are cancelled and
// a menu is closed, so that the test ends and reports the miss.
BOOL CALLBACK CancelDialog(HWND window, LPARAM) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && std::strcmp(name, "#32770") == 0) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

}  // namespace

Hands::Hands(std::vector<HandStep> steps) : steps_(std::move(steps)), owner_(GetCurrentThreadId()) {
    // Started in the body, after the initialiser list, because Run reads steps_ and owner_.
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

Hands::~Hands() { Finish(); }

DWORD WINAPI Hands::Run(void* self) {
    auto* h = static_cast<Hands*>(self);
    for (HandStep& step : h->steps_) {
        const DWORD start = GetTickCount();
        HWND window = nullptr;
        while (!(window = step.window()) && GetTickCount() - start < kStepBound) Sleep(30);
        if (!window) {
            h->missed_.push_back(step.what + ": its window did not come within " +
                                 std::to_string(kStepBound / 1000) + " s");
            // The dialogs belong to the test's thread, so they are looked up by owner_ and not by
            // this thread's id.
            EnumThreadWindows(h->owner_, CancelDialog, 0);
            for (int i = 0; i < 3 && ShownPopupMenu(); ++i) Key(VK_ESCAPE);
            return 0;
        }
        // The window shown and taking input before the hands move.
        Sleep(150);
        step.act(window);
    }
    return 0;
}

void Hands::Finish() {
    if (!thread_) return;
    const DWORD start = GetTickCount();
    // The bound gives each step its full wait plus 5 s: three steps make 3 * 15000 + 5000 = 50000
    // ms. The 50 ms timeout keeps the bound checked while no message arrives.
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           GetTickCount() - start < steps_.size() * kStepBound + 5000)
        Pump();
    Pump();
    CloseHandle(thread_);
    // Null marks the wait as done, so the destructor's call after an explicit Finish returns at
    // once.
    thread_ = nullptr;
}

HWND ShownTitled(const char* title) {
    Titled t = {title, nullptr};
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&t));
    return t.found;
}

HWND ShownMenu() { return ShownPopupMenu(); }

HWND DialogInFront() {
    HWND front = GetForegroundWindow();
    char name[32] = {};
    if (!front || !IsWindowVisible(front) || !GetClassNameA(front, name, sizeof name)) return nullptr;
    return std::strcmp(name, "#32770") == 0 || std::strcmp(name, "QvCtrlBorDialog") == 0 ? front : nullptr;
}

HWND FileDialogInFront() {
    HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front)) return nullptr;
    return GetDlgItem(front, 0x47C) || GetDlgItem(front, 0x480) ? front : nullptr;
}

void ClickButton(HWND dialog, int id) {
    RECT r;
    if (HWND button = GetDlgItem(dialog, id); button && GetWindowRect(button, &r))
        ClickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace dsntest
