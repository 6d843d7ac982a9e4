// Registering the library's window classes, counting its users, and the default
// procedure for the windows that hold its controls.
#include "controls.h"

#include <iterator>

#include "quorvel.h"

namespace quorvel {
namespace {

// Keeps the module handle, the saved system procedures and the user count that the library's
// window classes depend on. DllMain sets the handle, then CtlRegisterClasses walks kClasses and
// registers the rows chosen by the mask, saving the system procedure of each superclassed row in
// g_base. Window procedures later reach that procedure through callBase. A class has to be
// registered before a window of it is created, and the last CtlTerminate unregisters the whole
// table.
HINSTANCE g_module = nullptr;
// Indexed by BaseClass and null until a class with that base is registered. The button classes
// share one slot and store the same system procedure in it.
WNDPROC g_base[BaseCount] = {};
int g_users = 0;

// The plain controls: each one the system class it names, under the library's name.
LRESULT CALLBACK editProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return callBase(BaseEdit, w, m, wp, lp); }
LRESULT CALLBACK comboProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return callBase(BaseCombo, w, m, wp, lp); }
LRESULT CALLBACK listProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return callBase(BaseList, w, m, wp, lp); }
LRESULT CALLBACK buttonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return callBase(BaseButton, w, m, wp, lp); }
LRESULT CALLBACK staticProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return callBase(BaseStatic, w, m, wp, lp); }

struct ClassEntry {
    DWORD bit;
    const char* name;
    const char* base;  // the system class built on, or null for a class of its own
    // Used only when base is set; rows with a null base carry -1, which is not a valid slot.
    int baseIndex;
    WNDPROC proc;
};

const ClassEntry kClasses[] = {
    {CTL_CLASS_BORDIALOG, CTL_CLASS_NAME_BORDIALOG, MAKEINTATOM(0x8002), BaseDialog, borDialogProc},
    {CTL_CLASS_COMMANDBUTTON, CTL_CLASS_NAME_COMMANDBUTTON, "Button", BaseButton, commandButtonProc},
    {CTL_CLASS_EDIT, CTL_CLASS_NAME_EDIT, "Edit", BaseEdit, editProc},
    {CTL_CLASS_COMBOBOX, CTL_CLASS_NAME_COMBOBOX, "ComboBox", BaseCombo, comboProc},
    {CTL_CLASS_LISTBOX, CTL_CLASS_NAME_LISTBOX, "ListBox", BaseList, listProc},
    {CTL_CLASS_CHECKBOX, CTL_CLASS_NAME_CHECKBOX, "Button", BaseButton, buttonProc},
    {CTL_CLASS_RADIOBUTTON, CTL_CLASS_NAME_RADIOBUTTON, "Button", BaseButton, buttonProc},
    {CTL_CLASS_STATIC, CTL_CLASS_NAME_STATIC, "Static", BaseStatic, staticProc},
    {CTL_CLASS_GROUPBOX, CTL_CLASS_NAME_GROUPBOX, "Button", BaseButton, buttonProc},
    {CTL_CLASS_CANVAS, CTL_CLASS_NAME_CANVAS, nullptr, -1, canvasProc},
    {CTL_CLASS_PICTURE, CTL_CLASS_NAME_PICTURE, nullptr, -1, pictureProc},
    {CTL_CLASS_RULER, CTL_CLASS_NAME_RULER, nullptr, -1, rulerProc},
    {CTL_CLASS_TOOLBOX, CTL_CLASS_NAME_TOOLBOX, nullptr, -1, toolBoxProc},
    {CTL_CLASS_PANEL, CTL_CLASS_NAME_PANEL, MAKEINTATOM(0x8002), BaseDialog, panelProc},
    {CTL_CLASS_OPTIONBUTTON, CTL_CLASS_NAME_OPTIONBUTTON, nullptr, -1, optionButtonProc},
};

// Looks under this module's handle, the same one registerOne registers with. This makes repeated
// CtlRegisterClasses calls harmless, as a class already present counts as success.
bool registered(const ClassEntry& entry) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    return GetClassInfoExA(g_module, entry.name, &existing) != 0;
}

bool registerOne(const ClassEntry& entry) {
    if (registered(entry)) return true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (entry.base) {
        // Starting from the system class's own description keeps its styles, cursor and extra
        // window bytes, which its procedure relies on.
        if (!GetClassInfoExA(nullptr, entry.base, &wc)) return false;
        // Saved before the class exists, so the first message of a new window already finds its
        // base.
        g_base[entry.baseIndex] = wc.lpfnWndProc;
    } else {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        // The option button keeps two LONG_PTR values here, which take all 16 bytes in a 64-bit
        // build.
        wc.cbWndExtra = 16;
    }
    wc.cbSize = sizeof wc;
    // A global class can be used by windows that other modules of the process create.
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = entry.proc;
    wc.hInstance = g_module;
    wc.lpszClassName = entry.name;
    wc.lpszMenuName = nullptr;
    wc.hIconSm = nullptr;
    return RegisterClassExA(&wc) != 0;
}

}  // namespace

HINSTANCE module() { return g_module; }

// The index must be a BaseClass value below BaseCount. An empty slot falls back to the default
// window procedure.
LRESULT callBase(int index, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC base = g_base[index];
    return base ? CallWindowProcA(base, window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace quorvel

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        quorvel::g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" {

// One failure does not stop the rest: the remaining rows are still tried and the result is FALSE.
// A mask that matches no row returns TRUE.
BOOL WINAPI CtlRegisterClasses(DWORD classMask) {
    bool all = true;
    for (const auto& entry : quorvel::kClasses)
        if ((classMask & entry.bit) && !quorvel::registerOne(entry)) all = false;
    return all ? TRUE : FALSE;
}

// Counts a user and registers nothing; CtlRegisterClasses is a separate call.
BOOL WINAPI CtlStart(void) {
    ++quorvel::g_users;
    return TRUE;
}

BOOL WINAPI CtlTerminate(void) {
    // An unmatched call is refused, so the count does not go below zero. After two CtlStart calls,
    // the second CtlTerminate is the one that unregisters.
    if (quorvel::g_users <= 0) return FALSE;
    if (--quorvel::g_users == 0)
        for (const auto& entry : quorvel::kClasses) UnregisterClassA(entry.name, quorvel::g_module);
    return TRUE;
}

LRESULT WINAPI CtlDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM && lParam) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn items of other control types go on to the default procedure.
        if (item->CtlType == ODT_LISTBOX || item->CtlType == ODT_COMBOBOX) {
            CtlDrawListItem(item, 0, 0, 0, 0, 0);
            return TRUE;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // extern "C"
