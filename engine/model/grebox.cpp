// List and combo boxes filled by the engine.
#include "grebox.h"

#include "wendrix.h"

bool GreBoxReset(HWND box, bool combo) {
    if (!box || !IsWindow(box)) return false;
    SendMessageA(box, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    return true;
}

void GreBoxAdd(HWND box, bool combo, const char* text) {
    if (combo)
        ToolsComboAddString(box, text ? text : "");
    else
        ToolsListAddString(box, text ? text : "");
}

bool GreIsComboBox(HWND box) {
    // The system's combo box, or a class built on it under a name ending the same way
    // (the custom controls' "QvCtrlComboBox").
    char name[64] = {};
    const int length = GetClassNameA(box, name, sizeof name);
    constexpr int suffix = 8;  // "ComboBox"
    return length >= suffix && lstrcmpiA(name + length - suffix, "ComboBox") == 0;
}

void GreLoadString(HINSTANCE instance, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    if (LoadStringA(instance, id, buffer, size) <= 0) buffer[0] = '\0';
}
