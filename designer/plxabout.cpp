// About: the version lines of the tools library and of the report writer.
#include <windows.h>

#include <cstdio>

#include "gredlg.h"
#include "plxdlgs.h"
#include "plxinst.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

constexpr DWORD kHelpTopic = 1075;
constexpr int IDC_VERSIONS = 1300;

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // DialogBoxParamA hands over the inst pointer from AboutDialog, and lParam carries it in
        // this one message.
        const auto* inst = reinterpret_cast<const DesignerInstance*>(lParam);
        HWND combo = GetDlgItem(dialog, IDC_VERSIONS);
        char version[TOOLS_VERSION_TEXT_SIZE] = {};
        char line[2 * TOOLS_VERSION_TEXT_SIZE] = {};
        HMODULE tools = nullptr;
        // The module is found by an address inside it, so no file name has to match. The reference
        // count stays unchanged, so no FreeLibrary is owed.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&ToolsGetVersionText), &tools);
        ToolsGetVersionText(tools, version);
        std::snprintf(line, sizeof line, "%s, %s", "Fanteska", version);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        // The buffer still holds the tools version. Emptied first, it gives a blank version on the
        // second line if the design window writes nothing.
        version[0] = '\0';
        SendMessageA(inst->design, WM_DSN_GETVERSIONTEXT, sizeof version, reinterpret_cast<LPARAM>(version));
        // The last byte is forced to zero, so an answer that fills the buffer still ends inside it
        // for snprintf.
        version[sizeof version - 1] = '\0';
        std::snprintf(line, sizeof line, "%s, %s", "Parvane.DLL", version);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        ToolsInitDialog(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        break;
    default: break;
    }
    // No record is attached to this dialog, so the property name is null, where BlockProc passes
    // its own.
    return GreDlgCommonMessage(dialog, message, wParam, lParam, nullptr, kHelpTopic);
}

}  // namespace

int AboutDialog(DesignerInstance* inst) {
    const LoopHold<DesignerInstance> loop(inst);
    modalloop::Run(inst->design, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, "PLXDLGAB", inst->design, AboutProc, reinterpret_cast<LPARAM>(inst));
    });
    return 0;
}
