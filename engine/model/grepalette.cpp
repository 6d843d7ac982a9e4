// The engine messages that keep the designer's palette state with the report: which
// palettes are shown, where, and the value chosen.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "grenotif.h"
#include "gresetting.h"

// Keeps the state of two palettes in the engine context, to be read and changed by message. The
// shown flags are set to 0 or 1, and the rectangles are copied whole to or from the caller's
// buffer. Only a change of the second shown flag marks the report modified and sends a
// notification; the other setters just store.
LRESULT GreOnGetPaletteShown1(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteShown1); }

LRESULT GreOnSetPaletteShown1(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const int32_t old = ctx->paletteShown1;
    ctx->paletteShown1 = wParam ? 1 : 0;
    return GreLowWord(old);
}

LRESULT GreOnGetPaletteRect(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    // Any message but the first palette's selects the second rectangle. The caller's buffer must
    // hold GRE_PALETTE_RECT_SIZE bytes.
    const int32_t* rect = message == WM_GRE_GET_PALETTE_RECT_1 ? ctx->paletteRect1 : ctx->paletteRect2;
    std::memcpy(GreArgOut<int32_t>(lParam), rect, GRE_PALETTE_RECT_SIZE);
    return 1;
}

LRESULT GreOnSetPaletteRect(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    int32_t* rect = message == WM_GRE_SET_PALETTE_RECT_1 ? ctx->paletteRect1 : ctx->paletteRect2;
    std::memcpy(rect, GreArgOut<const int32_t>(lParam), GRE_PALETTE_RECT_SIZE);
    return 1;
}

LRESULT GreOnGetPaletteValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteValue); }

LRESULT GreOnSetPaletteValue(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const uint16_t old = ctx->paletteValue;
    // Values 0 to 2 are stored; a larger one, such as 3, changes nothing. The caller gets the old
    // value in both cases.
    if (wParam <= 2) ctx->paletteValue = static_cast<uint16_t>(wParam);
    return GreLowWord(old);
}

LRESULT GreOnGetPaletteShown2(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteShown2); }

LRESULT GreOnSetPaletteShown2(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const int32_t old = ctx->paletteShown2;
    const int32_t now = wParam ? 1 : 0;
    if (now != old) {
        ctx->paletteShown2 = now;
        GreSetModified(ctx, 1);
        GreNotify(ctx, 0, GRE_NOTE_PALETTE_SHOWN, static_cast<uint32_t>(now), 0, 0, 0);
    }
    return GreLowWord(old);
}
