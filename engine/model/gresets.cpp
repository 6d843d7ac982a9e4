// The engine messages of the report's device and printer: fonts checked on the
// device, the printer's information context and names, the orientation, the use of
// the default printer and a copy of the device mode.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "greobj.h"
#include "gresetting.h"
#include "grestrings.h"
#include "spm.h"
#include "wendrix.h"

// Answers a font handle for the LOGFONTA at lParam, in two steps: the font is added, then realized
// for the context's device. A zero from either step ends in the same message box and the answer 0.
LRESULT GreOnCheckFont(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t font = SpmAddFont(GreArgOut<const LOGFONTA>(lParam));
    const uint32_t scaled = font ? SpmRealizeScaledFont(ctx->device, font, 1, 1) : 0;
    if (!scaled) {
        ToolsMessageBox(ctx->resourceInstance, nullptr, IDS_LOW_RESOURCES, IDS_REPORT, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return reinterpret_cast<LRESULT>(SpmGetScaledFontHandle(scaled));
}

LRESULT GreOnReleaseFont(GreEngineContext*, UINT, WPARAM wParam, LPARAM) {
    // The sender holds only the HFONT, so the scaled font is found again from it; a handle that is
    // not found answers 0.
    const uint32_t scaled = SpmFindScaledFont(reinterpret_cast<HFONT>(wParam));
    return scaled ? GreLowWord(static_cast<uint32_t>(SpmReleaseScaledFont(scaled))) : 0;
}

LRESULT GreOnGetPrinterIC(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    *GreArgOut<uint32_t>(lParam) = ctx->printerSelected ? 1 : 0;
    // The context keeps this handle too, as no copy is made; whether a printer is selected goes
    // back separately through lParam.
    return reinterpret_cast<LRESULT>(ctx->printerIC);
}

LRESULT GreOnGetPrinterName(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    // One handler serves several messages: any message other than the port and driver ones gets
    // the device name.
    const char* name = message == WM_GRE_GET_PRINTER_PORT     ? ctx->portName
                       : message == WM_GRE_GET_PRINTER_DRIVER ? ctx->driverName
                                                              : ctx->deviceName;
    std::strcpy(GreArgOut<char>(lParam), name);
    return 1;
}

LRESULT GreOnGetOrientation(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->landscape); }

LRESULT GreOnSetOrientation(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // wParam is unsigned, so this also turns away negative values. Asking for the present
    // orientation changes nothing, the device mode included.
    if (wParam > 1 || static_cast<int32_t>(wParam) == ctx->landscape) return GreLowWord(ctx->landscape);
    // Must precede the device mode update, which reads the new ctx->landscape.
    GreEdit(ctx, [&] { ctx->landscape = static_cast<int32_t>(wParam); });
    if (ctx->devMode) {
        // If the lock fails, the context keeps the new orientation and the device mode its old
        // one.
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(ctx->devMode))) {
            mode->dmOrientation = ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // A driver heeds dmOrientation only when this bit is set.
            mode->dmFields |= DM_ORIENTATION;
            GlobalUnlock(ctx->devMode);
        }
    }
    return GreLowWord(ctx->landscape);
}

LRESULT GreOnGetUseDefaultPrinter(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return GreLowWord(ctx->useDefaultPrinter);
}

LRESULT GreOnSetUseDefaultPrinter(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // Done even when the flag keeps its value, whereas GreSetReportFlag acts only on a change.
    GreReleaseClipboardData(ctx, 1);
    return GreLowWord(GreSetReportFlag(ctx, ctx->useDefaultPrinter, wParam));
}

LRESULT GreOnGetDeviceMode(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(GreDuplicateBuffer(ctx, ctx->devMode));
}
