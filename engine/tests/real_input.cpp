/*
 * Turns clicks and keystrokes into SendInput calls, then handles what they cause on the calling
 * thread. Queued messages pass through a dialog-aware loop until a short wait brings nothing new
 * or the rounds run out. Keys go wherever the focus is, so a click has to come before the typing
 * meant for a control.
 */
#include "real_input.h"

#include <cstring>

namespace {

bool isDialog(HWND window) {
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::strcmp(cls, "#32770") == 0 || std::strcmp(cls, "QvCtrlBorDialog") == 0;
}

bool handleQueued() {
    bool any = false;
    MSG message;
    // The cap of 10000 ends the loop even if handling keeps putting new messages in the queue.
    for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        any = true;
        const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        // A message that IsDialogMessageA has taken is already processed; dispatching it as well
        // would handle it twice.
        if (root && isDialog(root) && IsDialogMessageA(root, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return any;
}

void send(INPUT input) {
    SendInput(1, &input, sizeof input);
    HandleInput();
}

}  // namespace

void HandleInput() {
    handleQueued();
    // Input reaches the queue through the server: a few short waits for the rest.
    for (int round = 0; round < 5; ++round) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT) != WAIT_OBJECT_0) break;
        handleQueued();
    }
}

void ClickControl(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetWindowRect(control, &r);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen: at 1920 pixels wide, a
    // centre of 960 gives 32768 + 1 = 32769.
    input.mi.dx = MulDiv((r.left + r.right) / 2, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv((r.top + r.bottom) / 2, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(input);
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    send(input);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send(input);
}

void TypeKeys(const std::string& text) {
    for (const char c : text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        // Without the unsigned cast, a negative char such as 0xE9 would sign-extend to 0xFFE9.
        input.ki.wScan = static_cast<unsigned char>(c);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        SendInput(1, &input, sizeof input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
    }
    HandleInput();
}

void PressKey(WORD key, bool shift) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    if (shift) {
        input.ki.wVk = VK_SHIFT;
        SendInput(1, &input, sizeof input);
    }
    input.ki.wVk = key;
    SendInput(1, &input, sizeof input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    if (shift) {
        // dwFlags still holds KEYEVENTF_KEYUP here, so this releases Shift.
        input.ki.wVk = VK_SHIFT;
        SendInput(1, &input, sizeof input);
    }
    HandleInput();
}

void SelectAllOf(HWND dialog, int id) {
    ClickControl(dialog, id);
    PressKey(VK_END);
    PressKey(VK_HOME, true);
}
