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

}  // namespace dsntest
