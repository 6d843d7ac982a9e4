/*
 * Builds keyboard and mouse events, sends each gesture with one SendInput call and then handles
 * this thread's messages so that its effects have happened on return. Clicks are drags with equal
 * ends, and all gestures share the same bounded message loop. The target window must already have
 * the focus or lie under the pointer.
 */
#include "key_input.h"

#include <vector>

namespace {

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // Delete and Insert share their scan codes with keypad keys; the extended flag marks the
    // separate ones.
    if (key == VK_DELETE || key == VK_INSERT) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

bool handleQueued(HWND dialog) {
    bool any = false;
    MSG message;
    for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        any = true;
        // A quit stays waiting for the loop that is to end on it (the host's own loop).
        if (message.message == WM_QUIT) {
            // PM_REMOVE has taken the quit off the queue, so it is posted again. Returning at once
            // keeps the loop from fetching it over and over.
            PostQuitMessage(static_cast<int>(message.wParam));
            return any;
        }
        if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return any;
}

}  // namespace

void HandleWaitingMessages(HWND dialog) {
    handleQueued(dialog);
    // Input reaches the queue through the server: a few short waits for the rest.
    for (int round = 0; round < 5; ++round) {
        // Stops at the first 30 ms without input, after five rounds at most.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT) != WAIT_OBJECT_0) break;
        handleQueued(dialog);
    }
}

void PressKeyIn(HWND dialog, std::initializer_list<WORD> modifiers, WORD key) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) inputs.push_back(keyInput(m, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    // Releases in reverse order: Ctrl, Shift down becomes Shift, Ctrl up.
    for (auto m = modifiers.end(); m != modifiers.begin();) inputs.push_back(keyInput(*--m, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    HandleWaitingMessages(dialog);
}

void PressKey(std::initializer_list<WORD> modifiers, WORD key) { PressKeyIn(nullptr, modifiers, key); }

void DragOnScreen(POINT from, POINT to) {
    auto at = [](POINT point, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute coordinates span 0 to 65535. The added 1 offsets rounding: x 100 on a 1920
        // screen gives 3413, which maps back to 99.99, while 3414 gives 100.02.
        input.mi.dx = MulDiv(point.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(point.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    };
    const POINT halfway = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    INPUT inputs[] = {at(from, 0), at(from, MOUSEEVENTF_LEFTDOWN), at(halfway, 0), at(to, 0),
                      at(to, MOUSEEVENTF_LEFTUP)};
    SendInput(sizeof inputs / sizeof inputs[0], inputs, sizeof(INPUT));
    HandleWaitingMessages();
}

void ClickAtScreen(POINT screen) { DragOnScreen(screen, screen); }

void ClickAt(HWND window, POINT client) {
    ClientToScreen(window, &client);
    ClickAtScreen(client);
}

void FocusOn(HWND top, HWND child) {
    SetForegroundWindow(top);
    SetActiveWindow(top);
    SetFocus(child ? child : top);
    HandleWaitingMessages();
}
