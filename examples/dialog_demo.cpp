// A host program that shows the editing side of the report writer: it builds the
// grouped orders report through the engine window of parvane.dll and opens the
// engine's Format Line and Format Input Items dialogs over it, as the designer does.
// Each dialog, once painted, is captured from the screen into a PNG picture and then
// cancelled, so nothing in the report changes.
//
// Usage: dialog_demo [output folder]   (default: the current folder)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orders_report.h"
#include "dib_capture.h"
#include "png_writer.h"

namespace {

std::string g_picture;  // where the dialog now open is to be written
bool g_saved = false;

// The dialog on screen: the thread's active top-level window.
HWND openDialog() {
    HWND active = GetActiveWindow();
    return active && IsWindowVisible(active) ? active : nullptr;
}

bool capture(HWND dialog, const std::string& path) {
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    const std::vector<uint8_t> rgb = CaptureRgb(screen, r.left, r.top, width, height);
    ReleaseDC(nullptr, screen);
    if (rgb.empty()) return false;
    return png::Write(path, width, height, rgb);
}

// Runs inside the dialog's own message loop: once it stands painted on the screen it is
// captured and cancelled.
void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = openDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    for (int round = 0; round < 10; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(30);
    }
    g_saved = capture(dialog, g_picture);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool show(const orders::Report& report, UINT message, uint32_t object, const std::string& path, const char* what) {
    g_picture = path;
    g_saved = false;
    SetTimer(nullptr, 0, 400, onTimer);
    report.send(message, 0, object);
    std::printf("%s: %s\n", what, g_saved ? path.c_str() : "not captured");
    return g_saved;
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    const std::string folder = argc > 1 ? argv[1] : ".";
    orders::Report report(api);
    if (!report.build(false)) {
        std::printf("the report could not be built\n");
        return 1;
    }
    const uint32_t detail = report.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    GreBlockInfo info = {};
    report.block(WM_GRE_BLOCK_GET_INFO, detail, &info);
    CreateDirectoryA(folder.c_str(), nullptr);
    const bool line = show(report, WM_GRE_LINE_DIALOG, info.firstLine, folder + "\\dialog-format-line.png",
                           "the Format Line dialog over the detail line");
    const bool inputs = show(report, WM_GRE_INPUTS_DIALOG, 0, folder + "\\dialog-input-items.png",
                             "the Format Input Items dialog over the report's inputs");
    return line && inputs ? 0 : 1;
}
