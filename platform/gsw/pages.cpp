// The session and the pages: a page belongs to a window, keeps its settings and the
// chart last ended on it as a retained picture, and paints its window from that
// picture. Every page call works on the selected page; a call without one is refused.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "chartstyles.h"
#include "engine.h"
#include "gsw.h"

namespace gsw {
namespace {

// Handles count up from 0 and are not reset when the last session closes, so an old handle never
// names a later page. selected is -1 when no page is chosen, which is no key of the map. Each page
// lives on the heap, so its address holds while others come and go, and the window property relies
// on that.
struct State {
    int sessions = 0;
    std::map<int, std::unique_ptr<Page>> pages;
    int nextPage = 0;
    int selected = -1;
};

State& state() {
    static State s;
    return s;
}

const char* const kPageProperty = "GswPage";

Page* pageOfWindow(HWND window) { return static_cast<Page*>(GetPropA(window, kPageProperty)); }

void paintWindow(Page& page, HDC dc) {
    RECT client;
    GetClientRect(page.window, &client);
    if (!page.picture) {
        HBRUSH brush = CreateSolidBrush(Colour(page, page.background) == CLR_INVALID ? RGB(255, 255, 255)
                                                                                       : Colour(page, page.background));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        return;
    }
    if (page.option == GSW_OPTION_BITMAP) {
        // Through an off-screen bitmap, so the window never shows a half-drawn chart.
        HDC memory = CreateCompatibleDC(dc);
        // Made to match dc, not memory: a new memory context holds a one-pixel monochrome bitmap,
        // and a bitmap compatible with it would lose the colours. The minimum of 1 covers an empty
        // client area.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        HGDIOBJ old = SelectObject(memory, bitmap);
        PlayPicture(memory, page.picture, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    } else {
        PlayPicture(dc, page.picture, client);
    }
}

// Posts rather than sends, so the window procedure does not wait for the receiver. flag is 1 for a
// left click, 2 for a right click and 4 for a double click; it travels in wParam, with point in
// the low word of lParam and set in the high word.
void notify(Page& page, int set, int point, int flag) {
    if (!page.notifyWindow || !(page.notifyFlags & flag)) return;
    PostMessageA(page.notifyWindow, page.notifyMessage, static_cast<WPARAM>(flag),
                 static_cast<LPARAM>(MAKELONG(point, set)));
}

// Stands in for the window's own procedure while a page is on it; messages not handled here go on
// to the procedure that GswCreatePage saved.
LRESULT CALLBACK pageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Page* page = pageOfWindow(window);
    if (!page) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paintWindow(*page, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign: a low word of 0xFFFF is x = -1, not 65535.
        const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (page->hotSpots) {
            // Later spots lie on top of earlier ones.
            for (auto it = page->hotSpotAreas.rbegin(); it != page->hotSpotAreas.rend(); ++it)
                if (PtInRect(&it->area, at)) {
                    // Flag 8 asks for hot spot notices, which carry point and set in both wParam
                    // and lParam. The topmost hit ends the search, and no plain click is posted
                    // for it even when flag 8 is off.
                    if (page->notifyWindow && (page->notifyFlags & 8))
                        PostMessageA(page->notifyWindow, page->notifyMessage,
                                     static_cast<WPARAM>(MAKELONG(it->point, it->set)),
                                     static_cast<LPARAM>(MAKELONG(it->point, it->set)));
                    return 0;
                }
        }
        notify(*page, 0, 0, 1);
        return 0;
    }
    case WM_RBUTTONDOWN: notify(*page, 0, 0, 2); return 0;
    case WM_LBUTTONDBLCLK: notify(*page, 0, 0, 4); return 0;
    case WM_SETCURSOR: {
        static const LPCSTR cursors[7] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZEALL, IDC_ICON};
        // A pointer number outside 0 to 6 gives the arrow.
        const int pointer = page->mousePointer >= 0 && page->mousePointer < 7 ? page->mousePointer : 0;
        SetCursor(LoadCursorA(nullptr, cursors[pointer]));
        return TRUE;
    }
    default: break;
    }
    return CallWindowProcA(page->windowProc, window, message, wParam, lParam);
}

void releasePicture(Page& page) {
    if (page.picture) DeleteMetaFile(page.picture);
    page.picture = nullptr;
}

void releaseBackdrop(Page& page) {
    if (page.backdropBitmap) DeleteObject(page.backdropBitmap);
    if (page.backdropPicture) DeleteEnhMetaFile(page.backdropPicture);
    page.backdropBitmap = nullptr;
    page.backdropPicture = nullptr;
    page.backdropMode = 0;
}

// Gives the window its former procedure back if the window still exists and its property still
// points to this page. Has to run before the Page is freed, as pageWindowProc would otherwise
// follow a dangling pointer.
void destroyPage(Page& page) {
    if (page.window && IsWindow(page.window) && pageOfWindow(page.window) == &page) {
        SetWindowLongPtrA(page.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(page.windowProc));
        RemovePropA(page.window, kPageProperty);
        InvalidateRect(page.window, nullptr, TRUE);
    }
    releasePicture(page);
    releaseBackdrop(page);
}

}  // namespace

Page* SelectedPage() {
    auto& s = state();
    const auto it = s.pages.find(s.selected);
    return it == s.pages.end() ? nullptr : it->second.get();
}

Chart* Definition() {
    Page* page = SelectedPage();
    return page && page->open ? &page->building : nullptr;
}

// Gives CLR_INVALID for an index below 0 or above 127. With palette 0, indexes 0 to 15 are the
// page's own entries and 16 to 31 the same at half strength: index 20 with entry 4 at RGB(255,
// 128, 0) gives RGB(127, 64, 0).
COLORREF Colour(const Page& page, int index) {
    if (index < 0) return CLR_INVALID;
    if (page.palette == 0) {
        if (index < 16) return page.entries[index];
        if (index < 32) {
            const COLORREF c = page.entries[index - 16];
            return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
        }
        return index < 128 ? chartstyles::TableColour(0, index) : CLR_INVALID;
    }
    // Built on first use and shared by all pages, since a table depends on the palette number
    // alone: palette 1 takes Palette128(3), palette 10 takes Palette128(12).
    static std::array<COLORREF, 128> tables[11];
    static bool made[11] = {};
    const int p = std::clamp(page.palette, 1, 10);
    if (!made[p]) {
        tables[p] = chartstyles::Palette128(p + 2);
        made[p] = true;
    }
    return index < 128 ? tables[p][index] : CLR_INVALID;
}

// The caller owns the metafile returned, which is null when none can be made. The window extent is
// the size in pixels, so that PlayPicture can stretch the result later. With drawing off the
// metafile is still made, without the chart.
HMETAFILE RecordPicture(const Page& page, int width, int height, std::vector<HotSpot>* hotSpots) {
    // Windows metafiles record quickly; texts are measured on a screen context meanwhile.
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc) return nullptr;
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, width, height, nullptr);
    if (page.drawing) {
        // The smaller ratio keeps the whole page inside the picture undistorted: 400 by 300 pixels
        // for a page of 200 by 100 units gives min(2, 3) = 2 pixels per unit.
        const double k = std::min(width / page.width, height / page.height);
        Render(page, page.chart, dc, k, POINT{0, 0}, hotSpots);
    }
    return CloseMetaFile(dc);
}

// The anisotropic mode comes first, since extents are ignored in the default MM_TEXT mode. The
// viewport set here works with the window extent recorded in the picture: one recorded 400 wide
// and played into an area 800 wide puts x = 100 at area.left + 200.
void PlayPicture(HDC dc, HMETAFILE picture, const RECT& area) {
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, area.left, area.top, nullptr);
    SetViewportExtEx(dc, area.right - area.left, area.bottom - area.top, nullptr);
    PlayMetaFile(dc, picture);
    RestoreDC(dc, saved);
}

// Records page.chart, so that chart must be complete by now. The hot spots are cleared first
// because recording fills the list again. With the direct or bitmap option the window is painted
// before the call returns; otherwise it waits for its next WM_PAINT.
void EndChart(Page& page) {
    releasePicture(page);
    RECT client = {0, 0, 1, 1};
    if (page.window) GetClientRect(page.window, &client);
    page.hotSpotAreas.clear();
    page.picture = RecordPicture(page, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom), &page.hotSpotAreas);
    if (page.window) {
        InvalidateRect(page.window, nullptr, FALSE);
        if (page.option == GSW_OPTION_DIRECT || page.option == GSW_OPTION_BITMAP) UpdateWindow(page.window);
    }
}

}  // namespace gsw

using namespace gsw;

extern "C" {

int WINAPI GswOpenSession(const char*, const char*) {
    ++state().sessions;
    return GSW_OK;
}

// Sessions are counted: the close that brings the count to 0 destroys the remaining pages, while
// their windows stay open.
int WINAPI GswCloseSession() {
    auto& s = state();
    if (s.sessions == 0) return GSW_ERROR;
    if (--s.sessions == 0) {
        for (auto& [handle, page] : s.pages) destroyPage(*page);
        s.pages.clear();
        s.selected = -1;
    }
    return GSW_OK;
}

int WINAPI GswGetVersion(int which) { return which == 0 || which == 1 ? GSW_VERSION : -1; }

// Units per pixel: unitsPerInch at the screen's resolution, made coarser when the
// window's longer side would need more than maxUnits; windows below minPixels are
// measured as minPixels.
double WINAPI GswQueryWindowScale(HWND window, double unitsPerInch, int maxUnits, int minPixels, const char*) {
    if (!window || !IsWindow(window) || unitsPerInch <= 0) return 0;
    RECT client;
    GetClientRect(window, &client);
    const int longSide = std::max<int>({client.right, client.bottom, minPixels, 1});
    double scale = unitsPerInch / ScreenDpi();
    // With 1440 units per inch at 96 dpi the scale is 15; a longer side of 1000 pixels would need
    // 15000 units, so a maxUnits of 10000 brings it to 10.
    if (maxUnits > 0 && scale * longSide > maxUnits) scale = static_cast<double>(maxUnits) / longSide;
    return scale;
}

// Rounds the scale to hundredths, so page sizes come out the same for the same window.
double WINAPI GswAdjustWindowScale(HWND window, double scale) {
    if (!window || scale <= 0) return 0;
    // A scale such as 0.004 would round to 0, which GswCreatePage refuses, so 0.01 is the least.
    return std::max(0.01, std::round(scale * 100) / 100);
}

int WINAPI GswCreatePage(HWND window, double scale, int, int, int, int) {
    auto& s = state();
    // A window that already has a page is refused: hooking it twice would save pageWindowProc as
    // its own predecessor, and forwarding would never end.
    if (s.sessions == 0 || !window || !IsWindow(window) || scale <= 0 || pageOfWindow(window)) return GSW_ERROR;
    auto page = std::make_unique<Page>();
    page->window = window;
    page->scale = scale;
    RECT client;
    GetClientRect(window, &client);
    page->width = std::max<LONG>(1, client.right) * scale;
    page->height = std::max<LONG>(1, client.bottom) * scale;
    for (int i = 0; i < 16; ++i) page->entries[i] = chartstyles::TableColour(0, i);
    // The property goes on before the procedure is swapped, so that pageWindowProc finds its page
    // from the first message. The raw pointer stays valid when the unique_ptr moves into the map.
    SetPropA(window, kPageProperty, page.get());
    page->windowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pageWindowProc)));
    // The new page is not selected; GswSelectPage has to follow before page calls reach it.
    const int handle = s.nextPage++;
    s.pages.emplace(handle, std::move(page));
    return handle;
}

int WINAPI GswSetPageWindow(int page) {
    auto& s = state();
    const auto it = s.pages.find(page);
    return it == s.pages.end() ? GSW_ERROR : GSW_OK;
}

int WINAPI GswDestroyPage(int page) {
    auto& s = state();
    const auto it = s.pages.find(page);
    if (it == s.pages.end()) return GSW_ERROR;
    // Unhooks the window while the Page still exists; erase then frees it.
    destroyPage(*it->second);
    s.pages.erase(it);
    if (s.selected == page) s.selected = -1;
    return GSW_OK;
}

// An unknown handle also drops the current selection, so later page calls are refused instead of
// reaching the page chosen before.
int WINAPI GswSelectPage(int page, int) {
    auto& s = state();
    if (!s.pages.count(page)) {
        s.selected = -1;
        return GSW_ERROR;
    }
    s.selected = page;
    return GSW_OK;
}

int WINAPI GswPreparePage(int page, int) {
    auto& pages = state().pages;
    const auto it = pages.find(page);
    if (it == pages.end()) return GSW_ERROR;
    // The flag is set when a chart has ended and none is being defined; GSW_OK tells no more than
    // that the handle exists.
    it->second->readied = it->second->hasChart && !it->second->open;
    return GSW_OK;
}

int WINAPI GswSelectPalette(int palette) {
    Page* page = SelectedPage();
    if (!page || palette < 0 || palette > 10) return GSW_ERROR;
    page->palette = palette;
    return GSW_OK;
}

// Under palette 0 a change also alters the half-strength colour at index + 16.
int WINAPI GswSetPaletteEntry(int index, int red, int green, int blue) {
    Page* page = SelectedPage();
    if (!page || index < 0 || index > 15) return GSW_ERROR;
    page->entries[index] = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    return GSW_OK;
}

int WINAPI GswSetBackground(int colour) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    page->background = colour;
    return GSW_OK;
}

int WINAPI GswSetOption(int option) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    switch (option) {
    case GSW_OPTION_CLIP: page->noClip = false; break;
    case GSW_OPTION_NOCLIP: page->noClip = true; break;
    // Paints the retained picture again at once; GswRedraw is the call that records a new one.
    case GSW_OPTION_REPAINT:
        if (page->window) {
            InvalidateRect(page->window, nullptr, FALSE);
            UpdateWindow(page->window);
        }
        break;
    case GSW_OPTION_BITMAP:
    case GSW_OPTION_DIRECT: page->option = option; break;
    default: return GSW_ERROR;
    }
    return GSW_OK;
}

int WINAPI GswSetDrawing(int on) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    page->drawing = on != 0;
    return GSW_OK;
}

int WINAPI GswSetHotSpots(int mode) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    page->hotSpots = mode;
    return GSW_OK;
}

int WINAPI GswSetNotifyWindow(HWND window, UINT message, int flags) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    page->notifyWindow = window;
    page->notifyMessage = message;
    page->notifyFlags = flags;
    return GSW_OK;
}

int WINAPI GswSetMousePointer(int pointer) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    page->mousePointer = pointer;
    return GSW_OK;
}

int WINAPI GswSetSymbolSize(double size) {
    Page* page = SelectedPage();
    if (!page || size < 0) return GSW_ERROR;
    page->symbolSize = size;
    return GSW_OK;
}

int WINAPI GswSetView3D(int flags, int rotation, int elevation, int perspective) {
    Page* page = SelectedPage();
    if (!page) return GSW_ERROR;
    // During a definition the view goes to the chart being built, else to the finished one, where
    // it shows after GswRedraw records the picture again.
    Chart& chart = page->open ? page->building : page->chart;
    chart.view = {flags, rotation, elevation, perspective};
    chart.viewSet = true;
    return GSW_OK;
}

int WINAPI GswRedraw(int how) {
    Page* page = SelectedPage();
    if (!page || page->open || !page->hasChart) return GSW_ERROR;
    EndChart(*page);
    return GSW_OK;
}

double WINAPI GswGetAreaWidth() {
    Page* page = SelectedPage();
    return page ? page->width : 0;
}

double WINAPI GswGetAreaHeight() {
    Page* page = SelectedPage();
    return page ? page->height : 0;
}

}  // extern "C"
