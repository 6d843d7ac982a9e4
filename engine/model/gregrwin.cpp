// Graphs: the engine's report chart window and the rendering of a graph through it.
#include <cstring>

#include "grectx.h"
#include "gregdi.h"
#include "gregee.h"
#include "gregraph.h"
#include "greheld.h"
#include "grergxtb.h"
#include "greproto.h"
#include "repgraph.h"
#include "wendrix.h"

void GreChartWindowCreate(GreEngineContext* ctx) {
    if (!ctx || ctx->chartWindow) return;
    // Without the chart window class the report has no graph output; all else works.
    ctx->chartWindow = CreateWindowExA(0, GRE_CHART_CLASS, "", WS_CHILD | WS_CLIPSIBLINGS | GRE_CHART_STYLE_HIDDEN, 0,
                                       0, 0, 0, ctx->window, reinterpret_cast<HMENU>(INT_PTR{GRE_CHART_WINDOW_ID}),
                                       ctx->resourceInstance, nullptr);
}

void GreChartWindowDestroy(GreEngineContext* ctx) {
    if (!ctx || !ctx->chartWindow) return;
    HWND window = ctx->chartWindow;
    ctx->chartWindow = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
}

uint32_t GreGraphFillControl(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    HWND chart = ctx ? ctx->chartWindow : nullptr;
    if (!graph || !chart) return 0;
    // The window keeps the size of the graph before; moving it to the size it has costs a
    // round of window messages and changes nothing.
    const int width = GreGetScreenPixels(graph->width, 0);
    const int height = GreGetScreenPixels(graph->height, 1);
    RECT now = {};
    if (!GetWindowRect(chart, &now) || now.right - now.left != width || now.bottom - now.top != height)
        SetWindowPos(chart, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HGLOBAL block = GreGraphPackData(ctx, handle);
    if (!block) return 0;
    if (ctx->printing) {
        // A printed chart takes the settings word meant for print in place of the screen's.
        if (auto* bytes = static_cast<uint8_t*>(GlobalLock(block))) {
            std::memmove(bytes + GRE_CHART_SCREEN_WORD_AT, bytes + GRE_CHART_PRINT_WORD_AT, sizeof(uint32_t));
            GlobalUnlock(block);
        }
    }
    if (!SendMessageA(chart, WM_RG_LOAD_BLOCK, reinterpret_cast<WPARAM>(block), 0)) {
        GlobalFree(block);
        return 0;
    }
    // A damaged chart record is drawn within its ranges; the user is told so once in a
    // run, after the page is made.
    char note[1024] = {};
    if (SendMessageA(chart, WM_RG_GET_LOAD_NOTE, sizeof note, reinterpret_cast<LPARAM>(note)) > 0)
        GreMessageBox(ctx->window, note, "Report", MB_OK | MB_ICONEXCLAMATION, note);
    if (!graph->crosstab || !GreGraphFillFromCrosstab(ctx, handle, chart)) {
        SendMessageA(chart, WM_RG_SET_HAS_DATA, 0, 0);
    } else {
        const struct {
            WPARAM which;
            uint32_t formula;
        } titles[] = {{RG_TITLE_MAIN, graph->mainTitle},
                      {RG_TITLE_BOTTOM, graph->bottomTitle},
                      {RG_TITLE_LEFT, graph->leftTitle}};
        for (const auto& title : titles) {
            void* text = nullptr;
            LONG size = 0;
            const bool evaluated = title.formula && ctx->expressions &&
                                   GEEEvaluateExpressionExt(ctx->expressions, GreHexp(title.formula), &size, &text);
            SendMessageA(chart, WM_RG_SET_TITLE, title.which,
                         reinterpret_cast<LPARAM>(evaluated && text ? static_cast<const char*>(text) : ""));
            ToolsMemFree(text);
        }
    }
    const LRESULT object = SendMessageA(chart, WM_RG_RENDER_PICTURE, reinterpret_cast<WPARAM>(ctx->window),
                                        static_cast<LPARAM>(ctx->objectClient));
    GlobalFree(block);
    return static_cast<uint32_t>(object);
}
