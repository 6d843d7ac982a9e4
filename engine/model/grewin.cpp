// The engine window procedure.
#include "grewin.h"

#include "greclip.h"
#include "grectx.h"
#include "greheld.h"
#include "greinfile.h"
#include "greinit.h"
#include "gremain.h"
#include "grenotif.h"
#include "grepageobj.h"
#include "grergprt.h"
#include "greproto.h"
#include "grerun.h"
#include "grerec.h"
#include "greobj.h"
#include "wendrix.h"

void GreReleaseRunAndReport(GreEngineContext* ctx) {
    if (ctx->runOpen) GreRunClose(ctx);
    // What the last page still holds: its stores and the objects it owns.
    GreFreePageObjects(ctx);
    if (ctx->report) GreDeleteObject(ctx, ctx->report);
}

GreRunWorkScope::GreRunWorkScope(GreEngineContext* ctx, bool counted) : ctx_(counted ? ctx : nullptr) {
    if (ctx_) ++ctx_->runWork;
}

GreRunWorkScope::~GreRunWorkScope() {
    if (ctx_) --ctx_->runWork;
}

LRESULT GreSendOwn(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    // A message sent to a window of the same thread is served inside SendMessage, before
    // any other: the mark reaches exactly this message's dispatch.
    ctx->ownCall = 1;
    const LRESULT result = SendMessageA(ctx->window, message, wParam, lParam);
    ctx->ownCall = 0;
    return result;
}

bool GreTakeOwnCall(GreEngineContext* ctx) {
    const bool own = ctx->ownCall != 0;
    ctx->ownCall = 0;
    return own;
}

namespace {

void onDestroy(GreEngineContext* ctx) {
    // A host may destroy the window from inside the print's own loop (its printing
    // dialog lets the host's windows work): the job is stopped, and the run it draws
    // from goes once the print has returned (GrePrintReport). From inside any other
    // run work (a listener told during a page fill) the run goes once that work has
    // returned, with the context.
    if (ctx->printing) ToolsPrintAbort(nullptr);
    if (!ctx->printing && !ctx->runWork) GreReleaseRunAndReport(ctx);
    // Whatever an unclosed batch still holds goes out before the window's last notice.
    GreNotifyBatch(ctx, 0);
    GreNotify(ctx, 0, GRE_NOTE_ENGINE_DESTROYED, 0, 0, 0, 0);
    // The system asked for every delayed format before the window went; what is
    // left is the engine's own copy.
    if (ctx->clipboardData) GlobalFree(ctx->clipboardData);
    ctx->clipboardData = nullptr;
    SetWindowLongPtrA(ctx->window, 0, 0);
    ctx->destroyed = 1;
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    TextOutA(dc, 0, 0, "VLMGRE", 6);
    EndPaint(window, &ps);
}

LRESULT serve(GreEngineContext* ctx, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        onDestroy(ctx);
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_WININICHANGE:
        GreOnWinIniChange(ctx, reinterpret_cast<const char*>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == GRE_HELD_MESSAGES_TIMER) GreShowHeldMessages(ctx);
        return 0;
    case WM_RENDERFORMAT:
        return GreSendOwn(ctx, WM_GRE_RENDER_FORMAT, wParam, lParam);
    case WM_RENDERALLFORMATS:
        // Rendered like one format at a time, so that copied data outlive the window.
        return GreSendOwn(ctx, WM_GRE_RENDER_ALL_FORMATS, wParam, lParam);
    case WM_GRE_ADD_LISTENER:
        return GreAddListener(ctx, wParam, reinterpret_cast<GreListenerProc>(lParam));
    case WM_GRE_REMOVE_LISTENER:
        return GreRemoveListener(ctx, wParam);
    case WM_GRE_GET_VALUE_NOTICE: {
        if (!GreTakeOwnCall(ctx) && ctx->runWork && GreRefusedDuringRunWork(message, wParam)) return 0;
        const GreRunWorkScope work(ctx, GreIsRunWork(message, wParam));
        return GreGetValueNotice(ctx, wParam, lParam);
    }
    default:
        return GreEngineDispatch(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK GreEngineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // An engine whose start failed lacks what its windows share.
        if (GreEngineStartFailed()) return -1;
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* record = static_cast<const GreEngineCreateRecord*>(cs ? cs->lpCreateParams : nullptr);
        // -1 makes CreateWindow fail and the system destroy the window.
        return GreCreateEngineContext(window, record) ? 0 : -1;
    }
    GreEngineContext* ctx = GreContextOf(window);
    if (!ctx) {
        switch (message) {
        case WM_PAINT:
            ValidateRect(window, nullptr);  // nothing to draw, but no repeated paints either
            return 0;
        case WM_DESTROY:
        case WM_WININICHANGE:
        case WM_RENDERFORMAT:
        case WM_RENDERALLFORMATS:
            return 0;
        default:
            return message >= WM_USER ? 0 : DefWindowProcA(window, message, wParam, lParam);
        }
    }
    const bool engineMessage = message >= WM_USER || message == WM_DESTROY || message == WM_PAINT ||
                               message == WM_WININICHANGE || message == WM_TIMER || message == WM_RENDERFORMAT ||
                               message == WM_RENDERALLFORMATS;
    if (!engineMessage) return DefWindowProcA(window, message, wParam, lParam);
    // A listener may destroy the window inside any message: the context then stays
    // until the outermost message on it returns.
    ++ctx->busy;
    const LRESULT result = serve(ctx, window, message, wParam, lParam);
    if (--ctx->busy == 0 && ctx->destroyed) {
        GreReleaseRunAndReport(ctx);
        GreFreeEngineContext(ctx);
    }
    return result;
}
