// The engine messages of the engine window itself: its version text, the built-in
// function names, its owner window, the object client and the batching of notices.
#include <cstring>

#include "grectx.h"
#include "grehandlers.h"
#include "gremain.h"
#include "grenotif.h"
#include "gresetting.h"
#include "wendrix.h"

// Copies the version text into the caller's buffer, with wParam as its size in characters,
// terminator included. A text that does not fit is cut: with wParam 5 and a text of ten
// characters, four arrive and the fifth byte becomes the terminator. A size of 0 returns 0 because
// there is no room even for that.
LRESULT GreOnGetInstanceText(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) return 0;
    char text[TOOLS_VERSION_TEXT_SIZE] = {};
    ToolsGetVersionText(ctx->resourceInstance, text);
    char* buffer = GreArgOut<char>(lParam);
    const size_t length = std::strlen(text);
    if (wParam <= length + 1) {
        std::memcpy(buffer, text, wParam);
        buffer[wParam - 1] = '\0';
    } else {
        std::memcpy(buffer, text, length + 1);
    }
    return 1;
}

LRESULT GreOnGetBuiltinNameSize(GreEngineContext*, UINT, WPARAM, LPARAM) { return GRE_BUILTIN_NAME_SIZE; }

// The caller's buffer must hold GRE_BUILTIN_NAME_SIZE characters, since that size goes to
// LoadStringA whatever wParam is.
LRESULT GreOnGetBuiltinName(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam < 1 || wParam > GRE_BUILTIN_NAME_SIZE) return 0;
    const uint32_t id = GreGetBuiltinNameId(static_cast<uint32_t>(wParam));
    if (id == 0) return 0;
    return LoadStringA(ctx->resourceInstance, id, GreArgOut<char>(lParam), GRE_BUILTIN_NAME_SIZE);
}

LRESULT GreOnSetOwnerWindow(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    HWND owner = reinterpret_cast<HWND>(wParam);
    // A null owner passes and clears the setting, while a handle that is no window leaves the old
    // owner in place.
    if (owner && !IsWindow(owner)) return 0;
    ctx->owner = owner;
    return 1;
}

LRESULT GreOnGetObjectClient(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return ctx->objectClient; }

LRESULT GreOnNotifyBatch(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) { return GreNotifyBatch(ctx, wParam != 0); }
