// The printer of a report that was read: the one it names, else the system's default
// printer (with the named printer's settings where they apply), else the display.
#include <cstdio>
#include <cstring>

#include "grectx.h"
#include "grefo103r.h"
#include "grergprt.h"
#include "grestrings.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Gives a report that was read a device, trying the printer it names, the default printer and the
// display in turn. Printer attempts go through bind, where GreSelectPrinter has already stored the
// check's result and GreCheckPrinter hands it back. A printer that is selected but fails the check
// stays bound until the next attempt replaces it. The context owns its device mode, and the old
// one is freed before the first attempt.
bool bind(GreEngineContext* ctx, const char* device, const char* driver, const char* port) {
    return GreSelectPrinter(ctx, device, driver, port) && GreCheckPrinter(ctx, nullptr);
}

void changedPrinterMessage(GreEngineContext* ctx, const char* device, const char* port, const char* newDevice,
                           const char* newPort) {
    char format[256] = {}, caption[64] = {};
    if (!LoadStringA(ctx->resourceInstance, IDS_CHANGE_DEFAULT_PRINTER, format, sizeof format)) return;
    LoadStringA(ctx->resourceInstance, IDS_REPORT_FILE, caption, sizeof caption);
    // The four names take the places of the text's four "%s", in order.
    const char* names[4] = {device, port, newDevice, newPort};
    char text[1024] = {};
    size_t used = 0;
    int next = 0;
    // Names are copied, not parsed, so a percent sign in a printer's name is kept as it is. What
    // does not fit is cut: with 1000 characters used, a name adds at most 23, and the zeroed last
    // byte ends the text.
    for (const char* p = format; *p && used + 1 < sizeof text; ++p) {
        if (p[0] == '%' && p[1] == 's' && next < 4) {
            const size_t n = strnlen(names[next], sizeof text - 1 - used);
            std::memcpy(text + used, names[next++], n);
            used += n;
            ++p;
        } else {
            text[used++] = *p;
        }
    }
    modalloop::Run(ctx->owner, IDOK,
                   [&] { return MessageBoxA(ctx->owner, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL); });
}

// A settings block for the bound printer that takes the given device mode's paper,
// orientation and print settings.
void keepSettings(GreEngineContext* ctx, const DEVMODEA* given) {
    HGLOBAL block = ToolsGetDevMode(ctx->deviceName, ctx->driverName, ctx->portName, ctx->paperCode);
    if (!block) return;
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(block))) {
        // dmFields goes along with the values because it tells which of them count; members not
        // set here stay as they were made for the bound printer.
        mode->dmFields = given->dmFields;
        mode->dmOrientation = given->dmOrientation;
        mode->dmPaperSize = given->dmPaperSize;
        mode->dmPaperLength = given->dmPaperLength;
        mode->dmPaperWidth = given->dmPaperWidth;
        mode->dmScale = given->dmScale;
        mode->dmCopies = given->dmCopies;
        mode->dmDefaultSource = given->dmDefaultSource;
        mode->dmPrintQuality = given->dmPrintQuality;
        mode->dmColor = given->dmColor;
        mode->dmDuplex = given->dmDuplex;
        GlobalUnlock(block);
    }
    // The old block goes only once its replacement exists; without one, the settings made by the
    // selection remain.
    if (ctx->devMode) GlobalFree(ctx->devMode);
    ctx->devMode = block;
}

}  // namespace

int GreFallbackToDefaultPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port,
                                const DEVMODEA* mode) {
    if (ctx->devMode) GlobalFree(ctx->devMode);
    ctx->devMode = nullptr;
    if (bind(ctx, device, driver, port)) {
        // Selecting a device marks an open report as modified, but getting the printer it names is
        // no change to it.
        ctx->modified = 0;
        return 1;
    }
    const bool named = device && *device && driver && *driver;
    if (named) {
        char newDevice[TOOLS_DEVICE_SIZE] = {}, newDriver[TOOLS_DRIVER_SIZE] = {}, newPort[TOOLS_PORT_SIZE] = {};
        if (ToolsGetDefaultPrinter(newDevice, newDriver, newPort))
            changedPrinterMessage(ctx, device, port ? port : "", newDevice, newPort);
    }
    // An empty driver makes GreSelectPrinter look up the default printer itself.
    if (bind(ctx, "", "", "")) {
        if (mode) keepSettings(ctx, mode);
        return 1;
    }
    if (named)
        ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_NO_PRINTER, IDS_REPORT_FILE, nullptr,
                        MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    GreSelectDisplayDevice(ctx);
    // With no driver named, the display replaces no printer of the report's, so the mark is
    // cleared.
    if (!driver || !*driver) ctx->modified = 0;
    return 1;
}
