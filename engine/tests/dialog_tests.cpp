#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gredlgids.h"
#include "report_fixture.h"

namespace {

// A report with a detail group, for the dialogs.
struct DialogReport : Report {
    DialogReport() { send(WM_GRE_REPORT_NEW_LAYOUT); }
    uint32_t last = 0;
    uint32_t add(const char* name, uint16_t type = GRE_TYPE_STRING) { return last = input(name, type, last); }
};

// When DIALOG_PICTURES names a folder, each dialog is printed into a bitmap file there
// (PrintWindow), to be looked at; nothing is kept in the repository.
void Picture(HWND dialog, const char* name) {
    const char* folder = std::getenv("DIALOG_PICTURES");
    if (!folder) return;
    // Steps run before the modal loop first goes idle, which is when it shows the dialog.
    ShowWindow(dialog, SW_SHOW);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The frame and background, then each visible child at its place, bottom first.
    SendMessageA(dialog, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!IsWindowVisible(*it)) continue;
        RECT place;
        GetWindowRect(*it, &place);
        POINT old{};
        SetViewportOrgEx(memory, place.left - r.left, place.top - r.top, &old);
        SendMessageA(*it, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        SetViewportOrgEx(memory, old.x, old.y, nullptr);
    }
    GdiFlush();
    const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + size;
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    if (HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr); out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(out, &file, sizeof file, &written, nullptr);
        WriteFile(out, &header, sizeof header, &written, nullptr);
        WriteFile(out, bits, size, &written, nullptr);
        CloseHandle(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// When DIALOG_HOLD names milliseconds, each dialog stays up that long (its messages
// served) so that the screen can be photographed from outside.
void Hold(HWND dialog) {
    const char* hold = std::getenv("DIALOG_HOLD");
    if (!hold) return;
    // Steps run before the modal loop first goes idle, which is when it shows the dialog.
    ShowWindow(dialog, SW_SHOW);
    const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
    while (GetTickCount() < until) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(20);
    }
}

TEST(DialogPictures, EachDialogOpensFromItsMessage) {
    DialogReport r;
    r.add("Customer");
    r.add("Amount", GRE_TYPE_NUMBER);
    r.total("Sum1");
    GreBorders borders{1, 1, 1, 0x0201};
    GreCopyPagesRecord pages{};
    const struct {
        const char* name;
        std::function<LRESULT()> open;
    } dialogs[] = {
        {"borders", [&] { return r.send(WM_GRE_BORDERS_DIALOG_INSIDE, 0, &borders); }},
        {"copypages", [&] { return r.send(WM_GRE_COPY_PAGES_DIALOG, 0, &pages); }},
        {"pagesetup", [&] { return r.send(WM_GRE_PAGE_SETUP_DIALOG); }},
        {"totals", [&] { return r.send(WM_GRE_TOTALS_DIALOG); }},
        {"total", [&] { return r.send(WM_GRE_TOTAL_DIALOG); }},
        {"groups", [&] { return r.send(WM_GRE_GROUPS_DIALOG); }},
    };
    for (const auto& d : dialogs) {
        std::string caption;
        const int ran = RunDialogs([&] { EXPECT_EQ(d.open(), 0) << d.name; },
                                   {[&](HWND dialog) {
                                       char text[64] = {};
                                       GetWindowTextA(dialog, text, sizeof text);
                                       caption = text;
                                       Hold(dialog);
                                       Picture(dialog, d.name);
                                       Press(dialog, IDCANCEL);
                                   }});
        EXPECT_EQ(ran, 1) << d.name;
        EXPECT_FALSE(caption.empty()) << d.name;
    }
}

}  // namespace
