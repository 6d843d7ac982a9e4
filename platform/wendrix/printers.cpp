// Printers of the system: the default printer, printer ports, device modes, paper
// metrics and paper lists.
#include <cstring>
#include <string>
#include <vector>

#include "printerstate.h"
#include "textcore.h"
#include "wendrix.h"
// After windows.h, which it needs.
#include <winspool.h>

namespace {

// Answers questions about installed printers for callers that work with fixed-size C strings,
// DEVMODEs and global memory handles. The default printer and the ports come from comma-separated
// profile entries, which are split, trimmed and copied into the caller's buffers. Device modes
// come from the printer driver, and paper metrics from a short-lived information context. A paused
// printer is looked for first in the spooler's status and then, for a CUPS port, at the CUPS
// server. No state is kept between calls, so the exported functions can be called in any order.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && wendrix::isSpace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && wendrix::isSpace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The terminator is handled like a comma, so the last field is stored too and the result has at
// least one part, even for empty text. Empty fields keep their place: "a,,b" gives "a", "" and
// "b", which lets callers address fields by index.
std::vector<std::string> split(const char* text) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            parts.push_back(trimmed(cur));
            cur.clear();
            if (*p == '\0') break;
        } else {
            cur += *p;
        }
    }
    return parts;
}

// Driver names are kept without their file extension, as eight characters at most.
void putDriver(const std::string& driver, char* out) {
    if (!out) return;
    std::string name = driver;
    // Only the part after the last dot goes: "wineps.drv" becomes "wineps", and a name without a
    // dot stays whole.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    lstrcpynA(out, name.c_str(), TOOLS_DRIVER_SIZE);
}

// The size counts the terminator, so at most size - 1 characters are copied. A null buffer is
// skipped, which lets callers leave out results they don't want.
void put(const std::string& text, char* out, int size) {
    if (out) lstrcpynA(out, text.c_str(), size);
}

// An empty string is not a number, so a caller that wants to skip blanks has to test for them
// itself.
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Owns the spooler handle for one scope. A failed open leaves the handle null, which callers must
// test; copying is deleted because two owners would close the same handle twice.
struct Printer {
    HANDLE handle = nullptr;
    explicit Printer(const char* device) {
        if (!OpenPrinterA(const_cast<char*>(device), &handle, nullptr)) handle = nullptr;
    }
    ~Printer() {
        if (handle) ClosePrinter(handle);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
};

// The printer's own DEVMODE, merged with `in` when one is given. Wine's PostScript driver
// keeps what it merged as the printer's settings for the rest of the process (a later
// program's new report would take the paper of an earlier report's print): they are put
// back as they were.
std::vector<char> devModeOf(const char* device, const DEVMODEA* in) {
    Printer printer(device);
    if (!printer.handle) return {};
    char* name = const_cast<char*>(device);
    const LONG size = DocumentPropertiesA(nullptr, printer.handle, name, nullptr, nullptr, 0);
    if (size <= 0) return {};
    // The buffer is never smaller than a DEVMODEA, so its fixed fields can be read even when the
    // driver reports a shorter size.
    const size_t room = size < static_cast<LONG>(sizeof(DEVMODEA)) ? sizeof(DEVMODEA) : size;
    std::vector<char> own(room);
    auto* ownMode = reinterpret_cast<DEVMODEA*>(own.data());
    if (DocumentPropertiesA(nullptr, printer.handle, name, ownMode, nullptr, DM_OUT_BUFFER) != IDOK) return {};
    if (!in) return own;
    std::vector<char> out(room);
    auto* dm = reinterpret_cast<DEVMODEA*>(out.data());
    const LONG merged =
        DocumentPropertiesA(nullptr, printer.handle, name, dm, const_cast<DEVMODEA*>(in), DM_IN_BUFFER | DM_OUT_BUFFER);
    // The restore runs before the merge result is checked, so the settings are put back even when
    // the merge failed. The restore's own output goes to a scratch buffer and is dropped.
    std::vector<char> back(room);
    DocumentPropertiesA(nullptr, printer.handle, name, reinterpret_cast<DEVMODEA*>(back.data()), ownMode,
                        DM_IN_BUFFER | DM_OUT_BUFFER);
    if (merged != IDOK) return {};
    return out;
}

// The driver's private data follows the public structure, so a full copy needs both sizes.
size_t devModeSize(const DEVMODEA* dm) { return dm ? dm->dmSize + dm->dmDriverExtra : 0; }

// An information context of the printer, its paper in portrait.
HDC portraitIC(const char* driver, const char* device, const char* port, const DEVMODEA* dm) {
    std::vector<char> copy;
    const DEVMODEA* use = dm;
    if (dm && (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation != DMORIENT_PORTRAIT) {
        // The caller's DEVMODE is const, so the orientation is changed in a copy, which must live
        // until the context has been created.
        copy.assign(reinterpret_cast<const char*>(dm), reinterpret_cast<const char*>(dm) + devModeSize(dm));
        reinterpret_cast<DEVMODEA*>(copy.data())->dmOrientation = DMORIENT_PORTRAIT;
        use = reinterpret_cast<const DEVMODEA*>(copy.data());
    }
    HDC ic = CreateICA(driver && *driver ? driver : nullptr, device, port && *port ? port : nullptr, use);
    // A second try with the device name alone still finds the printer when the given driver or
    // port doesn't fit it.
    if (!ic) ic = CreateICA(nullptr, device, nullptr, use);
    return ic;
}

// An inch is 254 tenths of a millimetre: 4960 pixels at 600 per inch give 4960 * 254 / 600,
// rounded to 2100. A resolution of zero gives 0 instead of a division by zero.
int32_t tenthsOfMm(int pixels, int perInch) { return perInch > 0 ? MulDiv(pixels, 254, perInch) : 0; }

}  // namespace

extern "C" {

BOOL WINAPI ToolsGetDefaultPrinter(char* device, char* driver, char* port) {
    char text[512];
    GetProfileStringA("windows", "device", "", text, sizeof text);
    const std::vector<std::string> parts = split(text);
    // The entry reads device,driver,port. The port may be empty, but without a device or driver
    // the call fails and the buffers given are set to empty strings.
    const bool ok = parts.size() >= 3 && !parts[0].empty() && !parts[1].empty();
    put(ok ? parts[0] : "", device, TOOLS_DEVICE_SIZE);
    putDriver(ok ? parts[1] : "", driver);
    put(ok ? parts[2] : "", port, TOOLS_PORT_SIZE);
    return ok;
}

BOOL WINAPI ToolsGetPrinterPorts(const char* device, char* driver, char* ports, int32_t portsSize) {
    // Both results are emptied before any check, so every failure below leaves empty strings
    // behind.
    if (driver) driver[0] = '\0';
    if (ports && portsSize > 0) ports[0] = '\0';
    if (!device || !*device) return FALSE;
    char text[1024];
    GetProfileStringA("PrinterPorts", device, "", text, sizeof text);
    const std::vector<std::string> parts = split(text);
    if (parts.size() < 2 || parts[0].empty()) return FALSE;
    // driver,port,timeout,timeout[,port,timeout,timeout...]: the ports are the parts
    // that are not numbers.
    std::string list;
    // For "winspool,LPT1:,15,45,FILE:,15,45" the driver is part 0, the timeouts are skipped and
    // the list becomes "LPT1:,FILE:".
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty() || isNumber(parts[i])) continue;
        if (!list.empty()) list += ',';
        list += parts[i];
    }
    if (list.empty()) return FALSE;
    putDriver(parts[0], driver);
    if (ports && portsSize > 0) lstrcpynA(ports, list.c_str(), portsSize);
    return TRUE;
}

// A paper code of 0 keeps the printer's own paper. Otherwise the code is merged through the
// driver, so that the driver can adjust the fields that depend on it.
HGLOBAL WINAPI ToolsGetDevMode(const char* device, const char* driver, const char* port, int32_t paperCode) {
    if (!device || !*device) return nullptr;
    std::vector<char> dm = devModeOf(device, nullptr);
    if (dm.empty()) return nullptr;
    if (paperCode != 0) {
        auto* mode = reinterpret_cast<DEVMODEA*>(dm.data());
        mode->dmFields |= DM_PAPERSIZE;
        mode->dmPaperSize = static_cast<short>(paperCode);
        std::vector<char> merged = devModeOf(device, mode);
        // If the merge fails, the printer's own mode with the code written into it is used. After
        // the swap `mode` still points into the old buffer, so it has to be taken again before
        // further use.
        if (!merged.empty()) dm.swap(merged);
        if (paperCode == DMPAPER_USER) {
            // A user-defined paper keeps its code: the caller sets its length and width.
            mode = reinterpret_cast<DEVMODEA*>(dm.data());
            mode->dmFields |= DM_PAPERSIZE;
            mode->dmPaperSize = DMPAPER_USER;
        }
    }
    // The block is returned unlocked and belongs to the caller, who locks it to read it and frees
    // it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dm.size());
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, dm.data(), dm.size());
    GlobalUnlock(block);
    return block;
}

BOOL WINAPI ToolsGetPrinterMetrics(const char* driver, const char* device, const char* port, const DEVMODEA* devMode,
                                   ToolsPrinterMetrics* m) {
    if (!m || !device || !*device) return FALSE;
    std::memset(m, 0, sizeof *m);
    HDC ic = portraitIC(driver, device, port, devMode);
    if (!ic) return FALSE;
    const int dpiX = GetDeviceCaps(ic, LOGPIXELSX), dpiY = GetDeviceCaps(ic, LOGPIXELSY);
    const int physW = GetDeviceCaps(ic, PHYSICALWIDTH), physH = GetDeviceCaps(ic, PHYSICALHEIGHT);
    const int offX = GetDeviceCaps(ic, PHYSICALOFFSETX), offY = GetDeviceCaps(ic, PHYSICALOFFSETY);
    const int horz = GetDeviceCaps(ic, HORZRES), vert = GetDeviceCaps(ic, VERTRES);
    DeleteDC(ic);
    if (physW <= 0 || physH <= 0) return FALSE;
    m->paperWidth = tenthsOfMm(physW, dpiX);
    m->paperHeight = tenthsOfMm(physH, dpiY);
    m->offsetLeft = tenthsOfMm(offX, dpiX);
    m->offsetTop = tenthsOfMm(offY, dpiY);
    // What remains after the printable width and the left offset is the right margin: 4960 - 4760
    // - 100 leaves 100 pixels. The bottom margin is found the same way.
    m->offsetRight = tenthsOfMm(physW - horz - offX, dpiX);
    m->offsetBottom = tenthsOfMm(physH - vert - offY, dpiY);
    // A paper code set in the caller's DEVMODE wins over the printer's own. If neither can be had,
    // the code stays 0 and the call still succeeds.
    if (devMode && (devMode->dmFields & DM_PAPERSIZE)) {
        m->paperCode = devMode->dmPaperSize;
    } else {
        const std::vector<char> dm = devModeOf(device, nullptr);
        if (!dm.empty()) m->paperCode = reinterpret_cast<const DEVMODEA*>(dm.data())->dmPaperSize;
    }
    return TRUE;
}

int32_t WINAPI ToolsGetPaperSizes(const char* device, const char* driver, const char* port, const DEVMODEA* devMode,
                                  HGLOBAL* codes, HGLOBAL* sizes) {
    if (codes) *codes = nullptr;
    if (sizes) *sizes = nullptr;
    if (!device || !*device || !codes || !sizes) return 0;
    const int n = DeviceCapabilitiesA(device, port, DC_PAPERS, nullptr, devMode);
    const int m = DeviceCapabilitiesA(device, port, DC_PAPERSIZE, nullptr, devMode);
    // Codes and sizes are parallel arrays, entry i of one describing entry i of the other, so
    // differing counts make the lists unusable.
    if (n <= 0 || m != n) return 0;
    std::vector<WORD> code(n);
    std::vector<POINT> size(n);
    if (DeviceCapabilitiesA(device, port, DC_PAPERS, reinterpret_cast<char*>(code.data()), devMode) != n ||
        DeviceCapabilitiesA(device, port, DC_PAPERSIZE, reinterpret_cast<char*>(size.data()), devMode) != n)
        return 0;
    HGLOBAL c = GlobalAlloc(GMEM_MOVEABLE, n * sizeof(WORD));
    HGLOBAL s = GlobalAlloc(GMEM_MOVEABLE, n * sizeof(POINT));
    void* pc = c ? GlobalLock(c) : nullptr;
    void* ps = s ? GlobalLock(s) : nullptr;
    // Either allocation or lock may have failed alone, so each is undone separately. The caller's
    // handles are set only after both succeed, so it never gets half a pair.
    if (!pc || !ps) {
        if (pc) GlobalUnlock(c);
        if (ps) GlobalUnlock(s);
        if (c) GlobalFree(c);
        if (s) GlobalFree(s);
        return 0;
    }
    std::memcpy(pc, code.data(), n * sizeof(WORD));
    std::memcpy(ps, size.data(), n * sizeof(POINT));
    GlobalUnlock(c);
    GlobalUnlock(s);
    *codes = c;
    *sizes = s;
    return n;
}

}  // extern "C"

bool ToolsPrinterPaused(const char* device) {
    if (!device || !*device) return false;
    Printer printer(device);
    if (!printer.handle) return false;
    DWORD size = 0;
    // This first call only asks for the size needed; it is expected to fail, so its result is
    // ignored.
    GetPrinterA(printer.handle, 2, nullptr, 0, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    if (!GetPrinterA(printer.handle, 2, buffer.data(), size, &size)) return false;
    // The structure's strings point into the same buffer, so `port` is valid only while `buffer`
    // lives.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    if (info->Status & PRINTER_STATUS_PAUSED) return true;
    constexpr char kCups[] = "CUPS:";
    const char* port = info->pPortName;
    // The length without the terminator makes this a prefix test: "CUPS:office" passes and the
    // queue asked for is "office".
    if (!port || std::strncmp(port, kCups, sizeof kCups - 1) != 0) return false;
    constexpr int kStopped = 5;
    // This asks over a socket and can block for seconds when the server is slow. An unknown state
    // comes back as 0 and so counts as not paused.
    return ToolsCupsPrinterState(port + sizeof kCups - 1) == kStopped;
}
