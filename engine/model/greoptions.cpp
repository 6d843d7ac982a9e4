// The engine messages of the report's options: the modified mark, the option bits,
// the paper-height flag, the report mode, metric units and the run value.
#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "gresetting.h"

namespace {

// Answers messages that read or write report-wide settings held directly in the engine context.
// Several options are single bits of engineFlags and share one getter and one setter; optionBit
// picks the bit from the message, and a message without a case of its own gets the draft bit. The
// mode and metric setters return 1 once the value is stored, while the run value setter stores and
// returns 0.
uint32_t optionBit(UINT message) {
    switch (message) {
    case WM_GRE_GET_OPTION_16:
    case WM_GRE_SET_OPTION_16:
        return GRE_FLAG_OPTION_16;
    case WM_GRE_GET_CACHE_PAGES:
    case WM_GRE_SET_CACHE_PAGES:
        return GRE_FLAG_CACHE_PAGES;
    default:
        return GRE_FLAG_DRAFT;
    }
}

}  // namespace

LRESULT GreOnGetModified(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return ctx->modified; }

LRESULT GreOnGetOption(GreEngineContext* ctx, UINT message, WPARAM, LPARAM) {
    return (ctx->engineFlags & optionBit(message)) ? 1 : 0;
}

LRESULT GreOnSetOption(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM) {
    const uint32_t bit = optionBit(message);
    // The helper works on a 0 or 1 copy because the option is one bit among others. Writing the
    // copy back afterwards leaves the other bits of engineFlags as they were.
    int32_t flag = (ctx->engineFlags & bit) ? 1 : 0;
    const uint32_t old = GreSetReportFlag(ctx, flag, wParam);
    ctx->engineFlags = flag ? (ctx->engineFlags | bit) : (ctx->engineFlags & ~bit);
    return GreLowWord(old);
}

LRESULT GreOnGetOption17(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return (ctx->engineFlags & GRE_FLAG_OPTION_17) ? 0x10000 : 0;
}

LRESULT GreOnSetOption17(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // The old state is reported as 0x10000 or 0, not as 1 or 0. Only bit 0 of wParam counts below,
    // so 3 sets the option and 2 clears it.
    const LRESULT old = (ctx->engineFlags & GRE_FLAG_OPTION_17) ? 0x10000 : 0;
    ctx->engineFlags = (wParam & 1) ? (ctx->engineFlags | GRE_FLAG_OPTION_17) : (ctx->engineFlags & ~GRE_FLAG_OPTION_17);
    return old;
}

LRESULT GreOnGetPaperHeight(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paperHeightFlag); }

LRESULT GreOnSetPaperHeight(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    int32_t flag = ctx->paperHeightFlag;
    const uint32_t old = GreSetReportFlag(ctx, flag, wParam);
    ctx->paperHeightFlag = static_cast<uint16_t>(flag);
    return GreLowWord(old);
}

LRESULT GreOnGetReportMode(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->reportMode); }

LRESULT GreOnSetReportMode(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    ctx->reportMode = static_cast<uint16_t>(wParam);
    return 1;
}

LRESULT GreOnSetMetric(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // wParam is unsigned, so a caller's -1 is refused here too and the old setting stays.
    if (wParam > 1) return 0;
    ctx->metric = wParam == 1 ? 1 : 0;
    return 1;
}

LRESULT GreOnSetRunValue(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    ctx->runValue = static_cast<uint32_t>(wParam);
    return 0;
}
