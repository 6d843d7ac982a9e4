// The engine messages of the report object that the dispatcher hands to one handler.
#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "grereport.h"

namespace {

// A column setting: the clipboard data go first, a setting taken marks the report.
template <typename Set>
LRESULT setColumnSetting(GreEngineContext* ctx, Set set) {
    // Runs before the setting is tried, so the clipboard data are gone even when set answers 0 and
    // the report stays unmarked.
    GreReleaseClipboardData(ctx, 1);
    const int result = set();
    if (result) GreSetModified(ctx, 1);
    return result;
}

}  // namespace

LRESULT GreOnReportGetPageInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreReportGetPageInfo(ctx, GreArgPointer<GrePageInfo>(lParam));
}

LRESULT GreOnReportGetData(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreReportGetData(ctx, reinterpret_cast<GreReportData*>(lParam));
}

LRESULT GreOnReportGetText(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreReportGetText(ctx, static_cast<uint32_t>(wParam), reinterpret_cast<char*>(lParam));
}

LRESULT GreOnGetGrid(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    // The step goes to the high word and the switch to the low: step 8 with the grid on gives
    // 0x00080001.
    return static_cast<LRESULT>((static_cast<uint32_t>(ctx->gridStep) << 16) | static_cast<uint32_t>(ctx->gridOn));
}

LRESULT GreOnSetGrid(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // A zero answer leaves the report unmarked. Unlike the column settings, this handler itself
    // does not release the clipboard data.
    const int result = GreReportSetGrid(ctx, static_cast<uint32_t>(lParam));
    if (result) GreSetModified(ctx, 1);
    return result;
}

LRESULT GreOnSetColumns(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // The lambda is called before setColumnSetting returns, so its references to ctx and wParam
    // are still valid.
    return setColumnSetting(ctx, [&] { return GreReportSetColumns(ctx, static_cast<int32_t>(wParam)); });
}

LRESULT GreOnGetColumns(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    // Width 300 with 2 columns gives 0x012C0002. Without the mask a negative column count would
    // set every high bit and overwrite the width.
    return static_cast<LRESULT>((static_cast<uint32_t>(ctx->columnWidth) << 16) |
                                (static_cast<uint32_t>(ctx->columns) & 0xFFFF));
}

LRESULT GreOnSetGutter(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return setColumnSetting(ctx, [&] { return GreReportSetColumnsGutter(ctx, static_cast<int32_t>(wParam)); });
}

LRESULT GreOnGetGutter(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return GreLowWord(static_cast<uint32_t>(ctx->gutter));
}

LRESULT GreOnReleaseClipboard(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // Whatever wParam is, only zero or nonzero counts, and the sender gets 0 either way.
    GreFreeClipboardData(ctx, wParam != 0);
    return 0;
}
