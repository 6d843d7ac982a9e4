// Binding a report to its printer or to the screen, the printer check, and following
// the system's default printer.
#include "grergprt.h"

#include <cstring>
#include <string>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "gredcslot.h"
#include "grefonts.h"
#include "grenotif.h"
#include "grepages.h"
#include "grereport.h"
#include "grestrings.h"
#include "spm.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

constexpr uint32_t kDeviceNoticeKind = 11;

// The three names of a printer, bounded to the context's fields.
struct PrinterNames {
    char device[TOOLS_DEVICE_SIZE] = {};
    char driver[TOOLS_DRIVER_SIZE] = {};
    char port[TOOLS_PORT_SIZE] = {};
};

void copyName(char* to, size_t size, const char* from) {
    std::memset(to, 0, size);
    if (from) lstrcpynA(to, from, static_cast<int>(size));
}

// Driver names are kept as the profile's names are read: without their extension,
// so that "wineps.drv" is "wineps" and fits the field.
void copyDriver(char* to, const char* from) {
    std::string name = from ? from : "";
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    copyName(to, TOOLS_DRIVER_SIZE, name.c_str());
}

static_assert(sizeof(GreEngineContext::deviceName) == TOOLS_DEVICE_SIZE);
static_assert(sizeof(GreEngineContext::driverName) == TOOLS_DRIVER_SIZE);
static_assert(sizeof(GreEngineContext::portName) == TOOLS_PORT_SIZE);

void attachDevice(GreEngineContext* ctx, uint32_t device, bool display) {
    ctx->device = device;
    ctx->printerIC = SpmGetDeviceDC(device);
    ctx->displayDevice = display ? 1 : 0;
    ctx->printerSelected = display ? 0 : 1;
}

void bindDevice(GreEngineContext* ctx, uint32_t device, bool display) {
    GreReleaseReportDevice(ctx);
    attachDevice(ctx, device, display);
}

// A device of the manager given up, with what the engine selected into its context.
void releaseDevice(GreEngineContext* ctx, uint32_t device) {
    GreForgetDC(ctx, SpmGetDeviceDC(device));
    SpmReleaseDevice(device);
}

// The report's binding as a printer selection changes it, kept until the new device
// has its fonts so that a failure can put it back.
struct Binding {
    uint32_t device;
    HDC ic;
    int32_t printerSelected, displayDevice;
    PrinterNames names;
    HGLOBAL devMode;
    int32_t pageWidth, pageHeight, columnWidth;
    uint16_t paperCode;
    int32_t checkDone, checkResult, checkReason;
};

Binding currentBinding(const GreEngineContext* ctx) {
    Binding b{ctx->device,       ctx->printerIC,   ctx->printerSelected, ctx->displayDevice, {},
              ctx->devMode,      ctx->pageWidth,   ctx->pageHeight,      ctx->columnWidth,   ctx->paperCode,
              ctx->checkDone,    ctx->checkResult, ctx->checkReason};
    std::memcpy(b.names.device, ctx->deviceName, sizeof b.names.device);
    std::memcpy(b.names.driver, ctx->driverName, sizeof b.names.driver);
    std::memcpy(b.names.port, ctx->portName, sizeof b.names.port);
    return b;
}

void restoreBinding(GreEngineContext* ctx, const Binding& b) {
    ctx->device = b.device;
    ctx->printerIC = b.ic;
    ctx->printerSelected = b.printerSelected;
    ctx->displayDevice = b.displayDevice;
    std::memcpy(ctx->deviceName, b.names.device, sizeof b.names.device);
    std::memcpy(ctx->driverName, b.names.driver, sizeof b.names.driver);
    std::memcpy(ctx->portName, b.names.port, sizeof b.names.port);
    ctx->devMode = b.devMode;
    ctx->pageWidth = b.pageWidth;
    ctx->pageHeight = b.pageHeight;
    ctx->columnWidth = b.columnWidth;
    ctx->paperCode = b.paperCode;
    ctx->checkDone = b.checkDone;
    ctx->checkResult = b.checkResult;
    ctx->checkReason = b.checkReason;
}

// What every binding ends with, once the device is the report's: the fields' fonts on
// it and, with a run open, their screen fonts and the current page. 0 when the screen
// fonts cannot be made.
int fontsOnNewDevice(GreEngineContext* ctx) {
    SetMapMode(ctx->printerIC, MM_HIENGLISH);
    GreFieldsRealizeFonts(ctx);
    if (ctx->runOpen) {
        if (!GreFieldsRealizeScaledFonts(ctx)) return 0;
        GreDiscardPagesAndRender(ctx);
    }
    return 1;
}

void announceDevice(GreEngineContext* ctx) {
    GreUpdateDefaultLineHeight(ctx);
    GreUpdateBandPixels(ctx);
    if (!ctx->report) return;
    GreSetModified(ctx, 1);
    GreNotify(ctx, ctx->report, GRE_NOTE_DEVICE_SELECTED, kDeviceNoticeKind, 0, 0, 0);
}

void recomputeColumns(GreEngineContext* ctx) {
    ctx->columnWidth = GreComputeColumnWidth(ctx->pageWidth, ctx->pageHeight, ctx->marginLeft, ctx->marginTop,
                                             ctx->marginRight, ctx->marginBottom, ctx->columns, ctx->gutter);
}

// A page that took its size from a new printer's paper may leave the margins no room:
// they are brought onto it, as a report file's are when it is opened, and the user is
// told which.
void keepMarginsOnPaper(GreEngineContext* ctx) {
    if (!ctx->report) return;
    const GreMargins before{ctx->marginLeft, ctx->marginTop, ctx->marginRight, ctx->marginBottom};
    if (GreMarginsOnPage(ctx->pageWidth, ctx->pageHeight, before)) return;
    const GreMargins onPage = GreMarginsOntoPage(ctx->pageWidth, ctx->pageHeight, before);
    // A page too small for any margins (a device that reports no paper to speak of) leaves
    // nothing to bring: the margins stay, and there is nothing to tell.
    const bool moved = onPage.left != before.left || onPage.top != before.top || onPage.right != before.right ||
                       onPage.bottom != before.bottom;
    if (!moved || !GreMarginsOnPage(ctx->pageWidth, ctx->pageHeight, onPage)) return;
    ctx->marginLeft = onPage.left;
    ctx->marginTop = onPage.top;
    ctx->marginRight = onPage.right;
    ctx->marginBottom = onPage.bottom;
    recomputeColumns(ctx);
    GreUpdateBandPixels(ctx);
    GreNotify(ctx, ctx->report, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 0, GRE_PAGE_MARGINS);
    GreTellMarginsBrought(ctx, IDS_MARGINS_OFF_PAPER, before);
}

bool isPrinterClass(int deviceClass) { return deviceClass == GRE_DEVICE_PRINTER || deviceClass == GRE_DEVICE_STREAM; }

// Whether the port is one of a comma-separated list, ignoring case and the blanks
// before each entry.
bool portListed(const char* list, const char* port) {
    std::string ports = list, wanted = port;
    CharUpperA(ports.data());
    CharUpperA(wanted.data());
    size_t at = 0;
    while (at <= ports.size()) {
        size_t end = ports.find(',', at);
        if (end == std::string::npos) end = ports.size();
        size_t begin = at;
        while (begin < end && (ports[begin] == ' ' || ports[begin] == '\t')) ++begin;
        if (ports.compare(begin, end - begin, wanted) == 0) return true;
        at = end + 1;
    }
    return false;
}

bool selectedAndChecked(GreEngineContext* ctx, const char* device, const char* driver, const char* port) {
    return GreSelectPrinter(ctx, device, driver, port) && GreCheckPrinter(ctx, nullptr);
}

// The default printer, else the screen.
void defaultOrScreen(GreEngineContext* ctx) {
    if (!selectedAndChecked(ctx, "", "", "")) GreSelectDisplayDevice(ctx);
}

}  // namespace

void GreReleaseReportDevice(GreEngineContext* ctx) {
    if (!ctx || !ctx->device) return;
    // The objects the engine selected go back first: the device's context is deleted
    // with it.
    releaseDevice(ctx, ctx->device);
    ctx->device = 0;
    ctx->printerIC = nullptr;
    ctx->printerSelected = 0;
    ctx->displayDevice = 0;
}

int GreGetDeviceClass(GreEngineContext* ctx, HDC dc) {
    if (ctx && ctx->outputInProgress) return GRE_DEVICE_PRINTER;
    if (!dc) return -1;
    const int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == 11 ? GRE_DEVICE_PRINTER : technology;
}

int GreSelectPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port) {
    if (!ctx) return 0;
    // Nothing of the report changes before the new device is bound.
    PrinterNames names;
    if (!driver || !*driver) {
        if (!ToolsGetDefaultPrinter(names.device, names.driver, names.port)) return 0;
    } else {
        copyName(names.device, sizeof names.device, device);
        copyDriver(names.driver, driver);
        copyName(names.port, sizeof names.port, port);
    }
    bool paperMatched = false;
    SIZE paper = {};
    uint16_t paperCode = ctx->paperCode;
    if (!ctx->paperHeightFlag && !ctx->displayDevice) {
        paper = ctx->landscape ? SIZE{ctx->pageHeight, ctx->pageWidth} : SIZE{ctx->pageWidth, ctx->pageHeight};
        paperMatched = GreMatchPrinterPaper(names.device, names.driver, names.port, nullptr, &paper, &paperCode) != 0;
    }

    const uint32_t added = SpmAddDevice(names.device, names.driver, names.port);
    if (!added) return 0;
    HDC dc = SpmGetDeviceDC(added);
    if (!dc || !isPrinterClass(GreGetDeviceClass(ctx, dc))) {
        SpmReleaseDevice(added);
        return 0;
    }

    // The previous device stays alive until the new one has its fonts.
    const Binding before = currentBinding(ctx);
    attachDevice(ctx, added, false);
    std::memcpy(ctx->deviceName, names.device, sizeof names.device);
    std::memcpy(ctx->driverName, names.driver, sizeof names.driver);
    std::memcpy(ctx->portName, names.port, sizeof names.port);
    if (paperMatched) {
        ctx->paperCode = paperCode;
        ctx->pageWidth = ctx->landscape ? paper.cy : paper.cx;
        ctx->pageHeight = ctx->landscape ? paper.cx : paper.cy;
    }
    ctx->checkDone = 0;
    GreCheckPrinter(ctx, dc);

    ctx->devMode = ToolsGetDevMode(ctx->deviceName, ctx->driverName, ctx->portName, ctx->paperCode);
    if (ctx->devMode) GreApplyDevMode(ctx, ctx->devMode, ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);

    if (ctx->paperHeightFlag) {
        SIZE printerPaper = {};
        int printerLandscape = 0;
        uint16_t code = 0;
        if (GreGetPrinterPaper(ctx, &printerPaper, &printerLandscape, &code))
            ctx->pageHeight = (ctx->landscape != 0) == (printerLandscape != 0) ? printerPaper.cy : printerPaper.cx;
    }
    recomputeColumns(ctx);

    if (!fontsOnNewDevice(ctx)) {
        // The fonts cannot be made on the new device: the report keeps its printer,
        // with its fonts made on it again (the failure has been told once already).
        HGLOBAL failedMode = ctx->devMode;
        restoreBinding(ctx, before);
        if (failedMode && failedMode != before.devMode) GlobalFree(failedMode);
        releaseDevice(ctx, added);
        GreFieldsRealizeFonts(ctx);
        if (ctx->runOpen) GreFieldsRealizeScaledFonts(ctx, false);
        return 0;
    }
    if (before.devMode && before.devMode != ctx->devMode) GlobalFree(before.devMode);
    if (before.device) releaseDevice(ctx, before.device);
    GreSetDefaultFont(ctx);
    announceDevice(ctx);
    keepMarginsOnPaper(ctx);
    return 1;
}

int GreSelectDisplayDevice(GreEngineContext* ctx) {
    if (!ctx) return 0;
    const uint32_t added = SpmAddDevice("", "DISPLAY", "");
    if (!added) return 0;
    if (!SpmGetDeviceDC(added)) {
        SpmReleaseDevice(added);
        return 0;
    }
    bindDevice(ctx, added, true);
    ctx->deviceName[0] = ctx->driverName[0] = ctx->portName[0] = '\0';
    // The screen never passes the printer check.
    ctx->checkDone = 1;
    ctx->checkResult = 0;
    ctx->checkReason = 0;
    if (!fontsOnNewDevice(ctx)) return 0;
    announceDevice(ctx);
    return 1;
}

int GrePrinterUsable(GreEngineContext* ctx, const char* device, const char* driver, const char* port,
                     HGLOBAL devMode, HDC dc, int32_t* reason) {
    int32_t why = 0;
    char listedDriver[TOOLS_DRIVER_SIZE] = {}, ports[1024] = {};
    if (!ToolsGetPrinterPorts(device, listedDriver, ports, sizeof ports) || !ports[0]) {
        why = GRE_CHECK_NOT_LISTED;
    } else if (!portListed(ports, port ? port : "")) {
        why = GRE_CHECK_NO_PORT;
    } else {
        int deviceClass = 0;
        if (dc) {
            deviceClass = GreGetDeviceClass(ctx, dc);
        } else {
            const auto* mode = devMode ? static_cast<const DEVMODEA*>(GlobalLock(devMode)) : nullptr;
            HDC own = CreateDCA(driver && *driver ? driver : nullptr, device, port && *port ? port : nullptr, mode);
            if (mode) GlobalUnlock(devMode);
            deviceClass = own ? GreGetDeviceClass(ctx, own) : 0;
            if (own) DeleteDC(own);
            if (!own) why = GRE_CHECK_NO_DC;
        }
        if (!why && !isPrinterClass(deviceClass)) why = GRE_CHECK_WRONG_CLASS;
    }
    if (reason) *reason = why;
    return why ? 0 : 1;
}

int GreCheckPrinter(GreEngineContext* ctx, HDC dc) {
    if (!ctx) return 0;
    if (ctx->checkDone) return ctx->checkResult;
    ctx->checkDone = 1;
    ctx->checkResult =
        GrePrinterUsable(ctx, ctx->deviceName, ctx->driverName, ctx->portName, ctx->devMode, dc, &ctx->checkReason);
    return ctx->checkResult;
}

int GreOnWinIniChange(GreEngineContext* ctx, const char* section) {
    if (!ctx || !ctx->report) return 0;
    if (section && *section) {
        std::string name = section;
        CharLowerA(name.data());
        if (name != "windows") return 0;
    }
    if (ctx->printing) {
        ctx->printerChangePending = 1;
        return 0;
    }
    HCURSOR cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    const int32_t modified = ctx->modified;
    if (ctx->displayDevice) {
        if (!GreSelectPrinter(ctx, "", "", "")) {
            SetCursor(cursor);
            return 0;
        }
        if (!GreCheckPrinter(ctx, nullptr)) GreSelectDisplayDevice(ctx);
        ctx->modified = modified;
    } else if (ctx->useDefaultPrinter) {
        defaultOrScreen(ctx);
        ctx->modified = modified;
    } else {
        const PrinterNames own = [&] {
            PrinterNames n;
            std::memcpy(n.device, ctx->deviceName, sizeof n.device);
            std::memcpy(n.driver, ctx->driverName, sizeof n.driver);
            std::memcpy(n.port, ctx->portName, sizeof n.port);
            return n;
        }();
        if (selectedAndChecked(ctx, own.device, own.driver, own.port)) {
            ctx->modified = modified;
            SetCursor(cursor);
            return 0;
        }
        defaultOrScreen(ctx);
    }
    SetCursor(cursor);
    return 1;
}

int GreWriteDefaultPrinter(const char* device, const char* driver, const char* port) {
    const std::string value = std::string(device ? device : "") + "," + (driver ? driver : "") + "," + (port ? port : "");
    WriteProfileStringA("windows", "device", value.c_str());
    DWORD_PTR answer = 0;
    // Sent as wide text: every window gets the section in its own form (a broadcast of
    // the narrow text reaches no window under Wine).
    SendMessageTimeoutW(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(L"windows"),
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &answer);
    return 1;
}

int GreSetPrinterByString(GreEngineContext* ctx, const char* text) {
    if (!ctx) return 0;
    PrinterNames names;
    const bool useDefault = !text || !*text;
    if (!useDefault) {
        const char* tab1 = std::strchr(text, '\t');
        const std::string device = tab1 ? std::string(text, tab1) : std::string(text);
        std::string driver, port;
        if (tab1) {
            const char* tab2 = std::strchr(tab1 + 1, '\t');
            driver = tab2 ? std::string(tab1 + 1, tab2) : std::string(tab1 + 1);
            if (tab2) port = tab2 + 1;
        }
        copyName(names.device, sizeof names.device, device.c_str());
        copyDriver(names.driver, driver.c_str());
        copyName(names.port, sizeof names.port, port.c_str());
    }
    // A printer that cannot print is refused before anything changes.
    PrinterNames wanted = names;
    // Without a driver the default printer is chosen, as the selection does.
    if (!wanted.driver[0] && !ToolsGetDefaultPrinter(wanted.device, wanted.driver, wanted.port)) return 0;
    if (!GrePrinterUsable(ctx, wanted.device, wanted.driver, wanted.port, nullptr, nullptr, nullptr)) return 0;
    const int selected = GreSelectPrinter(ctx, names.device, names.driver, names.port);
    if (selected) GreSendOwn(ctx, WM_GRE_SET_USE_DEFAULT_PRINTER, useDefault ? 1 : 0, 0);
    return selected;
}

LRESULT GreOnCheckPrinter(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreCheckPrinter(ctx, nullptr); }

LRESULT GreOnSetPrinter(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreSetPrinterByString(ctx, reinterpret_cast<const char*>(lParam));
}
