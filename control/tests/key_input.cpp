#include "key_input.h"

#include <vector>

namespace {

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (key == VK_DELETE || key == VK_INSERT) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

bool handleQueued() {
    bool any = false;
    MSG message;
    for (int i = 0; i < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        any = true;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return any;
}

}  // namespace

void HandleWaitingMessages() {
    handleQueued();
    // Input reaches the queue through the server: a few short waits for the rest.
    for (int round = 0; round < 5; ++round) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT) != WAIT_OBJECT_0) break;
        handleQueued();
    }
}

void PressKey(std::initializer_list<WORD> modifiers, WORD key) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) inputs.push_back(keyInput(m, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    for (auto m = modifiers.end(); m != modifiers.begin();) inputs.push_back(keyInput(*--m, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    HandleWaitingMessages();
}

void FocusOn(HWND top, HWND child) {
    SetForegroundWindow(top);
    SetActiveWindow(top);
    SetFocus(child ? child : top);
    HandleWaitingMessages();
}
