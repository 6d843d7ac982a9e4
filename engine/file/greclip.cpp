// The modified mark and the release of the engine's clipboard data.
#include "greclip.h"

#include "grectx.h"
#include "modalloop.h"
#include "grewin.h"

int GreSetModified(GreEngineContext* ctx, int modified) {
    if (!ctx) return 0;
    const int old = ctx->modified;
    ctx->modified = modified ? 1 : 0;
    return old;
}

void GreReleaseClipboardData(GreEngineContext* ctx, int ask) {
    if (ctx && ctx->clipboardData) GreFreeClipboardData(ctx, ask);
}

void GreFreeClipboardData(GreEngineContext* ctx, int ask) {
    // The renderer is still reading the data: freeing them now would pull them away
    // from under it.
    if (!ctx || ctx->clipboardRendering) return;
    // All three must hold before the clipboard is touched. If another program has copied since,
    // the window is no longer the owner, so its data stay there and only the engine's own block is
    // freed below.
    if (ctx->clipboardFormat && GetClipboardOwner() == ctx->window &&
        IsClipboardFormatAvailable(ctx->clipboardFormat)) {
        // With `ask` zero the box is not shown and `keep` is false, so the clipboard is emptied
        // without a question.
        const bool keep = ask && modalloop::Run(ctx->window, IDNO, [&] {
                                     return MessageBoxA(
                                         ctx->window,
                                         "The clipboard contains copied pages, do you want to save before continuing.",
                                         "Report Save Clipboard Data", MB_YESNO | MB_ICONQUESTION);
                                 }) == IDYES;
        if (OpenClipboard(ctx->window)) {
            // Rendering has to come before the GlobalFree below, since the formats are made from
            // the block that is freed there.
            if (keep)
                GreSendOwn(ctx, WM_GRE_RENDER_ALL_FORMATS, 0, 0);
            else
                EmptyClipboard();
            CloseClipboard();
        }
    }
    if (ctx->clipboardData) GlobalFree(ctx->clipboardData);
    ctx->clipboardData = nullptr;
    ctx->clipboardRendering = 0;
    ctx->clipboardPages = 0;
}
