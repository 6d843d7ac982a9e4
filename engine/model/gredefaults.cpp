// The engine messages of the report's defaults: the adjustment of new fields, the
// default font and the default formats of dates and times.
#include <cstring>

#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "gresetting.h"
#include "grestrings.h"

// Reads and writes default values held on the engine context, passing the larger ones through the
// caller's block in lParam. An adjustment above 2 is refused with 0 and leaves the stored one as
// it was.
LRESULT GreOnSetDefaultAdjust(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    if (wParam > 2) return 0;
    ctx->defaultAdjust = static_cast<uint16_t>(wParam);
    return 1;
}

LRESULT GreOnGetDefaultAdjust(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->defaultAdjust); }

LRESULT GreOnGetDefaultFont(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    std::memcpy(GreArgOut<LOGFONTA>(lParam), &ctx->defaultFont, sizeof(LOGFONTA));
    return 1;
}

// The buffer must hold GRE_DEFAULT_FORMAT_SIZE bytes, as all of them are zeroed first. Kind 1
// loads the time text, 2 and 3 return 1 with an empty string, and 0 or 4 returns 0.
LRESULT GreOnGetDefaultFormat(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    char* buffer = GreArgOut<char>(lParam);
    std::memset(buffer, 0, GRE_DEFAULT_FORMAT_SIZE);
    if (wParam == 1) LoadStringA(ctx->resourceInstance, IDS_DEFAULT_TIME_FORMAT, buffer, GRE_DEFAULT_FORMAT_SIZE);
    return wParam >= 1 && wParam <= 3 ? 1 : 0;
}

LRESULT GreOnSetDefaultDateFormat(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    ctx->defaultDateFormat = static_cast<uint16_t>(wParam);
    GreCopyTextCut(ctx->defaultDatePicture, sizeof ctx->defaultDatePicture, GreArgOut<const char>(lParam));
    return 0;
}
