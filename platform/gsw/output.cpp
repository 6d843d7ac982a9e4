// The page's chart going out: as a Windows metafile handle, as a placeable metafile or
// bitmap file, to the clipboard, onto the default printer; and the backdrop picture
// read in. Each works on the selected page and its last ended chart.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine.h"
#include "gsw.h"
#include "modalloop.h"
#include "spoolturn.h"

using namespace gsw;

namespace {

struct PrintJob {
    HDC dc = nullptr;
    bool started = false;
    RECT area = {0, 0, 0, 0};
    std::unique_ptr<SpoolTurn> turn;  // held from the document's start to its end
};

PrintJob& job() {
    static PrintJob j;
    return j;
}

// Pixel size of the page's picture: the whole page at its window's size, or the
// rectangle's size in page units when one is given.
SIZE pictureSize(const Page& page, double x1, double y1, double x2, double y2) {
    double w = page.width, h = page.height;
    if (x1 != 0 || y1 != 0 || x2 != 0 || y2 != 0) {
        w = std::fabs(x2 - x1);
        h = std::fabs(y2 - y1);
    }
    return {std::max(1L, std::lround(w / page.scale)), std::max(1L, std::lround(h / page.scale))};
}

// The chart drawn into a 24-bit bitmap of the size.
HBITMAP renderBitmap(const Page& page, SIZE size, void** bits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    const double k = std::min(size.cx / page.width, size.cy / page.height);
    if (page.drawing) Render(page, page.chart, dc, k, POINT{0, 0}, nullptr);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// The page's Windows metafile of the size: the retained one when the whole page is
// asked for at its window's size (a copy), else one recorded at that size.
HMETAFILE windowsMetafile(const Page& page, SIZE size) {
    if (page.picture && page.window) {
        RECT client;
        GetClientRect(page.window, &client);
        if (client.right == size.cx && client.bottom == size.cy) return CopyMetaFileA(page.picture, nullptr);
    }
    return RecordPicture(page, size.cx, size.cy);
}

std::vector<BYTE> metafileBits(HMETAFILE picture) {
    const UINT size = GetMetaFileBitsEx(picture, 0, nullptr);
    std::vector<BYTE> bits(size);
    if (size) GetMetaFileBitsEx(picture, size, bits.data());
    return bits;
}

bool writeAll(const char* path, const void* a, size_t an, const void* b, size_t bn, const void* c = nullptr,
              size_t cn = 0) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(a, 1, an, f) == an && std::fwrite(b, 1, bn, f) == bn;
    if (c && cn) ok = ok && std::fwrite(c, 1, cn, f) == cn;
    return std::fclose(f) == 0 && ok;
}

std::vector<BYTE> readAll(const char* path) {
    std::vector<BYTE> out;
    FILE* f = std::fopen(path, "rb");
    if (!f) return out;
    BYTE buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return out;
}

#pragma pack(push, 2)
struct PlaceableHeader {
    DWORD key;
    WORD handle;
    SHORT left, top, right, bottom;
    WORD inch;
    DWORD reserved;
    WORD checksum;
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22, "placeable metafile header");
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;

}  // namespace

extern "C" {

INT_PTR WINAPI GswReadPageValue(int which) {
    Page* page = SelectedPage();
    if (!page || which != GSW_PAGE_METAFILE || !page->hasChart) return -1;
    HMETAFILE mf = windowsMetafile(*page, pictureSize(*page, 0, 0, 0, 0));
    return mf ? reinterpret_cast<INT_PTR>(mf) : -1;
}

int WINAPI GswWriteFile(double x1, double y1, double x2, double y2, int format, int, const char* path) {
    Page* page = SelectedPage();
    if (!page || !page->hasChart || !path || !*path) return GSW_ERROR;
    const SIZE size = pictureSize(*page, x1, y1, x2, y2);
    if (format == GSW_FORMAT_METAFILE) {
        HMETAFILE picture = windowsMetafile(*page, size);
        if (!picture) return GSW_ERROR;
        const auto bits = metafileBits(picture);
        DeleteMetaFile(picture);
        if (bits.empty()) return GSW_ERROR;
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        PlaceableHeader h = {kPlaceableKey, 0, 0, 0, static_cast<SHORT>(size.cx), static_cast<SHORT>(size.cy),
                             static_cast<WORD>(dpi), 0, 0};
        const auto* words = reinterpret_cast<const WORD*>(&h);
        for (int i = 0; i < 10; ++i) h.checksum ^= words[i];
        return writeAll(path, &h, sizeof h, bits.data(), bits.size()) ? GSW_OK : GSW_ERROR;
    }
    if (format == GSW_FORMAT_DIB) {
        void* bits = nullptr;
        HBITMAP bitmap = renderBitmap(*page, size, &bits);
        if (!bitmap) return GSW_ERROR;
        const DWORD stride = (size.cx * 3 + 3) & ~3u, imageSize = stride * size.cy;
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = size.cx;
        info.biHeight = size.cy;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biSizeImage = imageSize;
        info.biXPelsPerMeter = info.biYPelsPerMeter = 3780;
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + imageSize;
        const bool ok = writeAll(path, &file, sizeof file, &info, sizeof info, bits, imageSize);
        DeleteObject(bitmap);
        return ok ? GSW_OK : GSW_ERROR;
    }
    return GSW_ERROR;
}

int WINAPI GswCopyToClipboard(double x1, double y1, double x2, double y2, int format) {
    Page* page = SelectedPage();
    if (!page || !page->hasChart || (format != GSW_FORMAT_BITMAP && format != GSW_FORMAT_METAFILE)) return GSW_ERROR;
    const SIZE size = pictureSize(*page, x1, y1, x2, y2);
    if (!OpenClipboard(page->window)) return GSW_ERROR;
    EmptyClipboard();
    bool ok = false;
    if (format == GSW_FORMAT_BITMAP) {
        void* bits = nullptr;
        HBITMAP bitmap = renderBitmap(*page, size, &bits);
        ok = bitmap && SetClipboardData(CF_BITMAP, bitmap);
        if (!ok && bitmap) DeleteObject(bitmap);
    } else {
        HMETAFILE mf = windowsMetafile(*page, size);
        if (mf) {
            HDC screen = GetDC(nullptr);
            const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
            METAFILEPICT mp = {MM_ANISOTROPIC, MulDiv(size.cx, 2540, dpiX), MulDiv(size.cy, 2540, dpiY), mf};
            // The enhanced form too, for programs that take only that.
            const auto bits = metafileBits(mf);
            HENHMETAFILE enhanced = bits.empty() ? nullptr : SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, &mp);
            HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
            if (record) {
                *static_cast<METAFILEPICT*>(GlobalLock(record)) = mp;
                GlobalUnlock(record);
                ok = SetClipboardData(CF_METAFILEPICT, record) != nullptr;
                if (!ok) {
                    GlobalFree(record);
                    DeleteMetaFile(mf);
                }
            } else {
                DeleteMetaFile(mf);
            }
            if (enhanced && !SetClipboardData(CF_ENHMETAFILE, enhanced)) DeleteEnhMetaFile(enhanced);
        }
    }
    CloseClipboard();
    return ok ? GSW_OK : GSW_ERROR;
}

// Format 4 a bitmap file, 2 a metafile (placeable or plain); modes 1 centred, 2
// stretched, 3 tiled (metafiles are always stretched). 1 when loaded, 0 on failure
// (the page then keeps no backdrop).
int WINAPI GswLoadBackdrop(double, double, double, double, int format, int mode, const char* path) {
    Page* page = SelectedPage();
    if (!page || !path) return 0;
    if (page->backdropBitmap) DeleteObject(page->backdropBitmap);
    if (page->backdropPicture) DeleteEnhMetaFile(page->backdropPicture);
    page->backdropBitmap = nullptr;
    page->backdropPicture = nullptr;
    page->backdropMode = mode;
    if (format == GSW_FORMAT_DIB || format == GSW_FORMAT_BITMAP) {
        page->backdropBitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        return page->backdropBitmap ? 1 : 0;
    }
    if (format == GSW_FORMAT_METAFILE) {
        auto bytes = readAll(path);
        size_t skip = 0;
        METAFILEPICT mp = {MM_ANISOTROPIC, 0, 0, nullptr};
        if (bytes.size() > sizeof(PlaceableHeader)) {
            PlaceableHeader h;
            std::memcpy(&h, bytes.data(), sizeof h);
            if (h.key == kPlaceableKey && h.inch) {
                skip = sizeof h;
                mp.xExt = MulDiv(h.right - h.left, 2540, h.inch);
                mp.yExt = MulDiv(h.bottom - h.top, 2540, h.inch);
            }
        }
        if (bytes.size() <= skip + 18) return 0;
        page->backdropPicture = SetWinMetaFileBits(static_cast<UINT>(bytes.size() - skip), bytes.data() + skip, nullptr, &mp);
        page->backdropMode = GSW_BACKDROP_STRETCHED;
        return page->backdropPicture ? 1 : 0;
    }
    return 0;
}

// Printing on the default printer (or the named device): sizes in printer pixels.
int WINAPI GswStartPrint(const char* device, const char* title, int) {
    PrintJob& j = job();
    if (j.dc) return GSW_ERROR;
    char name[256] = {};
    if (device && *device) {
        std::snprintf(name, sizeof name, "%s", device);
    } else {
        DWORD size = sizeof name;
        if (!GetDefaultPrinterA(name, &size)) return GSW_ERROR;
    }
    j.dc = CreateDCA(nullptr, name, nullptr, nullptr);
    if (!j.dc) return GSW_ERROR;
    DOCINFOA doc = {sizeof doc, title && *title ? title : "Chart", nullptr, nullptr, 0};
    j.turn = std::make_unique<SpoolTurn>();
    // A chart's print shows nothing while it waits for another program's print: it waits
    // as long as that print moves on (a holder that stands still for the turn's bound
    // loses the turn to it), and gives up only for a quit, its caller then saying that
    // it could not print.
    if (!j.turn->take(modalloop::PumpWaiting) || StartDocA(j.dc, &doc) <= 0) {
        DeleteDC(j.dc);
        j = PrintJob{};
        return GSW_ERROR;
    }
    j.started = true;
    j.area = {0, 0, GetDeviceCaps(j.dc, HORZRES), GetDeviceCaps(j.dc, VERTRES)};
    return GSW_OK;
}

double WINAPI GswGetPrintWidth(int) { return job().dc ? GetDeviceCaps(job().dc, HORZRES) : 0; }
double WINAPI GswGetPrintHeight(int) { return job().dc ? GetDeviceCaps(job().dc, VERTRES) : 0; }

// The chart's natural size on the printer: its window's size at the printer's resolution.
double WINAPI GswGetChartWidth(int, int) {
    Page* page = SelectedPage();
    if (!page) return 0;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int printerDpi = job().dc ? GetDeviceCaps(job().dc, LOGPIXELSX) : dpi;
    return page->width / page->scale * printerDpi / dpi;
}

double WINAPI GswGetChartHeight(int, int) {
    Page* page = SelectedPage();
    if (!page) return 0;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int printerDpi = job().dc ? GetDeviceCaps(job().dc, LOGPIXELSY) : dpi;
    return page->height / page->scale * printerDpi / dpi;
}

int WINAPI GswSetPrintArea(double top, double left, double bottom, double right, int, int) {
    PrintJob& j = job();
    if (!j.dc || right <= left || bottom <= top) return GSW_ERROR;
    j.area = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return GSW_OK;
}

// Style 2 plain, 6 with a frame round the chart. The chart keeps its proportions inside
// the print area.
int WINAPI GswPrintPage(int, int copies, int style) {
    PrintJob& j = job();
    Page* page = SelectedPage();
    if (!j.dc || !page || !page->hasChart) return GSW_ERROR;
    for (int c = 0; c < std::max(1, copies); ++c) {
        if (StartPage(j.dc) <= 0) return GSW_ERROR;
        const double w = j.area.right - j.area.left, h = j.area.bottom - j.area.top;
        const double k = std::min(w / page->width, h / page->height);
        const POINT origin = {j.area.left + static_cast<LONG>((w - page->width * k) / 2),
                              j.area.top + static_cast<LONG>((h - page->height * k) / 2)};
        Render(*page, page->chart, j.dc, k, origin, nullptr);
        if (style == GSW_PRINT_FRAMED) {
            HGDIOBJ pen = SelectObject(j.dc, GetStockObject(BLACK_PEN));
            HGDIOBJ brush = SelectObject(j.dc, GetStockObject(HOLLOW_BRUSH));
            Rectangle(j.dc, origin.x, origin.y, origin.x + static_cast<int>(page->width * k),
                      origin.y + static_cast<int>(page->height * k));
            SelectObject(j.dc, pen);
            SelectObject(j.dc, brush);
        }
        // A print that stood still past the turn's bound has lost its turn to another
        // program's: it goes no further.
        if (EndPage(j.dc) <= 0 || !j.turn->step()) return GSW_ERROR;
    }
    return GSW_OK;
}

int WINAPI GswEndPrint() {
    PrintJob& j = job();
    if (!j.dc) return GSW_ERROR;
    if (j.started) EndDoc(j.dc);
    DeleteDC(j.dc);
    j = PrintJob{};
    return GSW_OK;
}

}  // extern "C"
