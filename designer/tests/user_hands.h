// A user's hands while the test's own thread sits in a modal loop (a menu, a message box,
// a file dialog): steps run on a thread of their own, in order, each waiting with a bound
// for the window it acts on, then giving real mouse or key input to it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dsntest {

struct HandStep {
    std::string what;                    // named when its window never comes
    std::function<HWND()> window;        // the window the step waits for; null while none
    std::function<void(HWND)> act;       // the input given to it
};

class Hands {
public:
    explicit Hands(std::vector<HandStep> steps);
    // Waits for the steps' end (bounded): every step left is then missed.
    ~Hands();
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;
    // Dispatches the test thread's messages until every step ran or one was missed.
    void Finish();
    // The steps whose window never came, named.
    const std::vector<std::string>& missed() const { return missed_; }

private:
    static DWORD WINAPI Run(void* self);
    std::vector<HandStep> steps_;
    std::vector<std::string> missed_;
    HANDLE thread_ = nullptr;
    DWORD owner_;
};

// Windows a step waits for: the shown top-level window whose title begins so; a popup
// menu shown; the dialog in front (a common dialog or one of the designer's own); the
// file dialog in front (a window with a file name box).
HWND ShownTitled(const char* title);
HWND ShownMenu();
HWND DialogInFront();
HWND FileDialogInFront();
// Input a step gives: a button of a dialog clicked; a key.
void ClickButton(HWND dialog, int id);

}  // namespace dsntest
