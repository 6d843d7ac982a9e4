#include "designer_fixture.h"

#include "dib_capture.h"
#include "png_writer.h"

namespace dsntest {

HMODULE Library() {
    static HMODULE library = LoadLibraryA("parvane.dll");
    return library;
}

namespace {

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        auto* frame = reinterpret_cast<HostFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (frame) frame->commands.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

BOOL CALLBACK Collect(HWND, uint32_t object, uint32_t, uintptr_t user) {
    reinterpret_cast<std::vector<uint32_t>*>(user)->push_back(object);
    return TRUE;
}

}  // namespace

HostFrame::HostFrame() {
    Library();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DesignerTestFrame";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "Designer test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 620,
                            nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOW);
    Pump();
}

HostFrame::~HostFrame() {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    Pump();
}

DesignCreateRecord Record(const char* file, uint32_t flags) {
    DesignCreateRecord record = {};
    if (file) lstrcpynA(record.fileName, file, sizeof record.fileName);
    record.flags = flags;
    return record;
}

HWND CreateDesign(HWND parent, DesignCreateRecord* record, int width, int height) {
    HWND design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                                  height, parent, reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), record);
    Pump();
    return design;
}

void Pump() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

HWND EngineOf(HWND design) { return reinterpret_cast<HWND>(SendMessageA(design, WM_DSN_GETENGINE, 0, 0)); }

std::vector<uint32_t> ObjectsOf(HWND engine, uint16_t mask) {
    std::vector<uint32_t> found;
    GreEnumObjectsRequest request = {};
    request.kindMask = mask;
    request.callback = Collect;
    request.user = reinterpret_cast<uintptr_t>(&found);
    SendMessageA(engine, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    return found;
}

uint32_t BlockOf(HWND engine, int row, int slot) {
    for (uint32_t block : ObjectsOf(engine, GRE_KIND_BLOCK)) {
        GreBlockInfo info = {};
        GreObjectBlock ob = {};
        ob.object = block;
        ob.pointer = &info;
        if (SendMessageA(engine, WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob)) && info.row == row &&
            info.slot == slot)
            return block;
    }
    return 0;
}

uint16_t KindOf(HWND engine, uint32_t object) {
    GreObjectKindInfo info = {};
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = &info;
    return SendMessageA(engine, WM_GRE_GET_OBJECT_KIND, 0, reinterpret_cast<LPARAM>(&ob)) ? info.kind : 0;
}

HWND CaptionOf(HWND design, int row, int slot) {
    return GetDlgItem(GetDlgItem(design, 1003), slot * 11 + row + 4000);
}

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void Click(HWND window, int x, int y, WPARAM keys, UINT message) {
    SendMessageA(window, message, keys, MAKELPARAM(x, y));
    Pump();
}

bool Capture(HWND window, const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height) {
    SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RECT r;
    GetWindowRect(window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    *rgb = CaptureRgb(screen, r.left, r.top, *width, *height);
    ReleaseDC(nullptr, screen);
    return !rgb->empty() && png::Write(path, *width, *height, *rgb);
}

}  // namespace dsntest
