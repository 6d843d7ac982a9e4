// The engine messages of the expression binding.
#include "grectx.h"
#include "greexprtexts.h"
#include "gregee.h"
#include "grehandlers.h"
#include "gremsgargs.h"

LRESULT GreOnFormulaHelp(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSetExpressionHelpPath(ctx, static_cast<int32_t>(wParam), reinterpret_cast<const char*>(lParam));
}

LRESULT GreOnIsNameUsed(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreFindExpressionUser(ctx, GreArgValue(lParam), GreArgBlock(lParam)->object);
}

LRESULT GreOnBuildExpression(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    if (!ctx->expressions) return 0;
    const HEXP built = GEEBuildExpression(reinterpret_cast<HWND>(wParam), ctx->expressions,
                                          GreHexp(static_cast<uint32_t>(lParam)), 0);
    // A formula may have changed: the report's references are scanned again before a run.
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreExpressionTextsChanged(ctx);
    return GreExpHandle(built);
}
