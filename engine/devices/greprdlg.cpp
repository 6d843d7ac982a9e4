// The system's printer setup and print dialogs for a report.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <cstring>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "grenotif.h"
#include "grergprt.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Runs the system's setup and print dialogs through PrintDlgA and carries the answers back.
// Printer setup starts from the context's printer names and orientation, then puts the chosen
// device mode into the context, selects the printer if it changed, and works out whether the
// report counts as modified. The print dialog changes nothing in the context and only fills the
// caller's result. Both calls run inside modalloop::Run, and the memory blocks they yield are
// freed here unless the context takes them over.
struct Names {
    char device[TOOLS_DEVICE_SIZE] = {};
    char driver[TOOLS_DRIVER_SIZE] = {};
    char port[TOOLS_PORT_SIZE] = {};
};

// The names of a DEVNAMES block, the driver without its extension as the context
// keeps it.
Names namesOf(HGLOBAL block) {
    Names names;
    const auto* dn = block ? static_cast<const DEVNAMES*>(GlobalLock(block)) : nullptr;
    if (!dn) return names;
    // DEVNAMES holds offsets from the start of its own block, so the strings are valid only while
    // it is locked and are copied out.
    const char* base = reinterpret_cast<const char*>(dn);
    lstrcpynA(names.device, base + dn->wDeviceOffset, sizeof names.device);
    // The full name goes through a larger buffer so that the extension is cut before the name is
    // shortened to the context's size: "winspool.drv" becomes "winspool".
    char driver[MAX_PATH] = {};
    lstrcpynA(driver, base + dn->wDriverOffset, sizeof driver);
    if (char* dot = std::strrchr(driver, '.')) *dot = '\0';
    lstrcpynA(names.driver, driver, sizeof names.driver);
    lstrcpynA(names.port, base + dn->wOutputOffset, sizeof names.port);
    GlobalUnlock(block);
    return names;
}

// Compares case too, so names that differ only in case count as another printer.
bool sameNames(const Names& a, const Names& b) {
    return std::strcmp(a.device, b.device) == 0 && std::strcmp(a.driver, b.driver) == 0 &&
           std::strcmp(a.port, b.port) == 0;
}

// The driver's private data lies directly behind the public part and belongs to the settings, so
// both sizes count.
size_t devModeSize(const DEVMODEA* mode) { return mode ? static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra : 0; }

// A copy of the device mode's own bytes, or null.
HGLOBAL copyDevMode(HGLOBAL block) {
    const auto* mode = block ? static_cast<const DEVMODEA*>(GlobalLock(block)) : nullptr;
    if (!mode) return nullptr;
    const size_t size = devModeSize(mode);
    HGLOBAL copy = size ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    void* to = copy ? GlobalLock(copy) : nullptr;
    if (to) {
        std::memcpy(to, mode, size);
        GlobalUnlock(copy);
    } else if (copy) {
        // The copy could not be locked: it is freed, and the caller sees null as if none had been
        // made.
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(block);
    return copy;
}

// Byte for byte, with the driver's private data; a missing block on either side counts as
// different. Sizes are compared first, so memcmp stays inside both blocks.
bool sameDevMode(HGLOBAL a, HGLOBAL b) {
    const auto* ma = a ? static_cast<const DEVMODEA*>(GlobalLock(a)) : nullptr;
    const auto* mb = b ? static_cast<const DEVMODEA*>(GlobalLock(b)) : nullptr;
    const bool same = ma && mb && devModeSize(ma) == devModeSize(mb) && std::memcmp(ma, mb, devModeSize(ma)) == 0;
    if (ma) GlobalUnlock(a);
    if (mb) GlobalUnlock(b);
    return same;
}

int orientationOf(const GreEngineContext* ctx) { return ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT; }

}  // namespace

int GrePrinterSetupDialog(GreEngineContext* ctx, HWND owner) {
    if (!ctx) return 0;
    Names before;
    std::memcpy(before.device, ctx->deviceName, sizeof before.device);
    std::memcpy(before.driver, ctx->driverName, sizeof before.driver);
    std::memcpy(before.port, ctx->portName, sizeof before.port);
    // Needed only to find out whether an unmodified report changes, and taken now because the
    // context's block is freed once the dialog is accepted.
    HGLOBAL kept = !ctx->modified && ctx->devMode ? copyDevMode(ctx->devMode) : nullptr;

    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    // The dialog works on a block of its own, so cancelling can drop it while the context's device
    // mode stays as it was.
    pd.hDevMode = ToolsGetDevMode(ctx->deviceName, ctx->driverName, ctx->portName, ctx->paperCode);
    if (pd.hDevMode) GreApplyDevMode(ctx, pd.hDevMode, orientationOf(ctx));
    pd.Flags = PD_PRINTSETUP;
    pd.hInstance = ctx->resourceInstance;
    // PrintDlgA answers 0 for an error as well as for Cancel, so both end here.
    if (!modalloop::Run(owner, FALSE, [&] { return PrintDlgA(&pd); })) {
        // Cancelled: the report keeps the settings it had.
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (kept) GlobalFree(kept);
        return 0;
    }
    if (pd.hDevMode) {
        if (ctx->devMode) GlobalFree(ctx->devMode);
        ctx->devMode = pd.hDevMode;
    }
    // Without names from the dialog the printer counts as unchanged.
    const Names chosen = pd.hDevNames ? namesOf(pd.hDevNames) : before;
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    const bool samePrinter = sameNames(chosen, before);
    if (!samePrinter) GreWriteDefaultPrinter(chosen.device, chosen.driver, chosen.port);
    // The context's orientation overwrites the one in the chosen mode, and does so before the
    // comparison below.
    GreApplyDevMode(ctx, ctx->devMode, orientationOf(ctx));

    if (samePrinter) {
        // Without a copy there is nothing to compare, so the report is marked modified.
        if (!kept || !sameDevMode(kept, ctx->devMode)) GreSetModified(ctx, 1);
    } else if (!GreSelectPrinter(ctx, chosen.device, chosen.driver, chosen.port) || !GreCheckPrinter(ctx, nullptr)) {
        // The chosen printer could not be used: one more try with empty names, then the display
        // takes the printer's place.
        if (!GreSelectPrinter(ctx, "", "", "") || !GreCheckPrinter(ctx, nullptr)) GreSelectDisplayDevice(ctx);
    } else {
        GreUpdateBandPixels(ctx);
        GreSetModified(ctx, 1);
    }
    if (kept) GlobalFree(kept);
    // Sent after every accepted dialog with a report, even when the settings came back the same.
    if (ctx->report) GreNotify(ctx, ctx->report, GRE_NOTE_CHANGED, GRE_KIND_REPORT, 0, 0, 0);
    return 1;
}

// On Cancel the result is left untouched; for all pages, firstPage and lastPage are not written,
// so the caller must test allPages first.
int GrePrintDialog(HWND owner, HWND engine, uint32_t, GrePrintDialogResult* result) {
    if (!result) return 0;
    const LRESULT pages = SendMessageA(engine, WM_GRE_RUN_GET_PAGE_COUNT, 0, 0);
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    // The widest range these 16-bit fields hold; the report's page count does not limit what can
    // be typed.
    pd.nFromPage = 1;
    pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 0xFFFF;
    pd.nCopies = 1;
    const auto* ctx = GreContextOf(engine);
    pd.hInstance = ctx ? ctx->resourceInstance : nullptr;
    pd.Flags = PD_USEDEVMODECOPIES | (pages < 1 ? PD_NOSELECTION : 0);
    const BOOL answer = modalloop::Run(owner, FALSE, [&] { return PrintDlgA(&pd); });
    if (answer) {
        if (pd.Flags & PD_PAGENUMS) {
            result->allPages = 0;
            result->firstPage = pd.nFromPage;
            result->lastPage = pd.nToPage;
        } else if (pd.Flags & PD_SELECTION) {
            result->allPages = 0;
            // A selection means one page, numbered by the page count read above: with 7, both
            // first and last are 7. Below 1 the choice is disabled.
            result->firstPage = result->lastPage = static_cast<int32_t>(pages);
        } else {
            result->allPages = 1;
        }
        int32_t copies = pd.nCopies;
        bool collate = (pd.Flags & PD_COLLATE) != 0;
        // A driver that makes the copies itself has them, and their collation, in the
        // device mode.
        if (const auto* mode = pd.hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(pd.hDevMode)) : nullptr) {
            // The device mode's number counts only when the dialog's is 1 or less, so the two are
            // not multiplied: 1 and 3 give 3, 2 and 3 give 2.
            if (copies <= 1 && (mode->dmFields & DM_COPIES) && mode->dmCopies > 1) copies = mode->dmCopies;
            // The device mode can switch collation on but not off.
            if ((mode->dmFields & DM_COLLATE) && mode->dmCollate == DMCOLLATE_TRUE) collate = true;
            GlobalUnlock(pd.hDevMode);
        }
        result->copies = copies;
        result->collate = collate ? 1 : 0;
        // Holds the flag's own bit, not 1, so test it for nonzero.
        result->printToFile = pd.Flags & PD_PRINTTOFILE;
    }
    // Freed after OK and Cancel alike; only the values copied into the result outlive the dialog.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return answer;
}

LRESULT GreOnPrinterSetupDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GrePrinterSetupDialog(ctx, reinterpret_cast<HWND>(wParam));
}

// The context must not be null here, unlike in the setup handler above, whose callee tests it.
// lParam points to the sender's result, which is filled before the message returns.
LRESULT GreOnPrintDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GrePrintDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report,
                          reinterpret_cast<GrePrintDialogResult*>(lParam));
}
