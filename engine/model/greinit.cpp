// The engine context of an engine window.
#include "greinit.h"

#include <cstring>

#include "grectx.h"
#include "greexprtexts.h"
#include "grenameindex.h"
#include "grefonts.h"
#include "greheld.h"
#include "greoutput.h"
#include "gremain.h"
#include "grenotif.h"
#include "grerec.h"
#include "grertfglue.h"
#include "grergprt.h"
#include "spm.h"
#include "wendrix.h"

void GreInitDateOptions(GreEngineContext* ctx) {
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    ctx->defaultDateFormat = intl && intl->dateForm == 0 ? 1 : 0;
    ctx->defaultDatePicture[0] = '\0';
}

GreEngineContext* GreCreateEngineContext(HWND window, const GreEngineCreateRecord* record) {
    auto* ctx = static_cast<GreEngineContext*>(ToolsMemAlloc(sizeof(GreEngineContext)));
    if (!ctx) return nullptr;
    ctx->window = window;
    if (record) ctx->owner = GreWordWindow(record->owner);
    ctx->resourceInstance = GreModuleInstance;
    ctx->windowInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    ctx->displayIC = SpmGetDisplayDC();
    if (!ctx->displayIC) {
        ToolsMemFree(ctx);
        return nullptr;
    }
    // The letter of the font that new reports and their fields start with, not the
    // screen's own smaller font: the default layout sizes fields by it.
    GreMeasureLetter(ctx, GreDefaultFontDescription(ctx));
    GreInitDateOptions(ctx);
    std::memcpy(ctx->quoteText, "'", 2);
    ctx->zoomNumerator = 1;
    ctx->zoomDenominator = 1;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(ctx));
    return ctx;
}

void GreFreeEngineContext(GreEngineContext* ctx) {
    if (!ctx) return;
    GreFreeAllRecords(ctx);
    GreNameIndexReset(ctx);
    GreExpressionTextsReset(ctx);
    GreRtfDiscard(ctx);
    GreOutputRelease(ctx);
    for (char*& text : ctx->printTexts) {
        ToolsMemFree(text);
        text = nullptr;
    }
    GreFreeNoticeQueue(ctx);
    GreFreeHeldMessages(ctx);
    if (ctx->clipboardData) GlobalFree(ctx->clipboardData);
    // A printer chosen while no report was there is still held.
    GreReleaseReportDevice(ctx);
    if (ctx->devMode) GlobalFree(ctx->devMode);
    ToolsMemFree(ctx);
}
