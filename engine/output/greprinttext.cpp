// The engine message that sets the texts printed with the report.
#include <cstring>

#include "grectx.h"
#include "grehandlers.h"
#include "gresetting.h"
#include "wendrix.h"

// Replaces one of the four texts in ctx->printTexts: the first two messages set slots 0 and 1, the
// third sets slot 2 or 3 for wParam 1 or 2.
LRESULT GreOnSetPrintText(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    int slot = -1;
    if (message == WM_GRE_SET_PRINT_TEXT_1) slot = 0;
    if (message == WM_GRE_SET_PRINT_TEXT_2) slot = 1;
    if (message == WM_GRE_SET_PRINT_TEXT_N && (wParam == 1 || wParam == 2)) slot = static_cast<int>(wParam) + 1;
    if (slot < 0) return 0;
    char*& text = ctx->printTexts[slot];
    ToolsMemFree(text);
    // An empty text or a failed allocation returns below, and the slot must not keep the freed
    // address.
    text = nullptr;
    const char* from = GreArgOut<const char>(lParam);
    const size_t length = std::strlen(from);
    if (length == 0) return 1;
    text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length + 1)));
    if (!text) return 0;
    std::memcpy(text, from, length + 1);
    return 1;
}
