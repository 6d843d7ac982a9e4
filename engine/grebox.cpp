// List and combo boxes filled by the engine.
#include "grebox.h"

#include "wendrix.h"

// Empties, fills and recognises list and combo boxes, and loads strings; the caller's combo flag
// must match the window, since the two classes take different messages.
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
    char name[32] = {};
    return GetClassNameA(box, name, sizeof name) > 0 && lstrcmpiA(name, "ComboBox") == 0;
}

void GreLoadString(HINSTANCE instance, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    // A missing string leaves the buffer empty instead of with its earlier content.
    if (LoadStringA(instance, id, buffer, size) <= 0) buffer[0] = '\0';
}
