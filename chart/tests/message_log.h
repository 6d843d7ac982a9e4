// A window that notes the prompts (the class library's set-message-string message) and
// the commands it receives: the parent or owner of the bars and lists under test.
#pragma once
#include <windows.h>

#include <vector>

#include "classlib.h"
#include "hvctl.h"

class MessageLog : public CWnd {
public:
    std::vector<UINT> prompts;
    std::vector<WPARAM> commands;  // the whole first parameter: id and notification code

    bool Make(const RECT& r, CWnd* parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE) {
        return CreateEx(0, ClRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_WINDOW)),
                        "", style, r, parent, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETMESSAGESTRING) {
            prompts.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
