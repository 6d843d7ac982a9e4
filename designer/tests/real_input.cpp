#include "real_input.h"

#include "designer_fixture.h"

namespace dsntest {

namespace {

void Send(INPUT input) {
    SendInput(1, &input, sizeof input);
    Pump();
}

}  // namespace

void PointAt(HWND window, POINT client) {
    ClientToScreen(window, &client);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(client.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(client.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
}

void Button(bool right, bool down) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                             : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    Send(input);
}

void ClickAt(HWND window, POINT client, bool right) {
    PointAt(window, client);
    Button(right, true);
    Button(right, false);
}

void Key(WORD key, bool shift) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    if (shift) {
        input.ki.wVk = VK_SHIFT;
        Send(input);
    }
    input.ki.wVk = key;
    Send(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    Send(input);
    if (shift) {
        input.ki.wVk = VK_SHIFT;
        Send(input);
    }
}

void ClickControlOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetClientRect(control, &r);
    ClickAt(control, {r.right / 2, r.bottom / 2});
}

void SelectAllTyped() {
    Key(VK_END);
    Key(VK_HOME, true);
}

void TypeText(const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = *c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        Send(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send(input);
    }
}

HWND ShownPopupMenu() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

void Chord(WORD modifier, WORD key) {
    // All four in one batch: the key may start a loop of its own (Alt+F4 a question
    // before closing) that must not run with the modifier still held.
    INPUT inputs[4] = {};
    const WORD keys[4] = {modifier, key, key, modifier};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, inputs, sizeof(INPUT));
    Pump();
}

void ClickScreen(POINT screen) {
    // Moved, pressed and released in one batch: a press on a caption button or a menu
    // bar starts a loop of its own that waits for the release, and the release must be
    // there before anything is dispatched.
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    inputs[0].mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
    Pump();
}

POINT CloseBoxOf(HWND frame) {
    RECT r;
    GetWindowRect(frame, &r);
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // From the right edge inwards: the first point of the box, a few pixels into it.
    for (int x = r.right - 2; x > (r.left + r.right) / 2; --x)
        if (SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x - 4, y};
    return POINT{-1, -1};
}

}  // namespace dsntest
