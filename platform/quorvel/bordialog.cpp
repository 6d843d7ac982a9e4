// The dialog class: a dialog with an etched border inside its client area, and the
// help request that F1 raises.
#include "controls.h"
#include "quorvel.h"

namespace quorvel {
namespace {

// The topic of the help request being answered, while one is.
bool g_asking = false;
DWORD g_topic = 0;
bool g_answered = false;

// The procedure handed to the dialog procedure: it records the topic (there are no help
// files to open).
BOOL CALLBACK helpProc(UINT command, DWORD data) {
    if (!g_asking || command != 1) return FALSE;
    g_topic = data;
    g_answered = true;
    return TRUE;
}

void askForHelp(HWND dialog) {
    if (g_asking) return;
    g_asking = true;
    g_answered = false;
    SendMessageA(dialog, WM_QV_HELP, 0, reinterpret_cast<LPARAM>(&helpProc));
    g_asking = false;
    if (g_answered) SetPropA(dialog, CTL_HELP_TOPIC_PROPERTY, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(g_topic)));
}

}  // namespace

LRESULT CALLBACK borDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HELP:
        askForHelp(window);
        return TRUE;
    case WM_QV_HELP:
        // Only the request this class sends, with its own procedure, reaches the dialog:
        // the procedure in lParam is called by the dialog, so a forged one is refused.
        if (!g_asking || lParam != reinterpret_cast<LPARAM>(&helpProc)) return 0;
        break;
    case WM_PAINT: {
        const LRESULT result = callBase(BaseDialog, window, message, wParam, lParam);
        HDC dc = GetDC(window);
        RECT client;
        GetClientRect(window, &client);
        DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
        ReleaseDC(window, dc);
        return result;
    }
    case WM_NCDESTROY:
        RemovePropA(window, CTL_HELP_TOPIC_PROPERTY);
        break;
    default:
        break;
    }
    return callBase(BaseDialog, window, message, wParam, lParam);
}

}  // namespace quorvel
